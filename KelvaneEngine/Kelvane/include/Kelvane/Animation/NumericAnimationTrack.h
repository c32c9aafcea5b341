#pragma once

#include <string>

#include <Kelvane/Animation/AnimationTypes.h>
#include <Kelvane/Containers/SharedPtr.h>

namespace Kelvane
{
    class Curve;

    /// Writes one float or int variable (not owned) through a curve. The creator sets the target and its kind
    /// right after construction and requests the curve with loadCurve before adding the track to an animation.
    class NumericAnimationTrack
    {
    public:
        /// Kinds of target variable.
        enum TargetType : int
        {
            TT_Float = 0,
            TT_Int = 1
        };

        /// No curve, no target, no owner.
        NumericAnimationTrack();
        /// Shares the curve and the target; the copy has no owner until it is added.
        NumericAnimationTrack(const NumericAnimationTrack& other);
        ~NumericAnimationTrack();
        NumericAnimationTrack& operator=(const NumericAnimationTrack&) = delete;

        /// Points the track at a float variable that outlives it.
        void setFloatTarget(float* target);
        /// Points the track at an int variable that outlives it.
        void setIntTarget(int* target);
        /// Asks the curve manager for the curve `path`; the pointer is set at once (the empty curve while the
        /// real one is on its way).
        void loadCurve(const std::string& path);
        /// Curve-manager continuation (a CurveManager::CurveLoadedCallbackParameters*): lengthens the owner.
        void _curveFinishedLoading(void* params);
        /// Seconds to the curve's last key; 0 for a curve without keys or one that was not found.
        float getTrackLength() const;
        /// Sets the owning animation (not owned).
        void setAnimation(Animation* animation) { mAnimation = animation; }
        /// Writes (blend mode 0) or adds (1) the curve's value at `time` × weight × weight2, negated in screen
        /// space; an int target takes the value truncated toward zero.
        void apply(AnimationBlendMode blendMode, float time, float weight, float weight2, bool screenSpace);

        SharedPtr<Curve> mCurve;
        int mTargetType;
        void* mTarget;
        Animation* mAnimation;
    };
}
