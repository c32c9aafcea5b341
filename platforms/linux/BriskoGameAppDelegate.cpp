/*
 * Translates application lifecycle events into calls on the view controller and broadcasts to the
 * game. Losing focus suspends the controller and entering the background syncs player data; the
 * way back undoes both, with the controller's own state deciding what is left to restore.
 */
#include <Pondle/Platform/BriskoGameAppDelegate.h>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Utilities/PushCommand.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Platform/BriskoGameViewController.h>
#include <Pondle/Platform/PondleGame_Linux.h>

namespace Pondle
{
    BriskoGameAppDelegate::BriskoGameAppDelegate(BriskoGameViewController& viewController)
        : mViewController(viewController)
    {
    }

    bool BriskoGameAppDelegate::didFinishLaunching(const LaunchOptions& options)
    {
        mNotifiedAchievement = false;
        if (options.fromRemoteNotification)
        {
            // Set even when the notification carries no command, so the two facts stay separate.
            mNotifiedAchievement = true;
            // The parser holds the command until the game has loaded.
            if (!options.pushCommandURI.empty())
                Kelvane::PushCommand::Get()->Parse(options.pushCommandURI);
        }
        return true;
    }

    void BriskoGameAppDelegate::sendDefaultAnalyticsCall()
    {
        // The game object is null before the boot, so a call that early records nothing.
        PondleGame_Linux* game = mViewController.getGame();
        if (!game)
            return;
        game->getAnalytics().logEvent("player_info", {{"device_id", ""}, {"player_id", ""}});
        game->getAnalytics().logEvent(
            "user_info", {{"device_id", ""}, {"user_id", ""}, {"user_id_domain", ""}, {"user_profile", ""}});
    }

    void BriskoGameAppDelegate::willResignActive()
    {
        mViewController.suspended();
        broadcastMessage(MID_NotifyWillResignActive);
        mViewController.deviceWasLocked = true;
    }

    void BriskoGameAppDelegate::didEnterBackground()
    {
        // While the loading thread runs, the player data is not sent and the cloud notifications
        // stay registered.
        if (mViewController.isLoadingScreen())
            return;
        mViewController.updateLocalPlayerDataAndSendToCloud();
        mViewController.unregisteriCloudNotifications();
    }

    void BriskoGameAppDelegate::willEnterForeground()
    {
        mViewController.backFromSuspension();
        mViewController.getRemotePlayerData();
    }

    void BriskoGameAppDelegate::didBecomeActive()
    {
        mViewController.backFromSuspension();
        // The frame loop restarts before regainedForeground, which expects it to be running
        // already.
        mViewController.startAnimationIfOnTop();
        mViewController.regainedForeground();
        broadcastMessage(MID_NotifyDidBecomeActive);
        mViewController.registeriCloudNotifications();
    }

    void BriskoGameAppDelegate::willTerminate()
    {
        mViewController.stopAnimation();
    }
}
