#pragma once

#include <string>
#include <vector>

#include "KelvaneGame.h"
#include "Utilities/PropertyList.h"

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
    };
}
