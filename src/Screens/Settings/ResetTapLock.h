#pragma once

#include <vector>

#include <Kelvane/Math/RingBuffer.h>

namespace Pondle
{
    /// The tap orders of the reset screen: taps on numbered buttons that must follow one of two fixed orders,
    /// the reset order and (in a developer build only) the debug order. Each tap continues the order in progress,
    /// starts one on its first entry, or breaks the sequence; a completed order is reported once and the lock
    /// starts over. Main thread only.
    class ResetTapLock
    {
    public:
        /// Which order is in progress.
        enum TapMode
        {
            TM_None = 0,
            TM_Reset = 1,
            TM_Debug = 2
        };

        /// What one tap did.
        struct TapResult
        {
            bool broken = false;    ///< it broke an order in progress (the error sound; else the tap sound)
            TapMode completed = TM_None; ///< the order this tap completed, if any
        };

        /// The most taps an order may have.
        static constexpr int MAX_ORDER_LENGTH = 5;

        /// A lock for `resetOrder` and `debugOrder` (button indices, at most MAX_ORDER_LENGTH each; an empty debug
        /// order has no debug entry), idle.
        ResetTapLock(const std::vector<int>& resetOrder, const std::vector<int>& debugOrder);
        ResetTapLock(const ResetTapLock&) = delete;
        ResetTapLock& operator=(const ResetTapLock&) = delete;

        /// Takes a tap on button `index`.
        TapResult tap(int index);

        /// The order in progress; TM_None while idle.
        TapMode mode() const { return mMode; }
        /// The taps of the order in progress so far.
        int progress() const { return mTapRecord.mItemCount; }

    private:
        const std::vector<int>& _order(TapMode mode) const;
        /// Whether `index` is the first entry of `mode`'s order.
        bool _starts(TapMode mode, int index) const;
        void _clear();

        std::vector<int> mResetOrder;
        std::vector<int> mDebugOrder;
        TapMode mMode;
        Kelvane::RingBuffer<int> mTapRecord;
    };
}
