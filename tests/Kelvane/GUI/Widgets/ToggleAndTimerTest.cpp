/*
 * Checks an on/off switch and a button that counts its time down. In the tap fixtures a touch goes
 * through the manager to the widget, updates move the clock on, and what the widget reports is
 * taken from the recording screen. State between taps matters: a toggle busy with a delay or a
 * sound refuses touches, and the button reacts only when enabled and with time left. Drawing is
 * checked from queued quads, from the GL calls made and from pixels read back.
 */
#include <Kelvane/GUI/Widgets/Widget_TimedButton.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include <AudioKit/System.h>
#include <GLES/gl.h>

#include "GLCallCounter.h"
#include "GLTestFixture.h"
#include "ImageFiles.h"
#include "MemoryFileHandler.h"
#include "WidgetKit.h"
#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Sound/SoundManager.h>

using Kelvane::Color;
using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::WidgetManager;
using Kelvane::Widget_TimedButton;
using Kelvane::Widget_Toggle;
using PondleTest::NamedTexture;

// A 60 x 30 toggle at (100, 100), tapped through a manager.
class ToggleTaps : public ::testing::Test
{
protected:
    ToggleTaps() : manager(&screen, Vector2(320, 480)), toggle(new Widget_Toggle(1, Vector2(100, 100), Vector2(60, 30)))
    {
        manager.addWidget(toggle, 0);
    }
    // The manager owns the toggle and destroys it first, so no widget is left when the sound
    // manager is torn down.
    ~ToggleTaps() override
    {
        manager.clearAndDestroyAllWidgets();
        Kelvane::SoundManager::teardown();
    }

    // A tap (down, one update, up), then `after` seconds of updates in steps of 0.25 s; the events meanwhile.
    std::vector<std::string> tap(float after = 0.0f)
    {
        // The finger is down during one update of 0.25 s, which counts toward a running delay.
        // With after at 0 no update follows the release, so an event returned then was sent by the
        // time the finger lifted.
        manager.touchDown(1, Vector2(100, 100));
        manager.update(0.25f);
        manager.touchUp(1, Vector2(100, 100));
        for (float t = 0.0f; t < after; t += 0.25f)
            manager.update(0.25f);
        return screen.takeEvents();
    }

    PondleTest::RecordingScreen screen;
    WidgetManager manager;
    Widget_Toggle* toggle;
};

TEST_F(ToggleTaps, ATapFlipsAndReportsOnce)
{
    EXPECT_EQ(tap(1.0f), (std::vector<std::string>{"event:1:1"}));
    EXPECT_EQ(tap(), (std::vector<std::string>{"event:1:0"}));
    EXPECT_EQ(toggle->mTimeline.actions->getActionUnitsForTrack(0), 0) << "no delay, no sound: nothing queued";
    toggle->setEnabled(false);
    EXPECT_TRUE(tap(0.5f).empty());
    EXPECT_FALSE(toggle->mOn);
}

TEST_F(ToggleTaps, AResetDelayFlipsBackAndRefusesTapsMeanwhile)
{
    // Each tap spends 0.25 s plus its after time: 0.25, 0.75 and 1.5 s for the next three, 2.5 s
    // in all. The third lands at 1.0 s, within the delay, so its single event is the flip back and
    // not the tap.
    toggle->setResetDelay(2.0f);
    EXPECT_EQ(tap(), (std::vector<std::string>{"event:1:1"}));
    EXPECT_TRUE(tap(0.5f).empty()) << "refused while the delay runs";
    EXPECT_TRUE(toggle->mOn);
    // The flip back comes on the update after the 2 s have run.
    EXPECT_EQ(tap(1.25f), (std::vector<std::string>{"event:1:0"}));
    EXPECT_FALSE(toggle->mOn);
    EXPECT_EQ(tap(), (std::vector<std::string>{"event:1:1"})) << "idle again";

    // Zero and negative delays are both stored as -1, meaning no delay.
    for (float seconds : {0.0f, -5.0f})
    {
        toggle->setResetDelay(seconds);
        EXPECT_EQ(toggle->mResetDelay, -1.0f);
    }
}

