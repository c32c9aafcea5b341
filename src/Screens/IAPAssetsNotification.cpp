/*
 * Shows a banner that starts a pack download, follows its progress and closes with a fade.
 * goNotify resets the widgets, broadcasts the download request and sets mDownloadState to
 * DS_FADING_IN. From then on update steps the fades on mTimer, while messageRx moves the state on
 * as the download reports progress, completion or failure. On completion the closing fade runs
 * first, and the message that opens the pack's levels goes out when it ends. widgetsLoaded has to
 * run before goNotify, which restores the colours saved there.
 */
#include <Pondle/Screens/IAPAssetsNotification.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const Kelvane::Color kWhite(255, 255, 255, 255);
        // The progress and the cancel button fade in over this long, seconds.
        const float kFadeInTime = 0.5f;
        // The closing fade ends a little after the colours reach nothing, seconds.
        const float kFadeOutTime = 0.6f;
        // The size caption is cut at this many bytes.
        const std::size_t kSizeTextLimit = 512;

        // A grey level with the same alpha: the premultiplied white of the given opacity (0 to 1).
        Kelvane::Color greyLevel(float opacity)
        {
            // The clamp comes before the cast, so an opacity outside 0 to 1 still gives a valid
            // channel: -0.2 gives 0, and 0.5 gives 127 because the fraction is cut.
            const int level = static_cast<int>(std::min(std::max(opacity * 255.0f, 0.0f), 255.0f));
            return Kelvane::Color(level, level, level, level);
        }
    }

    IAPAssetsNotification::IAPAssetsNotification() : Kelvane::MessageReceiver(Kelvane::MC_Game) {}

    IAPAssetsNotification::~IAPAssetsNotification() = default;

    // dynamic_cast gives null for a null widget as well as for one of another type, so one test by
    // the caller covers both cases.
    template <class WidgetType>
    WidgetType* IAPAssetsNotification::_widget(int id) const
    {
        return dynamic_cast<WidgetType*>(mWidgetManager->getWidget(id));
    }

    void IAPAssetsNotification::_setVisible(int id, bool visible) const
    {
        if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
            widget->setVisible(visible);
    }

    // Scans the text once and formats just the first numeric field, so a localised text with a
    // wrong or extra field cannot make snprintf read an argument that was not passed. With 12.34,
    // "%.1f MB of 100%%" becomes "12.3 MB of 100%", while a "%s" stays as written.
    std::string IAPAssetsNotification::fillMegabytes(const std::string& format, double megabytes)
    {
        std::string out;
        bool filled = false;
        for (std::size_t i = 0; i < format.size(); ++i)
        {
            if (format[i] != '%')
            {
                out += format[i];
                continue;
            }
            if (i + 1 < format.size() && format[i + 1] == '%')
            {
                out += '%';
                ++i;
                continue;
            }
            // A width and a precision of digits and one point, then the conversion: nothing else is honoured.
            std::size_t end = i + 1;
            // At most seven characters are taken after the percent sign, which bounds the field
            // handed to snprintf. For "%.1f" the loop takes ".1" and stops at the f.
            while (end < format.size() && end - i < 8 && (std::isdigit(static_cast<unsigned char>(format[end])) ||
                                                           format[end] == '.'))
                ++end;
            const char conversion = end < format.size() ? format[end] : '\0';
            // The null character needs its own test because strchr also finds the terminator of
            // its string. A rejected percent sign is copied alone, and the loop then copies what
            // follows it as plain text.
            if (filled || !conversion || !std::strchr("fFgGeEdiu", conversion))
            {
                out += format[i];
                continue;
            }
            // An integer conversion needs an integer argument, so d, i and u all become lld and
            // the value is cut to a long long: "%d" with 12.9 prints 12.
            const bool integral = std::strchr("diu", conversion) != nullptr;
            const std::string field = format.substr(i, end - i) + (integral ? std::string("lld") : std::string(1, conversion));
            char buffer[64];
            if (integral)
                std::snprintf(buffer, sizeof buffer, field.c_str(), static_cast<long long>(megabytes));
            else
                std::snprintf(buffer, sizeof buffer, field.c_str(), megabytes);
            out += buffer;
            filled = true;
            // i now stands on the conversion letter, and the loop's own increment moves past it.
            i = end;
        }
        return out.size() > kSizeTextLimit - 1 ? out.substr(0, kSizeTextLimit - 1) : out;
    }

    // Saves the layout's colours before a fade overwrites them. goNotify and _fadeOut work from
    // these saved values, so a later showing starts with the same look as the first.
    void IAPAssetsNotification::widgetsLoaded()
    {
        if (auto* download = _widget<Kelvane::Widget_PushButton>(W_DOWNLOAD))
            mDownloadButtonColor = download->mTextColor;
        if (auto* background = _widget<Kelvane::Widget_Label>(W_BACKGROUND))
            mBackgroundColor = background->mBGColor;
    }

    // Puts the widgets back to their starting look, since an earlier run may have left colours
    // faded, widgets hidden or the cancel button disabled. The download is requested here, without
    // waiting for a press of a button.
    void IAPAssetsNotification::goNotify(const std::string& text, const std::string& sizeText, float duration)
    {
        if (auto* processing = _widget<Kelvane::Widget_Label>(W_PROCESSING))
        {
            processing->setVisible(false);
            processing->setText(Kelvane::TextManager::getString("PROCESSING"));
        }
        if (auto* download = _widget<Kelvane::Widget_PushButton>(W_DOWNLOAD))
        {
            download->mNormalColor = kWhite;
            download->mTextColor = mDownloadButtonColor;
            download->setVisible(false);
            download->mText = Kelvane::TextManager::getString("DOWNLOADING");
            download->_resizeFont();
        }
        if (auto* background = _widget<Kelvane::Widget_Label>(W_BACKGROUND))
        {
            background->mBGColor = mBackgroundColor;
            background->setVisible(false);
        }
        _setVisible(W_SIZE, true);
        if (Kelvane::Widget* panel = mWidgetManager->getWidget(W_PANEL))
        {
            panel->mTransparency = 0.0f;
            panel->setVisible(true);
        }
        if (auto* bar = _widget<Kelvane::Widget_ProgressBar>(W_PROGRESS))
        {
            // The bar and the cancel button start visible but at level 0, so nothing of them shows
            // until _fadeIn raises their colour.
            bar->mColor = greyLevel(0.0f);
            bar->setVisible(true);
            bar->updateValue(0.0f);
        }
        if (auto* cancel = _widget<Kelvane::Widget_PushButton>(W_CANCEL))
        {
            cancel->mNormalColor = greyLevel(0.0f);
            cancel->setVisible(true);
            cancel->mText = Kelvane::TextManager::getString("CANCEL");
            cancel->_resizeFont();
            // Undoes the disabling that messageRx does once a download reaches full progress.
            cancel->setEnabled(true);
        }
        mDownloadState = DS_FADING_IN;
        broadcastMessage(MID_RequestPackAssetDownload);
        mTimer = 0.0f;

        if (mTextLabel)
            mTextLabel->setText(text);
        _takeStartValues(duration);

        // Text that does not start with a number, or is empty, counts as 0 megabytes; "35.7 MB"
        // reads as 35.7.
        float megabytes = 0.0f;
        if (std::sscanf(sizeText.c_str(), "%f", &megabytes) != 1)
            megabytes = 0.0f;
        if (auto* size = _widget<Kelvane::Widget_Label>(W_SIZE))
            size->setText(fillMegabytes(Kelvane::TextManager::getString("DOWNLOAD_DISCLAIMER_MB"), megabytes));
        mState = NS_ENTERING;
    }

    // Reacts to the cancel button alone. The banner moves on at once and does not wait for
    // MID_NotifyPackDownloadCancelled.
    void IAPAssetsNotification::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        if (widgetId != W_CANCEL)
            return;
        broadcastMessage(MID_RequestStopPackDownload);
        goToNextState();
    }

    // Runs one step of the download state, then the base class's own update. DS_DOWNLOADING and
    // DS_PROCESSING do nothing in the switch: they wait for messageRx to change the state.
    int IAPAssetsNotification::update(float dt)
    {
        switch (mDownloadState)
        {
        case DS_FADING_IN:
            _fadeIn();
            // The time is tested before it advances, so when the state changes _fadeIn has already
            // drawn the full level: at 0.5 s its factor is 1.
            if (mTimer >= kFadeInTime)
            {
                mDownloadState = DS_FADED_IN;
                mTimer = 0.0f;
            }
            mTimer += dt;
            break;
        case DS_FADED_IN:
            // This state lasts a single update and clears the dt that the last fade step added.
            mDownloadState = DS_DOWNLOADING;
            mTimer = 0.0f;
            break;
        case DS_FINISHED:
            // The factor is 1 at 0 s, 0.5 at 0.25 s and 0 at 0.5 s, then slightly negative until
            // the fade ends after 0.6 s. _fadeOut therefore has to accept values below 0.
            _fadeOut(1.0f - 2.0f * mTimer);
            mTimer += dt;
            if (mTimer > kFadeOutTime)
            {
                broadcastMessage(MID_RequestOpenDownloadedPackLevels);
                // Leaving DS_FINISHED keeps the open message from being sent again on the next
                // update, and it ends the hold on NS_IDLE in the return below.
                mDownloadState = DS_GONE;
                goToNextState();
            }
            break;
        default:
            break;
        }
        const int state = Notification::update(dt);
        // The overlay lets a banner go once it has moved out, which takes less than its fade: this one stays until
        // the fade has ended and the message that opens the pack has gone out.
        return mDownloadState == DS_FINISHED && state == NS_IDLE ? NS_LEAVING : state;
    }

    // Sets the whole look afresh on each call from mTimer instead of adding to the last frame. At
    // 0.25 s the factor is 0.5, so the bar and the cancel button get level 127.
    void IAPAssetsNotification::_fadeIn()
    {
        for (int id : {W_PANEL, W_BACKGROUND})
            if (auto* label = _widget<Kelvane::Widget_Label>(id))
            {
                label->mTransparency = 1.0f;
                label->mBGColor = kWhite;
            }
        _setVisible(W_DOWNLOAD, false);
        _setVisible(W_BACKGROUND, false);
        _setVisible(W_SIZE, true);
        const Kelvane::Color level = greyLevel(std::min(std::max(2.0f * mTimer, 0.0f), 1.0f));
        if (auto* bar = _widget<Kelvane::Widget_ProgressBar>(W_PROGRESS))
        {
            bar->setVisible(true);
            bar->mColor = level;
        }
        if (auto* cancel = _widget<Kelvane::Widget_PushButton>(W_CANCEL))
        {
            cancel->setVisible(true);
            cancel->mNormalColor = level;
        }
    }

    // Fades from the saved background colour, not from the current one, so rounding does not build
    // up over the frames. c is 1 for the full look and 0 for nothing; mTransparency follows it and
    // is clamped because c ends below 0.
    void IAPAssetsNotification::_fadeOut(float c)
    {
        if (auto* bar = _widget<Kelvane::Widget_ProgressBar>(W_PROGRESS))
            bar->mColor = greyLevel(c);
        if (auto* cancel = _widget<Kelvane::Widget_PushButton>(W_CANCEL))
            cancel->mNormalColor = greyLevel(c);
        for (int id : {W_PANEL, W_BACKGROUND, W_SIZE})
            if (auto* label = _widget<Kelvane::Widget_Label>(id))
            {
                label->mTransparency = std::min(std::max(c, 0.0f), 1.0f);
                label->mBGColor = scaledColor(mBackgroundColor, c);
            }
    }

    // Turns download messages into state changes. Full progress is not yet the end: the banner
    // shows the processing text until the complete message arrives and starts the closing fade.
    bool IAPAssetsNotification::messageRx(const Kelvane::Message& message)
    {
        const Kelvane::PropertyList& properties = message.mProperties;
        switch (message.mID)
        {
        case MID_NotifyPackDownloadProgress:
        {
            const float progress = downloadProgressOf(message);
            if (progress >= 1.0f)
            {
                // With the download at its end there is nothing left to cancel, so the button is
                // disabled until the next goNotify.
                if (Kelvane::Widget* cancel = mWidgetManager->getWidget(W_CANCEL))
                    cancel->setEnabled(false);
                for (int id : {W_BACKGROUND, W_SIZE, W_PROGRESS})
                    _setVisible(id, false);
                _setVisible(W_PROCESSING, true);
                mDownloadState = DS_PROCESSING;
            }
            if (auto* bar = _widget<Kelvane::Widget_ProgressBar>(W_PROGRESS))
                bar->updateValue(progress);
            return true;
        }
        case MID_NotifyPackDownloadComplete:
            // The timer has to restart with the state, since _fadeOut gets its factor from it and
            // must begin at 1.
            mDownloadState = DS_FINISHED;
            mTimer = 0.0f;
            mState = NS_LEAVING;
            return false;
        case MID_NotifyPackDownloadError:
        {
            // A missing "networkError" property counts as 0 and gives the general error text.
            const Kelvane::Property* networkError = properties.getValueForKey("networkError");
            goToNextState();
            pushErrorDialogue(networkError && networkError->asInt() != 0 ? "ERROR_NETWORK" : "ERROR_OCCURED");
            Kelvane::Logger::printf("IAPAssets", Kelvane::Logger::DEBUG, "Download Error\n");
            return false;
        }
        case MID_NotifyPackDownloadCancelled:
            goToNextState();
            return false;
        case MID_NotifyOutOfStorage:
            goToNextState();
            pushErrorDialogue("MEMORY");
            return false;
        default:
            return false;
        }
    }

    void IAPAssetsNotification::pushErrorDialogue(const std::string& textKey)
    {
        // A dialogue on top, or one already on its way there, is enough.
        const Kelvane::GameScreen* top = Kelvane::ScreenManager::peekTop();
        if (top && top->mName == ST_DIALOGUE)
            return;
        // The queue is searched as well because a dialogue pushed but not yet committed is not the
        // top screen, and two errors close together would otherwise stack two dialogues.
        for (const Kelvane::ScreenManager::ScreenOperationDetails& queued : Kelvane::ScreenManager::mPrepList)
            if (queued.operation == Kelvane::ScreenManager::SO_Push && queued.screenName == ST_DIALOGUE)
                return;
        Kelvane::PropertyList properties;
        properties.setValueForKey("DialogueType", Kelvane::Property(0));
        properties.setValueForKey("Header", Kelvane::Property(Kelvane::TextManager::getString("WHOOPS")));
        properties.setValueForKey("Body", Kelvane::Property(Kelvane::TextManager::getString(textKey)));
        Kelvane::ScreenManager::pushScreen(ST_DIALOGUE, properties);
        Kelvane::ScreenManager::commitScreenChanges();
    }
}
