// Comic strips driven frame by frame: panels advancing on their own and on taps, transitions whose midpoint
// starts the next panel, one shake per panel, and sound groups heard in order on the audio kit's test clock.

#include <Kelvane/ScreenManagement/ComicStrip.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <AudioKit/AudioKit.h>
#include "ComicTransition.h"
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/CameraController.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include "WavBuilder.h"

using Kelvane::Camera;
using Kelvane::ComicStrip;
using Kelvane::Property;
using Kelvane::PropertyList;
using Kelvane::Rect;
using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::Vector2;

namespace
{
    const int COMIC_RATE = 48000;
    const float COMIC_DT = 0.05f;

    // Six sound groups, 1 to 6, each one short sound of a constant level proportional to its group.
    const std::string& comicSoundList()
    {
        static PondleTest::TempDir dir;
        static std::string path;
        if (path.empty())
        {
            std::string list = "<?xml version=\"1.0\"?>\n<SoundList>\n";
            for (int g = 1; g <= 6; ++g)
            {
                const std::string file = "Comic/sound" + std::to_string(g) + ".wav";
                const float level = 0.05f * static_cast<float>(g);
                dir.write(file, PondleTest::makeWav(COMIC_RATE, 1, COMIC_RATE / 10, [level](int, int) { return level; }));
                list += "  <Group id=\"" + std::to_string(g) + "\"><Sound filename=\"/" + file + "\"/></Group>\n";
            }
            list += "</SoundList>\n";
            dir.write("Comic/sounds.xml", list);
            Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
            files->setPlatformTags({""}, {".wav"});
            files->mDefaultHandler->addBasePath(dir.path(), 50);
            files->mFileMapper.discoverFilesOnDisk(dir.path());
            path = "/Comic/sounds.xml";
        }
        return path;
    }

    PropertyList comicPanel(std::initializer_list<std::pair<const char*, Property>> entries)
    {
        PropertyList properties;
        for (const auto& entry : entries)
            properties.setValueForKey(entry.first, entry.second);
        return properties;
    }

    // Movements of the camera that are shakes: dollies and zooms always run in pairs of one length.
    int comicShakesRunning(const Camera& camera)
    {
        return static_cast<int>(camera.getMovementCount()) - (camera.isAnimating() ? 2 : 0);
    }
}

class ComicStripTour : public testing::Test
{
protected:
    void SetUp() override
    {
        Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
        ComicTest::registerTestTransition();
    }

    void TearDown() override
    {
        ComicTest::unregisterTestTransition();
        if (mSound)
        {
            Kelvane::SoundManager::teardown();
            unsetenv("AUDIOKIT_OUTPUT");
            unsetenv("AUDIOKIT_CLOCK");
        }
    }

    void startSound()
    {
        setenv("AUDIOKIT_OUTPUT", "silent", 1);
        setenv("AUDIOKIT_CLOCK", "manual", 1);
        const std::string& list = comicSoundList();
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
        ASSERT_TRUE(Kelvane::SoundManager::getInstancePtr()->init(list, COMIC_RATE));
        Kelvane::Logger::mMinimalSeverityToLog = 0;
        mSound = true;
    }

    // One frame: the strip, then as much mixing as the frame lasts. Notes shakes that begin and sounds heard.
    bool frame(ComicStrip& strip)
    {
        const bool done = strip.update(COMIC_DT);
        const int shakes = comicShakesRunning(*strip.getCamera());
        if (shakes > mShakesBefore)
            ++mShakesStarted;
        mShakesBefore = shakes;
        mLargestShakeOffset = std::max(mLargestShakeOffset, std::fabs(strip.getCamera()->getPosition().y));

        if (mSound)
        {
            AudioKit::System* system = Kelvane::SoundManager::getInstancePtr()->mSystem;
            EXPECT_EQ(system->advanceClock(COMIC_DT), AudioKit::RESULT_OK);
            std::vector<float> mixed;
            system->takeMixedAudio(mixed);
            float peak = 0.0f;
            for (float v : mixed)
                peak = std::max(peak, std::fabs(v));
            // A sound begins where the level rises from silence or changes to another plateau.
            if (peak > 0.01f && (mLastPeak <= 0.01f || std::fabs(peak - mLastPeak) > 0.02f))
                mHeard.push_back(peak);
            mLastPeak = peak;
        }
        return done;
    }

    // Runs frames until `until` holds (checked after each), at most `limit` seconds; returns the seconds run.
    template <typename Condition>
    float runUntil(ComicStrip& strip, Condition until, float limit)
    {
        float elapsed = 0.0f;
        while (elapsed < limit)
        {
            frame(strip);
            elapsed += COMIC_DT;
            if (until())
                break;
        }
        return elapsed;
    }

