#pragma once

// A level's map as the content tree holds it: the grid image's cells, each read as the palette entry the game
// reads it as, and the objects its level file places, by kind and cell.

#include <string>
#include <vector>

namespace PondleTest
{
    /// One object a level file places.
    struct MapFeature
    {
        std::string name;
        std::string kind;   ///< its Type, and a spout's description too ("spout intake.hs"): what it does
        int column = 0, row = 0;
        bool goal = false;  ///< a spout with Goal set: the level's goal intake
    };

    /// A level's map.
    struct LevelMap
    {
        std::string path;                ///< content path of the grid image, without extension
        int columns = 0, rows = 0;
        std::vector<unsigned char> cells; ///< palette entries (PondleConstants::PaletteEntry), rows top first
        std::vector<MapFeature> features;

        unsigned char at(int column, int row) const { return cells[static_cast<size_t>(row * columns + column)]; }
    };

    /// Every level map of the content tree: each grid image under /Pondle/Levels with its level file and its
    /// winning script beside it (the editor's blank level and the drawing tests' showcase are no levels to play),
    /// downloadable packs' levels included. A map that cannot be read is left out with a message in `problems`.
    std::vector<LevelMap> contentLevelMaps(std::vector<std::string>& problems);
}
