// The game-transition screen's three frames and its unload, and the loading overlay drawn from its layout.
#include <Pondle/Screens/Screen_GameTransition.h>
#include <Pondle/Screens/Screen_LoadingOverlay.h>

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "GLTestFixture.h"
#include "ImageFiles.h"
#include "LogCapture.h"
#include "MemoryFileHandler.h"
#include "ScreenManagerState.h"

using Kelvane::Color;
using Kelvane::Vector2;

namespace PondleTest
{
    // Counts the broadcasts that a game transition is done and ignores other messages. It returns
    // false for each message, counted or not.
    class DoneListener : public Kelvane::MessageReceiver
    {
    public:
        DoneListener() : MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            if (message.mID == Pondle::MID_NotifyGameTransitionDone)
                ++count;
            return false;
        }
        int count = 0;
    };

    // Returns an entered screen that the caller owns; both callers put it in a unique_ptr. A
    // negative `unload` leaves the property out altogether, so -1 tests a missing key while 0
    // tests an explicit zero. The properties are loaded before enter().
    Pondle::Screen_GameTransition* enteredTransitionScreen(int unload)
    {
        auto* screen = new Pondle::Screen_GameTransition();
        Kelvane::PropertyList properties;
        if (unload >= 0)
            properties.setValueForKey("UnloadCharacters", Kelvane::Property(unload));
        screen->loadPropertyList(properties);
        screen->enter();
        return screen;
    }

    // The 16 colours must match the 4 by 4 size. With a single colour, any point sampled from the
    // stretched picture gives the same value.
    std::string solidLayoutPicture(const Color& colour)
    {
        return encodePNG(4, 4, std::vector<Color>(16, colour));
    }
}

TEST(GameTransitionScreenTest, ItCarriesItsOwnIdAndUnloadsOnlyWhenAskedOnTheThirdFreeUpdate)
{
    PondleTest::resetScreenManagerState();
    // The log threshold is global, so it is saved here and put back after the loop. The checks in
    // between are EXPECTs: a failing ASSERT would return early and leave the threshold at FATAL.
    const int savedSeverity = Kelvane::Logger::mMinimalSeverityToLog;
    Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
    const struct
    {
        int unload;
        // Just the value 1 asks for the unload. The row with 2 shows that not every non-zero value
        // counts as yes, and -1 stands for no property.
        int broadcasts;
    } cases[] = {{1, 1}, {-1, 0}, {0, 0}, {2, 0}};
    for (const auto& c : cases)
    {
        // A new listener for each row starts its count at 0.
        PondleTest::DoneListener listener;
        std::unique_ptr<Pondle::Screen_GameTransition> screen(PondleTest::enteredTransitionScreen(c.unload));
        EXPECT_EQ(screen->mName, static_cast<unsigned int>(Pondle::ST_GAME_TRANSITION_SCREEN));

        // While a screen transition runs, the screen does not count.
        Kelvane::ScreenManager::mTransitions.push_back(new Kelvane::Transition());
        // Four updates are one more than the screen needs to finish, so a screen that counted
        // during a transition would be caught.
        for (int i = 0; i < 4; ++i)
            screen->update(0.016f, true);
        EXPECT_EQ(screen->getFrameCount(), 0) << c.unload;
        // Removes the running transition, so the updates from here on are free ones and count.
        PondleTest::resetScreenManagerState();

        screen->update(0.016f, true);
        screen->update(0.016f, true);
        EXPECT_EQ(listener.count, 0) << c.unload;
        screen->update(0.016f, true);
        EXPECT_EQ(listener.count, c.broadcasts) << "on the third update, unload " << c.unload;
        // Three further updates must neither broadcast again nor raise the frame count, which
        // stops at 3.
        for (int i = 0; i < 3; ++i)
            screen->update(0.016f, true);
        EXPECT_EQ(listener.count, c.broadcasts) << "once only, unload " << c.unload;
        EXPECT_EQ(screen->getFrameCount(), 3);
        // The helper entered the screen by hand, so it is also left by hand before the unique_ptr
        // deletes it.
        screen->exit();
    }
    Kelvane::Logger::mMinimalSeverityToLog = savedSeverity;
}

