// The view controller's small platform services: URL commands from outside, push registration and the age
// rules over it, free storage, screen captures, saving an image to the photo album, the time until a date and
// the reaction to network changes.
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>

#include <sys/statvfs.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/KelvaneGame.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Platform/Shell/DeviceHelpers.h>
#include <Pondle/Platform/Downloads/DownloadCoordinator.h>
#include <Pondle/Platform/Downloads/ShellAlerts.h>
#include <Pondle/Platform/Services/FacebookManager.h>
#include <Pondle/Platform/Shell/FrameCapture.h>
#include <Pondle/Platform/Services/RecordLines.h>
#include <Pondle/Platform/Shell/ShellSettings.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/Screen_MainMenu_v2.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <VANTlib/FileBytes.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/NotificationCenter.h>
#include <VANTlib/OperationQueue.h>
#include <VANTlib/URLTransfer.h>
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>
#include <ZVOAnalytics/ZVOAnalytics.h>

using Kelvane::ScreenManager;

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Shell";
        const char* const kLotwPack = "LP_LOTW";
        const std::size_t kLongestPackID = 64;
        const double kImageTimeoutSeconds = 60.0;
        const int kSecondsPerHour = 3600;
        // Los Angeles is eight hours behind UTC, seven while daylight saving time runs.
        const int kPacificStandardOffsetHours = -8;

        /// The host and query of `url` ("scheme://host/path?query#fragment"); false without "://".
        bool splitURL(const std::string& url, std::string& host, std::string& query)
        {
            const std::size_t schemeEnd = url.find("://");
            if (schemeEnd == std::string::npos)
                return false;
            const std::size_t hostStart = schemeEnd + 3;
            const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
            host = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
            const std::size_t question = url.find('?', hostStart);
            const std::size_t fragment = url.find('#', hostStart);
            if (question != std::string::npos && (fragment == std::string::npos || question < fragment))
                query = url.substr(question + 1, fragment == std::string::npos ? std::string::npos : fragment - question - 1);
            return true;
        }

        /// Whether `pack` can be a level pack's id: letters, digits and "_", not empty, not too long.
        bool isPackID(const std::string& pack)
        {
            if (pack.empty() || pack.size() > kLongestPackID)
                return false;
            for (unsigned char c : pack)
                if (!std::isalnum(c) && c != '_')
                    return false;
            return true;
        }

        /// Whether the age gate is on the stack or on its way there.
        bool ageGateIsUp()
        {
            return ScreenManager::getScreenWithName(ST_AGE_GATE) || ScreenManager::isScreenInQueue(ST_AGE_GATE);
        }

        /// Days from 1970-01-01 to the civil date (proleptic Gregorian).
        std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
        {
            year -= month <= 2 ? 1 : 0;
            const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
            const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
            const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
            const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
            return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
        }

        /// The day of the month of the `nth` Sunday of `month` in `year`.
        int nthSunday(int year, unsigned month, int nth)
        {
            // 1970-01-01 was a Thursday (weekday 4, Sunday 0).
            const std::int64_t first = daysFromCivil(year, month, 1);
            const int weekday = static_cast<int>(((first % 7) + 7 + 4) % 7);
            return 1 + (7 - weekday) % 7 + 7 * (nth - 1);
        }

        /// Whether Pacific daylight saving time runs at the local wall time given: from the second Sunday of
        /// March, 2:00, to the first Sunday of November, 2:00 (the rule since 2007).
        bool pacificDaylightTime(int year, int month, int day, int hour)
        {
            if (month < 3 || month > 11)
                return false;
            if (month > 3 && month < 11)
                return true;
            const int change = nthSunday(year, static_cast<unsigned>(month), month == 3 ? 2 : 1);
            if (month == 3)
                return day > change || (day == change && hour >= 2);
            return day < change || (day == change && hour < 2);
        }
    }

    // ---- URL commands ----

    bool BriskoGameViewController::handleURL(const std::string& url)
    {
        std::string host;
        std::string query;
        if (splitURL(url, host, query))
        {
            if (host == "saveimage")
            {
                const std::size_t equals = query.find('=');
                if (equals != std::string::npos && query.size() - equals - 1 >= 2)
                {
                    const std::string image = query.substr(equals + 1);
                    Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "image URL: %s\n", image.c_str());
                    downloadImageToPhotoRoll(image);
                }
            }
            else if (host == "episodeselect")
            {
                _episodeSelect(query);
            }
        }
        return mFacebookManager ? mFacebookManager->handleURL(url) : false;
    }

    bool BriskoGameViewController::openURLWhenLoaded(const std::string& url)
    {
        if (mGameHasLoaded)
            return handleURL(url);
        mPendingURLs.push_back(url);
        return false;
    }

    void BriskoGameViewController::_episodeSelect(const std::string& pack)
    {
        if (!isPackID(pack))
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "episodeselect: not a pack id, ignored\n");
            return;
        }
        // A command from outside never skips the age gate: it waits for the player's answer.
        if (ageGateIsUp())
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "episodeselect: held until the age gate is answered\n");
            mPackAfterAgeGate = pack;
            return;
        }
        if (pack == kLotwPack)
        {
            // The weekly pack is offered only by the hub's own button, and only in the US.
            auto* hub = dynamic_cast<Screen_MainMenu_v2*>(Kelvane::ScreenManager::getScreenWithName(ST_MAIN_MENU_V2));
            if (GameSettings::localeIsUSA && hub)
                hub->onLOTWButtonHit();
            else
                Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "episodeselect %s: no weekly-level button to press\n",
                                        pack.c_str());
            return;
        }
        Kelvane::PropertyList properties;
        properties.setValueForKey("StorylineToDisplay", Kelvane::Property(-1));
        properties.setValueForKey("EpisodeToDisplay", Kelvane::Property(pack));
        ScreenSettings::goChapterSelect_v2(properties);
    }

    bool BriskoGameViewController::hasReachedMenus() const
    {
        return mGameHasLoaded && !Kelvane::KelvaneGame::mLoadingThreadIsRunning && !ageGateIsUp();
    }

    void BriskoGameViewController::_episodeSelectAfterAgeGate()
    {
        // The gate's answer replaces the stack first; the held command then acts on the screens that follow.
        if (mPackAfterAgeGate.empty() || ageGateIsUp() || Kelvane::KelvaneGame::mLoadingThreadIsRunning)
            return;
        std::string pack;
        pack.swap(mPackAfterAgeGate);
        _episodeSelect(pack);
    }

    // ---- push registration ----

    void BriskoGameViewController::didRegisterForRemoteNotifications(const std::vector<unsigned char>& token)
    {
        std::string text;
        char digits[3];
        for (unsigned char byte : token)
        {
            std::snprintf(digits, sizeof(digits), "%02X", byte);
            text += digits;
        }
        // A device token identifies the device: it is never written above DEBUG.
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "Push Notification Compiled Device Token: %s\n", text.c_str());
        if (mRemoteNotifications.enabledRemoteNotificationTypes() == RemoteNotifications::TYPE_NONE)
            return;
        if (ZVO::ZVOAnalytics* analytics = ZVO::ZVOAnalytics::sharedAnalyticsManager())
            analytics->sendDeviceToken(token, ShellSettings::get(SettingNames::PUSH_KEY),
                                       ShellSettings::get(SettingNames::PUSH_SECRET));
        hasRegisteredForPush = true;
    }

    void BriskoGameViewController::didFailToRegisterForRemoteNotifications(const std::string& error)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "Error in registration. Error: %s\n", error.c_str());
        hasRegisteredForPush = false;
    }

    void BriskoGameViewController::didReceiveRemoteNotificationInGame(const Kelvane::PropertyList&)
    {
    }

    void BriskoGameViewController::handleAgeChange(int previousAge, int newAge)
    {
        const int limit = PondleConstants::LOWER_AGE_RANGE;
        const bool wasOlder = previousAge > limit;
        const bool isOlder = newAge > limit;
        if (previousAge >= 0 && wasOlder == isOlder)
            return;
        if (previousAge >= 1)
        {
            if (!isOlder)
                _unregisterFromPush();
            else if (!hasRegisteredForPush)
                _registerForPush();
            return;
        }
        if (isOlder)
            return;
        _unregisterFromPush();
        broadcastMessage(MID_RequestFacebookLogout);
        GameSettings::setAllowFacebookPublishing(-1);
    }

    // ---- storage, captures, images and dates ----

    std::uint64_t BriskoGameViewController::getAvailableDiskMemory() const
    {
        struct statvfs facts;
        if (::statvfs(mServices.libraryPath.c_str(), &facts) != 0)
            return 0;
        return static_cast<std::uint64_t>(facts.f_bavail) * static_cast<std::uint64_t>(facts.f_frsize);
    }

    const std::vector<unsigned char>& BriskoGameViewController::getUIImageFromScreen()
    {
        const float scale = DeviceHelpers::screenScale();
        mScreenShotWidth = static_cast<int>(Kelvane::ScreenCoord::sScreenSize.x * scale);
        mScreenShotHeight = static_cast<int>(Kelvane::ScreenCoord::sScreenSize.y * scale);
        std::vector<unsigned char> capture;
        if (!FrameCapture::readTopRowFirst(mScreenShotWidth, mScreenShotHeight, capture))
            mScreenShotWidth = mScreenShotHeight = 0;
        // The previous capture goes as the new one takes its place.
        mScreenShotBuffer.swap(capture);
        return mScreenShotBuffer;
    }

    std::string BriskoGameViewController::photoAlbumPath() const
    {
        return _libraryPathWith("PhotoAlbum");
    }

    void BriskoGameViewController::downloadImageToPhotoRoll(const std::string& url)
    {
        // The address comes from outside the game: only web addresses are fetched, and only so much.
        if (!PageRecord::isWebAddress(url))
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "saveimage: not a web address, ignored\n");
            return;
        }
        if (!mImageDownloads)
            mImageDownloads.reset(new VANT::OperationQueue(1));

        class ImageDownload : public VANT::QueueOperation
        {
        public:
            ImageDownload(BriskoGameViewController& owner, std::weak_ptr<int> lifetime, const std::string& url)
                : mOwner(owner), mLifetime(std::move(lifetime)), mURL(url)
            {
            }
            void main() override
            {
                VANT::URLRequest request;
                request.url = mURL;
                request.timeoutSeconds = kImageTimeoutSeconds;
                auto bytes = std::make_shared<std::vector<char>>();
                bool tooLarge = false;
                int status = 0;
                VANT::URLTransferEvents events;
                events.response = [&](const VANT::HTTPURLResponse& response) { status = response.statusCode; };
                events.data = [&](const char* data, std::size_t size) {
                    tooLarge = bytes->size() + size > IMAGE_DOWNLOAD_LIMIT;
                    if (!tooLarge)
                        bytes->insert(bytes->end(), data, data + size);
                    return !tooLarge;
                };
                events.shouldStop = [this] { return isCancelled(); };
                VANT::URLError error;
                if (!VANT::performURLTransfer(request, events, error) || tooLarge || status < 200 || status >= 300)
                    return;
                BriskoGameViewController& owner = mOwner;
                std::weak_ptr<int> lifetime = mLifetime;
                const std::string url = mURL;
                VANT::MainThreadQueue::shared().post([&owner, lifetime, url, bytes] {
                    if (!lifetime.expired())
                        owner._imageDownloaded(url, *bytes);
                });
            }

        private:
            BriskoGameViewController& mOwner;
            std::weak_ptr<int> mLifetime;
            std::string mURL;
        };
        mImageDownloads->addOperation(std::make_shared<ImageDownload>(*this, mLifetime, url));
    }

    void BriskoGameViewController::_imageDownloaded(const std::string& url, const std::vector<char>& bytes)
    {
        std::error_code error;
        std::filesystem::create_directories(photoAlbumPath(), error);
        const std::string name = std::filesystem::path(url.substr(0, url.find_first_of("?#"))).filename().string();
        // Each saved image gets a name of its own; the address's name only hints at it.
        char number[32];
        std::snprintf(number, sizeof(number), "image-%lld", static_cast<long long>(std::time(nullptr)));
        const std::string path = RecordLines::unusedPath(photoAlbumPath() + "/" + number, ".img");
        if (!VANT::writeFileAtomically(path, bytes.data(), bytes.size()))
            return;
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "saved %s as %s.img\n", name.c_str(), path.c_str());
        ShellAlerts::Alert saved;
        saved.title = Kelvane::TextManager::getString("DOWNLOAD_SUCCESS");
        saved.message = Kelvane::TextManager::getString("IMAGE_SAVED");
        saved.buttons = {"OK"};
        mAlerts->show(std::move(saved));
    }

    int BriskoGameViewController::getTimeIntervalForDate(const std::string& date) const
    {
        return timeIntervalForDate(date, static_cast<std::int64_t>(std::time(nullptr)));
    }

    int BriskoGameViewController::timeIntervalForDate(const std::string& date, std::int64_t now)
    {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        char tail = 0;
        if (date.size() != 19 || date[4] != '-' || date[7] != '-' || date[10] != ' ' || date[13] != ':' ||
            date[16] != ':' ||
            std::sscanf(date.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail) != 6 ||
            month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "not a date: %s\n", date.c_str());
            return 0;
        }
        const int offsetHours = kPacificStandardOffsetHours + (pacificDaylightTime(year, month, day, hour) ? 1 : 0);
        const std::int64_t wallSeconds = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                                         hour * 3600 + minute * 60 + second;
        const std::int64_t moment = wallSeconds - static_cast<std::int64_t>(offsetHours) * kSecondsPerHour;
        return static_cast<int>(moment - now);
    }

    // ---- the network ----

    void BriskoGameViewController::reachabilityStatusChanged(const VANT::Notification& notification)
    {
        ZVO::ZVOReachability& reachability = ZVO::ZVOReachability::sharedReachability();
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "reachabilityStatusChanged\n");
        reachabilityStatus = reachability.internetConnectionStatus();
        const bool hasDetails = notification.userInfo.begin() != notification.userInfo.end();
        if (mDownloads)
        {
            mDownloads->deviceWasLocked = deviceWasLocked;
            mDownloads->reachabilityStatusChanged(reachabilityStatus, hasDetails);
            deviceWasLocked = mDownloads->deviceWasLocked;
        }
        if (reachabilityStatus != 0 && hasDetails)
            initialReachabilityChecked = true;
    }
}
