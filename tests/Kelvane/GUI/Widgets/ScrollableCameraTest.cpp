/*
 * Pages a camera over four screens laid side by side and checks where drags, releases and
 * programmed moves leave it. The scroll position runs against the camera: page n lies at scroll
 * -768 x n and camera x 768 x n, so a finger moving left lowers the scroll and brings up later
 * pages. The pager goes from idle to dragging to settling and back to idle, and some tests write
 * its state, position and velocity directly to start from a chosen point. The camera, the dots and
 * the movable groups are brought up to date by manager.update(), so they are checked after an
 * update.
 */
#include <Kelvane/GUI/Widgets/Widget_ScrollableCamera.h>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "WidgetKit.h"
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>

using Kelvane::Camera;
using Kelvane::FingerInfo;
using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::WidgetManager;
using Kelvane::Widget_Group;
using Kelvane::Widget_ScrollableCamera;
using PondleTest::NamedTexture;

// On a 768 x 1024 screen, four pages one screen apart (x 0, 768, 1536, 2304), each with a dot.
class CameraPaging : public ::testing::Test
{
protected:
    CameraPaging()
        : screenSize(Vector2(768, 1024)), manager(&screen, Vector2(768, 1024)),
          pager(new Widget_ScrollableCamera(1, Vector2(384, 512), Vector2(768, 1024))),
          camera(Vector2(0, 512), Vector2(768, 1024)), active(new NamedTexture(1)), inactive(new NamedTexture(2))
    {
        manager.addWidget(pager, 0);
        // The pager works on the fixture's own camera, so the tests can read from it where the
        // view has gone.
        pager->initCamera(&camera);
        pager->setPaginationTextures(active, inactive);
        for (int i = 0; i < 4; ++i)
        {
            Widget_Group* page = new Widget_Group(10 + i, Vector2(768.0f * i, 512), Vector2(768, 1024));
            manager.addWidget(page, 0);
            pager->addGroup(page, true);
        }
    }
    // The camera is declared after the manager and is destroyed before it. Clearing the widgets
    // here makes sure that the pager is gone while its camera still exists.
    ~CameraPaging() override { manager.clearAndDestroyAllWidgets(); }

    // Scroll position of page position `percentage` between two pages.
    static float between(float percentage) { return -768.0f * percentage; }

    // Releases a drag at `percentage` moving with `velocity`; the page it settles on.
    int releaseAt(float percentage, float velocity)
    {
        // The update runs in the idle state so that the pager takes in the new position without
        // settling. The velocity is set after it, directly before the release, so the release sees
        // exactly the value passed in.
        pager->mState = Widget_ScrollableCamera::SC_IDLE;
        pager->mScrollPos = between(percentage);
        manager.update(0.1f);
        pager->mState = Widget_ScrollableCamera::SC_DRAGGING;
        pager->mVelocity = velocity;
        pager->releaseFingerUp(1, nullptr);
        return pager->mTargetIndex;
    }

    // A finger at `viewX` in the view, shifted into the camera's world as the screens shift their touches.
    Vector2 shifted(float viewX) const { return Vector2(viewX + camera.getPosition().x - 384.0f, 500.0f); }

    // Counts the updates including the one that reaches idle, so the least it returns is 1; -1
    // means that the pager was still moving after 400.
    int updatesUntilIdle(float dt)
    {
        for (int i = 1; i <= 400; ++i)
        {
            manager.update(dt);
            if (pager->mState == Widget_ScrollableCamera::SC_IDLE)
                return i;
        }
        return -1;
    }

    PondleTest::ScreenSizeScope screenSize;
    PondleTest::RecordingScreen screen;
    WidgetManager manager;
    Widget_ScrollableCamera* pager;
    Camera camera;
    SharedPtr<Texture> active;
    SharedPtr<Texture> inactive;
};

TEST_F(CameraPaging, ReleasesSettleOnTheNextPageInTheDirectionOfMotion)
{
    // A negative velocity heads for later pages. Direction wins over nearness: 1.2 moving on goes
    // to 2, 1.8 moving back goes to 1. At rest the nearest page is taken, 1.6 to 2, and beyond
    // either end the target stays within pages 0 to 3.
    EXPECT_EQ(releaseAt(1.2f, -100), 2);
    EXPECT_EQ(releaseAt(1.8f, 100), 1);
    EXPECT_EQ(releaseAt(1.6f, 0), 2);
    EXPECT_EQ(releaseAt(3.2f, -100), 3);
    EXPECT_EQ(releaseAt(-0.4f, 100), 0);
    EXPECT_GT(updatesUntilIdle(1.0f / 60.0f), 1);
    EXPECT_EQ(pager->getCurrentIndex(), 0);
    EXPECT_FLOAT_EQ(pager->mScrollPos, 0.0f);
}

