// Long River, the second half of the main storyline's fourth pack: the river on its way down to the sea, through
// every mechanic the storyline has taught.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    namespace
    {
        LevelDesign standInDown(const LevelRecord& record, int n)
        {
            std::vector<std::string> map(LevelSketch::MAP_ROWS, std::string(LevelSketch::MAP_COLUMNS, 'd'));
            for (int row = 0; row < 5; ++row)
                map[size_t(row)] = std::string(LevelSketch::MAP_COLUMNS, '.');
            for (int row = 6; row < 10; ++row)
                map[size_t(row)].replace(size_t(22 + n), 10, std::string(10, 'w'));
            map[11][size_t(27 + n)] = '1';
            map[24 + n][size_t(30 - n)] = 'A';
            for (int row = 44; row < 60; ++row)
                map[size_t(row)] = std::string(LevelSketch::MAP_COLUMNS, '#');
            for (int row = 46; row < 56; ++row)
                map[size_t(row)].replace(size_t(26 - n), 12, std::string(12, '.'));
            map[44][size_t(28 - n)] = '2';
            map[48][size_t(34 - n)] = 'P';
            map[50][size_t(28 - n)] = 'G';
            map[54][size_t(31 - n)] = 'I';
            LevelSketch level(record, map, "beach");
            level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
            level.portal("GoalPortal", level.at('P'));
            level.star("Star0", level.at('A'));
            level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('2', 0, -4), level.at('2', 0, 4)});
            level.uses({"water", "dirt", "seed_water", "generator", "door"});
            return level.design();
        }
    } // namespace

    PONDLE_LEVEL(river_11, "R11", "R11", "R11", "R11", "R11", "R11", "R11", "R11", "R11", "R11", "R11") { return standInDown(record, 0); }
    PONDLE_LEVEL(river_12, "R12", "R12", "R12", "R12", "R12", "R12", "R12", "R12", "R12", "R12", "R12") { return standInDown(record, 1); }
    PONDLE_LEVEL(river_13, "R13", "R13", "R13", "R13", "R13", "R13", "R13", "R13", "R13", "R13", "R13") { return standInDown(record, 2); }
    PONDLE_LEVEL(river_14, "R14", "R14", "R14", "R14", "R14", "R14", "R14", "R14", "R14", "R14", "R14") { return standInDown(record, 3); }
    PONDLE_LEVEL(river_15, "R15", "R15", "R15", "R15", "R15", "R15", "R15", "R15", "R15", "R15", "R15") { return standInDown(record, 4); }
    PONDLE_LEVEL(river_16, "R16", "R16", "R16", "R16", "R16", "R16", "R16", "R16", "R16", "R16", "R16") { return standInDown(record, 5); }
    PONDLE_LEVEL(river_17, "R17", "R17", "R17", "R17", "R17", "R17", "R17", "R17", "R17", "R17", "R17") { return standInDown(record, 6); }
    PONDLE_LEVEL(river_18, "R18", "R18", "R18", "R18", "R18", "R18", "R18", "R18", "R18", "R18", "R18") { return standInDown(record, 7); }

    PONDLE_LEVEL(river_19, "Short Cut", "Le raccourci", "La scorciatoia", "Die Abkürzung", "El atajo", "ちかみち", "捷径",
                 "捷徑", "Короткий путь", "지름길", "O atalho")
    {
        // The pool lies on a shelf of stone over a trapdoor, and the trapdoor's switch is a nick away. Dig the way
        // from under the trapdoor past the seeds to the cave, then nick the pool's side to the switch: the pool drops
        // straight through.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddwwwwwwwwdddddddddddddddd",
                              "dddddddddddddddwwwwwwwwwwddddddddddddddd",
                              "dddddddddddddddwwwwwwwwwwddddddddddddddd",
                              "ddddddddDddddddwwwwwwwwww1dddddddddddddd", // 10
                              "ddddddddddddddddwwwwwwwwdddddSdddddddddd",
                              "#################......#################",
                              "#################...K..#################",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddAddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddBddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddCdddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "####################d2dd################",
                              "####################dddd################",
                              "##############...............###########",
                              "##############............P..###########", // 40
                              "##############...............###########",
                              "##############...............###########",
                              "##############...............###########",
                              "##############..G............###########",
                              "##############.......I.......###########", // 45
                              "##############...............###########",
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################", // 50
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "orsolo");
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        PlacedObject& lever = level.object("Switch", "switch", "switch.hs", level.at('S'));
        lever.properties.push_back({"ConnectedObject0", "Trapdoor"});
        PlacedObject& trapdoor = level.object("Trapdoor", "", "gate.hs", level.at('K'));
        trapdoor.properties.insert(trapdoor.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "-14 0"},
                                                               {"MotorMoveSpeed", "12"}});
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        level.stroke(80, {level.at('2', 0, -2), level.at('C', 0, -3), level.at('B', 0, -3), level.at('A', 0, -3),
                          level.at('K', 0, 4)});
        level.stroke(70, {level.at('1'), level.at('S', -2, -2)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "switch", "gate"});
        return level.design();
    }

    PONDLE_LEVEL(river_20, "R20", "R20", "R20", "R20", "R20", "R20", "R20", "R20", "R20", "R20", "R20") { return standInDown(record, 8); }
} // namespace PondleContent
