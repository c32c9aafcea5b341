/*
 * Shows a banner that offers a download, turns into a progress display and closes with a fade.
 * goNotify sets up the offer. A press of the download button merely broadcasts a request, and the
 * offer starts to fade when messageRx hears that the download has started. update then steps
 * mFadeStep on mFadeClock, while progress messages add up in mAssetsDone against mAssetTotal. The
 * closing fade starts when the update is reported as applied after the count is full.
 * widgetsLoaded has to run first, as the fades start from the colours it saves.
 */
#include <Pondle/Screens/LOTWAssetsNotification.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenSettings.h>

namespace Pondle
{
    namespace
    {
        const Kelvane::Color kWhite(255, 255, 255, 255);
        const Kelvane::Color kClear(0, 0, 0, 0);
        // Each fade of the offer and of the progress lasts this long, seconds.
        const float kFadeTime = 0.5f;
        // The closing fade ends a little after the colours reach nothing.
        const float kFinishedFadeTime = 0.6f;

        // base + trunc(f × −base) per channel: the colour fading out as f goes from 0 to 1.
        Kelvane::Color fadedOut(const Kelvane::Color& base, float f)
        {
            // The cast cuts towards zero, so 255 at f = 0.5 gives 255 - 127 = 128, and f = 1 gives
            // exactly 0.
            auto channel = [f](unsigned char v) { return v + static_cast<int>(f * -static_cast<float>(v)); };
            return Kelvane::Color(channel(base.r), channel(base.g), channel(base.b), channel(base.a));
        }

        // The localised text with its one number field (%u, %d or %i) filled in. The text comes from content, so it
        // is never handed to printf as a format.
        std::string withNumber(const std::string& format, unsigned value)
        {
            // The pair "%%" is tested first, so "%%u" gives "%u" and is not taken for the field.
            // With 12, "%u MB, 100%%" gives "12 MB, 100%". A second field, or one with a width
            // such as "%5u", is copied as it stands.
            std::string out;
            bool filled = false;
            for (std::size_t i = 0; i < format.size(); ++i)
            {
                const char next = i + 1 < format.size() ? format[i + 1] : '\0';
                if (format[i] == '%' && next == '%')
                {
                    out += '%';
                    ++i;
                }
                else if (format[i] == '%' && !filled && (next == 'u' || next == 'd' || next == 'i'))
                {
                    out += std::to_string(value);
                    filled = true;
                    ++i;
                }
                else
                    out += format[i];
            }
            return out;
        }
    }

    LOTWAssetsNotification::LOTWAssetsNotification() : Kelvane::MessageReceiver(Kelvane::MC_Game) {}

    LOTWAssetsNotification::~LOTWAssetsNotification() = default;

    // Gives null both for a null widget and for one of another type, which is why each use tests
    // the result.
    template <class WidgetType>
    WidgetType* LOTWAssetsNotification::_widget(int id) const
    {
        return dynamic_cast<WidgetType*>(mWidgetManager->getWidget(id));
    }

    // Keeps the layout's text colours, because the fades write over them and later have to start
    // from the full colour again.
    void LOTWAssetsNotification::widgetsLoaded()
    {
        if (auto* download = _widget<Kelvane::Widget_PushButton>(W_DOWNLOAD))
            mButtonTextColor = download->mTextColor;
        if (auto* message = _widget<Kelvane::Widget_Label>(W_MESSAGE))
            mMessageColor = message->mTextColor;
    }