TEST_F(CameraPaging, SettlingLandsOnThePageAndMovesTheCameraDotsAndGroups)
{
    Widget_Group* banner = new Widget_Group(30, Vector2(100, 900), Vector2(10, 10));
    manager.addWidget(banner, 0);
    pager->addMovableGroup(banner);
    releaseAt(1.3f, -50);
    EXPECT_GT(updatesUntilIdle(1.0f / 60.0f), 2);
    EXPECT_EQ(pager->getCurrentIndex(), 2);
    EXPECT_FLOAT_EQ(pager->getCurrentIndexPercentage(), 2.0f);
    // One more update after the pager has become idle, before the camera, the banner and the dots
    // are read.
    manager.update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(camera.getPosition().x, 1536.0f);
    EXPECT_FLOAT_EQ(camera.getPosition().y, 512.0f);
    EXPECT_FLOAT_EQ(banner->getLocalPosition2D().x, 100.0f + 1536.0f); // the same place on screen
    ASSERT_EQ(pager->mDots.size(), 4u);
    EXPECT_EQ(pager->mDots[2]->getTexture(0).get(), active.get());
    EXPECT_EQ(pager->mDots[1]->getTexture(0).get(), inactive.get());
    EXPECT_EQ(pager->mDots[2]->getWidgetNameAsInt(), 5002);
    // Taking off the camera's 1536 gives the dot's place on the screen, which must still be its
    // home: the dots travel with the camera and so seem to stand still.
    EXPECT_FLOAT_EQ(pager->mDots[2]->getWorldPosition2D().x - 1536.0f, static_cast<float>(pager->mDotHomeX[2]));
}

TEST_F(CameraPaging, TimedMovesWinOverDragsAndJumpsWaitForIdle)
{
    pager->mState = Widget_ScrollableCamera::SC_DRAGGING;
    // Six updates of 0.1 s cover the 0.5 s of the move. It ends on page 3, at -3 x 768 = -2304,
    // although the pager was in the dragging state when it was asked for.
    pager->setIndex(3, 0.5f);
    for (int i = 0; i < 6; ++i)
        manager.update(0.1f);
    EXPECT_EQ(pager->mState, Widget_ScrollableCamera::SC_IDLE);
    EXPECT_FLOAT_EQ(pager->mScrollPos, -2304.0f);
    EXPECT_EQ(pager->getCurrentIndex(), 3);

    releaseAt(2.5f, 0);
    ASSERT_EQ(pager->mState, Widget_ScrollableCamera::SC_SETTLING);
    // A time of 0 asks for a jump. The same kind of call works further down, once the pager is
    // idle, and takes effect with the next update.
    pager->setIndex(0, 0.0f); // ignored while settling
    manager.update(0.016f);
    EXPECT_EQ(pager->mState, Widget_ScrollableCamera::SC_SETTLING);
    updatesUntilIdle(0.016f);
    pager->setIndex(1, 0.0f);
    manager.update(0.016f);
    EXPECT_FLOAT_EQ(pager->mScrollPos, -768.0f);
    EXPECT_EQ(pager->getCurrentIndex(), 1);
}

TEST_F(CameraPaging, BeforeTheFirstPageDragsGoAtHalfSpeed)
{
    FingerInfo finger{FingerInfo::FS_NEW, Vector2(100, 500), Vector2(100, 500), nullptr};
    pager->acceptNewFingerDown(1, &finger);
    finger.position = Vector2(129, 500); // under the threshold of 30 from the down point
    EXPECT_FALSE(pager->acceptNewFingerEntered(1, &finger));
    FingerInfo taken{FingerInfo::FS_MOVED, Vector2(131, 500), Vector2(100, 500), nullptr};
    ASSERT_TRUE(pager->acceptNewFingerEntered(1, &taken));
    // The drag counts from 131, where the pager took the finger over, so this is a move of 768.
    taken.position = Vector2(131 + 768, 500);
    pager->releaseFingerMoved(1, &taken);
    EXPECT_FLOAT_EQ(pager->mScrollPos, 384.0f); // half of the finger's 768
    manager.update(0.1f);
    // Half a page before the first one already reads as -1 and not as -0.5, while the camera goes
    // the plain 384 to the left.
    EXPECT_FLOAT_EQ(pager->getCurrentIndexPercentage(), -1.0f);
    EXPECT_FLOAT_EQ(camera.getPosition().x, -384.0f);

    pager->mCameraLocked = true;
    // The finger returns to its take-over point, so the scroll position changes while the lock
    // holds the camera.
    taken.position = Vector2(131, 500);
    pager->releaseFingerMoved(1, &taken);
    manager.update(0.1f);
    EXPECT_FLOAT_EQ(camera.getPosition().x, -384.0f); // locked: the camera stays
    EXPECT_NE(pager->getCurrentIndexPercentage(), -1.0f);
}

