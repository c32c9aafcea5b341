#pragma once

#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// The developer menu (screen 527): two buttons, one to the level editor's level browser and one to the
    /// settings screen. No menu of the game opens it; a developer build reaches it from the shell. Main thread
    /// only.
    class Screen_DropboxMainMenu : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        static const char* const LAYOUT;

        enum Widgets
        {
            BUTTON_LEVEL_EDITOR = 10,
            BUTTON_SETTINGS = 11
        };

        Screen_DropboxMainMenu();
        ~Screen_DropboxMainMenu() override;

        /// "ReloadFonts" (any value) reloads the game's fonts now.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Loads the layout.
        void enter() override;
        void exit() override;
        void update(float dt, bool isTop) override;
        /// Layers above 0: every widget, with the blending left as it was.
        void draw(int layer) override;
        /// Uses up the first press; the menu has nowhere to go back to.
        void backKeyPressed() override;
        /// The level browser (10) or the settings (11).
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// Consumes nothing.
        bool messageRx(const Kelvane::Message& message) override;
    };
}
