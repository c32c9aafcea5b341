// The challenge list's extra level, which its laser button opens by its path.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    PONDLE_LEVEL(mining_lazer)
    {
        // A mine cut in long straight shafts: two shelves of stone cross the hill, each open only at one end, so the
        // water that leaves the stone bowl at the top must be led left to the first seed, across and down past the
        // second to the far end of the lower shelf, and back under it past the third to the lid of the goal's
        // chamber. A drain waits in a hollow low on the right for water that is let run everywhere.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddddddddddd##wwwwwwwww##d",
                              "dddddddddddddddddddddddddd##wwwwwwwww##d",
                              "dddddddddddddddddddddddddd##wwwwwwwww##d",
                              "dddddddddddddddddddddddddd##wwwwwwwww##d",
                              "dddddddddddddddddddddddddd##wwwwwwwww##d", // 10
                              "dddddddddddddddddddddddddd##wwwwwwwww##d",
                              "dddddddddddddddddddddddddd##wwwwwwwww##d",
                              "dddddddddddddddddddddddddd##d1#########d",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddd2ddddddddddddd", // 15
                              "ddddddAddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "##################################dddddd", // 20
                              "##################################dddddd",
                              "ddddddddddddddddddddddddddddddddddd3dddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddddddddBddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddd##################################", // 30
                              "dddddd##################################",
                              "ddd4dddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddCddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddddddTddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddd5ddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "d#########dddd###ddddddddddddddddddddddd",
                              "d##............##ddddddddddddddddddddddd", // 45
                              "d##............##ddddddddddddddddddddddd",
                              "d##............##ddddddddddddddddddddddd",
                              "d##...P........##ddddddddddddd###dd###dd",
                              "d##............##ddddddddddddd##....##dd",
                              "d##............##ddddddddddddd##.D..##dd", // 50
                              "d##.........G..##ddddddddddddd##....##dd",
                              "d##............##ddddddddddddd########dd",
                              "d##............##ddddddddddddddddddddddd",
                              "d##.....I......##ddddddddddddddddddddddd",
                              "d##............##ddddddddddddddddddddddd", // 55
                              "d################ddddddddddddddddddddddd",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.drain("Drain", level.at('D'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The lower shafts first, from below the title banner while it still lies over the upper one; the plug
        // last. The second and third seeds stand under the shelves' open ends, where the water falls.
        level.stroke(70, {level.at('4', 0, -7), level.at('B', -6, 4), level.at('B'), level.at('3'),
                          level.at('3', 0, -3)});
        level.stroke(110, {level.at('4', 0, -7), level.at('4'), level.at('C'), level.at('C', 8, 4), level.at('T'),
                           level.at('5')});
        level.stroke(200, {level.at('5'), level.at('5', 0, 5)});
        level.stroke(240, {level.at('2'), level.at('A', 1, 0), level.at('A', 2, 3), level.at('3', 0, -6),
                           level.at('3')});
        level.stroke(330, {level.at('1'), level.at('2')});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain"});
        return level.design();
    }
} // namespace PondleContent
