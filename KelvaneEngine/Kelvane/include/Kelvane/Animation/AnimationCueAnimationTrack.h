#pragma once

#include <string>
#include <vector>

#include <Kelvane/Animation/AnimationTypes.h>

namespace Kelvane
{
    class AnimationManager;

    /// Starts animations on an animation manager (not owned) at set times, at most one per apply.
    class AnimationCueAnimationTrack
    {
    public:
        /// One start of an animation of the manager.
        struct CueAnimationEvent
        {
            float time; ///< seconds in the owning animation
            std::string animationName;
            AnimationPlaybackMode mode;
            int loops;
        };

        /// A track that plays its cues on `manager`; no events.
        explicit AnimationCueAnimationTrack(AnimationManager* manager);

        /// Inserts an event after every event whose time is not greater than `time`.
        void addAnimationEvent(float time, const std::string& animationName, AnimationPlaybackMode mode, int loops);
        /// Plays the next event when its time is strictly before `time` (seconds); one event per call.
        void apply(float time);
        /// Forgets which events have fired.
        void rewind() { mLastEventIndex = -1; }
        /// Positions the fired index on the last event strictly before `time`, firing nothing.
        void skipTo(float time);

        AnimationManager* mManager;
        std::vector<CueAnimationEvent> mEvents;
        int mLastEventIndex;
        int mNumEvents;
    };
}