    void runFor(ComicStrip& strip, float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / COMIC_DT));
        for (int i = 0; i < frames; ++i)
            frame(strip);
    }

    bool mSound = false;
    int mShakesBefore = 0;
    int mShakesStarted = 0;
    float mLargestShakeOffset = 0.0f;
    float mLastPeak = 0.0f;
    std::vector<float> mHeard;
};

TEST_F(ComicStripTour, APanelWithoutKeysGlidesFiveSecondsOverTheWholeScreen)
{
    ComicStrip strip;
    strip.addPanel(SharedPtr<Texture>(), PropertyList());
    EXPECT_EQ(strip.getCurrent(), 0);
    ASSERT_TRUE(strip.handleTouch()); // the owner starts the first panel
    EXPECT_EQ(strip.getCurrent(), 1);
    EXPECT_EQ(strip.getCamera()->getPosition(), Vector2(160.0f, 0.0f));
    EXPECT_EQ(strip.getCamera()->getSize(), Vector2(320.0f, 480.0f));

    runFor(strip, 4.9f);
    EXPECT_FALSE(strip.getController()->isIdle()) << "still gliding before five seconds";
    const float rest = runUntil(strip, [&] { return strip.getController()->isIdle(); }, 1.0f);
    EXPECT_LE(rest, 0.4f);
    EXPECT_TRUE(strip.update(COMIC_DT)) << "the only panel has started and the camera has stopped";
    EXPECT_EQ(mShakesStarted, 0);
    EXPECT_EQ(strip.getCamera()->getPosition(), Vector2(160.0f, 0.0f));
    EXPECT_FALSE(strip.advancePanel());
    EXPECT_FALSE(strip.handleTouch());
}

TEST_F(ComicStripTour, SixPanelsAdvanceOnTouchesShakeOnceAndPlayTheirSoundsInOrder)
{
    startSound();
    ASSERT_FALSE(HasFatalFailure());

    ComicStrip strip;
    const Rect wide(-40.0f, 10.0f, 400.0f, 600.0f);
    const Rect close(20.0f, -30.0f, 160.0f, 240.0f);
    // 0: two sounds, ends on its own.
    strip.addPanel(SharedPtr<Texture>(),
                   comicPanel({{"StartRect", Property(wide)}, {"EndRect", Property(close)}, {"PrePause", 0.2f},
                               {"Duration", 1.0f}, {"PostPause", 0.3f}, {"SoundIndex0", 1}, {"SoundDelay0", 0.0f},
                               {"SoundIndex1", 2}, {"SoundDelay1", 0.4f}}));
    // 1: one sound, cut short by a tap.
    strip.addPanel(SharedPtr<Texture>(),
                   comicPanel({{"Duration", 3.0f}, {"SoundIndex0", 3}, {"SoundDelay0", 0.1f}}));
    // 2: left through a transition; its second sound comes too late to be heard.
    strip.addPanel(SharedPtr<Texture>(),
                   comicPanel({{"Duration", 3.0f}, {"Transition", static_cast<int>(ComicTest::TEST_TRANSITION_ID)},
                               {"TransitionLength", 0.4f}, {"SoundIndex0", 4}, {"SoundDelay0", 0.2f},
                               {"SoundIndex1", 6}, {"SoundDelay1", 5.0f}}));
    // 3: shakes once, sound at its start, ends on its own.
    strip.addPanel(SharedPtr<Texture>(),
                   comicPanel({{"PrePause", 0.2f}, {"Duration", 1.0f}, {"PostPause", 0.3f}, {"CameraShake", 2},
                               {"CameraShakeDelay", 0.3f}, {"SoundIndex0", 5}}));
    // 4: no keys at all (a five-second glide), cut short by a tap.
    strip.addPanel(SharedPtr<Texture>(), PropertyList());
    // 5: the last one.
    strip.addPanel(SharedPtr<Texture>(),
                   comicPanel({{"Duration", 0.5f}, {"SoundIndex0", 6}, {"SoundDelay0", 0.1f}}));
    ASSERT_EQ(strip.getCount(), 6);

    // Panel 0 opens on its start view: the panel centre (160, 0) plus the rectangle's position.
    ASSERT_TRUE(strip.handleTouch());
    EXPECT_EQ(strip.getCamera()->getPosition(), Vector2(120.0f, 10.0f));
    EXPECT_EQ(strip.getCamera()->getSize(), Vector2(400.0f, 600.0f));
    const float panel0 = runUntil(strip, [&] { return strip.getCurrent() == 2; }, 3.0f);
    EXPECT_EQ(strip.getCurrent(), 2) << "panel 0 moves on by itself";
    EXPECT_GE(panel0, 1.5f);
    EXPECT_LE(panel0, 1.9f);
    // Panel 1 starts on the full screen around its own centre (480, 0).
    EXPECT_EQ(strip.getCamera()->getPosition(), Vector2(480.0f, 0.0f));

    runFor(strip, 0.5f);
    EXPECT_EQ(strip.getCurrent(), 2);
    EXPECT_TRUE(strip.handleTouch()) << "a tap during the glide";
    EXPECT_EQ(strip.getCurrent(), 3) << "panel 1 has no transition: panel 2 starts at once";
    EXPECT_EQ(strip.getTransition(), nullptr);

    runFor(strip, 0.5f);
    EXPECT_TRUE(strip.handleTouch());
    EXPECT_NE(strip.getTransition(), nullptr) << "panel 2 is left through its transition";
    EXPECT_EQ(strip.getCurrent(), 3);
    const float toMidpoint = runUntil(strip, [&] { return strip.getCurrent() == 4; }, 1.0f);
    EXPECT_NEAR(toMidpoint, 0.2f, 0.06f) << "panel 3 starts at the transition's midpoint";
    EXPECT_NE(strip.getTransition(), nullptr) << "and the transition goes on uncovering it";
    EXPECT_EQ(strip.getFirstSound(), 5) << "panels 0 to 2 hold five sound entries";
    runUntil(strip, [&] { return strip.getTransition() == nullptr; }, 1.0f);
    EXPECT_EQ(strip.getTransition(), nullptr);
    EXPECT_EQ(ComicTest::testTransitionsMade(), 1);

    runUntil(strip, [&] { return strip.getCurrent() == 5; }, 3.0f);
    EXPECT_EQ(strip.getCurrent(), 5) << "panel 3 moves on by itself";
    EXPECT_EQ(mShakesStarted, 1);
    EXPECT_GT(mLargestShakeOffset, 0.1f) << "the shake moved the camera";

    runFor(strip, 1.0f);
    EXPECT_EQ(strip.getCurrent(), 5) << "panel 4 glides for five seconds";
    EXPECT_TRUE(strip.handleTouch());
    EXPECT_EQ(strip.getCurrent(), 6);
    EXPECT_EQ(strip.getFirstSound(), 6);

    bool done = false;
    for (int i = 0; i < 40 && !done; ++i)
        done = frame(strip);
    EXPECT_TRUE(done);
    EXPECT_EQ(strip.getCurrent(), 6);
    EXPECT_EQ(mShakesStarted, 1) << "one shake in the whole strip";

    // Heard in panel order: groups 1 to 6 (levels 0.05 x group, in the mixer's common gain); the late sound of
    // panel 2 was skipped with its panel.
    ASSERT_EQ(mHeard.size(), 6u);
    for (size_t i = 0; i < mHeard.size(); ++i)
        EXPECT_NEAR(mHeard[i] / mHeard[0], static_cast<float>(i + 1), 0.05f) << "sound " << i;
}

