#pragma once

// The stops of the tour: every screen the screen loader builds, in the forms a player meets them, and each kind
// of dialogue, overlay and banner, each brought up from the hub the way the game brings it up.

#include <functional>
#include <string>
#include <vector>

#include <Kelvane/Core/Vector2.h>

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

    // The steps the stops are made of, for the tour's walks through several screens.

    /// Runs `statement` on the save database.
    void sql(const std::string& statement);
    /// A player some way into the game: the first pack half played, the second storyline begun.
    void returningPlayer();
    /// The returning player's hub brought up, come to rest.
    void hub(TourShell& shell);
    /// A finger's swipe across three fifths of the screen, at the height of a paged screen's cards, that pages
    /// to the next page (`direction` 1, the finger going left) or the one before (-1), and the page come to rest.
    void swipePage(TourShell& shell, int direction);
    /// The centre of widget `id` of the topmost screen that has one (of screen `onScreen` when not 0), in that
    /// screen's points: less viewOrigin() on a screen seen through a camera of its own; (-1, -1) when none has it.
    Kelvane::Vector2 centreOf(int id, unsigned int onScreen = 0);
    /// The world point at the top left of a screen seen through its own camera (the hub, the episode select);
    /// (0, 0) for any other.
    Kelvane::Vector2 viewOrigin(unsigned int screenId);
}
