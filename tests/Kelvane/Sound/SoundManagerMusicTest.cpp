/*
 * Checks music, voice lines and the mixed output by comparing the manager's state with the samples
 * it produces. Hub themes run side by side and are crossed by volume, while single-track music has
 * one channel, which hub music takes down. Expected levels are the file's constant times the
 * volumes in force, such as 0.4 * 0.7 = 0.28 for hub theme 7. Callbacks land in receivers local to
 * a test, so one that is stored in the manager has to be reset before its receiver goes. The last
 * test replaces the silent output with a WAV file and measures that.
 */
#include "SoundFixture.h"

#include <Kelvane/Utilities/PlatformManager.h>
#include "LogCapture.h"

using namespace Kelvane;

namespace
{
    float hubVolume(SoundManager* sound, std::size_t i)
    {
        // -1 is outside the expected volumes, so a query that leaves the variable untouched cannot
        // pass for a silent theme.
        float volume = -1.0f;
        sound->mHubChannels.at(i).getVolume(volume);
        return volume;
    }
}

TEST_F(SoundFixture, HubThemesStreamTogetherAndCrossByVolume)
{
    SoundManager* sound = start();
    // Keeps what these calls print out of the test output. GetCapturedStdout has to end the
    // capture, since googletest allows one stdout capture at a time.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(sound->playHubMusicFromGroup(0, 0.0f, true));
    EXPECT_TRUE(sound->playHubMusicFromGroup(1, 0.0f, true));
    EXPECT_TRUE(sound->playHubMusicFromGroup(7, 0.0f, false));
    // Channels are added in starting order, so groups 0, 1 and 7 sit at hub indexes 0, 1 and 2.
    ASSERT_EQ(sound->mHubChannels.size(), 3u);
    EXPECT_EQ(sound->mCurrentMusicGroup, 7);
    EXPECT_EQ(sound->mCurrentHubIndex, 2u);

    sound->switchThemeMusicTo(7);
    EXPECT_FLOAT_EQ(hubVolume(sound, 0), 0.0f);
    EXPECT_FLOAT_EQ(hubVolume(sound, 1), 0.0f);
    EXPECT_FLOAT_EQ(hubVolume(sound, 2), 0.7f);
    EXPECT_TRUE(sound->isHubMusicPlaying());
    // Group 0 was paused when 1 started (pauseCurrent); 1 was not when 7 started.
    EXPECT_NEAR(level(run(0.5), 0.25), 0.4f * 0.7f, 1e-3f);

    // Theme 1 has been running at volume 0, so raising its volume is enough to hear it, at 0.2 *
    // 0.7 = 0.14.
    sound->switchThemeMusicTo(1);
    EXPECT_FLOAT_EQ(hubVolume(sound, 1), 0.7f);
    EXPECT_FLOAT_EQ(hubVolume(sound, 2), 0.0f);
    EXPECT_EQ(sound->mCurrentHubIndex, 1u);
    // Streams loop endlessly, so the theme is still there after its file's length.
    EXPECT_NEAR(level(run(2.0), 1.5), 0.2f * 0.7f, 1e-3f);

    // Resume after pause wakes only the audible theme.
    sound->pauseMusic();
    EXPECT_EQ(peak(run(0.1)), 0.0f);
    sound->resumeMusic();
    bool paused = false;
    // Themes 0 and 2 have volume 0 since the switch to group 1, so resuming leaves them paused.
    sound->mHubChannels[0].getPaused(paused);
    EXPECT_TRUE(paused);
    sound->mHubChannels[2].getPaused(paused);
    EXPECT_TRUE(paused);
    EXPECT_NEAR(level(run(0.1), 0.05), 0.14f, 1e-3f);

    // Group 0, already current, is resumed rather than returned early.
    sound->switchThemeMusicTo(0);
    EXPECT_TRUE(sound->playHubMusicFromGroup(0, 0.0f, true));
    sound->mHubChannels[0].getPaused(paused);
    EXPECT_FALSE(paused);
    EXPECT_EQ(sound->mHubChannels.size(), 3u);
    // A theme never started silences all of them.
    sound->switchThemeMusicTo(5);
    EXPECT_EQ(peak(run(0.1)), 0.0f);
    EXPECT_FALSE(sound->playHubMusicFromGroup(9, 0.0f, true));  // its track is missing

    sound->clearHubMusicChannels();
    EXPECT_TRUE(sound->mHubStreams.empty());
    EXPECT_FALSE(sound->isHubMusicPlaying());
    testing::internal::GetCapturedStdout();
}

