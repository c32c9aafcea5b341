#pragma once

#include <Pondle/Core/LevelNavigation.h>

namespace Pondle
{
    /// What level starts in the data layer ask of the screens: ScreenSettings' navigation and the game object's
    /// analytics. The platform layer installs one with GameSettings::setNavigation at start-up.
    class ScreenNavigation : public LevelNavigation
    {
    public:
        void goGame(const Kelvane::PropertyList& properties) override;
        void goLevelSelect(const Kelvane::PropertyList& properties) override;
        void goChapterSelect(bool animate, const Kelvane::PropertyList& properties) override;
        void goPreoff(int packIndex, const std::string& levelFile) override;
        /// Through the game object; dropped (with a log line) without one.
        void sendAnalyticsEvent(const char* name, const Kelvane::PropertyList& properties) override;
    };
}
