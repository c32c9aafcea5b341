/*
 * Writes a weighted curve value into a float or int variable owned by someone else, either
 * replacing it or adding to it. The setters store an untyped pointer with a type tag, and apply
 * casts by that tag. Loading a curve goes through the curve manager, whose callback extends the
 * owning animation to the curve's last key.
 */
#include <Kelvane/Animation/NumericAnimationTrack.h>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Core/Assert.h>

namespace Kelvane
{
    namespace
    {
        // Truncation toward zero that stays defined for values an int cannot hold (curves are content).
        int truncateTrackValue(float v)
        {
            // NaN is the one value that differs from itself; it becomes 0.
            if (!(v == v))
                return 0;
            // This is the largest float below 2 to the power 31, so it converts exactly. The
            // limits are symmetric, so negating a result cannot overflow.
            if (v >= 2147483520.0f)
                return 2147483520;
            if (v <= -2147483520.0f)
                return -2147483520;
            return static_cast<int>(v);
        }
    }

    NumericAnimationTrack::NumericAnimationTrack()
        : mTargetType(TT_Float), mTarget(nullptr), mAnimation(nullptr)
    {
    }

    // The copy shares the curve and writes to the same target, but belongs to no animation yet.
    NumericAnimationTrack::NumericAnimationTrack(const NumericAnimationTrack& other)
        : mCurve(other.mCurve), mTargetType(other.mTargetType), mTarget(other.mTarget), mAnimation(nullptr)
    {
    }

    NumericAnimationTrack::~NumericAnimationTrack() = default;

    // Tag and pointer change together, because apply trusts the tag when it casts. The variable
    // must outlive its use by the track.
    void NumericAnimationTrack::setFloatTarget(float* target)
    {
        mTargetType = TT_Float;
        mTarget = target;
    }

    void NumericAnimationTrack::setIntTarget(int* target)
    {
        mTargetType = TT_Int;
        mTarget = target;
    }

    void NumericAnimationTrack::loadCurve(const std::string& path)
    {
        CurveManager::getManager()->getCurve(
            &mCurve, path, CreateMemberCallbackPtr(*this, &NumericAnimationTrack::_curveFinishedLoading));
    }

    // The result is not inspected: if no curve came, the track length is simply 0.
    void NumericAnimationTrack::_curveFinishedLoading(void* params)
    {
        (void)params;
        if (mAnimation)
            mAnimation->extendLength(getTrackLength());
    }

    float NumericAnimationTrack::getTrackLength() const
    {
        if (!mCurve || mCurve->getNumKeys() == 0)
            return 0.0f;
        return mCurve->getKey(mCurve->getNumKeys() - 1).getPosition();
    }

    void NumericAnimationTrack::apply(AnimationBlendMode blendMode, float time, float weight, float weight2,
                                      bool screenSpace)
    {
        KELVANE_ASSERT(mTarget != nullptr);
        KELVANE_ASSERT(blendMode == ABM_Set || blendMode == ABM_Add);
        // A curve the curve manager could not find leaves the pointer empty; it counts as 0 everywhere.
        const float v = (mCurve ? mCurve->evaluate(time) : 0.0f) * weight * weight2;
        // Fractions are cut off in each call before adding: 2.7 added to an int of 10 gives 12, or
        // 8 in screen space, where the sign flips.
        if (mTargetType == TT_Int)
        {
            int* target = static_cast<int*>(mTarget);
            const int value = screenSpace ? -truncateTrackValue(v) : truncateTrackValue(v);
            *target = blendMode == ABM_Set ? value : *target + value;
        }
        else
        {
            const float sign = screenSpace ? -1.0f : 1.0f;
            float* target = static_cast<float*>(mTarget);
            *target = blendMode == ABM_Set ? sign * v : *target + sign * v;
        }
    }
}
