#pragma once

#include <map>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Callback;
    class Widget;
}

namespace Pondle
{
    /// The first-generation main menu (screen 525). Pushed with "FirstLoad" it is also the boot loader: it runs
    /// the game's boot steps one per frame under a progress bar with its layout shifted to one side, then
    /// broadcasts MID_NotifyGameLoaded, enters the menu and slides the layout into place; without "FirstLoad" it
    /// is a plain menu at once. Its message handlers work whenever it exists, also under other screens. Main
    /// thread only.
    class Screen_MainMenu : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// What every boot step is called with: the progress count going in (the step adds its units) and
        /// whether the step has finished (a step not finished is called again next frame).
        struct StepRecord
        {
            int count = 0;
            bool finished = false;
        };

        /// An atlas of the boot and whether its page texture is asked for as soon as the atlas is in.
        struct AtlasEntry
        {
            const char* path;
            bool fetchTexture;
        };

        static const AtlasEntry mAtlasesToLoad[];
        static const int mAtlasesToLoadCount;
        /// The next atlas of the list the atlas step loads.
        static int mCurrentAtlas;
        /// Database update steps still to run, and whether their number has been asked (once per program run).
        static int mNumUpdateSteps;
        static bool mGotNumUpdateSteps;
        /// The next layout build is the first-load build (layout shifted, buttons lowered).
        static bool mFirstLoadWidgets;
        /// The fade value of the last boot step: 255 at the start of a boot, 32 less per frame down to 0.
        static int mLoadingAlpha;

        static constexpr int OUTRO_FADE_STEP = 32;
        /// Seconds of the layout's slide into place and of the settings and social buttons' slide after it.
        static constexpr float SLIDE_LENGTH = 0.5f;
        /// Widget ids the screen itself uses.
        enum WidgetIds
        {
            W_LOADING_PICTURE = 10,
            W_LOADING_OVERLAY = 11,
            W_OFFSET_REFERENCE = 20,
            W_PROGRESS_BAR = 60,
            W_LOGO = 100,
            W_PLAY = 200,
            W_REFERRAL_STORE = 201,
            W_SETTINGS = 202,
            W_SOCIAL_PAGE = 210,
            W_MICRO_BLOG_PAGE = 211,
            W_ANIMATION_TEST = 220,
            W_ACHIEVEMENTS_TEST = 221,
            W_HOLIDAY_BUTTON = 310,
            W_HOLIDAY_BUTTON_LOOK = 500,
            W_HOLIDAY_PICTURE = 1000
        };
        /// The id of the modal dialogue that says the network is missing.
        static constexpr int NETWORK_ERROR_DIALOGUE = 16;

        /// The menu, listening to game messages.
        Screen_MainMenu();

        /// "FirstLoad" makes the screen boot first; otherwise "ReloadAtlases" reloads the boot's atlases and the
        /// fluid textures.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// The interface atlas; with "FirstLoad" the queued boot steps, otherwise the menu at once; music stops.
        void enter() override;
        void exit() override {}
        /// On top only: one boot step (while booting) or the menu's frame.
        void update(float dt, bool isTop) override;
        /// Draw layer 1 only: the widgets in three layer bands (up to 4, 5 to 9, 10 and above).
        void draw(int layer) override;
        /// On the root menu, once booted and with no transition running: MID_BackKeyOnRootScreen.
        void backKeyPressed() override;
        void accelerometerChanged(float, float, float) override {}
        /// Push buttons 300, 310, 320, 330 and 410 make no sound; the others sound as on every screen.
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override;
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// Build information, sign-in and push registration, the database being ready and the network test.
        bool messageRx(const Kelvane::Message& message) override;

        /// The sound group a focus change of `widget` plays on this menu: none for push buttons 300, 310, 320,
        /// 330 and 410, otherwise the screen base's rule (-1 for none).
        static int focusSoundGroup(const Kelvane::Widget* widget, Kelvane::FocusEvent event);
        /// Whether the TimebasedEventInfo row `name` has a window (Unix seconds, both ends included) around the
        /// current local time; false without a row.
        static bool isTimebasedEvent(const std::string& name);

        // Read by tests.
        bool isBootDone() const { return mBootDone; }
        int getCurrentStep() const { return mCurrentStep; }
        int getStepCount() const { return static_cast<int>(mSteps.size()); }
        int getStepsDone() const { return mStepsDone; }
        int getProgressTotal() const { return mProgressTotal; }
        float getFirstLoadOffset() const { return mFirstLoadOffset; }
        float getSlideEndOffset() const { return mSlideEndOffset; }
        bool isSlideFinished() const { return mSlideFinished; }
        bool isButtonSlideDone() const { return mButtonSlideStarted && mButtonSlideLength == 0.0f; }
        /// The position the last build recorded for `widget`, or (0, 0) for one it did not.
        Kelvane::Vector2 homePosition(Kelvane::Widget* widget) const;

    private:
        // ---- boot (Screen_MainMenuBoot.cpp) ----
        void _queueBootSteps();
        void _updateBoot(float dt);
        void _showHolidayLoading();
        void _finishBoot();
        void _atlasLoaded(void* parameters);
        void _updateDatabase(void* record);
        void _loadAtlases(void* record);
        void _loadAchievementsFromDB(void* record);
        void _loadAchievements(void* record);
        void _loadFonts(void* record);
        void _loadFluidTextures(void* record);
        void _loadSounds(void* record);
        void _loadOutro(void* record);

        // ---- layout and slides (Screen_MainMenu.cpp) ----
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _firstLoadBuild();
        void _fullBuild();
        void _recordHomePositions();
        float _measureFirstLoadOffset() const;
        void _offsetWidgets(float offset);
        void _offsetFBSettingsWidgets(float y);
        void _fileExistsCallback(void* result);
        void _updateSlide(float dt);
        void _updateButtonSlide(float dt);
        /// Makes the holiday picture over the loading picture when missing; true when it already existed.
        bool _ensureHolidayPicture();
        void _dressHolidayButton();

        // ---- menu (Screen_MainMenuButtons.cpp) ----
        void _goEnter();
        void _applyAudioSettings();
        void _checkVoiceOver();
        void _updateMenu(float dt);
        void _loadPreferredLanguage();
        void _showBuildInfo(const Kelvane::Message& message);
        void _answerConnectionTest(const Kelvane::Message& message);

        bool mFirstLoad = false;
        bool mBootDone = false;
        std::vector<Kelvane::SharedPtr<Kelvane::Callback>> mSteps;
        int mCurrentStep = 0;
        int mStepsDone = 0;
        int mProgressTotal = 0;
        bool mLayoutRequested = false;
        Kelvane::Vector2 mSlideStart;
        Kelvane::Vector2 mSlideEnd;
        float mSlideTime = 0.0f;
        float mSlideLength = 0.0f;
        bool mSlideFinished = false;

        std::map<Kelvane::Widget*, Kelvane::Vector2> mHomePositions;
        float mFirstLoadOffset = 0.0f;
        float mSlideEndOffset = 0.0f;
        bool mSignInSent = false;
        bool mReferralPending = false;
        float mButtonSlideFrom = 0.0f;
        float mButtonSlideTo = 0.0f;
        float mButtonSlideTime = 0.0f;
        float mButtonSlideLength = 0.0f;
        bool mButtonSlideStarted = false;
    };
}
