#pragma once

namespace PondleTest
{
    /// Puts the screen manager's static state back as at program start: deletes the stacked screens, running
    /// transitions and overlays, empties the queue and forgets the loaders and callbacks.
    void resetScreenManagerState();
}
