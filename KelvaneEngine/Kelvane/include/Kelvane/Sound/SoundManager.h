#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <AudioKit/Channel.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundResource.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Core/PropertyList.h>

namespace AudioKit
{
    class ChannelGroup;
    class Sound;
    class System;
}

namespace Kelvane
{
    /// The engine's one owner of audio. Sound effects and voice lines live in numbered groups read from a
    /// sound-list XML file ("SoundList"); a caller asks for a random sound of a group, or one by index, and
    /// receives a SoundEffectInstance through a callback. Music streams from files, one track at a time or
    /// as several hub themes switched by volume. Everything plays through three channel groups "SFX",
    /// "VOICE" and "MUSIC". Singleton (getInstancePtr), one thread at a time; file reads complete inside
    /// the request, so every callback runs before the request returns.
    ///
    /// The data members are public: the game and the platform shell read the stored volumes,
    /// mInitialized and mCurrentMusicGroup and write mSubtitleCallback and mResumeWhenOtherAudioStops.
    class SoundManager
    {
    public:
        /// The lowest audio kit version word the manager works with.
        static const unsigned int MINIMUM_KIT_VERSION = 0x44452;
        /// Channels the kit is started with.
        static const int MAX_CHANNELS = 64;

        /// One registered sound; a copy shares the resource.
        struct SoundInfo
        {
            std::string filename;               ///< the path as the file manager reported it when found
            SharedPtr<SoundResource> resource;  ///< empty while not loaded
            float volume = 1.0f;                ///< base volume, multiplied into every play
            bool loop = false;
            bool isMusic = false;               ///< plays on "MUSIC"
            bool isVO = false;                  ///< a voice line: plays on "VOICE", may carry a subtitle
            std::string subtitleKey;            ///< empty for none
        };

        /// A numbered group: found sounds (position = index, "assetID") and those whose files were missing.
        struct SoundGroup
        {
            std::vector<SoundInfo> sounds;
            std::vector<SoundInfo> missingSounds;
        };

        /// A numbered music group: full file-system paths of the found tracks, requested paths of the others.
        struct MusicGroup
        {
            std::vector<std::string> tracks;
            std::vector<std::string> missingTracks;
            int lastTrack = 0;
        };

        /// A request waiting for a read in progress.
        struct GotSoundCallbackData
        {
            PropertyList userData;
            SharedPtr<Callback> callback;
        };

        /// Handed to the callbacks of the group calls; lives only for the call.
        struct SoundInstanceLoadedParameters
        {
            int groupID;
            int soundID;
            SharedPtr<SoundEffectInstance> sound;  ///< a new instance; copy the pointer to keep it
            PropertyList userData;                 ///< a copy of the requester's properties
        };

        /// Handed to getSoundFile callbacks; lives only for the call.
        struct SoundFileInstanceLoadedParameters
        {
            SoundFileInstanceLoadedParameters(const std::string& name, const SharedPtr<SoundEffectInstance>& instance,
                                              const PropertyList& properties)
                : result(FileManager::RC_Success), filename(name), sound(instance), userData(properties) {}

            int result;                            ///< RC_Success (1) or RC_NotFound (3)
            std::string filename;                  ///< the name the caller asked for
            SharedPtr<SoundEffectInstance> sound;  ///< plays nothing when the file was not found
            PropertyList userData;
        };

        /// Handed to mSubtitleCallback each time a voice instance with a subtitle key plays.
        struct SubtitlePlayedParameters
        {
            std::string subtitleKey;
            float duration;  ///< seconds
        };

        /// The singleton, created on first use.
        static SoundManager* getInstancePtr();
        /// Destroys the singleton; the next getInstancePtr makes a new, uninitialised one.
        static void teardown();

