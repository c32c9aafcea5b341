// The sound manager's music (single tracks and hub themes), the arbitration against other programs' audio,
// sounds read by file name, and subtitles.
#include <Kelvane/Sound/SoundManager.h>

#include <cstdio>
#include <cstdlib>

#include <AudioKit/AudioKit.h>
#include <Kelvane/Core/StringHelper.h>
#include "Sound/SoundLog.h"
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Utilities/PlatformManager.h>

namespace Kelvane
{
    namespace
    {

        // True when the file name `name` occurs in `entry` at or after the entry's last "/".
        bool trackMatches(const std::string& entry, const std::string& name)
        {
            // Starting at the last slash keeps directory names out of the match: in "theme/a.ogg"
            // the search for "theme" begins at index 5 and finds nothing.
            const std::size_t slash = entry.rfind('/');
            const std::size_t from = slash == std::string::npos ? 0 : slash;
            return entry.find(name, from) != std::string::npos;
        }
    }

    // A failed query counts as no other audio, so an AudioKit error does not silence the music. On
    // the simulator the answer is false whatever the query said, though its result is still
    // logged.
    bool SoundManager::systemMusicIsPlaying()
    {
        bool playing = false;
        const AudioKit::Result result = AudioKit::queryOtherAudio(playing);
        if (result != AudioKit::RESULT_OK)
        {
            playing = false;
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR checking for system music: [%s]\n", AudioKit::resultText(result));
        }
        Logger::printf(SOUND_LOG, Logger::DEBUG, " System Music Playing: %s \n", playing ? "true" : "false");
        if (PlatformManager::getInstancePtr()->mIsSimulator == 1)
            return false;
        return playing;
    }

    // The mute covers single tracks and hub themes alike, since both join mMusicChannelGroup when
    // they start. The return value is the mute state just applied, or false without a group.
    bool SoundManager::updateMusicMuteStatus()
    {
        if (!mMusicChannelGroup)
            return false;
        const bool muted = systemMusicIsPlaying();
        mMusicChannelGroup->setMute(muted);
        return muted;
    }

    // A paused track gives false. playMusicFromGroup builds on this, so asking again for the group
    // of a paused track starts a new track.
    bool SoundManager::isMusicPlaying()
    {
        if (!mMusicChannel)
            return false;
        bool playing = false;
        bool paused = false;
        mMusicChannel.isPlaying(playing);
        mMusicChannel.getPaused(paused);
        return playing && !paused;
    }

    // Relies on a paused channel still reporting itself as playing, which separates a paused track
    // from one that has ended.
    bool SoundManager::isMusicPaused()
    {
        if (!mMusicChannel)
            return false;
        bool playing = false;
        bool paused = false;
        mMusicChannel.isPlaying(playing);
        mMusicChannel.getPaused(paused);
        return playing && paused;
    }

    // Streams a random track of the group in place of the current one. Other programs' audio
    // affects only the result of the early return; otherwise the track starts regardless, and
    // silencing it is left to updateMusicMuteStatus. An unknown or empty group returns false
    // before anything is stopped.
    bool SoundManager::playMusicFromGroup(int groupID, bool restart)
    {
        const bool ready = !systemMusicIsPlaying() && !mMusicGroups.empty();
        if (isMusicPlaying() && groupID == mCurrentMusicGroup && !restart)
            return ready;
        const auto group = mMusicGroups.find(static_cast<unsigned int>(groupID));
        if (group == mMusicGroups.end() || group->second.tracks.empty())
            return false;
        MusicGroup& music = group->second;
        // The check for an empty list above keeps the divisor from being zero. With 3 tracks and a
        // random value of 7, track 1 is chosen.
        music.lastTrack = std::rand() % static_cast<int>(music.tracks.size());
        const std::string path = music.tracks[static_cast<std::size_t>(music.lastTrack)];
        if (mMusicChannel)
            stopMusic();

        bool result = false;
        // Without a system the result is RESULT_NOT_STARTED, which leads into the error branch, so
        // the success branch can use mSystem unchecked.
        const AudioKit::Result opened = mSystem ? mSystem->openStream(path, AudioKit::LoopMode::Endless, mMusicStream) : AudioKit::RESULT_NOT_STARTED;
        if (opened != AudioKit::RESULT_OK)
        {
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR loading streamed audio file {%s} - [%s]\n", path.c_str(), AudioKit::resultText(opened));
            mMusicStream = nullptr;
        }
        else
        {
            mCurrentMusicGroup = groupID;
            mSystem->play(mMusicStream, false, mMusicChannel);
            mMusicChannel.setGroup(mMusicChannelGroup);
            result = true;
        }
        setMusicPaused(!result);
        return result;
    }

