#pragma once

// The bench of the menu screens' tests: a game object that writes down what the screens ask of the platform,
// and a fixture with the generated content tree, a fresh copy of its save database, the screen loader, the
// platform's stand-in answering the messages and the shared GL context.

#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Core/PropertyList.h>
#include <Pondle/Core/PondleGame.h>

#include <GLTestFixture.h>
#include <PlatformAnswerer.h>
#include <TempDir.h>

namespace Kelvane
{
    class GameScreen;
    class Widget;
}

namespace PondleTest
{
    /// The game object the menu screens talk to: analytics events, advertising hooks, sign-in, cloud fetches and
    /// opened pages are recorded.
    class MenuTestGame : public Pondle::PondleGame
    {
    public:
        struct Event
        {
            std::string name;
            Kelvane::PropertyList properties;
        };

        void initialize() override {}
        void onRelaunch() override {}
        void onActivated() override {}
        void loadingThreadFunction(Kelvane::GameScreen*, Kelvane::PropertyList&) override {}
        void sendAnalyticsEvent(const char* name, Kelvane::PropertyList properties) override
        {
            events.push_back({name, properties});
        }
        void launchReferralStore() override {}
        void authenticatePlayerWithPlatform() override { ++signIns; }
        void showPlatformAchievementsView() override {}
        void sendAchievementToServer(const Kelvane::PropertyList& properties) override
        {
            achievementReports.push_back(properties);
        }
        void showAds(int screen) override { ads.push_back(screen); }
        void hideAds(int screen) override { ads.push_back(-screen); }
        void hideAds() override { ads.push_back(0); }
        unsigned int getFreeMemory() override { return 0; }
        unsigned int getMemoryUsedByGame() override { return 0; }
        unsigned int getFPS() override { return 60; }
        void cloudSync() override { ++cloudSyncs; }
        void openURL(const std::string& url, bool) override { opened.push_back(url); }
        bool isVideoPlaying() override { return false; }
        void resumeMovieImmediate() override {}

        /// "name key=value key=value" of event `index`, for the keys given.
        std::string eventText(size_t index, const std::vector<std::string>& keys) const;

        std::vector<Event> events;
        std::vector<int> ads; ///< shown screen ids, hidden ones negated (0: hide all)
        std::vector<Kelvane::PropertyList> achievementReports; ///< what reached the platform, in order
        std::vector<std::string> opened; ///< the pages asked for, in order
        int signIns = 0;
        int cloudSyncs = 0;
    };

    /// Content tree, save database (a copy, key 1000), screen loader and the platform's stand-in. The screen
    /// manager is reset before and after each test; screens are pushed and run through it. Social features are
    /// allowed, as for a player of age.
    class MenuScreenFixture : public GLTestFixture
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        /// Deletes every stacked screen and queued change; the screen loader stays registered.
        static void resetScreens();
        /// Pushes `screenId` with `properties` and applies the push (the screen is entered).
        Kelvane::GameScreen* push(unsigned int screenId, const Kelvane::PropertyList& properties = Kelvane::PropertyList());
        /// `count` screen-manager frames of `dt` seconds.
        void frames(int count, float dt = 1.0f / 60.0f);
        /// The screen operations queued so far, e.g. "pop*2 push 526".
        static std::string queueText();
        /// The stacked screen ids, bottom first, e.g. "518 529".
        static std::string stackText();
        /// The messages the platform's stand-in received with `id`.
        std::vector<PlatformAnswerer::Request> messagesWithId(int id) const;
        /// The "Value" of the Settings row `name`; "none" without a row.
        static std::string settingsValue(const std::string& name);
        /// Runs `sql` on the save database.
        static void execute(const std::string& sql);
        /// Widget `id` of `screen`'s widget manager.
        static Kelvane::Widget* widgetOf(Kelvane::GameScreen* screen, int id);

        PlatformAnswerer platform;
        MenuTestGame game;
        TempDir folder;
        int savedSeverity = 0;
        bool savedSocial = false;
    };
}
