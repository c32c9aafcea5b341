// The native-message bridge of the view controller: the game's requests to the platform, each answered by
// broadcasts made before the bridge returns (receivers, this bridge among them, run nested).
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>

#include <filesystem>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Platform/Shell/ShellMessages.h>
#include <Pondle/Core/CloudSync.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Platform/Shell/BriskoGameAppDelegate.h>
#include <Pondle/Platform/Downloads/AssetServerProbe.h>
#include <Pondle/Platform/Downloads/DownloadCoordinator.h>
#include <Pondle/Platform/Shell/PondleGame_Linux.h>
#include <Pondle/Platform/Shell/ShellSettings.h>
#include <Pondle/Platform/ViewController/SocialBridge.h>
#include <Pondle/Platform/Services/SocialRecord.h>
#include <ReferralStore/lib/ZVNReferralStoreConnectionManager.h>
#include <ReferralStore/lib/ZVNReferralStoreWebView.h>
#include <VANTlib/MainThreadQueue.h>
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Shell";
        // Requests the game sends that need nothing of this platform: the editors' file listing and copying (a
        // developer build's file service answers them before they come here), the account calls, the hub's and a
        // level's load notices and two retired ids.
        const int kConsumedWithoutAction[] = {MID_RequestFileList, MID_RequestCopyFile, MID_RequestAccountLoginState,
                                              MID_RequestAccountLogin, 1029, 1030, MID_NotifyHubPageLoaded,
                                              MID_NotifyLevelLoaded, 1118, 1119};
        // Must match the cases 0 to 7 of _pageAddress(). _openPage() drops any number outside this
        // range before an address is looked up.
        const int kOutsidePageCount = 8;
        const int kInGamePageCount = 6;
        // The in-game page table names outside pages by their row.
        const int kInGamePages[kInGamePageCount] = {-1, -2, 4, 5, 6, 7};
        const float kBytesPerMegabyte = 1048576.0f;
        const int kPushTypes = RemoteNotifications::TYPE_ALERT | RemoteNotifications::TYPE_SOUND;
        // The entries of GameSettings::enabledFeatures the player's age decides.
        const int kFeatureAgeKnown = 0;
        const int kFeaturePush = 1;
        const int kFeatureMicroblog = 2;
        // Index 3 has no name here, yet _applyAgeGate() sets it along with the others, because its
        // loop runs from 1 to 4.
        const int kFeatureRatePrompt = 4;
        // The outside page that is the store's review page.
        const int kStoreReviewPage = 3;

        // A key the sender left out reads as 0 or the empty text: every sender sets them, but a message is
        // no reason to stop the game.
        int intOf(const Kelvane::Message& message, const char* key)
        {
            const Kelvane::Property* property = message.mProperties.getValueForKey(key);
            return property ? property->asInt() : 0;
        }

        std::string textOf(const Kelvane::Message& message, const char* key)
        {
            const Kelvane::Property* property = message.mProperties.getValueForKey(key);
            return property ? property->asString() : std::string();
        }

        bool isRussian()
        {
            return Kelvane::TextManager::mCurrentLanguage == Kelvane::RUSSIAN;
        }

        // An unset base gives an empty text and never a bare path such as "/corporate/pp.html", so
        // callers can recognise a page that has no address.
        std::string joined(const std::string& base, const char* path)
        {
            return base.empty() ? std::string() : base + path;
        }

        // Claims the listed ids as handled, so that they go no further down the chain in
        // messageRx().
        bool consumedWithoutAction(int id)
        {
            for (int quiet : kConsumedWithoutAction)
                if (quiet == id)
                    return true;
            return false;
        }
    }

    // Offers each message to the bridge, the downloads, the social bridge and the cloud sync in
    // that order, stopping at the first that handles it. The result tells whether the message was
    // consumed, which is a separate matter: a handled message may still be returned as not
    // consumed.
    bool BriskoGameViewController::messageRx(const Kelvane::Message& message)
    {
        if (message.mID == MID_NotifyGameLoaded)
        {
            mGameHasLoaded = true;
            // URLs that arrived while loading run once the loading screen has finished its turn.
            std::weak_ptr<int> lifetime = mLifetime;
            // Each task copies its address, because the list is cleared right after the loop,
            // before the queued tasks run.
            for (const std::string& url : mPendingURLs)
                VANT::MainThreadQueue::shared().post([this, lifetime, url] {
                    if (!lifetime.expired())
                        handleURL(url);
                });
            mPendingURLs.clear();
        }
        bool consumed = false;
        // The downloads are asked only if the bridge declined. Once either has handled the message
        // the chain ends here, even when consumed is false.
        if (_bridgeMessage(message, consumed) || (mDownloads && mDownloads->handleMessage(message, consumed)))
            return consumed;
        // The bridge is made partway through the boot, so a message broadcast before then has to
        // pass by it.
        if (mSocialBridge && mSocialBridge->handleMessage(message))
            return true;
        return mCloudSync->handleMessage(message);
    }

    // Returns whether the id is handled here and reports through consumed whether the message is
    // used up. Consumed starts as true, so a case that wants the message to remain open to others
    // must clear it.
    bool BriskoGameViewController::_bridgeMessage(const Kelvane::Message& message, bool& consumed)
    {
        consumed = true;
        switch (message.mID)
        {
            case MID_RequestReferralStore:
                goReferralStore();
                return true;
            case MID_RequestVersion:
            case MID_RequestBuildInfo:
                _answerVersion(message, message.mID == MID_RequestBuildInfo);
                return true;
            case MID_RequestRegisterPush:
                // Registration happens only with the push feature on and no earlier registration,
                // but the notification below goes out either way. It tells the game that the
                // request was dealt with, not that push is active.
                if (GameSettings::enabledFeatures[kFeaturePush] && !hasRegisteredForPush)
                    _registerForPush();
                sendMessage(MID_NotifyPushRegistered);
                return true;
            case MID_RequestOpenPage:
                // Only the outside route asks the texture and sound managers to cut back, and does
                // so before the page opens. A page inside the game leaves them alone.
                Kelvane::TextureManager::getManager()->memoryWarning(true);
                Kelvane::SoundManager::getInstancePtr()->optimize(true);
                _openPage(intOf(message, "URLName"), true);
                return true;
            case MID_RequestOpenPageInGame:
                _openPage(intOf(message, "URLName"), false);
                return true;
            case MID_RequestConnectionTest:
            {
                ZVO::ZVOReachability& reachability = ZVO::ZVOReachability::sharedReachability();
                // Connected means the asset server, where one is set, can be reached too: the routes alone
                // do not tell whether it is up.
                const bool connected = reachability.internetConnectionStatus() != 0 &&
                                       AssetServerProbe::answers(ShellSettings::get(SettingNames::ASSET_SERVER));
                Kelvane::PropertyList answer;
                answer.setValueForKey("IsConnected", Kelvane::Property(connected ? 1 : 0));
                // WiFi is reported only together with a connection. Status 2 with the server down
                // answers 0 and 0; status 1 with the server up answers 1 and 0.
                answer.setValueForKey("IsConnectedToWifi",
                                      Kelvane::Property(connected && reachability.internetConnectionStatus() == 2 ? 1 : 0));
                sendMessage(MID_NotifyConnectionTest, answer);
                return true;
            }
            case MID_RequestNotifiedAchievement:
                // Answers when the app delegate has such an achievement or when push is switched
                // off; otherwise the request is consumed with no reply at all.
                if ((mAppDelegate && mAppDelegate->getNotifiedAchievement()) ||
                    !GameSettings::enabledFeatures[kFeaturePush])
                    sendMessage(MID_NotifyNotifiedAchievement);
                return true;
            case MID_RequestOpenStoreLink:
                _showPage(PageRecord::PK_STORE, ShellSettings::get(SettingNames::STORE_LINK));
                return true;
            case MID_RequestTwitterAvailable:
                // Both the platform's own flag and the age-dependent feature must be on for the
                // answer to be 1.
                sendValue(MID_NotifyTwitterAvailable, "isAvailable",
                          twitterAvailable && GameSettings::enabledFeatures[kFeatureMicroblog] ? 1 : 0);
                // The request has been answered, but messageRx() will still return false for it.
                consumed = false;
                return true;
            case MID_RequestTweet:
                _tweet(message);
                consumed = false;
                return true;
            case MID_RequestReloadLocalization:
                loadLocalizationScript();
                return true;
            case MID_RequestPlayMovie:
                _playMovie(textOf(message, "MovieURL"));
                consumed = false;
                return true;
            case MID_RequestStopMovie:
                _stopMovie();
                consumed = false;
                return true;
            case MID_RequestMovieFrame:
            {
                // Without the key the frame is set with a shrink of 0.
                const Kelvane::Property* shrink = message.mProperties.getValueForKey("ShrinkHeight");
                _setMovieFrame(shrink ? shrink->asFloat() : 0.0f);
                consumed = false;
                return true;
            }
            case MID_RequestLocalizedVoiceFolder:
                _localizedVoiceFolder();
                return true;
            case MID_RequestCountryCode:
            {
                const std::string& locale = mServices.localeIdentifier;
                // The country is what follows the first underscore: "es_ES" gives "ES", and a
                // locale without one, such as "en", gives an empty text.
                const std::size_t underscore = locale.find('_');
                sendValue(MID_NotifyCountryCode, "CountryCode",
                          std::string(underscore == std::string::npos ? "" : locale.substr(underscore + 1)));
                return true;
            }
            case MID_RequestVoiceOverCatalog:
                // This request and the pack request below are translated into another id. The
                // switch has no case for either new id, so when the nested broadcast comes back
                // here it passes on to the later handlers.
                sendMessage(MID_RequestVoiceOverDownload);
                return true;
            case MID_RequestPackDownload:
                sendMessage(MID_RequestSetupPackAssetManager);
                return true;
            case MID_RequestDiskSpaceCheck:
                _checkDiskSpace(intOf(message, "downloadSize"));
                consumed = false;
                return true;
            case MID_RequestTimeUntilDate:
                sendValue(MID_NotifyTimeUntilDate, "timeInterval", getTimeIntervalForDate(textOf(message, "gulloTime")));
                return true;
            case MID_RequestApplyAgeGate:
                _applyAgeGate();
                return true;
            default:
                // Returning false for an unknown id is what lets the downloads, social and cloud
                // handlers see it.
                return consumedWithoutAction(message.mID);
        }
    }

    // Sends either the version alone or the version with the build information, under different
    // ids. Only a verbose value of exactly 1 selects the long text; a missing key reads as 0 and
    // gives the plain version.
    void BriskoGameViewController::_answerVersion(const Kelvane::Message& message, bool withBuildInfo)
    {
        const bool verbose = intOf(message, "verbose") == 1;
        const std::string& version = mServices.bundleVersion;
        const std::string& number = mServices.buildNumber;
        const std::string& date = mServices.buildDate;
        if (!withBuildInfo)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Application Version: %s Build No: %s Build Date: %s\n",
                                    version.c_str(), number.c_str(), date.c_str());
            // With version 1.2 and build 34 the long form starts "v1.2 BUILD 34", followed by the
            // date in brackets.
            sendValue(MID_NotifyVersion, "version",
                      verbose ? "v" + version + " BUILD " + number + " (" + date + ")" : version);
            return;
        }
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO,
                                "Application Version: %s Build No: %s Build Date: %s Build Info: %s\n", version.c_str(),
                                number.c_str(), date.c_str(), mServices.buildInfo.c_str());
        Kelvane::PropertyList answer;
        answer.setValueForKey("buildInfo", Kelvane::Property(mServices.buildInfo));
        // The long form here differs from the one above: "Version: 1.2 - PCL: 34", then the date
        // on a line of its own.
        answer.setValueForKey("version", Kelvane::Property(verbose ? "Version: " + version + " - PCL: " + number + "\n" + date
                                                                   : version));
        sendMessage(MID_NotifyBuildInfo, answer);
    }

    // Maps a page number to its address, with separate numbering for pages opened outside and
    // inside the game. An empty text means that the number is unknown or that a needed setting is
    // missing.
    std::string BriskoGameViewController::_pageAddress(int page, bool outside) const
    {
        using namespace SettingNames;
        const std::string redirect = ShellSettings::get(REDIRECT_BASE);
        if (!outside)
        {
            if (page < 0 || page >= kInGamePageCount)
                return std::string();
            // Page 2 in the game gives row 4, the terms page. The negative entries are the two
            // redirect pages, and the others are outside rows, so the call below goes only one
            // level deep.
            const int row = kInGamePages[page];
            if (row == -1)
                return joined(redirect, "/trv/fb");
            if (row == -2)
                return joined(redirect, "/trv/tw");
            return _pageAddress(row, true);
        }
        const std::string corporate = ShellSettings::get(CORPORATE_SITE);
        switch (page)
        {
            case 0:
                return ShellSettings::get(isRussian() ? SOCIAL_PAGE_RUSSIAN : SOCIAL_PAGE_APP_LINK);
            case 1:
                return ShellSettings::get(MICROBLOG_APP_LINK);
            case 2:
                return joined(redirect, "/gvk/gift");
            case 3:
            {
                const std::string host = ShellSettings::get(STORE_HOST);
                const std::string id = ShellSettings::get(STORE_APP_ID);
                // The review address needs both parts; with either one missing there is no address
                // instead of a broken one.
                if (host.empty() || id.empty())
                    return std::string();
                return host + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=" + id +
                       "&onlyLatestVersion=true&pageNumber=0&sortOrdering=1&type=Purple+Software";
            }
            case 4:
                return joined(corporate, "/corporate/terms-appapp.html");
            case 5:
                return joined(corporate, "/corporate/pp.html");
            case 6:
                return ShellSettings::get(HELP_SITE);
            case 7:
                // The Russian home address is used exactly as set, while the other gets "/index"
                // added, unless it is empty.
                return isRussian() ? ShellSettings::get(HOME_SITE_RUSSIAN) : joined(ShellSettings::get(HOME_SITE), "/index");
            default:
                return std::string();
        }
    }

    // A request without a "URLName" arrives as page 0, since intOf() reads a missing key as 0.
    void BriskoGameViewController::_openPage(int page, bool outside)
    {
        // The limits differ by route: 6 is a valid page outside but is dropped without notice in
        // the game, where the numbers end at 5.
        if (page < 0 || page >= (outside ? kOutsidePageCount : kInGamePageCount))
            return;
        // An address not beginning with "http", which includes an empty one, is replaced for pages
        // 0 and 1 just below. The Russian social page is exempt and is used as configured.
        std::string address = _pageAddress(page, outside);
        // The social and micro-blog applications' own links are not web addresses and open nowhere here: their
        // redirect pages stand in for them.
        if (outside && (page == 0 || page == 1) && !(page == 0 && isRussian()) &&
            address.compare(0, 4, "http") != 0)
            address = joined(ShellSettings::get(SettingNames::REDIRECT_BASE), page == 0 ? "/trv/fb" : "/trv/tw");
        // Outside pages go through the page record, the review page marked as a store page. Pages
        // in the game are handed to the game object and are dropped when there is none.
        if (outside)
            _showPage(page == kStoreReviewPage ? PageRecord::PK_STORE : PageRecord::PK_OUTSIDE, address);
        else if (mGame)
            mGame->openURL(address, false);
    }

    // Posts the game's text, with a screenshot if asked, in a single call. The game sees the same
    // sequence as with a real sheet: flag up, sound paused, closing message, flag down, music
    // resumed.
    void BriskoGameViewController::_tweet(const Kelvane::Message& message)
    {
        // The refusal sends its message before any state changes, so there is no flag or pause to
        // undo on this path.
        if (!twitterAvailable || !mSocialRecord)
        {
            sendMessage(MID_NotifyTweetNotSent);
            return;
        }
        const Kelvane::Property* capture = message.mProperties.getValueForKey("capture_screen");
        const bool withPicture = capture && capture->asInt() != 0;
        // The capture has to come before the post, which reads the screenshot members. Without a
        // picture the width and height are passed as 0, so an older picture left in the buffer is
        // not taken for a new one.
        if (withPicture)
            getUIImageFromScreen();
        GameSettings::twitterOpen = true;
        Kelvane::SoundManager::getInstancePtr()->setAllPaused(true);
        // This machine's sheet has nobody at it to change the text: it sends what the game wrote and closes as
        // "done" before the frame ends, so the frame loop never stops for it.
        mSocialRecord->postStatus(textOf(message, "message"), mScreenShotBuffer, withPicture ? mScreenShotWidth : 0,
                                  withPicture ? mScreenShotHeight : 0);
        // The same id goes out here as after a refusal, so receivers learn only that the request
        // is over. They run nested, while twitterOpen is still true.
        sendMessage(MID_NotifyTweetNotSent);
        GameSettings::isTakingScreenShot = false;
        // Cleared before checkResumeMusic(), so the sheet no longer counts as open when the music
        // is looked at.
        GameSettings::twitterOpen = false;
        checkResumeMusic(true);
    }

    void BriskoGameViewController::_localizedVoiceFolder()
    {
        Kelvane::Language language = Kelvane::TextManager::mCurrentLanguage;
        std::error_code error;
        // Leaves the sound folders as they are for language 0, an unsupported language or when no
        // voice files have been downloaded. The error-code form makes an unreadable folder count
        // as absent instead of throwing.
        if (language == 0 || !GameSettings::languageIsSupported(language) ||
            !std::filesystem::exists(GameSettings::UserStoreBasePath + "/VANT/Localized_VO/Content", error))
            return;
        Kelvane::SoundManager::getInstancePtr()->setLocalizedFolderMapping(language, "Localized");
    }

    // Takes the size in bytes and answers under the same key in megabytes, so 52428800 comes back
    // as 50.
    void BriskoGameViewController::_checkDiskSpace(int downloadSize)
    {
        const std::int64_t size = downloadSize;
        // A negative size never fits: compared unsigned it is huge.
        const bool room = static_cast<std::uint64_t>(size) < getAvailableDiskMemory();
        Kelvane::Logger::printf("VANT", Kelvane::Logger::DEBUG, "VANT download available: %s\n", room ? "true" : "false");
        Kelvane::PropertyList answer;
        answer.setValueForKey("isDownloadAvailable", Kelvane::Property(room));
        answer.setValueForKey("downloadSize", Kelvane::Property(static_cast<float>(size) * (1.0f / kBytesPerMegabyte)));
        // The answer goes out before any out-of-storage notice, and since receivers run nested
        // they have finished with it by then.
        sendMessage(MID_NotifyDiskSpaceChecked, answer);
        if (!room)
            sendMessage(MID_NotifyOutOfStorage);
    }

    // Reads the stored age and switches the age-dependent features to match. Without a stored age,
    // or with one below 1, the features stay as they are and no age change is reported.
    void BriskoGameViewController::_applyAgeGate()
    {
        if (!SaveKeys::hasEvent(PondleConstants::PDE_EDOB))
        {
            GameSettings::currentAge = 0;
            return;
        }
        // Must be read before currentAge is overwritten, because handleAgeChange() needs both the
        // old and the new age.
        const int previous = GameSettings::currentAge;
        const int age = SaveKeys::getEventValue(PondleConstants::PDE_EDOB, 0);
        GameSettings::currentAge = age;
        if (age < 1)
            return;
        // An age equal to the lower limit still counts as younger, so the features are switched
        // off for it.
        const bool older = age > PondleConstants::LOWER_AGE_RANGE;
        for (int feature = kFeaturePush; feature <= kFeatureRatePrompt; ++feature)
            GameSettings::enabledFeatures[feature] = older;
        // The loop starts at 1, so this entry is set on its own, and to true for younger players
        // as well: it says only that the age is known.
        GameSettings::enabledFeatures[kFeatureAgeKnown] = true;
        // Comes last, so that whatever reacts to the new age finds the features already switched.
        handleAgeChange(previous, age);
    }

    void BriskoGameViewController::_registerForPush()
    {
        mRemoteNotifications.registerForRemoteNotificationTypes(kPushTypes);
    }

    void BriskoGameViewController::_unregisterFromPush()
    {
        // Clearing the flag lets a later MID_RequestRegisterPush register again, since that case
        // skips registration while the flag is set.
        hasRegisteredForPush = false;
        mRemoteNotifications.unregisterForRemoteNotifications();
    }

    void BriskoGameViewController::goReferralStore()
    {
        // The store would first show its bootstrap page; that is the page the record keeps.
        _showPage(PageRecord::PK_REFERRAL_STORE, ZVN::ReferralStoreSettings::fromEnvironment("").bootStrapUrl);
    }

    void BriskoGameViewController::goInAppUrl(const std::string& url)
    {
        _showPage(PageRecord::PK_IN_GAME, url);
    }

    void BriskoGameViewController::openExternalUrl(const std::string& url)
    {
        _showPage(PageRecord::PK_OUTSIDE, url);
    }

    // The pages this bridge shows itself all end up here, where the kind and address go to the
    // page record along with the opener to use. An opener supplied with the services takes
    // precedence.
    void BriskoGameViewController::_showPage(PageRecord::Kind kind, const std::string& address)
    {
        // The controller's own opener is made on first need and kept for later pages, and not made
        // at all when the services bring one.
        if (!mServices.urlOpener && !mOwnedURLOpener)
            mOwnedURLOpener.reset(new ZVN::XdgURLOpener());
        mPages.show(kind, address, mServices.urlOpener ? *mServices.urlOpener : *mOwnedURLOpener);
    }
}
