#pragma once

#include <Pondle/Screens/Boot/ScreenTypes.h>

namespace Kelvane
{
    class GameScreen;
}

namespace Pondle
{
    /// Builds the developer screens (the debug menu, the debug-info overlay, the performance, achievements and
    /// animation tests and the developer menu). The game registers it only in a developer build (the CMake
    /// option PONDLE_DEVELOPER_BUILD); elsewhere nothing refers to it, so those screens are not linked into the
    /// program, and the game's own loader does not know their ids. Asked before the game's own loader. Main
    /// thread only.
    class DeveloperScreenLoader
    {
    public:
        /// Asked before ScreenLoader::PRIORITY.
        static constexpr unsigned int PRIORITY = 40;

        /// Registers screenFromName with the screen manager at PRIORITY and installs the editor's file service.
        static void registerWithScreenManager();
        /// The screen loader's callback: fills in the developer screen named in the request, or leaves it empty.
        static void screenFromName(void* parameters);
        /// A new developer screen for `screenId` (the caller owns it); null for any other id.
        static Kelvane::GameScreen* createScreen(unsigned int screenId);
        /// Whether `screenId` is a developer screen the game shows in place of every other one (the editor's
        /// screens, the developer menu, the test screens), not over the screen on show as the debug menu and
        /// the debug-info overlay come. Defined here, so that asking links none of the screens.
        static bool replacesTheScreens(unsigned int screenId)
        {
            switch (screenId)
            {
            case ST_ACHIEVEMENTS_TEST:
            case ST_ANIMATION_TEST:
            case ST_EDITOR:
            case ST_EDITOR_LEVEL_SELECT:
            case ST_EDITOR_OBJECT_EDITOR:
            case ST_EDITOR_OBJECT_SELECT:
            case ST_DROPBOX_MAIN_MENU:
            case ST_PERFORMANCE_TEST:
                return true;
            default:
                return false;
            }
        }
    };
}
