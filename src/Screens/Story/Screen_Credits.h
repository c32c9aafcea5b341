#pragma once

#include <vector>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    class StarSeed;

    /// The credits (id 505) over the settings backdrop: the app version in a label, four buttons that open the
    /// maker's help, home, terms and privacy pages once the network answers, and three star seeds falling through
    /// the screen in waves, each in a random mood, some spinning. Main thread only.
    class Screen_Credits : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// The layout's widget ids the screen addresses.
        enum WidgetId : int
        {
            W_BACK = 50,
            W_VERSION = 200,
            W_TERMS = 300,
            W_PRIVACY = 301,
            W_SHARED_SCALE_FIRST = 400,
            W_HELP = 402,
            W_SHARED_SCALE_LAST = 403,
            W_HOME = 404
        };
        /// The pending page when no page waits for the connection test.
        static constexpr int NO_PAGE = 4;
        static constexpr int STAR_COUNT = 3;

        Screen_Credits();
        ~Screen_Credits() override;

        /// The page view, the layout and the first wave of stars.
        void enter() override;
        void exit() override {}
        /// The star waves, the widgets and the stars.
        void update(float dt, bool isTop) override;
        /// Widgets and stars in every pass but 0.
        void draw(int layer) override;
        /// Back to the settings screen, once.
        void backKeyPressed() override;
        /// Back, or a page button: the page waits for the connection test.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// The answer to its own connection test opens the waiting page (or the no-network dialogue); the version
        /// fills its label. Consumes nothing.
        bool messageRx(const Kelvane::Message& message) override;

        int getPendingPage() const { return mPendingPage; }
        const std::vector<StarSeed*>& getStars() const { return mStars; }

    private:
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _resetStars();
        void _askForPage(int page);

        int mPendingPage = NO_PAGE;
        bool mFirstWave = true;
        std::vector<StarSeed*> mStars;
        Kelvane::ActionTimeline mStarTimeline;
    };
}
