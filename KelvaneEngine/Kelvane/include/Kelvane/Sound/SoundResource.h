#pragma once

namespace AudioKit { class Sound; }

namespace Kelvane
{
    /// One loaded sound of the audio kit, shared through SharedPtr<SoundResource> by the sound list entry
    /// and every instance made from it, so the kit sound outlives a group's release while an instance
    /// still holds it. Destroying it releases the kit sound.
    class SoundResource
    {
    public:
        /// Takes ownership of `sound`; null for a sound the kit could not create (it then plays nothing).
        explicit SoundResource(AudioKit::Sound* sound) : mSound(sound) {}
        ~SoundResource();
        SoundResource(const SoundResource&) = delete;
        SoundResource& operator=(const SoundResource&) = delete;

        AudioKit::Sound* mSound;
    };
}
