#pragma once

#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Widget_Label;
}

namespace Pondle
{
    /// The developer overlay (screen 507) showing, once a second, the device's free memory, the memory the game
    /// uses (both in MiB) and the frame rate. It lives in the screen manager's debug-overlay slot, above every
    /// screen, switched by the debug menu. Labels are rewritten only on a refresh, so the overlay costs one text
    /// layout a second. Main thread only.
    class Screen_DebugInfoOverlay : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        static const char* const LAYOUT;
        /// The three labels of the layout; a missing one is simply not shown.
        enum Widgets
        {
            LABEL_FREE_MEMORY = 1400,
            LABEL_USED_MEMORY = 1401,
            LABEL_FRAME_RATE = 1402
        };
        /// Seconds the refresh timer must exceed before the labels are rewritten.
        static constexpr float REFRESH_INTERVAL = 1.0f;

        /// The three texts for `freeBytes`, `usedBytes` and `framesPerSecond`.
        static std::string freeMemoryText(unsigned int freeBytes);
        static std::string usedMemoryText(unsigned int usedBytes);
        static std::string frameRateText(unsigned int framesPerSecond);

        /// Screen 507; the timer starts past the interval so the first update refreshes at once.
        Screen_DebugInfoOverlay();
        ~Screen_DebugInfoOverlay() override;

        /// Loads the layout.
        void enter() override;
        void exit() override;
        /// Refreshes the labels once the timer passes a second, then updates the widgets.
        void update(float dt, bool isTop) override;
        /// Layers above 0: every widget.
        void draw(int layer) override;
        /// Consumes nothing.
        bool messageRx(const Kelvane::Message& message) override;

        /// Fits the widget manager to the current screen size and loads the layout again (after the graphics
        /// settings changed).
        void reloadWidgets();


    private:
        void _loadLayout();
        void _finishedLoadingWidgets(void* result);
        void _refreshLabels();

        Kelvane::Widget_Label* mFreeMemoryLabel;
        Kelvane::Widget_Label* mUsedMemoryLabel;
        Kelvane::Widget_Label* mFrameRateLabel;
        float mRefreshTimer;
    };
}
