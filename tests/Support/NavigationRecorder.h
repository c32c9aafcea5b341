#pragma once

#include <string>
#include <vector>

#include <Kelvane/Core/PropertyList.h>
#include <Pondle/Core/LevelNavigation.h>

namespace PondleTest
{
    /// A level navigation that writes down where level starts led: "game " and the level's "Level" property,
    /// "level select", "chapter select" or "preoff"; analytics are dropped.
    class NavigationRecorder : public Pondle::LevelNavigation
    {
    public:
        void goGame(const Kelvane::PropertyList& properties) override
        {
            went.push_back("game " + properties.getValueForKey("Level")->asString());
        }
        void goLevelSelect(const Kelvane::PropertyList&) override { went.push_back("level select"); }
        void goChapterSelect(bool, const Kelvane::PropertyList&) override { went.push_back("chapter select"); }
        void goPreoff(int, const std::string&) override { went.push_back("preoff"); }
        void sendAnalyticsEvent(const char*, const Kelvane::PropertyList&) override {}

        std::vector<std::string> went;
    };
}
