/*
 * Allocates a particle's trail of past positions and resizes it, keeping the newest entries.
 */
#include <Pondle/World/WindParticle.h>

namespace Pondle
{
    WindParticle::WindParticle() : mOldPositions(static_cast<size_t>(MAX_NUM_OLD_POSITIONS)) {}

    WindParticle::~WindParticle() = default;

    void WindParticle::setNumOldFramePositions(int n)
    {
        if (n <= 0)
            return;
        // Read before the resize: growing 80 to 100 fills entries 79 to 99 with old entry 79;
        // shrinking skips the loop.
        const size_t oldLast = mOldPositions.empty() ? 0 : mOldPositions.size() - 1;
        const PrevPosition last = mOldPositions.empty() ? PrevPosition() : mOldPositions.back();
        mNumOldPositions = n;
        mOldPositions.resize(static_cast<size_t>(n));
        for (size_t i = oldLast; i < mOldPositions.size(); ++i)
            mOldPositions[i] = last;
    }
}
