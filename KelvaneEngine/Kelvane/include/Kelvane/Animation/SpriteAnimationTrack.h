#pragma once

#include <string>
#include <vector>

#include <Kelvane/Animation/AnimationTargets.h>
#include <Kelvane/Containers/SharedPtr.h>

namespace Kelvane
{
    /// Starts frame sequences on a sprite instance at set times of its animation. Holds the instance weakly:
    /// the track never keeps it alive, and events that come due after it is gone are passed over.
    class SpriteAnimationTrack
    {
    public:
        /// One start of a sprite sequence.
        struct SpriteAnimationEvent
        {
            float time;                ///< seconds in the animation
            float playOffset;          ///< seconds into the sprite sequence
            std::string animationName; ///< a sequence of the sprite instance
            bool loops;                ///< force the sequence to loop until the next event
            bool singleFrame;          ///< show one frame and hold it
        };

        /// A track on `instance` (held weakly), no events, nothing fired.
        explicit SpriteAnimationTrack(const SharedPtr<SpriteAnimationTarget>& instance);
        /// Copies the events and the fired index; refers to the same instance; no owner until added.
        SpriteAnimationTrack(const SpriteAnimationTrack& other);
        SpriteAnimationTrack& operator=(const SpriteAnimationTrack&) = delete;

        /// Inserts an event after every event whose time is not greater than `time`.
        void addSpriteAnimationEvent(float time, const std::string& animationName, bool loops, float playOffset,
                                     bool singleFrame);
        /// Fires, in order, every event due at `time` (seconds) after the last one fired.
        void apply(float time);
        /// Forgets which events have fired, so the next apply starts from the first.
        void rewind() { mLastEventIndex = -1; }
        /// Sets the owning animation (not owned).
        void setAnimation(Animation* animation) { mAnimation = animation; }
        /// Time of the last event in seconds; 0 without events.
        float getLastEventTime() const;

        WeakPtr<SpriteAnimationTarget> mSpriteInstance;
        Animation* mAnimation;
        std::vector<SpriteAnimationEvent> mEvents;
        int mSavedPlaybackMode;
        int mLastEventIndex;
        int mNumEvents;
    };
}
