#pragma once

#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// The wait while a content pack's catalogue and download start: it asks the shell to set up the pack
    /// downloads (1140) as it enters, fades its widgets in, turns a spinner, and after fifteen seconds stops the
    /// downloads (1144) and says an error occurred. Cancel, and close once the error shows, stop the downloads and
    /// pop the screen; the download itself goes on through the shell and its banner. Main thread only.
    class Screen_IAPProcessing : public RWScreen
    {
    public:
        /// The widgets the screen works with.
        enum WidgetId : int
        {
            W_PANEL = 10,
            W_WAITING_TEXT = 20,
            W_ERROR_TEXT = 21,
            W_SPINNER = 30,
            W_CANCEL = 40,
            W_CLOSE = 41
        };
        /// Seconds after entering when the widgets start to fade in, and when they are fully there.
        static constexpr float FADE_IN_START = 0.2f;
        static constexpr float FADE_IN_END = 0.7f;
        /// Seconds of waiting before the screen gives up.
        static constexpr float GIVE_UP_SECONDS = 15.0f;

        /// The screen (511).
        Screen_IAPProcessing();

        /// Loads the layout and asks the shell to set up the pack downloads.
        void enter() override;
        void exit() override {}
        /// Nothing until the layout has loaded; then the fade, the spinner and the time-out.
        void update(float dt, bool isTop) override;
        /// Every widget, once the layout has loaded.
        void draw(int layer) override;
        /// Ignores its properties.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Cancel and close stop the downloads and pop the screen.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        bool isLoaded() const { return mLoaded; }
        bool hasGivenUp() const { return mGivenUp; }

    private:
        void _finishedLoadingWidgets(void* result);
        void _fadeIn();
        void _giveUp();
        void _setVisible(int id, bool visible) const;

        bool mLoaded = false;
        bool mGivenUp = false;
        float mElapsed = 0.0f;
    };
}
