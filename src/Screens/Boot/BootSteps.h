#pragma once

#include <functional>

#include <Kelvane/Containers/SharedPtr.h>

namespace Kelvane
{
    class Callback;
}

namespace Pondle
{
    /// The work the game's two boot loaders (the loading screen and the first-version main menu) share, one
    /// call per frame of their steps. Main thread only.
    namespace BootSteps
    {
        /// One call of the save database's step. The first call of a program run (`gotNumUpdateSteps` off) only
        /// asks how many update steps are due; each later call runs one of them (adding one to `count`) until
        /// none remain, and then opens the database (a failure is logged). True on the call that opened it.
        bool upgradeDatabase(bool& gotNumUpdateSteps, int& numUpdateSteps, int& count);
        /// One call of the atlas step over `atlasCount` atlases named by `pathAt`: loads atlas `current` (with
        /// `loaded` as its callback) and moves on; with the last one also the collectibles of the running
        /// promotion, or the plain ones again. Adds one to `count` every call; true on the call after the last.
        bool loadAtlases(int& current, int atlasCount, const std::function<const char*(int)>& pathAt,
                         const Kelvane::SharedPtr<Kelvane::Callback>& loaded, int& count);
        /// The achievements from the save database, with their pictures' folder.
        void loadAchievements();
        /// The sound list at 16000 Hz, the music mute state, the default subtitles and the overlay's subtitle
        /// hook, and the localised voice folder asked of the shell.
        void startSounds();
        /// The voice lines' table and how often each location type speaks.
        void startVoiceLines();
    }
}