TEST_F(ToggleTaps, WithASoundAndNoDelayItStaysFlippedAndWaitsForTheSound)
{
    setenv("AUDIOKIT_OUTPUT", "silent", 1);
    AudioKit::setOtherAudioPlaying(true); // the tap sound would not be heard: the toggle waits a second instead
    // With a sound group but no reset delay, the first two taps use up 1.0 s of updates, so the
    // third finds the toggle idle. The wait itself sends no event, as it leaves the state alone.
    toggle->mSoundGroup = 3;
    EXPECT_EQ(tap(), (std::vector<std::string>{"event:1:1"}));
    EXPECT_TRUE(tap(0.5f).empty()) << "busy for a second";
    EXPECT_EQ(tap(), (std::vector<std::string>{"event:1:0"})) << "after the wait it was still on, and a tap flips it";
    // These settings reach beyond the test and have to be undone. The checks above are EXPECTs,
    // which do not end the test on failure, so these lines still run; an ASSERT there could skip
    // them.
    AudioKit::setOtherAudioPlaying(false);
    unsetenv("AUDIOKIT_OUTPUT");
}

TEST_F(ToggleTaps, ItShowsTheImageOfItsStateAndCaptionsBesideIt)
{
    PondleTest::CodeFontScope fonts(SharedPtr<Texture>(new NamedTexture(9)));
    toggle->setTextureOn(SharedPtr<Texture>(new NamedTexture(1)));
    toggle->setTextureOff(SharedPtr<Texture>(new NamedTexture(2)));
    toggle->setFont("normal");
    toggle->mTextOn = "ON";   // 20 x 10
    toggle->mTextOff = "OFF"; // 30 x 10
    toggle->mAlign = Widget_Toggle::TA_LEFT_RIGHT;
    PondleTest::RecordingBatch batch;
    toggle->draw(&batch);
    EXPECT_EQ(PondleTest::queuedQuads(batch, 1).size(), 0u);
    ASSERT_EQ(PondleTest::queuedQuads(batch, 2).size(), 1u);
    const std::vector<PondleTest::QueuedQuad> glyphs = PondleTest::queuedQuads(batch, 9);
    // Both captions are drawn at once though the toggle is off, 2 + 3 glyphs, with "ON" queued
    // first: index 0 is its first glyph and index 4 the last of "OFF".
    ASSERT_EQ(glyphs.size(), 5u);
    // "ON" starts 16 points right of the switch (130 + 16); "OFF" ends 16 points left of it (70 - 16).
    EXPECT_FLOAT_EQ(glyphs[0].minX, 146.0f);
    EXPECT_FLOAT_EQ(glyphs[4].maxX, 54.0f);
    toggle->mOn = true;
    PondleTest::RecordingBatch on;
    toggle->draw(&on);
    EXPECT_EQ(PondleTest::queuedQuads(on, 1).size(), 1u);
}

// A timed button of 80 x 80 at (160, 240) with 10 s of full time.
class TimedCountdown : public ::testing::Test
{
protected:
    TimedCountdown() : manager(&screen, Vector2(320, 480)), button(new Widget_TimedButton(1, Vector2(160, 240), Vector2(80, 80)))
    {
        button->mMaxTime = 10.0f;
        manager.addWidget(button, 0);
    }
    ~TimedCountdown() override { manager.clearAndDestroyAllWidgets(); }

    void tap()
    {
        manager.touchDown(1, Vector2(160, 240));
        manager.touchUp(1, Vector2(160, 240));
    }

    PondleTest::RecordingScreen screen;
    WidgetManager manager;
    Widget_TimedButton* button;
};

TEST_F(TimedCountdown, TapsStartAndPauseAndTheButtonSwitchesOffWhenTheTimeIsUsed)
{
    tap();
    manager.update(0.5f);
    EXPECT_TRUE(screen.takeRets().empty()) << "switched off: the finger is refused";

    button->setEnabled(true);
    tap();
    manager.update(0.5f);
    EXPECT_TRUE(screen.takeRets().empty()) << "no time left: taken, nothing happens";

    button->mTimeRemaining = 3.0f;
    struct Row
    {
        bool tapFirst;
        bool pressed;
        float remaining;
        int64_t running;
    };
    // Each update takes 0.5 s off the 3.0 while the button runs. valInt is 1 after a starting tap,
    // 0 after the pausing one and 0 again once the time reaches 0. valFloat2 is the share of
    // mMaxTime, 2.5 / 10 = 0.25 in the first row.
    const Row rows[] = {
        {true, true, 2.5f, 1},  {false, false, 2.0f, 1}, {true, true, 1.5f, 0}, // the pause frame still counts
        {true, true, 1.0f, 1},  {false, false, 0.5f, 1}, {false, false, 0.0f, 0},
    };
    for (const Row& row : rows)
    {
        if (row.tapFirst)
            tap();
        manager.update(0.5f);
        const std::vector<Kelvane::Widget::WidgetActionRet> rets = screen.takeRets();
        ASSERT_EQ(rets.size(), 1u) << row.remaining;
        EXPECT_EQ(rets[0].valBool, row.pressed);
        EXPECT_FLOAT_EQ(rets[0].valFloat, row.remaining);
        EXPECT_FLOAT_EQ(rets[0].valFloat2, row.remaining / 10.0f);
        EXPECT_EQ(rets[0].valInt, row.running);
    }
    EXPECT_FALSE(button->mActive);
    manager.update(0.5f);
    EXPECT_TRUE(screen.takeRets().empty());
}

