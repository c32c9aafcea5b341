#pragma once

#include <string>
#include <vector>

#include <Kelvane/Animation/AnimationTypes.h>

namespace Kelvane
{
    class SkeletonActorCueTarget;

    /// Plays or pauses a skeleton actor's animations at set times, at most one event per apply. The owning
    /// animation never rewinds it.
    class SkeletonActorCueAnimationTrack
    {
    public:
        /// Kinds of event.
        enum EventKind : int
        {
            EK_Play = 0,
            EK_Pause = 1
        };

        /// One cue; the fields of a pause event other than its time are fixed (see addAnimationPauseEvent).
        struct CueAnimationEvent
        {
            int kind;
            float time; ///< seconds in the owning animation
            std::string animationName;
            AnimationPlaybackMode mode;
            int loops;
            int soundState;      ///< the actor's AnimationSoundState
            float playOffset;    ///< seconds into the actor's animation
            bool immediatePause; ///< pause the actor's skeleton right after starting
            bool crossFade;      ///< let the actor cross-fade into the animation
        };

        /// A track on `actor` (not owned; may be null, when events only count); no events.
        explicit SkeletonActorCueAnimationTrack(SkeletonActorCueTarget* actor);

        /// Inserts a play event after every event whose time is not greater than `time`.
        void addAnimationEvent(float time, const std::string& animationName, AnimationPlaybackMode mode, int loops,
                               bool immediatePause, bool crossFade, int soundState, float playOffset);
        /// Inserts a pause event at `time` in time order.
        void addAnimationPauseEvent(float time);
        /// Fires the next event when its time is strictly before `time` (seconds); one event per call.
        void apply(float time);
        /// Time of the last event in seconds; 0 without events.
        float getLastEventTime() const { return mEvents.empty() ? 0.0f : mEvents.back().time; }

        SkeletonActorCueTarget* mActor;
        std::vector<CueAnimationEvent> mEvents;
        int mLastEventIndex;
        int mNumEvents;

    private:
        void _insert(const CueAnimationEvent& event);
    };
}
