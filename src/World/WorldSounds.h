#pragma once

#include <map>
#include <vector>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Pondle/Core/GameConstants.h>

namespace Kelvane
{
    class SoundEffectInstance;
}

namespace Pondle
{
    /// The sounds the world plays by itself: the loops held while something asks for them (the acid cloud,
    /// collisions at a vacuum, a vacuum swallowing water), the fan and vacuum loops that follow their speeds, the
    /// dig loop and the tap of a dig, the spout's pour, the switch loop, and the one-shots that re-arm after a
    /// delay (acid corrupting water, clouds caught by the wind). Owned by the world; needs no world itself.
    /// Main thread.
    class WorldSounds
    {
    public:
        /// The groups held as instances, requested by request().
        static constexpr int SG_Dig = 1;
        static constexpr int SG_Spout = 71;
        static constexpr int SG_Switch = 113;
        static constexpr int SG_Rain = 605;
        static constexpr int SG_AcidCloud = 52;
        static constexpr int SG_Collision = 262;
        static constexpr int SG_Fan = 250;
        static constexpr int SG_Vacuum = 260;
        static constexpr int SG_VacuumConsume = 263;
        /// Seconds before the clouds-blown one-shot may play again.
        static constexpr float CLOUD_WIND_SOUND_DELAY = 2.5f;

        WorldSounds();
        ~WorldSounds();
        WorldSounds(const WorldSounds&) = delete;
        WorldSounds& operator=(const WorldSounds&) = delete;

        /// Asks the sound manager for an instance of every held group; each is kept once it has loaded.
        void request();
        /// The instance of a held group; null until that group has loaded.
        Kelvane::SoundEffectInstance* get(int group);
        /// Stops every held sound and the spout's pour.
        void stop();

        /// Once a frame, in frame time: the hold timers of the held loops run.
        void advanceFrame(float dt) { mSoundTimeline.execute(dt); }
        /// Each fixed step of dt seconds: the one-shots re-arm once their delay has passed.
        void rearm(float dt);
        /// The acid-cloud and collision loops play while wanted and SOUND_HOLD seconds after; the wishes clear.
        void holdLoops();
        /// The vacuum-consume loop plays on until 0.5 s after the last swallowed drop; the wish clears.
        void holdVacuumConsume();
        /// The fan and vacuum loops follow the loudest fan and vacuum speed (-1: none); pitch 0.7 .. 1.5.
        void followFanAndVacuum(float fanSpeed, float vacuumSpeed);
        /// The spout's pour plays while its hold runs; dt in seconds.
        void updateSpoutPour(float dt);
        /// A spout pours `fluid`: that fluid's one-shot unless a pour is still held, then the pour is held again.
        void spoutPoured(int fluid);
        /// A dig stroke: nothing cleared pauses the dig loop; a tap that cleared plays the tap, a stroke the loop.
        void dig(bool cleared, bool tap);
        /// The last switch turned off: its loop pauses.
        void switchesOff();
        /// Acid corrupted water: the one-shot, once until it re-arms.
        void acidCorruption();
        /// Clouds were caught by the wind (by a vacuum: `vacuum`): the one-shot, once until it re-arms.
        void cloudsBlown(bool vacuum);

        bool mAcidCloudSoundWanted = false;
        bool mCollisionSoundWanted = false;
        bool mVacuumConsumeSoundWanted = false;
        bool mAcidSoundReady = true;
        float mAcidSoundCountdown = PondleConstants::ACID_CORRUPTION_SOUND_DELAY;
        bool mCloudWindSoundReady = true;
        float mCloudWindSoundCountdown = CLOUD_WIND_SOUND_DELAY;

    private:
        void _gotSound(void* parameters);
        void _gotSpoutSound(void* parameters);
        void _hold(int group, int track, bool& wanted);

        std::map<int, Kelvane::SharedPtr<Kelvane::SoundEffectInstance>> mSounds; ///< by group
        std::vector<Kelvane::SharedPtr<Kelvane::SoundEffectInstance>> mSpoutSounds;
        std::vector<float> mSpoutSoundCountdowns;
        Kelvane::ActionTimeline mSoundTimeline;
    };
}
