/*
 * Plays sprite animations and waits for their events. The composite builds a play step followed by
 * a wait step and installs the wait's callback on the sprite at setup. The sprite's event then
 * sets mDone through that callback, and the wait's execute merely polls the flag.
 */
#include <Pondle/Actions/Action_SpriteAnimation.h>

#include <Kelvane/Graphics/Sprites/Sprite.h>

namespace Pondle
{
    Action_PlaySpriteAnimation::Action_PlaySpriteAnimation(Kelvane::Sprite* sprite, const std::string& animationName)
        : mSprite(sprite), mAnimationName(animationName)
    {
    }

    bool Action_PlaySpriteAnimation::execute(float)
    {
        mSprite->playAnimation(mAnimationName);
        return true;
    }

    Action_WaitForSpriteAnimState::Action_WaitForSpriteAnimState(Kelvane::AnimationEventType eventType,
                                                                 const std::string& animationName)
        : mEventType(eventType), mAnimationName(animationName), mDone(false)
    {
        _setCallback();
    }

    void Action_WaitForSpriteAnimState::_setCallback()
    {
        // The callback is bound to this object by reference, so the action must stay alive while a
        // sprite can still call it.
        mCallback = Kelvane::CreateMemberCallbackPtr(*this, &Action_WaitForSpriteAnimState::_animStateCallback);
    }

    bool Action_WaitForSpriteAnimState::execute(float) { return mDone; }

    void Action_WaitForSpriteAnimState::_animStateCallback(void* parameters)
    {
        const auto* event = static_cast<const Kelvane::SpriteAnimationCallbackParameters*>(parameters);
        // An event without an animation is dropped here, before its name is read below.
        if (event->eventType != static_cast<int>(mEventType) || !event->animation)
            return;
        // Events of other animations on the same sprite are ignored. Once set, mDone is not
        // cleared, so an event that arrives before the wait step first runs still counts.
        if (event->animation->getName() == mAnimationName)
            mDone = true;
    }

    Action_PlaySpriteAnimAndWaitForState::Action_PlaySpriteAnimAndWaitForState(Kelvane::Sprite* sprite,
                                                                               const std::string& animationName,
                                                                               Kelvane::AnimationEventType eventType)
        : mSprite(sprite)
    {
        // The typed pointer is kept because getCallback isn't reachable through the IAction
        // pointer in mWait. Ownership passes to mWait on the next line, and the sequence is then
        // given that shared pointer rather than the raw one.
        auto* wait = new Action_WaitForSpriteAnimState(eventType, animationName);
        mWait = Kelvane::CreateActionPtr(wait);
        mWaitCallback = wait->getCallback();
        addAction(new Action_PlaySpriteAnimation(sprite, animationName));
        addAction(mWait);
    }

    Action_PlaySpriteAnimAndWaitForState::~Action_PlaySpriteAnimAndWaitForState()
    {
        // Another action may have installed its own callback since; that one stays.
        if (mSprite->getEventCallback() == mWaitCallback)
            mSprite->removeEventCallback();
    }

    // Installing at setup, ahead of the play step, lets the wait catch an event raised as soon as
    // the animation starts.
    void Action_PlaySpriteAnimAndWaitForState::executeSetup(float) { _giveSpriteStateCallback(); }

    void Action_PlaySpriteAnimAndWaitForState::_giveSpriteStateCallback() { mSprite->setEventCallback(mWaitCallback); }
}
