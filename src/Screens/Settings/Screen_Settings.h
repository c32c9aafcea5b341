#pragma once

#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// The settings page (screen 534) over the settings backdrop: switches for sound effects, music and cloud
    /// save, the language picker, the reset screen, the credits, and the social-posting state with its log-out
    /// button. Switches write the save database's Settings rows at once; the cloud and social states come from
    /// the platform shell's answers (1099, 1071) to the requests the set-up sends. Back returns to the main hub.
    /// Keeps no settings state of its own. Main thread only.
    class Screen_Settings : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        static const char* const LAYOUT_PATH;

        /// Screen 534, listening to category 16.
        Screen_Settings();

        /// "page_view", the layout, hub music layer 7.
        void enter() override;
        /// Asks for a cloud fetch when cloud sync is on.
        void exit() override;
        /// The widgets, every frame.
        void update(float dt, bool isTop) override;
        /// Layer 1 only: every widget.
        void draw(int layer) override;
        /// "ReloadFonts" (presence) reloads the game's fonts at once.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// To the main hub, once.
        void backKeyPressed() override;
        /// The push buttons' sounds, and the same for the switches.
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override;
        /// Buttons and switches.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// The social log-in state (1071) and the cloud's availability (1099); both consumed.
        bool messageRx(const Kelvane::Message& message) override;

    private:
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _showPostingButtons(bool loggedIn);
        void _setVisible(int id, bool visible);
        void _goLanguages();
    };
}