TEST_F(SoundFixture, SingleTrackMusicStartsStopsAndYieldsToHubMusic)
{
    SoundManager* sound = start();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(sound->playMusicFromGroup(7, false));
    EXPECT_TRUE(sound->isMusicPlaying());
    EXPECT_EQ(sound->mCurrentMusicGroup, 7);
    // The handle is copied so that later comparisons can tell a kept stream from a new one.
    AudioKit::Channel first = sound->mMusicChannel;
    EXPECT_TRUE(sound->playMusicFromGroup(7, false));  // already playing: unchanged
    EXPECT_EQ(sound->mMusicChannel, first);
    EXPECT_TRUE(sound->playMusicFromGroup(7, true));   // restart: a new stream
    EXPECT_NE(sound->mMusicChannel, first);
    // Single-track music reaches the file's full 0.4, without the 0.7 of the hub themes.
    EXPECT_NEAR(level(run(0.2), 0.1), 0.4f, 1e-3f);

    // Paused, the same call starts a new track of the group.
    sound->pauseMusic();
    EXPECT_TRUE(sound->isMusicPaused());
    AudioKit::Channel paused = sound->mMusicChannel;
    EXPECT_TRUE(sound->playMusicFromGroup(7, false));
    EXPECT_NE(sound->mMusicChannel, paused);

    // A group whose tracks are all missing leaves the current music alone.
    EXPECT_FALSE(sound->playMusicFromGroup(9, false));
    EXPECT_TRUE(sound->isMusicPlaying());

    // SetUp lets only errors through, so the threshold drops to 0 while the INFO lines are
    // captured and goes back up afterwards.
    Logger::mMinimalSeverityToLog = 0;
    testing::internal::CaptureStderr();
    // Group 1 has a single track, so index 1 is out of range. Music group 3 does not exist
    // although a sound group 3 does, because the two sets of ids are separate.
    EXPECT_FALSE(sound->playSpecificMusicFromGroup(1, 1));
    EXPECT_FALSE(sound->playSpecificMusicFromGroup(3, 0));
    EXPECT_TRUE(sound->playSpecificMusicFromGroup(1, 0));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[Kelvane-Sound] INFO:not in live music group: 1  track id: 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[Kelvane-Sound] INFO:Muisc group does not exist group: 3\n"), std::string::npos);
    EXPECT_NE(log.find("[Kelvane-Sound] INFO:music track: " + contentRoot() + "/Pondle/Music/theme1.wav\n"), std::string::npos);
    Logger::mMinimalSeverityToLog = Logger::ERROR;
    EXPECT_EQ(sound->mCurrentMusicGroup, 1);

    // Hub music stops the single track.
    EXPECT_TRUE(sound->playHubMusicFromGroup(0, 0.0f, false));
    EXPECT_FALSE(sound->mMusicChannel);
    EXPECT_EQ(sound->mMusicStream, nullptr);
    EXPECT_EQ(sound->mCurrentMusicGroup, 0);
    sound->stopMusic();
    // The current group is cleared even though its value, 0, came from a hub theme that goes on
    // playing.
    EXPECT_EQ(sound->mCurrentMusicGroup, -1);
    EXPECT_TRUE(sound->isHubMusicPlaying());  // hub themes are not touched
    testing::internal::GetCapturedStdout();
}

