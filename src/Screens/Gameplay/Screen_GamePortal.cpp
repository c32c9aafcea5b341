// The gameplay screen's side of the results portal: placing the floating portal over the goal, telling it how
// the level ended, drawing it over the level, and the results and collectibles it is handed.

#include <Pondle/Screens/Gameplay/Screen_Game.h>

#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Interactive/Portal.h>
#include <Pondle/Screens/Results/FloatingPortal.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Results/Screen_ResultsPortal.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Vector2;

    namespace
    {
        /// The portal's radius fraction over a level without a goal portal.
        const float DEFAULT_PORTAL_SCALE = 0.1f;
        /// How much larger than the goal portal the floating portal is.
        const float PORTAL_SCALE_FACTOR = 1.2f;
        /// Loss reasons the portal shows: out of fluid, the wrong fluid, the goal burnt by acid.
        const int LOSS_OUT_OF_FLUID = 1;
        const int LOSS_WRONG_FLUID = 5;
        const int LOSS_ACID_BURN = 6;
    }

    Screen_ResultsPortal* Screen_Game::_resultsPortal() const
    {
        return dynamic_cast<Screen_ResultsPortal*>(Kelvane::ScreenManager::getScreenWithName(ST_RESULTS_PORTAL));
    }

    void Screen_Game::_onSetPortalPositions(void*)
    {
        Screen_ResultsPortal* results = _resultsPortal();
        if (!results || !mWorld)
            return;
        const Portal* goal = nullptr;
        for (const InteractiveObject* object : mWorld->objects())
            if ((goal = dynamic_cast<const Portal*>(object)))
                break;
        const Vector2 at = goal ? goal->getWorldPosition2D() : Vector2(-1.0f, -1.0f);
        const Vector2 camera = mCamera->getPosition();
        const Vector2 size = mCamera->getSize();
        const Vector2 fraction((at.x - camera.x + size.x / 2.0f) / size.x, (camera.y + size.y / 2.0f - at.y) / size.y);
        FloatingPortal& portal = *results->getPortal();
        const Kelvane::AABB& bounds = mWorld->getLevelBounds();
        const float boundsWidth = bounds.max.x - bounds.min.x;
        const float scale = goal && boundsWidth > 0.0f
                                ? (goal->mAABB.max.x - goal->mAABB.min.x) / 2.0f / boundsWidth * PORTAL_SCALE_FACTOR
                                : DEFAULT_PORTAL_SCALE;
        portal.setPortalScreenPositions(fraction, scale,
                                        FloatingPortal::screenClampWorldPosition(fraction, portal.getPayoffScale()));
        portal.setPortalToWorld(false);
    }

    void Screen_Game::_endLevelOnPortal(int lossReason)
    {
        Screen_ResultsPortal* results = _resultsPortal();
        if (!results)
            return;
        FloatingPortal& portal = *results->getPortal();
        if (lossReason == LOSS_OUT_OF_FLUID)
            portal.gameEnded(FloatingPortal::GES_FAIL_NO_LIQUID);
        else if (lossReason == LOSS_WRONG_FLUID || lossReason == LOSS_ACID_BURN)
        {
            if (lossReason == LOSS_ACID_BURN)
                portal.addFluidToMeter(false);
            portal.gameEnded(FloatingPortal::GES_FAIL_WRONG_LIQUID);
        }
    }

    void Screen_Game::_drawPortal()
    {
        Screen_ResultsPortal* results = _resultsPortal();
        if (!results)
            return;
        // The portal opens a batch of its own; the pass sets the screen's projection for it.
        _startScreenPass();
        mSpriteBatch.flush();
        results->getPortal()->draw(mSpriteBatch);
    }
}
