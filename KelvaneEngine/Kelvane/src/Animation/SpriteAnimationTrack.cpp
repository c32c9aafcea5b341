/*
 * Switches a sprite between its animations at set times. Events are sorted by time, and apply
 * fires those that have come due since the last call, tracked by mLastEventIndex. A looping event
 * temporarily changes the playback mode of the sprite's sequence, and the saved mode is put back
 * before the next event plays. The sprite is held weakly, so the track does not keep it alive.
 */
#include <Kelvane/Animation/SpriteAnimationTrack.h>

#include <cmath>
#include <cstdio>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        // Events are due once the clock is within this much of their time, so float drift cannot skip one.
        const float SPRITE_EVENT_TIME_TOLERANCE = 0.00001f;
    }

    SpriteAnimationTrack::SpriteAnimationTrack(const SharedPtr<SpriteAnimationTarget>& instance)
        : mSpriteInstance(instance), mAnimation(nullptr), mSavedPlaybackMode(0), mLastEventIndex(-1), mNumEvents(0)
    {
    }

    // Playback progress is copied along with the events, so the copy continues from the same
    // event. The owning animation is not taken over.
    SpriteAnimationTrack::SpriteAnimationTrack(const SpriteAnimationTrack& other)
        : mSpriteInstance(other.mSpriteInstance), mAnimation(nullptr), mEvents(other.mEvents),
          mSavedPlaybackMode(other.mSavedPlaybackMode), mLastEventIndex(other.mLastEventIndex),
          mNumEvents(other.mNumEvents)
    {
    }

    void SpriteAnimationTrack::addSpriteAnimationEvent(float time, const std::string& animationName, bool loops,
                                                       float playOffset, bool singleFrame)
    {
        SpriteAnimationEvent event = {time, playOffset, animationName, loops, singleFrame};
        std::vector<SpriteAnimationEvent>::iterator at = mEvents.begin();
        // Stops at the first later event, which keeps the list sorted and places equal times in
        // the order they were added.
        while (at != mEvents.end() && !(at->time > time))
            ++at;
        mEvents.insert(at, event);
        ++mNumEvents;
    }

    // The list is sorted, so the last entry has the greatest time.
    float SpriteAnimationTrack::getLastEventTime() const
    {
        return mEvents.empty() ? 0.0f : mEvents.back().time;
    }

    // Loops until no due event is left, so a long frame that passes several events fires them in
    // order.
    void SpriteAnimationTrack::apply(float time)
    {
        while (mLastEventIndex + 1 < mNumEvents)
        {
            const SpriteAnimationEvent& event = mEvents[static_cast<size_t>(mLastEventIndex + 1)];
            // With an event at 1.0, a clock of 0.999995 already counts as due.
            if (!(time > event.time || std::fabs(time - event.time) < SPRITE_EVENT_TIME_TOLERANCE))
                return;

            SharedPtr<SpriteAnimationTarget> instance = mSpriteInstance.lock();
            // The previous looping event overwrote the mode of the current sequence, so it is
            // restored while that sequence is still current.
            if (instance && mLastEventIndex >= 0 && mEvents[static_cast<size_t>(mLastEventIndex)].loops &&
                instance->hasCurrentSequence())
                instance->setCurrentSequencePlaybackMode(mSavedPlaybackMode);
            ++mLastEventIndex;
            // A sprite that has gone away cannot show anything; its events still count as fired.
            if (!instance)
                continue;

            // A single frame is shown exactly at its offset, however late the event fires. Other
            // events add the lateness: due at 2.0 with offset 0.5 and fired at 2.1, they start at
            // 0.6.
            if (event.singleFrame)
            {
                if (instance->playAnimation(event.animationName, event.playOffset))
                    instance->pauseCurrentAnimation();
                else
                    Logger::printf("Kelvane", Logger::WARN, "MISSING SYMBOL ANIMATION: %s in Sprite '%s' in Animation '%s'\n",
                                event.animationName.c_str(), instance->getAnimationTargetName(),
                                mAnimation ? mAnimation->getName().c_str() : "");
            }
            else if (instance->playAnimation(event.animationName, time - event.time + event.playOffset) &&
                     event.loops && instance->hasCurrentSequence())
            {
                // The mode is read before it is overwritten, as the next event needs it for the
                // restore.
                mSavedPlaybackMode = instance->getCurrentSequencePlaybackMode();
                instance->setCurrentSequencePlaybackMode(APM_Loop);
            }
        }
    }
}