    // Unlike playMusicFromGroup, this refuses to start while other programs' audio plays, and it
    // restarts a track that is already current. Group and track are checked before stopMusic, so
    // bad arguments leave the current music running.
    bool SoundManager::playSpecificMusicFromGroup(int groupID, int track)
    {
        if (systemMusicIsPlaying() || mMusicGroups.empty())
            return false;
        const auto group = mMusicGroups.find(static_cast<unsigned int>(groupID));
        if (group == mMusicGroups.end())
        {
            Logger::printf(SOUND_LOG, Logger::INFO, "Muisc group does not exist group: %i\n", groupID);
            return false;
        }
        MusicGroup& music = group->second;
        // The sign is tested first because the cast to size_t below would turn a negative track
        // into a huge index. An empty group rejects every track number.
        if (track < 0 || track >= static_cast<int>(music.tracks.size()))
        {
            Logger::printf(SOUND_LOG, Logger::INFO, "not in live music group: %i  track id: %i\n", groupID, track);
            return false;
        }
        const std::string path = music.tracks[static_cast<std::size_t>(track)];
        Logger::printf(SOUND_LOG, Logger::INFO, "music track: %s\n", path.c_str());
        if (mMusicChannel)
            stopMusic();
        const AudioKit::Result opened = mSystem ? mSystem->openStream(path, AudioKit::LoopMode::Endless, mMusicStream) : AudioKit::RESULT_NOT_STARTED;
        if (opened != AudioKit::RESULT_OK)
        {
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR loading streamed audio file {%s} - [%s]\n", path.c_str(), AudioKit::resultText(opened));
            mMusicStream = nullptr;
            return false;
        }
        mCurrentMusicGroup = groupID;
        music.lastTrack = track;
        mSystem->play(mMusicStream, false, mMusicChannel);
        mMusicChannel.setGroup(mMusicChannelGroup);
        return true;
    }

    // The channel stops before the stream it plays is released, and clearing the pointer prevents
    // a second release. A group of -1 means none is current. Hub channels are not touched,
    // although the hub functions share mCurrentMusicGroup.
    void SoundManager::stopMusic()
    {
        if (mMusicChannel)
            mMusicChannel.stop();
        if (mMusicStream)
        {
            mMusicStream->release();
            mMusicStream = nullptr;
        }
        mCurrentMusicGroup = -1;
        mMusicChannel.reset();
    }

    void SoundManager::pauseMusic()
    {
        if (mMusicChannel)
            mMusicChannel.setPaused(true);
        // All hub themes are paused here, but resumeMusic restarts only the one at
        // mCurrentHubIndex.
        for (AudioKit::Channel& channel : mHubChannels)
            if (channel)
                channel.setPaused(true);
    }

    void SoundManager::resumeMusic()
    {
        if (mMusicChannel)
            mMusicChannel.setPaused(false);
        // The bound check is needed because clearHubMusicChannels empties the vectors without
        // resetting mCurrentHubIndex.
        if (mCurrentHubIndex < mHubChannels.size() && mHubChannels[mCurrentHubIndex])
            mHubChannels[mCurrentHubIndex].setPaused(false);
    }

