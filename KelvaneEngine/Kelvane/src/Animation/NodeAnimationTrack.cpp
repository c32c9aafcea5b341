/*
 * Drives a node's position, scale, angles, skew and pivot from curves, one curve slot per
 * component. The load and set methods mark a channel in mFlags and fill its slots, and apply then
 * evaluates the marked channels and writes them to the node. Curves may arrive later through a
 * callback, which recomputes the track length and extends the owning animation. Until a slot is
 * filled, a neutral value stands in for it.
 */
#include <Kelvane/Animation/NodeAnimationTrack.h>

#include <cmath>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/Vector3.h>
#include <Kelvane/SceneGraph/Node.h>
#include <Kelvane/Core/Assert.h>

namespace Kelvane
{
    namespace
    {
        // Relies on the three scale slots being consecutive in the enum.
        bool isNodeTrackScaleSlot(int slot)
        {
            return slot >= NodeAnimationTrack::CS_ScaleX && slot <= NodeAnimationTrack::CS_ScaleZ;
        }

        // The last key's position is taken as the end, which depends on the keys being sorted by
        // position.
        float nodeTrackCurveEnd(const SharedPtr<Curve>& curve)
        {
            if (!curve || curve->getNumKeys() == 0)
                return 0.0f;
            return curve->getKey(curve->getNumKeys() - 1).getPosition();
        }
    }

    NodeAnimationTrack::NodeAnimationTrack(Node* node) : mFlags(0), mLength(0.0f), mAnimation(nullptr), mNode(node) {}

    // The copy shares the curves and drives the same node, but starts without an owning animation,
    // so it extends none until it is attached.
    NodeAnimationTrack::NodeAnimationTrack(const NodeAnimationTrack& other)
        : mFlags(other.mFlags), mLength(other.mLength), mAnimation(nullptr), mNode(other.mNode)
    {
        for (int i = 0; i < CS_Count; ++i)
            mCurves[i] = other.mCurves[i];
    }

    NodeAnimationTrack::~NodeAnimationTrack() = default;

    void NodeAnimationTrack::_loadCurve(int slot, const std::string& name)
    {
        if (name.empty())
        {
            mCurves[slot] = isNodeTrackScaleSlot(slot) ? CurveManager::OneCurve : CurveManager::EmptyCurve;
            return;
        }
        // The slot's own address and a callback bound to this object are handed over, so a pending
        // load belongs to this track and not to a copy of it.
        CurveManager::getManager()->getCurve(
            &mCurves[slot], name, CreateMemberCallbackPtr(*this, &NodeAnimationTrack::_curveFinishedLoading));
    }

    // The channel is marked before its curves have arrived. From then on apply writes all three
    // axes, including those given an empty name.
    void NodeAnimationTrack::loadCurvesPosition(const std::string& x, const std::string& y, const std::string& z)
    {
        mFlags |= NAT_Position;
        _loadCurve(CS_PositionX, x);
        _loadCurve(CS_PositionY, y);
        _loadCurve(CS_PositionZ, z);
    }

    void NodeAnimationTrack::loadCurvesScale(const std::string& x, const std::string& y, const std::string& z)
    {
        mFlags |= NAT_Scale;
        _loadCurve(CS_ScaleX, x);
        _loadCurve(CS_ScaleY, y);
        _loadCurve(CS_ScaleZ, z);
    }

    void NodeAnimationTrack::loadCurvesAngle(const std::string& x, const std::string& y, const std::string& z)
    {
        mFlags |= NAT_Angles;
        _loadCurve(CS_AngleX, x);
        _loadCurve(CS_AngleY, y);
        _loadCurve(CS_AngleZ, z);
    }

    void NodeAnimationTrack::loadCurvesPivot(const std::string& x, const std::string& y, const std::string& z)
    {
        mFlags |= NAT_Pivot;
        _loadCurve(CS_PivotX, x);
        _loadCurve(CS_PivotY, y);
        _loadCurve(CS_PivotZ, z);
    }

    void NodeAnimationTrack::loadCurveSkewGradient(const std::string& skew)
    {
        mFlags |= NAT_Skew;
        _loadCurve(CS_Skew, skew);
    }

    // The curves are already at hand and no load callback will follow, so the length is updated
    // here.
    void NodeAnimationTrack::setCurvePosition(const SharedPtr<Curve>& x, const SharedPtr<Curve>& y,
                                              const SharedPtr<Curve>& z)
    {
        mFlags |= NAT_Position;
        mCurves[CS_PositionX] = x;
        mCurves[CS_PositionY] = y;
        mCurves[CS_PositionZ] = z;
        _setTrackLength();
    }

