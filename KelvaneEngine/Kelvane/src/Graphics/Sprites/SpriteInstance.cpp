/*
 * Plays one animation of a sprite core at a time and draws its current frame at this node.
 * playAnimation selects a sequence, update moves the clock and derives the frame from it, and draw
 * shows that frame. Starts, pauses and the events found by update all go through _fireCallback,
 * first to the instance's own callback and then to the sequence.
 */
#include <Kelvane/Graphics/Sprites/SpriteInstance.h>

#include <Kelvane/Containers/Callback.h>
#include "Graphics/Sprites/SpriteFrameBuilding.h"

namespace Kelvane
{
    SpriteInstance::SpriteInstance(const SpriteCore& core)
        : DrawableNode("", 0), mCore(core), mCurrentSequence(nullptr), mCurrentFrame(0), mCurrentTime(0.0f),
          mDirection(1), mSpeed(1.0f), mColor(Color::White), mIsPlaying(false), mScreenSpace(false)
    {
    }

    SpriteInstance::~SpriteInstance() = default;

    bool SpriteInstance::playAnimation(const std::string& name, float offset)
    {
        // An unknown name clears the current sequence and fires no event. update and draw then do
        // nothing until a later call finds its animation.
        mCurrentSequence = mCore.getAnimation(name);
        if (!mCurrentSequence)
            return false;
        mIsPlaying = true;
        mCurrentTime = offset;
        mCurrentSequence->resetNextMarker(offset);
        mCurrentFrame = spriteFrameIndexForOffset(offset, mCurrentSequence->getFPS(), mCurrentSequence->getLength());
        _fireCallback(1, -1);
        return true;
    }

    void SpriteInstance::playCurrentAnimation()
    {
        const bool wasPlaying = mIsPlaying;
        mIsPlaying = true;
        // The event is sent only when the state really changes, so calling this on a running
        // animation stays silent.
        if (!wasPlaying)
            _fireCallback(1, -1);
    }

    void SpriteInstance::pauseCurrentAnimation()
    {
        const bool wasPlaying = mIsPlaying;
        mIsPlaying = false;
        if (wasPlaying)
            _fireCallback(2, -1);
    }

    void SpriteInstance::update(float dt)
    {
        if (!mIsPlaying || !mCurrentSequence || !mCurrentSequence->hasFrames())
            return;
        SpriteAnimationSequence& sequence = *mCurrentSequence;
        // The direction is 1 or -1 and gives the step its sign. At time 0.9 with speed 1 and dt
        // 0.2 the target is 1.1; in a ping-pong sequence lasting 1.0 that is past the end, so the
        // direction flips and the next update counts down.
        const float target = mCurrentTime + mSpeed * static_cast<float>(mDirection) * dt;
        // A ping-pong sequence turns whenever its clock leaves the pass, also when a marker event is what this
        // update reports: otherwise the turned clock would keep running the old way.
        const bool turns = sequence.getPlaybackMode() == 2 &&
                           (target >= sequence.getDuration() || (target <= 0.0f && sequence.getLoopsRemaining() != 0));
        int event = 0;
        const float clock = sequence.updateMarkersAndEvents(mCurrentTime, target, event);
        mCurrentTime = clock;
        if (turns)
            mDirection = -mDirection;

        int frame = static_cast<int>(clock * sequence.getFPS());
        // A clock at the very end would point one past the last frame: 0.5 seconds at 10 frames
        // per second is frame 5, but a sequence of length 5 ends at index 4. draw uses the index
        // unchecked, so it has to be in range here.
        const int last = static_cast<int>(sequence.getLength()) - 1;
        if (frame > last)
            frame = last;
        if (frame < 0)
            frame = 0;
        mCurrentFrame = frame;

        // Event 32 stands for one or more markers and is fired once for each. Any other value,
        // including an untouched 0, is fired once with marker -1.
        if (event == 32)
        {
            // Copied: a callback may start another sequence, which empties this list.
            const std::vector<int> markers = sequence.getMarkersHit();
            for (int marker : markers)
                _fireCallback(32, marker);
        }
        else
        {
            _fireCallback(event, -1);
        }
    }

    int SpriteInstance::getCurrentSequencePlaybackMode() const
    {
        KELVANE_ASSERT(mCurrentSequence);
        return mCurrentSequence->getPlaybackMode();
    }

    void SpriteInstance::setCurrentSequencePlaybackMode(int mode)
    {
        KELVANE_ASSERT(mCurrentSequence);
        // The mode is changed on the sequence itself, and update reads it afresh each time, so it
        // takes effect from the next update.
        mCurrentSequence->setPlaybackMode(static_cast<AnimationPlaybackMode>(mode));
    }

    void SpriteInstance::draw(SpriteBatch* batch)
    {
        if (!isVisible() || !mCurrentSequence || !mCurrentSequence->hasFrames())
            return;
        drawSpriteFrameQuad(*this, mLayer, batch, &mCurrentSequence->getFrame(static_cast<size_t>(mCurrentFrame)),
                            mColor);
    }

    void SpriteInstance::_fireCallback(int eventType, int markerID)
    {
        // The sequence is taken before the instance's callback runs, so both listeners hear about
        // the same one even if that callback starts another animation. The copied callback pointer
        // likewise survives a handler that replaces mEventCallback.
        SpriteAnimationSequence* sequence = mCurrentSequence;
        if (mEventCallback)
        {
            SharedPtr<Callback> callback = mEventCallback;
            SpriteInstanceCallbackParameters record{this, sequence, eventType, markerID};
            callback->invoke(&record);
        }
        if (sequence)
            sequence->fireCallback(eventType, markerID);
    }
}
