/*
 * Turns a character map and a series of drawing calls into a LevelDesign. The constructor paints
 * the grid from the map and sets the first properties; later calls look up markers with `at` and
 * append objects, strokes, mechanics and properties to mDesign, and `design` hands out a finished
 * copy. Mistakes found on the way do not stop the drawing: they are gathered as texts in the
 * design's problems, headed by the level's name, so a caller has to look there before using the
 * result.
 */
#include "LevelSketch.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace PondleContent
{
    namespace
    {
        /// The grid colour of a map character; false for a marker.
        bool gridColourOf(char material, Rgba& colour)
        {
            static const std::map<char, Rgba> colours = {
                {'.', GridColour::kEmpty},          {'d', GridColour::kDirt},     {'#', GridColour::kRock},
                {'i', GridColour::kIce},            {'a', GridColour::kAlgae},    {'c', GridColour::kCoal},
                {'=', GridColour::kInvisibleSolid}, {'w', GridColour::kWater},    {'v', GridColour::kSteam},
                {'x', GridColour::kAcidWater},      {'~', GridColour::kCloud},    {'%', GridColour::kCloudWithWater}};
            const auto found = colours.find(material);
            if (found == colours.end())
                return false;
            colour = found->second;
            return true;
        }

        /// The fluids' spout descriptions.
        std::string spoutFile(const std::string& fluid)
        {
            if (fluid == "steam")
                return "spout_steam.hs";
            if (fluid == "acidwater")
                return "spout_acid.hs";
            return "spout.hs";
        }
    } // namespace

    LevelSketch::LevelSketch(const LevelRecord& record, const std::vector<std::string>& map, const char* environment)
        : mMap(map), mRecord(record)
    {
        mDesign.grid = Canvas(kLevelColumns, kLevelRows);
        mDesign.grid.clear(GridColour::kEmpty);
        // A map of the wrong size is reported, then cut or padded so that later code can index it
        // freely. A missing row becomes an empty string, is reported again as having 0 characters
        // and ends up as empty blocks.
        if (int(mMap.size()) != MAP_ROWS)
            _problem("the map has " + std::to_string(mMap.size()) + " rows");
        mMap.resize(MAP_ROWS);
        for (int row = 0; row < MAP_ROWS; ++row)
        {
            std::string& line = mMap[size_t(row)];
            if (int(line.size()) != MAP_COLUMNS)
                _problem("map row " + std::to_string(row) + " has " + std::to_string(line.size()) + " characters");
            line.resize(MAP_COLUMNS, '.');
        }
        // Painting waits until the rows all have their full width, because a marker's block also
        // looks at the row below it.
        for (int row = 0; row < MAP_ROWS; ++row)
            for (int column = 0; column < MAP_COLUMNS; ++column)
            {
                char material = mMap[size_t(row)][size_t(column)];
                Rgba colour;
                // The second lookup cannot fail: _materialAround returns only known materials, '.'
                // at the least.
                if (!gridColourOf(material, colour))
                    gridColourOf(_materialAround(column, row), colour);
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 2; ++x)
                        mDesign.grid.set(column * 2 + x, row * 2 + y, colour);
            }
        // A seed of its own makes every play of the level the same for the same touches.
        unsigned seed = 2166136261u;
        // FNV-1a over the name. The unsigned product wraps by definition, and the cast keeps
        // characters above 127 from being sign-extended. The seed ends up between 1 and 10000 and
        // hangs on the name alone, so renaming a level can change how it plays.
        for (char c : record.name)
            seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
        mDesign.properties = {{"EnvironmentType", environment},
                              {"RandomSeed", std::to_string(1 + seed % 10000)},
                              {"LevelTag", record.pack}};
    }

    // Only neighbours that are materials and lie on the map vote, so adjoining markers do not
    // count for each other and a corner block has at most three voters.
    char LevelSketch::_materialAround(int column, int row) const
    {
        std::map<char, int> votes;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int x = column + dx, y = row + dy;
                Rgba unused;
                if ((dx || dy) && x >= 0 && y >= 0 && x < MAP_COLUMNS && y < MAP_ROWS &&
                    gridColourOf(mMap[size_t(y)][size_t(x)], unused))
                    ++votes[mMap[size_t(y)][size_t(x)]];
            }
        // The votes are walked in character order and only a higher count replaces the best, so a
        // tie goes to the lower character code: three '#', three 'd' and two '.' make rock.
        char best = '.';
        int bestVotes = 0;
        for (const auto& vote : votes)
            if (vote.second > bestVotes)
                best = vote.first, bestVotes = vote.second;
        return best;
    }

    void LevelSketch::_problem(const std::string& what)
    {
        mDesign.problems.push_back(mRecord.name + ": " + what);
    }

    Cell LevelSketch::at(char marker, int dx, int dy) const
    {
        // Rows are searched from the top and each from the left, so a marker used twice gives its
        // first place. Map column 5, row 3 yields cell (11, 7) before the move; keeping the moved
        // cell on the grid is up to the caller.
        for (int row = 0; row < MAP_ROWS; ++row)
        {
            const size_t column = mMap[size_t(row)].find(marker);
            if (column != std::string::npos)
                return Cell(int(column) * 2 + 1 + dx, row * 2 + 1 + dy);
        }
        // The lookup is const but still has to report, hence the cast. Returning the corner cell
        // lets the drawing go on.
        const_cast<LevelSketch*>(this)->_problem(std::string("no marker '") + marker + "' on the map");
        return Cell(0, 0);
    }

    // Works in grid cells, not map blocks, and leaves mMap as it was, so `at` still finds markers
    // under painted cells.
    void LevelSketch::paint(Cell from, Cell to, char material)
    {
        Rgba colour;
        if (!gridColourOf(material, colour))
        {
            _problem(std::string("'") + material + "' is no material");
            return;
        }
        // The corners may come in either order: (2, 1) to (0, 0) paints three columns by two rows.
        for (int y = std::min(from.second, to.second); y <= std::max(from.second, to.second); ++y)
            for (int x = std::min(from.first, to.first); x <= std::max(from.first, to.first); ++x)
                mDesign.grid.set(x, y, colour);
    }

    // The reference points into mDesign.objects, whose storage may move when another object is
    // placed. Add further properties before the next placing call.
    PlacedObject& LevelSketch::object(const std::string& name, const std::string& type, const std::string& file,
                                      Cell at)
    {
        PlacedObject placed;
        placed.name = name;
        placed.column = at.first;
        placed.row = at.second;
        placed.properties = {{"Type", type}, {"Filename", std::string(kObjectsFolder) + file}};
        mDesign.objects.push_back(placed);
        return mDesign.objects.back();
    }

    PlacedObject& LevelSketch::spout(const std::string& name, Cell at, const std::string& fluid, int count)
    {
        PlacedObject& spout = object(name, "spout", spoutFile(fluid), at);
        spout.properties.push_back({"FluidType", fluid});
        spout.properties.push_back({"NumberParticles", std::to_string(count)});
        return spout;
    }

    PlacedObject& LevelSketch::touchSpout(const std::string& name, Cell at, const std::string& fluid, int count)
    {
        PlacedObject& spout = object(name, "spout", "spout_touch.hs", at);
        spout.properties.push_back({"FluidType", fluid});
        spout.properties.push_back({"NumberParticles", std::to_string(count)});
        return spout;
    }

    PlacedObject& LevelSketch::drain(const std::string& name, Cell at)
    {
        return object(name, "spout", "drain.hs", at);
    }

    void LevelSketch::goal(const std::string& name, Cell intake, Cell generator, const std::string& fluids, int door)
    {
        // The parts are linked by name alone: goal "Main" with door 0 makes MainIntake, which
        // names MainGenerator, which names PORTAL_DOOR_0. `mouth` has to be filled before the
        // generator is placed, as that may move the objects.
        PlacedObject& mouth = object(name + "Intake", "spout", "intake.hs", intake);
        // Each storyline's own preset: the second storyline's rules (and so its banners and results), the Vexo
        // storyline's doors; both keep their storyline, where the main one's rules set the main storyline.
        const char* preset = mRecord.storyline == 1001 ? "Tarbo" : mRecord.storyline == 1002 ? "Vexo" : "Pondle";
        mouth.properties.insert(mouth.properties.end(), {{"Goal", "1"},
                                                         {"GoalPreset", preset},
                                                         {"ConnectedGenerator0", name + "Generator"},
                                                         {"AllowedFluids", fluids}});
        PlacedObject& machine = object(name + "Generator", "generator", "generator.hs", generator);
        machine.properties.insert(machine.properties.end(), {{"AllowedFluids", fluids},
                                                             {"ConnectedDoor0", "PORTAL_DOOR_" + std::to_string(door)}});
    }

    void LevelSketch::portal(const std::string& name, Cell at, int doors)
    {
        PlacedObject& portal = object(name, "portal", "portal.hs", at);
        portal.properties.push_back({"NumberDoors", std::to_string(doors)});
        mDoorsPlaced += doors;
    }

    PlacedObject& LevelSketch::star(const std::string& name, Cell at, const std::string& file)
    {
        return object(name, "star", file, at);
    }

    void LevelSketch::teleport(PlacedObject& seed, std::initializer_list<Cell> stops, float waitSeconds,
                               float moveSeconds)
    {
        // The seed reads its stops as world positions: cell centres around the grid's centre, rows growing down.
        const auto number = [](float value) {
            std::ostringstream text;
            text << value;
            return text.str();
        };
        seed.properties.insert(seed.properties.end(), {{"StarType", "teleport"},
                                                       {"TeleportWaitTime", number(waitSeconds)},
                                                       {"TeleportMoveTime", number(moveSeconds)},
                                                       {"TeleportMoveEase", "both"}});
        int index = 0;
        for (const Cell& stop : stops)
        {
            // Cell (0, 0) gives (0.5 - 40) * 0.8 = -31.6 and (60 - 0.5) * 0.8 = 47.6. Only the
            // stops are written, numbered from TeleportPos0, not the seed's own cell.
            const float x = (static_cast<float>(stop.first) + 0.5f - kLevelColumns / 2.0f) * kCellSize;
            const float y = (kLevelRows / 2.0f - static_cast<float>(stop.second) - 0.5f) * kCellSize;
            seed.properties.push_back({"TeleportPos" + std::to_string(index++), number(x) + " " + number(y)});
        }
    }

    void LevelSketch::collectible(Cell at, const std::string& id)
    {
        // Looks before placing, so the new one does not count itself; it is placed even when
        // reported. 12 is the length of the prefix.
        for (const PlacedObject& placed : mDesign.objects)
            if (placed.name.compare(0, 12, "Collectible_") == 0)
                _problem("a level keeps one found collectible: " + id + " is a second");
        object("Collectible_" + id, "collectible", "col_" + id + ".hs", at);
    }

    Stroke& LevelSketch::stroke(int frame, std::initializer_list<Cell> cells, float cellsPerFrame)
    {
        // Strokes may be added in any order, as `design` sorts them. The returned reference holds
        // only until the next stroke is added.
        Stroke stroke;
        stroke.startFrame = frame;
        stroke.cells = cells;
        stroke.cellsPerFrame = cellsPerFrame;
        mDesign.winningStrokes.push_back(stroke);
        return mDesign.winningStrokes.back();
    }

    Stroke& LevelSketch::hold(int frame, Cell at, int frames)
    {
        // A single cell gives a touch without moves: hold(60, cell, 120) goes down at frame 60 and
        // lifts at 181.
        Stroke& held = stroke(frame, {at});
        held.holdFrames = frames;
        return held;
    }

    void LevelSketch::uses(std::initializer_list<const char*> mechanics)
    {
        for (const char* mechanic : mechanics)
        {
            // The parameter hides the function of the same name, hence the qualified call. An
            // unknown mechanic is reported and still listed.
            const auto& known = PondleContent::mechanics();
            if (std::find_if(known.begin(), known.end(), [&](const Mechanic& m) { return m.name == mechanic; }) ==
                known.end())
                _problem(std::string("no mechanic '") + mechanic + "'");
            mDesign.mechanics.push_back(mechanic);
        }
    }

    void LevelSketch::property(const std::string& name, const std::string& value)
    {
        mDesign.properties.push_back({name, value});
    }

    LevelDesign LevelSketch::design() const
    {
        // Works on a copy, so calling this again does not pile up reports.
        LevelDesign design = mDesign;
        if (design.winningStrokes.empty())
            design.problems.push_back(mRecord.name + ": no winning play");
        // Stable, so strokes of the same frame keep the order they were added in; the touch
        // script's finger numbers and the hint's steps follow it.
        std::stable_sort(design.winningStrokes.begin(), design.winningStrokes.end(),
                         [](const Stroke& a, const Stroke& b) { return a.startFrame < b.startFrame; });
        return design;
    }
} // namespace PondleContent
