/*
 * Turns a screen id into a newly built developer or editor screen for the screen manager.
 * Registration hands over a callback; when the manager later runs it with a request, the id goes
 * through one switch and the result is written back into that same request. No state is kept
 * between calls, so registration is the only step that must come first.
 */
#include <Pondle/Screens/Developer/DeveloperScreenLoader.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Screens/Editor/EditorFileService.h>
#include <Pondle/Screens/Editor/Screen_Editor.h>
#include <Pondle/Screens/Editor/Screen_EditorLevelSelect.h>
#include <Pondle/Screens/Editor/Screen_EditorObjectEditor.h>
#include <Pondle/Screens/Editor/Screen_EditorObjectSelect.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Developer/Screen_AchievementsTest.h>
#include <Pondle/Screens/Developer/Screen_AnimationTest.h>
#include <Pondle/Screens/Developer/Screen_DebugInfoOverlay.h>
#include <Pondle/Screens/Developer/Screen_DebugMenu.h>
#include <Pondle/Screens/Developer/Screen_DropboxMainMenu.h>
#include <Pondle/Screens/Developer/Screen_PerformanceTest.h>

namespace Pondle
{
    void DeveloperScreenLoader::registerWithScreenManager()
    {
        Kelvane::ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&DeveloperScreenLoader::screenFromName), PRIORITY);
        EditorFileService::install();
    }

    void DeveloperScreenLoader::screenFromName(void* parameters)
    {
        // The cast is unchecked, so this callback may only be run with a ScreenLoaderParameters
        // object.
        auto* request = static_cast<Kelvane::ScreenManager::ScreenLoaderParameters*>(parameters);
        // Written for unknown ids too: the field then becomes null, whatever it held before.
        request->screen = createScreen(request->name);
    }

    Kelvane::GameScreen* DeveloperScreenLoader::createScreen(unsigned int screenId)
    {
        // Every match allocates anew, so asking twice for ST_EDITOR gives two separate screens. An
        // id added here that should replace the other screens also needs a case in
        // replacesTheScreens, which otherwise returns false for it.
        switch (screenId)
        {
        case ST_DEBUG_MENU:
            return new Screen_DebugMenu();
        case ST_DEBUG_INFO_OVERLAY:
            return new Screen_DebugInfoOverlay();
        case ST_PERFORMANCE_TEST:
            return new Screen_PerformanceTest();
        case ST_ACHIEVEMENTS_TEST:
            return new Screen_AchievementsTest();
        case ST_DROPBOX_MAIN_MENU:
            return new Screen_DropboxMainMenu();
        case ST_ANIMATION_TEST:
            return new Screen_AnimationTest();
        case ST_EDITOR:
            return new Screen_Editor();
        case ST_EDITOR_LEVEL_SELECT:
            return new Screen_EditorLevelSelect();
        case ST_EDITOR_OBJECT_EDITOR:
            return new Screen_EditorObjectEditor();
        case ST_EDITOR_OBJECT_SELECT:
            return new Screen_EditorObjectSelect();
        default:
            return nullptr;
        }
    }
}
