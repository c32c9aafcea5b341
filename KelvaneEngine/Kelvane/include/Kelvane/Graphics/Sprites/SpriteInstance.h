#pragma once

#include <string>

#include <Kelvane/Animation/AnimationTargets.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/Sprites/SpriteCore.h>
#include <Kelvane/SceneGraph/DrawableNode.h>

namespace Kelvane
{
    class SpriteInstance;

    /// Handed to an instance's event callback; lives for the call only.
    struct SpriteInstanceCallbackParameters
    {
        SpriteInstance* instance;
        SpriteAnimationSequence* sequence; ///< the current sequence
        int eventType;                     ///< an AnimationEventType value, or 0 = nothing happened this update
        int markerID;                      ///< -1 unless a marker
    };

    /// A cheap drawable copy of a sprite core with its own clock, current sequence, colour and event callback.
    /// Driven by its owner (a skeleton updates and draws it) and by sprite animation tracks.
    class SpriteInstance : public DrawableNode, public SpriteAnimationTarget
    {
    public:
        /// Copies `core`; no current sequence, white, not playing; empty name, layer 0.
        explicit SpriteInstance(const SpriteCore& core);
        ~SpriteInstance() override;
        SpriteInstance(const SpriteInstance&) = delete;
        SpriteInstance& operator=(const SpriteInstance&) = delete;

        /// Makes the core's sequence `name` current and starts it at `offset` seconds; false (no current
        /// sequence, nothing else changed) when the core has no such sequence.
        bool playAnimation(const std::string& name, float offset) override;
        /// Resumes; fires began (1) when it was not playing.
        void playCurrentAnimation();
        /// Holds the clock; fires paused (2) when it was playing.
        void pauseCurrentAnimation() override;
        /// Advances the clock by `dt` seconds and fires this update's event (0 when nothing happened).
        void update(float dt);
        /// Queues the current frame into `batch` (started) on the instance's layer at its world z.
        void draw(SpriteBatch* batch) override;

        /// The callback that receives SpriteInstanceCallbackParameters; empty clears it.
        void setEventCallback(SharedPtr<Callback> callback) { mEventCallback = callback; }
        /// Tint multiplied into every frame's colour.
        void setColor(const Color& color) { mColor = color; }
        const Color& getColor() const { return mColor; }
        /// Set by the owning skeleton; the instance's own update and draw do not read it.
        void setScreenSpace(bool screenSpace) { mScreenSpace = screenSpace; }
        bool isScreenSpace() const { return mScreenSpace; }
        /// Factor on the frame time.
        void setSpeed(float speed) { mSpeed = speed; }
        float getSpeed() const { return mSpeed; }

        /// The current sequence (inside the instance's own core), or null.
        SpriteAnimationSequence* getCurrentSequence() const { return mCurrentSequence; }
        /// The instance's own copy of the core.
        SpriteCore& getCore() { return mCore; }
        const SpriteCore& getCore() const { return mCore; }
        int getCurrentFrame() const { return mCurrentFrame; }
        float getCurrentTime() const { return mCurrentTime; }
        int getDirection() const { return mDirection; }
        bool isPlaying() const { return mIsPlaying; }

        /// Whether a sequence is current (for sprite tracks).
        bool hasCurrentSequence() const override { return mCurrentSequence != nullptr; }
        /// The current sequence's playback mode; needs a current sequence.
        int getCurrentSequencePlaybackMode() const override;
        /// Changes the current sequence's playback mode (this instance's copy only); needs a current sequence.
        void setCurrentSequencePlaybackMode(int mode) override;
        /// The node name.
        const char* getAnimationTargetName() const override { return getName(); }

        /// Calls the event callback with the instance record, then the current sequence's own callback.
        void _fireCallback(int eventType, int markerID);

    private:
        SpriteCore mCore;
        SpriteAnimationSequence* mCurrentSequence;
        int mCurrentFrame;
        float mCurrentTime;
        int mDirection;
        float mSpeed;
        Color mColor;
        bool mIsPlaying;
        bool mScreenSpace;
        SharedPtr<Callback> mEventCallback;
    };
}
