#pragma once

#include <string>

namespace Kelvane
{
    class PropertyList;
}

namespace Pondle
{
    /// What starting a level needs of the screens above the data layer: the screen changes of the game's
    /// navigation and the game object's analytics. The game object installs one (GameSettings::setNavigation);
    /// without one, level starts update the save data and the current-level state but open no screen.
    class LevelNavigation
    {
    public:
        virtual ~LevelNavigation() = default;

        /// Opens the gameplay screen with `properties` ("Level", "CameraSize", "CameraPos", ...).
        virtual void goGame(const Kelvane::PropertyList& properties) = 0;
        /// Opens the level select over the live level.
        virtual void goLevelSelect(const Kelvane::PropertyList& properties) = 0;
        /// Opens the episode and pack select.
        virtual void goChapterSelect(bool animate, const Kelvane::PropertyList& properties) = 0;
        /// Opens the pack intro of `packIndex`, which plays `levelFile` when it ends.
        virtual void goPreoff(int packIndex, const std::string& levelFile) = 0;
        /// Sends one analytics event through the game object.
        virtual void sendAnalyticsEvent(const char* name, const Kelvane::PropertyList& properties) = 0;
    };
}
