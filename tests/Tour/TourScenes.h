#pragma once

// The stops of the tour: every screen the screen loader builds, in the forms a player meets them, and each kind
// of dialogue, overlay and banner, each brought up from the hub the way the game brings it up.

#include <functional>
#include <string>
#include <vector>

#include "ScreenChecks.h"

namespace PondleTest
{
    class TourShell;

    struct TourScene
    {
        TourScene(std::string name_, std::function<void(TourShell&)> show_, int extraRefreshes_ = 30,
                  ButtonRules rules_ = ButtonRules())
            : name(std::move(name_)), show(std::move(show_)), extraRefreshes(extraRefreshes_), rules(std::move(rules_))
        {
        }

        std::string name;                     ///< the picture's file name: the screen id, then what it shows
        std::function<void(TourShell&)> show; ///< brings the screen up from the empty stack the tour leaves
        int extraRefreshes;                   ///< refreshes after the screens come to rest (their own animations)
        ButtonRules rules;
        /// The screen is one flat colour by design (the movie screen's backdrop, under the platform's movie).
        bool flatByDesign = false;
    };

    /// Every stop, in the order of the screen ids.
    const std::vector<TourScene>& tourScenes();
}
