/*
 * Turns a numeric screen id into a new screen object on behalf of the screen manager.
 * registerWithScreenManager hands over screenFromName as a callback; the manager's request comes
 * in through it, createScreen picks the class, and the result goes back in the same request. No
 * state is kept between calls, so asking twice for one id makes two separate objects. Registration
 * has to come before the first push that relies on these ids. A new screen type needs its id in
 * ScreenTypes as well as a case in the switch.
 */
#include <Pondle/Screens/Boot/ScreenLoader.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Screens/Developer/DeveloperScreenLoader.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Menus/Screen_Achievements.h>
#include <Pondle/Screens/Boot/Screen_AgeGate.h>
#include <Pondle/Screens/Menus/Screen_Collection.h>
#include <Pondle/Screens/Story/Screen_ComicStrip.h>
#include <Pondle/Screens/Story/Screen_Credits.h>
#include <Pondle/Screens/Notifications/Screen_Dialogue.h>
#include <Pondle/Screens/Notifications/Screen_FullScreenAlert.h>
#include <Pondle/Screens/Menus/Screen_MenuBackground.h>
#include <Pondle/Screens/Gameplay/Screen_MenuOverlay.h>
#include <Pondle/Screens/Menus/Screen_GameTransition.h>
#include <Pondle/Screens/Gameplay/Screen_Game_PondleStory.h>
#include <Pondle/Screens/Hints/Screen_Hints.h>
#include <Pondle/Screens/Downloads/Screen_IAPProcessing.h>
#include <Pondle/Screens/Boot/Screen_Loading.h>
#include <Pondle/Screens/Boot/Screen_LoadingOverlay.h>
#include <Pondle/Screens/Menus/Screen_MainMenu_v2.h>
#include <Pondle/Screens/Menus/Screen_Hub.h>
#include <Pondle/Screens/Menus/Screen_MainMenu.h>
#include <Pondle/Screens/Boot/Screen_Languages.h>
#include <Pondle/Screens/Gameplay/Screen_Game_Sandbox.h>
#include <Pondle/Screens/LevelSelect/Screen_LevelSelect.h>
#include <Pondle/Screens/LevelSelect/Screen_LevelSelect_Sandbox.h>
#include <Pondle/Screens/LevelSelect/Screen_WorldSelect.h>
#include <Pondle/Screens/Settings/Screen_Settings.h>
#include <Pondle/Screens/Settings/Screen_SettingsBackground.h>
#include <Pondle/Screens/Settings/Screen_SettingsProfile.h>
#include <Pondle/Screens/Settings/Screen_SettingsReset.h>
#include <Pondle/Screens/Results/Screen_ResultsPortal.h>
#include <Pondle/Screens/Downloads/Screen_Processing.h>
#include <Pondle/Screens/Story/Screen_PuppetShow.h>
#include <Pondle/Screens/Downloads/Screen_LOTWProcessing.h>
#include <Pondle/Screens/LevelSelect/Screen_LevelSelect_InspiredBy.h>
#include <Pondle/Screens/Downloads/Screen_VexoDownload.h>
#include <Pondle/Screens/Downloads/Screen_VudadDemo.h>
#include <Pondle/Screens/Menus/Screen_Challenges.h>
#include <Pondle/Screens/Menus/Screen_ScrollGroup.h>
#include <Pondle/Screens/Story/Screen_Video.h>
#include <Pondle/Screens/Hints/Screen_VisualHints.h>
#include <Pondle/Screens/LevelSelect/Screen_WorldSelect_v2.h>

namespace Pondle
{
    void ScreenLoader::registerWithScreenManager()
    {
        // The callback wraps a static function, so there is no loader object that has to stay
        // alive while the manager holds it.
        Kelvane::ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&ScreenLoader::screenFromName), PRIORITY);
#if PONDLE_DEVELOPER_BUILD
        // Comes in addition to the loader above, not in its place. Ids such as ST_DEBUG_MENU (506)
        // and ST_EDITOR (513) have no case in createScreen, so this loader answers them with null
        // in every build.
        DeveloperScreenLoader::registerWithScreenManager();
