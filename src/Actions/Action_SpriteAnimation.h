#pragma once

#include <string>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Animation/AnimationTypes.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>

namespace Kelvane
{
    class Sprite;
}

namespace Pondle
{
    /// Plays a named animation on a sprite (not owned; it must outlive the action); finishes at once.
    class Action_PlaySpriteAnimation : public Kelvane::IAction
    {
    public:
        Action_PlaySpriteAnimation(Kelvane::Sprite* sprite, const std::string& animationName);
        /// Plays the animation, whatever it answers; always true.
        bool execute(float dt) override;

        Kelvane::Sprite* mSprite;
        std::string mAnimationName;
    };

    /// Waits for one animation event (exactly that type, of exactly that animation) delivered to its callback;
    /// someone must install the callback on the sprite (see Action_PlaySpriteAnimAndWaitForState).
    class Action_WaitForSpriteAnimState : public Kelvane::IAction
    {
    public:
        Action_WaitForSpriteAnimState(Kelvane::AnimationEventType eventType, const std::string& animationName);
        /// True once the awaited event has arrived.
        bool execute(float dt) override;
        /// The callback to install on the sprite; it receives Kelvane::SpriteAnimationCallbackParameters.
        const Kelvane::SharedPtr<Kelvane::Callback>& getCallback() const { return mCallback; }
        /// Receives one sprite animation event record.
        void _animStateCallback(void* parameters);

        Kelvane::AnimationEventType mEventType;
        std::string mAnimationName;
        bool mDone;

    private:
        void _setCallback();

        Kelvane::SharedPtr<Kelvane::Callback> mCallback;
    };

    /// Plays an animation on a sprite and then waits for one of its events: the wait's callback becomes the
    /// sprite's event callback when the sequence starts, and is taken off again (only if it is still the one
    /// installed) when the action goes. The sprite is not owned and must outlive the action.
    class Action_PlaySpriteAnimAndWaitForState : public Kelvane::ActionSequence
    {
    public:
        Action_PlaySpriteAnimAndWaitForState(Kelvane::Sprite* sprite, const std::string& animationName,
                                             Kelvane::AnimationEventType eventType);
        ~Action_PlaySpriteAnimAndWaitForState() override;
        /// Installs the wait's callback on the sprite.
        void executeSetup(float dt) override;

    private:
        void _giveSpriteStateCallback();

        Kelvane::Sprite* mSprite;
        /// Kept for the composite's whole life, so the callback on the sprite never outlives its receiver.
        Kelvane::SharedPtr<Kelvane::IAction> mWait;
        Kelvane::SharedPtr<Kelvane::Callback> mWaitCallback;
    };
}
