/*
 * Starts and pauses cue animations on an actor at set times. Events are kept sorted by time, and
 * mLastEventIndex marks the last one fired, so repeated calls to apply with a growing time walk
 * through the list once.
 */
#include <Kelvane/Animation/SkeletonActorCueAnimationTrack.h>

#include <Kelvane/Animation/AnimationTargets.h>

namespace Kelvane
{
    SkeletonActorCueAnimationTrack::SkeletonActorCueAnimationTrack(SkeletonActorCueTarget* actor)
        : mActor(actor), mLastEventIndex(-1), mNumEvents(0)
    {
    }

    // An event goes behind those with the same time, so ties fire in the order they were added.
    // The fired index is not adjusted, so insert events before playback starts.
    void SkeletonActorCueAnimationTrack::_insert(const CueAnimationEvent& event)
    {
        std::vector<CueAnimationEvent>::iterator at = mEvents.begin();
        while (at != mEvents.end() && !(at->time > event.time))
            ++at;
        mEvents.insert(at, event);
        ++mNumEvents;
    }

    void SkeletonActorCueAnimationTrack::addAnimationEvent(float time, const std::string& animationName,
                                                           AnimationPlaybackMode mode, int loops, bool immediatePause,
                                                           bool crossFade, int soundState, float playOffset)
    {
        CueAnimationEvent event = {EK_Play, time, animationName, mode, loops, soundState, playOffset, immediatePause,
                                   crossFade};
        _insert(event);
    }

    void SkeletonActorCueAnimationTrack::addAnimationPauseEvent(float time)
    {
        // Apart from kind and time, these fields are fillers that apply does not read for a pause.
        CueAnimationEvent event = {EK_Pause, time, std::string(), APM_PlayOnce, 0, 0, 0.0f, true, true};
        _insert(event);
    }

    // Fires at most one event per call, so a second one that is already due waits for the next
    // call. The comparison is strict: an event at 1.0 does not fire at exactly 1.0.
    void SkeletonActorCueAnimationTrack::apply(float time)
    {
        if (mLastEventIndex + 1 >= mNumEvents)
            return;
        // Copied: the actor may reach back into the animation that owns this track.
        const CueAnimationEvent event = mEvents[static_cast<size_t>(mLastEventIndex + 1)];
        if (!(event.time < time))
            return;
        // Advanced before the actor is called, so a nested apply cannot fire the same event again.
        // Without an actor the event is still used up.
        ++mLastEventIndex;
        if (!mActor)
            return;
        if (event.kind == EK_Play)
        {
            mActor->playCueAnimation(event.animationName, event.soundState, event.playOffset, event.mode, event.loops,
                                     event.crossFade);
            if (event.immediatePause)
                mActor->pauseCueAnimation();
        }
        else if (event.kind == EK_Pause)
            mActor->pauseCueAnimation();
    }
}
