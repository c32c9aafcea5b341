#pragma once

namespace Kelvane
{
    /// A fixed-capacity ring of values; once full, a push overwrites the oldest.
    /// Users read mItems, mLastIndex (the newest value's slot) and mItemCount directly.
    template <typename T>
    class RingBuffer
    {
    public:
        T* mItems = nullptr;
        int mCapacity = 0;
        int mLastIndex = 0;
        int mItemCount = 0;

        RingBuffer() = default;
        ~RingBuffer() { delete[] mItems; }
        RingBuffer(const RingBuffer&) = delete;
        RingBuffer& operator=(const RingBuffer&) = delete;

        /// Frees the storage, makes room for n values and empties the ring.
        void setCapacity(int n)
        {
            delete[] mItems;
            mItems = n > 0 ? new T[n]() : nullptr;
            mCapacity = n > 0 ? n : 0;
            mLastIndex = 0;
            mItemCount = 0;
        }

        /// Stores v at the next slot (wrapping); the count grows up to the capacity. No-op without capacity.
        void push(const T& v)
        {
            if (mCapacity <= 0)
                return;
            mLastIndex = (mItemCount == 0) ? 0 : (mLastIndex + 1) % mCapacity;
            mItems[mLastIndex] = v;
            if (mItemCount < mCapacity)
                ++mItemCount;
        }

        /// Empties the ring; the capacity stays.
        void clear()
        {
            mLastIndex = 0;
            mItemCount = 0;
        }
    };
}
