/*
 * Starts other animations through the manager when playback passes their cue times. Events are
 * kept sorted by time, and mLastEventIndex marks the last one used, so apply() needs to look at
 * just the next event.
 */
#include <Kelvane/Animation/AnimationCueAnimationTrack.h>

#include <Kelvane/Animation/AnimationManager.h>

namespace Kelvane
{
    AnimationCueAnimationTrack::AnimationCueAnimationTrack(AnimationManager* manager)
        : mManager(manager), mLastEventIndex(-1), mNumEvents(0)
    {
    }

    void AnimationCueAnimationTrack::addAnimationEvent(float time, const std::string& animationName,
                                                       AnimationPlaybackMode mode, int loops)
    {
        CueAnimationEvent event = {time, animationName, mode, loops};
        std::vector<CueAnimationEvent>::iterator at = mEvents.begin();
        // Steps past equal times too, so cues of the same time play in the order added.
        while (at != mEvents.end() && !(at->time > time))
            ++at;
        mEvents.insert(at, event);
        ++mNumEvents;
    }

    void AnimationCueAnimationTrack::apply(float time)
    {
        if (mLastEventIndex + 1 >= mNumEvents)
            return;
        const CueAnimationEvent& event = mEvents[static_cast<size_t>(mLastEventIndex + 1)];
        if (!(event.time < time))
            return;
        // Advanced before playing, so a nested apply() cannot start the same cue again. One call
        // uses one cue: with cues at 0.1 and 0.2, apply(0.5) starts the first and the next call
        // the second.
        ++mLastEventIndex;
        // Copied: playing may reach back into the animation that owns this track.
        const std::string name = event.animationName;
        const AnimationPlaybackMode mode = event.mode;
        const int loops = event.loops;
        if (mManager)
            mManager->playAnimation(name, mode, loops);
    }

    void AnimationCueAnimationTrack::skipTo(float time)
    {
        mLastEventIndex = -1;
        while (mLastEventIndex + 1 < mNumEvents && mEvents[static_cast<size_t>(mLastEventIndex + 1)].time < time)
            ++mLastEventIndex;
    }
}
