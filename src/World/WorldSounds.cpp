/*
 * Keeps looping sounds as long-lived instances and starts, pauses or resumes them as the world's
 * state changes, while short effects are fired by group number. Instances arrive through callbacks
 * after request(), so each use first checks that its sound is there. Loops are kept going in three
 * ways: wish flags backed by delays on a timeline, speeds passed in at each call, and a countdown
 * for the pour. The timeline delays run out only if advanceFrame() is called, and the one-shots
 * become available again only through rearm().
 */
#include <Pondle/World/WorldSounds.h>

#include <algorithm>

#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Interactive/ObjectSounds.h>

namespace Pondle
{
    using Kelvane::SoundEffectInstance;

    namespace
    {
        // The held groups besides the dig loop and the spout's pour, which are requested on their own.
        const int OTHER_GROUPS[] = {WorldSounds::SG_Switch,    WorldSounds::SG_Rain, WorldSounds::SG_AcidCloud,
                                    WorldSounds::SG_Collision, WorldSounds::SG_Fan,  WorldSounds::SG_Vacuum,
                                    WorldSounds::SG_VacuumConsume};
        const int TAP_GROUP = 0;
        const int SPOUT_POUR_GROUP_BASE = 80; // + the fluid poured
        const int ACID_CORRUPTION_GROUP = 50;
        const int CLOUD_WIND_GROUP = 607;
        const int CLOUD_VACUUM_GROUP = 608;
        // Must stay above the highest track number used below, which is 9, because _hold indexes
        // the timeline's tracks directly.
        const int TRACKS = 10;
        const int ACID_CLOUD_TRACK = 1;
        const int VACUUM_CONSUME_TRACK = 8;
        const int COLLISION_TRACK = 9;
        const float SOUND_HOLD = 0.5f;
        const float SPOUT_POUR_HOLD = 0.3f;

        // A stopped sound starts, a paused one goes on.
        void playOrResume(SoundEffectInstance& sound)
        {
            // A sound that is already playing is left alone, so callers may ask again on every
            // update without restarting it.
            const int state = sound.getState();
            if (state == SoundEffectInstance::STATE_STOPPED)
                sound.play(1.0f);
            else if (state == SoundEffectInstance::STATE_PAUSED)
                sound.resume();
        }

        bool isPlaying(SoundEffectInstance& sound) { return sound.getState() == SoundEffectInstance::STATE_PLAYING; }
    }

    WorldSounds::WorldSounds() { mSoundTimeline.reserve(TRACKS); }

    WorldSounds::~WorldSounds() { mSoundTimeline.clearActions(); }

