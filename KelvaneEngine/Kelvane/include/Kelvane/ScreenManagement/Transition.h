#pragma once

namespace Kelvane
{
    class PropertyList;

    /// A screen transition: it covers the screen, holds it covered while the screen stack changes underneath, and
    /// uncovers the new screen. The screen manager (or another owner) sets it up once, then updates and draws it
    /// once per frame until it reports phase 4, and deletes it.
    class Transition
    {
    public:
        /// The phases that update reports.
        enum Phase : unsigned int
        {
            PHASE_SETUP = 0,      ///< committed, not updated yet (the screen manager's own value)
            PHASE_COVERING = 1,   ///< covering, and the first fully covered frame
            PHASE_MIDPOINT = 2,   ///< reported on one update only: the screens may change now
            PHASE_UNCOVERING = 3, ///< held covered, then uncovering
            PHASE_DONE = 4        ///< finished; the owner deletes the transition
        };

        Transition() = default;
        /// Deleting a transition frees its resources.
        virtual ~Transition();
        Transition(const Transition&) = delete;
        Transition& operator=(const Transition&) = delete;

        /// Starts the transition over `duration` seconds; the base does nothing.
        virtual void setup(float duration);
        /// Starts it with settings; the base runs the plain setup(duration).
        virtual void setup(float duration, const PropertyList& properties);
        /// Advances by `dt` seconds and returns the phase; the base is done at once (4).
        virtual unsigned int update(float dt);
        /// Draws over everything in screen coordinates; the base draws nothing.
        virtual void draw();
    };
}
