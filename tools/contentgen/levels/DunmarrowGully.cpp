// Dunmarrow Gully, the second pack of the first content item: a pond halfway down the gully.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // Builds three gully puzzles, each from a character sketch 40 columns wide and 60 rows deep,
    // and returns each one as a finished design. The sketch holds the terrain and also
    // single-letter markers, and `at()` turns a marker into the position handed to the goal,
    // portal, stars and stroke, so moving a letter moves whatever is tied to it. Each marker
    // stands once in its sketch, which keeps that lookup unambiguous. The stroke links the pond,
    // the seeds (the stars in the calls) and the gap in the cave roof, in the order that makes the
    // puzzle work. The levels share no state.
    PONDLE_LEVEL(dunmarrow_01)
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
        // Both markers lie inside the cave, 'I' on row 54 and 'G' on row 52. 'I' shares column 27
        // with '2', the marker in the roof gap, so water coming through the gap arrives right
        // above it. If the gap moves sideways, 'I' has to move with it to keep that line.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        // 'P' is near the left wall of the cave and 'G' near the right, with the roof gap between
        // them.
        level.portal("GoalPortal", level.at('P'));
        // The star numbers follow the letters and not the route: the stroke reaches B, which is
        // Star1, before A, which is Star0. Swapping the letters to make the numbers match would
        // also swap the stroke's points, since both look up the same markers.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The points are the route in order. Taking the offsets as sketch rows counted downwards,
        // -3 puts the seed points on rows 25, 33 and 41, above seeds on rows 28, 36 and 44. The
        // path then runs 20, 25, 33, 41, 49, 53 and never climbs. With A before B it would have to
        // rise from row 33 to row 25. The last point carries the path through the gap: '2' is
        // still in the roof on row 49, and the open cave starts on row 50.
        level.stroke(70, {level.at('1'), level.at('B', 0, -3), level.at('A', 0, -3), level.at('C', 0, -3),
                          level.at('2'), level.at('2', 0, 4)});
        // "water" is both in this list and the substance named in the goal, so a change of the
        // goal's substance touches both places.
        level.uses({"water", "dirt", "seed_water", "generator", "door"});
        // The design is taken last, once the goal, portal, stars, stroke and list have all been
        // given to the sketch, so a new piece belongs above this line.
        return level.design();
    }

    // The pond fills rows 22 to 27 and the shelf rows 29 and 30, with one row of 'd' between them.
    // The shelf spans columns 10 to 30 and the pond columns 14 to 25, so stone reaches past the
    // water at both ends and a hole straight down from the pond meets rock. Keep that overlap when
    // moving either one. When editing a row, replace characters and don't insert them, or every
    // cell to the right shifts by a column.
    PONDLE_LEVEL(dunmarrow_02)
    {
        // The pond rests on a stone shelf halfway down the gully: out over its left end to the first seed, under the
        // shelf across to the far right one, back left to the lowest and along to the cave. Nearest first, the right
        // seed would come last, above the water.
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
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddwwwwwwwwwwddddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd",
                              "ddddddddddddd1wwwwwwwwwwwwdddddddddddddd", // 25
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd",
                              "dddddddddddddddwwwwwwwwwwddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddd#####################ddddddddd",
                              "dddddddddd#####################ddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddAdddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddddddddBddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddCdddddddddddddddddddddddddddddddddd", // 45
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddd#dddd##########ddddddd",
                              "dddddddddddddddddd#d2dd##########ddddddd",
                              "dddddddddddddddddd#.............#ddddddd", // 50
                              "dddddddddddddddddd#..........P..#ddddddd",
                              "dddddddddddddddddd#.............#ddddddd",
                              "dddddddddddddddddd#.G...........#ddddddd",
                              "dddddddddddddddddd#......I......#ddddddd",
                              "dddddddddddddddddd###############ddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        // Here the roof gap is above 'G' and not 'I': '2' and 'G' share column 20, while 'I' is
        // five columns to the right on row 54. Water that drops in therefore has to spread along
        // the cave to reach 'I'.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        // The cave is mirrored against dunmarrow_01: 'P' is towards the right wall and 'G' towards
        // the left.
        level.portal("GoalPortal", level.at('P'));
        // In this level the letters do match the route, so Star0, Star1 and Star2 are also the
        // first, second and third seed on the stroke.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // '1' touches the pond's left edge in column 13, three columns in from the shelf's end, so
        // the path must first go left past column 10. With the offsets read as rows, the points
        // lie on rows 25, 30, 36, 42, 49 and 53. The leg from A's point (column 3, row 30) to B's
        // (column 36, row 36) is tight: a straight line is at about row 31.3 in column 10, barely
        // under the shelf's lower row 30. Raising A's marker by a row or two would run that leg
        // into the stone.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3),
                          level.at('2'), level.at('2', 0, 4)});
        // "rock" joins the five names used by dunmarrow_01, in the level where a stone shelf first
        // stands across the way down.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock"});
        // Everything above must be in place before this call, because its result is what the level
        // hands back.
        return level.design();
    }

    // The shelf on rows 13 and 14 runs from column 20 to the last column, so the left end is the
    // one way past it. The gate fills columns 22 and 23 from row 45 down to row 55 and stands on
    // the solid rock of row 56, which leaves no path beneath it. Two columns of 'd' separate it
    // from the cave wall in column 26. Shortening the gate at the bottom would open a way under
    // it, and lowering its top would weaken the need to go over.
    PONDLE_LEVEL(dunmarrow_03)
    {
        // The pond's shelf reaches the right wall and a stone gate stands before the cave: off the shelf's end to the
        // near seed, back under the shelf to the far right one, across to the far left and over the gate into the
        // cave. The gate keeps out any water that reaches the floor first.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddddddddddwwwwwwwwwwddddd",
                              "ddddddddddddddddddddddddwwwwwwwwwwwwdddd",
                              "ddddddddddddddddddddddddwwwwwwwwwwwwdddd",
                              "ddddddddddddddddddddddd1wwwwwwwwwwwwdddd",
                              "ddddddddddddddddddddddddwwwwwwwwwwwwdddd", // 10
                              "dddddddddddddddddddddddddwwwwwwwwwwddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddd####################",
                              "dddddddddddddddddddd####################",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddAddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddgdddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddddddBddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddCddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddhdddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddd##dddddddddddddddd", // 45
                              "dddddddddddddddddddddd##dddddddddddddddd",
                              "dddddddddddddddddddddd##dddddddddddddddd",
                              "dddddddddddddddddddddd##dd#dddd########d",
                              "dddddddddddddddddddddd##dd#d2dd########d",
                              "dddddddddddddddddddddd##dd#.........G.#d", // 50
                              "dddddddddddddddddddddd##dd#....P......#d",
                              "dddddddddddddddddddddd##dd#...........#d",
                              "dddddddddddddddddddddd##dd#...........#d",
                              "dddddddddddddddddddddd##dd#.I.........#d",
                              "dddddddddddddddddddddd##dd#############d", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        // The capital 'G' here is the goal's marker in the cave on row 50, while the small 'g' on
        // row 20 is a stroke point under the shelf. The lookup depends on the case, so mixing them
        // up would put the goal out in the dirt. 'I' is directly below '2' again, both in column
        // 28.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        // 'P' lies between the roof gap and 'G', so unlike in the other two levels both are on the
        // same side of the gap.
        level.portal("GoalPortal", level.at('P'));
        // As in dunmarrow_02, the star numbers match the order in which the stroke passes the
        // seeds.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // Two extra markers bend the route round the stone. 'g' on row 20 holds the path well
        // below the shelf on its way back to the right. 'h' on row 43 lifts it over the gate,
        // whose top is row 45: a straight line from C's point (column 4, row 32) to '2' (column
        // 28, row 49) would be at about row 45.5 in column 23, inside the gate. With the offsets
        // read as rows, the points still only descend: 9, 15, 20, 24, 32, 43, 49, 53.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('g'), level.at('B', 0, -3),
                          level.at('C', 0, -3), level.at('h'), level.at('2'), level.at('2', 0, 4)});
        // The same six names as dunmarrow_02, since the gate is drawn with the same '#' cells as
        // the shelf and brings in nothing new.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock"});
        // 'g' and 'h' reach the design only through the stroke, so removing either point there
        // leaves its letter in the sketch with no use.
        return level.design();
    }
} // namespace PondleContent
