#include "LevelDesign.h"

#include <algorithm>
#include <cmath>

#include "ContentTree.h"
#include "LevelCatalogue.h"
#include "XmlText.h"

namespace PondleContent
{
    const std::vector<Mechanic>& mechanics()
    {
        static const std::vector<Mechanic> all = {
            // what the first level teaches: water finding its way through dug dirt to the goal's generator and
            // door, past the water seeds
            {"water", {"dirt", "seed_water", "generator", "door"}},
            {"dirt", {}},
            {"seed_water", {}},
            {"generator", {}},
            {"door", {}},
            // the other fluids, each with the seed that drinks it
            {"steam", {"seed_steam"}},
            {"acidwater", {"seed_tarbo"}},
            {"cloud", {}},
            {"cloudwater", {}},
            // the changes between the fluids, each with what causes it
            {"boiling", {"coal"}},
            {"condensing", {"ice"}},
            {"freezing", {"ice"}},
            {"acid_spreading", {"acidwater"}},
            {"acid_burning", {"acidwater"}},
            {"cloud_soaking", {"cloudwater"}},
            // rain falls from a cloud holding water, so the first rain shows all three
            {"rain", {"cloudwater", "cloud"}},
            // the other materials
            {"rock", {}},
            {"ice", {"condensing", "freezing"}},
            {"algae", {}},
            {"coal", {"boiling"}},
            // spouts and drains
            {"spout", {}},
            {"touch_spout", {}},
            {"endless_spout", {}},
            {"drain", {}},
            {"linked_spout", {}},
            // what opens the way, and goals of more than one door
            {"switch", {"gate"}},
            {"gate", {"switch"}},
            {"portal_doors", {}},
            // the other objects
            {"pipe", {}},
            {"broken_pipe", {}},
            {"plant", {}},
            {"toadstool", {"acidwater", "acid_spreading"}},
            {"fan", {}},
            {"vacuum", {}},
            {"decay_zone", {}},
            {"collectible", {}},
            // the other seeds
            {"seed_steam", {"steam"}},
            {"seed_tarbo", {"acidwater"}},
            {"seed_platinum", {}},
            {"seed_sponge", {}},
            // a seed that glides between stops: the water must be there when it is
            {"seed_teleport", {}},
            // a big seed that drinks slowly and a little one that is easily missed
            {"seed_mega", {}},
            {"seed_baby", {}},
            // levels without a goal, won by bringing the clouds together
            {"bonus_clouds", {}},
        };
        return all;
    }

    std::string mechanicsFile()
    {
        std::string text;
        for (const Mechanic& mechanic : mechanics())
        {
            text += mechanic.name;
            for (const std::string& with : mechanic.taughtWith)
                text += " " + with;
            text += "\n";
        }
        return text;
    }

    LevelDesign designLevel(const LevelRecord& record)
    {
        const LevelCatalogue::Entry* entry = LevelCatalogue::find(record.name);
        return entry ? entry->design(record) : LevelDesign();
    }

    std::string touchScriptPath(const std::string& levelPath) { return levelPath + "_win.touches"; }

    namespace
    {
        /// One line of a touch script before it is written.
        struct ScriptedTouch
        {
            int frame;
            int finger;
            char phase;
            float column, row;
        };

        void addStroke(const Stroke& stroke, int finger, std::vector<ScriptedTouch>& touches)
        {
            int frame = stroke.startFrame;
            const Cell& first = stroke.cells.front();
            touches.push_back({frame, finger, 'd', float(first.first), float(first.second)});
            for (size_t leg = 1; leg < stroke.cells.size(); ++leg)
            {
                const float x0 = float(stroke.cells[leg - 1].first), y0 = float(stroke.cells[leg - 1].second);
                const float x1 = float(stroke.cells[leg].first), y1 = float(stroke.cells[leg].second);
                const int steps = std::max(1, int(std::ceil(std::hypot(x1 - x0, y1 - y0) / stroke.cellsPerFrame)));
                for (int step = 1; step <= steps; ++step)
                {
                    const float t = float(step) / float(steps);
                    touches.push_back({++frame, finger, 'm', x0 + (x1 - x0) * t, y0 + (y1 - y0) * t});
                }
            }
            const Cell& last = stroke.cells.back();
            touches.push_back({frame + 1 + stroke.holdFrames, finger, 'u', float(last.first), float(last.second)});
        }
    } // namespace

