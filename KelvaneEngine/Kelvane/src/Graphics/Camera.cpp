/*
 * Keeps the rectangle of the world that is on view, as a centre and a size, and moves it over
 * time. The starter methods append a movement to five parallel lists that share an index, and
 * update() steps every entry in the same frame, so a dolly, a zoom and a shake overlap instead of
 * queueing. mIdle is false while the lists hold something, and direct changes of position or size
 * are refused during that time. updateViewport() turns the current rectangle into a GL projection.
 */
#include <Kelvane/Graphics/Camera.h>

#include <GLES/gl.h>

#include <cmath>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Core/MathConstants.h>

namespace Kelvane
{
    namespace
    {
        // The shake's wave: n half waves of a sine with a cosine one step faster on top, so the camera never
        // settles into a plain oscillation.
        double shakeWave(double amplitude, int count, double c)
        {
            const double pi = 3.14159265358979323846;
            // For a whole count the two terms cancel at c = 0.5 and c = 2.5, the values update()
            // reaches at u = 0 and u = 1. With count 1 and c = 0.5 this is sin(pi/2) + cos(pi) = 1
            // - 1 = 0.
            return amplitude * (std::sin(count * pi * c) + std::cos((count + 1) * pi * c));
        }
    }

    Camera::Camera() : Camera(Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f)) {}

    Camera::Camera(Vector2 position, Vector2 size)
        : mPosition(position), mSize(size), mIdle(true), mTimeScale(1.0f), mShakeOrigin(0.0f, 0.0f)
    {
    }

    bool Camera::setPosition(Vector2 position)
    {
        // A shake counts as a movement here too, so the caller has to look at the result.
        if (!mIdle)
            return false;
        mPosition = position;
        return true;
    }

    bool Camera::setSize(Vector2 size)
    {
        if (!mIdle)
            return false;
        mSize = size;
        return true;
    }

    void Camera::changePosition(Vector2 offset)
    {
        if (mIdle)
            mPosition += offset;
    }

    void Camera::animate(CameraMovement kind, Vector2 from, Vector2 to, float duration)
    {
        animate(kind, from, to, duration, 0.0f);
    }

    void Camera::animate(CameraMovement kind, Vector2 from, Vector2 to, float duration, float startElapsed)
    {
        // The five pushes belong together: an entry missing from one list would pair later
        // movements with the wrong values.
        mKinds.push_back(kind);
        mFrom.push_back(from);
        mTo.push_back(to);
        mDurations.push_back(duration);
        mElapsed.push_back(startElapsed);
        mIdle = false;
    }

    void Camera::dollyToPosition(Vector2 target, float duration)
    {
        // The start is the position at this moment, not the place where a dolly already running
        // will end.
        animate(CM_DOLLY, mPosition, target, duration);
    }

    void Camera::linearDollyToPosition(Vector2 target, float duration)
    {
        animate(CM_LINEAR_DOLLY, mPosition, target, duration);
    }

    void Camera::zoomToWidth(float width, float duration)
    {
        // The height follows the screen's shape: at 800 by 480, a width of 400 gives 400 * 480 /
        // 800 = 240. The screen size must be set first, as its x is the divisor.
        const Vector2& screen = ScreenCoord::sScreenSize;
        animate(CM_ZOOM, mSize, Vector2(width, width * screen.y / screen.x), duration);
    }

    void Camera::halfShake(float amplitude, float count, float duration)
    {
        // endAnimations(true) puts the camera back here.
        mShakeOrigin = mPosition;
        // A shake has no end points, so the from slot carries amplitude and count. A duration of 2
        // is stored as 4 with 0.5 already elapsed, so u starts from 0.125.
        animate(CM_SHAKE, Vector2(amplitude, count), Vector2(0.0f, 0.0f), 2.0f * duration, 0.5f);
    }

    void Camera::update(float dt)
    {
        if (mIdle)
            return;
        double shakeOffset = 0.0;
        size_t i = 0;
        while (i < mKinds.size())
        {
            mElapsed[i] += mTimeScale * dt;
            const float elapsed = mElapsed[i];
            const float duration = mDurations[i];
            // A zero-length movement is at its end at once instead of dividing by zero.
            const float u = (elapsed > duration || duration <= 0.0f) ? 1.0f : elapsed / duration;
            const Vector2& from = mFrom[i];
            const Vector2& to = mTo[i];
            switch (mKinds[i])
            {
            case CM_DOLLY:
                // Eases in and out: u = 0.25 gives about 0.15 of the way, u = 0.5 half and u =
                // 0.75 about 0.85.
                mPosition = from + (to - from) * (0.5f - 0.5f * std::cos(MathConstants::PI * u));
                break;
            case CM_LINEAR_DOLLY:
                mPosition = from + (to - from) * u;
                break;
            case CM_ZOOM:
                mSize = from + (to - from) * (0.5f - 0.5f * std::cos(MathConstants::PI * u));
                break;
            case CM_SHAKE:
                if (duration > 0.0f)
                {
                    const int count = static_cast<int>(from.y);
                    const double now = 2.0 * u + 0.5;
                    const double before = 2.0 * (static_cast<double>(elapsed) - dt) / duration + 0.5;
                    // The offset is the wave's change, not its value, because it is added to a
                    // position that already contains the earlier steps.
                    shakeOffset = shakeWave(from.x, count, now) - shakeWave(from.x, count, before);
                }
                break;
            }
            // Removed only after this frame's value was applied, so every movement ends exactly on its target.
            if (elapsed > duration)
                removeMovement(i);
            else
                ++i;
        }
        if (mKinds.empty())
        {
            mTimeScale = 1.0f;
            mIdle = true;
        }
        // Added after the loop, since a dolly assigns mPosition and would wipe out an offset added
        // before it.
        mPosition.y += static_cast<float>(shakeOffset);
    }

    bool Camera::isAnimating() const
    {
        if (mIdle)
            return false;
        for (CameraMovement kind : mKinds)
        {
            // A shake alone does not count, so this can return false while setPosition() still
            // refuses.
            if (kind != CM_SHAKE)
                return true;
        }
        return false;
    }

    void Camera::endAnimations(bool jump)
    {
        if (!jump)
        {
            mTimeScale = 4.0f;
            return;
        }
        // Runs in list order, so where two entries set the same value the later one stands.
        for (size_t i = 0; i < mKinds.size(); ++i)
        {
            switch (mKinds[i])
            {
            case CM_DOLLY:
            case CM_LINEAR_DOLLY:
                mPosition = mTo[i];
                break;
            case CM_ZOOM:
                mSize = mTo[i];
                break;
            case CM_SHAKE:
                mPosition = mShakeOrigin;
                break;
            }
        }
        clearAnimations();
    }

    void Camera::clearAnimations()
    {
        clearMovements();
        mIdle = true;
        mTimeScale = 1.0f;
    }

    Vector2 Camera::worldSizeToScreenSize(const Vector2& size) const
    {
        // With a camera of 400 by 240 on an 800 by 480 screen, a size of 100 by 60 becomes 200 by
        // 120. Neither part of mSize may be zero, which is what the default constructor leaves.
        return size / mSize * ScreenCoord::sScreenSize;
    }

    void Camera::updateViewport() const
    {
        updateViewport(false);
    }

    void Camera::updateViewport(bool flipY) const
    {
        const float halfW = mSize.x * 0.5f;
        const float halfH = mSize.y * 0.5f;
        gl().MatrixMode(GL_PROJECTION);
        gl().LoadIdentity();
        // Swapping bottom and top makes y grow downwards on the screen. Either way GL_PROJECTION
        // stays the matrix mode, so code that goes on to the model matrix must switch.
        if (flipY)
            gl().Orthof(mPosition.x - halfW, mPosition.x + halfW, mPosition.y + halfH, mPosition.y - halfH, 0.05f,
                        10.0f);
        else
            gl().Orthof(mPosition.x - halfW, mPosition.x + halfW, mPosition.y - halfH, mPosition.y + halfH, 0.05f,
                        5.0f);
    }

    void Camera::restoreViewport()
    {
        const Vector2& screen = ScreenCoord::sScreenSize;
        gl().MatrixMode(GL_PROJECTION);
        gl().LoadIdentity();
        // One unit per pixel, with the origin at the top left and y growing downwards.
        gl().Orthof(0.0f, screen.x, screen.y, 0.0f, -1.0f, 1.0f);
    }

    void Camera::removeMovement(size_t index)
    {
        // The entries behind slide down by one, which is why update() does not advance its index
        // after a removal.
        mKinds.erase(mKinds.begin() + static_cast<std::ptrdiff_t>(index));
        mFrom.erase(mFrom.begin() + static_cast<std::ptrdiff_t>(index));
        mTo.erase(mTo.begin() + static_cast<std::ptrdiff_t>(index));
        mDurations.erase(mDurations.begin() + static_cast<std::ptrdiff_t>(index));
        mElapsed.erase(mElapsed.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void Camera::clearMovements()
    {
        mKinds.clear();
        mFrom.clear();
        mTo.clear();
        mDurations.clear();
        mElapsed.clear();
    }
}
