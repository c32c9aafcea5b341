/*
 * Matches taps one by one against two fixed orders. The number of recorded taps is the position in
 * the order in progress, and the mode says which order that is. A completed or broken order clears
 * both together, so the next tap starts from a consistent state.
 */
#include <Pondle/Screens/Settings/ResetTapLock.h>

#include <cstddef>

#include <Kelvane/Core/Assert.h>

namespace Pondle
{
    ResetTapLock::ResetTapLock(const std::vector<int>& resetOrder, const std::vector<int>& debugOrder)
        : mResetOrder(resetOrder), mDebugOrder(debugOrder), mMode(TM_None)
    {
        KELVANE_ASSERT(!resetOrder.empty() && resetOrder.size() <= MAX_ORDER_LENGTH &&
                       debugOrder.size() <= MAX_ORDER_LENGTH);
        mTapRecord.setCapacity(MAX_ORDER_LENGTH);
    }

    const std::vector<int>& ResetTapLock::_order(TapMode mode) const
    {
        return mode == TM_Debug ? mDebugOrder : mResetOrder;
    }

    bool ResetTapLock::_starts(TapMode mode, int index) const
    {
        // The empty test protects front(), as the debug order may be empty.
        const std::vector<int>& order = _order(mode);
        return !order.empty() && order.front() == index;
    }

    void ResetTapLock::_clear()
    {
        mTapRecord.clear();
        mMode = TM_None;
    }

    ResetTapLock::TapResult ResetTapLock::tap(int index)
    {
        TapResult result;
        const int before = mTapRecord.mItemCount;
        if (mMode == TM_None)
        {
            if (_starts(TM_Debug, index))
                mMode = TM_Debug;
            else if (_starts(TM_Reset, index))
                mMode = TM_Reset;
        }
        // The index stays in range because a full record is cleared at once below.
        if (mMode != TM_None && _order(mMode)[static_cast<std::size_t>(before)] == index)
        {
            mTapRecord.push(index);
            if (static_cast<std::size_t>(mTapRecord.mItemCount) == _order(mMode).size())
            {
                result.completed = mMode;
                _clear();
            }
            return result;
        }
        // A wrong first tap is only a tap; a wrong tap inside an order breaks it, and may start one afresh.
        _clear();
        if (before == 0)
            return result;
        // With a reset order of 0, 1, 2, the taps 0, 1, 0 report a break, yet the last 0 already
        // counts as the first tap of a new try.
        result.broken = true;
        if (_starts(TM_Reset, index))
            mMode = TM_Reset;
        else if (_starts(TM_Debug, index))
            mMode = TM_Debug;
        if (mMode != TM_None)
            mTapRecord.push(index);
        return result;
    }
}
