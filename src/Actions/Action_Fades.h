#pragma once

#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Containers/SharedPtr.h>

namespace Kelvane
{
    class SoundEffectInstance;
}

namespace Pondle
{
    /// Fades the music volume from its value when the action is built to a target over a duration (0 or less
    /// jumps at once), then pauses the music when asked.
    class Action_FadeMusic : public Kelvane::IAction
    {
    public:
        Action_FadeMusic(float targetVolume, float duration, bool pauseAtEnd);
        /// Sets the volume for the elapsed time; true at the end of the fade.
        bool execute(float dt) override;

        float mStartVolume;
        float mTargetVolume;
        float mDuration;
        float mElapsed;
        bool mPauseAtEnd;
    };

    /// Fades one playing sound from its volume when the action is built to a target over a duration (0 or less
    /// jumps at once), then pauses it when asked. The sound is shared, so it outlives the action.
    class Action_FadeSoundEffect : public Kelvane::Action_FloatLerpTo
    {
    public:
        Action_FadeSoundEffect(const Kelvane::SharedPtr<Kelvane::SoundEffectInstance>& sound, float targetVolume,
                               float duration, bool pauseAtEnd);
        /// Sets the sound's volume for the elapsed time; true at the end of the fade.
        bool execute(float dt) override;

        Kelvane::SharedPtr<Kelvane::SoundEffectInstance> mSound;
        float mVolume;
        bool mPauseAtEnd;
    };
}
