#pragma once

#include <string>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Notifications/Notification.h>

namespace Pondle
{
    /// The banner of kind "iap_assets": once the shell has found room for the bonus pack it starts the pack's
    /// download, shows its size and a progress bar with a cancel button, turns to the processing text when every
    /// byte is in, and fades out when the pack is installed, then asks the pack select to open the new levels
    /// (once per banner). A failure, a cancellation or a full disk ends it; the first two may open an error
    /// dialogue. It stays shown (negative duration) until one of those makes it leave. Main thread only.
    class IAPAssetsNotification : public Notification, public Kelvane::MessageReceiver
    {
    public:
        /// The layout's widget ids; the text label (1) is the base's.
        enum WidgetId : int
        {
            W_TEXT = 1,
            W_BACKGROUND = 2,
            W_DOWNLOAD = 3,
            W_PROGRESS = 5,
            W_PROCESSING = 6,
            W_CANCEL = 7,
            W_PANEL = 8,
            W_SIZE = 9
        };

        /// The banner's own states, beside the base's movement.
        enum DownloadState : int
        {
            DS_IDLE = 0,
            DS_FADING_IN = 1,
            DS_FADED_IN = 2,
            DS_DOWNLOADING = 3,
            DS_PROCESSING = 4,
            DS_FINISHED = 5,
            DS_GONE = 6
        };

        /// Listens to the game's messages (mask 16) for its lifetime.
        IAPAssetsNotification();
        ~IAPAssetsNotification() override;

        /// Cancel (7) stops the pack's downloads and ends the banner.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// The fade of the state, then the base's step; returns the base's state.
        int update(float dt) override;
        /// Remembers the download button's text colour and the background panel's colour as loaded.
        void widgetsLoaded() override;
        /// Shows `text` with the pack's size (`sizeText`, megabytes as text) and starts the download (1046);
        /// `duration` in clock units, negative to stay.
        void goNotify(const std::string& text, const std::string& sizeText, float duration);
        using Notification::goNotify;
        /// Progress (1145), installed (1146), failed (1147), cancelled (1148), no room (1150).
        bool messageRx(const Kelvane::Message& message) override;
        /// Opens the one-button error dialogue with the text of `textKey`, unless a dialogue is already on top.
        void pushErrorDialogue(const std::string& textKey);

        /// `format` (a text of the tables) with its first number field (%f, %.1f, %g, %d ...) filled with
        /// `megabytes` and "%%" as "%"; the text is never handed to printf whole, so it cannot ask for arguments.
        static std::string fillMegabytes(const std::string& format, double megabytes);

        int getDownloadState() const { return mDownloadState; }

    private:
        template <class WidgetType>
        WidgetType* _widget(int id) const;
        void _setVisible(int id, bool visible) const;
        void _fadeIn();
        void _fadeOut(float c);

        Kelvane::Color mDownloadButtonColor = Kelvane::Color(255, 255, 255, 255);
        Kelvane::Color mBackgroundColor = Kelvane::Color(0, 0, 0, 255);
        int mDownloadState = DS_IDLE;
        float mTimer = 0.0f;
    };
}
