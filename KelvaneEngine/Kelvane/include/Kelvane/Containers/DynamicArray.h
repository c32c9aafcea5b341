#pragma once

#include <cstddef>

#include <Kelvane/Core/Assert.h>

namespace Kelvane
{
    /// A growable array of default-constructible, copy-assignable elements (curve keys, durations,
    /// easing functions). Element access checks its index; appending to a full array doubles it.
    template <typename T>
    class DynamicArray
    {
    public:
        /// An empty array with room for `capacity` elements.
        explicit DynamicArray(size_t capacity = 0)
            : mSize(0), mCapacity(capacity), mData(capacity ? new T[capacity] : nullptr)
        {
        }
        DynamicArray(const DynamicArray& other) : mSize(0), mCapacity(0), mData(nullptr) { *this = other; }
        ~DynamicArray() { delete[] mData; }

        DynamicArray& operator=(const DynamicArray& other)
        {
            if (this == &other)
                return *this;
            T* data = other.mCapacity ? new T[other.mCapacity] : nullptr;
            for (size_t i = 0; i < other.mSize; ++i)
                data[i] = other.mData[i];
            delete[] mData;
            mData = data;
            mSize = other.mSize;
            mCapacity = other.mCapacity;
            return *this;
        }

        /// The element at `n`; `n` must be below the size.
        T& operator[](size_t n)
        {
            KELVANE_ASSERT(mData);
            KELVANE_ASSERT(n < mSize);
            return mData[n];
        }
        const T& operator[](size_t n) const
        {
            KELVANE_ASSERT(mData);
            KELVANE_ASSERT(n < mSize);
            return mData[n];
        }

        /// Appends a copy of `value`, doubling the capacity (to at least 1) when the array is full.
        void push_back(const T& value)
        {
            if (mSize == mCapacity)
                reserve(mCapacity ? mCapacity * 2 : 1);
            mData[mSize++] = value;
        }

        /// Grows the storage to hold at least `capacity` elements; never shrinks.
        void reserve(size_t capacity)
        {
            if (capacity <= mCapacity)
                return;
            T* data = new T[capacity];
            for (size_t i = 0; i < mSize; ++i)
                data[i] = mData[i];
            delete[] mData;
            mData = data;
            mCapacity = capacity;
        }

        /// Sets the size; new elements are copies of `fill`.
        void resize(size_t size, const T& fill = T())
        {
            reserve(size);
            for (size_t i = mSize; i < size; ++i)
                mData[i] = fill;
            mSize = size;
        }

        size_t size() const { return mSize; }
        size_t capacity() const { return mCapacity; }
        bool empty() const { return mSize == 0; }

        size_t mSize;
        size_t mCapacity;
        T* mData;
    };
}
