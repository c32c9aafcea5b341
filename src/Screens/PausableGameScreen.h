#pragma once

namespace Pondle
{
    /// What the platform shell asks of the gameplay screen: when the application loses focus, whether the pause
    /// overlay goes over the level; for a script, whether the level is playable. The gameplay screen implements it.
    class PausableGameScreen
    {
    public:
        virtual ~PausableGameScreen() = default;

        /// Whether the level is being played, not only watched.
        virtual bool isInPlayingMode() const = 0;
        /// Whether the screen's pause button (widget 200) takes fingers.
        virtual bool isPauseButtonEnabled() const = 0;
        /// Whether the level has been won or lost.
        virtual bool hasLevelEnded() const = 0;
        /// Whether the level is loaded, ready and takes fingers.
        virtual bool finishedLoading() const = 0;
        /// How many plays of a level the screen has started, its restarts included: a restart can load the level
        /// again within one refresh, and then only this number tells the new play from the old.
        virtual int playsStarted() const = 0;
    };
}
