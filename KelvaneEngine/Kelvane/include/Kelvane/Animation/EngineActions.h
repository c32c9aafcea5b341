#pragma once

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Core/PropertyList.h>

// The engine's ready-made actions: a delay, callbacks now or after a delay, tweens of a float, a Vector2 or a
// node's position or scale (linear or eased), a squash-and-stretch of a node's scale driven by a curve, and the
// playing of a sound group with or without waiting for its end. Times are seconds. Tweens read their start value
// in the first frame in which they run. Raw target and node pointers are not owned and must outlive the action.

namespace Kelvane
{
    class Callback;
    class Curve;
    class Node;
    class SoundEffectInstance;

    /// Finishes once `duration` seconds have been stepped (the overshoot is dropped).
    class Action_Delay : public IAction
    {
    public:
        explicit Action_Delay(float duration);
        bool execute(float dt) override;

        float mElapsed;
        float mDuration;
    };

    /// Invokes a callback (when there is one) with the address of its own copy of a property list; finishes at once.
    class Action_Callback : public IAction
    {
    public:
        /// `properties` (may be null) is copied.
        Action_Callback(SharedPtr<Callback> callback, PropertyList* properties);
        bool execute(float dt) override;

        SharedPtr<Callback> mCallback;
        PropertyList mProperties;
    };

    /// A delay, then a callback on the frame after the delay ends. Counts 2 units while the delay runs, then 1.
    class Action_TimedCallback : public ActionSequence
    {
    public:
        /// `properties` (may be null) is copied.
        Action_TimedCallback(float delay, SharedPtr<Callback> callback, PropertyList* properties);
    };

    /// Moves a float from its value at the first step to `end` over `duration` seconds, in a straight line.
    /// A zero duration writes the end value at once.
    class Action_FloatLerpTo : public IAction
    {
    public:
        Action_FloatLerpTo(float* target, float end, float duration);
        void executeSetup(float dt) override;
        bool execute(float dt) override;
        /// The value for the current elapsed time.
        virtual float _interpolate();

        float* mTarget;
        float mStart;
        float mEnd;
        float mDuration;
        float mElapsed;

    protected:
        /// Elapsed ÷ duration (1 for a zero duration).
        float _fraction() const;
    };

    /// As Action_FloatLerpTo, easing in: 1 - cos(t × pi/2).
    class Action_FloatSlerpIn : public Action_FloatLerpTo
    {
    public:
        using Action_FloatLerpTo::Action_FloatLerpTo;
        float _interpolate() override;
    };

    /// As Action_FloatLerpTo, easing out: sin(t × pi/2).
    class Action_FloatSlerpOut : public Action_FloatLerpTo
    {
    public:
        using Action_FloatLerpTo::Action_FloatLerpTo;
        float _interpolate() override;
    };

    /// As Action_FloatLerpTo, easing in and out: 0.5 + 0.5 × sin(pi × t - pi/2).
    class Action_FloatSlerpTo : public Action_FloatLerpTo
    {
    public:
        using Action_FloatLerpTo::Action_FloatLerpTo;
        float _interpolate() override;
    };

    /// Moves a Vector2 from its value at the first step to `end` over `duration` seconds, in a straight line.
    class Action_VectorLerpTo : public IAction
    {
    public:
        Action_VectorLerpTo(Vector2* target, const Vector2& end, float duration);
        void executeSetup(float dt) override;
        bool execute(float dt) override;
        /// The value for the current elapsed time.
        virtual Vector2 _interpolate();

        Vector2* mTarget;
        Vector2 mStart;
        Vector2 mEnd;
        float mDuration;
        float mElapsed;

    protected:
        /// Elapsed ÷ duration (1 for a zero duration).
        float _fraction() const;
    };

    /// As Action_VectorLerpTo, easing in and out: 0.5 - 0.5 × cos(pi × t).
    class Action_VectorSlerpTo : public Action_VectorLerpTo
    {
    public:
        using Action_VectorLerpTo::Action_VectorLerpTo;
        Vector2 _interpolate() override;
    };

    /// Moves a node's local x and y to `target` in a straight line; holds the node weakly and ends quietly, touching
    /// nothing, once the node is gone.
    class Action_NodeLerpTo : public IAction
    {
    public:
        Action_NodeLerpTo(const WeakPtr<Node>& node, const Vector2& target, float duration);
        void executeSetup(float dt) override;
        bool execute(float dt) override;
        /// The position for the current elapsed time.
        virtual Vector2 _interpolate();

        WeakPtr<Node> mNode;
        Vector2 mStart;
        Vector2 mTarget;
        float mDuration;
        float mElapsed;
    };

    /// Scales a node's local x and y to `target`, linearly or eased (0.5 - 0.5 × cos(pi × t)).
    class Action_NodeScaleTo : public IAction
    {
    public:
        Action_NodeScaleTo(Node* node, const Vector2& target, float duration, bool eased);
        void executeSetup(float dt) override;
        bool execute(float dt) override;
        /// The scale for the current elapsed time.
        virtual Vector2 _interpolate();

        Node* mNode;
        Vector2 mStart;
        Vector2 mTarget;
        float mDuration;
        float mElapsed;
        bool mEased;
    };

    /// Squashes and stretches a node around scale 1: with v the curve at elapsed ÷ duration and
    /// e = (v - 1) × amplitude, the node's scale becomes (1 + e, 1 - e), through its scale offset.
    class Action_NodeScaleByCurve : public IAction
    {
    public:
        Action_NodeScaleByCurve(Node* node, float amplitude, float duration, const SharedPtr<Curve>& curve);
        bool execute(float dt) override;

        Node* mNode;
        float mAmplitude;
        float mDuration;
        float mElapsed;
        SharedPtr<Curve> mCurve;
    };

    /// Plays a random sound of a sound group. Without waiting it fires and forgets on its first step. With waiting
    /// it asks for the sound when built, plays it as soon as it is delivered, and finishes when it has stopped.
    /// A wait never lasts for ever: a group that yields no sound ends the action at its first step (with an error
    /// line), a sound not delivered within MAX_DELIVERY_WAIT seconds of steps ends it, and so does a sound still
    /// playing COMPLETION_GRACE seconds of steps after its duration (a looping one); paused time does not count.
    class Action_PlayGroupSound : public IAction
    {
    public:
        /// Seconds of steps a waiting action waits for its sound to be delivered.
        static constexpr float MAX_DELIVERY_WAIT = 5.0f;
        /// Seconds of playing beyond the sound's duration after which a waiting action stops waiting.
        static constexpr float COMPLETION_GRACE = 1.0f;

        Action_PlayGroupSound(int groupID, bool waitForCompletion);
        ~Action_PlayGroupSound() override;
        bool execute(float dt) override;
        /// Sound-manager continuation (a SoundManager::SoundInstanceLoadedParameters*): keeps and plays the sound.
        void _gotSound(void* params);

        int mGroupID;
        bool mWaitForCompletion;
        SharedPtr<SoundEffectInstance> mSound;
        bool mDelivered;
        float mWaitedForDelivery;
        float mPlayedFor;
    };
}
