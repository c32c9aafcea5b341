/*
 * Plays a queue of camera moves one after another, each with a delay before it and a hold after
 * it. queueMovement() fills six parallel lists; update() starts the head's dolly and zoom
 * together, waits until the camera has finished, and drops the head once its hold is over. One
 * timer serves the delay and the hold in turn.
 */
#include <Kelvane/Graphics/CameraController.h>

#include <Kelvane/Graphics/Camera.h>

namespace Kelvane
{
    namespace
    {
        // A head move's delay once it has been started.
        const float MOVE_STARTED = -1.0f;
    }

    CameraController::CameraController()
        : mCamera(nullptr), mSavedPosition(0.0f, 0.0f), mSavedSize(1.0f, 1.0f), mIdle(true), mTimer(0.0f),
          mHeadIndex(0)
    {
    }

    void CameraController::initCamera(Camera* camera)
    {
        mCamera = camera;
        // A null camera leaves the earlier snapshot in place; restoreOrig() goes back to these
        // values.
        if (camera)
        {
            mSavedPosition = camera->getPosition();
            mSavedSize = camera->getSize();
        }
    }

    void CameraController::queueMovement(Vector2 position, Vector2 size, float duration, float delay, float hold,
                                         bool linear)
    {
        mPositions.push_back(position);
        mSizes.push_back(size);
        mDurations.push_back(duration);
        mDelays.push_back(delay);
        mHolds.push_back(hold);
        mLinear.push_back(linear);
        mIdle = false;
    }

    void CameraController::update(float dt)
    {
        // The timer stands still while the camera moves, so a hold is counted from the end of the
        // move. A shake does not hold the queue up, as the camera does not report it.
        if (mIdle || !mCamera || mCamera->isAnimating())
            return;
        if (mPositions.empty())
        {
            mIdle = true;
            return;
        }
        const unsigned head = mHeadIndex;
        // With a delay of 1 and a dt of 0.25, four calls bring the timer to 1 and the fifth starts
        // the move without adding its own dt.
        if (mDelays[head] != MOVE_STARTED && mTimer >= mDelays[head])
        {
            if (mLinear[head])
                mCamera->linearDollyToPosition(mPositions[head], mDurations[head]);
            else
                mCamera->dollyToPosition(mPositions[head], mDurations[head]);
            // Takes just the width; the camera works out the height from the screen.
            mCamera->zoomToWidth(mSizes[head].x, mDurations[head]);
            mTimer = 0.0f;
            mDelays[head] = MOVE_STARTED;
            return;
        }
        if (mDelays[head] == MOVE_STARTED && mTimer >= mHolds[head])
        {
            dropHead();
            mTimer = 0.0f;
            if (mPositions.empty())
                mIdle = true;
            return;
        }
        mTimer += dt;
    }

    void CameraController::setMovement(Vector2 position, Vector2 size)
    {
        if (!mCamera)
            return;
        // The camera refuses both while a movement runs, and the caller is not told.
        mCamera->setPosition(position);
        mCamera->setSize(size);
    }

    void CameraController::clearQueue()
    {
        clearLists();
        // Stops the camera where it is, short of its target.
        if (mCamera)
            mCamera->clearAnimations();
        mIdle = true;
        mTimer = 0.0f;
    }

    void CameraController::restoreOrig()
    {
        // Must come before the setters below, which the camera refuses while it is moving.
        if (mCamera)
            mCamera->clearAnimations();
        clearLists();
        mIdle = true;
        mTimer = 0.0f;
        if (mCamera)
        {
            mCamera->setPosition(mSavedPosition);
            mCamera->setSize(mSavedSize);
        }
    }

    bool CameraController::isAnimating() const
    {
        // Stays true through delays and holds, when the camera itself stands still.
        return (mCamera && mCamera->isAnimating()) || !mPositions.empty();
    }

    void CameraController::dropHead()
    {
        const auto at = static_cast<std::ptrdiff_t>(mHeadIndex);
        mPositions.erase(mPositions.begin() + at);
        mSizes.erase(mSizes.begin() + at);
        mDurations.erase(mDurations.begin() + at);
        mDelays.erase(mDelays.begin() + at);
        mHolds.erase(mHolds.begin() + at);
        mLinear.erase(mLinear.begin() + at);
    }

    void CameraController::clearLists()
    {
        mPositions.clear();
        mSizes.clear();
        mDurations.clear();
        mDelays.clear();
        mHolds.clear();
        mLinear.clear();
    }
}
