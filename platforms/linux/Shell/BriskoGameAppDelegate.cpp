/*
 * Routes lifecycle, push and URL events to the view controller, the download coordinator and the
 * push command parser. The flag mActive, set in didBecomeActive and cleared in willResignActive,
 * decides whether an arriving push is handed to the running game or only remembered in
 * mNotifiedAchievement. The game and the download coordinator are fetched afresh and tested for
 * null at each use, so an event that comes before they exist skips that part.
 */
#include <Pondle/Platform/Shell/BriskoGameAppDelegate.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Utilities/PushCommand.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>
#include <Pondle/Platform/Downloads/DownloadCoordinator.h>
#include <Pondle/Platform/Shell/PondleGame_Linux.h>

namespace Pondle
{
    BriskoGameAppDelegate::BriskoGameAppDelegate(BriskoGameViewController& viewController)
        : mViewController(viewController)
    {
        mViewController.setAppDelegate(this);
    }

    BriskoGameAppDelegate::~BriskoGameAppDelegate()
    {
        // Clears the pointer set in the constructor, since the controller outlives this object and
        // would otherwise keep a dangling one.
        mViewController.setAppDelegate(nullptr);
    }

    bool BriskoGameAppDelegate::didFinishLaunching(const LaunchOptions& options)
    {
        mNotifiedAchievement = false;
        if (options.fromRemoteNotification)
        {
            // Set even when the launch carried no command: the flag records the push itself, not
            // what it asked for.
            mNotifiedAchievement = true;
            // The parser holds the command until the game has loaded.
            if (!options.pushCommandURI.empty())
                Kelvane::PushCommand::Get()->Parse(options.pushCommandURI);
        }
        return true;
    }

    void BriskoGameAppDelegate::sendDefaultAnalyticsCall()
    {
        PondleGame_Linux* game = mViewController.getGame();
        // Without a game the events are dropped, not queued, so the caller has to call again once
        // the game exists.
        if (!game)
            return;
        game->getAnalytics().logEvent("player_info", {{"device_id", ""}, {"player_id", ""}});
        game->getAnalytics().logEvent(
            "user_info", {{"device_id", ""}, {"user_id", ""}, {"user_id_domain", ""}, {"user_profile", ""}});
    }

    bool BriskoGameAppDelegate::openURL(const std::string& url)
    {
        return mViewController.openURLWhenLoaded(url);
    }

    void BriskoGameAppDelegate::didRegisterForRemoteNotifications(const std::vector<unsigned char>& token)
    {
        mViewController.didRegisterForRemoteNotifications(token);
    }

    void BriskoGameAppDelegate::didFailToRegisterForRemoteNotifications(const std::string& error)
    {
        mViewController.didFailToRegisterForRemoteNotifications(error);
    }

    void BriskoGameAppDelegate::didReceiveRemoteNotification(const Kelvane::PropertyList& payload)
    {
        // The payload may name the player's own things: it is written at DEBUG only.
        Kelvane::Logger::printf("Shell", Kelvane::Logger::DEBUG, "didReceiveRemoteNotification\n");
        // mActive starts out false, so a push that arrives before the first didBecomeActive also
        // takes the else branch. The command below is parsed in either case.
        if (mActive)
            mViewController.didReceiveRemoteNotificationInGame(payload);
        else
            mNotifiedAchievement = true;
        const Kelvane::Property* command = payload.getValueForKey("PushCommandURI");
        if (!command)
            return;
        const std::string uri = command->asString();
        // One byte outside 0x20 to 0x7e drops the whole command, for example a newline (0x0a) or
        // the 0xc3 that begins a UTF-8 "é". This also keeps control characters out of the log line
        // below. An empty text passes the loop and is parsed.
        for (unsigned char c : uri)
            if (c < 0x20 || c > 0x7e)
            {
                Kelvane::Logger::printf("Shell", Kelvane::Logger::WARN, "push command is not plain ASCII, ignored\n");
                return;
            }
        Kelvane::Logger::printf("Shell", Kelvane::Logger::DEBUG, "didReceiveRemoteNotification, URL: %s\n", uri.c_str());
        // The dispatcher holds the command while the game is still loading.
        Kelvane::PushCommand::Get()->Parse(uri);
    }

    void BriskoGameAppDelegate::willResignActive()
    {
        // Cleared before the calls below, so code they run already sees isActive() as false.
        mActive = false;
        mViewController.suspended();
        broadcastMessage(MID_NotifyWillResignActive);
        mViewController.deviceWasLocked = true;
        if (DownloadCoordinator* downloads = mViewController.getDownloads())
            downloads->suspendQueues(false);
    }

    void BriskoGameAppDelegate::didEnterBackground()
    {
        // Stands before the loading check, so downloads are suspended and the catalogue is saved
        // even when the rest is skipped.
        if (DownloadCoordinator* downloads = mViewController.getDownloads())
        {
            downloads->suspendQueues(true);
            downloads->saveMainCatalogue();
        }
        if (mViewController.isLoadingScreen())
            return;
        mViewController.updateLocalPlayerDataAndSendToCloud();
        mViewController.unregisteriCloudNotifications();
    }

    void BriskoGameAppDelegate::willEnterForeground()
    {
        // didBecomeActive makes this call and resumes the queues too, so both must tolerate being
        // repeated when the two events follow one another.
        mViewController.backFromSuspension();
        if (DownloadCoordinator* downloads = mViewController.getDownloads())
            downloads->resumeQueues();
        mViewController.getRemotePlayerData();
    }

    void BriskoGameAppDelegate::didBecomeActive()
    {
        mActive = true;
        mViewController.backFromSuspension();
        mViewController.startAnimationIfOnTop();
        mViewController.regainedForeground();
        broadcastMessage(MID_NotifyDidBecomeActive);
        if (DownloadCoordinator* downloads = mViewController.getDownloads())
            downloads->resumeQueues();
        // Undone only by didEnterBackground, so losing and regaining focus without going to the
        // background registers again with no unregistering in between.
        mViewController.registeriCloudNotifications();
    }

    void BriskoGameAppDelegate::willTerminate()
    {
        mViewController.stopAnimation();
        if (DownloadCoordinator* downloads = mViewController.getDownloads())
            downloads->stopOnTermination();
    }
}
