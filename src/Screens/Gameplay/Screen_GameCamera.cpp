// The gameplay camera: fitting the level, the camera slider, keeping the view inside the level, focusing on a
// point, and drawing the level and its HUD with the results portal between the HUD's layers.

#include <Pondle/Screens/Gameplay/Screen_Game.h>

#include <algorithm>
#include <cmath>

#include <GLES/gl.h>
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/CameraController.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Slider.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Core/Grid.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Vector2;

    namespace
    {
        /// Below this much vertical slack (world units) a level needs no scrolling.
        const float SLIDER_SLACK = 5.0f;
        /// The last part of a vertical pull-back that is taken at once, world units.
        const float SNAP_DISTANCE = 0.25f;

        /// How much wider than the level a view must be to count as wider (the fitted view only rounds off).
        const float WIDER_VIEW_MARGIN = 0.01f;

        /// A view wider than the level (a tablet's, or a narrow level's) shows it centred, sky on both sides.
        bool viewIsWiderThan(const Kelvane::AABB& bounds, float viewWidth)
        {
            // The margin keeps a view that _fitCamera scaled to the level's exact width from
            // counting as wider through rounding. For a level 60 wide, a view of 60.005 is not
            // wider but one of 60.02 is.
            return viewWidth > bounds.max.x - bounds.min.x + WIDER_VIEW_MARGIN;
        }

        float levelCentreX(const Kelvane::AABB& bounds) { return (bounds.min.x + bounds.max.x) / 2.0f; }
    }

    // Zooms out when the level is wider than the view, but never zooms in. The slack is measured
    // after that, because the zoom also makes the view taller and can remove the need for
    // scrolling.
    void Screen_Game::_fitCamera()
    {
        mCameraController->restoreOrig();
        const Kelvane::AABB& bounds = mWorld->getLevelBounds();
        const float width = bounds.max.x - bounds.min.x;
        if (width > mCamera->getSize().x)
        {
            // One factor scales both width and height, so the view keeps its proportions. A level
            // 90 wide under a view 60 wide gives 1.5, and a 60 by 40 view becomes 90 by 60.
            const float factor = width / mCamera->getSize().x;
            mInitialCameraSize = mInitialCameraSize * factor;
            mCamera->setSize(mInitialCameraSize);
            mCameraController->initCamera(mCamera); // the fitted size becomes the starting size
            const float cellHeight = mWorld->getGrid() ? mWorld->getGrid()->getAbsCellHeight() : CELL_SIZE;
            mExtraTopAllowance = mCamera->getSize().y - 120.0f * cellHeight;
        }
        // A negative slack means the view is taller than the level. With a level 83 high and a
        // view 80 high the slack is 3, so there is no slider and the view rests on the level's
        // bottom.
        const float slack = (bounds.max.y - bounds.min.y) - mCamera->getSize().y;
        if (slack < SLIDER_SLACK)
        {
            _show(W_CAMERA_SLIDER, false);
            const Vector2 size = mCamera->getSize();
            // The camera's position is the centre of its view, so half the size is added to put
            // the view's left edge on the level's left edge.
            const float x = viewIsWiderThan(bounds, size.x) ? levelCentreX(bounds) : bounds.min.x + size.x / 2.0f;
            mInitialCameraPosition = Vector2(x, bounds.min.y + size.y / 2.0f);
            mCamera->setPosition(mInitialCameraPosition);
            mCameraController->initCamera(mCamera); // and this the starting position
        }
        else if (!isBonusLevel())
        {
            mSliderShown = true;
            _show(W_CAMERA_SLIDER, true);
            _setSliderFromCamera();
        }
        // This comes last to override the branch above. mSliderShown keeps its value, so only the
        // widget's visibility is affected.
        if (!mPlaying)
            _show(W_CAMERA_SLIDER, false);
    }

    // Both cameras move first, and the view's edges are stored from the result. A correction made
    // by _clipCameraToWorld further down therefore reaches the stored edges on the next call.
    void Screen_Game::_updateCameras(float dt)
    {
        mCamera->update(dt);
        mCameraController->update(dt);
        if (mCameraController->isAnimating())
            _setSliderFromCamera();
        const Vector2 position = mCamera->getPosition();
        const Vector2 size = mCamera->getSize();
        mViewLeft = position.x - size.x / 2.0f;
        mViewBottom = position.y - size.y / 2.0f;
        mViewRight = position.x + size.x / 2.0f;
        mViewTop = position.y + size.y / 2.0f;
        if (!mSlider)
            return;
        _clipCameraToWorld();
        const float screenWidth = Kelvane::ScreenCoord::sScreenSize.x;
        // A hidden slider rests 0.3 of a screen width to the left of its shown place. At one
        // screen width per second the slide takes 0.3 seconds, and the min and max below stop it
        // exactly on the target.
        const float target = mSliderShown ? mSliderShownPosition.x : mSliderShownPosition.x - 0.3f * screenWidth;
        Vector2 at = mSlider->getLocalPosition2D();
        const float step = screenWidth * dt;
        at.x = at.x < target ? std::min(at.x + step, target) : std::max(at.x - step, target);
        mSlider->setLocalPosition2D(at);
    }

    // Pulls a view that has left the level back by half the remaining distance on each call, which
    // eases it in. It waits while the controller animates, so a focus movement is not disturbed.
    void Screen_Game::_clipCameraToWorld()
    {
        if (mCameraController->isAnimating() || !mWorld)
            return;
        const Kelvane::AABB& bounds = mWorld->getLevelBounds();
        const Vector2 position = mCamera->getPosition();
        const Vector2 size = mCamera->getSize();
        const float left = position.x - size.x / 2.0f;
        const float right = position.x + size.x / 2.0f;
        // Horizontally the halving has no final snap: a view 4 units too far left moves 2, then 1,
        // then 0.5. A view wider than the level is drawn to the centre instead, since it cannot
        // satisfy both edges.
        if (viewIsWiderThan(bounds, size.x))
            mCamera->changePosition(Vector2((levelCentreX(bounds) - position.x) / 2.0f, 0.0f));
        else if (left < bounds.min.x)
            mCamera->changePosition(Vector2((bounds.min.x - left) / 2.0f, 0.0f));
        else if (right > bounds.max.x)
            mCamera->changePosition(Vector2((bounds.max.x - right) / 2.0f, 0.0f));

        // Takes the whole gap and closes it at once when half of it is under SNAP_DISTANCE. A gap
        // of 3 shrinks to 1.5, 0.75 and 0.375, and the fourth call takes the rest, because half of
        // 0.375 is below 0.25.
        const auto pullVertically = [this](float whole) {
            const float half = whole / 2.0f;
            if (std::fabs(half) < SNAP_DISTANCE)
                mCamera->changePosition(Vector2(0.0f, whole));
            else
            {
                if (mSlider && mSlider->isVisible())
                    mCamera->clearAnimations();
                mCamera->changePosition(Vector2(0.0f, half));
            }
            _setSliderFromCamera();
        };
        const float bottom = position.y - size.y / 2.0f;
        const float top = position.y + size.y / 2.0f;
        // The bottom is tested first, so it wins when the view overhangs both ends.
        if (bottom < bounds.min.y)
            pullVertically(bounds.min.y - bottom);
        else if (top > bounds.max.y + mExtraTopAllowance)
            pullVertically(bounds.max.y + mExtraTopAllowance - top);
    }

    void Screen_Game::_updateWorldTopEdge()
    {
        // Taking the higher of the level's top and the view's top keeps the edge from falling
        // inside the view. With the level's top at 80 and the view's at 85, the edge goes to 85.
        mWorld->setTopEdge(mShowTopEdge, std::max(mWorld->getLevelBounds().max.y,
                                                  mCamera->getPosition().y + mCamera->getSize().y / 2.0f));
    }

    // The inverse of _setCameraFromSlider, so both must use the same buffer and range. For a level
    // from 0 to 100 with a buffer of 10, a camera at 30 gives (30 - 10) / 80 = 0.25. While a
    // finger holds the slider nothing is written, or the camera would fight the drag.
    void Screen_Game::_setSliderFromCamera()
    {
        if (!mWorld || (mSlider && mSlider->mFinger))
            return;
        const Kelvane::AABB& bounds = mWorld->getLevelBounds();
        const float buffer = PondleConstants::CAMERA_SCROLL_EXTRA_BUFFER * mCamera->getSize().y;
        const float range = (bounds.max.y - buffer) - (bounds.min.y + buffer);
        if (mSlider && range != 0.0f)
            mSlider->setValue((mCamera->getPosition().y - (bounds.min.y + buffer)) / range);
        if (!mShowTopEdge)
        {
            mWorld->setTopEdge(false, std::max(bounds.max.y, mCamera->getPosition().y + mCamera->getSize().y / 2.0f));
        }
    }

    void Screen_Game::_setCameraFromSlider()
    {
        if (!mSlider || !mWorld)
            return;
        mCamera->clearAnimations();
        const Kelvane::AABB& bounds = mWorld->getLevelBounds();
        const float buffer = PondleConstants::CAMERA_SCROLL_EXTRA_BUFFER * mCamera->getSize().y;
        const float low = bounds.min.y + buffer;
        mCamera->setPosition(
            Vector2(mInitialCameraPosition.x, low + mSlider->getValue() * ((bounds.max.y - buffer) - low)));
        if (!mShowTopEdge)
        {
            mWorld->setTopEdge(false, std::max(bounds.max.y, mCamera->getPosition().y + mCamera->getSize().y / 2.0f));
        }
        _updateCharacterButtonPlacement();
    }

    // Shifts p until a view of the zoomed size fits the level, then moves there. With queueOnly
    // the camera travels to p and stays, and holdTime is ignored. Otherwise it is set on p, held
    // for holdTime and sent back to the initial view over moveTime.
    void Screen_Game::_focusOnPosition(Vector2 p, float zoom, float moveTime, float holdTime, bool queueOnly)
    {
        // Zoom is relative to the initial size, not the current one, so repeated calls do not
        // compound.
        const Vector2 size = mInitialCameraSize * zoom;
        const Kelvane::AABB& bounds = mWorld->getLevelBounds();
        if (viewIsWiderThan(bounds, size.x))
            p.x = levelCentreX(bounds);
        else if (p.x - size.x / 2.0f < bounds.min.x)
            p.x = bounds.min.x + size.x / 2.0f;
        else if (p.x + size.x / 2.0f > bounds.max.x)
            p.x = bounds.max.x - size.x / 2.0f;
        if (p.y - size.y / 2.0f < bounds.min.y)
            p.y = bounds.min.y + size.y / 2.0f;
        else if (p.y + size.y / 2.0f > bounds.max.y)
            p.y = bounds.max.y - size.y / 2.0f;
        mCameraController->clearQueue();
        if (queueOnly)
        {
            mCameraController->queueMovement(p, size, moveTime, 0.0f, 0.0f, false);
            mCameraPanning = true;
            return;
        }
        mCameraController->setMovement(p, size);
        if (holdTime > 0.0f)
            mCameraController->queueMovement(p, size, 0.0f, 0.0f, holdTime, false);
        mCameraController->queueMovement(mInitialCameraPosition, mInitialCameraSize, moveTime, 0.0f, 0.0f, false);
    }

    bool Screen_Game::coversView() const
    {
        // The same test as draw()'s: the world draws only past it.
        return mReady && !mDrawPause && mWorld && mWorld->drawCoversCamera();
    }

    void Screen_Game::draw(int layer)
    {
        // While the world cannot be drawn, the portal is still drawn, whatever the layer.
        if (!mReady || mDrawPause || !mWorld)
        {
            _drawPortal();
            return;
        }
        if (layer == 0)
        {
            mCamera->updateViewport();
            const Kelvane::GLDispatch& gl = Kelvane::gl();
            gl.MatrixMode(GL_MODELVIEW);
            gl.LoadIdentity();
            mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            mServices->draw(*mWorld, mSpriteBatch, mCamera->getPosition(), mInitialCameraPosition, mCamera->getSize());
            mSpriteBatch.flush();
            _drawHintsDuringPlay(0);
            return;
        }
        if (layer == 1 && mPlaying)
        {
            _startScreenPass();
            if (isBonusLevel())
                mWidgetManager->drawAll(mSpriteBatch);
            else
            {
                // Widget layers 0 to 49 lie under the portal and 50 to 100 over it, so a widget's
                // layer number decides its side.
                mWidgetManager->drawLayerRange(mSpriteBatch, 0, 49);
                _drawHintsDuringPlay(1);
                // Widgets still waiting in the batch have to reach the screen before the portal,
                // or they could end up over it.
                mSpriteBatch.flush();
                if (!mPerformanceTest)
                    _drawPortal();
                _startScreenPass();
                mWidgetManager->drawLayerRange(mSpriteBatch, 50, 100);
            }
            mSpriteBatch.flush();
        }
    }
}
