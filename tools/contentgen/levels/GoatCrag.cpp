// Goat Crag, the first pack of the second content item: water that must be led the long way round, from the
// highest seed down.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // Builds three hand-drawn levels in which water is led from a pond past three seeds into a
    // walled cave. Each body passes a 40 by 60 character map to its own LevelSketch, then looks
    // marker letters up with at() to place the goal, the portal and the stars and to lay the
    // stroke along the route its notes describe. Positions therefore come from the map: shift a
    // letter and whatever is built on it shifts too. The bodies share no state, and the same
    // letter stands on a different cell in another map. design() comes last, once the sketch has
    // been filled.
    PONDLE_LEVEL(goat_01)
    {
        // The pond sits high on the right and the farthest seed high on the left: the nearest seed is lower, and
        // water that went there first could not climb back. Across to the far seed, back to the near one, then
        // down through the lowest seed to the cave in the hillside.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddddddddddddddwwwwwwwwwdd",
                              "ddddddddddddddddddddddddddddwwwwwwwwwwwd",
                              "ddddddddddddddddddddddddddddwwwwwwwwwwwd",
                              "ddddddddddddddddddddddddddddwwwwwwwwwwwd",
                              "dddddddddddddddddddddddddddddwwwwwwwwwdd", // 10
                              "ddddddddddddddddddddddddddddddddd1dddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddBddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "ddddddddddddddddddddddddAddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddCddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "#####dddd#####dddddddddddddddddddddddddd",
                              "#####d2dd#####dddddddddddddddddddddddddd",
                              "#............#dddddddddddddddddddddddddd", // 40
                              "#.........P..#dddddddddddddddddddddddddd",
                              "#............#dddddddddddddddddddddddddd",
                              "#............#dddddddddddddddddddddddddd",
                              "#.G..........#dddddddddddddddddddddddddd",
                              "#............#dddddddddddddddddddddddddd", // 45
                              "#.....I......#dddddddddddddddddddddddddd",
                              "#............#dddddddddddddddddddddddddd",
                              "##############dddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 50
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        // P is in column 10 while the opening ends at column 8, so the portal stands under the
        // solid part of the roof and not below the opening.
        level.portal("GoalPortal", level.at('P'));
        // The stars are the seeds the notes speak of. Their numbers follow the letters and not the
        // order of the visit: Star1 on row 20 is passed before Star0 on row 26, because B is the
        // higher of the two.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The offsets are added to the marker's cell, with rows counted downward as in the map. B
        // is on row 20, so -3 bends the stroke on row 17, just above the seed, and +4 carries it
        // from 2 on row 39 to row 43, inside the cave. The points fall steadily through rows 11,
        // 17, 23, 30, 39 and 43. Visiting A before B would mean climbing from row 23 back to row
        // 17. Marker 1 touches the pond's lowest row, so the first cut there lets the water out.
        level.stroke(70, {level.at('1'), level.at('B', 0, -3), level.at('A', 0, -3), level.at('C', 0, -3),
                          level.at('2'), level.at('2', 0, 4)});
        // Written by hand, so it has to be kept in step with the map. The other two levels add
        // rock for the ledges across their routes; here '#' forms just the cave and the bottom
        // rows, and rock is not listed.
        level.uses({"water", "dirt", "seed_water", "generator", "door"});
        return level.design();
    }

    // The ledge fills columns 0 to 30 of rows 26 and 27 and leaves a dirt gap in columns 31 to 39.
    // A on row 20 lies above it, B on row 34 and C on row 40 below, so the downhill order is A,
    // gap, B, C. Drawing the ledge on to column 39 would cut B, C and the cave off from the pond.
    PONDLE_LEVEL(goat_02)
    {
        // A stone ledge runs under the left seed and opens only at the far right: the lowest seeds lie under it, so
        // the water goes along the ledge to its end, down the gap and back under it.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddwwwwwwwwwwdddddddddddddd",
                              "dddddddddddddddwwwwwwwwwwwwddddddddddddd",
                              "dddddddddddddddwwwwwwwwwwwwddddddddddddd",
                              "dddddddddddddddwwwwwwwwwwwwddddddddddddd", // 10
                              "ddddddddddddddddwwwwwwwwwwdddddddddddddd",
                              "dddddddddddddddddddd1ddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddAddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "###############################ddddgdddd",
                              "###############################ddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddddddBddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddCddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "dddddddddddddddddddddd######dddd######dd",
                              "dddddddddddddddddddddd######d2dd######dd",
                              "dddddddddddddddddddddd#..............#dd",
                              "dddddddddddddddddddddd#.P............#dd",
                              "dddddddddddddddddddddd#..............#dd", // 50
                              "dddddddddddddddddddddd#............G.#dd",
                              "dddddddddddddddddddddd#..............#dd",
                              "dddddddddddddddddddddd#..............#dd",
                              "dddddddddddddddddddddd#......I.......#dd",
                              "dddddddddddddddddddddd#..............#dd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        // The sides are swapped compared with goat_01: the portal is near the left wall in column
        // 24 and G near the right wall in column 35, both clear of the opening.
        level.portal("GoalPortal", level.at('P'));
        // Here the letters do match the order of the visit, from row 20 down to rows 34 and 40.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // Lowercase 'g' is a different marker from the goal's 'G': it is a turning point in the
        // gap, carries no star and so takes no offset. It is what keeps the stroke off the stone.
        // A straight line from above A, column 8 row 17, to above B, column 34 row 31, would cross
        // row 26 near column 25, in the middle of the ledge. With 'g' in column 35 the points run
        // through rows 12, 17, 26, 31, 37, 47 and 51.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('g'), level.at('B', 0, -3),
                          level.at('C', 0, -3), level.at('2'), level.at('2', 0, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock"});
        return level.design();
    }

    // The first ledge covers columns 0 to 32 of rows 18 and 19, the second columns 7 to 39 of rows
    // 31 and 32, so the gaps are columns 33 to 39 and 0 to 6. They share no column: water dropping
    // straight through the first gap lands on the second ledge and must travel left, past B.
    // Bringing the gaps into line would open a way down that misses that seed.
    PONDLE_LEVEL(goat_03)
    {
        // Two stone ledges cross the crag, each open at the other end: the water runs out along the top to the far
        // right seed, down the gap, all the way back left under the first ledge, down its gap and out right to the
        // lowest seed before it turns back to the cave. A seed under a ledge cannot be reached from above it.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "ddddwwwwwwwwwwdddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwwwddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwwwddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwwwddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwwwddddddddddddddddddddddddd", // 10
                              "ddddwwwwwwwwwwdddddddddddddddddddddddddd",
                              "ddddddddd1dddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddddddAddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "#################################ddddddd",
                              "#################################ddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "ddddddddddddddddddddddddddddddddddddgddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddBdddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "ddddddd#################################",
                              "ddddddd#################################",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddhdddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "ddddddddddddddddddddddddddddddddCddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dd#######dddd####ddddddddddddddddddddddd", // 45
                              "dd#######d2dd####ddddddddddddddddddddddd",
                              "dd#.............#ddddddddddddddddddddddd",
                              "dd#..........P..#ddddddddddddddddddddddd",
                              "dd#.............#ddddddddddddddddddddddd",
                              "dd#.............#ddddddddddddddddddddddd", // 50
                              "dd#.G...........#ddddddddddddddddddddddd",
                              "dd#.............#ddddddddddddddddddddddd",
                              "dd#......I......#ddddddddddddddddddddddd",
                              "dd#.............#ddddddddddddddddddddddd",
                              "dd###############ddddddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        // The opening ends at column 12 and P is in column 13, so widening the opening by a single
        // column to the right would put the portal directly beneath it.
        level.portal("GoalPortal", level.at('P'));
        // One seed lies in each band of dirt: A on row 14 above the first ledge, B on row 27
        // between the two, C on row 41 below the second. That spread is what makes the water run
        // the full width of the crag on each pass.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // 'g' and 'h' are turning points just below the two gaps, on rows 21 and 35, and both are
        // needed. Without 'g' the line from above A to above B would cross row 18 near column 18,
        // inside the first ledge; without 'h' the line from above B to above C would meet row 31
        // at column 19, inside the second. The first leg is nearly level: A on row 14 less 3 gives
        // row 11, one row higher than marker 1 but still below the pond's top on row 6. From there
        // the points descend through rows 21, 24, 35, 38, 46 and 50.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('g'), level.at('B', 0, -3), level.at('h'),
                          level.at('C', 0, -3), level.at('2'), level.at('2', 0, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock"});
        return level.design();
    }
} // namespace PondleContent
