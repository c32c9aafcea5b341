// Dunmarrow Gully, the second pack of the first content item: a pond halfway down the gully.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    PONDLE_LEVEL(dunmarrow_01, "Gully Pond", "Étang du ravin", "Stagno della gola", "Schluchtteich", "Estanque del barranco", "峡谷の池", "沟壑池塘", "溝壑池塘", "Пруд в овраге", "협곡 연못", "Lago da ravina")
    {
        // The pond lies low on the right, the farthest seed high on the left: over to it first while the water
        // still runs downhill, back to the middle, and the lowest seed last on the way to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 10
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddwwwwwwwwwwdddd", // 15
                              "dddddddddddddddddddddddddwwwwwwwwwwwwddd",
                              "dddddddddddddddddddddddddwwwwwwwwwwwwddd",
                              "dddddddddddddddddddddddddwwwwwwwwwwwwddd",
                              "ddddddddddddddddddddddddddwwwwwwwwwwdddd",
                              "dddddddddddddddddddddddddddddd1ddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddBddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "ddddddddddddddddddddddddAddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddCddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddd######dddd#######ddd",
                              "dddddddddddddddddddd######d2dd#######ddd",
                              "dddddddddddddddddddd#...............#ddd", // 50
                              "dddddddddddddddddddd#.P.............#ddd",
                              "dddddddddddddddddddd#.............G.#ddd",
                              "dddddddddddddddddddd#...............#ddd",
                              "dddddddddddddddddddd#......I........#ddd",
                              "dddddddddddddddddddd#...............#ddd", // 55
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
        level.stroke(70, {level.at('1'), level.at('B', 0, -3), level.at('A', 0, -3), level.at('C', 0, -3),
                          level.at('2'), level.at('2', 0, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door"});
        return level.design();
    }
} // namespace PondleContent
