#pragma once

#include <string>

#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    class Screen_Game;
    class Screen_ResultsPortal;

    /// The in-game pause menu (screen 529), pushed over a running level. While it is up the gameplay screen
    /// (and the results portal, when stacked) is paused. It shows the level's title, the sound and music
    /// switches, and buttons to resume (500), leave for the level select or the challenge list (501), go to the
    /// main hub (502), skip the level (503) and open the collectibles album (504). The back key and every skip
    /// act at most once per overlay. Main thread only.
    class Screen_MenuOverlay : public RWScreen
    {
    public:
        /// The layouts of each kind of level.
        static const char* const LAYOUT_PATH;
        static const char* const BONUS_LAYOUT_PATH;
        static const char* const SECRET_LAYOUT_PATH;
        static const char* const LEVEL_OF_THE_WEEK_LAYOUT_PATH;
        static const char* const CHALLENGES_LAYOUT_PATH;

        /// Screen 529, for a level that is neither bonus nor secret.
        Screen_MenuOverlay();

        /// "page_view", the layout, ads, the gameplay screen and results portal paused, the switches.
        void enter() override;
        /// The gameplay screen and results portal resumed; ads hidden.
        void exit() override;
        /// Ads shown again over the overlay.
        void regainedTop() override;
        /// The widgets, every frame.
        void update(float dt, bool isTop) override;
        /// Layer 1 only: every widget.
        void draw(int layer) override;
        /// "IsBonus" and "IsSecret" (1 sets each).
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Back to the level, once.
        void backKeyPressed() override;
        /// The push buttons' sounds, and the same for the switches.
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override;
        /// Buttons and switches; every event first resumes the sound channels.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        /// Skips the current level: the next one of its pack (its ending after the last), or the level select
        /// when none may follow. Also called by the hint dialogue.
        void skipLevel();

        /// The layout for the level being played and the overlay's two flags.
        std::string layoutPath() const;
        /// The title label's text: the level's shorthand prefix and its localised name.
        static std::string levelTitle(bool isSecret);

    private:
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _applyChallengeVariant();
        void _closeUpButtons(bool aroundSkip);
        void _pauseLevel(bool paused);
        void _goLevels();
        void _goMainHub();
        void _offerHintOrSkip();
        void _goCollectibles();
        void _navigation(const std::string& button, const std::string& to, bool withContext);
        Screen_Game* _gameScreen() const;
        /// The results screen over the level; null when none is stacked.
        Screen_ResultsPortal* _resultsScreen() const;
        void _showAds();
        void _hideAds();

        bool mIsBonus;
        bool mIsSecret;
    };
}
