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
        /// The ids of the engine's own transitions.
        enum TransitionType : unsigned int
        {
            TT_Wipe = 0,
            TT_Fade = 1,
            TT_Block = 2,
            TT_Slide = 3,
            TT_Iris = 4,
            TT_WidgetSlide = 5
        };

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

        /// The engine's factory: `request` is a TransitionParams; makes the engine's transition for ids 0 to 5
        /// (TransitionType) and leaves the transition null for any other id, so the game's factories are asked.
        static void transitionFromNameDefault(void* request);
    };
}
