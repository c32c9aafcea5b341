#pragma once

#include <string>
#include <vector>

#include <Kelvane/KelvaneGame.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    class HeadlessGLContext;
}

namespace PondleTest
{
    /// A game object for tests: the game's side of the engine's contract, with every call recorded. The version of
    /// a database is the "Value" of the Settings row named 'DatabaseVersion'.
    class TestGame : public Kelvane::KelvaneGame
    {
    public:
        struct AnalyticsEvent
        {
            std::string name;
            Kelvane::PropertyList properties;
        };

        TestGame() = default;

        // The game's frame and loading thread, as the game does them.
        void initialize() override {}
        /// Nothing while the loading thread runs; else dt limited to 1/15 s, the screen manager, the sound manager.
        void update(float dt) override;
        /// Nothing while the loading thread runs; else the screen manager with every draw bit.
        void draw() override;
        void onRelaunch() override {}
        void onActivated() override {}
        /// Makes mLoadingGLContext's loading context current (when set), loads and enters the screen, waits for
        /// its GL work, releases the context and clears the running flag.
        void loadingThreadFunction(Kelvane::GameScreen* screen, Kelvane::PropertyList& properties) override;
        void _applyThreadGLContext() override;

        // Platform services a test does not need: recorded or answered with fixed values.
        void launchReferralStore() override {}
        void authenticatePlayerWithPlatform() override {}
        void showPlatformAchievementsView() override {}
        void showAds(int) override {}
        void hideAds(int) override {}
        void hideAds() override {}
        unsigned int getFreeMemory() override { return 0; }
        unsigned int getMemoryUsedByGame() override { return 0; }
        unsigned int getFPS() override { return 60; }
        void cloudSync() override {}
        void openURL(const std::string&, bool) override {}

        void sendAnalyticsEvent(const char* name, Kelvane::PropertyList properties) override;
        void sendAchievementToServer(const Kelvane::PropertyList& properties) override;
        int getDatabaseVersion(int key, const std::string& path) const override;
        void onDatabaseUpdatingComplete() override;
        void revertDatabaseVersion(int key, int version) override;
        bool resetUserDatabase(int key) override;

        std::vector<AnalyticsEvent> mAnalyticsEvents;
        std::vector<Kelvane::PropertyList> mAchievementsSent;
        std::vector<int> mRevertedVersions;
        int mUpdatingCompleteCount = 0;
        /// The context whose shared loading context the loading thread makes current; null for none.
        Kelvane::HeadlessGLContext* mLoadingGLContext = nullptr;
    };
}