// The camera moves under a dragging finger: the drag follows the finger in the view, on whatever page the view
// shows, and the release goes on in its direction.
TEST_F(CameraPaging, DragsFollowTheFingerInTheViewOnEveryPage)
{
    pager->setIndex(2, 0.0f);
    manager.update(1.0f / 60.0f);
    ASSERT_FLOAT_EQ(camera.getPosition().x, 1536.0f);
    manager.touchDown(1, shifted(600.0f));
    manager.update(1.0f / 60.0f);
    // The first step of 40 passes the threshold and hands the finger to the pager at 560; the way
    // from there to 200 makes the 360 expected below.
    for (float x = 560.0f; x >= 200.0f; x -= 40.0f)
    {
        manager.touchMoved(1, shifted(x), shifted(x + 40.0f));
        manager.update(1.0f / 60.0f);
    }
    ASSERT_NE(pager->mFinger, nullptr) << "the widget took the finger once it had moved past the threshold";
    EXPECT_FLOAT_EQ(pager->mScrollPos, -1536.0f - 360.0f); // the finger's way after the take-over
    EXPECT_FLOAT_EQ(camera.getPosition().x, 1896.0f);
    manager.touchUp(1, shifted(200.0f));
    updatesUntilIdle(1.0f / 60.0f);
    // The drag ended at 1896 / 768, about page 2.47. Page 2 is nearer, but the motion carries it
    // on to 3.
    EXPECT_EQ(pager->getCurrentIndex(), 3);

    manager.touchDown(2, shifted(100.0f));
    manager.update(1.0f / 60.0f);
    for (float x = 150.0f; x <= 500.0f; x += 50.0f)
    {
        manager.touchMoved(2, shifted(x), shifted(x - 50.0f));
        manager.update(1.0f / 60.0f);
    }
    manager.touchUp(2, shifted(500.0f));
    updatesUntilIdle(1.0f / 60.0f);
    EXPECT_EQ(pager->getCurrentIndex(), 2) << "a drag to the right pages back";
}

TEST_F(CameraPaging, ATouchThatAnotherWidgetKeptEndsTheDragItStarted)
{
    FingerInfo finger{FingerInfo::FS_NEW, Vector2(100, 500), Vector2(100, 500), nullptr};
    pager->mScrollPos = between(1.3f);
    manager.update(0.016f);
    // The finger going down is enough to enter the dragging state, before any threshold is passed.
    // If the touch then ends elsewhere, notifyFingerEnded() has to start the settling, or the view
    // would stay between two pages. With no motion, 1.3 settles on page 1.
    pager->acceptNewFingerDown(4, &finger);
    ASSERT_EQ(pager->mState, Widget_ScrollableCamera::SC_DRAGGING);
    pager->notifyFingerEnded(4);
    EXPECT_EQ(pager->mState, Widget_ScrollableCamera::SC_SETTLING);
    EXPECT_EQ(pager->mFingerId, -1);
    updatesUntilIdle(0.016f);
    EXPECT_EQ(pager->getCurrentIndex(), 1);
}

TEST(CameraPagingWithoutPages, DoesNothingAndSaysSo)
{
    // Neither a screen nor a camera is given, so the move has to be turned down with a log message
    // and the update has to cope without them.
    WidgetManager manager(nullptr, Vector2(320, 480));
    Widget_ScrollableCamera* pager = new Widget_ScrollableCamera(1, Vector2(160, 240), Vector2(320, 480));
    manager.addWidget(pager, 0);
    const std::string log = PondleTest::loggedDuring([&] { pager->setIndex(2, 0.5f); });
    EXPECT_NE(log.find("no pages"), std::string::npos);
    manager.update(0.016f);
    EXPECT_EQ(pager->mState, Widget_ScrollableCamera::SC_IDLE);
    manager.clearAndDestroyAllWidgets();
}
