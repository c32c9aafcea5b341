#pragma once

#include <cstddef>
#include <type_traits>

#include <Kelvane/Core/Assert.h>

// GCC 12's optimiser cannot follow a count through an inlined release() and, wherever a pointer is released
// while another shares its block, reports the next read of the block as use after free. AddressSanitizer runs
// every test over these pointers and checks the real thing.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#define KELVANE_SHARED_PTR_DIAGNOSTICS_PUSHED
#endif

namespace Kelvane
{
    /// The count block shared by every SharedPtr and WeakPtr of one object. Plain ints: no atomics, one thread.
    struct SharedPtrCounts
    {
        int strong;
        int weak;
    };

    template <typename T>
    class WeakPtr;

    /// Reference-counted owner of a heap object; the object is deleted when the last SharedPtr goes.
    template <typename T>
    class SharedPtr
    {
    public:
        /// An empty pointer.
        SharedPtr() : mResource(nullptr), mCounts(nullptr) {}
        /// Takes ownership of `resource`; null gives an empty pointer.
        explicit SharedPtr(T* resource) : mResource(resource), mCounts(resource ? new SharedPtrCounts{1, 0} : nullptr) {}
        SharedPtr(std::nullptr_t) : SharedPtr() {}
        SharedPtr(const SharedPtr& other) : mResource(other.mResource), mCounts(other.mCounts) { retain(); }
        SharedPtr(SharedPtr&& other) noexcept : mResource(other.mResource), mCounts(other.mCounts)
        {
            other.mResource = nullptr;
            other.mCounts = nullptr;
        }
        /// Implicit upcast from a pointer to a derived class; shares the count block.
        template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
        SharedPtr(const SharedPtr<U>& other) : mResource(other.mResource), mCounts(other.mCounts)
        {
            retain();
        }
        ~SharedPtr() { release(); }

        SharedPtr& operator=(const SharedPtr& other)
        {
            if (mResource == other.mResource)
                return *this;
            // Copy first: releasing our object could destroy the one `other` lives in.
            SharedPtr copy(other);
            swap(copy);
            return *this;
        }
        SharedPtr& operator=(SharedPtr&& other) noexcept
        {
            if (this != &other)
            {
                SharedPtr moved(static_cast<SharedPtr&&>(other));
                swap(moved);
            }
            return *this;
        }

        /// Exchanges the contents of two pointers; no count changes.
        void swap(SharedPtr& other) noexcept
        {
            T* resource = mResource;
            SharedPtrCounts* counts = mCounts;
            mResource = other.mResource;
            mCounts = other.mCounts;
            other.mResource = resource;
            other.mCounts = counts;
        }

        /// Releases the object (deleting it if this was the last strong pointer) and becomes empty.
        void reset() { release(); }

        T* operator->() const
        {
            KELVANE_ASSERT(mResource != 0);
            return mResource;
        }
        T& operator*() const
        {
            KELVANE_ASSERT(mResource != 0);
            return *mResource;
        }

        /// The raw object pointer (not owned by the caller); null when empty.
        T* get() const { return mResource; }
        explicit operator bool() const { return mResource != nullptr; }
        /// Number of SharedPtrs of the object; 0 when empty.
        int getStrongCount() const { return mCounts ? mCounts->strong : 0; }
        /// Number of WeakPtrs of the object; 0 when empty.
        int getWeakCount() const { return mCounts ? mCounts->weak : 0; }

        template <typename U>
        bool operator==(const SharedPtr<U>& o) const { return mResource == o.get(); }
        template <typename U>
        bool operator!=(const SharedPtr<U>& o) const { return mResource != o.get(); }
        template <typename U>
        bool operator<(const SharedPtr<U>& o) const { return mResource < o.get(); }
        bool operator==(std::nullptr_t) const { return mResource == nullptr; }
        bool operator!=(std::nullptr_t) const { return mResource != nullptr; }

    private:
        template <typename U>
        friend class SharedPtr;
        template <typename U>
        friend class WeakPtr;
        template <typename To, typename From>
        friend SharedPtr<To> static_pointer_cast(const SharedPtr<From>& from);

        // Shares an existing count block (casts, weak locks); adds one strong reference.
        SharedPtr(T* resource, SharedPtrCounts* counts) : mResource(resource), mCounts(counts) { retain(); }

        void retain()
        {
            if (mCounts)
                ++mCounts->strong;
        }

        void release()
        {
            T* resource = mResource;
            SharedPtrCounts* counts = mCounts;
            // Become empty before anything is deleted, in case the object's destructor reaches this pointer.
            mResource = nullptr;
            mCounts = nullptr;
            if (!counts)
                return;
            if (--counts->strong > 0)
                return;
            // Hold the block while the object dies: its destructor may drop WeakPtrs to itself.
            ++counts->weak;
            delete resource;
            if (--counts->weak == 0)
                delete counts;
        }

        T* mResource;
        SharedPtrCounts* mCounts;
    };

    /// A SharedPtr<To> of the statically converted object, sharing the count block (strong count + 1).
    template <typename To, typename From>
    SharedPtr<To> static_pointer_cast(const SharedPtr<From>& from)
    {
        if (!from.mCounts)
            return SharedPtr<To>();
        return SharedPtr<To>(static_cast<To*>(from.mResource), from.mCounts);
    }

    /// A non-owning observer of a SharedPtr's object; it can tell whether the object still lives.
    template <typename T>
    class WeakPtr
    {
    public:
        WeakPtr() : mResource(nullptr), mCounts(nullptr) {}
        WeakPtr(const SharedPtr<T>& shared) : mResource(shared.mResource), mCounts(shared.mCounts) { retain(); }
        WeakPtr(const WeakPtr& other) : mResource(other.mResource), mCounts(other.mCounts) { retain(); }
        ~WeakPtr() { release(); }

        WeakPtr& operator=(const WeakPtr& other)
        {
            if (mCounts != other.mCounts || mResource != other.mResource)
            {
                WeakPtr copy(other);
                swap(copy);
            }
            return *this;
        }
        WeakPtr& operator=(const SharedPtr<T>& shared)
        {
            WeakPtr copy(shared);
            swap(copy);
            return *this;
        }

        void swap(WeakPtr& other) noexcept
        {
            T* resource = mResource;
            SharedPtrCounts* counts = mCounts;
            mResource = other.mResource;
            mCounts = other.mCounts;
            other.mResource = resource;
            other.mCounts = counts;
        }

        /// True while the object lives (some SharedPtr still holds it).
        bool isValid() const { return mCounts && mCounts->strong > 0; }
        /// A new strong pointer to the object while it lives; an empty pointer once it is gone.
        SharedPtr<T> lock() const
        {
            if (!isValid())
                return SharedPtr<T>();
            return SharedPtr<T>(mResource, mCounts);
        }
        /// Stops observing; becomes empty.
        void reset() { release(); }

    private:
        void retain()
        {
            if (mCounts)
                ++mCounts->weak;
        }

        void release()
        {
            SharedPtrCounts* counts = mCounts;
            mResource = nullptr;
            mCounts = nullptr;
            if (counts && --counts->weak == 0 && counts->strong == 0)
                delete counts;
        }

        T* mResource;
        SharedPtrCounts* mCounts;
    };
}

#ifdef KELVANE_SHARED_PTR_DIAGNOSTICS_PUSHED
#pragma GCC diagnostic pop
#undef KELVANE_SHARED_PTR_DIAGNOSTICS_PUSHED
#endif
