#pragma once

#include <string>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Notifications/Notification.h>

namespace Pondle
{
    /// The banner of kind "lotw_assets": it offers the level-of-the-week download with its size, turns into a
    /// progress bar with a stop button once the download starts, and fades itself out when the downloaded update
    /// has been applied. It stays shown (negative duration) until a button or a download message makes it leave.
    class LOTWAssetsNotification : public Notification, public Kelvane::MessageReceiver
    {
    public:
        /// The layout's widget ids.
        enum WidgetId : int
        {
            W_TEXT = 1,
            W_MESSAGE = 2,
            W_DOWNLOAD = 3,
            W_CLOSE = 4,
            W_PROGRESS = 5,
            W_STOP = 7,
            W_DECORATION = 8,
            W_SIZE = 9,
            W_SCALE_TARGET = 10
        };

        /// The fade steps: offer, offer fading out, progress fading in, downloading, finished, done.
        enum FadeStep : int
        {
            FS_OFFER = 0,
            FS_OFFER_FADING = 1,
            FS_PROGRESS_FADING_IN = 2,
            FS_DOWNLOADING = 3,
            FS_FINISHED = 4,
            FS_DONE = 5
        };

        /// Listens to the game's messages (mask 16) for its lifetime.
        LOTWAssetsNotification();
        ~LOTWAssetsNotification() override;

        /// Download (3) asks for the download, stop (7) stops it and leaves, close (4) leaves.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// The fade step, then the banner's own step.
        int update(float dt) override;
        /// Reads the button text colour and the message colour as the layout set them.
        void widgetsLoaded() override;
        /// Shows the offer: `text` as it stands, the size (megabytes, as text) and the total number of assets it
        /// names; `duration` in clock units.
        void goNotify(const std::string& text, float duration, const std::string& sizeText);
        using Notification::goNotify;
        /// Download started, progress, closed, update applied, failed.
        bool messageRx(const Kelvane::Message& message) override;

        int getFadeStep() const { return mFadeStep; }
        int getAssetTotal() const { return mAssetTotal; }
        bool isAllDone() const { return mAllDone; }

    private:
        template <class WidgetType>
        WidgetType* _widget(int id) const;
        void _fadeOffer(float f);
        void _fadeFinished(float c);

        Kelvane::Color mButtonTextColor = Kelvane::Color(255, 255, 255, 255);
        Kelvane::Color mMessageColor;
        int mFadeStep = FS_OFFER;
        float mFadeClock = 0.0f;
        int mAssetTotal = 0;
        int mAssetsDone = 0;
        bool mAllDone = false;
    };
}
