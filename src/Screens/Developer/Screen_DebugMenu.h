#pragma once

#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// The developer panel (screen 506) that slides in from the top right over the current screen: toggles that
    /// rewrite parts of the save database (reset it, unlock or finish levels, collectibles, challenges and
    /// achievements), switch the debug-info overlay and the finger dot, an apply button that then rebuilds the
    /// screen stack so every screen shows the changed data, and a button that steps through the languages. The
    /// version form ("ShowVersion" = 1) also shows the build text, the version and the save database's version.
    /// Only a developer build can reach it. Main thread only.
    class Screen_DebugMenu : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        static const char* const LAYOUT;
        static const char* const VERSION_LAYOUT;
        /// Seconds the panel takes to slide in and out.
        static constexpr float SLIDE_TIME = 0.25f;

        /// The toggles, the buttons and the build label of the layout.
        enum Widgets
        {
            PANEL = 400,
            BACKGROUND = 410,
            TOGGLE_RESET = 420,
            TOGGLE_UNLOCK_LEVELS = 421,
            TOGGLE_TRISTAR = 422,
            TOGGLE_COLLECTIBLES_OR_CHALLENGES = 423,
            TOGGLE_ACHIEVEMENTS = 424,
            TOGGLE_FINGER_DOT = 425,
            TOGGLE_BONUS_LEVELS = 426,
            TOGGLE_DEBUG_OVERLAY = 427,
            TOGGLE_UNUSED = 428,
            LAST_TOGGLE = 430,
            LABEL_OFFSET = 20, ///< toggle j's text is label j + 20
            BUTTON_APPLY = 460,
            BUTTON_BACK = 461,
            BUTTON_NEXT_LANGUAGE = 470,
            LABEL_BUILD = 500
        };

        /// The text of toggle `toggleId`'s label in `storyline`; null where the layout's text stays.
        static const char* toggleText(int toggleId, int storyline);
        /// The save database's version: the Settings row "DatabaseVersion", -1 without one.
        static int databaseVersion();

        Screen_DebugMenu();
        ~Screen_DebugMenu() override;

        /// Loads the layout and reports the page view.
        void enter() override;
        void exit() override;
        /// Widgets, then the slide.
        void update(float dt, bool isTop) override;
        /// Layers above 0: every widget.
        void draw(int layer) override;
        /// "ReloadFonts" (present: the fonts are reloaded now) and "ShowVersion" (1: the version layout).
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Starts the slide-out once, when the panel is at rest; a press while it slides in is used up.
        void backKeyPressed() override;
        /// Apply, back and next language.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// Takes the build information (1019) into label 500.
        bool messageRx(const Kelvane::Message& message) override;

        /// Seconds of slide left: above 0 sliding in, below 0 sliding out, 0 at rest.
        float slideTime() const { return mSlideTime; }

    private:
        void _finishedLoadingWidgets(void* result);
        void _gatherPanel();
        void _setToggleTexts();
        void _alignToggles();
        void _apply();
        void _applyDatabaseToggles(Kelvane::PropertyList& refreshProperties);
        void _nextLanguage();
        void _slide(float dt);
        bool _isOn(int toggleId) const;

        float mSlideTime;
        bool mShowVersion;
    };
}
