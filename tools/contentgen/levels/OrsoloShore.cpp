// Orsolo Shore, the second pack of the second content item: a zigzag down the shore.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    PONDLE_LEVEL(orsolo_01, "Driftwood Bend", "Courbe du bois flotté", "Ansa dei legni", "Treibholzbogen", "Recodo de la deriva", "流木の曲がり角", "浮木湾", "浮木灣", "Изгиб плавника", "유목 굽이", "Curva da madeira")
    {
        // The seeds zigzag down the shore: the far right one first, all the way back to the far left, then to the
        // middle one and into the cave on the right. Taken nearest first, the last seed is uphill.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddwwwwwwwwwwddddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd",
                              "dddddddddddddddwwwwwwwwwwddddddddddddddd", // 10
                              "ddddddddddddddddddd1dddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddAdddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddBddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "ddddddddddddddddddddddCddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddd#####dddd######d", // 45
                              "dddddddddddddddddddddddd#####d2dd######d",
                              "dddddddddddddddddddddddd#.............#d",
                              "dddddddddddddddddddddddd#...........P.#d",
                              "dddddddddddddddddddddddd#.............#d",
                              "dddddddddddddddddddddddd#.G...........#d", // 50
                              "dddddddddddddddddddddddd#.............#d",
                              "dddddddddddddddddddddddd#.............#d",
                              "dddddddddddddddddddddddd#.............#d",
                              "dddddddddddddddddddddddd#.....I.......#d",
                              "dddddddddddddddddddddddd#.............#d", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "orsolo");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3),
                          level.at('2'), level.at('2', 0, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door"});
        return level.design();
    }
} // namespace PondleContent
