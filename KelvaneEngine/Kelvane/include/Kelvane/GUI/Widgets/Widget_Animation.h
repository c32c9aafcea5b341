#pragma once

#include <list>
#include <string>

#include <Kelvane/Animation/AnimationTypes.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    class Callback;
    class SkeletonActor;

    /// Shows a skeleton actor at the widget's place, scaled from the design resolution to the screen. It plays
    /// named animations or animation groups, keeps a queue of animations that start one after the other as
    /// each ends, has an idle and a tapped animation (a tap while idle plays the tapped one, then idle again),
    /// and hands the actor's loop and finish events to the caller's callback. It never reports through update.
    /// It deletes only an actor it made itself; actors given to it (from the actor manager) stay their owner's.
    class Widget_Animation : public Widget
    {
    public:
        /// An animation waiting in the queue.
        struct QueuedAnimation
        {
            std::string name;
            AnimationPlaybackMode mode;
            int loops;
            SharedPtr<Callback> callback; ///< told of the events of this animation; may be empty
        };

        /// No actor.
        Widget_Animation(int id, Vector2 position, Vector2 size);
        /// Copies names and queue; the copy loads an actor of its own from the same files when `other` made its
        /// actor itself, and shares none.
        Widget_Animation(const Widget_Animation& other);
        Widget_Animation& operator=(const Widget_Animation& other);
        /// Stops listening to the actor; deletes it when the widget made it.
        ~Widget_Animation() override;

        /// The actor at the widget's local position (skeleton, props and emitters), once it is ready.
        void draw(SpriteBatch* batch) override;
        /// Advances the actor once it is ready; false.
        bool update(float dt, WidgetActionRet& ret) override;
        /// While enabled, plays the tapped animation and takes the finger; refused while disabled.
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool assignFrom(const Widget& other) override;

        /// Loads `skeletonFile` and the actor description `descriptionFile` (limited to the '|'-separated
        /// groups `loadGroups` and scenes `loadScenes`, empty for all) into a new actor of the widget's own, or
        /// into the given actor when it has one, then initActor.
        void loadSkeletonActor(const std::string& skeletonFile, const std::string& descriptionFile,
                               const std::string& sceneName, const std::string& loadGroups,
                               const std::string& loadScenes);
        /// The description's completion callback: initActor.
        void onFinishedLoading(void* params);
        /// Places the actor in mSceneName at the widget's position with the screen's scale (y flipped), listens to
        /// its events and starts the idle animation.
        void initActor();
        /// Uses `actor` (not owned; may be null) from now on; an actor the widget made is deleted.
        void setSkeletonActor(SkeletonActor* actor);
        /// The actor's skeleton scale: `scale` times the screen's scale.
        void setSkeletonScale(Vector2 scale);
        void setIdleAnimationOrGroup(const std::string& name);
        void setTappedAnimationOrGroup(const std::string& name);
        /// Clears the queue and plays `name` (an animation or a group; `loops` is not passed on); `callback`
        /// hears its events. False when the actor has no such animation or group.
        bool playAnimation(const std::string& name, AnimationPlaybackMode mode, int loops,
                           SharedPtr<Callback> callback);
        /// Appends an animation to play when the current one ends.
        void enqueueAnimation(const std::string& name, AnimationPlaybackMode mode, int loops,
                              SharedPtr<Callback> callback);
        /// Empties the queue.
        void clearAnimationQueue();
        /// Forgets the callback of the playing animation (its caller is going away).
        void clearCompletionCallback();
        /// The tapped animation, then idle again, when the actor is idle now; nothing otherwise.
        void playTapAnimation();
        /// The actor's event (a SkeletonActor::SkeletonActorCallbackParameters*): loop and finish events go to
        /// the caller's callback and start the next queued animation.
        void _animationEventCallback(void* params);

        SkeletonActor* mActor;      ///< the actor shown; owned when mOwnsActor
        std::string mIdleName;
        std::string mTappedName;
        std::string mSceneName;     ///< given at loading
        bool mOwnsActor;
        std::list<QueuedAnimation> mQueue;
        SharedPtr<Callback> mAnimationCallback; ///< hears the playing animation's events

    private:
        /// The files an actor of the widget's own was loaded from, for copies.
        struct ActorFiles
        {
            std::string skeleton;
            std::string description;
            std::string groups;
            std::string scenes;
        };

        bool _playAnimation(const std::string& name, AnimationPlaybackMode mode, int loops,
                            SharedPtr<Callback> callback, bool clearQueue);
        /// Stops listening to the actor and deletes it when owned; no actor afterwards.
        void _releaseActor();
        /// The actor has its description and has been placed.
        bool _actorReady() const;
        /// The screen diagonal over the design diagonal.
        static float _screenScale();

        ActorFiles mActorFiles;
    };
}
