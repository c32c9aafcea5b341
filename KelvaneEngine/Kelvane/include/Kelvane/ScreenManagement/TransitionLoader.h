#pragma once

#include <vector>

#include <Kelvane/Containers/SharedPtr.h>

namespace Kelvane
{
    class Callback;
    class Transition;

    /// Makes screen transitions by integer id through a list of factory callbacks, asked in registration order:
    /// the engine's own factory first, then those the game appends. Main thread only.
    class TransitionLoader
    {
    public:
        /// The record a factory is invoked with.
        struct TransitionParams
        {
            unsigned int name;     ///< the transition id asked for
            Transition* transition; ///< set by the factory to a new transition it knows, else left null
        };

        /// The factories, first asked first; starts with the engine's transitionFromNameDefault. The game appends
        /// its own at start-up; entries are never removed.
        static std::vector<SharedPtr<Callback>> mTransitionFunctions;

        /// The first transition a factory makes for `type`, owned by the caller (delete it); null when none knows it.
        static Transition* createTransition(unsigned int type);

        /// The engine's factory: `request` is a TransitionParams. The engine's own transitions (ids 0 to 5) are
        /// not built yet, so it leaves the transition null for every id, and the game's factories are asked.
        static void transitionFromNameDefault(void* request);
    };
}
