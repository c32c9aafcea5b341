#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "GameContent.h"

namespace PondleContent
{
    class ContentTree;

    /// A grid cell: column and row, row 0 at the top.
    typedef std::pair<int, int> Cell;

    /// One object placed in a level file.
    struct PlacedObject
    {
        std::string name;
        int column = 0, row = 0;                                     ///< its grid cell
        std::vector<std::pair<std::string, std::string>> properties; ///< Type, Filename and the rest
    };

    /// One finger of a winning play: it goes down on the first cell at `startFrame`, passes the other cells at
    /// `cellsPerFrame`, rests on the last one for `holdFrames` and lifts.
    struct Stroke
    {
        int startFrame = 0;         ///< frames of 1/60 s from the level's first playable frame
        std::vector<Cell> cells;    ///< at least one
        int holdFrames = 0;
        float cellsPerFrame = 3.0f;
    };

    /// A designed level: its grid image, what its level file holds, the play that wins it with every star, and
    /// the mechanics its solution needs.
    struct LevelDesign
    {
        Canvas grid{1, 1};                                           ///< one pixel per cell, grid colours
        std::vector<std::pair<std::string, std::string>> properties; ///< level properties
        std::vector<PlacedObject> objects;
        std::vector<Stroke> winningStrokes;                          ///< by start frame
        std::vector<std::string> mechanics;                          ///< names of mechanics()
        std::vector<std::string> problems;                           ///< what its sketch could not draw
    };

    /// Grid size of every level: as wide as the narrowest world, a portrait screen high.
    const int kLevelColumns = 80;
    const int kLevelRows = 120;
    /// World units across one grid cell, as the gameplay screen builds its world; the grid's centre is the origin.
    const float kCellSize = 0.8f;

    /// The level property that lists a level's mechanics, comma-separated.
    const char* const kMechanicsProperty = "Mechanics";

    /// One mechanic a level can be designed around, and those that a level may teach together with it because
    /// one does not come without the other (coal and the boiling it causes).
    struct Mechanic
    {
        std::string name;
        std::vector<std::string> taughtWith;
    };

    /// Every mechanic: fluids, the changes between them, materials, objects, seeds.
    const std::vector<Mechanic>& mechanics();

    /// Where the content lists the mechanics: one a line, its name and then those taught with it.
    const char* const kMechanicsPath = "/Pondle/Data/LevelMechanics.txt";
    /// That file's text.
    std::string mechanicsFile();

    /// The design of `record`'s level from the level catalogue, by the record's name; a level without a design
    /// has an empty grid (1 x 1) and no objects.
    LevelDesign designLevel(const LevelRecord& record);

    /// The level file of a design (root "Objects"): its properties, the mechanics among them, and its objects.
    std::string levelFile(const LevelDesign& design);

    /// The recorded touch script that wins a design, one touch a line: "frame finger phase x y", the frame at
    /// 60 frames a second from the level's first playable frame, phase d (down), m (moved) or u (up), and x, y
    /// the touch's place as fractions of the view, which shows the whole grid. Fingers that overlap in time are
    /// interleaved by frame. Lines starting with '#' are notes.
    std::string touchScript(const LevelDesign& design);

    /// Where a level's touch script lives: the level path with "_win.touches".
    std::string touchScriptPath(const std::string& levelPath);

    /// The hint that shows the winning strokes, a step each, in the order they start.
    std::string hintFile(const LevelDesign& design);

    /// Where the hint of the level at `levelPath` (a content path without extension) goes.
    std::string hintPath(const std::string& levelPath);

    /// Writes a design's grid image, level file, touch script and hint into `tree` at `levelPath`; false when one
    /// could not be written.
    bool writeLevelFiles(ContentTree& tree, const std::string& levelPath, const LevelDesign& design);
} // namespace PondleContent
