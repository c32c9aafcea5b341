#pragma once

namespace Pondle
{
    /// Adds the game's own transitions to the engine's transition factories: id 6 is the gadget transition.
    /// One instance lives for the program, held by the member callback the factories keep. Main thread only.
    class CustomTransitionLoader
    {
    public:
        /// The transition id of Transition_Gadget.
        static constexpr unsigned int GADGET_TRANSITION = 6;

        /// Appends the game's factory after the engine's; a second call adds nothing.
        static void init();
        /// The factory: `parameters` is a Kelvane::TransitionLoader::TransitionParams; its transition is set to
        /// null, then to a new gadget transition for id 6 (owned by the caller).
        void transitionFromName(void* parameters);

    private:
        CustomTransitionLoader() = default;
        static CustomTransitionLoader* sInstance;
    };
}
