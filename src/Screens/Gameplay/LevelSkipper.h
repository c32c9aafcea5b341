#pragma once

namespace Pondle
{
    /// What the hint dialogue asks of the pause overlay (screen 529) when the player skips the level from the
    /// dialogue: the overlay's own skip of the current level. The pause overlay implements it.
    class LevelSkipper
    {
    public:
        virtual ~LevelSkipper() = default;
        /// Skips the current level (acts at most once per overlay).
        virtual void skipLevel() = 0;
    };
}
