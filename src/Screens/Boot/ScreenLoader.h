#pragma once

namespace Kelvane
{
    class GameScreen;
}

namespace Pondle
{
    /// The game's one screen loader: makes the screen of each screen id (ScreenTypes). Static; main thread only.
    class ScreenLoader
    {
    public:
        /// The priority the loader is registered with; lower priorities are asked first.
        static constexpr unsigned int PRIORITY = 50;

        /// Registers screenFromName with the screen manager at PRIORITY.
        static void registerWithScreenManager();
        /// The loader callback: `parameters` is a Kelvane::ScreenManager::ScreenLoaderParameters; its screen is
        /// set to null, then to a new screen of the requested id (owned by the screen manager from then on).
        static void screenFromName(void* parameters);
        /// A new screen for `screenId` (the caller owns it), or null and a log line for an id without one.
        static Kelvane::GameScreen* createScreen(unsigned int screenId);

    private:
        ScreenLoader() = delete;
    };
}