TEST_F(TimedCountdown, RimAndPieSpanTheRemainingAndTheElapsedTime)
{
    button->setActiveTexture(SharedPtr<Texture>(new NamedTexture(1)));
    button->setInactiveTexture(SharedPtr<Texture>(new NamedTexture(2)));
    button->setEnabled(true);
    button->mTimeRemaining = 2.5f;
    PondleTest::GLCallCounter gl;
    Kelvane::SpriteBatch batch;
    batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    button->draw(&batch);
    EXPECT_EQ(batch.getMode(), Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED) << "reopened after the flush";
    // Rim: 44 points, 90 degrees = 8 whole segments and one empty one; pie: 40 points, 270 degrees, turned half way.
    EXPECT_EQ(gl.countExactly("Scalef(44, -44, 1)"), 1);
    // Eight whole segments for 90 degrees make 11.25 degrees each; with the empty one, 9 triangles
    // of 3 vertices are 27. The pie's 270 degrees take 24 + 1 segments, so 75.
    EXPECT_EQ(gl.countExactly("DrawArrays(4, 0, 27)"), 1);
    EXPECT_EQ(gl.countExactly("Rotatef(180, 0, 0, 1)"), 1);
    EXPECT_EQ(gl.countExactly("Scalef(40, 40, 1)"), 1);
    EXPECT_EQ(gl.countExactly("DrawArrays(4, 0, 75)"), 1);

    // Switched off: only the inactive image, no rim, no pie.
    button->setEnabled(false);
    gl.clear();
    // The bind of the inactive image is counted before the batch.flush() below, so draw has
    // already sent it to GL itself. Rim and pie both use Scalef, so a count of zero rules out
    // both.
    button->draw(&batch);
    EXPECT_EQ(gl.count("Scalef"), 0);
    EXPECT_EQ(gl.countExactly("BindTexture(3553, 2)"), 1);
    EXPECT_EQ(gl.countExactly("BindTexture(3553, 1)"), 0);
    batch.flush();
}

class TimedButtonRendering : public PondleTest::GLTestFixture
{
};

TEST_F(TimedButtonRendering, ThePieDarkensTheElapsedPartAndTheRimRingsTheRest)
{
    PondleTest::ScreenSizeScope screen(Vector2(WIDTH, HEIGHT));
    PondleTest::MemoryFileHandler files;
    files.add("/Timed/white.png", PondleTest::encodePNG(4, 4, std::vector<Color>(16, Color::White)));
    Widget_TimedButton button(1, Vector2(160, 240), Vector2(80, 80));
    button.setActiveTexture(Kelvane::TextureManager::getManager()->getTexture("/Timed/white.png"));
    button.mMaxTime = 10.0f;
    button.mTimeRemaining = 2.5f;
    button.setEnabled(true);
    clear(Color(0, 0, 0, 0));
    Kelvane::SpriteBatch batch;
    batch.setDefaultProjectionMatrix();
    Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    button.draw(&batch);
    batch.flush();
    // The pie runs clockwise from the top for 270 degrees: the upper left quarter stays white.
    EXPECT_TRUE(PondleTest::sameColor(Color::White, pixelAt(145, 225)));
    const Color darkened = pixelAt(175, 255);
    EXPECT_NEAR(darkened.r, 102, 2);
    EXPECT_NEAR(pixelAt(145, 255).r, 102, 2);
    // The rim, 4 points beyond the button's circle, shows past the image's edges over the remaining quarter only
    // (counter-clockwise from the top).
    EXPECT_GT(pixelAt(118, 230).r, 40);
    EXPECT_GT(pixelAt(150, 198).r, 40);
    // These two points mirror the two above across the vertical centre line, about 43 points from
    // the centre, between the pie's 40 and the rim's 44. They lie beside the elapsed upper right
    // quarter and outside the image, so nothing may be drawn there.
    EXPECT_EQ(pixelAt(170, 198).a, 0);
    EXPECT_EQ(pixelAt(202, 230).a, 0);
}
