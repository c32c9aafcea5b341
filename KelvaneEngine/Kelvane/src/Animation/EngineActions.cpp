/*
 * Implements the timed steps that a timeline runs: waits, callbacks, tweens of floats, vectors and
 * nodes, and sounds picked from a group. The owner calls execute with the elapsed time until it
 * returns true, which marks the action as finished. The tweens add up that time, turn it into a
 * fraction of the duration and blend from a start value towards the end value. That start value is
 * read in executeSetup, so setup has to run before the first execute. The eased float and vector
 * variants swap in their own _interpolate and leave the timekeeping to the linear class.
 */
#include <Kelvane/Animation/EngineActions.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/SceneGraph/Node.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        // The float ease's phase is its own literal, a little short of MathConstants::HALF_PI.
        const float ACTION_EASE_PHASE = 1.570796f;

        // A zero or negative duration counts as complete. This avoids the division and lets an
        // instant tween land on its end value in its first step.
        float actionFraction(float elapsed, float duration)
        {
            return duration > 0.0f ? elapsed / duration : 1.0f;
        }

        float lerpFloat(float start, float end, float f)
        {
            return start + (end - start) * f;
        }

        Vector2 lerpVector(const Vector2& start, const Vector2& end, float f)
        {
            return Vector2(start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f);
        }
    }

    // ---- delays and callbacks

    Action_Delay::Action_Delay(float duration) : mElapsed(0.0f), mDuration(duration) {}

    // Time beyond the duration is not handed on: a delay of 0.5 stepped by 0.2 ends on the third
    // step at 0.6, and the extra 0.1 is dropped.
    bool Action_Delay::execute(float dt)
    {
        mElapsed += dt;
        return mElapsed >= mDuration;
    }

    Action_Callback::Action_Callback(SharedPtr<Callback> callback, PropertyList* properties) : mCallback(callback)
    {
        // The contents are assigned and the pointer is not kept, so the caller's list may go away
        // afterwards. Null leaves the action with its default properties.
        if (properties)
            mProperties = *properties;
    }

    bool Action_Callback::execute(float dt)
    {
        (void)dt;
        if (mCallback)
        {
            // Held for the call: the callback may clear the timeline that holds this action.
            SharedPtr<Callback> callback = mCallback;
            callback->invoke(&mProperties);
        }
        // No member is read after the invoke, because the callback may have destroyed this action.
        // An empty callback also ends here, so it cannot stall what follows.
        return true;
    }

    Action_TimedCallback::Action_TimedCallback(float delay, SharedPtr<Callback> callback, PropertyList* properties)
    {
        // The order of the two adds is what puts the wait ahead of the callback.
        addAction(CreateActionPtr(new Action_Delay(delay)));
        addAction(CreateActionPtr(new Action_Callback(callback, properties)));
    }

    // ---- float tweens

    Action_FloatLerpTo::Action_FloatLerpTo(float* target, float end, float duration)
        : mTarget(target), mStart(0.0f), mEnd(end), mDuration(duration), mElapsed(0.0f)
    {
    }

    // The start is read when the tween begins, not at construction, so changes made to the target
    // in between are respected. The pointer must still be valid here and in execute.
    void Action_FloatLerpTo::executeSetup(float dt)
    {
        (void)dt;
        mStart = *mTarget;
    }

    bool Action_FloatLerpTo::execute(float dt)
    {
        // Clamping stops the final step from overshooting: with a duration of 1.0, going from 0.9
        // by 0.3 gives 1.0, not 1.2. The same clamped value then satisfies the finish test.
        mElapsed = std::min(mElapsed + dt, mDuration);
        *mTarget = _interpolate();
        return mElapsed >= mDuration;
    }

    float Action_FloatLerpTo::_fraction() const
    {
        return actionFraction(mElapsed, mDuration);
    }

    float Action_FloatLerpTo::_interpolate()
    {
        return lerpFloat(mStart, mEnd, _fraction());
    }

    // Starts slowly and ends at full speed: halfway through the time, 1 - cos(45 degrees) gives
    // about 0.29 of the distance.
    float Action_FloatSlerpIn::_interpolate()
    {
        return lerpFloat(mStart, mEnd, 1.0f - std::cos(_fraction() * MathConstants::HALF_PI));
    }

    // The mirror of the ease above: fast at first, with about 0.71 of the distance covered at half
    // time.
    float Action_FloatSlerpOut::_interpolate()
    {
        return lerpFloat(mStart, mEnd, std::sin(_fraction() * MathConstants::HALF_PI));
    }

    // Slow at both ends. The phase shifts the sine so that fraction 0 gives about 0, 0.5 gives
    // about 0.5 and 1 gives about 1.
    float Action_FloatSlerpTo::_interpolate()
    {
        return lerpFloat(mStart, mEnd, 0.5f + 0.5f * std::sin(MathConstants::PI * _fraction() - ACTION_EASE_PHASE));
    }

    // ---- vector tweens

    Action_VectorLerpTo::Action_VectorLerpTo(Vector2* target, const Vector2& end, float duration)
        : mTarget(target), mEnd(end), mDuration(duration), mElapsed(0.0f)
    {
    }

    void Action_VectorLerpTo::executeSetup(float dt)
    {
        (void)dt;
        mStart = *mTarget;
    }

    bool Action_VectorLerpTo::execute(float dt)
    {
        mElapsed = std::min(mElapsed + dt, mDuration);
        *mTarget = _interpolate();
        return mElapsed >= mDuration;
    }

    float Action_VectorLerpTo::_fraction() const
    {
        return actionFraction(mElapsed, mDuration);
    }

    Vector2 Action_VectorLerpTo::_interpolate()
    {
        return lerpVector(mStart, mEnd, _fraction());
    }

    // Eases at both ends through a cosine: a quarter of the time covers about 0.15 of the
    // distance, and half the time covers half.
    Vector2 Action_VectorSlerpTo::_interpolate()
    {
        return lerpVector(mStart, mEnd, 0.5f - 0.5f * std::cos(MathConstants::PI * _fraction()));
    }

    // ---- node tweens

    Action_NodeLerpTo::Action_NodeLerpTo(const WeakPtr<Node>& node, const Vector2& target, float duration)
        : mNode(node), mTarget(target), mDuration(duration), mElapsed(0.0f)
    {
    }

    void Action_NodeLerpTo::executeSetup(float dt)
    {
        (void)dt;
        SharedPtr<Node> node = mNode.lock();
        if (node)
            mStart = node->getLocalPosition2D();
    }

    // The node is held weakly and locked again for each step. If it has gone, the action reports
    // itself finished instead of blocking the timeline.
    bool Action_NodeLerpTo::execute(float dt)
    {
        SharedPtr<Node> node = mNode.lock();
        if (!node)
            return true;
        mElapsed = std::min(mElapsed + dt, mDuration);
        node->setLocalPosition2D(_interpolate());
        return mElapsed >= mDuration;
    }

    Vector2 Action_NodeLerpTo::_interpolate()
    {
        return lerpVector(mStart, mTarget, actionFraction(mElapsed, mDuration));
    }

    // The node is later used without a null or lifetime check, unlike in Action_NodeLerpTo, so it
    // must outlive this action.
    Action_NodeScaleTo::Action_NodeScaleTo(Node* node, const Vector2& target, float duration, bool eased)
        : mNode(node), mTarget(target), mDuration(duration), mElapsed(0.0f), mEased(eased)
    {
    }

    void Action_NodeScaleTo::executeSetup(float dt)
    {
        (void)dt;
        mStart = mNode->getLocalScale2D();
    }

    bool Action_NodeScaleTo::execute(float dt)
    {
        mElapsed = std::min(mElapsed + dt, mDuration);
        mNode->setLocalScale2D(_interpolate());
        return mElapsed >= mDuration;
    }

    Vector2 Action_NodeScaleTo::_interpolate()
    {
        const float t = actionFraction(mElapsed, mDuration);
        return lerpVector(mStart, mTarget, mEased ? 0.5f - 0.5f * std::cos(MathConstants::PI * t) : t);
    }

    // There is no start value to capture, since execute works from the node's current scale. The
    // node and the curve must both stay valid while the action runs.
    Action_NodeScaleByCurve::Action_NodeScaleByCurve(Node* node, float amplitude, float duration,
                                                     const SharedPtr<Curve>& curve)
        : mNode(node), mAmplitude(amplitude), mDuration(duration), mElapsed(0.0f), mCurve(curve)
    {
    }

    // A curve value of 1 means an undistorted scale; other values stretch x and shrink y by the
    // same amount. A value of 1.5 with amplitude 0.2 gives e = 0.1, so the wanted scale is (1.1,
    // 0.9). It is passed on as the difference from the current scale.
    bool Action_NodeScaleByCurve::execute(float dt)
    {
        mElapsed += dt;
        const Vector2 scale = mNode->getLocalScale2D();
        float t = mElapsed / mDuration;
        t = (t > 0.0f) ? std::min(t, 1.0f) : 0.0f; // also 0 for NaN (a zero duration before any time)
        const float e = (mCurve->evaluate(t) - 1.0f) * mAmplitude;
        mNode->applyScaleOffset2D(Vector2(1.0f + e - scale.x, 1.0f - e - scale.y));
        return mElapsed >= mDuration;
    }

    // ---- group sounds

    Action_PlayGroupSound::Action_PlayGroupSound(int groupID, bool waitForCompletion)
        : mGroupID(groupID), mWaitForCompletion(waitForCompletion), mDelivered(false), mWaitedForDelivery(0.0f),
          mPlayedFor(0.0f)
    {
        // Without waiting there is nothing to prepare: the sound is started directly by the first
        // execute.
        if (!mWaitForCompletion)
            return;
        // The request goes out at construction, which gives the sound time to load before the
        // first step. The members are already initialised, so an answer arriving during this call
        // is not overwritten.
        const int index = SoundManager::getInstancePtr()->newSoundFromGroup(
            groupID, CreateMemberCallbackPtr(*this, &Action_PlayGroupSound::_gotSound), PropertyList());
        // No sound in the group: no answer will come, so the action reports it at its first step.
        if (index < 0)
            mDelivered = true;
    }

    Action_PlayGroupSound::~Action_PlayGroupSound() = default;

    // Playback starts here, and execute then just watches it. An answer without a sound still
    // counts as delivered, which lets execute report the failure at once instead of waiting for
    // the timeout.
    void Action_PlayGroupSound::_gotSound(void* params)
    {
        SoundManager::SoundInstanceLoadedParameters* loaded =
            static_cast<SoundManager::SoundInstanceLoadedParameters*>(params);
        if (loaded && loaded->sound)
        {
            mSound = loaded->sound;
            mSound->play(1.0f);
        }
        mDelivered = true;
    }

    bool Action_PlayGroupSound::execute(float dt)
    {
        if (!mWaitForCompletion)
        {
            SoundManager::getInstancePtr()->playSoundFromGroup(mGroupID, 1.0f, 1.0f);
            return true;
        }
        if (!mDelivered)
        {
            // Waiting time is added up from the steps, so a sound that never arrives holds the
            // timeline for a limited time.
            mWaitedForDelivery += dt;
            if (mWaitedForDelivery < MAX_DELIVERY_WAIT)
                return false;
            Logger::printf("Actions", Logger::ERROR,
                           "Action_PlayGroupSound - no sound of group %d arrived within %.1f s; not waiting longer.\n",
                           mGroupID, static_cast<double>(MAX_DELIVERY_WAIT));
            return true;
        }
        if (!mSound)
        {
            Logger::printf("Actions", Logger::ERROR, "Action_PlayGroupSound - couldn't load the sound properly.\n");
            return true;
        }
        const int state = mSound->getState();
        if (state == SoundEffectInstance::STATE_STOPPED)
            return true;
        if (state != SoundEffectInstance::STATE_PLAYING)
            return false; // paused: the wait goes on, and paused time does not count
        // Counts playing time alone. A sound that still plays beyond its own duration plus the
        // grace period is given up on, so one that never reports a stop cannot hold the timeline
        // forever.
        mPlayedFor += dt;
        const float limit = mSound->getDuration() + COMPLETION_GRACE;
        if (mPlayedFor <= limit)
            return false;
        Logger::printf("Actions", Logger::WARN,
                       "Action_PlayGroupSound - the sound of group %d still plays after %.2f s; not waiting longer.\n",
                       mGroupID, static_cast<double>(mPlayedFor));
        return true;
    }
}