#endif
    }

    void ScreenLoader::screenFromName(void* parameters)
    {
        // The cast is unchecked: the callback must be invoked with a non-null pointer to exactly
        // this struct.
        auto* request = static_cast<Kelvane::ScreenManager::ScreenLoaderParameters*>(parameters);
        // Cleared before createScreen runs, so a pointer left in the request is not visible while
        // a screen's constructor is working.
        request->screen = nullptr;
        // The request's name field holds the numeric id, not text: 547 (ST_LOADING) comes back as
        // a new Screen_Loading, 503 as null.
        request->screen = createScreen(request->name);
    }

    // Only constructs the screen. Properties are not passed here and enter() is not called, so
    // each constructor must leave its screen valid without them.
    Kelvane::GameScreen* ScreenLoader::createScreen(unsigned int screenId)
    {
        switch (screenId)
        {
        // Both gameplay screens carry ST_GAME, so whoever looks for the gameplay screen finds either.
        case ST_GAME_SANDBOX:
            return new Screen_Game_Sandbox();
        case ST_LEVEL_SELECT_SANDBOX:
            return new Screen_LevelSelect_Sandbox();
        case ST_LEVEL_SELECT:
            return new Screen_LevelSelect();
        case ST_GAME:
            return new Screen_Game_PondleStory();
        // The id asked for and the id carried differ here: 543 builds the screen, which then
        // carries 538 (ST_GAME_TRANSITION_SCREEN). Search the stack for 538, but push 543.
        case ST_GAME_TRANSITION:
            return new Screen_GameTransition();
        case ST_LOADING_OVERLAY:
            return new Screen_LoadingOverlay();
        case ST_LOADING:
            return new Screen_Loading();
        case ST_MAIN_MENU:
            return new Screen_MainMenu();
        case ST_MAIN_MENU_V2:
            return new Screen_MainMenu_v2();
        case ST_HUB:
            return new Screen_Hub();
        case ST_LANGUAGES:
            return new Screen_Languages();
        case ST_PROCESSING:
            return new Screen_Processing();
        case ST_WORLD_SELECT_V2:
            return new Screen_WorldSelect_v2();
        case ST_RESULTS_PORTAL:
            return new Screen_ResultsPortal();
        case ST_VIDEO:
            return new Screen_Video();
        case ST_COMIC_STRIP:
            return new Screen_ComicStrip();
        case ST_CREDITS:
            return new Screen_Credits();
        case ST_WORLD_SELECT:
            return new Screen_WorldSelect();
        case ST_VISUAL_HINTS:
            return new Screen_VisualHints();
        case ST_HINTS:
            return new Screen_Hints();
        case ST_ACHIEVEMENTS:
            return new Screen_Achievements();
        // The gate starts outside boot mode; "BootSet" reaches it later through loadPropertyList.
        case ST_AGE_GATE:
            return new Screen_AgeGate();
        case ST_DIALOGUE:
            return new Screen_Dialogue();
        case ST_FULL_SCREEN_ALERT:
            return new Screen_FullScreenAlert();
        case ST_MENU_BACKGROUND:
            return new Screen_MenuBackground();
        case ST_MENU_OVERLAY:
            return new Screen_MenuOverlay();
        case ST_SETTINGS:
            return new Screen_Settings();
        case ST_SETTINGS_BACKGROUND:
            return new Screen_SettingsBackground();
        case ST_SETTINGS_PROFILE:
            return new Screen_SettingsProfile();
        case ST_PUPPET_SHOW:
            return new Screen_PuppetShow();
        case ST_LOTW_PROCESSING:
            return new Screen_LOTWProcessing();
        case ST_VUDAD_DEMO:
            return new Screen_VudadDemo();
        case ST_VEXO_DOWNLOAD:
            return new Screen_VexoDownload();
        case ST_LEVEL_SELECT_INSPIRED_BY:
            return new Screen_LevelSelect_InspiredBy();
        // This constructor takes the id the screen is to carry, because the same kind of screen
        // also serves other ids, such as ST_CHALLENGES (545).
        case ST_SCROLL_GROUP:
            return new Screen_ScrollGroup(ST_SCROLL_GROUP);
        case ST_CHALLENGES:
            return new Screen_Challenges();
        case ST_COLLECTION:
            return new Screen_Collection();
        case ST_SETTINGS_RESET:
            return new Screen_SettingsReset();
        case ST_IAP_PROCESSING:
            return new Screen_IAPProcessing();

        // Also reached by ids that exist in ScreenTypes but are not built here: 538 is logged and
        // gives null, although 543 works.
        default:
            // The id is unsigned while %d reads an int, hence the cast.
            Kelvane::Logger::printf("TRV", Kelvane::Logger::FATAL,
                                    "Cannot load screen with id %d, it has not been implemented in ScreenLoader\n",
                                    static_cast<int>(screenId));
            return nullptr;
        }
    }
}