        /// Starts the audio kit (output from AudioKit::StartOptions::fromEnvironment) and reads the sound
        /// list at `configPath`; true on success. `sampleRate` is offered to the kit after it started,
        /// when its format is already fixed, so the kit's own rate stays in force.
        bool init(const std::string& configPath, unsigned int sampleRate);
        /// Re-activates the platform audio session when the application becomes active again.
        void restoreAudioSession();
        /// Once per frame after the screen manager (dt unused): the kit's update, then the resume check.
        void update(float dt);
        /// A run whose time is not the wall clock's (AUDIOKIT_CLOCK=manual) mixes its sound here, `seconds` at a
        /// time, so a WAV capture is as long as the frames it was heard in; the mix the kit keeps for reading is
        /// dropped, so a long run holds none of it. On the real-time clock the kit keeps its own time: nothing.
        void advanceClock(double seconds);

        /// Store v clamped to 0..1 and apply it to "SFX", "VOICE" or "MUSIC".
        void setSoundVolume(float v);
        void setVoiceVolume(float v);
        void setMusicVolume(float v);
        /// Pauses or resumes "SFX", "VOICE" and "MUSIC".
        void setAllPaused(bool p);
        /// Pauses or resumes "SFX" only.
        void setSoundsPaused(bool p);
        /// Pauses or resumes "MUSIC".
        void setMusicPaused(bool p);
        /// Ends every voice line.
        void stopVoices();

        /// Registers one sound of a group; `loadNow` loads it at once when its file exists.
        void addSound(int groupID, std::string filename, bool loop, float volume, bool loadNow, bool isMusic, bool isVO);
        /// Voice and sound files of `language` are looked for in the sub-folder `folder` first.
        void setLocalizedFolderMapping(Language language, const std::string& folder);
        /// Re-reads a sound whose file changed or appeared; groupID -1 searches all groups.
        void refreshSound(const std::string& filename, bool loadNow, int groupID);
        /// Frees every group that may be freed, then direct sounds no instance shares.
        void optimize(bool force);
        /// Releases a group's loaded sounds; without `force`, skips always-in-memory groups and groups with
        /// a live instance.
        void freeGroup(int groupID, bool force);
        /// Forgets every group, the always-in-memory set and the direct sounds.
        void unloadAllSounds();
        /// Logs the kit's memory use (DEBUG).
        void debugLogMemory();

        /// Picks a random sound of the group and hands an instance of it to `callback`; the index, or -1
        /// when the group does not exist or has no sounds (the callback is then never called).
        int newSoundFromGroup(int groupID, SharedPtr<Callback> callback, const PropertyList& userData);
        /// Hands an instance of sound `index` to `callback` (a SoundInstanceLoadedParameters*), loading first.
        void newSoundSpecific(int groupID, int index, SharedPtr<Callback> callback, const PropertyList& userData);
        /// Plays a random sound of the group once at `volume` and `pitch`; the index picked or -1.
        int playSoundFromGroup(int groupID, float volume, float pitch);
        /// Plays sound `index` of the group once at `volume`, pitch 1.
        void playSoundSpecific(int groupID, int index, float volume);

        /// Streams a random track of the music group; with `restart` false a playing group is left alone.
        bool playMusicFromGroup(int groupID, bool restart);
        /// Streams track `track` of the group; nothing while other audio plays.
        bool playSpecificMusicFromGroup(int groupID, int track);
        /// Stops and releases the single music track; mCurrentMusicGroup becomes -1. Hub themes stay.
        void stopMusic();
        /// Pauses the music channel and every hub channel.
        void pauseMusic();
        /// Resumes the music channel and the audible hub channel.
        void resumeMusic();
        /// The music channel exists, plays and is not paused.
        bool isMusicPlaying();
        /// The music channel exists, plays and is paused.
        bool isMusicPaused();
        /// Starts or resumes a hub theme; the float argument has no effect.
        bool playHubMusicFromGroup(int groupID, float unused, bool pauseCurrent);
        /// Makes one hub theme audible at 0.7 and silences the others; all keep streaming.
        void switchThemeMusicTo(int groupID);
        /// Stops and releases every hub theme.
        void clearHubMusicChannels();
        /// Some hub channel exists and plays.
        bool isHubMusicPlaying();
        /// Whether another application's audio is playing (always false on the simulator).
        bool systemMusicIsPlaying();
        /// Mutes "MUSIC" while other audio plays; returns that state (false without the group).
        bool updateMusicMuteStatus();
        /// Puts a downloaded file in place of a music track; groupID -1 searches all groups.
        void refreshStreamedTrack(const std::string& path, int groupID);

