#pragma once

namespace PondleTest
{
    /// Deletes every actor the skeleton actor manager keeps across screens, so that the next test's screens load
    /// their characters afresh instead of taking over one that a test moved, hid or left mid-animation.
    void resetSkeletonActors();
}
