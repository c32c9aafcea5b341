#pragma once

#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>
#include <Pondle/Screens/Settings/ResetTapLock.h>

namespace Kelvane
{
    class Curve;
}

namespace Pondle
{
    class StarSeed;

    /// The reset-game screen (537) over the settings backdrop. Three star seeds stand on buttons 110 to 112 in
    /// three moods; tapping them in the reset order asks for confirmation, and a "yes" swells and fades them out
    /// and then erases the player's progress: the initial save database replaces the player's, achievements and
    /// the player-data records start over, the verified downloaded scripts are applied again, and the sound
    /// switches and the stored age are written back. Closing the notice returns to the settings screen. In a
    /// developer build a second order, starting on the seedless button 113, opens the debug menu; elsewhere that
    /// button is not there. Main thread only.
    class Screen_SettingsReset : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// The layout's widgets.
        enum WidgetId : int
        {
            W_BACK = 100,
            W_FIRST_SEED = 110, ///< seeds on 110, 111, 112; seed index = id - 110
            W_DEBUG_BUTTON = 113,
            W_TEXT = 200,
            W_SUBTEXT = 201
        };
        /// Seed indices of the reset order.
        static const std::vector<int> RESET_ORDER;
        /// Button indices of the debug order (113 is index 3).
        static const std::vector<int> VERSION_ORDER;
        /// The dialogue ids of the confirmation and the notice.
        static constexpr int CONFIRM_DIALOGUE = 0;
        static constexpr int NOTICE_DIALOGUE = 1;
        static constexpr int SEED_COUNT = 3;
        /// Updates between closing the notice and leaving.
        static constexpr int CLOSE_COUNTDOWN = 3;

        /// Whether this build has the debug order and its button (a developer build).
        static bool hasDebugOrder();

        /// Screen 537, listening to game messages.
        Screen_SettingsReset();
        /// Deletes the seeds.
        ~Screen_SettingsReset() override;

        /// The press curve, then the layout.
        void enter() override;
        /// Nothing to tear down: the seeds go with the screen.
        void exit() override {}
        /// Nothing changes when the dialogue or the debug menu above it closes.
        void regainedTop() override {}
        /// Timeline, close countdown, widgets, seeds, then their fade while resetting.
        void update(float dt, bool isTop) override;
        /// Layer 1: every widget, then the seeds' front layer.
        void draw(int layer) override;
        /// Back (100) and the tap buttons (110 to 113) while not resetting.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// The confirmation's "yes" starts the reset; the notice's close starts the countdown. Consumes those two.
        bool messageRx(const Kelvane::Message& message) override;
        /// Once, and not during the close countdown: back to the settings screen.
        void backKeyPressed() override;

        /// The reset itself (see the class comment), run by the timeline at the end of the reset animation.
        void _resetGame(void* unused = nullptr);

        // Read by tests.
        const std::vector<StarSeed*>& getStarSeeds() const { return mStarSeeds; }
        const std::vector<Kelvane::Vector2>& getSeedBaseScales() const { return mSeedBaseScales; }
        bool isResetting() const { return mIsResetting; }
        float getFadeFactor() const { return mFadeFactor; }
        int getCloseCountdown() const { return mCloseCountdown; }

    private:
        void _curveLoadCallback(void* parameters);
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _makeSeeds();
        void _tap(int index);
        void _bounce(int seed);
        void _startReset();
        void _fadeSeeds();
        /// Applies the verified downloaded scripts again.
        static void _reapplyDownloadedScripts();
        static void _openDialogue(int id, int type, const char* headerKey, const char* bodyKey);

        Kelvane::SharedPtr<Kelvane::Curve> mPressCurve;
        float mFadeFactor;
        int mCloseCountdown;
        bool mBackKeyHandled;
        std::vector<StarSeed*> mStarSeeds;
        std::vector<Kelvane::Vector2> mSeedBaseScales;
        ResetTapLock mTapLock;
        bool mIsResetting;
    };
}
