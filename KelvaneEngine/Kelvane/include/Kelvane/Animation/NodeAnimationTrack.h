#pragma once

#include <string>

#include <Kelvane/Animation/AnimationTypes.h>
#include <Kelvane/Containers/SharedPtr.h>

namespace Kelvane
{
    class Curve;
    class Node;

    /// Moves, scales, turns, skews and shifts the pivot of a scene-graph node (not owned) through curves.
    /// Each channel group that has been loaded sets its flag; apply writes the flagged channels only.
    class NodeAnimationTrack
    {
    public:
        /// Channel flags of the track's flag word (not the curve flags of the binary file).
        enum ChannelFlags : unsigned
        {
            NAT_Position = 1,
            NAT_Scale = 2,
            NAT_Angles = 4,
            NAT_Skew = 8,
            NAT_Pivot = 16
        };

        /// Slots of the thirteen curves.
        enum CurveSlot : int
        {
            CS_PositionX = 0,
            CS_PositionY,
            CS_PositionZ,
            CS_ScaleX,
            CS_ScaleY,
            CS_ScaleZ,
            CS_AngleX,
            CS_AngleY,
            CS_AngleZ,
            CS_Skew,
            CS_PivotX,
            CS_PivotY,
            CS_PivotZ,
            CS_Count
        };

        /// An empty track on `node`: no flags, length 0, no curves.
        explicit NodeAnimationTrack(Node* node);
        /// Shares the curves and the node; the copy has no owner until it is added.
        NodeAnimationTrack(const NodeAnimationTrack& other);
        ~NodeAnimationTrack();
        NodeAnimationTrack& operator=(const NodeAnimationTrack&) = delete;

        /// Requests the position curves by name (empty: constant 0) and sets the position flag.
        void loadCurvesPosition(const std::string& x, const std::string& y, const std::string& z);
        /// Requests the scale curves by name (empty: constant 1) and sets the scale flag.
        void loadCurvesScale(const std::string& x, const std::string& y, const std::string& z);
        /// Requests the angle curves (radians) by name (empty: constant 0) and sets the angles flag.
        void loadCurvesAngle(const std::string& x, const std::string& y, const std::string& z);
        /// Requests the pivot curves by name (empty: constant 0) and sets the pivot flag.
        void loadCurvesPivot(const std::string& x, const std::string& y, const std::string& z);
        /// Requests the skew curve (radians) by name (empty: constant 0) and sets the skew flag.
        void loadCurveSkewGradient(const std::string& skew);
        /// Uses three given curves for the position, sets the position flag and measures the track again.
        void setCurvePosition(const SharedPtr<Curve>& x, const SharedPtr<Curve>& y, const SharedPtr<Curve>& z);
        /// Length = the largest last-key position over the curves (missing or keyless curves count 0).
        void _setTrackLength();
        /// Curve-manager continuation (a CurveManager::CurveLoadedCallbackParameters*): on a loaded curve,
        /// measures the track again and lengthens the owner.
        void _curveFinishedLoading(void* params);
        /// Sets the owning animation (not owned).
        void setAnimation(Animation* animation) { mAnimation = animation; }
        /// Track length in seconds.
        float getTrackLength() const { return mLength; }
        /// Evaluates the flagged channels at `time`, weights them by weight × weight2 and sets (blend mode 0)
        /// or offsets (1) the node with them. Angles and skew are wrapped into (-pi, pi] first.
        void apply(AnimationBlendMode blendMode, float time, float weight, float weight2, bool screenSpace);

        /// Wraps an angle into (-pi, pi] (single-precision pi).
        static float wrapAngle(float angle);

        unsigned mFlags;
        float mLength;
        SharedPtr<Curve> mCurves[CS_Count];
        Animation* mAnimation;
        Node* mNode;

    private:
        // Requests one curve into `slot`, or the channel's constant curve for an empty name.
        void _loadCurve(int slot, const std::string& name);
        // The slot's value at `time`; a curve the curve manager could not find gives the channel's rest value.
        float _evaluate(int slot, float time) const;
    };
}
