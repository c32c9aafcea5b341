#pragma once

#include <map>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Curve;
}

namespace Pondle
{
    /// The modal processing dialogue: it fades in with a turning spinner, asks the shell for the network, turns
    /// into the network-error message when offline, and fades out and pops itself when closed. Over a level it
    /// pauses the gameplay screen while it is up. Main thread only.
    class Screen_Processing : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// The content shown.
        enum DialogState
        {
            DS_PROCESSING = 0,
            DS_ERROR = 1
        };
        /// Seconds of every fade.
        static constexpr float FADE_SECONDS = 0.5f;

        /// The dialogue (screen 550), listening to game messages.
        Screen_Processing();
        /// Releases the fade curve.
        ~Screen_Processing() override;

        /// Requests the fade curve (the layout follows it) and pauses a level below.
        void enter() override;
        /// Resumes the level below.
        void exit() override;
        /// Nothing unless on top: the spinner, the fade, the widgets.
        void update(float dt, bool isTop) override;
        /// Layer 1: every visible widget.
        void draw(int layer) override;
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// Consumes the connection-test answer; not connected shows the error.
        bool messageRx(const Kelvane::Message& message) override;
        /// Once: fades out and pops itself.
        void backKeyPressed() override;

        // Read by tests.
        DialogState getDialogState() const { return mDialogState; }
        bool widgetsLoaded() const { return mWidgetsLoaded; }

    private:
        void _curveLoadCallback(void* parameters);
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _updateFade(float dt);
        /// Only DS_ERROR does anything: after a fade-out, or at once while the dialogue opens.
        void _setAndshowState(DialogState state);
        void _showError();
        /// The gameplay screen below when no game transition runs; null otherwise.
        static Kelvane::GameScreen* _levelBelow();

        DialogState mDialogState;
        DialogState mPendingState;
        float mFadeTimer; ///< seconds left of the running fade; 0 or less: none
        bool mFadingOut;
        bool mClosing;
        bool mOpening;
        bool mChangingState;
        bool mWidgetsLoaded;
        bool mBackPressed;
        Kelvane::SharedPtr<Kelvane::Curve> mFadeCurve;
        std::map<int, Kelvane::Vector2> mShownPositions;
        std::map<int, Kelvane::Vector2> mHiddenPositions;
    };
}
