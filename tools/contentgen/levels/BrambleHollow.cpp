// Bramble Hollow, the third pack of Pondle's storyline: moss, switches and their gates, and the big, the little
// and the wandering seeds, among the roots of the wood.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    PONDLE_LEVEL(bramble_01, "Moss Knoll", "Butte de mousse", "Poggio di muschio", "Mooshügel", "Loma de musgo", "苔の小山",
                 "苔藓丘", "苔蘚丘", "Моховой холмик", "이끼 언덕", "Colina de musgo")
    {
        // Moss does not dig, and water that touches it clings to it. Take the water round the bank of moss, wide of it:
        // past the seed on the right, under it to the seed on the left, and back to the cave's door.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddwwwwwwwwwdddddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwddddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwddddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwddddddddddddddd",
                              "dddddddddddddddwwwwwwwwwdddddddddddddddd", // 10
                              "dddddddddddddddddddddd1ddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddaaaaaaaaadddddddddddddddd",
                              "dddddddddddddddaaaaaaaaadddddddddddddddd", // 15
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaadddddBddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd", // 20
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd", // 25
                              "ddddddddddddddaaaaaaaaaaaddddddddddddddd",
                              "ddddddddddddddaaaaaaaaaaaddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "ddddddddddddddddddddddddddddddddd3dddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddAdddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddCdddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddd###d2dd#######################", // 45
                              "dddddddddd###dddd#######################",
                              "dddddddddd###.....................######",
                              "dddddddddd###.....................######",
                              "dddddddddd##................P.....######",
                              "dddddddddd##......................######", // 50
                              "dddddddddd##....G.............##########",
                              "dddddddddd##..................##########",
                              "dddddddddd##...............#############",
                              "dddddddddd##...............#############",
                              "dddddddddd##...........I...#############", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        level.stroke(70, {level.at('1'), level.at('B', 0, -3), level.at('3'), level.at('A', 0, -3), level.at('C', 0, -3),
                          level.at('2', 0, -5)});
        level.stroke(900, {level.at('2', 0, -5), level.at('2'), level.at('2', 2, 5)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "algae"});
        return level.design();
    }
} // namespace PondleContent
