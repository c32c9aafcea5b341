/*
 * Fades the music or one sound effect by writing a new volume each frame. Action_FadeMusic does
 * its own interpolation through tweenFraction and the sound manager, while Action_FadeSoundEffect
 * lets its engine base class interpolate mVolume and copies the result to the sound.
 */
#include <Pondle/Actions/Action_Fades.h>

#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Actions/Action_NodeTween.h>

namespace Pondle
{
    Action_FadeMusic::Action_FadeMusic(float targetVolume, float duration, bool pauseAtEnd)
        : mStartVolume(Kelvane::SoundManager::getInstancePtr()->mMusicVolume), mTargetVolume(targetVolume),
          mDuration(duration), mElapsed(0.0f), mPauseAtEnd(pauseAtEnd)
    {
    }

    bool Action_FadeMusic::execute(float dt)
    {
        mElapsed += dt;
        // With no time elapsed the fraction stays 0, even for a duration of 0, where tweenFraction
        // alone gives 1. A fade from 1.0 to 0.2 over 2 seconds has t = 0.25 after 0.5 seconds, so
        // the volume is 0.8.
        const float t = mElapsed > 0.0f ? tweenFraction(mElapsed, mDuration, false) : 0.0f;
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        sound->setMusicVolume(mStartVolume + (mTargetVolume - mStartVolume) * t);
        if (t < 1.0f)
            return false;
        if (mPauseAtEnd)
            sound->pauseMusic();
        return true;
    }

    Action_FadeSoundEffect::Action_FadeSoundEffect(const Kelvane::SharedPtr<Kelvane::SoundEffectInstance>& sound,
                                                   float targetVolume, float duration, bool pauseAtEnd)
        : Kelvane::Action_FloatLerpTo(&mVolume, targetVolume, duration), mSound(sound),
          mVolume(sound ? sound->getVolume() : 0.0f), mPauseAtEnd(pauseAtEnd)
    {
    }

    bool Action_FadeSoundEffect::execute(float dt)
    {
        // The base writes through the pointer to mVolume it got at construction, so it has to run
        // before setVolume.
        const bool finished = Kelvane::Action_FloatLerpTo::execute(dt);
        if (!mSound)
            return true;
        mSound->setVolume(mVolume);
        if (finished && mPauseAtEnd)
            mSound->pause();
        return finished;
    }
}
