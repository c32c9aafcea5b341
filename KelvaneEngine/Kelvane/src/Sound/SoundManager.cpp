// The sound manager's core: start and end, the sound list, group sounds (registering, loading, freeing),
// volumes and pauses, and the group calls that hand out instances. Music, voice files and subtitles are in
// SoundManagerMusic.cpp.
#include <Kelvane/Sound/SoundManager.h>

#include <cstdio>
#include <cstdlib>

#include <AudioKit/AudioKit.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/Core/StringHelper.h>
#include "Sound/SoundLog.h"
#include "Sound/ZipUtilitiesSounds.h"
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {

        // Only these six spellings count as true; anything else, such as "1" or "tRUE", is false.
        bool isTrueWord(const std::string& value)
        {
            return value == "true" || value == "True" || value == "TRUE" || value == "yes" || value == "Yes" || value == "YES";
        }

        // Limits a volume to the range 0 to 1: -0.5 becomes 0, 1.7 becomes 1 and 0.3 stays as it
        // is.
        float clampVolume(float v)
        {
            // Written as a negated test so that NaN, for which every comparison is false, also
            // ends up as 0.
            if (!(v > 0.0f))
                return 0.0f;
            return v > 1.0f ? 1.0f : v;
        }

        // Works on a copy because the caller's list is const. _loadSoundFileRead uses it to drop
        // the mark that allows a second read.
        PropertyList withoutKey(const PropertyList& list, const std::string& key)
        {
            PropertyList copy(list);
            copy.removeValueForKey(key);
            return copy;
        }
    }

    SoundManager* SoundManager::sInstance = nullptr;

    // Creates the manager on first use. After teardown() the next call builds a fresh one, with no
    // sounds and no started kit.
    SoundManager* SoundManager::getInstancePtr()
    {
        if (!sInstance)
            sInstance = new SoundManager();
        return sInstance;
    }

    void SoundManager::teardown()
    {
        // The pointer is cleared after the delete, so code that runs inside the destructor and
        // asks for the instance still gets this object and does not create a second one.
        delete sInstance;
        sInstance = nullptr;
    }

    // Only sets starting values; the kit itself is created in init(). Until then the system and
    // the three channel groups are null, which the other methods test before using them.
    SoundManager::SoundManager()
        : mResumeWhenOtherAudioStops(false), mSoundVolume(1.0f), mVoiceVolume(1.0f), mMusicVolume(0.3f), mSystem(nullptr),
          mSFXChannelGroup(nullptr), mVoiceChannelGroup(nullptr), mMusicChannelGroup(nullptr), mInitialized(false),
          mMusicStream(nullptr), mCurrentMusicGroup(-1), mCurrentHubIndex(0)
    {
        ZipUtilitiesSounds::install();
    }

    // The order matters: playback is stopped first, then the sound lists and the music streams are
    // let go while the system still exists, and the system itself goes last.
    SoundManager::~SoundManager()
    {
        if (mVoiceChannelGroup)
            mVoiceChannelGroup->stop();
        if (mSFXChannelGroup)
            mSFXChannelGroup->stop();
        if (mMusicChannelGroup)
            mMusicChannelGroup->stop();
        unloadAllSounds();
        if (mSystem)
        {
            stopMusic();
            // The kit leaves streams to their owner, so the hub themes are released here too.
            clearHubMusicChannels();
        }
        _releaseKit();
    }

    // Shared by init() and the destructor. Does nothing without a system, so it may be called
    // repeatedly.
    void SoundManager::_releaseKit()
    {
        if (!mSystem)
            return;
        // Each group is tested by itself, because an init() that failed halfway may have created
        // only some of them.
        if (mVoiceChannelGroup)
            mVoiceChannelGroup->release();
        if (mSFXChannelGroup)
            mSFXChannelGroup->release();
        if (mMusicChannelGroup)
            mMusicChannelGroup->release();
        // Cleared so that the null checks in the volume, pause and stop methods see that the
        // groups are gone.
        mVoiceChannelGroup = mSFXChannelGroup = mMusicChannelGroup = nullptr;
        mSystem->close();
        mSystem->release();
        mSystem = nullptr;
    }

    // Creates the system, checks its version, starts it and makes the three channel groups,
    // stopping at the first failure. A return of true means the kit is running; it says nothing
    // about the config file, whose contents are handled in _initConfigFileRead.
    bool SoundManager::init(const std::string& configPath, unsigned int sampleRate)
    {
        mInitialized = false;
        // A start that failed earlier leaves its system behind; a retry begins afresh.
        _releaseKit();

        AudioKit::Result result = AudioKit::System::create(mSystem);
        if (result != AudioKit::RESULT_OK)
        {
            mSystem = nullptr;
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR creating the audio kit's system! [%s]\n", AudioKit::resultText(result));
            return false;
        }

        unsigned int version = 0;
        mSystem->getVersion(version);
        // From here on a failure leaves mSystem set. The next init() or the destructor releases it
        // through _releaseKit.
        if (version < MINIMUM_KIT_VERSION)
        {
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR You are using an old version of the audio kit %08x.  This program requires %08x\n",
                           version, MINIMUM_KIT_VERSION);
            return false;
        }

        result = mSystem->start(MAX_CHANNELS, AudioKit::StartOptions::fromEnvironment());
        if (result != AudioKit::RESULT_OK)
        {
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR starting the audio kit! [%s]\n", AudioKit::resultText(result));
            return false;
        }

        AudioKit::MixFormat format;
        mSystem->getMixFormat(format);
        Logger::printf(SOUND_LOG, Logger::DEBUG, "sampleRate[%d]  format[%d]  outChannels[%d] inputChannels[%d] resampleMethod[%d] bits[%d]\n",
                       format.sampleRate, static_cast<int>(format.format), format.outputChannels, format.maxInputChannels,
                       static_cast<int>(format.resampler), format.bits);
        // The kit's format is fixed once it has started, so this request is refused and the kit's rate stays.
        format.sampleRate = static_cast<int>(sampleRate);
        mSystem->setMixFormat(format);

        result = mSystem->createGroup("SFX", mSFXChannelGroup);
        if (result != AudioKit::RESULT_OK)
        {
            // Reset to null so that _releaseKit does not try to release a group that was never
            // made.
            mSFXChannelGroup = nullptr;
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR creating channel group for SFX! [%s]\n", AudioKit::resultText(result));
            return false;
        }
        result = mSystem->createGroup("VOICE", mVoiceChannelGroup);
        if (result != AudioKit::RESULT_OK)
        {
            mVoiceChannelGroup = nullptr;
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR creating channel group for VOICES! [%s]\n", AudioKit::resultText(result));
            return false;
        }
        result = mSystem->createGroup("MUSIC", mMusicChannelGroup);
        if (result != AudioKit::RESULT_OK)
        {
            mMusicChannelGroup = nullptr;
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR creating channel group for MUSIC! [%s]\n", AudioKit::resultText(result));
            return false;
        }

        // Set before the read is requested, so the flag is already true whenever the callback
        // runs, however soon that is.
        mInitialized = true;
        FileManager::getInstancePtr()->readFile(configPath, CreateMemberCallbackPtr(*this, &SoundManager::_initConfigFileRead),
                                                PropertyList(), FileManager::PP_PlatformSpecific);
        return true;
    }

    void SoundManager::restoreAudioSession()
    {
        AudioKit::reactivateAudioSession();
    }

    // Drives the kit and, when a resume is pending, checks whether playback may go on. The elapsed
    // time passed in is not used.
    void SoundManager::update(float)
    {
        if (mSystem)
            mSystem->update();
        if (mResumeWhenOtherAudioStops)
        {
            // While this returns true the flag stays set, so the question is asked again on the
            // next update. Once it returns false, everything is unpaused a single time and the
            // flag is cleared.
            if (updateMusicMuteStatus())
                return;
            setAllPaused(false);
            mResumeWhenOtherAudioStops = false;
        }
    }

    // Moves the kit's clock on by hand and discards the audio mixed for that time. Nothing happens
    // without a system or when the kit refuses the step.
    void SoundManager::advanceClock(double seconds)
    {
        if (!mSystem || mSystem->advanceClock(seconds) != AudioKit::RESULT_OK)
            return;
        // Emptied before each take, so the dropped audio does not pile up from one step to the
        // next. Being a member, the buffer can be used again.
        mDroppedMix.clear();
        mSystem->takeMixedAudio(mDroppedMix);
    }

    // Walks the children of the root in document order and handles "Group", "Music" and
    // "FolderMappings" nodes; nodes with other names are passed over. Sounds and tracks are not
    // stored here: each one starts a file check whose answer arrives in _loadSoundFileExists.
    void SoundManager::_initConfigFileRead(void* params)
    {
        FileManager::ReadFileCallbackParameters* record = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        XMLDocument document(record->buffer, record->length, "SoundList");
        // The buffer belongs to this callback. It is freed before the parse result is tested, so
        // the early return below does not leak it.
        delete[] record->buffer;
        record->buffer = nullptr;
        if (!document.mXMLDocument)
            return;
        Logger::printf(SOUND_LOG, Logger::DEBUG, "SoundManager::init - filename:%s\n", record->path.c_str());

        Property value;
        for (XMLDocument::Iterator node = document.getRootIterator().getChildIterator(); node.mCurrentNode; ++node)
        {
            const std::string name = node.getNodeName();
            if (name == "Group")
            {
                // A group without an id cannot be addressed; it is skipped.
                if (!node.getAttribute("id", value))
                    continue;
                // value is overwritten by the getAttribute calls that follow, so the id has to be
                // copied out first.
                const int id = value.asInt();
                // A missing loop attribute means no looping, and a present one is judged by its
                // text. For the three flags below, the presence of the attribute is what counts.
                const bool loop = node.getAttribute("loop", value) && isTrueWord(value.asString());
                const bool alwaysInMemory = node.getAttribute("alwaysInMemory", value);
                const bool isMusic = node.getAttribute("isMusic", value);
                const bool isVO = node.getAttribute("isVO", value);
                if (alwaysInMemory)
                    mAlwaysInMemoryGroups.insert(static_cast<unsigned int>(id));
                for (XMLDocument::NamedIterator sound = node.getChildNamedIterator("Sound"); sound.mCurrentNode; ++sound)
                {
                    if (!sound.getAttribute("filename", value))
                        continue;
                    const std::string filename = value.asString();
                    // A sound without a volume attribute plays at its full base volume of 1.
                    const float volume = sound.getAttribute("volume", value) ? value.asFloat() : 1.0f;
                    addSound(id, filename, loop, volume, alwaysInMemory, isMusic, isVO);
                }
            }
            else if (name == "Music")
            {
                for (XMLDocument::NamedIterator group = node.getChildNamedIterator("Group"); group.mCurrentNode; ++group)
                {
                    if (!group.getAttribute("id", value))
                        continue;
                    const int id = value.asInt();
                    for (XMLDocument::NamedIterator track = group.getChildNamedIterator("Track"); track.mCurrentNode; ++track)
                    {
                        if (!track.getAttribute("filename", value))
                            continue;
                        // Tracks go through the same callback as sounds. The "is_stream" key is
                        // what tells them apart there, and none of the sound settings are sent
                        // along.
                        PropertyList userData;
                        userData.setValueForKey("group", Property(id));
                        userData.setValueForKey("is_stream", Property(1));
                        FileManager::getInstancePtr()->fileExists(value.asString(),
                                                                  CreateMemberCallbackPtr(*this, &SoundManager::_loadSoundFileExists),
                                                                  userData, FileManager::PP_PlatformSpecific);
                    }
                }
            }
            else if (name == "FolderMappings")
            {
                // A mapping takes part only in loads that start after it is set, so its place in
                // the document relative to groups that load at once can matter.
                for (XMLDocument::NamedIterator mapping = node.getChildNamedIterator("Mapping"); mapping.mCurrentNode; ++mapping)
                {
                    Property folder;
                    if (!mapping.getAttribute("language", value) || !mapping.getAttribute("folder", folder))
                        continue;
                    // An entry whose language name is not recognised is skipped and the remaining
                    // mappings are still read.
                    Language language = UNKNOWN_LANGUAGE;
                    if (!TextManager::stringToLanguage(value.asString(), language))
                        continue;
                    setLocalizedFolderMapping(language, folder.asString());
                    Logger::printf(SOUND_LOG, Logger::DEBUG, "SoundManager::init - found mapping for language '%s' is folder '%s'\n",
                                   TextManager::languageToString(language).c_str(), folder.asString().c_str());
                }
            }
        }
    }

    // Registers a sound by asking whether its file exists; the settings travel in the user data
    // until the answer comes. A sound gets its index only then, in the order in which the answers
    // arrive. If a, b and c are added and answered in that order and b is missing, a has index 0
    // and c has index 1.
    void SoundManager::addSound(int groupID, std::string filename, bool loop, float volume, bool loadNow, bool isMusic, bool isVO)
    {
        Logger::printf(SOUND_LOG, Logger::DEBUG, "SoundManager::addSound( %d, %s )\n", groupID, filename.c_str());
        // The lookup creates the group if it is new, so the group exists even when none of its
        // files are found. Later requests then meet an empty group rather than an unknown one.
        mSoundGroups[static_cast<unsigned int>(groupID)];
        PropertyList userData;
        userData.setValueForKey("group", Property(groupID));
        userData.setValueForKey("loop", Property(loop ? 1 : 0));
        userData.setValueForKey("base_vol", Property(volume));
        userData.setValueForKey("load_now", Property(loadNow ? 1 : 0));
        userData.setValueForKey("is_music", Property(isMusic ? 1 : 0));
        userData.setValueForKey("is_vo", Property(isVO ? 1 : 0));
        FileManager::getInstancePtr()->fileExists(filename, CreateMemberCallbackPtr(*this, &SoundManager::_loadSoundFileExists),
                                                  userData, FileManager::PP_PlatformSpecific);
    }

    // Receives the file checks of both addSound and the music tracks of the config file, and sorts
    // each entry into a found or a missing list.
    void SoundManager::_loadSoundFileExists(void* params)
    {
        FileManager::FileExistsCallbackParameters* record = static_cast<FileManager::FileExistsCallbackParameters*>(params);
        const PropertyList& userData = *record->userData;
        const Property* groupValue = userData.getValueForKey("group");
        const int group = groupValue ? groupValue->asInt() : 0;

        // This has to come before the sound settings are read, since a track's user data carries
        // only the group and this mark.
        if (userData.keyExists("is_stream"))
        {
            MusicGroup& music = mMusicGroups[static_cast<unsigned int>(group)];
            (record->exists ? music.tracks : music.missingTracks).push_back(record->fullPath);
            return;
        }

        SoundInfo info;
        // Keeps path and not fullPath: refreshSound compares file names with it, and
        // _localizedPath builds the language variant from it.
        info.filename = record->path;
        info.volume = userData["base_vol"].asFloat();
        info.loop = userData["loop"].asInt() == 1;
        info.isMusic = userData["is_music"].asInt() == 1;
        info.isVO = userData["is_vo"].asInt() == 1;

        SoundGroup& soundGroup = mSoundGroups[static_cast<unsigned int>(group)];
        if (!record->exists)
        {
            // The settings are kept with the missing sound, so refreshSound can move it to the
            // usable list later without registering it again.
            soundGroup.missingSounds.push_back(info);
            return;
        }
        soundGroup.sounds.push_back(info);
        // The new entry is the last one, hence size minus one. The empty callback means the load
        // only fills the resource and hands out no instance.
        if (userData["load_now"].asInt() == 1)
            _loadSound(group, static_cast<int>(soundGroup.sounds.size()) - 1, SharedPtr<Callback>(), PropertyList());
    }

    void SoundManager::setLocalizedFolderMapping(Language language, const std::string& folder)
    {
        mLocalizedFolders[language] = folder;
    }

    // Puts the current language's folder between the directory and the file name. With the folder
    // "de", "sfx/door.wav" becomes "sfx/de/door.wav". Without a mapping, out is the unchanged path
    // and the result is false, which tells the caller that no fallback read will be needed.
    bool SoundManager::_localizedPath(const std::string& path, std::string& out) const
    {
        out = path;
        // The language is looked up for each load. A sound already in memory therefore keeps the
        // variant it was loaded with until it is freed or refreshed.
        const auto folder = mLocalizedFolders.find(TextManager::mCurrentLanguage);
        if (folder == mLocalizedFolders.end())
            return false;
        out = StringHelper::appendPath(StringHelper::getPath(path), StringHelper::appendPath(folder->second, StringHelper::removePath(path)));
        return true;
    }

    // Reverses _localizedPath: "sfx/de/door.wav" becomes "sfx/door.wav". It removes exactly one
    // directory level, so a mapped folder has to be a single level for this to lead back to the
    // original path.
    std::string SoundManager::_localizationFallback(const std::string& localizedPath)
    {
        return StringHelper::appendPath(StringHelper::removeLastPathComponent(StringHelper::getPath(localizedPath)),
                                        StringHelper::removePath(localizedPath));
    }

    // Music is tested first, so a sound marked as both music and voice goes to the music group.
    AudioKit::ChannelGroup* SoundManager::_groupFor(bool isMusic, bool isVO) const
    {
        if (isMusic)
            return mMusicChannelGroup;
        return isVO ? mVoiceChannelGroup : mSFXChannelGroup;
    }

    // Starts reading a sound's file and queues the request until _loadSoundFileRead answers it.
    // For an unknown group or a bad index it logs an error and the callback is not invoked.
    void SoundManager::_loadSound(int groupID, int index, SharedPtr<Callback> callback, const PropertyList& userData)
    {
        const auto group = mSoundGroups.find(static_cast<unsigned int>(groupID));
        if (group == mSoundGroups.end())
        {
            Logger::printf(SOUND_LOG, Logger::ERROR, "_loadSound ERROR - no such group: %d\n", groupID);
            return;
        }
        const int count = static_cast<int>(group->second.sounds.size());
        if (index < 0 || index >= count)
        {
            Logger::printf(SOUND_LOG, Logger::ERROR, "_loadSound ERROR - assetID %d not within range [0,%d]\n", index, count);
            return;
        }

        const std::pair<int, int> key(groupID, index);
        // Must be checked before the insert below, which would make the count nonzero for the
        // first request as well. Three requests for the same sound thus cause one read and three
        // queued entries.
        const bool readRunning = mWaitingGroupSounds.count(key) != 0;
        // Requests without a callback are queued too, because the entry is also the sign that a
        // read for this key is running.
        mWaitingGroupSounds.insert(std::make_pair(key, GotSoundCallbackData{userData, callback}));
        if (readRunning)
            return;

        const SoundInfo& sound = group->second.sounds[static_cast<std::size_t>(index)];
        PropertyList readUserData;
        readUserData.setValueForKey("group", Property(groupID));
        readUserData.setValueForKey("id", Property(index));
        readUserData.setValueForKey("loop", Property(sound.loop ? 1 : 0));
        readUserData.setValueForKey("filename", Property(sound.filename));
        std::string path;
        // The mark is set only for a localized path. It allows _loadSoundFileRead one more try
        // with the plain path.
        if (_localizedPath(sound.filename, path))
            readUserData.setValueForKey("is_loc_test", Property(1));
        FileManager::getInstancePtr()->readFile(path, CreateMemberCallbackPtr(*this, &SoundManager::_loadSoundFileRead), readUserData,
                                                FileManager::PP_PlatformSpecific);
    }

    // Turns the file's data into a resource, stores it in the sound list and answers the requests
    // queued for that sound.
    void SoundManager::_loadSoundFileRead(void* params)
    {
        FileManager::ReadFileCallbackParameters* record = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        const PropertyList& userData = *record->userData;
        const int groupID = userData["group"].asInt();
        const int index = userData["id"].asInt();
        const bool loop = userData["loop"].asInt() == 1;

        const Property* locTest = userData.getValueForKey("is_loc_test");
        // A null buffer on a marked read means that the localized file could not be read. The
        // plain path is tried instead, without the mark, so a second failure ends here and does
        // not start another read. The queued requests stay where they are and are answered by that
        // second read.
        if (locTest && locTest->asInt() == 1 && record->buffer == nullptr)
        {
            FileManager::getInstancePtr()->readFile(_localizationFallback(record->path),
                                                    CreateMemberCallbackPtr(*this, &SoundManager::_loadSoundFileRead),
                                                    withoutKey(userData, "is_loc_test"), FileManager::PP_PlatformSpecific);
            return;
        }

        // The group and the index are checked again because the lists may have been cleared
        // between the request and this answer, for example by unloadAllSounds.
        const auto group = mSoundGroups.find(static_cast<unsigned int>(groupID));
        if (group == mSoundGroups.end())
        {
            // On this path the data does not reach _loadSoundResource, which otherwise frees it,
            // so it is freed here.
            delete[] record->buffer;
            record->buffer = nullptr;
            Logger::printf(SOUND_LOG, Logger::ERROR, "_addSoundFileRead ERROR - no such group: %d\n", groupID);
            return;
        }
        const int count = static_cast<int>(group->second.sounds.size());
        if (index < 0 || index >= count)
        {
            delete[] record->buffer;
            record->buffer = nullptr;
            Logger::printf(SOUND_LOG, Logger::ERROR, "_addSoundFileRead ERROR - assetID %d not within range [0,%d]\n", index, count);
            return;
        }

        SoundInfo& sound = group->second.sounds[static_cast<std::size_t>(index)];
        sound.resource = _loadSoundResource(record, loop);
        // Callbacks may change the groups; keep what the instances need.
        const SharedPtr<SoundResource> resource = sound.resource;
        AudioKit::ChannelGroup* channelGroup = _groupFor(sound.isMusic, sound.isVO);
        const float volume = sound.volume;
        // The last use of sound, which refers into the group's vector. A callback that adds sounds
        // can make the vector move its elements, and unloadAllSounds destroys them, so the loop
        // below works with the copies alone.
        const std::string subtitleKey = sound.subtitleKey;

        const std::pair<int, int> key(groupID, index);
        // Requests made from inside a callback join the end of this key's range and are answered in this pass.
        for (auto entry = mWaitingGroupSounds.lower_bound(key); entry != mWaitingGroupSounds.end() && entry->first == key; ++entry)
        {
            // Loads made ahead of need, such as those of groups that always stay in memory, have
            // no callback; filling the resource was all they asked for.
            if (!entry->second.callback)
                continue;
            // Each request gets an instance of its own, and they all share the one resource. The
            // parameters live on the stack, so a callback must copy whatever it wants to keep
            // after it returns.
            SoundInstanceLoadedParameters loaded{groupID, index,
                                                 SharedPtr<SoundEffectInstance>(new SoundEffectInstance(resource, channelGroup, volume, subtitleKey)),
                                                 entry->second.userData};
            // A reference of its own keeps the callback alive for the whole call.
            SharedPtr<Callback> callback = entry->second.callback;
            callback->invoke(&loaded);
        }
        // Erased only after the loop. While the entries are there, a load of the same sound
        // started from a callback finds the read marked as running and queues itself without
        // reading the file again.
        mWaitingGroupSounds.erase(key);
    }

    // Makes a kit sample from the data that was read and frees the buffer whether or not that
    // works.
    SharedPtr<SoundResource> SoundManager::_loadSoundResource(FileManager::ReadFileCallbackParameters* params, bool loop)
    {
        AudioKit::Sound* sound = nullptr;
        // This value stands when there is no system, so that case takes the same error path as a
        // sample that could not be created.
        AudioKit::Result result = AudioKit::RESULT_NOT_STARTED;
        if (mSystem)
            result = mSystem->createSample(params->buffer, params->length, sound);
        // The kit keeps its own copy of the data.
        delete[] params->buffer;
        params->buffer = nullptr;
        if (result != AudioKit::RESULT_OK)
        {
            sound = nullptr;
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR loading sound {%s} -- [%s]\n", params->path.c_str(), AudioKit::resultText(result));
        }
        else
        {
            // The mode is set on the sample itself, which the instances made from this resource
            // share.
            sound->setLoopMode(loop ? AudioKit::LoopMode::Endless : AudioKit::LoopMode::Off);
        }
        // A failed load also yields a resource, one around a null sound. Callbacks are still
        // answered and can test hasResource(), and newSoundSpecific does not read the file again
        // until the resource is freed or the sound refreshed.
        return SharedPtr<SoundResource>(new SoundResource(sound));
    }

    // Handles a file that has changed or newly appeared. A sound already in the list is read again
    // whatever loadNow says; a missing one is moved to the usable list and read only if loadNow is
    // set. The search ends at the first match, so the same file in a further group is left alone.
    // A groupID of -1 searches all groups.
    void SoundManager::refreshSound(const std::string& filename, bool loadNow, int groupID)
    {
        for (auto group = mSoundGroups.begin(); group != mSoundGroups.end(); ++group)
        {
            if (groupID != -1 && group->first != static_cast<unsigned int>(groupID))
                continue;
            std::vector<SoundInfo>& sounds = group->second.sounds;
            for (std::size_t i = 0; i < sounds.size(); ++i)
                if (sounds[i].filename == filename)
                {
                    _loadSound(static_cast<int>(group->first), static_cast<int>(i), SharedPtr<Callback>(), PropertyList());
                    return;
                }
            std::vector<SoundInfo>& missing = group->second.missingSounds;
            for (auto it = missing.begin(); it != missing.end(); ++it)
                if (it->filename == filename)
                {
                    // Appended at the end so that the indexes of the existing sounds do not shift.
                    // The copy must be made before the erase, which destroys the element that the
                    // iterator points to.
                    sounds.push_back(*it);
                    missing.erase(it);
                    if (loadNow)
                        _loadSound(static_cast<int>(group->first), static_cast<int>(sounds.size()) - 1, SharedPtr<Callback>(), PropertyList());
                    return;
                }
        }
    }

    // Drops the loaded data of a group but keeps its entries. Indexes stay valid, and the next
    // request for a sound reads its file again. With force, neither the list of groups to keep nor
    // sounds in use hold it back.
    void SoundManager::freeGroup(int groupID, bool force)
    {
        const auto group = mSoundGroups.find(static_cast<unsigned int>(groupID));
        if (group == mSoundGroups.end())
        {
            Logger::printf(SOUND_LOG, Logger::DEBUG, "SoundManager::freeGroup( %d ) ERROR -> group does not exist.\n", groupID);
            return;
        }
        if (!force)
        {
            if (mAlwaysInMemoryGroups.count(static_cast<unsigned int>(groupID)))
            {
                Logger::printf(SOUND_LOG, Logger::DEBUG, "SoundManager::freeGroup() -- sound group %d is set to always stay in memory, skipping it!\n", groupID);
                return;
            }
            // The list itself accounts for one reference, so a count above one means that someone
            // else still holds the sound. One such sound keeps the whole group loaded; groups are
            // not freed in part.
            for (const SoundInfo& sound : group->second.sounds)
                if (sound.resource.getStrongCount() > 1)
                    return;
        }
        Logger::printf(SOUND_LOG, Logger::DEBUG, "SoundManager::freeGroup() ==> removing group [%d] from memory...\n", groupID);
        std::vector<SoundInfo>& sounds = group->second.sounds;
        for (std::size_t i = 0; i < sounds.size(); ++i)
        {
            Logger::printf(SOUND_LOG, Logger::DEBUG, "  -> sound index [%d] removed\n", static_cast<int>(i));
            sounds[i].resource.reset();
        }
    }

    // Frees what is not in use in all groups and among the direct sounds. The force flag reaches
    // the groups only; a direct sound that is still held elsewhere stays loaded either way.
    void SoundManager::optimize(bool force)
    {
        // The ids are collected first, so the map is not being walked while freeGroup works on it.
        std::vector<unsigned int> ids;
        for (const auto& group : mSoundGroups)
            ids.push_back(group.first);
        for (unsigned int id : ids)
            freeGroup(static_cast<int>(id), force);
        for (SoundInfo& sound : mDirectSounds)
            if (sound.resource.getStrongCount() <= 1)
                sound.resource.reset();
    }

    // Unlike freeGroup, this removes the entries themselves, including the lists of missing files.
    // Sounds must be registered again with addSound before they can be used. Music groups and
    // folder mappings are not touched.
    void SoundManager::unloadAllSounds()
    {
        mSoundGroups.clear();
        mAlwaysInMemoryGroups.clear();
        mDirectSounds.clear();
    }

    // The overall figures come from the kit as a whole and are logged even before init(); the
    // breakdown by category needs a system.
    void SoundManager::debugLogMemory()
    {
        int current = 0;
        int peak = 0;
        AudioKit::memoryInUse(current, peak);
        Logger::printf(SOUND_LOG, Logger::DEBUG, "SoundManager::debugLogMemory--- allocated[%d]bytes, max allocated[%d]bytes\n", current, peak);
        if (!mSystem)
            return;
        AudioKit::MemoryUsage usage;
        mSystem->getMemoryUsage(usage);
        Logger::printf(SOUND_LOG, Logger::DEBUG, "---------------------------\n");
        Logger::printf(SOUND_LOG, Logger::DEBUG, "NAME\tBYTES:\n");
        Logger::printf(SOUND_LOG, Logger::DEBUG, "---------------------------\n");
        Logger::printf(SOUND_LOG, Logger::DEBUG, "SYSTEM\t%d\n", usage.system);
        Logger::printf(SOUND_LOG, Logger::DEBUG, "OTHER\t%d\n", usage.other);
        Logger::printf(SOUND_LOG, Logger::DEBUG, "PLUGINS\t%d\n", usage.plugins);
        Logger::printf(SOUND_LOG, Logger::DEBUG, "CODEC\t%d\n", usage.codec);
        Logger::printf(SOUND_LOG, Logger::DEBUG, "CHANNEL\t%d\n", usage.channel);
        Logger::printf(SOUND_LOG, Logger::DEBUG, "CHANNEL GROUP\t%d\n", usage.channelGroup);
        Logger::printf(SOUND_LOG, Logger::DEBUG, "FILE\t%d\n", usage.file);
        Logger::printf(SOUND_LOG, Logger::DEBUG, "SOUND\t%d\n", usage.sound);
        Logger::printf(SOUND_LOG, Logger::DEBUG, "STREAM BUFFER\t%d\n", usage.streamBuffer);
        Logger::printf(SOUND_LOG, Logger::DEBUG, "TOTAL\t%d\n", usage.total);
        Logger::printf(SOUND_LOG, Logger::DEBUG, "---------------------------\n");
    }

    // The limited value is stored even when there is no channel group to apply it to. The voice
    // and music setters work the same way.
    void SoundManager::setSoundVolume(float v)
    {
        mSoundVolume = clampVolume(v);
        if (mSFXChannelGroup)
            mSFXChannelGroup->setVolume(mSoundVolume);
    }

    void SoundManager::setVoiceVolume(float v)
    {
        mVoiceVolume = clampVolume(v);
        if (mVoiceChannelGroup)
            mVoiceChannelGroup->setVolume(mVoiceVolume);
    }

    void SoundManager::setMusicVolume(float v)
    {
        mMusicVolume = clampVolume(v);
        if (mMusicChannelGroup)
            mMusicChannelGroup->setVolume(mMusicVolume);
    }

    // Music goes through setMusicPaused so that a failure there is logged. update() also calls
    // this to resume playback.
    void SoundManager::setAllPaused(bool p)
    {
        if (mSFXChannelGroup)
            mSFXChannelGroup->setPaused(p);
        if (mVoiceChannelGroup)
            mVoiceChannelGroup->setPaused(p);
        setMusicPaused(p);
    }

    // Affects the effects group only; voices and music carry on.
    void SoundManager::setSoundsPaused(bool p)
    {
        if (mSFXChannelGroup)
            mSFXChannelGroup->setPaused(p);
    }

    void SoundManager::setMusicPaused(bool p)
    {
        if (!mMusicChannelGroup)
            return;
        if (mMusicChannelGroup->setPaused(p) != AudioKit::RESULT_OK)
            Logger::printf(SOUND_LOG, Logger::ERROR, "FMOD ERROR!\n");
    }

    // Stops the voices outright, so unlike a pause this cannot be resumed.
    void SoundManager::stopVoices()
    {
        if (mVoiceChannelGroup)
            mVoiceChannelGroup->stop();
    }

    // Picks a random sound of the group and returns its index, or -1 if the group is unknown or
    // empty. The index says which sound was chosen, not that it has loaded; a failed load shows
    // only in the callback.
    int SoundManager::newSoundFromGroup(int groupID, SharedPtr<Callback> callback, const PropertyList& userData)
    {
        const auto group = mSoundGroups.find(static_cast<unsigned int>(groupID));
        if (group == mSoundGroups.end() || group->second.sounds.empty())
            return -1;
        // The remainder keeps the index in range: with 3 sounds, a random value of 7 gives index
        // 1. The check for an empty group above also prevents a division by zero here.
        const int index = std::rand() % static_cast<int>(group->second.sounds.size());
        newSoundSpecific(groupID, index, callback, userData);
        return index;
    }

    // Hands out an instance through the callback. If the sound is in memory, the callback runs
    // before this method returns; otherwise it runs once the file has been read. Callers must cope
    // with both. With an unknown group or a bad index it is not invoked at all.
    void SoundManager::newSoundSpecific(int groupID, int index, SharedPtr<Callback> callback, const PropertyList& userData)
    {
        const auto group = mSoundGroups.find(static_cast<unsigned int>(groupID));
        if (group == mSoundGroups.end() || index < 0 || index >= static_cast<int>(group->second.sounds.size()))
            return;
        const SoundInfo& sound = group->second.sounds[static_cast<std::size_t>(index)];
        if (!sound.resource || sound.resource.getStrongCount() == 0)
        {
            _loadSound(groupID, index, callback, userData);
            return;
        }
        // The sound is already loaded, so without a callback there is nothing left to do.
        if (!callback)
            return;
        SoundInstanceLoadedParameters loaded{
            groupID, index,
            SharedPtr<SoundEffectInstance>(new SoundEffectInstance(sound.resource, _groupFor(sound.isMusic, sound.isVO), sound.volume, sound.subtitleKey)),
            userData};
        callback->invoke(&loaded);
    }

    // Volume and pitch travel in the user data because the sound may have to be read first;
    // _oneShotCallback applies them when the instance is ready.
    int SoundManager::playSoundFromGroup(int groupID, float volume, float pitch)
    {
        PropertyList userData;
        userData.setValueForKey("vol", Property(volume));
        userData.setValueForKey("pitch", Property(pitch));
        return newSoundFromGroup(groupID, CreateCallbackPtr(&SoundManager::_oneShotCallback), userData);
    }

    void SoundManager::playSoundSpecific(int groupID, int index, float volume)
    {
        PropertyList userData;
        userData.setValueForKey("vol", Property(volume));
        newSoundSpecific(groupID, index, CreateCallbackPtr(&SoundManager::_oneShotCallback), userData);
    }

    void SoundManager::_oneShotCallback(void* params)
    {
        SoundInstanceLoadedParameters* loaded = static_cast<SoundInstanceLoadedParameters*>(params);
        SoundEffectInstance* instance = loaded->sound.get();
        // A load that failed still arrives here, with an instance that has no resource, and is
        // dropped silently.
        if (!instance || !instance->hasResource())
            return;
        const Property* volume = loaded->userData.getValueForKey("vol");
        const Property* pitch = loaded->userData.getValueForKey("pitch");
        instance->play(volume ? volume->asFloat() : 1.0f);
        // playSoundSpecific sends no pitch, so the factor falls back to 1 and setPitch is not
        // called.
        const float factor = pitch ? pitch->asFloat() : 1.0f;
        if (factor != 1.0f)
            instance->setPitch(factor);
    }
}
