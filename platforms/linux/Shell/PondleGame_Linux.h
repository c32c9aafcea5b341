#pragma once

#include <memory>
#include <string>

#include <Pondle/Core/PondleGame.h>
#include <Pondle/Platform/Services/AnalyticsRecord.h>
#include <Pondle/Screens/Boot/ScreenNavigation.h>

namespace Pondle
{
    class GameCenterManager;
    class GameCentreRecord;
    class ShellBridge;
    class ShellGLContexts;

    /// The game object on Linux: platform services through the shell's bridge, the shell's shared GL context for
    /// the loading thread, memory figures from /proc, achievements kept in a local game-centre record and
    /// analytics events written as JSON lines. Main thread, except loadingThreadFunction.
    class PondleGame_Linux : public PondleGame
    {
    public:
        /// The form of an achievement's identifier on the platform's service; %s is the game's id.
        static const char* const ACHIEVEMENT_IDENTIFIER_FORMAT;
        /// The files the records are kept in, inside the record folder.
        static const char* const GAME_CENTRE_RECORD_FILE;
        static const char* const ANALYTICS_RECORD_FILE;

        /// Makes PondleGame::getInstance create a PondleGame_Linux.
        static void installAsPlatform();

        PondleGame_Linux();
        ~PondleGame_Linux() override;

        /// The shell's bridge (not owned; null for none, then the forwarding operations do nothing).
        void setViewController(ShellBridge* bridge);
        /// The contexts whose loading context the loading thread makes current (not owned; null for none).
        void setContextForSecondThread(ShellGLContexts* contexts);
        /// The folder (with a trailing "/") of the game-centre record and the analytics lines; set before
        /// initialize. Without one both stay in memory.
        void setRecordFolder(const std::string& folder);
        /// The game-centre record (the local game service); null before initialize.
        GameCentreRecord* getGameCentre() { return mGameCentre.get(); }
        /// The analytics client.
        AnalyticsRecord& getAnalytics() { return mAnalytics; }

        /// 1020 is answered here; anything else goes to the shell's bridge and, when it does not consume it, to
        /// the engine's base, and is left for later receivers.
        bool messageRx(const Kelvane::Message& message) override;
        /// Creates the game-centre record and its manager and gives level starts the game's navigation.
        void initialize() override;
        /// Signs the local player in again.
        void onRelaunch() override;
        void onActivated() override;
        /// Runs on the loading thread with the shared loading context current, which it releases when done.
        void loadingThreadFunction(Kelvane::GameScreen* screen, Kelvane::PropertyList& properties) override;
        /// The event with "device_id" and "player_id" empty unless its own properties set them.
        void sendAnalyticsEvent(const char* name, Kelvane::PropertyList properties) override;
        void launchReferralStore() override;
        /// Signs in, then broadcasts MID_NotifyPlayerAuthenticated without waiting for the service.
        void authenticatePlayerWithPlatform() override;
        /// Lists the record's achievements for a signed-in player; otherwise broadcasts
        /// MID_NotifyAchievementsViewUnavailable.
        void showPlatformAchievementsView() override;
        /// Reports "ach_identifier" at "ach_percent" through the game-centre manager (held until the player
        /// signs in) and sends the "unlocked" event.
        void sendAchievementToServer(const Kelvane::PropertyList& properties) override;
        void showAds(int screen) override;
        void hideAds(int screen) override;
        void hideAds() override;
        /// The machine's free memory in bytes (the largest 32-bit figure at most); 0 when it cannot be read.
        unsigned int getFreeMemory() override;
        /// The process's resident memory in bytes (the largest 32-bit figure at most); 0 when it cannot be read.
        unsigned int getMemoryUsedByGame() override;
        /// The whole part of 1 / GameSettings::frameTime (the smoothed frame time the shell writes); 0 before it.
        unsigned int getFPS() override;
        void cloudSync() override;
        /// Trims texture and sound memory, then opens `url` in the system's browser (`external`, or a media
        /// player of a weak device class) or in the game; an empty url is logged and ignored.
        void openURL(const std::string& url, bool external) override;
        void _applyThreadGLContext() override;
        bool resetUserDatabase(int key) override;
        bool isVideoPlaying() override;
        void resumeMovieImmediate() override;

    private:
        ShellBridge* mBridge = nullptr;
        ShellGLContexts* mLoadingContext = nullptr;
        std::unique_ptr<GameCentreRecord> mGameCentre;
        std::unique_ptr<GameCenterManager> mGameCenterManager;
        AnalyticsRecord mAnalytics;
        ScreenNavigation mNavigation;
        std::string mRecordFolder;
    };
}
