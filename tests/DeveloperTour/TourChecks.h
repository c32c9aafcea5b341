#pragma once

// What a level designer would see wrong on the screens the screen manager holds: texts that are text keys, content
// paths or missing-text markers; the checkerboard of a missing texture in the frame; buttons off the screen or
// under another widget that takes the finger first. Each check returns one line per fault.

#include <string>
#include <vector>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class GameScreen;
}

namespace PondleTest
{
    /// The ids of the rows of a list that scrolls or slides through the screen, [first, last]; none by default.
    /// Such rows may lie out of view, and their texts are names from the list (file names), not texts of the
    /// text tables.
    struct ListedRows
    {
        int first = -1;
        int last = -1;

        bool holds(int id) const { return id >= first && id <= last; }
    };

    /// Every shown text of every stacked screen and of the debug-info overlay that is a key-shaped word, a key
    /// with a text of its own (outside the `rows`), a content path or a missing-text marker.
    std::vector<std::string> textFaults(const ListedRows& rows);
    /// A fault when the frame shows the missing-texture checkerboard.
    std::vector<std::string> missingTextureFaults(const std::vector<Kelvane::Color>& frame);
    /// Every shown button and toggle of `screen` that lies partly off the screen (outside the `rows`) or whose
    /// centre a widget offered the finger before it covers.
    std::vector<std::string> buttonFaults(const Kelvane::GameScreen& screen, const Kelvane::Vector2& screenSize,
                                          const ListedRows& rows);
}