TEST_F(SoundFixture, MusicIsMutedWhileOtherAudioPlays)
{
    SoundManager* sound = start();
    const std::string printed = PondleTest::loggedDuring([&] {
    AudioKit::setOtherAudioPlaying(true);
    EXPECT_TRUE(sound->systemMusicIsPlaying());
    EXPECT_TRUE(sound->updateMusicMuteStatus());
    // Unlike playMusicFromGroup below, this call refuses while other audio plays and leaves no
    // channel behind.
    EXPECT_FALSE(sound->playSpecificMusicFromGroup(7, 0));  // starts nothing
    EXPECT_FALSE(sound->mMusicChannel);
    // The other calls start into the muted group; the early answer says it is not ready.
    EXPECT_TRUE(sound->playMusicFromGroup(7, false));
    EXPECT_FALSE(sound->playMusicFromGroup(7, false));
    EXPECT_TRUE(sound->isMusicPlaying());
    sound->playSoundSpecific(1, 1, 1.0f);
    // 0.25 is three.wav alone; audible music would add its 0.4 and give 0.65.
    EXPECT_NEAR(level(run(0.2), 0.1), 0.25f, 1e-3f);  // effects only

    // The shell defers resuming until the other audio stops.
    sound->setAllPaused(true);
    sound->mResumeWhenOtherAudioStops = true;
    sound->update(0.016f);
    EXPECT_TRUE(sound->mResumeWhenOtherAudioStops);
    AudioKit::setOtherAudioPlaying(false);
    // With the other audio gone, this update clears the flag and brings the music back without a
    // further call from the test.
    sound->update(0.016f);
    EXPECT_FALSE(sound->mResumeWhenOtherAudioStops);
    // The effect had 0.05 s left when everything was paused, so 0.1 s after resuming it is over
    // and 0.4 is the music alone.
    EXPECT_NEAR(level(run(0.2), 0.1), 0.4f, 1e-3f);

    // On the simulator the answer is always no.
    AudioKit::setOtherAudioPlaying(true);
    PlatformManager::getInstancePtr()->mIsSimulator = 1;
    EXPECT_FALSE(sound->systemMusicIsPlaying());
    // TearDown does not reset this flag of the singleton, so the test has to do it for the tests
    // that follow.
    PlatformManager::getInstancePtr()->mIsSimulator = 0;
    });
    EXPECT_NE(printed.find(" System Music Playing: true \n"), std::string::npos);
    EXPECT_NE(printed.find(" System Music Playing: false \n"), std::string::npos);
}

TEST_F(SoundFixture, RefreshStreamedTrackReplacesByFileName)
{
    SoundManager* sound = start();
    // With -1 the search is not tied to one group, and the match is by bare file name, so the
    // folder may differ. The track moves from the missing list to the playable one.
    sound->refreshStreamedTrack("/downloads/theme9.wav", -1);
    EXPECT_EQ(sound->mMusicGroups.at(9).tracks, std::vector<std::string>{"/downloads/theme9.wav"});
    EXPECT_TRUE(sound->mMusicGroups.at(9).missingTracks.empty());
    // Naming a group limits the search to it. Group 7 holds only theme7.wav, so nothing matches
    // and group 1 keeps its old path.
    sound->refreshStreamedTrack("/downloads/theme1.wav", 7);  // not in group 7
    EXPECT_EQ(sound->mMusicGroups.at(1).tracks.size(), 1u);
    EXPECT_NE(sound->mMusicGroups.at(1).tracks[0], "/downloads/theme1.wav");
    sound->refreshStreamedTrack("/downloads/theme1.wav", 1);
    EXPECT_EQ(sound->mMusicGroups.at(1).tracks, std::vector<std::string>{"/downloads/theme1.wav"});
    sound->refreshStreamedTrack("/downloads/unknown.wav", -1);
    // A name that matches nothing is dropped, not appended, so group 7 still has its one track.
    EXPECT_EQ(sound->mMusicGroups.at(7).tracks.size(), 1u);
}

namespace
{
    struct SubtitleLog
    {
        // Both lists grow together, so the same index in each describes one report.
        void played(void* params)
        {
            auto* subtitle = static_cast<SoundManager::SubtitlePlayedParameters*>(params);
            keys.push_back(subtitle->subtitleKey);
            durations.push_back(subtitle->duration);
        }
        std::vector<std::string> keys;
        std::vector<float> durations;
    };

