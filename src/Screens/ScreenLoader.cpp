/*
 * Turns screen ids into screen objects for the screen manager. A callback registered at start-up
 * receives a request with an id, and the switch behind it creates the matching screen and returns
 * it through the same request. Ids without a screen class of their own here get a placeholder, and
 * unknown ids get null and a log line.
 */
#include <Pondle/Screens/ScreenLoader.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Screens/DeveloperScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_Dialogue.h>
#include <Pondle/Screens/Screen_GameTransition.h>
#include <Pondle/Screens/Screen_Game_PondleStory.h>
#include <Pondle/Screens/Screen_Loading.h>
#include <Pondle/Screens/Screen_LoadingOverlay.h>
#include <Pondle/Screens/Screen_Hints.h>
#include <Pondle/Screens/Screen_Placeholder.h>
#include <Pondle/Screens/Screen_VisualHints.h>
#include <Pondle/Screens/Screen_WorldSelect_v2.h>

namespace Pondle
{
    // Has to run before the manager is asked for any of these screens. The developer loader joins
    // in only when PONDLE_DEVELOPER_BUILD is non-zero; an undefined macro counts as 0 in #if.
    void ScreenLoader::registerWithScreenManager()
    {
        Kelvane::ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&ScreenLoader::screenFromName), PRIORITY);
#if PONDLE_DEVELOPER_BUILD
        DeveloperScreenLoader::registerWithScreenManager();
#endif
    }

    void ScreenLoader::screenFromName(void* parameters)
    {
        auto* request = static_cast<Kelvane::ScreenManager::ScreenLoaderParameters*>(parameters);
        // Cleared first, so the request holds no stale pointer if creating the screen throws.
        request->screen = nullptr;
        request->screen = createScreen(request->name);
    }

    // Each call makes a new object and keeps no reference to it, so the receiver of the request
    // has to take charge of its lifetime.
    Kelvane::GameScreen* ScreenLoader::createScreen(unsigned int screenId)
    {
        switch (screenId)
        {
        // Both gameplay screens carry ST_GAME, so whoever looks for the gameplay screen finds either.
        case ST_GAME_SANDBOX:
            return new Screen_Placeholder(ST_GAME);
        case ST_GAME:
            return new Screen_Game_PondleStory();
        case ST_GAME_TRANSITION:
            return new Screen_GameTransition();
        case ST_LOADING_OVERLAY:
            return new Screen_LoadingOverlay();
        case ST_LOADING:
            return new Screen_Loading();
        case ST_WORLD_SELECT_V2:
            return new Screen_WorldSelect_v2();
        case ST_VISUAL_HINTS:
            return new Screen_VisualHints();
        case ST_HINTS:
            return new Screen_Hints();
        case ST_DIALOGUE:
            return new Screen_Dialogue();

        // These ids share one placeholder class, and each passes its own id on, unlike the sandbox
        // above. Giving one a real screen means moving its case out of this group; a new id needs
        // a case somewhere in the switch or it ends in the default branch.
        case ST_ACHIEVEMENTS:
        case ST_ACHIEVEMENTS_TEST:
        case ST_ANIMATION_TEST:
        case ST_COLLECTION:
        case ST_CREDITS:
        case ST_DEBUG_MENU:
        case ST_DEBUG_INFO_OVERLAY:
        case ST_LOTW_PROCESSING:
        case ST_IAP_PROCESSING:
        case ST_COMIC_STRIP:
        case ST_EDITOR:
        case ST_EDITOR_LEVEL_SELECT:
        case ST_EDITOR_OBJECT_EDITOR:
        case ST_EDITOR_OBJECT_SELECT:
        case ST_FULL_SCREEN_ALERT:
        case ST_HUB:
        case ST_LEVEL_SELECT:
        case ST_LEVEL_SELECT_SANDBOX:
        case ST_MAIN_MENU:
        case ST_MAIN_MENU_V2:
        case ST_DROPBOX_MAIN_MENU:
        case ST_MENU_BACKGROUND:
        case ST_MENU_OVERLAY:
        case ST_PERFORMANCE_TEST:
        case ST_RESULTS_PORTAL:
        case ST_PUPPET_SHOW:
        case ST_SCROLL_GROUP:
        case ST_SETTINGS:
        case ST_SETTINGS_BACKGROUND:
        case ST_SETTINGS_PROFILE:
        case ST_SETTINGS_RESET:
        case ST_WORLD_SELECT:
        case ST_VUDAD_DEMO:
        case ST_VEXO_DOWNLOAD:
        case ST_CHALLENGES:
        case ST_VIDEO:
        case ST_LEVEL_SELECT_INSPIRED_BY:
        case ST_LANGUAGES:
        case ST_PROCESSING:
        case ST_AGE_GATE:
            return new Screen_Placeholder(screenId);

        default:
            Kelvane::Logger::printf("TRV", Kelvane::Logger::FATAL,
                                    "Cannot load screen with id %d, it has not been implemented in ScreenLoader\n",
                                    static_cast<int>(screenId));
            // Null is a possible result, so whoever reads request->screen has to check it.
            return nullptr;
        }
    }
}
