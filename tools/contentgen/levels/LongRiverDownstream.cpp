// TEMPORARY stand-ins for Long River's second half, river_11 .. river_20, so that the pack's rows generate while
// its real designs are made elsewhere: each is a plain pool led past one seed to a cave. Replace this whole file.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    namespace
    {
        // A pool at the top, a seed under it and a cave whose place shifts with `n`, so that no two share a goal.
        LevelDesign standIn(const LevelRecord& record, int n)
        {
            std::vector<std::string> map(LevelSketch::MAP_ROWS, std::string(LevelSketch::MAP_COLUMNS, 'd'));
            for (int row = 0; row < 5; ++row)
                map[size_t(row)] = std::string(LevelSketch::MAP_COLUMNS, '.');
            for (int row = 6; row < 10; ++row)
                map[size_t(row)].replace(size_t(2 + n), 10, std::string(10, 'w'));
            map[11][size_t(7 + n)] = '1';
            map[20 + n][size_t(20 + n)] = 'A';
            for (int row = 44; row < 60; ++row)
                map[size_t(row)] = std::string(LevelSketch::MAP_COLUMNS, '#');
            for (int row = 46; row < 56; ++row)
                map[size_t(row)].replace(size_t(2 + 2 * n), 12, std::string(12, '.'));
            map[44][size_t(4 + 2 * n)] = '2';
            map[48][size_t(10 + 2 * n)] = 'P';
            map[50][size_t(4 + 2 * n)] = 'G';
            map[54][size_t(7 + 2 * n)] = 'I';
            LevelSketch level(record, map, "beach");
            level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
            level.portal("GoalPortal", level.at('P'));
            level.star("Star0", level.at('A'));
            level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('2', 0, -4), level.at('2', 0, 4)});
            level.uses({"water", "dirt", "seed_water", "generator", "door"});
            return level.design();
        }
    } // namespace

    PONDLE_LEVEL(river_11, "River 11", "River 11", "River 11", "River 11", "River 11", "River 11", "River 11", "River 11", "River 11", "River 11", "River 11")
    {
        return standIn(record, 0);
    }

    PONDLE_LEVEL(river_12, "River 12", "River 12", "River 12", "River 12", "River 12", "River 12", "River 12", "River 12", "River 12", "River 12", "River 12")
    {
        return standIn(record, 1);
    }

    PONDLE_LEVEL(river_13, "River 13", "River 13", "River 13", "River 13", "River 13", "River 13", "River 13", "River 13", "River 13", "River 13", "River 13")
    {
        return standIn(record, 2);
    }

    PONDLE_LEVEL(river_14, "River 14", "River 14", "River 14", "River 14", "River 14", "River 14", "River 14", "River 14", "River 14", "River 14", "River 14")
    {
        return standIn(record, 3);
    }

    PONDLE_LEVEL(river_15, "River 15", "River 15", "River 15", "River 15", "River 15", "River 15", "River 15", "River 15", "River 15", "River 15", "River 15")
    {
        return standIn(record, 4);
    }

    PONDLE_LEVEL(river_16, "River 16", "River 16", "River 16", "River 16", "River 16", "River 16", "River 16", "River 16", "River 16", "River 16", "River 16")
    {
        return standIn(record, 5);
    }

    PONDLE_LEVEL(river_17, "River 17", "River 17", "River 17", "River 17", "River 17", "River 17", "River 17", "River 17", "River 17", "River 17", "River 17")
    {
        return standIn(record, 6);
    }

    PONDLE_LEVEL(river_18, "River 18", "River 18", "River 18", "River 18", "River 18", "River 18", "River 18", "River 18", "River 18", "River 18", "River 18")
    {
        return standIn(record, 7);
    }

    PONDLE_LEVEL(river_19, "River 19", "River 19", "River 19", "River 19", "River 19", "River 19", "River 19", "River 19", "River 19", "River 19", "River 19")
    {
        return standIn(record, 8);
    }

    PONDLE_LEVEL(river_20, "River 20", "River 20", "River 20", "River 20", "River 20", "River 20", "River 20", "River 20", "River 20", "River 20", "River 20")
    {
        return standIn(record, 9);
    }
} // namespace PondleContent
