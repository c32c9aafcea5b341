#pragma once

#include <string>
#include <vector>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Pondle/Core/PondleGame.h>

#include "GLTestFixture.h"
#include "PlatformAnswerer.h"
#include "TempDir.h"

namespace PondleTest
{
    /// The shell's answers the hubs ask for during their broadcasts: the connection test (the base), and the
    /// time left until a date (1164 answered with 1165 "timeInterval" = mSecondsLeft). Every request is logged.
    class HubPlatformAnswerer : public PlatformAnswerer
    {
    public:
        bool messageRx(const Kelvane::Message& message) override;
        int mSecondsLeft = 0;
    };

    /// The game object of the menu tests: analytics events ("name:button>to") and opened links are recorded.
    class HubTestGame : public Pondle::PondleGame
    {
    public:
        void initialize() override {}
        void onRelaunch() override {}
        void onActivated() override {}
        void loadingThreadFunction(Kelvane::GameScreen*, Kelvane::PropertyList&) override {}
        void sendAnalyticsEvent(const char* name, Kelvane::PropertyList properties) override;
        void openURL(const std::string& url, bool) override { mOpened.push_back(url); }
        void launchReferralStore() override {}
        void authenticatePlayerWithPlatform() override {}
        void showPlatformAchievementsView() override {}
        void sendAchievementToServer(const Kelvane::PropertyList&) override {}
        void showAds(int) override {}
        void hideAds(int) override {}
        void hideAds() override {}
        unsigned int getFreeMemory() override { return 0; }
        unsigned int getMemoryUsedByGame() override { return 0; }
        unsigned int getFPS() override { return 60; }
        void cloudSync() override {}
        bool isVideoPlaying() override { return false; }
        void resumeMovieImmediate() override {}

        std::vector<std::string> mEvents;
        std::vector<std::string> mOpened;
    };

    /// Menu screens on the generated content: the content folder, a copy of the project's own save database,
    /// the text tables in English, the game's fonts and interface atlases, the screen loader, a 320 x 480 screen.
    class HubContentFixture : public GLTestFixture
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        /// Runs `statement` on the save database.
        static void sql(const std::string& statement);
        /// A player who has earned stars in the main storyline.
        static void earnStars();
        /// Screen `id` pushed on the screen manager with `properties`, entered and updated once; what that first
        /// update queued is kept in mPushesAtEntry and the queue is emptied.
        Kelvane::GameScreen* enterScreen(unsigned int id, const Kelvane::PropertyList& properties = {});
        /// The queued screen pushes, e.g. "509 541".
        static std::string pushes();
        /// The save database's file.
        std::string databasePath() const { return mFolder.file("brisko.db"); }

        HubPlatformAnswerer mPlatform;
        HubTestGame mGame;
        TempDir mFolder;
        int mSavedMinimum = 0;
        std::string mPushesAtEntry;
    };
}
