#pragma once

// The plans a player tries before thinking, computed from a loaded level: a level is a puzzle when none of them
// wins it with every star.

#include <string>
#include <vector>

#include <Kelvane/Core/Vector2.h>

#include "LevelPlay.h"

namespace PondleTest
{
    /// Where a loaded level's fluid comes from and where it has to go, as fractions of the view.
    struct LevelFeatures
    {
        std::vector<Kelvane::Vector2> sources;     ///< spout mouths, then the middles of the starting pools
        std::vector<Kelvane::Vector2> touchSpouts; ///< the spouts that pour while a finger holds them
        std::vector<Kelvane::Vector2> goals;       ///< the goal intakes' mouths
        std::vector<Kelvane::Vector2> seeds;       ///< the star seeds
    };

    /// The features of the level `screen` has loaded, placed by the screen's camera.
    LevelFeatures levelFeatures(PlayedScreen& screen);

    /// A straight dig from each source to each goal, one after the other, then each touch spout held a while.
    std::vector<ScriptedTouch> straightDigs(const LevelFeatures& level);
    /// Strokes across the whole width of the view, one below the other from the top, each joined to the last at
    /// the side where it turns.
    std::vector<ScriptedTouch> lawnmower(const LevelFeatures& level);
    /// One stroke joining the highest source through the star seeds, the nearest next, to the nearest goal.
    std::vector<ScriptedTouch> seedChain(const LevelFeatures& level);

    /// A named naive plan.
    struct NaivePlan
    {
        std::string name;
        std::vector<ScriptedTouch> (*make)(const LevelFeatures& level);
    };

    /// Every naive plan the shipped levels are played by.
    const std::vector<NaivePlan>& naivePlans();
}