    // Prepares the offer and leaves the progress widgets hidden. sizeText is read twice, as an
    // integer for mAssetTotal and as a float for the size shown: "12.7" gives a total of 12 and a
    // caption of 12.
    void LOTWAssetsNotification::goNotify(const std::string& text, float duration, const std::string& sizeText)
    {
        mAssetsDone = 0;
        mAllDone = false;
        mAssetTotal = 0;
        // Without a leading number the total stays 0, and the first progress message then counts
        // as the end of the download.
        std::sscanf(sizeText.c_str(), "%i", &mAssetTotal);
        if (mTextLabel)
            mTextLabel->setText(text);

        if (auto* download = _widget<Kelvane::Widget_PushButton>(W_DOWNLOAD))
        {
            download->mNormalColor = kWhite;
            download->mTextColor = mButtonTextColor;
            download->setVisible(true);
        }
        if (auto* close = _widget<Kelvane::Widget_PushButton>(W_CLOSE))
        {
            close->mNormalColor = kWhite;
            close->setVisible(true);
            close->setEnabled(true);
        }
        // NAN marks a size that could not be read. Comparisons with it are false, which the tests
        // below rely on.
        float size = NAN;
        if (std::sscanf(sizeText.c_str(), "%f", &size) != 1)
            size = NAN;
        if (auto* message = _widget<Kelvane::Widget_Label>(W_MESSAGE))
        {
            message->mTextColor = mMessageColor;
            message->setVisible(true);
            // Written as a negation so that it holds for NAN as well as for a negative size; size
            // < 0.0f would miss NAN.
            if (!(size >= 0.0f))
            {
                message->setText(Kelvane::TextManager::getString("LOTW_DOWNLOAD_REQUIRED"));
                ScreenSettings::wrapTextInLabel(message, 1.0f);
            }
        }
        if (auto* sizeLabel = _widget<Kelvane::Widget_Label>(W_SIZE))
        {
            // The test for a positive size also keeps NAN and negative values away from the cast
            // to unsigned, which is undefined for them.
            const unsigned megabytes = size > 0.0f ? static_cast<unsigned>(std::floor(size)) : 0u;
            sizeLabel->setText(withNumber(Kelvane::TextManager::getString("LOTW_DOWNLOAD_SIZE"), megabytes));
            sizeLabel->mTextColor = mMessageColor;
            sizeLabel->setVisible(size > 0.0f);
        }
        if (auto* decoration = _widget<Kelvane::Widget_Label>(W_DECORATION))
        {
            decoration->mTransparency = 1.0f;
            decoration->setVisible(true);
        }
        if (auto* progress = _widget<Kelvane::Widget_ProgressBar>(W_PROGRESS))
        {
            progress->mColor = kClear;
            progress->setVisible(false);
            progress->updateValue(0.0f);
        }
        if (auto* stop = _widget<Kelvane::Widget_PushButton>(W_STOP))
        {
            stop->mNormalColor = kClear;
            stop->setVisible(false);
            // A finished download disables this button, so it has to be enabled again for the next
            // one.
            stop->setEnabled(true);
        }
        // The fade clock stays at 0 through FS_OFFER, since update advances it just in the fading
        // steps.
        mFadeStep = FS_OFFER;
        mFadeClock = 0.0f;
        _takeStartValues(duration);
        mState = NS_ENTERING;
    }