TEST_F(ComicStripTour, ATapDuringATransitionSkipsTheRestOfItWithoutSkippingAPanel)
{
    // Three panels, the first two left through a transition of 0.4 s whose midpoint comes at 0.2 s.
    const struct
    {
        const char* what;
        float tapAfter; // seconds into the transition
        int current;    // panels started after the tap
    } cases[] = {
        {"while covering: the next panel starts at once", 0.1f, 2},
        {"while uncovering: the panel that started shows uncovered", 0.3f, 2},
    };
    for (const auto& c : cases)
    {
        ComicStrip strip;
        for (int i = 0; i < 3; ++i)
            strip.addPanel(SharedPtr<Texture>(),
                           comicPanel({{"Duration", 2.0f},
                                       {"Transition", static_cast<int>(ComicTest::TEST_TRANSITION_ID)},
                                       {"TransitionLength", 0.4f}}));
        ASSERT_TRUE(strip.handleTouch());
        runFor(strip, 0.5f);
        ASSERT_TRUE(strip.handleTouch()) << c.what; // a tap in the glide starts the first panel's transition
        ASSERT_NE(strip.getTransition(), nullptr) << c.what;
        runFor(strip, c.tapAfter);

        EXPECT_TRUE(strip.handleTouch()) << c.what;
        EXPECT_EQ(strip.getTransition(), nullptr) << c.what;
        EXPECT_EQ(strip.getCurrent(), c.current) << c.what;
        EXPECT_EQ(strip.getCamera()->getPosition(), Vector2(480.0f, 0.0f)) << c.what << ": on panel 1";
        runFor(strip, 0.5f);
        EXPECT_EQ(strip.getCurrent(), c.current) << c.what << ": and it runs its own time";
    }
}
