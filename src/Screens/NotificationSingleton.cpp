/*
 * Shows things on top of the game's screens: one banner at a time from a waiting list, a busy
 * indicator, subtitles and a voice-over download message. install hangs the single instance on the
 * screen manager's update, draw and touch callbacks and on the achievement callback, and
 * registerBootKinds fills the map of banners, which the instance owns. notify queues a request
 * under a kind name; update starts the next one when no banner is current, and draw and the touch
 * handler work with that current banner. A more urgent request makes the current banner leave and
 * wait for another turn.
 */
#include <Pondle/Screens/NotificationSingleton.h>

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/IAPAssetsNotification.h>
#include <Pondle/Screens/LOTWAssetsNotification.h>
#include <Pondle/Screens/Notification.h>
#include <Pondle/Screens/RWScreen.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/VoiceController.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "GVK";
        const char* const kLOTWKind = "lotw_assets";
        const char* const kIAPKind = "iap_assets";
        // The kind's name comes first and its layout file second; registerBootKinds reads them by
        // index.
        const char* const kStandardKind[] = {"standard", "/Pondle/Data/Notifications/Standard_Notification.xml"};
        const char* const kResultsKind[] = {"results", "/Pondle/Data/Notifications/Results_Notification.xml"};
        const char* const kLOTWLayout = "/Pondle/Data/Notifications/LOTW_Assets_notification.xml";
        const char* const kIAPLayout = "/Pondle/Data/Notifications/IAP_Assets_notification.xml";
        const char* const kBounceCurve = "/Pondle/Curves/zero_to_one_with_bounce.xml";
        const char* const kFadeCurve = "/Pondle/Curves/ease_in_out.xml";
        // The pop-up banners run their clock at twice the frame time.
        const float kPopUpSpeed = 2.0f;
        // The busy indicator's draw layer, above every banner widget.
        const int kBusyLayer = 99;
        // The busy indicator switches itself off after this long, seconds.
        const float kBusyTimeout = 60.0f;
        // How long the indicator keeps being drawn after it went off, and when it starts sliding out, seconds.
        const float kBusyDrawnAfterOff = 2.0f;
        const float kBusySlideOutAfter = 0.5f;
        // The share of the way to its target the indicator moves each frame.
        const float kBusyFollow = 0.2f;
        // The longest frame the clocks of the indicator and the voice-over message count, seconds.
        const float kMaxStep = 0.05f;
        // The voice-over message stays this long after its download ended, seconds.
        const float kVOMessageLinger = 1.0f;

        Kelvane::Vector2 screenSize() { return Kelvane::ScreenCoord::sScreenSize; }

        NotificationSingleton* sInstance = nullptr;
    }

    // Built on first use. After destroyInstance the next call builds a fresh instance, which gets
    // no updates, draws or touches until install is called on it.
    NotificationSingleton* NotificationSingleton::getInstancePtr()
    {
        if (!sInstance)
            sInstance = new NotificationSingleton();
        return sInstance;
    }

    void NotificationSingleton::destroyInstance()
    {
        delete sInstance;
        sInstance = nullptr;
    }

    NotificationSingleton::NotificationSingleton()
        : Kelvane::MessageReceiver(Kelvane::MC_Game),
          mSubtitleManager(new Kelvane::WidgetManager(this, screenSize())),
          mVOManager(new Kelvane::WidgetManager(this, screenSize()))
    {
        _buildSubtitleUI();
        _buildVODownloadUI();
        const float w = screenSize().x;
        // On a screen 1000 wide the size is 50 and c is 30, so the indicator rests at x 970 and
        // hides at x 1070. That is 70 past the right edge, more than its own width, so nothing of
        // it shows there.
        const float b = 0.05f * w;
        const float c = b * 0.5f + 5.0f;
        mBusySize = Kelvane::Vector2(b, b);
        mBusyShownPosition = Kelvane::Vector2(w - c, c);
        mBusyHiddenPosition = Kelvane::Vector2(w - c + 2.0f * b, c);
        // Starting at the hidden place makes the first appearance slide in from the edge.
        mBusyPosition = mBusyHiddenPosition;
        setBusyTexture("/Pondle/Textures/BUSY_INDICATOR.webp");
        mSpeakerColors = {{"Vexoran", Kelvane::Color(116, 34, 179, 255)},
                          {"Major Harrowby", Kelvane::Color(6, 125, 84, 255)},
                          {"Tobin", Kelvane::Color(40, 98, 119, 255)},
                          {"Pellick", Kelvane::Color(58, 93, 128, 255)},
                          {"Liranne", Kelvane::Color(131, 40, 85, 255)}};
    }

    NotificationSingleton::~NotificationSingleton()
    {
        // These callbacks call methods on this object, so they must not outlive it. They are reset
        // only if install has set them.
        if (mInstalled)
        {
            Kelvane::ScreenManager::mPostUpdateCallback.reset();
            Kelvane::ScreenManager::mPostDrawCallback.reset();
            Kelvane::ScreenManager::mTouchFirstResponderCallback.reset();
            Kelvane::AchievementManager::getInstancePtr()->mNotificationCallback.reset();
        }
        // Held elsewhere only while the sound manager that was given it still exists and keeps it.
        if (mSubtitleHook && mSubtitleHook.getStrongCount() > 1)
            Kelvane::SoundManager::getInstancePtr()->mSubtitleCallback.reset();
        clearNotifications();
        mSubtitleManager->clearAndDestroyAllWidgets();
        mVOManager->clearAndDestroyAllWidgets();
        delete mSubtitleManager;
        delete mVOManager;
    }

    // ---- installation ----

    void NotificationSingleton::install()
    {
        using Kelvane::CreateMemberCallbackPtr;
        // Each of these is a single slot: installing replaces the callback that was there, and the
        // destructor empties the slot without putting an earlier one back.
        Kelvane::ScreenManager::mPostUpdateCallback = CreateMemberCallbackPtr(*this, &NotificationSingleton::update);
        Kelvane::ScreenManager::mPostDrawCallback = CreateMemberCallbackPtr(*this, &NotificationSingleton::draw);
        Kelvane::ScreenManager::mTouchFirstResponderCallback =
            CreateMemberCallbackPtr(*this, &NotificationSingleton::touchFirstResponder);
        Kelvane::AchievementManager::getInstancePtr()->mNotificationCallback =
            CreateMemberCallbackPtr(*this, &NotificationSingleton::notifyAchievement);
        mInstalled = true;
    }

    void NotificationSingleton::registerBootKinds()
    {
        // Frees the kind names first, so the method can run again. addNotification refuses a name
        // in use, and the new banner would then have no owner.
        clearNotifications();
        // The pop-up banners grow from nothing with a bounce while their colours ramp up, and leave the same way
        // backwards.
        Notification::NotificationTransitionBehavior popUp;
        Kelvane::CurveManager* curves = Kelvane::CurveManager::getManager();
        curves->getCurve(&popUp.xScaleCurve, kBounceCurve, Kelvane::SharedPtr<Kelvane::Callback>());
        curves->getCurve(&popUp.yScaleCurve, kBounceCurve, Kelvane::SharedPtr<Kelvane::Callback>());
        curves->getCurve(&popUp.colorCurve, kFadeCurve, Kelvane::SharedPtr<Kelvane::Callback>());
        popUp.baseScale = Kelvane::Vector2(1.0f, 1.0f);
        popUp.backgroundColor = Kelvane::Color(255, 255, 255, 255);
        popUp.textColor = Kelvane::Color(255, 255, 255, 255);
        // Has to come after the getCurve calls, as it reads the keys of the curves right away, and
        // before popUp is copied into the banners, which take the length along.
        popUp.calcTransitionLength();
        for (const char* const* kind : {kStandardKind, kResultsKind})
        {
            auto* banner = new Notification();
            banner->buildUI(kind[1]);
            // Only the entrance is set. It has to be in place before the first goNotify, which
            // takes the base scale, the colours and the start position from it.
            banner->mInBehavior = popUp;
            banner->mSpeed = kPopUpSpeed;
            addNotification(kind[0], banner);
        }
        auto* download = new LOTWAssetsNotification();
        download->buildUI(kLOTWLayout);
        Kelvane::WidgetManager* widgets = download->getWidgetManager();
        // Notification finds its label by itself only in a layout of one widget. This layout is
        // looked up by widget id, and the cast gives null if the widget is missing or not a label.
        download->mTextLabel = dynamic_cast<Kelvane::Widget_Label*>(widgets->getWidget(LOTWAssetsNotification::W_TEXT));
        // With a scale target the transitions scale that widget instead of the label. If the
        // layout has none, the flag is not set here.
        if (Kelvane::Widget* target = widgets->getWidget(LOTWAssetsNotification::W_SCALE_TARGET))
        {
            download->mScaleTarget = target;
            download->mUseScaleTarget = true;
        }
        addNotification(kLOTWKind, download);

        auto* pack = new IAPAssetsNotification();
        pack->buildUI(kIAPLayout);
        pack->mTextLabel =
            dynamic_cast<Kelvane::Widget_Label*>(pack->getWidgetManager()->getWidget(IAPAssetsNotification::W_TEXT));
        addNotification(kIAPKind, pack);
    }

    // ---- banners ----

    bool NotificationSingleton::addNotification(const std::string& kind, Notification* banner)
    {
        if (mKinds.count(kind) != 0)
            return false;
        mKinds[kind] = banner;
        return true;
    }

    Notification* NotificationSingleton::getNotification(const std::string& kind) const
    {
        const auto found = mKinds.find(kind);
        return found == mKinds.end() ? nullptr : found->second;
    }

    // Deletes the banners, so pointers handed out by getNotification end here too. mCurrent points
    // at one of them and has to be forgotten along with the waiting requests, which name kinds
    // that are now gone.
    void NotificationSingleton::clearNotifications()
    {
        for (auto& entry : mKinds)
            delete entry.second;
        mKinds.clear();
        mPending.clear();
        _forgetCurrent();
    }

    void NotificationSingleton::_forgetCurrent()
    {
        mCurrent = nullptr;
        mCurrentKind.clear();
        mCurrentPriority = NO_PRIORITY;
    }

    // A lower number is more urgent. Only a strictly lower one cuts the current banner short; an
    // equal one waits, so two achievements at 0 play one after the other, while an achievement
    // interrupts a download offer at 1. The new banner does not start here but in update, once the
    // old one has played its exit.
    void NotificationSingleton::notify(const std::string& text, const std::string& kind, float duration, int priority,
                                       Kelvane::Vector2 relativePosition)
    {
        if (mCurrent && mCurrent->getState() != Notification::NS_IDLE && priority < mCurrentPriority)
        {
            // Made to leave at once, from any state, and shown again once the more urgent banner is done.
            while (mCurrent->getState() != Notification::NS_LEAVING)
                mCurrent->goToNextState();
            // A second urgent request can arrive while the banner is still leaving. The test keeps
            // the banner from being queued twice.
            if (!_isPending(mCurrentKind))
            {
                // The request goes back with its full duration and a new arrival number. Its
                // position is already in screen units and is not scaled again.
                mCurrentData.sequence = mArrivals++;
                mPending.insert(mCurrentData);
            }
        }
        // relativePosition is a share of the screen: (0.5, 0.25) on 1000 by 600 becomes (500,
        // 150).
        const Kelvane::Vector2 size = screenSize();
        NotificationData entry{text, duration, priority, kind,
                               Kelvane::Vector2(relativePosition.x * size.x, relativePosition.y * size.y)};
        entry.sequence = mArrivals++;
        mPending.insert(entry);
    }

    bool NotificationSingleton::_isPending(const std::string& kind) const
    {
        for (const NotificationData& entry : mPending)
            if (entry.kind == kind)
                return true;
        return false;
    }

    void NotificationSingleton::_startNext()
    {
        // Copied, because the erase below destroys the entry. The caller has checked that the list
        // is not empty.
        const NotificationData next = *mPending.begin();
        mPending.erase(mPending.begin());
        const auto found = mKinds.find(next.kind);
        // A request for an unknown kind is dropped. mCurrent stays null, so the next update tries
        // the entry after it.
        if (found == mKinds.end())
            return;
        mCurrent = found->second;
        mCurrentData = next;
        mCurrentKind = next.kind;
        mCurrentPriority = next.priority;
        mCurrentPosition = next.position;
        // The two download banners have a goNotify of their own that also takes a size text, and
        // the queued position is not passed to them. The size is read now and not when the request
        // was queued, so a newer message can still change it.
        auto* download = dynamic_cast<LOTWAssetsNotification*>(mCurrent);
        auto* pack = dynamic_cast<IAPAssetsNotification*>(mCurrent);
        if (download && next.kind == kLOTWKind)
            download->goNotify(next.text, next.duration, mLOTWSizeText);
        else if (pack && next.kind == kIAPKind)
            pack->goNotify(next.text, mIAPSizeText, next.duration);
        else
            mCurrent->goNotify(next.text, next.duration, next.position);
    }

    void NotificationSingleton::update(void* params)
    {
        // params points at the frame time in seconds; null counts as no time passed.
        const float dt = params ? *static_cast<float*>(params) : 0.0f;
        // The banner moves before the next one is picked, so a banner that turns idle here makes
        // room within the same frame. The new one gets its first update a frame later; goNotify
        // has already posed it.
        if (mCurrent && mCurrent->update(dt) == Notification::NS_IDLE)
            _forgetCurrent();
        if (!mCurrent && !mPending.empty())
            _startNext();

        // One long frame, such as 0.3 seconds spent loading, counts as 0.05 here, so it cannot use
        // up a timeout in one go. Negative times count as 0. The banner, the widgets and the spin
        // still get the full dt.
        const float step = dt > 0.0f ? std::min(dt, kMaxStep) : 0.0f;
        mBusyClock += step;
        mVOClock += step;
        _updateBusyIndicator(dt);
        _updateVOMessage();
        VoiceController::getInstancePtr()->update(dt);
        _updateSubtitle(dt);
        mSubtitleManager->update(dt);
        mVOManager->update(dt);
    }

    void NotificationSingleton::_updateBusyIndicator(float dt)
    {
        if (mBusyOn)
        {
            // Covers a fifth of what is left per update: 100 away becomes 80, then 64. It does not
            // use dt, so the slide is quicker at higher frame rates.
            mBusyPosition = mBusyPosition + (mBusyShownPosition - mBusyPosition) * kBusyFollow;
            // One full turn per second. The loops bring the angle back to above -PI and up to PI,
            // so it stays small however long the indicator runs.
            mBusyAngle += dt * 2.0f * Kelvane::MathConstants::PI;
            while (mBusyAngle > Kelvane::MathConstants::PI)
                mBusyAngle -= 2.0f * Kelvane::MathConstants::PI;
            while (mBusyAngle <= -Kelvane::MathConstants::PI)
                mBusyAngle += 2.0f * Kelvane::MathConstants::PI;
            if (mBusyClock > kBusyTimeout)
            {
                mBusyOn = false;
                // While the indicator is on, the clock tells how long it has been on; from here it
                // tells how long it has been off. draw and the slide-out below both measure from
                // this zero: the slide starts after 0.5 seconds and drawing stops after 2, which
                // leaves 1.5 seconds to get off the screen.
                mBusyClock = 0.0f;
            }
        }
        else if (mBusyClock > kBusySlideOutAfter)
        {
            mBusyPosition = mBusyPosition + (mBusyHiddenPosition - mBusyPosition) * kBusyFollow;
        }
    }

    void NotificationSingleton::_updateVOMessage()
    {
        if (mVODownloading)
        {
            // notifyVODownloadProgress only stores the fraction; it reaches the bar here, at the
            // next update.
            mVOProgressBar->updateValue(mVOProgress);
            mVOLabel->setVisible(true);
            mVOProgressBar->setVisible(true);
        }
        else if (mVOClock > kVOMessageLinger)
        {
            mVOLabel->setVisible(false);
            mVOProgressBar->setVisible(false);
        }
    }

    // ---- the voice-over download message ----

    std::string NotificationSingleton::_voDownloadingText() const
    {
        // The translated sentence has a place named s, which is filled with the translated name of
        // the language.
        Kelvane::PropertyList values;
        values.setValueForKey("s", Kelvane::Property(Kelvane::TextManager::getString("LANGUAGE_NAME")));
        return Kelvane::StringHelper::formatString(Kelvane::TextManager::getString("DOWNLOADING_VO"), values);
    }

    // Gives the factor that _setVOText passes on when it wraps the message. Languages not listed,
    // and unknown values, get 1.0.
    float NotificationSingleton::voWrapScale(int language)
    {
        switch (language)
        {
        case Kelvane::FRENCH_NTSC:
        case Kelvane::ITALIAN:
        case Kelvane::SPANISH_NTSC:
            return 1.7f;
        case Kelvane::GERMAN:
        case Kelvane::RUSSIAN:
        case Kelvane::PORTUGUESE_BRAZILIAN:
            return 1.4f;
        case Kelvane::JAPANESE:
        case Kelvane::CHINESE_SIMPLIFIED:
        case Kelvane::CHINESE_TRADITIONAL:
            return 0.85f;
        default:
            return 1.0f;
        }
    }

    // With an empty key the label keeps its text and is only wrapped again. The language is read
    // on each call, so a change of language counts from the next call on.
    void NotificationSingleton::_setVOText(const std::string& textKey)
    {
        if (!textKey.empty())
            mVOLabel->setText(Kelvane::TextManager::getString(textKey));
        ScreenSettings::wrapTextInLabel(mVOLabel, voWrapScale(Kelvane::TextManager::mCurrentLanguage));
    }

    void NotificationSingleton::showVODownloadProgress()
    {
        mVODownloading = true;
        mVOClock = 0.0f;
        // Keeps the bar from starting at the value the last download ended with.
        mVOProgress = 0.0f;
        // Set directly and not through _setVOText, which takes a plain text key and could not fill
        // in the language name.
        mVOLabel->setText(_voDownloadingText());
        mVOLabel->setVisible(true);
        mVOProgressBar->setVisible(true);
    }

    void NotificationSingleton::notifyVODownloadProgress(float fraction)
    {
        mVOProgress = fraction;
        // Only a fraction of exactly 1 changes the text; at 0.5 the present text is just wrapped
        // again. Reaching 1 does not end the download state: that takes a call to
        // notifyVODownloadSucceeded or notifyVODownloadFailed.
        _setVOText(fraction == 1.0f ? "DOWNLOADING_SUCCEEDED" : "");
    }

    void NotificationSingleton::notifyVODownloadSucceeded()
    {
        _setVOText("DOWNLOADING_SUCCEEDED");
        mVOClock = 0.0f;
        mVODownloading = false;
    }

    void NotificationSingleton::notifyVODownloadFailed()
    {
        _setVOText("DOWNLOADING_FAILED");
        mVOClock = 0.0f;
        mVODownloading = false;
    }

    void NotificationSingleton::draw(void*)
    {
        const Kelvane::GameScreen* top = Kelvane::ScreenManager::peekTop();
        if (top && top->mName == ST_PERFORMANCE_TEST)
            return;
        RWScreen::loadScreenProjection();
        // This blending expects colours already multiplied by their alpha. That fits the banner
        // fade, which scales red, green, blue and alpha by the same factor.
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        if (mCurrent)
            mCurrent->draw(mSpriteBatch);
        if ((mBusyOn || mBusyClock < kBusyDrawnAfterOff) && mBusyTexture)
            mSpriteBatch.drawQuad(kBusyLayer, mBusyTexture, mBusyPosition, mBusyAngle, mBusySize,
                                  Kelvane::Color(255, 255, 255, 255));
        // Each group is flushed before the next one starts, so subtitles are drawn after the
        // banner and the indicator, and the voice-over message after both. Layers such as
        // kBusyLayer only order things within one batch.
        mSpriteBatch.flush();

        if (!mSubtitleFinished)
        {
            mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            mSubtitleManager->drawAll(mSpriteBatch);
            mSpriteBatch.flush();
        }
        if (mVODownloading)
        {
            mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            mVOManager->drawAll(mSpriteBatch);
            mSpriteBatch.flush();
        }
    }

    // Gives touches to the current banner before anything else handles them; without a banner the
    // touch is left as it came. Kinds 0, 1 and 2 are down, moved and up.
    void NotificationSingleton::touchFirstResponder(void* params)
    {
        auto* touch = static_cast<Kelvane::ScreenManager::TouchResponderParameters*>(params);
        if (!mCurrent)
            return;
        const int id = static_cast<int>(touch->touchID);
        switch (touch->kind)
        {
        case 0:
            mCurrent->touchDown(id, touch->position);
            // The banner is told about touches anywhere, but only a press inside its area is
            // marked as consumed. Moves and releases are not marked here.
            if (mCurrent->getBoundingArea().contains(touch->position))
                touch->consumed = true;
            break;
        case 1:
            mCurrent->touchMoved(id, touch->position, touch->previousPosition);
            break;
        case 2:
            mCurrent->touchUp(id, touch->position);
            break;
        default:
            break;
        }
    }

    void NotificationSingleton::notifyAchievement(void* params)
    {
        const auto* achievement = static_cast<Kelvane::AchievementManager::AchievementNotificationParameters*>(params);
        // The results portal has a banner kind of its own. For the other screens the banner height
        // is asked for first; an answer comes in as MID_NotifyBannerHeight and sets mBottomInset.
        if (achievement->screenID == static_cast<int>(ST_RESULTS_PORTAL))
        {
            notify(achievement->text, "results", achievement->displayTime, 0, Kelvane::Vector2());
            return;
        }
        broadcastMessage(MID_RequestBannerHeight);
        notify(achievement->text, "standard", achievement->displayTime, 0, Kelvane::Vector2());
    }

    void NotificationSingleton::reloadFont()
    {
        for (auto& entry : mKinds)
            entry.second->reloadFonts();
        mVOManager->reloadFonts();
    }

    void NotificationSingleton::reloadWidgets()
    {
        for (auto& entry : mKinds)
            entry.second->reloadWidgets();
    }

    void NotificationSingleton::setBusyTexture(const std::string& file)
    {
        mBusyTexture = Kelvane::TextureManager::getManager()->getTexture(file);
    }

    // ---- messages ----

    bool NotificationSingleton::_gameIsStacked() const
    {
        return Kelvane::ScreenManager::getScreenWithName(ST_GAME) != nullptr;
    }

    void NotificationSingleton::_resetCheckDateWhilePlaying() const
    {
        // The offer is not made in the middle of a level; the check is simply made again later.
        Kelvane::DatabaseManager::updateEntry(PondleConstants::SaveDatabaseKey, "PlayerData", "EventValue=0",
                                              "EventName='DateOfNextVANTCheck'");
    }

    bool NotificationSingleton::messageRx(const Kelvane::Message& message)
    {
        const Kelvane::PropertyList& properties = message.mProperties;
        // A missing property reads as 0 or as an empty text, so a message without
        // isDownloadAvailable makes no offer.
        auto intValue = [&properties](const char* key) {
            const Kelvane::Property* value = properties.getValueForKey(key);
            return value ? value->asInt() : 0;
        };
        auto textValue = [&properties](const char* key) {
            const Kelvane::Property* value = properties.getValueForKey(key);
            return value ? value->asString() : std::string();
        };
        switch (message.mID)
        {
        case MID_NotifyDownloadAvailability:
            if (_gameIsStacked())
                _resetCheckDateWhilePlaying();
            return true;
        case MID_NotifyLOTWDownloadAvailability:
            // Stored even when no banner is queued below, because _startNext reads it only when
            // the banner starts.
            mLOTWSizeText = textValue("downloadSize");
            if (_gameIsStacked())
                _resetCheckDateWhilePlaying();
            else if (intValue("isDownloadAvailable") != 0 && mCurrentKind != kLOTWKind && !_isPending(kLOTWKind))
                notify(Kelvane::TextManager::getString("LOTW_DOWNLOAD_NEW_LEVELS"), kLOTWKind, -1.0f, 1,
                       Kelvane::Vector2());
            return true;
        case MID_NotifyBannerHeight:
            // A message without a height leaves the last known inset in place; intValue alone
            // would turn it into 0.
            if (properties.getValueForKey("height"))
                mBottomInset = intValue("height");
            return false;
        case MID_NotifyDiskSpaceChecked:
            mIAPSizeText = textValue("downloadSize");
            if (_gameIsStacked())
                _resetCheckDateWhilePlaying();
            if (intValue("isDownloadAvailable") != 0 && mCurrentKind != kIAPKind && !_isPending(kIAPKind))
                notify(Kelvane::TextManager::getString("DOWNLOADING"), kIAPKind, -1.0f, 1, Kelvane::Vector2());
            return false;
        case MID_NotifyVoiceOverDownloadStarted:
            mVOLabel->setText(_voDownloadingText());
            return false;
        default:
            return false;
        }
    }
}
