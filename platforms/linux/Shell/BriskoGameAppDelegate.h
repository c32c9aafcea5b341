#pragma once

#include <string>
#include <vector>

namespace Kelvane
{
    class PropertyList;
}

namespace Pondle
{
    class BriskoGameViewController;

    /// What the application was launched with.
    struct LaunchOptions
    {
        /// A push notification's command (its "PushCommandURI"); empty when not launched from one.
        std::string pushCommandURI;
        /// Whether the launch came from a push notification.
        bool fromRemoteNotification = false;
    };

    /// Turns the application's lifecycle events into calls on the view controller and broadcasts to the game.
    /// Main thread only.
    class BriskoGameAppDelegate
    {
    public:
        /// The delegate of `viewController` (not owned; it must outlive the delegate).
        explicit BriskoGameAppDelegate(BriskoGameViewController& viewController);
        ~BriskoGameAppDelegate();
        BriskoGameAppDelegate(const BriskoGameAppDelegate&) = delete;
        BriskoGameAppDelegate& operator=(const BriskoGameAppDelegate&) = delete;

        /// The launch: push command handed to the parser; no engine work yet. Always true.
        bool didFinishLaunching(const LaunchOptions& options);
        /// The player and user events with empty identities, once the game object's analytics client exists.
        void sendDefaultAnalyticsCall();
        /// Focus lost: the view controller suspends, then MID_NotifyWillResignActive.
        void willResignActive();
        /// To the background: the player data goes to the cloud unless the loading thread runs.
        void didEnterBackground();
        /// Back from the background: the view controller returns, the cloud copy is fetched.
        void willEnterForeground();
        /// Focus regained: the frame loop restarts, then MID_NotifyDidBecomeActive.
        void didBecomeActive();
        /// The end: the frame loop stops.
        void willTerminate();

        /// A URL of the game's scheme opened from outside; the view controller carries it out once the game has
        /// loaded. The social manager's answer (false while it waits).
        bool openURL(const std::string& url);
        /// The platform gave the push registration's device token.
        void didRegisterForRemoteNotifications(const std::vector<unsigned char>& token);
        void didFailToRegisterForRemoteNotifications(const std::string& error);
        /// A push notification arrived while running: its "PushCommandURI" goes to the engine's dispatcher.
        void didReceiveRemoteNotification(const Kelvane::PropertyList& payload);
        /// Whether the application has focus (between did-become-active and will-resign-active).
        bool isActive() const { return mActive; }

        /// Whether the application was launched from, or while inactive received, a push notification.
        bool getNotifiedAchievement() const { return mNotifiedAchievement; }

    private:
        BriskoGameViewController& mViewController;
        bool mNotifiedAchievement = false;
        bool mActive = false;
    };
}
