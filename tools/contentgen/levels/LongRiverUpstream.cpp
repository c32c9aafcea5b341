// TEMPORARY stand-ins for Long River's second half, river_01 .. river_10 WIP, so that the pack's rows generate while
// its real designs are made elsewhere: each is a plain pool led past one seed to a cave. Replace this whole file.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    namespace
    {
        // A pool at the top, a seed under it and a cave whose place shifts with `n`, so that no two share a goal.
        LevelDesign standInUp(const LevelRecord& record, int n)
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

    PONDLE_LEVEL(river_01, "River 01", "River 01", "River 01", "River 01", "River 01", "River 01", "River 01", "River 01", "River 01", "River 01", "River 01")
    {
        return standInUp(record, 0);
    }

    PONDLE_LEVEL(river_02, "River 02", "River 02", "River 02", "River 02", "River 02", "River 02", "River 02", "River 02", "River 02", "River 02", "River 02")
    {
        return standInUp(record, 1);
    }

    PONDLE_LEVEL(river_03, "River 03", "River 03", "River 03", "River 03", "River 03", "River 03", "River 03", "River 03", "River 03", "River 03", "River 03")
    {
        return standInUp(record, 2);
    }

    PONDLE_LEVEL(river_04, "River 04", "River 04", "River 04", "River 04", "River 04", "River 04", "River 04", "River 04", "River 04", "River 04", "River 04")
    {
        return standInUp(record, 3);
    }

    PONDLE_LEVEL(river_05, "River 05", "River 05", "River 05", "River 05", "River 05", "River 05", "River 05", "River 05", "River 05", "River 05", "River 05")
    {
        return standInUp(record, 4);
    }

    PONDLE_LEVEL(river_06, "River 06", "River 06", "River 06", "River 06", "River 06", "River 06", "River 06", "River 06", "River 06", "River 06", "River 06")
    {
        return standInUp(record, 5);
    }

    PONDLE_LEVEL(river_07, "River 07", "River 07", "River 07", "River 07", "River 07", "River 07", "River 07", "River 07", "River 07", "River 07", "River 07")
    {
        return standInUp(record, 6);
    }

    PONDLE_LEVEL(river_08, "River 08", "River 08", "River 08", "River 08", "River 08", "River 08", "River 08", "River 08", "River 08", "River 08", "River 08")
    {
        return standInUp(record, 7);
    }

    PONDLE_LEVEL(river_09, "River 09", "River 09", "River 09", "River 09", "River 09", "River 09", "River 09", "River 09", "River 09", "River 09", "River 09")
    {
        return standInUp(record, 8);
    }

    PONDLE_LEVEL(river_10, "River 10", "River 10", "River 10", "River 10", "River 10", "River 10", "River 10", "River 10", "River 10", "River 10", "River 10")
    {
        return standInUp(record, 9);
    }
} // namespace PondleContent