    // Keeps one open stream per hub group, so returning to a theme only unpauses its channel. A
    // random track is picked and opened only when the group has no hub channel yet.
    bool SoundManager::playHubMusicFromGroup(int groupID, float, bool pauseCurrent)
    {
        const bool ready = !systemMusicIsPlaying() && !mMusicGroups.empty();
        // Must come before the group comparison: if group 5 plays as a single track and is now
        // wanted as a hub theme, stopMusic sets the current group to -1 and the early return is
        // not taken.
        if (isMusicPlaying())
            stopMusic();
        if (groupID == mCurrentMusicGroup && groupID != 0)
            return ready;

        for (AudioKit::Channel& channel : mHubChannels)
        {
            bool playing = false;
            bool paused = true;
            channel.isPlaying(playing);
            channel.getPaused(paused);
            if (playing && !paused)
            {
                if (pauseCurrent)
                    channel.setPaused(true);
                // The search ends at the first audible channel, paused or not. With pauseCurrent
                // false the old theme keeps running beside the new one, and switchThemeMusicTo can
                // then set their volumes.
                break;
            }
        }

        for (std::size_t i = 0; i < mHubGroupIDs.size(); ++i)
            if (mHubGroupIDs[i] == groupID)
            {
                mHubChannels[i].setPaused(false);
                mCurrentMusicGroup = groupID;
                mCurrentHubIndex = i;
                return true;
            }

        const auto group = mMusicGroups.find(static_cast<unsigned int>(groupID));
        if (group == mMusicGroups.end() || group->second.tracks.empty())
            return false;
        MusicGroup& music = group->second;
        music.lastTrack = std::rand() % static_cast<int>(music.tracks.size());
        const std::string& path = music.tracks[static_cast<std::size_t>(music.lastTrack)];
        AudioKit::Sound* stream = nullptr;
        const AudioKit::Result opened = mSystem ? mSystem->openStream(path, AudioKit::LoopMode::Endless, stream) : AudioKit::RESULT_NOT_STARTED;
        if (opened != AudioKit::RESULT_OK)
        {
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR loading streamed audio file {%s} - [%s]\n", path.c_str(), AudioKit::resultText(opened));
            return false;
        }
        mCurrentMusicGroup = groupID;
        AudioKit::Channel channel;
        mSystem->play(stream, false, channel);
        channel.setGroup(mMusicChannelGroup);
        // A theme's channel, stream and group ID share one index across the three vectors, so they
        // must be added and cleared together.
        mHubChannels.push_back(channel);
        mHubStreams.push_back(stream);
        mHubGroupIDs.push_back(groupID);
        mCurrentHubIndex = mHubChannels.size() - 1;
        return true;
    }

    // Selects a theme by volume alone: the others drop to 0 without being paused or stopped. If no
    // theme has the group, all are silenced and the current group and index stay as they were.
    void SoundManager::switchThemeMusicTo(int groupID)
    {
        for (std::size_t i = 0; i < mHubGroupIDs.size(); ++i)
        {
            if (mHubGroupIDs[i] == groupID)
            {
                mHubChannels[i].setVolume(0.7f);
                mCurrentMusicGroup = groupID;
                mCurrentHubIndex = i;
            }
            else
            {
                mHubChannels[i].setVolume(0.0f);
            }
        }
    }

    void SoundManager::clearHubMusicChannels()
    {
        for (std::size_t i = 0; i < mHubChannels.size(); ++i)
        {
            if (mHubChannels[i])
                mHubChannels[i].stop();
            if (mHubStreams[i])
                mHubStreams[i]->release();
        }
        mHubChannels.clear();
        mHubStreams.clear();
        mHubGroupIDs.clear();
    }

    // Pause is not asked about, so unlike in isMusicPlaying a paused theme counts if its channel
    // still reports playing.
    bool SoundManager::isHubMusicPlaying()
    {
        for (const AudioKit::Channel& channel : mHubChannels)
        {
            bool playing = false;
            if (channel && channel.isPlaying(playing) == AudioKit::RESULT_OK && playing)
                return true;
        }
        return false;
    }

    // Points the first entry with the same file name to the new path, moving it to the playable
    // tracks if it was missing. Within a group the missing list is searched first, and the first
    // match ends the whole search, so at most one entry changes. A groupID of -1 searches every
    // group.
    void SoundManager::refreshStreamedTrack(const std::string& path, int groupID)
    {
        const std::string name = StringHelper::removePath(path);
        for (auto group = mMusicGroups.begin(); group != mMusicGroups.end(); ++group)
        {
            if (groupID != -1 && group->first != static_cast<unsigned int>(groupID))
                continue;
            MusicGroup& music = group->second;
            for (auto it = music.missingTracks.begin(); it != music.missingTracks.end(); ++it)
                if (trackMatches(*it, name))
                {
                    // The erase invalidates the iterator, so the loop must not go on after it.
                    music.missingTracks.erase(it);
                    music.tracks.push_back(path);
                    return;
                }
            for (auto it = music.tracks.begin(); it != music.tracks.end(); ++it)
                if (trackMatches(*it, name))
                {
                    music.tracks.erase(it);
                    music.tracks.push_back(path);
                    return;
                }
        }
    }

    // Requests for the same file are merged: the first starts the read, and later ones only join
    // the waiting list until it is answered. The isVO flag of the first request therefore decides
    // for all of them.
    void SoundManager::getSoundFile(const std::string& filename, SharedPtr<Callback> callback, const PropertyList& userData, bool isVO)
    {
        PropertyList readUserData;
        readUserData.setValueForKey("is_vo", Property(isVO ? 1 : 0));
        readUserData.setValueForKey("filename", Property(filename));
        std::string path;
        if (_localizedPath(filename, path))
            readUserData.setValueForKey("is_loc_test", Property(1));
        // Has to be taken before the insert, after which the count is no longer zero. The insert
        // in turn precedes the read, so a read answered at once finds its waiter.
        const bool readRunning = mWaitingSoundFiles.count(filename) != 0;
        mWaitingSoundFiles.insert(std::make_pair(filename, GotSoundCallbackData{userData, callback}));
        if (readRunning)
            return;
        FileManager::getInstancePtr()->readFile(path, CreateMemberCallbackPtr(*this, &SoundManager::_loadSoundFileDirectRead),
                                                readUserData, FileManager::PP_PlatformSpecific);
    }