    struct FileReceiver
    {
        void got(void* params)
        {
            auto* loaded = static_cast<SoundManager::SoundFileInstanceLoadedParameters*>(params);
            results.push_back(loaded->result);
            names.push_back(loaded->filename);
            instance = loaded->sound;
            if (askAgain)
            {
                // Cleared before asking, because the nested request ends in this same method and
                // would otherwise ask without end.
                askAgain = false;
                SoundManager::getInstancePtr()->getSoundFile(loaded->filename, CreateMemberCallbackPtr(*this, &FileReceiver::got),
                                                             PropertyList(), true);
            }
        }
        std::vector<int> results;
        std::vector<std::string> names;
        SharedPtr<SoundEffectInstance> instance;
        bool askAgain = false;
    };
}

TEST_F(SoundFixture, VoiceFilesReportTheirSubtitleWithKeyAndDuration)
{
    // French is chosen before start, so hello.wav leads to the file in the fr folder: 0.75 s at
    // level 0.2 instead of 0.5 s at 0.6. The numbers below therefore tell which file is playing.
    TextManager::mCurrentLanguage = FRENCH_NTSC;
    TextManager::mSubtitles[FRENCH_NTSC]["hello"] = TextManager::SubtitleInfo{"Bonjour !", "Pondle"};
    SoundManager* sound = start();
    SubtitleLog subtitles;
    sound->mSubtitleCallback = CreateMemberCallbackPtr(subtitles, &SubtitleLog::played);

    FileReceiver receiver;
    receiver.askAgain = true;  // a second request from inside the first's callback joins the same read
    sound->getSoundFile("/Pondle/Audio/VO/hello.wav", CreateMemberCallbackPtr(receiver, &FileReceiver::got), PropertyList(), true);
    ASSERT_EQ(receiver.results, (std::vector<int>{1, 1}));
    // The caller gets back the name it asked for, while the stored entry carries the path of the
    // French file.
    EXPECT_EQ(receiver.names[0], "/Pondle/Audio/VO/hello.wav");
    ASSERT_EQ(sound->mDirectSounds.size(), 1u);  // one read
    EXPECT_EQ(sound->mDirectSounds[0].filename, "/Pondle/Audio/VO/fr/hello.wav");
    EXPECT_EQ(sound->mDirectSounds[0].subtitleKey, "hello");

    receiver.instance->play(1.0f);
    ASSERT_EQ(subtitles.keys, std::vector<std::string>{"hello"});
    EXPECT_FLOAT_EQ(subtitles.durations[0], 0.75f);
    EXPECT_NEAR(level(run(0.1), 0.05), 0.2f, 1e-3f);  // the French file, on "VOICE"
    sound->setVoiceVolume(0.5f);
    EXPECT_NEAR(level(run(0.1), 0.05), 0.1f, 1e-3f);
    receiver.instance->play(1.0f);  // reported again on every play, also while playing
    EXPECT_EQ(subtitles.keys.size(), 2u);
    receiver.instance->play(0.0f);  // a stop reports nothing
    EXPECT_EQ(subtitles.keys.size(), 2u);

    // Group voice lines get their keys from initDefaultSubtitleText.
    SharedPtr<SoundEffectInstance> before = instanceOf(5, 0);
    // No key has been assigned yet, so this play reports nothing and the count stays at 2.
    before->play(1.0f);
    EXPECT_EQ(subtitles.keys.size(), 2u);
    sound->initDefaultSubtitleText();
    EXPECT_EQ(sound->mSoundGroups.at(5).sounds[0].subtitleKey, "hello");
    // The table has no text for plainonly, so its key stays empty.
    EXPECT_EQ(sound->mSoundGroups.at(5).sounds[1].subtitleKey, "");
    instanceOf(5, 0)->play(1.0f);
    EXPECT_EQ(subtitles.keys.size(), 3u);

    // A file no handler has: result 3 and an instance that plays nothing.
    FileReceiver missing;
    sound->getSoundFile("/Pondle/Audio/VO/absent.wav", CreateMemberCallbackPtr(missing, &FileReceiver::got), PropertyList(), true);
    ASSERT_EQ(missing.results, std::vector<int>{3});
    EXPECT_FALSE(missing.instance->hasResource());
    missing.instance->play(1.0f);
    EXPECT_EQ(missing.instance->getState(), SoundEffectInstance::STATE_STOPPED);
    EXPECT_FLOAT_EQ(missing.instance->getDuration(), 0.0f);

    // optimize lets go of direct sounds no instance shares; the entries stay.
    receiver.instance.reset();
    sound->optimize(false);
    // The count is still one, so the request for absent.wav left no entry behind.
    ASSERT_EQ(sound->mDirectSounds.size(), 1u);
    EXPECT_FALSE(sound->mDirectSounds[0].resource);
    // The manager lives until TearDown, but the receiver of this callback ends with the test body.
    sound->mSubtitleCallback.reset();
}

