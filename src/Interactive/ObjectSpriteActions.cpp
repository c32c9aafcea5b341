/*
 * Timeline steps that drive a sprite or a flag. executeSetup captures what a step needs from its
 * sprite, and execute answers true once the step is done. The moving and turning steps share
 * advance, which turns elapsed time into a share of the duration.
 */
#include <Pondle/Interactive/ObjectSpriteActions.h>

#include <algorithm>

#include <Kelvane/Graphics/Sprites/Sprite.h>

namespace Pondle
{
    Action_PlaySpriteAnimAndWaitForState::Action_PlaySpriteAnimAndWaitForState(Kelvane::Sprite* sprite, const std::string& animation)
        : mSprite(sprite), mAnimationName(animation)
    {
    }

    void Action_PlaySpriteAnimAndWaitForState::executeSetup(float)
    {
        if (mSprite)
            mAnimation = mSprite->playAnimation(mAnimationName);
    }

    bool Action_PlaySpriteAnimAndWaitForState::execute(float)
    {
        // The empty test comes first: without a sprite mAnimation stays empty, so mSprite is not
        // dereferenced.
        if (!mAnimation || mSprite->getCurrentAnimation() != mAnimation || !mAnimation->isPlaying())
            return true;
        // A play-once run holds its last frame while still playing: its end is the stop this waits for.
        return mAnimation->getPlaybackMode() == Kelvane::APM_PlayOnce &&
               mAnimation->getCurrentTime() >= mAnimation->getDuration();
    }

    Action_PlaySpriteAnimation::Action_PlaySpriteAnimation(Kelvane::Sprite* sprite, const std::string& animation)
        : mSprite(sprite), mAnimationName(animation)
    {
    }

    bool Action_PlaySpriteAnimation::execute(float)
    {
        if (mSprite)
            mSprite->playAnimation(mAnimationName);
        return true;
    }

    namespace
    {
        /// The share of `duration` that `elapsed` has reached after adding `dt` (1 for no duration).
        float advance(float& elapsed, float duration, float dt)
        {
            // The clamp makes the last share exactly 1: 0.9 of 1 second plus 0.2 gives 1, and the
            // surplus is dropped.
            elapsed = std::min(duration, elapsed + dt);
            return duration > 0.0f ? elapsed / duration : 1.0f;
        }
    }

    Action_TranslateSprite::Action_TranslateSprite(Kelvane::Sprite* sprite, const Kelvane::Vector2& target,
                                                               float duration)
        : mSprite(sprite), mTarget(target), mDuration(duration), mElapsed(0.0f)
    {
    }

    void Action_TranslateSprite::executeSetup(float)
    {
        // Read here and not in the constructor, so the move begins where earlier steps left the
        // sprite.
        mStart = mSprite->getLocalPosition2D();
    }

    bool Action_TranslateSprite::execute(float dt)
    {
        const float t = advance(mElapsed, mDuration, dt);
        // The end is set from mTarget itself, so rounding in the interpolation cannot leave the
        // sprite beside it.
        mSprite->setLocalPosition2D(t >= 1.0f ? mTarget : mStart + (mTarget - mStart) * t);
        return t >= 1.0f;
    }

    Action_RotateSprite::Action_RotateSprite(Kelvane::Sprite* sprite, float target, float duration)
        : mSprite(sprite), mStart(0.0f), mTarget(target), mDuration(duration), mElapsed(0.0f)
    {
    }

    void Action_RotateSprite::executeSetup(float)
    {
        mStart = mSprite->getLocalAngleZ();
    }

    bool Action_RotateSprite::execute(float dt)
    {
        const float t = advance(mElapsed, mDuration, dt);
        // The angles are interpolated as plain numbers, not the shorter way round: 6.0 to 0.5
        // turns back through 5.5 radians.
        mSprite->setLocalAngleZ(t >= 1.0f ? mTarget : mStart + (mTarget - mStart) * t);
        return t >= 1.0f;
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