    std::string touchScript(const LevelDesign& design)
    {
        std::vector<ScriptedTouch> touches;
        int finger = 0;
        for (const Stroke& stroke : design.winningStrokes)
            if (!stroke.cells.empty())
                addStroke(stroke, ++finger, touches);
        std::stable_sort(touches.begin(), touches.end(),
                         [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
        const float columns = float(design.grid.width()), rows = float(design.grid.height());
        std::string text = "# frame finger phase x y\n";
        for (const ScriptedTouch& touch : touches)
            text += std::to_string(touch.frame) + " " + std::to_string(touch.finger) + " " + touch.phase + " " +
                    number((touch.column + 0.5f) / columns) + " " + number((touch.row + 0.5f) / rows) + "\n";
        return text;
    }

    namespace
    {
        /// A cell's centre in world units: the world lays the cells 0.8 units apart about the level's centre, y up.
        std::pair<float, float> worldPosition(const LevelDesign& design, float column, float row)
        {
            const float cell = 0.8f;
            return {cell * (column + 0.5f - float(design.grid.width()) * 0.5f),
                    cell * (float(design.grid.height()) * 0.5f - row - 0.5f)};
        }

        std::string worldPair(const std::pair<float, float>& position) { return pair(position.first, position.second); }

        /// One stroke as a hint step: an arrow along a stroke that digs, in pieces of at most two cells so that
        /// the smoothed arrow keeps to it, or a circle on the cell a finger only holds; numbered beside its start.
        void addHintStep(XmlText& xml, const LevelDesign& design, const Stroke& stroke)
        {
            const Cell& first = stroke.cells.front();
            const std::pair<float, float> start = worldPosition(design, float(first.first), float(first.second));
            const bool held = stroke.cells.size() == 1;
            xml.open("Step").open("Action", {{"Type", held ? "circle" : "arrow"},
                                             {"GroupOffset", pair(0, 0)},
                                             {"LabelPos", pair(start.first - 2.5f, start.second + 2.5f)}});
            if (held)
                xml.leaf("Touch", {{"PrevPos", worldPair(start)}, {"CurPos", worldPair(start)}});
            std::pair<float, float> previous = start;
            for (size_t leg = 1; leg < stroke.cells.size(); ++leg)
            {
                const float x0 = float(stroke.cells[leg - 1].first), y0 = float(stroke.cells[leg - 1].second);
                const float x1 = float(stroke.cells[leg].first), y1 = float(stroke.cells[leg].second);
                const int pieces = std::max(1, int(std::ceil(std::hypot(x1 - x0, y1 - y0) / 2.0f)));
                for (int piece = 1; piece <= pieces; ++piece)
                {
                    const float t = float(piece) / float(pieces);
                    const std::pair<float, float> next = worldPosition(design, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
                    xml.leaf("Touch", {{"PrevPos", worldPair(previous)}, {"CurPos", worldPair(next)}});
                    previous = next;
                }
            }
            xml.close().close();
        }
    } // namespace

    std::string hintFile(const LevelDesign& design)
    {
        XmlText xml;
        xml.open("HintSteps");
        xml.leaf("Meta", {{"Version", "1"}});
        for (const Stroke& stroke : design.winningStrokes)
            if (!stroke.cells.empty())
                addHintStep(xml, design, stroke);
        return xml.str();
    }

    std::string hintPath(const std::string& levelPath) { return levelPath + "_hints.xml"; }

    bool writeLevelFiles(ContentTree& tree, const std::string& levelPath, const LevelDesign& design)
    {
        return tree.write(levelPath + ".png", design.grid.encodePNG()) &&
               tree.write(levelPath + ".xml", levelFile(design)) &&
               tree.write(touchScriptPath(levelPath), touchScript(design)) &&
               tree.write(hintPath(levelPath), hintFile(design));
    }

    std::string levelFile(const LevelDesign& design)
    {
        XmlText xml;
        xml.open("Objects");
        xml.open("Properties");
        for (const auto& property : design.properties)
            xml.leaf("Property", {{"name", property.first}, {"value", property.second}});
        std::string mechanics;
        for (const std::string& mechanic : design.mechanics)
            mechanics += (mechanics.empty() ? "" : ",") + mechanic;
        if (!mechanics.empty())
            xml.leaf("Property", {{"name", kMechanicsProperty}, {"value", mechanics}});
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
