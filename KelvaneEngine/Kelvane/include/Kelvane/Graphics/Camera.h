#pragma once

#include <vector>

#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    /// A 2-D view: a centre and a visible size in world units, turned into an orthographic projection, plus
    /// timed movements (eased and linear dollies, an eased zoom, a vertical shake) that run together and are
    /// advanced by the owner's update. While any movement runs the camera refuses direct placement.
    class Camera
    {
    public:
        enum CameraMovement : int
        {
            CM_DOLLY = 0,        ///< eased move of the position
            CM_LINEAR_DOLLY = 1, ///< linear move of the position
            CM_ZOOM = 2,         ///< eased change of the size
            CM_SHAKE = 3         ///< vertical shake; from = (amplitude, count)
        };

        /// Centre (0, 0), size (0, 0).
        Camera();
        /// Centre and visible size in world units.
        Camera(Vector2 position, Vector2 size);

        /// Places the centre; only when idle (returns false and changes nothing while moving).
        bool setPosition(Vector2 position);
        /// Sets the visible size in world units; only when idle.
        bool setSize(Vector2 size);
        /// Moves the centre by `offset`; only when idle.
        void changePosition(Vector2 offset);

        const Vector2& getPosition() const { return mPosition; }
        const Vector2& getSize() const { return mSize; }

        /// Starts a movement from `from` to `to` over `duration` seconds, beside any that run.
        void animate(CameraMovement kind, Vector2 from, Vector2 to, float duration);
        /// The same, with `startElapsed` seconds counted as already run.
        void animate(CameraMovement kind, Vector2 from, Vector2 to, float duration, float startElapsed);

        /// Eased move of the centre to `target` over `duration` seconds.
        void dollyToPosition(Vector2 target, float duration);
        /// Constant-speed move of the centre to `target` over `duration` seconds.
        void linearDollyToPosition(Vector2 target, float duration);
        /// Eased change of the size to `width` world units wide, with the screen's aspect, over `duration` seconds.
        void zoomToWidth(float width, float duration);
        /// A vertical shake of `amplitude` world units and `count` half waves, lasting 2 x `duration` seconds.
        void halfShake(float amplitude, float count, float duration);

        /// Advances every movement by `dt` seconds (times the time scale).
        void update(float dt);
        /// True while a movement other than a shake runs.
        bool isAnimating() const;
        /// Without jump, runs the movements four times faster until they end; with jump, puts dollies and zooms
        /// on their targets and a shake back at its origin, and stops everything.
        void endAnimations(bool jump);
        /// Stops every movement where it stands.
        void clearAnimations();

        /// The on-screen extent in points of `size` world units.
        Vector2 worldSizeToScreenSize(const Vector2& size) const;

        /// Loads the camera's projection (y upward, near 0.05, far 5) into GL_PROJECTION, which stays selected.
        void updateViewport() const;
        /// With flipY the projection has y downward and its far plane at 10; without, as updateViewport().
        void updateViewport(bool flipY) const;
        /// Loads the whole screen in points (origin top left, y downward) into GL_PROJECTION.
        static void restoreViewport();

        /// Movements running now (for tests and debug overlays).
        size_t getMovementCount() const { return mKinds.size(); }
        bool isIdle() const { return mIdle; }
        float getTimeScale() const { return mTimeScale; }

    private:
        void removeMovement(size_t index);
        void clearMovements();

        Vector2 mPosition;
        Vector2 mSize;
        std::vector<CameraMovement> mKinds;
        std::vector<Vector2> mFrom;
        std::vector<Vector2> mTo;
        std::vector<float> mDurations;
        std::vector<float> mElapsed;
        bool mIdle;
        float mTimeScale;
        Vector2 mShakeOrigin;
    };
}
