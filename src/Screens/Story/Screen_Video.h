#pragma once

#include <string>

#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// A level pack's intro or outro movie (id 546). The platform shell plays the movie over the game's view; the
    /// screen asks for it, shows a black backdrop, slides in a skip prompt when the player taps, and when the movie
    /// ends or is skipped goes on to the waiting level or back to the chapter select. Main thread only.
    class Screen_Video : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// Widget ids made in code.
        enum WidgetId : int
        {
            W_TAP_AREA = 0,
            W_BACKDROP = 1,
            W_SKIP_PROMPT = 2
        };
        /// The analytics level value of an intro and of an outro.
        static constexpr int INTRO_LEVEL = 0;
        static constexpr int OUTRO_LEVEL = 21;

        Screen_Video();
        ~Screen_Video() override;

        /// "MovieURL", "NextLevelName", "PackIndex" and "Intro", each when present.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// The page view, the wait for the movie's end, the widgets and the movie request.
        void enter() override;
        /// "gag_completed" unless skipped, then the movie is stopped.
        void exit() override;
        /// Widgets, the movie frame message (every frame), then the timeline.
        void update(float dt, bool isTop) override;
        /// The widgets in every pass but 0.
        void draw(int layer) override;
        /// A screen change beginning (phase 0) stops the movie at once.
        void notifyTransitionPhaseChange(unsigned int phase) override;
        void handleFocus(Kelvane::Widget*, Kelvane::FocusEvent) override {}
        /// A tap shows the skip prompt, a tap on the shown prompt skips, a tap with no movie playing resumes it.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        /// Asks the shell to play the movie at `path` in the top part of the screen.
        void playMovie(const std::string& path);
        /// Leaves for the waiting level or the chapter select, once (also an action callback).
        void progressToNextScreen(void* unused);
        /// Action callbacks: the skip prompt shown or hidden.
        void _showSkip(void* unused);
        void _hideSkip(void* unused);

        bool isSkipPromptShown() const { return mSkipPromptShown; }
        int getAnalyticsLevel() const { return mAnalyticsLevel; }

    private:
        void _buildUI();
        void _sendGagEvent(const char* action) const;

        std::string mNextLevelName;
        int mPackIndex = 0;
        std::string mMoviePath;
        bool mSkipPromptShown = false;
        float mMovieShrinkHeight = 0.0f;
        float mSkipBarHeight = 0.0f;
        int mAnalyticsLevel = -1;
        bool mSkipped = false;
    };
}
