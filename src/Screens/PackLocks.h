#pragma once

#include <string>

namespace Pondle
{
    /// The rule of a locked level pack, as every screen that opens packs applies it: a pack stored as locked
    /// opens once its storyline holds the stars it requires; until then its card says how many stars are still
    /// missing and a press explains why it stays shut. Main thread only.
    namespace PackLocks
    {
        /// What a pack's row says of its lock, and what the stars of its storyline make of it.
        struct State
        {
            bool locked = false;   ///< the pack cannot be opened yet
            bool unlocking = false; ///< stored as locked, but its storyline has the stars now
            int starsMissing = 0;  ///< stars the storyline still lacks, 0 when none
        };

        /// The state of a pack stored with `unlocked` and `starsRequired`, whose storyline holds `stars`. A pack
        /// that is not a level pack keeps the lock it is stored with.
        State stateOf(bool unlocked, int starsRequired, bool isLevelPack, int stars);
        /// Stores pack `packId` as unlocked.
        void storeUnlocked(int packId);
        /// The locked card's line for `missing` stars ("VEXO_NUMBER_STARS" in the third storyline).
        std::string starsNeededText(int storyline, int missing);
        /// The dialogue that tells the player a pack needs `missing` more stars.
        void showLockedDialogue(int missing);
    }
}
