#pragma once

#include <map>
#include <string>
#include <vector>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// True from the water-demo download request until it fails; the water-demo screen's spinner turns while it
    /// is set. Main thread only.
    extern bool downloading;

    /// The offer of the water-demo content and the progress of its download. Its widgets come in when the
    /// layout has loaded (the side ones slide in from the nearest edge, the texts fade, the title pulses) and go
    /// out the same way when the player closes it. The download button asks the shell for the network first;
    /// the shell's coordinator does the download and reports back. A full download replaces the whole stack by
    /// the game-transition screen; close stops the download and returns to the hub. The bonus-pack download
    /// screen is built on it. Main thread only.
    class Screen_VudadDemo : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// The animations a widget takes part in.
        enum TransitionType : int
        {
            TT_FADE = 0,
            TT_SLIDE = 1,
            TT_PULSE = 2
        };

        /// One animated widget's entrance or exit.
        struct TransitionInfo
        {
            float timeLeft = 0.0f;                    ///< seconds, counts down to 0
            float duration = 0.5f;                    ///< seconds
            bool entering = true;                     ///< false while the widget leaves
            Kelvane::Vector2 target;                  ///< the layout's local position
            Kelvane::Vector2 start;                   ///< off-screen start of a slide; (0, 0) otherwise
            Kelvane::Color color1 = Kelvane::Color(0, 0, 0, 255); ///< a label's background or a button's text
            Kelvane::Color color2 = Kelvane::Color(0, 0, 0, 255); ///< a label's text or a button's texture tint
            std::vector<TransitionType> kinds;
        };

        /// Seconds of every entrance and exit.
        static constexpr float TRANSITION_SECONDS = 0.5f;
        /// The spinner's turn per update, radians (2 degrees).
        static constexpr float SPIN_STEP = 3.14159265f / 90.0f;

        /// The water-demo screen (542), listening to game messages.
        Screen_VudadDemo();
        ~Screen_VudadDemo() override;

        /// Loads the layout; widgets are drawn from now on.
        void enter() override;
        void exit() override {}
        /// Nothing unless on top: the widgets, the spinner, the animations, and the pop once an exit has ended.
        void update(float dt, bool isTop) override;
        /// The widgets in two passes (layers up to 4, then above), once entered.
        void draw(int layer) override;
        /// Ignores its properties.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Closes the screen.
        void backKeyPressed() override;
        /// Download (4) asks for the network, close (5) closes.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// The network answer (1028), the download's progress (1055) and failure (1057).
        bool messageRx(const Kelvane::Message& message) override;

        /// Where a widget at `target` sized `size` (times its world scale) on a screen of `screen` starts its
        /// slide: off the nearer side edge, else off the top or bottom edge.
        static Kelvane::Vector2 slideStart(const Kelvane::Vector2& target, const Kelvane::Vector2& size,
                                           const Kelvane::Vector2& screen);
        /// `colour` faded by `f` (0 untouched, 1 nothing): each channel c becomes c + trunc(-f × c).
        static Kelvane::Color fadedColor(const Kelvane::Color& colour, float f);

        bool isDownloadStarted() const { return mDownloadStarted; }
        bool isClosing() const { return mClosing; }
        bool isEntered() const { return mEntered; }
        const std::map<Kelvane::Widget*, TransitionInfo>& getTransitions() const { return mTransitions; }

    protected:
        /// A download screen `screenId` on the layout `layoutPath`.
        Screen_VudadDemo(unsigned int screenId, const std::string& layoutPath);

        /// Before the animation records are made: wraps label 2 and hides the progress widgets.
        virtual void _prepareWidgets();
        /// Whether the spinner turns.
        virtual bool _isSpinning() const;
        /// The connection test answered connected: asks for the download, once while one runs.
        virtual void _downloadButtonPressed();
        /// Close, once: stops the download and leaves.
        virtual void _closeButtonPressed();

        /// The answer to the connection test (1028): connected starts the download, else the network dialogue.
        void _connectionTested(const Kelvane::Message& message);
        /// Every record set leaving from its start.
        void _setAllLeaving();
        void _setVisible(int id, bool visible) const;
        /// Progress bar 6 shows `value`.
        void _setProgress(float value) const;
        /// Commits the queued screen changes behind the closing fade.
        static void _commitClosingFade();

        bool mDownloadStarted = false;
        bool mClosing = false;
        bool mEntered = false;
        std::map<Kelvane::Widget*, TransitionInfo> mTransitions;

    private:
        void _finishedLoadingWidgets(void* result);
        void _buildTransitions();
        void _animate(Kelvane::Widget& widget, TransitionInfo& info, float dt) const;

        std::string mLayoutPath;
    };
}
