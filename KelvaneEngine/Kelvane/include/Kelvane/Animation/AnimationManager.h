#pragma once

#include <map>
#include <string>

#include <Kelvane/Animation/AnimationTypes.h>
#include <Kelvane/Containers/SharedPtr.h>

namespace Kelvane
{
    class Callback;
    class NodeAnimationTrack;
    class NumericAnimationTrack;

    /// A set of named animations (owned), one of which plays as the current animation; cross-fades from the
    /// current animation to another (or into a fresh start of itself) and reports the current animation's
    /// events to every registered listener, in ascending order of the listener's address.
    class AnimationManager
    {
    public:
        /// How the file loaders treat what a manager already holds.
        enum AnimationLoadBehavior : int
        {
            ALB_ClearBeforeLoad = 1,
            ALB_AddToExisting = 2
        };

        /// No animations, nothing playing, no listeners.
        AnimationManager();
        AnimationManager(const AnimationManager&) = delete;
        AnimationManager& operator=(const AnimationManager&) = delete;
        /// clear(), then releases the listeners.
        virtual ~AnimationManager();

        /// Advances the fade and the animations by `dt` seconds and reports the current animation's events.
        virtual void update(float dt);
        /// Takes ownership of `animation` and stores it under its name; an animation stored under that name
        /// before is deleted (and stops being current or fading when it was).
        virtual void addAnimation(Animation* animation);
        /// A new empty animation stored under `name` (replacing as addAnimation does); owned by the manager.
        virtual Animation* createAnimation(const std::string& name);
        /// Hands `track` to the named animation, which owns it; an unknown name is logged and the track deleted.
        virtual void addNumericTrackToAnimation(const std::string& name, NumericAnimationTrack* track);
        /// Hands `track` to the named animation, which owns it; an unknown name is logged and the track deleted.
        virtual void addNodeTrackToAnimation(const std::string& name, NodeAnimationTrack* track);
        /// playAnimation(name, 0, mode, loops).
        virtual void playAnimation(const std::string& name, AnimationPlaybackMode mode, int loops);
        /// Makes the named animation current and starts it at `startTime` seconds, ending any cross-fade.
        virtual void playAnimation(const std::string& name, float startTime, AnimationPlaybackMode mode, int loops);
        /// crossFade(name, 0, fadeTime, mode, loops).
        virtual void crossFade(const std::string& name, float fadeTime, AnimationPlaybackMode mode, int loops);
        /// Starts the named animation at `startTime` and blends from the current one to it over `fadeTime`
        /// seconds; without a current animation it simply plays from 0.
        virtual void crossFade(const std::string& name, float startTime, float fadeTime, AnimationPlaybackMode mode,
                               int loops);
        /// Resumes the current animation and reports began.
        virtual void playCurrentAnimation();
        /// Stops the current animation (clock to 0) and reports stopped.
        virtual void stopCurrentAnimation();
        /// Pauses the current animation and reports paused.
        virtual void pauseCurrentAnimation();
        /// True when there is a current animation and it plays.
        virtual bool isCurrentAnimationPlaying();

        /// The stored animation `name` (owned by the manager); null, logged, when there is none.
        Animation* getAnimation(const std::string& name);
        /// Deletes every animation (and the private copy), goes idle and unloads the curve collection, whose
        /// name stays set. Listeners stay.
        void clear();
        /// Registers `callback` (receives an AnimationCallbackParameters*) under `listener`, replacing that
        /// listener's earlier registration.
        void addEventCallback(const void* listener, const SharedPtr<Callback>& callback);
        /// Removes the registration of `listener`, if any.
        void removeEventCallback(const void* listener);
        /// The animation that plays; null when none.
        Animation* getCurrentAnimation() const { return mCurrentAnimation; }
        /// The animation that fades out; null outside a cross-fade.
        Animation* getPreviousAnimation() const { return mPreviousAnimation; }

        /// Invokes every listener, in ascending order of its address, with {animation, markerID, type}.
        void _fireCallback(Animation* animation, AnimationEventType type, int markerID);
        /// Reports the bits Animation::update returned: looped, then finished, then each marker passed.
        void _handleAnimationEventCallbackWithBitmask(int bits);

        std::map<std::string, Animation*> mAnimations;
        Animation* mCurrentAnimation;
        Animation* mPreviousAnimation;
        std::map<void*, SharedPtr<Callback>> mEventCallbacks;
        std::string mCurveCollectionName;
        float mFadeElapsed;
        float mFadeDuration;
        bool mCurrentIsCopy;
        bool mScreenSpace;

    private:
        // The stored animation or null, without a message.
        Animation* _find(const std::string& name) const;
        // Deletes the private copy when the current animation is one.
        void _dropCopy();
    };
}
