// The intro comic: panels advance on their own and on taps, a tap in a transition skips to the next panel, and
// every way out happens once.
#include <Pondle/Screens/Screen_ComicStrip.h>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/ScreenManagement/ComicStrip.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "GLTestFixture.h"
#include "MemoryFileHandler.h"
#include "ScreenManagerState.h"

using Kelvane::Vector2;

namespace PondleTest
{
    class ComicStripScreenTest : public GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            resetScreenManagerState();
            Pondle::ScreenLoader::registerWithScreenManager();
            Kelvane::ScreenCoord::sScreenSize = Vector2(WIDTH, HEIGHT);
            mFiles.add("/Pondle/Data/SN_ComicStrip.xml",
                       R"(<Widgets><Widget type="WT_FINGER_CATCHER" id="0" pos="0.5 0.5" size="1 1"/></Widgets>)");
            screen.reset(new Pondle::Screen_ComicStrip());
            screen->enter();
        }
        void TearDown() override
        {
            screen.reset();
            resetScreenManagerState();
            GLTestFixture::TearDown();
        }

        void frames(float seconds, float dt = 0.1f)
        {
            for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
                screen->update(dt, true);
        }
        void tap()
        {
            screen->touchDown(1, Vector2(WIDTH / 2, HEIGHT / 2));
            screen->update(0.0f, true);
            screen->touchUp(1, Vector2(WIDTH / 2, HEIGHT / 2));
            screen->update(0.0f, true);
        }
        int panel() const { return screen->getStrip()->getCurrent(); }

        MemoryFileHandler mFiles;
        std::unique_ptr<Pondle::Screen_ComicStrip> screen;
    };
}

using PondleTest::ComicStripScreenTest;

TEST_F(ComicStripScreenTest, TheComicAdvancesOnItsOwnAndOnTaps)
{
    EXPECT_EQ(screen->getStrip()->getCount(), 8);
    EXPECT_EQ(panel(), 1) << "the first panel starts with the screen";
    // 4 s before the tour, 5 s of tour, 3 s held, then a 1.5 s fade whose midpoint starts the next panel.
    frames(12.5f);
    EXPECT_EQ(panel(), 1);
    frames(1.0f);
    ASSERT_EQ(panel(), 2);
    // A tap during the second panel's tour leaves it through its wipe.
    frames(1.0f);
    tap();
    EXPECT_NE(screen->getStrip()->getTransition(), nullptr);
    frames(0.5f);
    EXPECT_EQ(panel(), 3) << "a tap skips to the next panel";
    frames(3.5f);
    EXPECT_EQ(panel(), 4) << "and time moves on by itself";
    EXPECT_FALSE(screen->hasEnded());
}

TEST_F(ComicStripScreenTest, ATapDuringATransitionSkipsThatPanelNotTheComic)
{
    for (int i = 0; i < 150 && !screen->getStrip()->getTransition(); ++i)
        frames(0.1f);
    ASSERT_NE(screen->getStrip()->getTransition(), nullptr) << "the first panel fades out";
    ASSERT_EQ(panel(), 1);
    tap();
    EXPECT_FALSE(screen->hasEnded()) << "the comic goes on";
    EXPECT_EQ(panel(), 2) << "at once, with the rest of the fade skipped";
    EXPECT_EQ(screen->getStrip()->getTransition(), nullptr);
    frames(1.0f);
    EXPECT_EQ(panel(), 2);
}

TEST_F(ComicStripScreenTest, EveryWayOutHappensOnce)
{
    // Taps and time together run through all eight panels; the end comes once, whichever comes first.
    for (int i = 0; i < 40 && !screen->hasEnded(); ++i)
    {
        tap();
        frames(1.0f);
    }
    ASSERT_TRUE(screen->hasEnded());
    const std::size_t queuedAtEnd = Kelvane::ScreenManager::mPrepList.size();
    tap();
    frames(5.0f);
    screen->endStrip();
    EXPECT_EQ(Kelvane::ScreenManager::mPrepList.size(), queuedAtEnd) << "nothing more is opened";

    screen->backKeyPressed();
    screen->backKeyPressed();
    EXPECT_EQ(Kelvane::ScreenManager::mPrepList.size(), queuedAtEnd + 1) << "back pops once";
}
