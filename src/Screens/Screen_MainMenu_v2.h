#pragma once

#include <string>
#include <vector>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/HubQueries.h>
#include <Pondle/Screens/RWScreen.h>

namespace Kelvane
{
    class Camera;
    class Curve;
    class Widget_Group;
    class Widget_Label;
    class Widget_ScrollableCamera;
}

namespace Pondle
{
    /// The main hub: a horizontally paged world seen through its own camera, one page per HubInfo row (storyline
    /// pages, a shorts page, a cross-promotion page), with fixed controls that stay on screen, a logo that shrinks
    /// as the camera passes it, drifting clouds, props for finished packs and layered hub music. Outside links
    /// wait for a network test answered during its broadcast. Main thread only.
    class Screen_MainMenu_v2 : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        enum SubscreenIdentifier
        {
            SUBSCREEN_NONE = 0,
            SUBSCREEN_PONDLE = 1000,
            SUBSCREEN_TARBO = 1001,
            SUBSCREEN_SHORTS = 1002,
            SUBSCREEN_CROSS_PROMOTION = 1003,
            SUBSCREEN_STORY_EXTRA = HubQueries::THIRD_STORYLINE_PAGE
        };
        enum ButtonTypes
        {
            BT_PLAY = 1,
            BT_SHORTS = 2,
            BT_CROSS_PROMOTION = 3
        };
        enum HubState
        {
            HS_BROWSING = 0,
            HS_INTRO_WAIT = 6,
            HS_INTRO_SLIDE = 7
        };

        /// Character offsets from anchor 701 and the camera's drag limits, in screen fractions.
        static const Kelvane::Vector2 PONDLE_OFFSET;
        static const Kelvane::Vector2 TARBO_OFFSET;
        static const Kelvane::Vector2 SCREEN_CAMERA_LEFT_EDGE;
        static const Kelvane::Vector2 SCREEN_CAMERA_RIGHT_EDGE_OFFSET;
        /// Entries of GameSettings::enabledFeatures the hub reads.
        static constexpr int kFeatureMicroBlog = 2;
        static constexpr int kFeatureSocialNetwork = 3;
        static constexpr int kFeatureRatePrompt = 4;
        /// Reward-level messages the hub sends; nothing in the game answers them yet.
        static constexpr int REWARD_LEVEL_ACCEPTED_MESSAGE = 1176;
        static constexpr int REWARD_LEVELS_AVAILABLE_MESSAGE = 1177;

        /// The hub (screen 526), listening to game messages, its widget manager taking several fingers.
        Screen_MainMenu_v2();
        /// Deletes the camera; the widgets go with the widget manager.
        ~Screen_MainMenu_v2() override;

        /// Only the presence of "FirstLoad" counts.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Camera, layout and pages, sounds.
        void enter() override;
        /// Remembers the page for the next hub (unless a first-time player) and hides advertising.
        void exit() override;
        void regainedTop() override {}
        void update(float dt, bool isTop) override;
        /// Layer 1 only, through the hub camera.
        void draw(int layer) override;
        /// Touches in hub world coordinates; dropped during the intro and while the pages glide.
        void touchDown(int id, Kelvane::Vector2 position) override;
        void touchMoved(int id, Kelvane::Vector2 position, Kelvane::Vector2 previousPosition) override;
        void touchUp(int id, Kelvane::Vector2 position) override;
        /// The hub has no back action.
        void backKeyPressed() override {}
        /// Also silences the main character while paused.
        void pause(bool paused) override;
        /// Phase 0 hides advertising; phase 4 (done) starts a network test.
        void notifyTransitionPhaseChange(unsigned int phase) override;
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override;
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        bool messageRx(const Kelvane::Message& message) override;

        /// The level-of-the-week entry (also the shell's "episodeselect" URL command).
        void onLOTWButtonHit();

        /// "main_menu_page_<page>".
        static std::string pageName(int page);
        /// Whether `link` may be opened: an http or https address.
        static bool isWebLink(const std::string& link);

        // Read by tests and the shell.
        HubState getHubState() const { return mHubState; }
        int getCurrentPage() const { return mCurrentPage; }
        SubscreenIdentifier getCurrentSubscreen() const { return mCurrentSubscreen; }
        bool hasNoStars() const { return mNoStars; }
        Kelvane::Camera* getCamera() const { return mCamera; }
        int getLOTWSecondsLeft() const { return mLOTWSecondsLeft; }
        bool widgetsLoaded() const { return mWidgetsLoaded; }
        Kelvane::Widget_ScrollableCamera* getPageScroller() const { return mPageScroller; }
        const std::vector<int>& getSubscreenIds() const { return mSubscreenIds; }

