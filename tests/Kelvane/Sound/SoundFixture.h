/*
 * Prepares a sound manager that tests can drive by hand, with a silent output and a clock that
 * moves only when told. The content folder and its sound list are built on first use and shared by
 * the whole program, while SetUp and TearDown reset process-wide state such as the environment
 * variables, the language and the log severity. A test calls start, makes or plays instances, then
 * calls run to mix a stretch of time and reads the samples with level or peak. A test that needs
 * another output or language sets it before start, because that call brings the manager up.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <AudioKit/AudioKit.h>

#include "MixedAudio.h"
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include "TempDir.h"
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Core/Logger.h>
#include "WavBuilder.h"

// A content folder built once per test program and known to the file manager, with a sound list that has a
// missing file, looping and always-in-memory groups, a voice group with a French folder, and music.
class SoundFixture : public ::testing::Test
{
protected:
    static constexpr int RATE = 48000;

    // Writes a mono file whose samples are all equal, so one mixed sample shows the gain directly:
    // value 0.5 at volume 0.5 reads 0.25 anywhere in the sound. The length is cut to whole frames;
    // 0.25 s gives 12000.
    static std::string constantWav(double seconds, float value)
    {
        return PondleTest::makeWav(RATE, 1, int(seconds * RATE), [value](int, int) { return value; });
    }

    static const std::string& contentRoot()
    {
        static PondleTest::TempDir dir;
        static bool built = false;
        // The file manager is a singleton that outlives a single test, so without this guard each
        // test would register the same folder again.
        if (!built)
        {
            built = true;
            dir.write("Pondle/Audio/SFX/one.wav", constantWav(0.5, 0.5f));
            dir.write("Pondle/Audio/SFX/three.wav", constantWav(0.25, 0.25f));
            dir.write("Pondle/Audio/SFX/loop.wav", constantWav(0.1, 0.3f));
            dir.write("Pondle/Audio/SFX/tone.wav", PondleTest::makeToneWav(RATE, 1, 1.0, 441.0, 0.5f));
            dir.write("Pondle/Audio/VO/hello.wav", constantWav(0.5, 0.6f));
            dir.write("Pondle/Audio/VO/fr/hello.wav", constantWav(0.75, 0.2f));
            dir.write("Pondle/Audio/VO/plainonly.wav", constantWav(0.25, 0.4f));
            dir.write("Pondle/Music/theme0.wav", constantWav(1.0, 0.1f));
            dir.write("Pondle/Music/theme1.wav", constantWav(1.0, 0.2f));
            dir.write("Pondle/Music/theme7.wav", constantWav(1.0, 0.4f));
            // two.wav, nothere.wav and theme9.wav are listed but never written, which gives groups
            // 1 and 6 and music group 9 their missing entries. Missing sounds are kept apart from
            // found ones, so index 1 of group 1 is three.wav, not two.wav.
            dir.write("Pondle/Data/sounds.xml",
                      "<?xml version=\"1.0\"?>\n"
                      "<SoundList>\n"
                      "  <Group id=\"1\">\n"
                      "    <Sound filename=\"/Pondle/Audio/SFX/one.wav\" volume=\"0.5\"/>\n"
                      "    <Sound filename=\"/Pondle/Audio/SFX/two.wav\"/>\n"
                      "    <Sound filename=\"/Pondle/Audio/SFX/three.wav\"/>\n"
                      "  </Group>\n"
                      "  <!-- loop words: only the yes/true family loops -->\n"
                      "  <Group id=\"2\" loop=\"Yes\"><Sound filename=\"/Pondle/Audio/SFX/loop.wav\"/></Group>\n"
                      "  <Group id=\"3\" loop=\"1\"><Sound filename=\"/Pondle/Audio/SFX/loop.wav\"/></Group>\n"
                      "  <Group id=\"4\" alwaysInMemory=\"false\"><Sound filename=\"/Pondle/Audio/SFX/tone.wav\"/></Group>\n"
                      "  <Group id=\"5\" isVO=\"1\">\n"
                      "    <Sound filename=\"/Pondle/Audio/VO/hello.wav\"/>\n"
                      "    <Sound filename=\"/Pondle/Audio/VO/plainonly.wav\"/>\n"
                      "  </Group>\n"
                      "  <Group id=\"6\"><Sound filename=\"/Pondle/Audio/SFX/nothere.wav\"/></Group>\n"
                      "  <Group><Sound filename=\"/Pondle/Audio/SFX/one.wav\"/></Group>\n"
                      "  <Music>\n"
                      "    <Group id=\"0\"><Track filename=\"/Pondle/Music/theme0.wav\"/></Group>\n"
                      "    <Group id=\"1\"><Track filename=\"/Pondle/Music/theme1.wav\"/></Group>\n"
                      "    <Group id=\"7\"><Track filename=\"/Pondle/Music/theme7.wav\"/></Group>\n"
                      "    <Group id=\"9\"><Track filename=\"/Pondle/Music/theme9.wav\"/></Group>\n"
                      "  </Music>\n"
                      "  <FolderMappings>\n"
                      "    <Mapping language=\"French\" folder=\"fr\"/>\n"
                      "    <Mapping language=\"Latin\" folder=\"la\"/>\n"
                      "  </FolderMappings>\n"
                      "</SoundList>\n");
            Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
            files->setPlatformTags({""}, {".wav"});
            files->mDefaultHandler->addBasePath(dir.path(), 50);
            // Discovery runs after the writes, so that it sees the finished folder.
            files->mFileMapper.discoverFilesOnDisk(dir.path());
        }
        return dir.path();
    }

    void SetUp() override
    {
        contentRoot();
        setenv("AUDIOKIT_OUTPUT", "silent", 1);
        setenv("AUDIOKIT_CLOCK", "manual", 1);
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
        Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
        AudioKit::setOtherAudioPlaying(false);
    }

    void TearDown() override
    {
        // The manager goes first, while the output variables it was started with are still set.
        Kelvane::SoundManager::teardown();
        Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
        Kelvane::TextManager::mSubtitles.clear();
        AudioKit::setOtherAudioPlaying(false);
        unsetenv("AUDIOKIT_OUTPUT");
        unsetenv("AUDIOKIT_CLOCK");
        unsetenv("AUDIOKIT_WAV_PATH");
        Kelvane::Logger::mMinimalSeverityToLog = 0;
    }

    Kelvane::SoundManager* start()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        // A failed init marks the test as failed but does not end it; the pointer is returned
        // either way.
        EXPECT_TRUE(sound->init("/Pondle/Data/sounds.xml", 16000));
        return sound;
    }

    /// Mixes `seconds` on the test clock and returns the left channel of it.
    static std::vector<float> run(double seconds) { return PondleTest::mixLeftChannel(seconds); }

    // The time counts from the start of this buffer, not of the sound: 0.1 is index 4800 of
    // whatever run returned. A time past the end makes at() throw.
    static float level(const std::vector<float>& left, double atSeconds)
    {
        return left.at(std::size_t(atSeconds * RATE));
    }

    static float peak(const std::vector<float>& left)
    {
        // An empty buffer gives 0, the same answer as silence.
        float best = 0.0f;
        for (float v : left)
            best = std::max(best, std::fabs(v));
        return best;
    }

    /// Receives instances from the group calls and keeps the last one.
    struct Receiver
    {
        void got(void* params)
        {
            auto* loaded = static_cast<Kelvane::SoundManager::SoundInstanceLoadedParameters*>(params);
            // Copying the shared pointer keeps the instance alive once the callback has returned;
            // params is read only during the call.
            instance = loaded->sound;
            ++calls;
            groupID = loaded->groupID;
            soundID = loaded->soundID;
            tag = loaded->userData.keyExists("tag") ? loaded->userData["tag"].asString() : "";
        }
        Kelvane::SharedPtr<Kelvane::SoundEffectInstance> instance;
        int calls = 0;
        int groupID = -1;
        int soundID = -1;
        std::string tag;
    };

    // The receiver is a local object, so the callback has to arrive before newSoundSpecific
    // returns, and the count of one checks that it did. Without a callback the result is a null
    // pointer.
    Kelvane::SharedPtr<Kelvane::SoundEffectInstance> instanceOf(int group, int index)
    {
        Receiver receiver;
        Kelvane::SoundManager::getInstancePtr()->newSoundSpecific(
            group, index, Kelvane::CreateMemberCallbackPtr(receiver, &Receiver::got), Kelvane::PropertyList());
        EXPECT_EQ(receiver.calls, 1);
        return receiver.instance;
    }
};