    // The longest curve decides: ends at 1.5, 2.0 and 0 give a length of 2.0. It is computed from
    // scratch, so replacing a curve can also shorten the track.
    void NodeAnimationTrack::_setTrackLength()
    {
        float length = 0.0f;
        for (int i = 0; i < CS_Count; ++i)
        {
            const float last = nodeTrackCurveEnd(mCurves[i]);
            if (last > length)
                length = last;
        }
        mLength = length;
    }

    // Runs again for later curves, so the length is brought up to date as they come in. A failed
    // load changes nothing.
    void NodeAnimationTrack::_curveFinishedLoading(void* params)
    {
        const CurveManager::CurveLoadedCallbackParameters* loaded =
            static_cast<const CurveManager::CurveLoadedCallbackParameters*>(params);
        if (!loaded || loaded->mResult != 1)
            return;
        _setTrackLength();
        if (mAnimation)
            mAnimation->extendLength(mLength);
    }

    // Brings an angle into the range above -PI up to and including PI: 1.5 PI becomes -0.5 PI.
    float NodeAnimationTrack::wrapAngle(float angle)
    {
        // Infinity or NaN would never satisfy the loop conditions below, so they are returned
        // unchanged.
        if (!std::isfinite(angle))
            return angle;
        // Far-off values first come near the range in one step, so the loops below stay short.
        if (std::fabs(angle) > 64.0f * MathConstants::PI)
            angle = std::fmod(angle, MathConstants::TWO_PI);
        while (angle > MathConstants::PI)
            angle -= MathConstants::TWO_PI;
        // The negated test also moves -PI itself up to PI, so a half turn has a single
        // representation.
        while (!(angle > -MathConstants::PI))
            angle += MathConstants::TWO_PI;
        return angle;
    }

    // A slot without a curve yields 1 for scale and 0 elsewhere, matching the neutral values used
    // for unnamed curves.
    float NodeAnimationTrack::_evaluate(int slot, float time) const
    {
        const SharedPtr<Curve>& curve = mCurves[slot];
        if (!curve)
            return isNodeTrackScaleSlot(slot) ? 1.0f : 0.0f;
        return curve->evaluate(time);
    }

    void NodeAnimationTrack::apply(AnimationBlendMode blendMode, float time, float weight, float weight2,
                                   bool screenSpace)
    {
        (void)screenSpace; // bones keep their own orientation; only numeric tracks flip in screen space
        KELVANE_ASSERT(mNode != nullptr);
        KELVANE_ASSERT(blendMode == ABM_Set || blendMode == ABM_Add);
        // The weight scales the value itself, not a blend with the node's current state: setting a
        // scale of 2 at weight 0.5 writes 1.
        const float w = weight * weight2;
        const bool set = blendMode == ABM_Set;
        // Channels that were never marked are skipped, so the node keeps whatever it has there.
        if (mFlags & NAT_Position)
        {
            Vector3 v(_evaluate(CS_PositionX, time), _evaluate(CS_PositionY, time), _evaluate(CS_PositionZ, time));
            v *= w;
            set ? mNode->setLocalPosition(v) : mNode->applyPositionOffset(v);
        }
        if (mFlags & NAT_Scale)
        {
            Vector3 v(_evaluate(CS_ScaleX, time), _evaluate(CS_ScaleY, time), _evaluate(CS_ScaleZ, time));
            v *= w;
            set ? mNode->setLocalScale(v) : mNode->applyScaleOffset(v);
        }
        if (mFlags & NAT_Angles)
        {
            // Wrapping comes before weighting, so the weight acts on the short way round: 1.5 PI
            // at weight 0.5 gives -0.25 PI, not 0.75 PI.
            Vector3 v(wrapAngle(_evaluate(CS_AngleX, time)), wrapAngle(_evaluate(CS_AngleY, time)),
                      wrapAngle(_evaluate(CS_AngleZ, time)));
            v *= w;
            set ? mNode->setLocalAngles(v) : mNode->applyAnglesOffset(v);
        }
        if (mFlags & NAT_Skew)
        {
            const float v = wrapAngle(_evaluate(CS_Skew, time)) * w;
            set ? mNode->setLocalSkew(v) : mNode->applySkewOffset(v);
        }
        if (mFlags & NAT_Pivot)
        {
            Vector3 v(_evaluate(CS_PivotX, time), _evaluate(CS_PivotY, time), _evaluate(CS_PivotZ, time));
            v *= w;
            set ? mNode->setLocalPivot(v) : mNode->applyPivotOffset(v);
        }
    }
}
