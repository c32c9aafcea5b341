#pragma once

#include <map>
#include <memory>
#include <string>

namespace Pondle
{
    class GameCentreService;

    /// One achievement as the platform's service knows it: its identifier and percent complete.
    struct GameCentreAchievement
    {
        std::string identifier;
        double percentComplete = 0.0;
        /// Reported while nobody was signed in; sent once the player signs in.
        bool awaitingSignIn = false;
    };

    /// The shell's wrapper over the platform's game service: whether it exists, the local player's sign-in and
    /// alias, a cache of achievement objects by identifier, reports and the reset. A report made before the
    /// player signs in stays on its cached object and is sent once, right after the sign-in. Main thread only.
    class GameCenterManager
    {
    public:
        /// Whether `service` exists on this device (false for none).
        static bool gameCenterAvailable(const GameCentreService* service);

        /// Works with `service` (not owned; it must outlive the manager; null for none): availability fixed
        /// now, nobody signed in, an empty cache.
        explicit GameCenterManager(GameCentreService* service);
        ~GameCenterManager();
        GameCenterManager(const GameCenterManager&) = delete;
        GameCenterManager& operator=(const GameCenterManager&) = delete;

        /// Asks the service to sign the local player in; on success takes the alias, watches sign-in changes,
        /// loads the reported achievements and sends the reports that waited for the sign-in.
        void authenticateLocalPlayer();
        /// Watches the service's sign-in changes with authenticationChanged.
        void registerForAuthenticationNotification();
        /// The sign-in flag follows the service.
        void authenticationChanged();
        /// Adds each achievement the service reports whose identifier `achievements` lacks (a local object,
        /// and its percent, wins).
        void loadAchievementsIntoDictionary(std::map<std::string, std::unique_ptr<GameCentreAchievement>>& achievements);
        /// The cached object of `identifier`, made and cached when missing (the cache keeps it); null when the
        /// service is missing.
        GameCentreAchievement* getAchievementForIdentifier(const std::string& identifier);
        /// Sets the object's percent and sends it while the player is signed in; otherwise it waits for the
        /// sign-in. Nothing for a missing service or object.
        void reportAchievement(GameCentreAchievement* achievement, float percent);
        /// Empties the cache and asks the service to reset every achievement of the player.
        void resetAchievements();
        /// The alias while the service exists and the player is signed in, otherwise empty.
        std::string getPlayerAliasUTF8String() const;

        bool IsPlayerAuthenticated() const { return mIsPlayerAuthenticated; }
        const std::map<std::string, std::unique_ptr<GameCentreAchievement>>& getAchievementsDictionary() const
        {
            return mAchievementsDictionary;
        }

    private:
        void _sendReportsThatAwaitedSignIn();

        GameCentreService* mService;
        std::string mPlayerAlias;
        bool mIsPlayerAuthenticated = false;
        std::map<std::string, std::unique_ptr<GameCentreAchievement>> mAchievementsDictionary;
        bool mGameCenterAvailable;
    };
}
