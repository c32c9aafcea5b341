/*
 * Hands one pause flag to the screens it looks up by name in the screen manager, skipping those
 * that are not found.
 */
#include <Pondle/Screens/Hints/HintGamePause.h>

#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Gameplay/Screen_Game.h>

namespace Pondle
{
    void pauseGameUnderHints(bool paused, bool unlessMenuOverlay)
    {
        // Holds for resuming too: a hint closed above the menu overlay does not restart the game
        // beneath it. The results portal further down ignores this flag.
        const bool overlayHoldsGame =
            unlessMenuOverlay && Kelvane::ScreenManager::getScreenWithName(ST_MENU_OVERLAY) != nullptr;
        if (Kelvane::GameScreen* game = Kelvane::ScreenManager::getScreenWithName(ST_GAME))
            if (!overlayHoldsGame)
            {
                game->pause(paused);
                if (auto* gameplay = dynamic_cast<Screen_Game*>(game))
                    if (FluidSimulation* fluids = gameplay->getFluidSimulation())
                        fluids->mRefractionFrozen = paused;
            }
        if (Kelvane::GameScreen* results = Kelvane::ScreenManager::getScreenWithName(ST_RESULTS_PORTAL))
            results->pause(paused);
    }
}
