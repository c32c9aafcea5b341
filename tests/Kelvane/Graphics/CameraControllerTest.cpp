#include <Kelvane/Graphics/CameraController.h>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/ScreenCoord.h>

using namespace Kelvane;

// A camera on a 320 x 480 screen, driven the way an owner does it: the controller, then the camera, each frame.
class CameraControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedScreen = ScreenCoord::sScreenSize;
        ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
        mController.initCamera(&mCamera);
    }
    void TearDown() override { ScreenCoord::sScreenSize = mSavedScreen; }

    void frame(float dt)
    {
        mController.update(dt);
        mCamera.update(dt);
    }

    Vector2 mSavedScreen;
    Camera mCamera{Vector2(0.0f, 0.0f), Vector2(320.0f, 480.0f)};
    CameraController mController;
};

TEST_F(CameraControllerTest, AMoveWaitsItsDelayMovesThenHolds)
{
    mController.queueMovement(Vector2(10.0f, 0.0f), Vector2(160.0f, 0.0f), 1.0f, 0.5f, 0.2f, true);
    EXPECT_FALSE(mController.isIdle());
    EXPECT_TRUE(mController.isAnimating());

    // Delay: the timer is tested before dt is added, so 0.5 s are counted over two frames and the third starts.
    frame(0.25f);
    frame(0.25f);
    EXPECT_TRUE(mCamera.isIdle());
    frame(0.25f);
    EXPECT_TRUE(mCamera.isAnimating());
    EXPECT_NEAR(mCamera.getPosition().x, 2.5f, 1e-4f); // the camera ran its first 0.25 s in the same frame

    // Moving: the controller waits for the camera (linear dolly over 1 s, eased zoom beside it).
    for (int i = 0; i < 4; ++i)
        frame(0.25f);
    EXPECT_TRUE(mCamera.isIdle());
    EXPECT_EQ(mCamera.getPosition(), Vector2(10.0f, 0.0f));
    EXPECT_EQ(mCamera.getSize(), Vector2(160.0f, 240.0f));
    EXPECT_EQ(mController.getQueueSize(), 1u);

    // Hold: 0.2 s counted while the camera stands still, then the move is dropped.
    frame(0.25f);
    EXPECT_EQ(mController.getQueueSize(), 1u);
    frame(0.25f);
    EXPECT_EQ(mController.getQueueSize(), 0u);
    EXPECT_TRUE(mController.isIdle());
    EXPECT_FALSE(mController.isAnimating());
}

TEST_F(CameraControllerTest, MovesRunInQueueOrderAndAZeroDelayStartsAtOnce)
{
    mController.queueMovement(Vector2(4.0f, 0.0f), Vector2(320.0f, 0.0f), 0.5f, 0.0f, 0.0f, false);
    mController.queueMovement(Vector2(4.0f, 8.0f), Vector2(640.0f, 0.0f), 0.5f, 0.0f, 0.0f, false);
    frame(0.125f);
    EXPECT_TRUE(mCamera.isAnimating());
    int frames = 1;
    while (mController.getQueueSize() == 2u && frames < 100)
    {
        frame(0.125f);
        ++frames;
    }
    EXPECT_EQ(mCamera.getPosition(), Vector2(4.0f, 0.0f));
    frame(0.125f); // the second move starts on the frame after the first was dropped
    EXPECT_TRUE(mCamera.isAnimating());
    while (!mController.isIdle() && frames < 100)
    {
        frame(0.125f);
        ++frames;
    }
    EXPECT_EQ(mCamera.getPosition(), Vector2(4.0f, 8.0f));
    EXPECT_EQ(mCamera.getSize(), Vector2(640.0f, 960.0f));
}

TEST_F(CameraControllerTest, AShakeDoesNotHoldTheQueueBack)
{
    mCamera.halfShake(1.0f, 2.0f, 5.0f);
    mController.queueMovement(Vector2(1.0f, 1.0f), Vector2(320.0f, 0.0f), 1.0f, 0.0f, 0.0f, false);
    frame(0.1f);
    // The dolly started although the shake still runs.
    EXPECT_TRUE(mCamera.isAnimating());
    EXPECT_EQ(mCamera.getMovementCount(), 3u);
}

TEST_F(CameraControllerTest, RestoreOrigPutsTheCameraBackAsItWasBound)
{
    mController.queueMovement(Vector2(50.0f, 50.0f), Vector2(100.0f, 0.0f), 1.0f, 0.0f, 0.0f, false);
    frame(0.25f);
    frame(0.25f);
    EXPECT_NE(mCamera.getPosition(), Vector2(0.0f, 0.0f));
    mController.restoreOrig();
    EXPECT_TRUE(mController.isIdle());
    EXPECT_FALSE(mController.isAnimating());
    EXPECT_TRUE(mCamera.isIdle());
    EXPECT_EQ(mCamera.getPosition(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(mCamera.getSize(), Vector2(320.0f, 480.0f));
}

TEST_F(CameraControllerTest, ClearQueueStopsWhereTheCameraStands)
{
    mController.queueMovement(Vector2(10.0f, 0.0f), Vector2(320.0f, 0.0f), 1.0f, 0.0f, 0.0f, true);
    mController.queueMovement(Vector2(20.0f, 0.0f), Vector2(320.0f, 0.0f), 1.0f, 0.0f, 0.0f, true);
    frame(0.5f);
    mController.clearQueue();
    EXPECT_TRUE(mController.isIdle());
    EXPECT_EQ(mController.getQueueSize(), 0u);
    EXPECT_NEAR(mCamera.getPosition().x, 5.0f, 1e-4f);
    frame(1.0f);
    EXPECT_NEAR(mCamera.getPosition().x, 5.0f, 1e-4f);
}

TEST_F(CameraControllerTest, SetMovementIsRefusedByAMovingCamera)
{
    mController.setMovement(Vector2(3.0f, 4.0f), Vector2(30.0f, 40.0f));
    EXPECT_EQ(mCamera.getPosition(), Vector2(3.0f, 4.0f));
    EXPECT_EQ(mCamera.getSize(), Vector2(30.0f, 40.0f));
    mCamera.dollyToPosition(Vector2(9.0f, 9.0f), 1.0f);
    mController.setMovement(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    EXPECT_EQ(mCamera.getPosition(), Vector2(3.0f, 4.0f));
    EXPECT_EQ(mCamera.getSize(), Vector2(30.0f, 40.0f));

    CameraController unbound;
    unbound.queueMovement(Vector2(1.0f, 1.0f), Vector2(1.0f, 1.0f), 1.0f, 0.0f, 0.0f, false);
    unbound.update(0.1f); // nothing to drive, nothing happens
    unbound.setMovement(Vector2(1.0f, 1.0f), Vector2(1.0f, 1.0f));
    unbound.restoreOrig();
    EXPECT_TRUE(unbound.isIdle());
}
