#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "GameContent.h"

namespace PondleContent
{
    /// One object placed in a level file.
    struct PlacedObject
    {
        std::string name;
        int column = 0, row = 0;                                     ///< its grid cell
        std::vector<std::pair<std::string, std::string>> properties; ///< Type, Filename and the rest
    };

    /// A designed level: its grid image and what its level file holds.
    struct LevelDesign
    {
        Canvas grid{1, 1};                                           ///< one pixel per cell, grid colours
        std::vector<std::pair<std::string, std::string>> properties; ///< level properties
        std::vector<PlacedObject> objects;
    };

    /// Grid size of every level: as wide as the narrowest world, a portrait screen high.
    const int kLevelColumns = 80;
    const int kLevelRows = 120;

    /// Designs the level of `record`, the same every time for the same record: a spout above a body of dirt
    /// with rock in it, a dug-free path guaranteed from the spout to a chamber at the bottom that holds the
    /// goal (an intake feeding a generator whose door belongs to the portal), three star seeds along the way,
    /// and, deeper into a pack, pools, ice and algae. A pack's first level has its goal right under the spout.
    LevelDesign designLevel(const LevelRecord& record);

    /// The level file of a design (root "Objects").
    std::string levelFile(const LevelDesign& design);
} // namespace PondleContent
