// Orsolo Shore, the second pack of the second content item: a zigzag down the shore.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // Builds three levels in which a pond at the top has to be led down through dirt, past three
    // seeds and into a cave at the bottom. The body of a level draws a map of 60 rows by 40
    // columns, gives it to one local LevelSketch, adds the goal, portal, stars, route and feature
    // list to that sketch and returns its design. Single characters on the map serve as named
    // positions, so moving a mark on the map also moves whatever is placed through it. The second
    // and third maps put stone in the way, and their routes need extra marks to get round it.
    PONDLE_LEVEL(orsolo_01)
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
        // P is at column 36, while the gap in the cave roof spans columns 29 to 32, so the portal
        // stands clear of the falling water.
        level.portal("GoalPortal", level.at('P'));
        // The letters follow the order in which the route takes the seeds: A at row 20, B at row
        // 27 and C at row 36, each lower than the one before. Going from A to the nearer C first
        // would leave B nine rows higher up, where water can no longer run.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The route starts at 1, one row under the pond's lowest water, so the pond opens at once
        // and the water follows the stroke. An offset of -3 rows puts the turning points above the
        // seeds, and +4 carries the end through the door into the open cave. The points lie at
        // rows 11, 17, 24, 33, 46 and 50. Every leg has to go down like this: the longest one,
        // from A to B, drops only 7 rows over 31 columns, so lowering A or raising B by much would
        // stop the flow.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3),
                          level.at('2'), level.at('2', 0, 4)});
        // The list is written by hand next to the map, so a new material or object in the level
        // has to be entered here too.
        level.uses({"water", "dirt", "seed_water", "generator", "door"});
        // The design is taken from the sketch as it stands at this point, so any new piece has to
        // be added above.
        return level.design();
    }

    // The groyne fills columns 17 and 18 from row 5 to row 26 and parts the pond and A on the
    // right from B on the left. Only the dirt from row 27 down joins the two sides, so the route
    // has to cross there and still stay high enough to pass over B at row 33. Making the groyne
    // longer eats into that band of a few rows.
    PONDLE_LEVEL(orsolo_02)
    {
        // A groyne of stone hangs down the middle of the shore: the near seed on the right first, then under the
        // groyne's foot to the far left one, and back right to the lowest before the cave. Taken nearest first, the
        // far left seed comes last and lies uphill of the right one.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "ddddddddddddddddd##ddddddddddddddddddddd", // 5
                              "ddddddddddddddddd##dddddddwwwwwwwwwwdddd",
                              "ddddddddddddddddd##ddddddwwwwwwwwwwwwddd",
                              "ddddddddddddddddd##ddddddwwwwwwwwwwwwddd",
                              "ddddddddddddddddd##ddddddwwwwwwwwwwwwddd",
                              "ddddddddddddddddd##ddddddwwwwwwwwwwwwddd", // 10
                              "ddddddddddddddddd##dddddddwwwwwwwwwwdddd",
                              "ddddddddddddddddd##ddddddddddd1ddddddddd",
                              "ddddddddddddddddd##ddddddddddddddddddddd",
                              "ddddddddddddddddd##ddddddddddddddddddddd",
                              "ddddddddddddddddd##ddddddddddddddddddddd", // 15
                              "ddddddddddddddddd##ddddddddddddddddddddd",
                              "ddddddddddddddddd##ddddddddddddddddddddd",
                              "ddddddddddddddddd##ddddddddddddddddddddd",
                              "ddddddddddddddddd##ddddddddddddddddddddd",
                              "ddddddddddddddddd##ddddddddddddddddAdddd", // 20
                              "ddddddddddddddddd##ddddddddddddddddddddd",
                              "ddddddddddddddddd##ddddddddddddddddddddd",
                              "ddddddddddddddddd##ddddddddddddddddddddd",
                              "ddddddddddddddddd##ddddddddddddddddddddd",
                              "ddddddddddddddddd##ddddddddddddddddddddd", // 25
                              "ddddddddddddddddd##ddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddgdddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddBddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddCdddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "dddddddddddd###dddd########ddddddddddddd",
                              "dddddddddddd###d2dd########ddddddddddddd",
                              "dddddddddddd#.............#ddddddddddddd",
                              "dddddddddddd#..........P..#ddddddddddddd",
                              "dddddddddddd#.............#ddddddddddddd", // 50
                              "dddddddddddd#.............#ddddddddddddd",
                              "dddddddddddd#.G...........#ddddddddddddd",
                              "dddddddddddd#.............#ddddddddddddd",
                              "dddddddddddd#.......I.....#ddddddddddddd",
                              "dddddddddddd###############ddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "orsolo");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // A, B and C are again numbered in the order of the route, at rows 20, 33 and 41. From A
        // the seed C is 4 columns and 21 rows away and B is 31 columns and 13 rows away, so a
        // player who goes by distance picks C and then has B eight rows above.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The mark g at column 17, row 30 is a bend and places no object. Without it the leg from
        // above A (column 35, row 17) to above B (column 4, row 30) would meet the groyne at about
        // row 24, and the stone reaches down to row 26. From g to B the route is level, since B's
        // row 33 less 3 is also 30, so raising B would turn that leg uphill. Small g and capital G
        // are different marks: G here would send the route into the cave at row 52.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('g'), level.at('B', 0, -3),
                          level.at('C', 0, -3), level.at('2'), level.at('2', 0, 4)});
        // Rock joins the list in this level and the next, where stone stands in the water's way.
        // The first level draws # only for its cave and floor and leaves rock out.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock"});
        return level.design();
    }

    // The hanging groyne fills columns 14 and 15 down to row 35, and its foot at rows 34 and 35
    // reaches left to column 10. The standing one fills columns 21 and 22 from row 44 to the
    // floor. Water therefore has to go below row 35 at the first and above row 44 at the second,
    // which leaves rows 36 to 43 for the whole crossing. Shifting either groyne by a few rows can
    // close that band.
    PONDLE_LEVEL(orsolo_03)
    {
        // Two groynes cut the shore, one hanging from the top with a foot turned back towards the pond and one standing
        // on the floor: down the left to the first seed, under the foot, over the head of the second groyne and down to
        // the cave. Drawn straight, the way from the first seed to the second runs into the foot.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddd##dddddddddddddddddddddddd", // 5
                              "dddwwwwwwwwwdd##dddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwd##dddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwd##dddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwd##dddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwd##dddddddddddddddddddddddd", // 10
                              "dddwwwwwwwwwdd##dddddddddddddddddddddddd",
                              "ddddddd1dddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd", // 15
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd", // 20
                              "ddddAddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd", // 25
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd", // 30
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddddddd##dddddddddddddddddddddddd",
                              "dddddddddd######dddddddddddddddddddddddd",
                              "dddddddddd######dddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddgddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddBdddddddddddddddddddd",
                              "ddddddddddddddddddddddhddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddd##ddddddddddddddddd",
                              "ddddddddddddddddddddd##ddddddddddCdddddd", // 45
                              "ddddddddddddddddddddd##ddddddddddddddddd",
                              "ddddddddddddddddddddd##dd##dddd#########",
                              "ddddddddddddddddddddd##dd##d2dd#########",
                              "ddddddddddddddddddddd##dd#.............#",
                              "ddddddddddddddddddddd##dd#.....P.......#", // 50
                              "ddddddddddddddddddddd##dd#.............#",
                              "ddddddddddddddddddddd##dd#.............#",
                              "ddddddddddddddddddddd##dd#...........G.#",
                              "ddddddddddddddddddddd##dd#..I..........#",
                              "ddddddddddddddddddddd##dd###############", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "orsolo");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        // The roof gap covers columns 27 to 30 and P is at column 31, just one column beside it,
        // so there is little room to move the door to the right.
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        // B is at row 41 between the two groynes, and the route passes over it at row 38, the same
        // row as the bend g. Raising B by even one row would make the water climb after the foot.
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // Two bends steer round the stone. The mark g at column 8, row 38 keeps left of the foot
        // and turns three rows under it; a straight leg from above A to above B would strike the
        // groyne at column 14, near row 31. The mark h at column 22, row 42 passes two rows over
        // the head of the second groyne. The legs from g to B and from h to C are level, at rows
        // 38 and 42, so the marks at the two ends of each have to be moved together.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('g'), level.at('B', 0, -3), level.at('h'),
                          level.at('C', 0, -3), level.at('2'), level.at('2', 0, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock"});
        return level.design();
    }
} // namespace PondleContent
