#include "LevelDesign.h"

#include <algorithm>
#include <cmath>

#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        // A small generator of our own, so a level does not change with the C library.
        class Dice
        {
        public:
            explicit Dice(const std::string& seedText)
            {
                for (char c : seedText)
                    mState = (mState ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            }
            int below(int n)
            {
                mState = mState * 6364136223846793005ull + 1442695040888963407ull;
                return n > 0 ? int((mState >> 33) % unsigned(n)) : 0;
            }
            int between(int lo, int hi) { return lo + below(hi - lo + 1); }

        private:
            unsigned long long mState = 1469598103934665603ull;
        };

        void fillDisc(Canvas& grid, int cx, int cy, int radius, const Rgba& colour)
        {
            for (int y = cy - radius; y <= cy + radius; ++y)
                for (int x = cx - radius; x <= cx + radius; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                        grid.set(x, y, colour);
        }

        void fillBox(Canvas& grid, int x0, int y0, int x1, int y1, const Rgba& colour)
        {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    grid.set(x, y, colour);
        }

        const char* environmentFor(const LevelRecord& record)
        {
            static const char* const main[] = {"beach", "orsolo", "snow", "canyon", "paris"};
            static const char* const second[] = {"tarbo_beach", "tarbo_art", "zr_space"};
            unsigned packHash = 0;
            for (char c : record.pack)
                packHash = packHash * 31 + static_cast<unsigned char>(c);
            if (record.storyline == 1001)
                return second[packHash % 3];
            return main[packHash % 5];
        }
    } // namespace

    LevelDesign designLevel(const LevelRecord& record)
    {
        LevelDesign design;
        Dice dice(record.path);
        const int W = kLevelColumns, H = kLevelRows;
        Canvas grid(W, H);
        grid.clear(GridColour::kEmpty);

        const int skyRows = 22;
        const int chamberTop = H - 24;
        const int floorRow = H - 4;
        // Dirt between the sky and the chamber, rock around the edges and under the floor.
        fillBox(grid, 0, skyRows, W - 1, chamberTop, GridColour::kDirt);
        fillBox(grid, 0, skyRows, 2, H - 1, GridColour::kRock);
        fillBox(grid, W - 3, skyRows, W - 1, H - 1, GridColour::kRock);
        fillBox(grid, 0, floorRow, W - 1, H - 1, GridColour::kRock);
        // The chamber's ceiling is rock except for the opening above the goal.
        const int goalColumn = dice.between(18, W - 19);
        fillBox(grid, 3, chamberTop - 2, W - 4, chamberTop, GridColour::kRock);
        fillBox(grid, goalColumn - 6, chamberTop - 2, goalColumn + 6, chamberTop, GridColour::kDirt);

        // Rock boulders, kept off a corridor from the spout down to the opening so the level can be dug.
        // A pack opens with its easiest level: the goal right under the spout, one straight dig away.
        const int drawnSpoutColumn = dice.between(12, W - 13);
        const int spoutColumn = record.indexInPack == 0 ? goalColumn : drawnSpoutColumn;
        const int boulders = 2 + std::min(record.indexInPack, 4);
        for (int i = 0; i < boulders; ++i)
        {
            const int radius = dice.between(4, 8);
            const int cy = dice.between(skyRows + 8, chamberTop - 10);
            const float t = float(cy - skyRows) / float(chamberTop - skyRows);
            const int corridor = int(spoutColumn + (goalColumn - spoutColumn) * t);
            int cx = dice.between(6, W - 7);
            if (std::abs(cx - corridor) < radius + 6)
                cx = corridor + (cx < corridor ? -1 : 1) * (radius + 6);
            fillDisc(grid, std::clamp(cx, 4, W - 5), cy, radius, GridColour::kRock);
        }
        // Deeper into a pack: a pocket of water to free, ice to melt, algae to grow on.
        if (record.indexInPack >= 3)
            fillDisc(grid, dice.between(10, W - 11), dice.between(skyRows + 10, chamberTop - 14), 4,
                     GridColour::kWater);
        if (record.indexInPack >= 5)
            fillBox(grid, 3, chamberTop - 10, 10, chamberTop - 3, GridColour::kIce);
        if (record.indexInPack >= 7)
            fillDisc(grid, W - 12, skyRows + 6, 3, GridColour::kAlgae);
        // A rock lip under the spout keeps the first water from spilling sideways.
        fillBox(grid, spoutColumn - 5, skyRows - 1, spoutColumn - 4, skyRows + 1, GridColour::kRock);
        fillBox(grid, spoutColumn + 4, skyRows - 1, spoutColumn + 5, skyRows + 1, GridColour::kRock);
        design.grid = grid;

        design.properties = {{"EnvironmentType", environmentFor(record)},
                             {"RandomSeed", std::to_string(1 + dice.below(10000))},
                             {"LevelTag", record.pack}};

        auto object = [](const std::string& name, int column, int row, const std::string& type, const std::string& file)
        {
            PlacedObject placed;
            placed.name = name;
            placed.column = column;
            placed.row = row;
            placed.properties = {{"Type", type}, {"Filename", "/Pondle/Objects/" + file}};
            return placed;
        };
        PlacedObject spout = object("Spout", spoutColumn, skyRows - 6, "spout", "spout.hs");
        // A spout reads its supply together with the fluid it is of.
        spout.properties.push_back({"FluidType", "water"});
        spout.properties.push_back({"NumberParticles", std::to_string(180 + 20 * (record.indexInPack % 4))});
        design.objects.push_back(spout);

        PlacedObject intake = object("GoalIntake", goalColumn, floorRow - 3, "spout", "intake.hs");
        intake.properties.insert(intake.properties.end(),
                                 {{"Goal", "1"},
                                  // The second storyline's rules keep its storyline (its banners and results).
                                  {"GoalPreset", record.storyline == 1001 ? "Tarbo" : "DEFAULT"},
                                  {"ConnectedGenerator0", "GoalGenerator"}});
        design.objects.push_back(intake);
        const int generatorColumn = goalColumn < W / 2 ? goalColumn + 16 : goalColumn - 16;
        PlacedObject generator = object("GoalGenerator", generatorColumn, floorRow - 6, "generator", "generator.hs");
        generator.properties.push_back({"ConnectedDoor0", "PORTAL_DOOR_0"});
        design.objects.push_back(generator);
        // The portal stands on the chamber's far side, clear of the intake and the generator.
        const int portalColumn = goalColumn < W / 2 ? W - 11 : 10;
        design.objects.push_back(object("GoalPortal", portalColumn, chamberTop + 9, "portal", "portal.hs"));

        // The winning stroke: from under the spout through each star seed's hollow, then down through the
        // opening into the goal's chamber, so the water passes the seeds on its way to the goal.
        Stroke way = {{spoutColumn, skyRows - 1}};
        // Star seeds in little hollows along the way down.
        for (int i = 0; i < 3; ++i)
        {
            const int row = skyRows + 14 + i * (chamberTop - skyRows - 24) / 2;
            const float t = float(row - skyRows) / float(chamberTop - skyRows);
            // Beside the way down, never on it: water reaches a seed only when the player digs to it.
            int offset = dice.between(-10, 10);
            if (std::abs(offset) < 6)
                offset = offset < 0 ? -6 : 6;
            const int column = std::clamp(int(spoutColumn + (goalColumn - spoutColumn) * t) + offset, 8, W - 9);
            fillDisc(design.grid, column, row, 3, GridColour::kEmpty);
            design.objects.push_back(object("Star" + std::to_string(i), column, row, "star", "star.hs"));
            way.push_back({column, row});
        }
        way.push_back({goalColumn, chamberTop - 2});
        way.push_back({goalColumn, chamberTop + 2});
        design.winningStrokes.push_back(way);
        // Collectibles lie buried in the dirt, off the way down, for the player to dig out.
        for (size_t i = 0; i < record.collectibles.size(); ++i)
        {
            const int column = dice.below(2) ? dice.between(6, 16) : dice.between(W - 17, W - 7);
            const int row = dice.between(skyRows + 8, chamberTop - 8);
            design.objects.push_back(object("Collectible" + std::to_string(i), column, row, "collectible",
                                            "col_" + record.collectibles[i] + ".hs"));
        }
        return design;
    }

    std::string touchScriptPath(const std::string& levelPath) { return levelPath + "_win.touches"; }

    std::string touchScript(const LevelDesign& design)
    {
        // Touches count a second after the level opens its input; the first stroke waits a little longer.
        const int firstFrame = 66;
        const int framesBetweenStrokes = 10;
        const float cellsPerFrame = 3.0f;
        const int columns = design.grid.width(), rows = design.grid.height();
        const auto at = [&](float column, float row) {
            return number((column + 0.5f) / float(columns)) + " " + number((row + 0.5f) / float(rows));
        };
        std::string text = "# frame finger phase x y\n";
        int frame = firstFrame;
        int finger = 0;
        for (const Stroke& stroke : design.winningStrokes)
        {
            ++finger;
            text += std::to_string(frame) + " " + std::to_string(finger) + " d " +
                    at(float(stroke[0].first), float(stroke[0].second)) + "\n";
            for (size_t leg = 1; leg < stroke.size(); ++leg)
            {
                const float x0 = float(stroke[leg - 1].first), y0 = float(stroke[leg - 1].second);
                const float x1 = float(stroke[leg].first), y1 = float(stroke[leg].second);
                const int steps = std::max(1, int(std::ceil(std::hypot(x1 - x0, y1 - y0) / cellsPerFrame)));
                for (int step = 1; step <= steps; ++step)
                {
                    const float t = float(step) / float(steps);
                    text += std::to_string(++frame) + " " + std::to_string(finger) + " m " +
                            at(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t) + "\n";
                }
            }
            const auto& last = stroke.back();
            text += std::to_string(++frame) + " " + std::to_string(finger) + " u " +
                    at(float(last.first), float(last.second)) + "\n";
            frame += framesBetweenStrokes;
        }
        return text;
    }

    std::string levelFile(const LevelDesign& design)
    {
        XmlText xml;
        xml.open("Objects");
        xml.open("Properties");
        for (const auto& property : design.properties)
            xml.leaf("Property", {{"name", property.first}, {"value", property.second}});
        xml.close();
        for (const PlacedObject& object : design.objects)
        {
            xml.open("Object", {{"name", object.name}});
            xml.leaf("GridLocation", {{"value", std::to_string(object.column) + "," + std::to_string(object.row)}});
            xml.open("Properties");
            for (const auto& property : object.properties)
                xml.leaf("Property", {{"name", property.first}, {"value", property.second}});
            xml.close();
            xml.close();
        }
        return xml.str();
    }
} // namespace PondleContent
