/*
 * Finds the screens that level objects report to by numeric id, so callers depend only on the two
 * small interfaces.
 */
#include <Pondle/Interactive/GoalScreens.h>

#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>

namespace Pondle
{
    namespace
    {
        const unsigned int RESULTS_PORTAL_SCREEN = 531;
        const unsigned int GAME_SCREEN = 518;
    }

    ResultsMeter::~ResultsMeter()
    {
    }

    PauseAndResetControl::~PauseAndResetControl()
    {
    }

    ResultsMeter* GoalScreens::resultsMeter()
    {
        // A stacked screen that does not implement ResultsMeter also gives null, so callers must
        // check the result.
        return dynamic_cast<ResultsMeter*>(Kelvane::ScreenManager::getScreenWithName(RESULTS_PORTAL_SCREEN));
    }

    PauseAndResetControl* GoalScreens::pauseAndReset()
    {
        return dynamic_cast<PauseAndResetControl*>(Kelvane::ScreenManager::getScreenWithName(GAME_SCREEN));
    }
}
