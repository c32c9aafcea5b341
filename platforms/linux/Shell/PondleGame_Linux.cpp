/*
 * Carries out the game's platform hooks by passing requests to the shell's bridge, by keeping
 * achievements and analytics in local records, and by reading memory figures from /proc. The
 * factory has to be installed before the game object is first made, and the record folder set
 * before initialize, which builds the record and then the manager that works on it. The manager
 * gets a plain pointer to the record, so it must go first whenever either is replaced. Screen
 * loading runs on its own thread with the shared loading context, and its GL work is finished
 * before that context is released.
 */
#include <Pondle/Platform/Shell/PondleGame_Linux.h>

#include <unistd.h>

#include <cstdio>
#include <map>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Platform/Services/GameCenterManager.h>
#include <Pondle/Platform/Services/GameCentreRecord.h>
#include <Pondle/Platform/Shell/ProcessMemory.h>
#include <Pondle/Platform/Shell/ShellBridge.h>
#include <Pondle/Platform/Shell/ShellGLContexts.h>
#include <Pondle/Screens/Editor/EditorFileService.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Brisko";
        // Media players up to this device class open pages in the system browser.
        const int kWeakestInAppPageDeviceClass = 4;

        PondleGame* makeLinuxGame()
        {
            return new PondleGame_Linux();
        }
    }

    const char* const PondleGame_Linux::ACHIEVEMENT_IDENTIFIER_FORMAT = "grp.tamsel.pondleway.%s";
    const char* const PondleGame_Linux::GAME_CENTRE_RECORD_FILE = "gamecentre.json";
    const char* const PondleGame_Linux::ANALYTICS_RECORD_FILE = "analytics.jsonl";

    void PondleGame_Linux::installAsPlatform()
    {
        setPlatformFactory(&makeLinuxGame);
    }

    PondleGame_Linux::PondleGame_Linux()
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "PondleGame_Linux::PondleGame_Linux()\n");
    }

    PondleGame_Linux::~PondleGame_Linux()
    {
        // The manager goes while the record it points to still exists.
        mGameCenterManager.reset();
        // The navigation is a member of this object, so the pointer kept in GameSettings must not
        // outlive it.
        GameSettings::setNavigation(nullptr);
    }

    void PondleGame_Linux::setViewController(ShellBridge* bridge)
    {
        mBridge = bridge;
    }

    void PondleGame_Linux::setContextForSecondThread(ShellGLContexts* contexts)
    {
        mLoadingContext = contexts;
    }

    void PondleGame_Linux::setRecordFolder(const std::string& folder)
    {
        mRecordFolder = folder;
        // The names are simply joined, so the folder needs its trailing slash: "run/" gives
        // "run/analytics.jsonl", but "run" would give "runanalytics.jsonl". An empty folder passes
        // on an empty file name.
        mAnalytics.setFile(folder.empty() ? std::string() : folder + ANALYTICS_RECORD_FILE);
    }

    // ---- messages and lifecycle ----

    bool PondleGame_Linux::messageRx(const Kelvane::Message& message)
    {
        // Taken before the bridge and the base class, so neither of them sees this request.
        if (message.mID == MID_RequestAuthenticatePlayer)
        {
            authenticatePlayerWithPlatform();
            return true;
        }
#if PONDLE_DEVELOPER_BUILD
        // The game's own file service answers the editors' folder listings and copy requests, which the bridge
        // takes unanswered.
        if (EditorFileService* files = EditorFileService::instance())
            if (files->messageRx(message))
                return true;
#endif
        // A message the bridge consumes stops here and does not reach the base class.
        if (mBridge && mBridge->messageRx(message))
            return true;
        // The engine answers the achievement message; the screens still get to see it.
        KelvaneGame::messageRx(message);
        return false;
    }

    void PondleGame_Linux::initialize()
    {
        // The folder is read at this moment; setting another one later moves the analytics file
        // but not this record.
        const std::string path = mRecordFolder.empty() ? std::string() : mRecordFolder + GAME_CENTRE_RECORD_FILE;
        // A view controller made over a live game initialises it again: the old manager lets go of the old
        // record before the record goes.
        mGameCenterManager.reset();
        mGameCentre.reset(new GameCentreRecord(path));
        // The record has to exist first, because the manager is given its address.
        mGameCenterManager.reset(new GameCenterManager(mGameCentre.get()));
        GameSettings::setNavigation(&mNavigation);
    }

    void PondleGame_Linux::onRelaunch()
    {
        // Before initialize there is no manager, and a relaunch then does nothing.
        if (mGameCenterManager)
            mGameCenterManager->authenticateLocalPlayer();
    }

    void PondleGame_Linux::onActivated()
    {
    }

    void PondleGame_Linux::loadingThreadFunction(Kelvane::GameScreen* screen, Kelvane::PropertyList& properties)
    {
        // GL calls act on the context current on the calling thread, so this comes before the
        // screen loads anything.
        _applyThreadGLContext();
        screen->loadPropertyList(properties);
        screen->enter();
        if (mLoadingContext)
        {
            // What the loading context made is drawn by the main context next: it must be complete first.
            Kelvane::gl().Finish();
            mLoadingContext->releaseCurrent();
        }
        // Cleared last, after the screen has been entered and the loading context let go.
        mLoadingThreadIsRunning = false;
    }

    void PondleGame_Linux::_applyThreadGLContext()
    {
        if (mLoadingContext)
            mLoadingContext->makeLoadingContextCurrent();
    }

    // ---- analytics and achievements ----

    void PondleGame_Linux::sendAnalyticsEvent(const char* name, Kelvane::PropertyList properties)
    {
        // The empty defaults go in first, so a property of the same name replaces them:
        // "player_id" given as 7 is logged as "7", and left out it is logged as "".
        std::map<std::string, std::string> context = {{"device_id", ""}, {"player_id", ""}};
        for (const auto& entry : properties)
            context[entry.first] = entry.second.asString();
        // A null name is logged as an empty one, since a std::string cannot be built from null.
        mAnalytics.logEvent(name ? name : "", context);
    }

    void PondleGame_Linux::authenticatePlayerWithPlatform()
    {
        if (mGameCenterManager)
            mGameCenterManager->authenticateLocalPlayer();
        // Sent even when there is no manager, so receivers cannot take it as proof of a successful
        // sign-in.
        broadcastMessage(MID_NotifyPlayerAuthenticated);
    }

    void PondleGame_Linux::showPlatformAchievementsView()
    {
        // Once there is a manager there is also a record, as initialize makes both, so the loop
        // below needs no null check of its own.
        if (!mGameCenterManager || !mGameCenterManager->IsPlayerAuthenticated())
        {
            broadcastMessage(MID_NotifyAchievementsViewUnavailable);
            return;
        }
        for (const auto& achievement : mGameCentre->getAchievements())
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "achievement %s: %.1f%%\n", achievement.first.c_str(),
                                    static_cast<double>(achievement.second));
    }

    void PondleGame_Linux::sendAchievementToServer(const Kelvane::PropertyList& properties)
    {
        const Kelvane::Property* idProperty =
            properties.getValueForKey(Kelvane::Message_AchievementUnlocked::kPropAchievementIdentifier);
        const Kelvane::Property* percentProperty =
            properties.getValueForKey(Kelvane::Message_AchievementUnlocked::kPropAchievementPercent);
        // A missing identifier counts as empty and a missing percentage as 0; the report and the
        // event still go out.
        const std::string id = idProperty ? idProperty->asString() : std::string();
        const float percent = percentProperty ? percentProperty->asFloat() : 0.0f;

        char identifier[256];
        // The manager is given this formatted identifier, while the analytics event below carries
        // the game's bare id. A result longer than 255 characters is cut.
        std::snprintf(identifier, sizeof(identifier), ACHIEVEMENT_IDENTIFIER_FORMAT, id.c_str());
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Report achievement: %s\n", identifier);
        if (mGameCenterManager)
            mGameCenterManager->reportAchievement(mGameCenterManager->getAchievementForIdentifier(identifier), percent);

        const AnalyticsEvent event = AnalyticsEvents::achievementUnlocked(id);
        sendAnalyticsEvent(event.name.c_str(), event.properties);
    }

    // ---- the shell's requests ----

    void PondleGame_Linux::launchReferralStore()
    {
        if (mBridge)
            mBridge->goReferralStore();
    }

    void PondleGame_Linux::showAds(int screen)
    {
        if (mBridge)
            mBridge->showAds(screen);
    }

    void PondleGame_Linux::hideAds(int screen)
    {
        if (mBridge)
            mBridge->hideAdsForScreen(screen);
    }

    void PondleGame_Linux::hideAds()
    {
        if (mBridge)
            mBridge->hideAds();
    }

    void PondleGame_Linux::cloudSync()
    {
        if (mBridge)
            mBridge->getRemotePlayerData();
    }

    bool PondleGame_Linux::isVideoPlaying()
    {
        // Without a bridge the answer is false, so nothing waits for a film that cannot be
        // playing.
        return mBridge && mBridge->isMoviePlaying();
    }

    void PondleGame_Linux::resumeMovieImmediate()
    {
        if (mBridge)
            mBridge->resumeMovieImmediate();
    }

    void PondleGame_Linux::openURL(const std::string& url, bool external)
    {
        if (url.empty())
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "openURL: no address given\n");
            return;
        }
        // The page takes the memory the game held for its own textures and sounds.
        Kelvane::TextureManager::getManager()->memoryWarning(true);
        // Both trims come before the bridge check, so memory is given up even when no page can be
        // opened.
        Kelvane::SoundManager::getInstancePtr()->optimize(true);
        if (!mBridge)
            return;
        const Kelvane::PlatformManager* platform = Kelvane::PlatformManager::getInstancePtr();
        // A media player of class 4 gets the system browser even when `external` is false; one of
        // class 5 gets the page in the game. On other devices `external` alone decides.
        const bool weakMediaPlayer = platform->mIsIPodTouch && platform->mProcessorClass <= kWeakestInAppPageDeviceClass;
        if (external || weakMediaPlayer)
            mBridge->openExternalUrl(url);
        else
            mBridge->goInAppUrl(url);
    }

    bool PondleGame_Linux::resetUserDatabase(int key)
    {
        return PondleGame::resetUserDatabase(key);
    }

    // ---- figures ----

    unsigned int PondleGame_Linux::getFreeMemory()
    {
        std::string meminfo;
        std::uint64_t bytes = 0;
        // The text is parsed only if it could be read; either failure is logged and reported as 0.
        if (!ProcessMemory::readProcText("/proc/meminfo", meminfo) || !ProcessMemory::parseFreeBytes(meminfo, bytes))
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "Failed to fetch vm statistics\n");
            return 0;
        }
        // Held at the largest value instead of wrapping: 4 GiB free would otherwise come out as 0.
        return ProcessMemory::clampToUnsigned(bytes);
    }

    unsigned int PondleGame_Linux::getMemoryUsedByGame()
    {
        std::string statm;
        std::uint64_t bytes = 0;
        // The kernel counts this figure in pages, so the page size is asked of the system. Should
        // sysconf fail with -1, the parser refuses it and the result is 0.
        if (!ProcessMemory::readProcText("/proc/self/statm", statm) ||
            !ProcessMemory::parseResidentBytes(statm, sysconf(_SC_PAGESIZE), bytes))
            return 0;
        return ProcessMemory::clampToUnsigned(bytes);
    }

    unsigned int PondleGame_Linux::getFPS()
    {
        // Written as a negation so that NaN is caught along with zero and negative times.
        if (!(GameSettings::frameTime > 0.0f))
            return 0;
        // The fraction is dropped, not rounded: 0.0167 s is 59.88 frames a second and gives 59.
        return static_cast<unsigned int>(1.0 / static_cast<double>(GameSettings::frameTime));
    }
}