        /// Reads a sound by file name (localised first) and hands an instance to `callback`
        /// (a SoundFileInstanceLoadedParameters*); voice lines play on "VOICE" with their subtitle key.
        void getSoundFile(const std::string& filename, SharedPtr<Callback> callback, const PropertyList& userData, bool isVO);
        /// Reports a subtitle to mSubtitleCallback (when set).
        void subtitlePlayed(const std::string& subtitleKey, float duration);
        /// Gives the voice sounds of the sound list the subtitle keys that the text tables know.
        void initDefaultSubtitleText();

        // File-manager and internal callbacks.
        void _initConfigFileRead(void* params);
        void _loadSoundFileExists(void* params);
        void _loadSoundFileRead(void* params);
        void _loadSoundFileDirectRead(void* params);
        static void _oneShotCallback(void* params);
        /// Loads sound `index` of a group and answers `callback` with a SoundInstanceLoadedParameters*.
        void _loadSound(int groupID, int index, SharedPtr<Callback> callback, const PropertyList& userData);
        /// Makes a resource from a read (freeing its buffer); always returns one, without kit sound on failure.
        SharedPtr<SoundResource> _loadSoundResource(FileManager::ReadFileCallbackParameters* params, bool loop);

        std::map<Language, std::string> mLocalizedFolders;
        std::map<unsigned int, SoundGroup> mSoundGroups;
        std::set<unsigned int> mAlwaysInMemoryGroups;
        std::vector<SoundInfo> mDirectSounds;
        std::vector<float> mDroppedMix; ///< advanceClock's mix, kept only to reuse its room
        std::map<unsigned int, MusicGroup> mMusicGroups;
        bool mResumeWhenOtherAudioStops;
        float mSoundVolume;
        float mVoiceVolume;
        float mMusicVolume;
        AudioKit::System* mSystem;
        AudioKit::ChannelGroup* mSFXChannelGroup;
        AudioKit::ChannelGroup* mVoiceChannelGroup;
        AudioKit::ChannelGroup* mMusicChannelGroup;
        bool mInitialized;
        AudioKit::Sound* mMusicStream;
        AudioKit::Channel mMusicChannel;
        int mCurrentMusicGroup;
        std::size_t mCurrentHubIndex;
        std::multimap<std::pair<int, int>, GotSoundCallbackData> mWaitingGroupSounds;
        std::multimap<std::string, GotSoundCallbackData> mWaitingSoundFiles;
        SharedPtr<Callback> mSubtitleCallback;
        std::vector<AudioKit::Channel> mHubChannels;
        std::vector<AudioKit::Sound*> mHubStreams;
        std::vector<int> mHubGroupIDs;

    private:
        SoundManager();
        ~SoundManager();
        SoundManager(const SoundManager&) = delete;
        SoundManager& operator=(const SoundManager&) = delete;

        /// The localised form of `path` when the current language has a folder; false (path unchanged) otherwise.
        bool _localizedPath(const std::string& path, std::string& out) const;
        /// The plain path back from a localised one.
        static std::string _localizationFallback(const std::string& localizedPath);
        /// The channel group a sound plays on, by its flags.
        AudioKit::ChannelGroup* _groupFor(bool isMusic, bool isVO) const;
        /// Releases the channel groups and the kit system, if any.
        void _releaseKit();

        static SoundManager* sInstance;
    };
}
