#pragma once

#include <string>

namespace Pondle
{
    /// Counted achievements advanced by level objects: one more step of the `Progress` of the achievement's row
    /// in the save database, never in the level select's live sandbox level, and the achievement reported
    /// complete once the stored count reaches its threshold.
    class ObjectAchievements
    {
    public:
        /// Adds 1 to the achievement `id` and reports it at `threshold` or more. Returns the stored count after
        /// the step, or -1 when nothing was counted (sandbox level, no such row).
        static int advance(const std::string& id, int threshold);
    };
}