    // Answers a read for everyone waiting on it. The "filename" value is the name first asked for
    // and the key of the waiting list, while record->path is the path actually read, which may be
    // a localized one.
    void SoundManager::_loadSoundFileDirectRead(void* params)
    {
        FileManager::ReadFileCallbackParameters* record = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        const PropertyList& userData = *record->userData;
        const bool isVO = userData["is_vo"].asInt() == 1;
        const std::string name = userData["filename"].asString();
        const bool found = record->result == FileManager::RC_Success;

        const Property* locTest = userData.getValueForKey("is_loc_test");
        if (!found && locTest && locTest->asInt() == 1)
        {
            PropertyList fallbackUserData(userData);
            // Removing the flag limits the fallback to one retry; a second miss goes on to tell
            // the waiters, who stay listed meanwhile.
            fallbackUserData.removeValueForKey("is_loc_test");
            FileManager::getInstancePtr()->readFile(_localizationFallback(record->path),
                                                    CreateMemberCallbackPtr(*this, &SoundManager::_loadSoundFileDirectRead),
                                                    fallbackUserData, FileManager::PP_PlatformSpecific);
            return;
        }

        SoundInfo info;
        info.filename = record->path;
        info.isVO = isVO;
        if (found)
        {
            info.resource = _loadSoundResource(record, false);
            if (isVO)
            {
                // The path "vo/hello.ogg" gives the key "hello".
                const std::string key = StringHelper::removeExtension(StringHelper::removePath(record->path));
                if (TextManager::subtitleExists(key))
                    info.subtitleKey = key;
            }
            mDirectSounds.push_back(info);
        }
        else
        {
            delete[] record->buffer;
            record->buffer = nullptr;
        }

        AudioKit::ChannelGroup* channelGroup = isVO ? mVoiceChannelGroup : mSFXChannelGroup;
        // The end is tested on each pass, so a waiter that a callback adds under this name is
        // reached too. Entries are erased only after the loop; until then getSoundFile treats the
        // read as running.
        for (auto entry = mWaitingSoundFiles.lower_bound(name); entry != mWaitingSoundFiles.end() && entry->first == name; ++entry)
        {
            if (!entry->second.callback)
                continue;
            // Each waiter gets its own instance around the shared resource. A failed read is
            // reported as well, with RC_NotFound and a resource that was never filled in.
            SoundFileInstanceLoadedParameters loaded(
                name, SharedPtr<SoundEffectInstance>(new SoundEffectInstance(info.resource, channelGroup, 1.0f, info.subtitleKey)),
                entry->second.userData);
            loaded.result = found ? FileManager::RC_Success : FileManager::RC_NotFound;
            SharedPtr<Callback> callback = entry->second.callback;
            callback->invoke(&loaded);
        }
        mWaitingSoundFiles.erase(name);
    }

    void SoundManager::subtitlePlayed(const std::string& subtitleKey, float duration)
    {
        if (!mSubtitleCallback)
            return;
        SubtitlePlayedParameters played{subtitleKey, duration};
        // The local pointer keeps the callback alive even if the handler replaces
        // mSubtitleCallback. The parameters live on the stack, so they are valid only during the
        // call.
        SharedPtr<Callback> callback = mSubtitleCallback;
        callback->invoke(&played);
    }

    // Must run after the subtitles are loaded, as it looks keys up in the current language. A
    // sound without a match keeps the key it had.
    void SoundManager::initDefaultSubtitleText()
    {
        for (auto& group : mSoundGroups)
            for (SoundInfo& sound : group.second.sounds)
            {
                if (!sound.isVO)
                    continue;
                const std::string key = StringHelper::removeExtension(StringHelper::removePath(sound.filename));
                if (TextManager::subtitleExists(key))
                    sound.subtitleKey = key;
                Logger::printf(SOUND_LOG, Logger::DEBUG, "Subtitle found for [%s] --> '%s'\n", key.c_str(), TextManager::getString(key).c_str());
            }
    }
}