    // The spout group gets a callback of its own because its instances go into a list matched to
    // countdowns by position, not into the map.
    void WorldSounds::request()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        const Kelvane::PropertyList none;
        sound->newSoundFromGroup(SG_Dig, Kelvane::CreateMemberCallbackPtr(*this, &WorldSounds::_gotSound), none);
        sound->newSoundFromGroup(SG_Spout, Kelvane::CreateMemberCallbackPtr(*this, &WorldSounds::_gotSpoutSound),
                                 none);
        // Added at once instead of on loading, so spoutPoured can hold a pour before the instance
        // exists.
        mSpoutSoundCountdowns.push_back(0.0f);
        for (int group : OTHER_GROUPS)
            sound->newSoundFromGroup(group, Kelvane::CreateMemberCallbackPtr(*this, &WorldSounds::_gotSound), none);
    }

    // Groups that were not requested as held are dropped, and a second instance for the same group
    // replaces the first.
    void WorldSounds::_gotSound(void* parameters)
    {
        const auto* loaded = static_cast<Kelvane::SoundManager::SoundInstanceLoadedParameters*>(parameters);
        const bool known = loaded->groupID == SG_Dig || std::find(std::begin(OTHER_GROUPS), std::end(OTHER_GROUPS),
                                                                  loaded->groupID) != std::end(OTHER_GROUPS);
        if (known)
            mSounds[loaded->groupID] = loaded->sound;
    }

    void WorldSounds::_gotSpoutSound(void* parameters)
    {
        mSpoutSounds.push_back(static_cast<Kelvane::SoundManager::SoundInstanceLoadedParameters*>(parameters)->sound);
    }

    SoundEffectInstance* WorldSounds::get(int group)
    {
        // Looked up with find because operator[] would add an empty entry for a group that has not
        // loaded.
        const auto found = mSounds.find(group);
        return found != mSounds.end() ? found->second.get() : nullptr;
    }

    void WorldSounds::stop()
    {
        for (auto& sound : mSounds)
            if (sound.second)
                sound.second->stop();
        // Without this reset, a pour still being held would be started again by the next
        // updateSpoutPour. The wish flags are not cleared, so a loop still wanted starts again at
        // its next hold call.
        std::fill(mSpoutSoundCountdowns.begin(), mSpoutSoundCountdowns.end(), 0.0f);
        for (auto& sound : mSpoutSounds)
            if (sound)
                sound->stop();
    }

    void WorldSounds::rearm(float dt)
    {
        // The subtraction sits behind the readiness test, so the countdown runs only after the
        // sound has been used. It restarts from the full delay, with no overshoot carried over.
        if (!mAcidSoundReady && (mAcidSoundCountdown -= dt) <= 0.0f)
        {
            mAcidSoundCountdown = PondleConstants::ACID_CORRUPTION_SOUND_DELAY;
            mAcidSoundReady = true;
        }
        // This test is strict, unlike the acid one: with steps of 0.5, the 2.5 s delay reaches
        // exactly zero on the fifth step and the sound is ready on the sixth.
        if (!mCloudWindSoundReady && (mCloudWindSoundCountdown -= dt) < 0.0f)
        {
            mCloudWindSoundCountdown = CLOUD_WIND_SOUND_DELAY;
            mCloudWindSoundReady = true;
        }
    }

    // While the instance is missing the wish stays set, so the loop starts on the first call after
    // loading.
    void WorldSounds::_hold(int group, int track, bool& wanted)
    {
        SoundEffectInstance* sound = get(group);
        if (!sound)
            return;
        if (wanted)
        {
            // It plays on until SOUND_HOLD seconds of frame time after it was last wanted.
            playOrResume(*sound);
            // Clearing the track first makes each wish restart the delay; otherwise delays would
            // queue up and the loop would outlast its hold.
            mSoundTimeline.mTracks[static_cast<size_t>(track)]->clear();
            mSoundTimeline.addActionToTrack(track, new Kelvane::Action_Delay(SOUND_HOLD));
            wanted = false;
        }
        else if (isPlaying(*sound) && mSoundTimeline.getActionUnitsForTrack(track) == 0)
            sound->pause();
    }

    // Each loop has its own track, so renewing one hold does not lengthen the other.
    void WorldSounds::holdLoops()
    {
        _hold(SG_AcidCloud, ACID_CLOUD_TRACK, mAcidCloudSoundWanted);
        _hold(SG_Collision, COLLISION_TRACK, mCollisionSoundWanted);
    }

    void WorldSounds::holdVacuumConsume() { _hold(SG_VacuumConsume, VACUUM_CONSUME_TRACK, mVacuumConsumeSoundWanted); }

    void WorldSounds::followFanAndVacuum(float fanSpeed, float vacuumSpeed)
    {
        const std::pair<int, float> loops[] = {{SG_Fan, fanSpeed}, {SG_Vacuum, vacuumSpeed}};
        for (const auto& loop : loops)
        {
            SoundEffectInstance* sound = get(loop.first);
            if (!sound)
                continue;
            if (loop.second > 0.0f)
            {
                // Speed 0.05 maps to pitch 0.7 and 0.7 to about 1.5; halfway, 0.375 gives about
                // 1.1. Speeds outside that span are clamped.
                sound->setPitch(std::min(1.5f, std::max(0.7f, 0.7f + (loop.second - 0.05f) * 1.2307693f)));
                playOrResume(*sound);
            }
            else
                sound->pause();
        }
    }

    // The countdown runs even without a loaded instance. From a hold of 0.3 with steps of 0.2, the
    // first leaves 0.1 and the pour plays; the second goes below zero and pauses it.
    void WorldSounds::updateSpoutPour(float dt)
    {
        for (size_t i = 0; i < mSpoutSoundCountdowns.size(); ++i)
        {
            float& countdown = mSpoutSoundCountdowns[i];
            SoundEffectInstance* sound = i < mSpoutSounds.size() ? mSpoutSounds[i].get() : nullptr;
            if (countdown > 0.0f)
            {
                countdown -= dt;
                if (!sound)
                    continue;
                if (countdown > 0.0f && !isPlaying(*sound))
                    playOrResume(*sound);
                else if (countdown <= 0.0f && isPlaying(*sound))
                    sound->pause();
            }
            else if (sound && isPlaying(*sound))
                sound->pause();
        }
    }

    void WorldSounds::spoutPoured(int fluid)
    {
        if (mSpoutSoundCountdowns.empty())
            return;
        // Has to be tested before the hold is renewed, or the one-shot would never play. Fluid 3
        // plays group 83, and repeated pours within the hold only extend it.
        if (mSpoutSoundCountdowns[0] <= 0.0f)
            ObjectSounds::playOnce(SPOUT_POUR_GROUP_BASE + fluid);
        mSpoutSoundCountdowns[0] = SPOUT_POUR_HOLD;
    }

    // A tap leaves the dig loop as it is, playing or not; only a call that cleared nothing pauses
    // it.
    void WorldSounds::dig(bool cleared, bool tap)
    {
        SoundEffectInstance* loop = get(SG_Dig);
        if (!cleared)
        {
            if (loop && isPlaying(*loop))
                loop->pause();
            return;
        }
        if (tap)
            ObjectSounds::playOnce(TAP_GROUP);
        else if (loop)
            playOrResume(*loop);
    }

    void WorldSounds::switchesOff()
    {
        SoundEffectInstance* loop = get(SG_Switch);
        if (loop && isPlaying(*loop))
            loop->pause();
    }

    // Ready from the start, so the first corruption is heard at once. Dropping the flag is what
    // lets rearm() begin counting.
    void WorldSounds::acidCorruption()
    {
        if (!mAcidSoundReady)
            return;
        ObjectSounds::playOnce(ACID_CORRUPTION_GROUP);
        mAcidSoundReady = false;
    }

    // Wind and vacuum share one flag, so either sound silences both until the delay has passed.
    void WorldSounds::cloudsBlown(bool vacuum)
    {
        if (!mCloudWindSoundReady)
            return;
        ObjectSounds::playOnce(vacuum ? CLOUD_VACUUM_GROUP : CLOUD_WIND_GROUP);
        mCloudWindSoundReady = false;
    }
}