TEST_F(SoundFixture, WavOutputHoldsAOneSecondToneAtTheGroupsLevel)
{
    PondleTest::TempDir out;
    const std::string path = out.file("mix.wav");
    // Replaces the silent output chosen in SetUp, so it has to come before start.
    setenv("AUDIOKIT_OUTPUT", "wav", 1);
    setenv("AUDIOKIT_WAV_PATH", path.c_str(), 1);
    SoundManager* sound = start();
    sound->setSoundVolume(0.5f);
    sound->playSoundSpecific(4, 0, 1.0f);  // a one-second tone of peak 0.5 through "SFX"
    // 90 steps of 1/60 s make 1.5 s, or 800 mixed frames a step at 48000 per second. That leaves
    // half a second after the tone in which to check for silence.
    for (int frame = 0; frame < 90; ++frame)  // 1.5 s of frames
    {
        sound->mSystem->advanceClock(1.0 / 60.0);
        sound->update(1.0f / 60.0f);
    }
    SoundManager::teardown();  // closes the file

    const std::vector<int16_t> mix = PondleTest::readMixFile(path);
    // The file holds two interleaved channels, so 72000 frames are 144000 samples. The lambda
    // below reads the left one, at even positions, and scales it to about -1 to 1.
    ASSERT_EQ(mix.size(), std::size_t(RATE * 3 / 2) * 2u);
    auto sample = [&mix](std::size_t frame) { return mix[2 * frame] / 32767.0; };
    double sum = 0.0;
    double peakValue = 0.0;
    // A 441 Hz tone completes whole cycles in one second, so its RMS is the peak divided by
    // sqrt(2): 0.25 / 1.414 is about 0.177.
    for (std::size_t frame = 0; frame < std::size_t(RATE); ++frame)
    {
        sum += sample(frame) * sample(frame);
        peakValue = std::max(peakValue, std::fabs(sample(frame)));
    }
    // Peak 0.5 at group volume 0.5: 0.25 peak, 0.25 / sqrt(2) RMS, over the whole first second.
    EXPECT_NEAR(std::sqrt(sum / RATE), 0.25 / std::sqrt(2.0), 0.002);
    EXPECT_NEAR(peakValue, 0.25, 0.002);
    // The last 12000 frames of the tone are measured on their own, since a fade or an early end
    // shows more clearly here than in the average over the whole second.
    double lastQuarter = 0.0;
    for (std::size_t frame = std::size_t(RATE * 3 / 4); frame < std::size_t(RATE); ++frame)
        lastQuarter += sample(frame) * sample(frame);
    EXPECT_NEAR(std::sqrt(lastQuarter / (RATE / 4)), 0.25 / std::sqrt(2.0), 0.003);
    // The check begins at frame 48001, which leaves out the one right after the tone; from there
    // on the output must be exactly zero, not just quiet.
    for (std::size_t frame = std::size_t(RATE) + 1; frame < std::size_t(RATE * 3 / 2); ++frame)
        ASSERT_EQ(sample(frame), 0.0) << frame;
}