    private:
        // ---- building (Screen_MainMenu_v2.cpp) ----
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        /// False (with a log line) when the layout lacks a widget every page needs.
        bool _hasRequiredWidgets() const;
        void _buildPropGroup();
        void _buildPages();
        void _buildFixedControls();
        void _chooseFirstPage();
        void _applySoundSettings();
        void _initializeCloudSpeeds();
        void _playMusicForCurrentScreen();
        SubscreenIdentifier _getSubscreenIDForCurrentIndex() const;

        // ---- pages (Screen_MainMenu_v2Pages.cpp) ----
        void _createUIStorySubscreen(Kelvane::Widget_Group& group, SubscreenIdentifier id, const std::string& titleTexture,
                                     const std::string& frameTexture, int idx);
        void _createShortsSubscreen(Kelvane::Widget_Group& group, int index, const std::string& link);
        void _createCrossPromotionSubscreen(Kelvane::Widget_Group& group, int index, const std::string& link);
        void _createButtons(ButtonTypes type, int idx, Kelvane::Widget_Group* group);
        void _logoTextureExistsCallback(void* result);
        void _buildLOWScreen();
        void _setGameLogoForLanguage();
        void _adjustTextureSize(Kelvane::Widget_Label* label);
        /// Adds `widget` (may be null) to the manager with `priority` and to `group`.
        void _addToPage(Kelvane::Widget* widget, int priority, Kelvane::Widget_Group& group);

        // ---- frame (Screen_MainMenu_v2Frame.cpp) ----
        void _updateBrowsing(float dt);
        void _updateClouds(float dt);
        void _snapOnePagePerDrag();
        void _updateIntroSlide();
        void _loadSlideFinished(void* unused);
        void _updateNudgeOrIdle(float dt);
        void _updateLogoScroll();
        void _setCharacterSilenced(bool silenced);
        /// Hub world position of a touch at screen `position`.
        Kelvane::Vector2 _toWorld(Kelvane::Vector2 position) const;
        bool _touchesBlocked() const;

        // ---- buttons and messages (Screen_MainMenu_v2Buttons.cpp) ----
        int _pageOfStorylineWidget(int widgetId) const;
        void _glideToPage(int page);
        void _handlePlayButton(int buttonId);
        void _handleCharacterTap(int buttonId);
        void _goLOTW(const std::string& fromLocation);
        void _handlePropTapped(int widgetId);
        void _onConnectionTest(bool connected);
        void _notifyNetworkConnectionTest(bool connected);
        void _applyRatingRule();
        void _handleButtonAfterConnectionTestSuccess();
        void _showNetworkErrorDialogue();
        void _showRatingDialogue();
        void _lotwButtonTouch(Kelvane::FocusEvent event);
        void _navigationEvent(const std::string& button, const std::string& to);
        void _openLink(const std::string& link);

        // ---- level of the week and pack props (Screen_MainMenu_v2Props.cpp) ----
        void _rebuildTextLabelForStoryLine(int storyline);
        void _rebuildTextInHubForStoryLine(SubscreenIdentifier id);
        void _checkLevelPackProps();
        void _checkDailyDose();
        void _reportDailyDose();

        Kelvane::ActionTimeline mTimeline;
        Kelvane::Widget_ScrollableCamera* mPageScroller;
        Kelvane::Camera* mCamera;
        Kelvane::Vector2 mCameraStartPosition;
        int mCurrentPage;
        int mSettledPage;
        int mLastReportedPage;
        SubscreenIdentifier mCurrentSubscreen;
        bool mStartupMessagesSent;
        HubState mHubState;
        Kelvane::SharedPtr<Kelvane::Curve> mBounceCurve;
        float mTapCooldown;
        bool mFirstLoad;
        bool mIntroReady;
        std::vector<int> mSubscreenIds;
        bool mWidgetsLoaded;
        std::string mShortsLink;
        std::string mCrossPromotionLink;
        bool mPlayerSeenTarbo;
        std::vector<float> mCloudSpeeds;
        Kelvane::Vector2 mLogoBaseScale;
        bool mOpenLOTWPage;
        bool mNoStars;
        int mPendingButton;
        bool mLOTWUpdateRequested;
        float mIdleTime;
        float mIntroCameraX;
        bool mRewardLevelPending;
        bool mRatePromptPending;
        bool mLOTWCheckPending;
        bool mShortsCheckPending;
        bool mReferralStorePending;
        int mLOTWSecondsLeft;
    };
}
