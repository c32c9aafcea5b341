#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "GameContent.h"
#include "LevelDesign.h"

namespace PondleContent
{
    /// Draws a level the way a designer sketches it: a map of characters for the terrain and its starting fluids,
    /// letters on the map where things go, then the objects, the winning play and the mechanics, named by those
    /// letters. Each map character is a block of 2 x 2 grid cells, so a map is 40 characters wide and 60 rows high.
    ///
    /// Map characters: '.' empty, 'd' dirt, '#' rock, 'i' ice, 'a' algae, 'c' coal, '=' invisible solid, 'w' water,
    /// 'v' steam, 'x' acid water, '~' cloud, '%' cloud holding water. Any other character is a marker: its block
    /// takes the material most of its eight neighbours have, and `at` finds it.
    class LevelSketch
    {
    public:
        static const int MAP_COLUMNS = kLevelColumns / 2;
        static const int MAP_ROWS = kLevelRows / 2;

        /// A level of `record` drawn from `map` (MAP_ROWS strings of MAP_COLUMNS characters) in `environment`.
        LevelSketch(const LevelRecord& record, const std::vector<std::string>& map, const char* environment);

        /// The cell of the marker (the lower right of its block's four), moved by (dx, dy) cells.
        Cell at(char marker, int dx = 0, int dy = 0) const;

        /// A rectangle of cells, corners included, painted with a map character's material or fluid.
        void paint(Cell from, Cell to, char material);

        /// A plain object of `type` from `file` (under /Pondle/Objects/) at a cell; further properties follow.
        PlacedObject& object(const std::string& name, const std::string& type, const std::string& file, Cell at);
        /// An open spout of `fluid` with `count` units, or endless with -1 ("spout.hs", "spout_steam.hs" ...).
        PlacedObject& spout(const std::string& name, Cell at, const std::string& fluid, int count);
        /// A touch spout: it pours `fluid` while a finger holds it; endless with -1.
        PlacedObject& touchSpout(const std::string& name, Cell at, const std::string& fluid, int count);
        /// A drain that swallows every fluid but clouds.
        PlacedObject& drain(const std::string& name, Cell at);
        /// The level's goal: an intake at `intake` taking `fluids` (names separated by blanks) into a generator
        /// at `generator`, which feeds door `door` of the portal standing at `portal` (made by `portal`).
        void goal(const std::string& name, Cell intake, Cell generator, const std::string& fluids, int door);
        /// A portal of `doors` doors; its doors are numbered on from the doors of the portals placed before.
        void portal(const std::string& name, Cell at, int doors = 1);
        /// A star seed from `file` ("star.hs", "star_steam.hs", "star_platinum.hs", "tarbo_star.hs",
        /// "star_sponge.hs", "star_mega.hs", "star_baby.hs").
        PlacedObject& star(const std::string& name, Cell at, const std::string& file = "star.hs");
        /// Makes `seed` a teleport seed that glides from its own cell to each of `stops` in turn and back round,
        /// `moveSeconds` for each leg, and rests `waitSeconds` at every stop (its own cell included).
        void teleport(PlacedObject& seed, std::initializer_list<Cell> stops, float waitSeconds, float moveSeconds);
        /// The collectible `id` (a CollectibleInfo base name) buried at a cell; a level holds one at most.
        void collectible(Cell at, const std::string& id);

        /// A finger that goes down on the first cell at `frame` and digs through the others.
        Stroke& stroke(int frame, std::initializer_list<Cell> cells, float cellsPerFrame = 3.0f);
        /// A finger held on a cell from `frame` for `frames` frames.
        Stroke& hold(int frame, Cell at, int frames);

        /// The mechanics the level's solution needs, the one it teaches first.
        void uses(std::initializer_list<const char*> mechanics);
        /// A level property.
        void property(const std::string& name, const std::string& value);

        /// The design, with the level's properties (environment, its random seed, its pack tag).
        LevelDesign design() const;

    private:
        char _materialAround(int column, int row) const;
        void _problem(const std::string& what);

        std::vector<std::string> mMap;
        LevelRecord mRecord;
        LevelDesign mDesign;
        int mDoorsPlaced = 0;
    };
} // namespace PondleContent
