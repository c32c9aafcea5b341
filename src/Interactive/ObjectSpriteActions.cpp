#include <Pondle/Interactive/ObjectSpriteActions.h>

#include <Kelvane/Graphics/Sprites/Sprite.h>

namespace Pondle
{
    ObjectAction_PlayAndWait::ObjectAction_PlayAndWait(Kelvane::Sprite* sprite, const std::string& animation)
        : mSprite(sprite), mAnimationName(animation)
    {
    }

    void ObjectAction_PlayAndWait::executeSetup(float)
    {
        if (mSprite)
            mAnimation = mSprite->playAnimation(mAnimationName);
    }

    bool ObjectAction_PlayAndWait::execute(float)
    {
        if (!mAnimation || mSprite->getCurrentAnimation() != mAnimation || !mAnimation->isPlaying())
            return true;
        // A play-once run holds its last frame while still playing: its end is the stop this waits for.
        return mAnimation->getPlaybackMode() == Kelvane::APM_PlayOnce &&
               mAnimation->getCurrentTime() >= mAnimation->getDuration();
    }

    ObjectAction_Play::ObjectAction_Play(Kelvane::Sprite* sprite, const std::string& animation)
        : mSprite(sprite), mAnimationName(animation)
    {
    }

    bool ObjectAction_Play::execute(float)
    {
        if (mSprite)
            mSprite->playAnimation(mAnimationName);
        return true;
    }

    ObjectAction_SetFlag::ObjectAction_SetFlag(bool* target, bool value) : mTarget(target), mValue(value)
    {
    }

    bool ObjectAction_SetFlag::execute(float)
    {
        *mTarget = mValue;
        return true;
    }
}