    // The download button does not change the fade step itself: the offer stays up until
    // MID_NotifyLOTWDownloadStarted arrives. Stopping and closing both move the banner on at once,
    // but stopping also asks for the download to end.
    void LOTWAssetsNotification::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        switch (widgetId)
        {
        case W_DOWNLOAD:
            broadcastMessage(MID_RequestLOTWDownload);
            break;
        case W_STOP:
            broadcastMessage(MID_RequestStopLOTWDownload);
            goToNextState();
            break;
        case W_CLOSE:
            goToNextState();
            break;
        default:
            break;
        }
    }

    bool LOTWAssetsNotification::messageRx(const Kelvane::Message& message)
    {
        switch (message.mID)
        {
        case MID_NotifyLOTWDownloadStarted:
            // The clock needs no reset when this follows the offer, as goNotify left it at 0.
            mFadeStep = FS_OFFER_FADING;
            return true;
        case MID_NotifyLOTWDownloadProgress:
        {
            const Kelvane::Property* progress = message.mProperties.getValueForKey("downloadProgress");
            // The property is the number of assets done since the last message, not a running
            // total. With a total of 4, messages of 1, 1 and 2 set the bar to 0.25, 0.5 and 1. A
            // message without the property adds nothing.
            mAssetsDone += progress ? progress->asInt() : 0;
            if (mAssetsDone >= mAssetTotal)
            {
                mAllDone = true;
                if (auto* stop = _widget<Kelvane::Widget_PushButton>(W_STOP))
                    stop->setEnabled(false);
            }
            // The test for a positive total avoids a division by zero and shows a full bar
            // instead.
            if (auto* bar = _widget<Kelvane::Widget_ProgressBar>(W_PROGRESS))
                bar->updateValue(mAssetTotal > 0 ? static_cast<float>(mAssetsDone) / static_cast<float>(mAssetTotal)
                                                 : 1.0f);
            return true;
        }
        case MID_NotifyLOTWDownloadClosed:
            goToNextState();
            return false;
        case MID_NotifyLOTWUpdateApplied:
            // An applied update that comes before the count is full is ignored, so it cannot close
            // a banner whose download is still running.
            if (mAllDone)
            {
                mFadeStep = FS_FINISHED;
                mFadeClock = 0.0f;
                mState = NS_LEAVING;
            }
            return false;
        case MID_NotifyLOTWDownloadFailed:
            goToNextState();
            return true;
        default:
            return false;
        }
    }

    // Draws the current fade step, advances its clock and changes step when its time is up.
    // FS_OFFER and FS_DOWNLOADING have no case of their own because messageRx ends them.
    int LOTWAssetsNotification::update(float dt)
    {
        // Shared by the two half-second fades: 0.25 s gives 0.5, and 0.5 s or more gives 1.
        const float f = std::min(std::max(2.0f * mFadeClock, 0.0f), 1.0f);
        switch (mFadeStep)
        {
        case FS_OFFER_FADING:
            _fadeOffer(f);
            mFadeClock += dt;
            if (mFadeClock >= kFadeTime)
            {
                mFadeStep = FS_PROGRESS_FADING_IN;
                mFadeClock = 0.0f;
                // The last drawn step of the fade can stop short of f = 1, for example at 0.96
                // when the clock was 0.48, so hiding these widgets removes what is left of them.
                for (int id : {W_DOWNLOAD, W_CLOSE, W_SIZE})
                    if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                        widget->setVisible(false);
                if (auto* bar = _widget<Kelvane::Widget_ProgressBar>(W_PROGRESS))
                {
                    // The colour is cleared before the bar is shown, so it does not appear at full
                    // strength ahead of its fade.
                    bar->mColor = kClear;
                    bar->setVisible(true);
                }
                if (auto* stop = _widget<Kelvane::Widget_PushButton>(W_STOP))
                {
                    stop->mNormalColor = kClear;
                    stop->setVisible(true);
                }
            }
            break;
        case FS_PROGRESS_FADING_IN:
            if (auto* bar = _widget<Kelvane::Widget_ProgressBar>(W_PROGRESS))
                bar->mColor = scaledColor(kWhite, f);
            if (auto* stop = _widget<Kelvane::Widget_PushButton>(W_STOP))
                stop->mNormalColor = scaledColor(kWhite, f);
            mFadeClock += dt;
            if (mFadeClock >= kFadeTime)
            {
                mFadeStep = FS_DOWNLOADING;
                mFadeClock = 0.0f;
            }
            break;
        case FS_FINISHED:
            // Falls from 1 to 0 in the first 0.5 s and is slightly negative until the step ends
            // after 0.6 s.
            _fadeFinished(1.0f - 2.0f * mFadeClock);
            mFadeClock += dt;
            if (mFadeClock > kFinishedFadeTime)
            {
                mFadeStep = FS_DONE;
                goToNextState();
            }
            break;
        default:
            break;
        }
        return Notification::update(dt);
    }

    // f is 0 for the full offer and 1 for nothing. The decoration stays at full strength, because
    // it remains on screen behind the progress display.
    void LOTWAssetsNotification::_fadeOffer(float f)
    {
        for (int id : {W_DECORATION, W_MESSAGE})
            if (auto* label = _widget<Kelvane::Widget_Label>(id))
            {
                label->mTransparency = 1.0f;
                label->mTextColor = kWhite;
            }
        for (int id : {W_DOWNLOAD, W_CLOSE})
            if (auto* button = _widget<Kelvane::Widget_PushButton>(id))
                button->mNormalColor = fadedOut(kWhite, f);
        if (auto* download = _widget<Kelvane::Widget_PushButton>(W_DOWNLOAD))
            download->mTextColor = fadedOut(mButtonTextColor, f);
        // This has to come after the first loop, which sets the message to white: the later write
        // is the one that lasts, so the message fades together with the size.
        for (int id : {W_MESSAGE, W_SIZE})
            if (auto* label = _widget<Kelvane::Widget_Label>(id))
                label->mTextColor = fadedOut(mMessageColor, f);
    }

    // Works from fixed full colours and not from those of the last frame, so c alone decides the
    // look. The clamp on mTransparency is needed because c ends below 0.
    void LOTWAssetsNotification::_fadeFinished(float c)
    {
        if (auto* bar = _widget<Kelvane::Widget_ProgressBar>(W_PROGRESS))
            bar->mColor = scaledColor(kWhite, c);
        if (auto* stop = _widget<Kelvane::Widget_PushButton>(W_STOP))
            stop->mNormalColor = scaledColor(kWhite, c);
        for (int id : {W_DECORATION, W_MESSAGE})
            if (auto* label = _widget<Kelvane::Widget_Label>(id))
            {
                label->mTransparency = std::min(std::max(c, 0.0f), 1.0f);
                label->mTextColor = scaledColor(mMessageColor, c);
            }
    }
}