class TransitionScreenDrawingTest : public PondleTest::GLTestFixture
{
protected:
    // The base set-up comes first because the blending call needs its GL context. Making the
    // screen size equal to the framebuffer lets layout fractions map directly to pixels: 0.5 0.5
    // is the pixel drawnCentre reads.
    void SetUp() override
    {
        GLTestFixture::SetUp();
        Kelvane::ScreenCoord::sScreenSize = Vector2(WIDTH, HEIGHT);
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        mFiles.add("/Pondle/Textures/layout_green.png", PondleTest::solidLayoutPicture(mGreen));
    }

    /// Draws every layer of `screen` onto a cleared framebuffer; the pixel at the screen's centre.
    Color drawnCentre(Kelvane::GameScreen& screen)
    {
        // Clearing to transparent black makes "nothing drawn" readable as mClear. The picture
        // stays in the framebuffer afterwards, so a test can read further pixels without drawing
        // again.
        clear(Color(0, 0, 0, 0));
        for (int layer = 0; layer < 3; ++layer)
            screen.draw(layer);
        return pixelAt(WIDTH / 2, HEIGHT / 2);
    }

    const Color mGreen{0, 255, 0, 255};
    const Color mClear{0, 0, 0, 0};
    PondleTest::MemoryFileHandler mFiles;
};

TEST_F(TransitionScreenDrawingTest, TheOverlayDrawsItsLayoutOnceLoadedAndAnOverlayWithoutOneStaysReady)
{
    // The label is half the screen in each direction around the centre, so it spans from a quarter
    // to three quarters. On a width of 320 that is 80 to 240, which leaves pixel (10, 10) outside.
    mFiles.add("/Pondle/Data/SN_LoadingOverlay.xml",
               R"(<Widgets><Widget type="WT_LABEL" id="1" pos="0.5 0.5" size="0.5 0.5"
                  texBGName="/Pondle/Textures/layout_green.png"/></Widgets>)");
    Pondle::Screen_LoadingOverlay overlay;
    // Drawing before enter() must be harmless and leave the framebuffer as cleared.
    EXPECT_EQ(drawnCentre(overlay), mClear) << "nothing before its layout";
    EXPECT_FALSE(overlay.isReady());
    overlay.enter();
    // An ASSERT, because the drawing checks below mean nothing without a loaded layout.
    ASSERT_TRUE(overlay.isReady());
    overlay.update(0.016f, true);
    EXPECT_TRUE(PondleTest::sameColor(mGreen, drawnCentre(overlay)));
    EXPECT_TRUE(PondleTest::sameColor(mClear, pixelAt(10, 10))) << "outside the layout's label";
    overlay.exit();

    // The same path now holds text that does not parse. A second overlay is used so that no
    // widgets from the first load can be drawn.
    mFiles.add("/Pondle/Data/SN_LoadingOverlay.xml", "not a layout");
    Pondle::Screen_LoadingOverlay broken;
    // The failed load is expected to log, so enter() runs inside the capture; the captured text is
    // not checked.
    PondleTest::loggedDuring([&] { broken.enter(); });
    EXPECT_TRUE(broken.isReady()) << "a layout that fails to load still lets the overlay run";
    EXPECT_EQ(drawnCentre(broken), mClear);
}

TEST_F(TransitionScreenDrawingTest, TheTransitionScreenShowsItsLayoutForThreeFramesOnly)
{
    mFiles.add("/Pondle/Data/SN_GameTransition.xml",
               R"(<Widgets><Widget type="WT_LABEL" id="1" pos="0.5 0.5" size="1 1"
                  texBGName="/Pondle/Textures/layout_green.png"/></Widgets>)");
    // A transition left over from another test would stop the frame count, and the layout would
    // never disappear.
    PondleTest::resetScreenManagerState();
    std::unique_ptr<Pondle::Screen_GameTransition> screen(PondleTest::enteredTransitionScreen(-1));
    // Each pass draws before it updates, so the layout is seen at counts 0, 1 and 2. The third
    // update brings the count to 3, and the draw after the loop must leave the screen empty.
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_TRUE(PondleTest::sameColor(mGreen, drawnCentre(*screen))) << "frame " << frame;
        screen->update(0.016f, true);
    }
    EXPECT_TRUE(PondleTest::sameColor(mClear, drawnCentre(*screen))) << "after the third frame";
}
