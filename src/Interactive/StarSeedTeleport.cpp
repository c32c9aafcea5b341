// The teleport cycle of a star seed: it waits at each waypoint, cuts its way to the next one (reporting a
// growing cut radius just before a jump) or glides there when the waypoint has a move time.

#include <Pondle/Interactive/StarSeed.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Core/MathConstants.h>

using Kelvane::Vector2;

namespace Pondle
{
    namespace
    {
        // Lies between the State values 2 and 4, so a receiver can tell a jump from the reports
        // that carry mState as their event.
        const int EVENT_TELEPORT = 3;
        const float CUT_WINDOW = 0.3f;
        const float CUT_RADIUS_STEP = 0.25f;

        /// Progress `p` (0 .. 1) through a waypoint's ease.
        float eased(int ease, float p)
        {
            const float halfPi = Kelvane::MathConstants::HALF_PI;
            switch (ease)
            {
            case ME_In:
                return 1.0f - std::cos(p * halfPi);
            case ME_Out:
                return std::sin(p * halfPi);
            case ME_Both:
                return 0.5f - 0.5f * std::cos(p * Kelvane::MathConstants::PI);
            default:
                return p;
            }
        }
    }

    const StarSeed::TeleportWaypoint& StarSeed::_nextWaypoint() const
    {
        // Needs at least one waypoint, as the remainder by an empty size is undefined. After the
        // last waypoint it wraps to the first, and a lone waypoint is its own successor.
        return mWaypoints[static_cast<size_t>(mWaypointIndex + 1) % mWaypoints.size()];
    }

    Vector2 StarSeed::getPreviousTeleportPos() const
    {
        if (mWaypoints.empty())
            return getWorldPosition2D();
        const size_t count = mWaypoints.size();
        // Adding count first keeps the unsigned value from wrapping below zero: index 0 of 3 gives
        // (0 + 3 - 1) % 3 = 2.
        return mWaypoints[(static_cast<size_t>(mWaypointIndex) + count - 1) % count].position;
    }

    void StarSeed::_stepTeleport(float dt)
    {
        if (mWaypoints.empty())
            return;
        const TeleportWaypoint& current = mWaypoints[static_cast<size_t>(mWaypointIndex)];
        const TeleportWaypoint& next = _nextWaypoint();
        const Vector2 here = getWorldPosition2D();
        // The timer runs down from wait plus move time of the current waypoint. The move is spent
        // first, the wait after it.
        mTeleportTimer -= dt;
        if (next.moveTime <= 0.0f)
        {
            // Reported before the index advances, so the seed's position is still the place it is
            // leaving.
            if (mTeleportTimer <= 0.0f)
                _report(EVENT_TELEPORT, false, mCutRadius, next.cutsRock, here);
            // The hole opens around the seed in the last moments before the jump.
            const float window = std::min(current.waitTime + current.moveTime, CUT_WINDOW);
            // The strict upper bound keeps a window of 0 away from the division below.
            if (mTeleportTimer >= 0.0f && mTeleportTimer < window)
            {
                const float radius = mCutRadius * (1.0f - mTeleportTimer / window);
                // Reports are limited to growth of at least CUT_RADIUS_STEP since the last one.
                // With a cut radius of 10 and a window of 0.3, the radius is 5 at 0.15 left.
                if (radius - mLastCutRadius >= CUT_RADIUS_STEP)
                {
                    mLastCutRadius = radius;
                    _report(mState, false, radius, next.cutsRock, here);
                }
            }
        }
        if (current.moveTime > 0.0f)
        {
            mLastPosition = here;
            // With a wait of 2 and a move of 1 the timer starts at 3. At 2.5 the seed is halfway
            // in time, and from 2 downward the clamp holds it at the waypoint.
            const float elapsed = std::max(0.0f, std::min(1.0f, (mTeleportTimer - current.waitTime) / current.moveTime));
            const float progress = 1.0f - elapsed;
            const Vector2 from = getPreviousTeleportPos();
            setLocalPosition2D(from + (current.position - from) * eased(current.moveEase, progress));
            if (!mMoveReported)
                _report(mState, false, mCutRadius, current.cutsRock, mLastPosition);
            if (progress <= 0.0f)
                mMoveReported = true;
        }
        if (mTeleportTimer > 0.0f)
            return;
        mWaypointIndex = static_cast<int>((static_cast<size_t>(mWaypointIndex) + 1) % mWaypoints.size());
        const TeleportWaypoint& arrived = mWaypoints[static_cast<size_t>(mWaypointIndex)];
        // Adding instead of assigning carries the overshoot over, so the cycle does not drift:
        // -0.02 plus 3 gives 2.98.
        mTeleportTimer += arrived.waitTime + arrived.moveTime;
        mLastCutRadius = 0.0f;
        // Only a jump places the seed here; a waypoint with a move time is approached by the glide
        // above in later steps.
        if (arrived.moveTime <= 0.0f)
            setLocalPosition2D(arrived.position);
        mMoveReported = false;
        mLastPosition = getWorldPosition2D();
    }
}
