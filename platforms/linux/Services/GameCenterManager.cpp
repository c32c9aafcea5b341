/*
 * Signs the player in to a game service and reports achievements to it through a cache of records
 * keyed by identifier. Availability is settled once, at construction; without it, sign-in,
 * loading, lookup, reporting and reset do nothing. A record from getAchievementForIdentifier is
 * handed to reportAchievement, which sends the percentage at once when signed in and otherwise
 * marks the record, so that the next successful authenticateLocalPlayer sends it.
 */
#include <Pondle/Platform/Services/GameCenterManager.h>

#include <Kelvane/Core/Logger.h>
#include <Pondle/Platform/Services/GameCentreService.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "GameCentre";
    }

    bool GameCenterManager::gameCenterAvailable(const GameCentreService* service)
    {
        return service && service->isAvailable();
    }

    GameCenterManager::GameCenterManager(GameCentreService* service)
        : mService(service), mGameCenterAvailable(gameCenterAvailable(service))
    {
    }

    GameCenterManager::~GameCenterManager()
    {
        // The handler captures this; removing it keeps the service from calling a destroyed
        // manager. The service must therefore outlive the manager.
        if (mGameCenterAvailable)
            mService->setAuthenticationChangedHandler(nullptr);
    }

    void GameCenterManager::authenticateLocalPlayer()
    {
        if (!mGameCenterAvailable)
            return;
        mService->authenticateLocalPlayer();
        if (!mService->isPlayerAuthenticated())
        {
            // The alias and the cache stay for the next attempt.
            mIsPlayerAuthenticated = false;
            return;
        }
        mPlayerAlias = mService->playerAlias();
        mIsPlayerAuthenticated = true;
        registerForAuthenticationNotification();
        loadAchievementsIntoDictionary(mAchievementsDictionary);
        _sendReportsThatAwaitedSignIn();
    }

    void GameCenterManager::registerForAuthenticationNotification()
    {
        if (mGameCenterAvailable)
            mService->setAuthenticationChangedHandler([this] { authenticationChanged(); });
    }

    void GameCenterManager::authenticationChanged()
    {
        mIsPlayerAuthenticated = mService->isPlayerAuthenticated();
    }

    void GameCenterManager::loadAchievementsIntoDictionary(
        std::map<std::string, std::unique_ptr<GameCentreAchievement>>& achievements)
    {
        if (!mGameCenterAvailable)
            return;
        for (const auto& reported : mService->getAchievements())
        {
            // A cached entry wins: a local 50 is not overwritten by the service's 20, so a
            // percentage waiting to be sent survives sign-in.
            if (achievements.count(reported.first))
                continue;
            std::unique_ptr<GameCentreAchievement> achievement(new GameCentreAchievement());
            achievement->identifier = reported.first;
            achievement->percentComplete = reported.second;
            achievements.emplace(reported.first, std::move(achievement));
        }
    }

    GameCentreAchievement* GameCenterManager::getAchievementForIdentifier(const std::string& identifier)
    {
        if (!mGameCenterAvailable)
            return nullptr;
        // operator[] inserts an empty pointer for a new identifier; it is filled at once, since
        // _sendReportsThatAwaitedSignIn dereferences the entries unchecked. The cache keeps
        // ownership, and the returned pointer lasts until resetAchievements or the manager's end.
        std::unique_ptr<GameCentreAchievement>& cached = mAchievementsDictionary[identifier];
        if (!cached)
        {
            cached.reset(new GameCentreAchievement());
            cached->identifier = identifier;
        }
        return cached.get();
    }

    void GameCenterManager::reportAchievement(GameCentreAchievement* achievement, float percent)
    {
        if (!mGameCenterAvailable || !achievement)
            return;
        // The record holds just the latest percentage: 30 and then 60 reported while signed out
        // lead to a single report of 60 at sign-in.
        achievement->percentComplete = static_cast<double>(percent);
        achievement->awaitingSignIn = !mIsPlayerAuthenticated;
        if (mIsPlayerAuthenticated)
            mService->reportAchievement(achievement->identifier, percent);
    }

    void GameCenterManager::_sendReportsThatAwaitedSignIn()
    {
        for (auto& cached : mAchievementsDictionary)
        {
            GameCentreAchievement& achievement = *cached.second;
            if (!achievement.awaitingSignIn)
                continue;
            // Cleared so that a later sign-in does not send the same report again.
            achievement.awaitingSignIn = false;
            mService->reportAchievement(achievement.identifier, static_cast<float>(achievement.percentComplete));
        }
    }

    void GameCenterManager::resetAchievements()
    {
        if (!mGameCenterAvailable)
            return;
        // Destroys the records, so pointers handed out earlier must not be used afterwards, and
        // reports still waiting for sign-in are dropped.
        mAchievementsDictionary.clear();
        if (mService->resetAchievements())
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Achievements Reset!\n");
    }

    std::string GameCenterManager::getPlayerAliasUTF8String() const
    {
        // mPlayerAlias keeps its text when sign-in is lost, so the flag decides whether it is
        // given out.
        return mGameCenterAvailable && mIsPlayerAuthenticated ? mPlayerAlias : std::string();
    }
}
