#pragma once

#include <vector>

#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class Camera;

    /// Drives one camera through a queue of moves. Each move waits its delay, then dollies and zooms the camera,
    /// waits for the camera to stop, holds, and is dropped. Time is counted only while the camera stands still.
    class CameraController
    {
    public:
        CameraController();

        /// Binds `camera` (not owned; must outlive the binding) and saves its position and size for restoreOrig().
        void initCamera(Camera* camera);
        Camera* getCamera() const { return mCamera; }

        /// Queues a move to `position` and the width `size.x` (world units) over `duration` seconds, started
        /// after `delay` seconds and dropped `hold` seconds after the camera stops; `linear` for constant speed.
        void queueMovement(Vector2 position, Vector2 size, float duration, float delay, float hold, bool linear);
        /// Runs the queue by `dt` seconds; does nothing while the camera is moving (shakes do not count).
        void update(float dt);
        /// Places the camera directly (refused by a moving camera).
        void setMovement(Vector2 position, Vector2 size);
        /// Empties the queue and stops the camera's movements where they stand.
        void clearQueue();
        /// Stops everything and puts the camera back where it was when bound.
        void restoreOrig();
        /// True while the camera moves or a move is queued.
        bool isAnimating() const;

        /// Moves queued, the running one included.
        size_t getQueueSize() const { return mPositions.size(); }
        bool isIdle() const { return mIdle; }

    private:
        void dropHead();
        void clearLists();

        Camera* mCamera;
        Vector2 mSavedPosition;
        Vector2 mSavedSize;
        std::vector<Vector2> mPositions;
        std::vector<Vector2> mSizes;
        std::vector<float> mDurations;
        std::vector<float> mDelays;
        std::vector<float> mHolds;
        std::vector<bool> mLinear;
        bool mIdle;
        float mTimer;
        unsigned mHeadIndex;
    };
}
