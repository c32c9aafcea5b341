#pragma once

#include <string>
#include <vector>

#include <Kelvane/Core/PropertyList.h>
#include <Pondle/Core/PondleGame.h>

namespace PondleTest
{
    /// A game object for screen tests: the analytics events the screens send are recorded, the platform's
    /// services do nothing, no movie plays and a movie resume is counted.
    class RecordingPondleGame : public Pondle::PondleGame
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
            mEvents.push_back({name, properties});
        }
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
        void openURL(const std::string&, bool) override {}
        bool isVideoPlaying() override { return false; }
        void resumeMovieImmediate() override { ++mResumes; }

        /// The events' names, each followed by ":" and its "action" when it has one.
        std::vector<std::string> eventNames() const
        {
            std::vector<std::string> names;
            for (const Event& event : mEvents)
            {
                const Kelvane::Property* action = event.properties.getValueForKey("action");
                names.push_back(event.name + (action ? ":" + action->asString() : std::string()));
            }
            return names;
        }

        std::vector<Event> mEvents;
        int mResumes = 0;
    };
}
