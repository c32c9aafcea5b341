// The Artist's Yard, the sandbox pack of the first content item: its live level is a yard without a goal to
// dig and pour in while the player picks a level, and its levels are played like any other.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // Builds the levels of a sandbox pack, each one drawn as 60 rows of 40 characters and
    // completed by calls that place things on the drawing. Letters and digits in a drawing are
    // markers: at() turns one into a cell, optionally moved by an offset, so a thing follows its
    // letter when the letter is moved. Cells are finer than characters, two to a character each
    // way, so an offset of -3 is a row and a half up. The sketch has to exist before at() can be
    // asked, and design() comes last because it hands over the finished level.
    PONDLE_LEVEL(artist_canvas)
    {
        // No portal, no seeds: the level under the pack's level select, for digging and pouring and nothing to win.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 5
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 10
                              "........................................",
                              ".......ddddddd.............ddddddd......",
                              "....ddddddddddddd.......ddddddddddddd...",
                              ".ddddddddddddddddddd.ddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddwwwwwwwwwwddddddddddddddddddddddddd",
                              "ddddwwwwwwwwwwwwdddddddddddddddddddddddd",
                              "ddddwwwwwwwwwwwwdddddddddddddddddddddddd",
                              "ddddwwwwwwwwwwwwdddddddddddddddddddddddd",
                              "dddddwwwwwwwwwwddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddwwwwwwwwwwddddd",
                              "ddddddddddddddddddddddddwwwwwwwwwwwwdddd", // 25
                              "ddddddddddddddddddddddddwwwwwwwwwwwwdddd",
                              "ddddddddddddddddddddddddwwwwwwwwwwwwdddd",
                              "dddddddddddddddddddddddddwwwwwwwwwwddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddd######ddddddddddddddddd",
                              "ddddddddddddddddd######ddddddddddddddddd", // 35
                              "ddddddddddddddddd######ddddddddddddddddd",
                              "ddddddddddddddddd######ddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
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
                          "snow");
        // Its hint shows a first dig: the upper pond let down towards the lower one.
        level.stroke(60, {Cell{20, 42}, Cell{40, 52}, Cell{50, 48}});
        // The list is written by hand, apart from the drawing and the calls above it, so a new
        // material in the sketch has to be added here as well. This yard needs three names: water
        // for the two ponds, dirt for the ground, and rock for the block in rows 34 to 37 and the
        // floor in rows 56 to 59.
        level.uses({"water", "dirt", "rock"});
        // The design leaves here with no goal, portal or star placed on it, unlike the played
        // levels below. Code that handles a level's design must therefore cope with one that has
        // none of them.
        return level.design();
    }

    // The cave is a closed stone box with one way in, a shaft of dirt four columns wide through
    // its roof: columns 12 to 15, counted from 0, in rows 47 and 48. The marker 2 stands in that
    // shaft. Widening the box or moving the shaft means moving the marker too, or the hint would
    // end against stone. Rows are numbered as in the comments beside the sketch.
    PONDLE_LEVEL(artist_01)
    {
        // A pond in the middle of the right side: down to the near seed, far left to the second, and back to the
        // lowest on the way to the cave. Nearest first, the far left seed would be uphill.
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
                              "ddddddddddddddddddddddddddddwwwwwwwwwwdd", // 20
                              "dddddddddddddddddddddddddddwwwwwwwwwwwwd",
                              "dddddddddddddddddddddddddddwwwwwwwwwwwwd",
                              "dddddddddddddddddddddddddddwwwwwwwwwwwwd",
                              "ddddddddddddddddddddddddddddwwwwwwwwwwdd",
                              "dddddddddddddddddddddddddddddddd1ddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddAddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "ddddddBddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddCddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddd#######dddd####dddddddddddddddddddd",
                              "ddddd#######d2dd####dddddddddddddddddddd",
                              "ddddd#.............#dddddddddddddddddddd",
                              "ddddd#.P...........#dddddddddddddddddddd", // 50
                              "ddddd#.............#dddddddddddddddddddd",
                              "ddddd#...........G.#dddddddddddddddddddd",
                              "ddddd#.............#dddddddddddddddddddd",
                              "ddddd#.......I.....#dddddddddddddddddddd",
                              "ddddd#.............#dddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        // The portal stands at P in row 50, inside the cave with the goal, so the stone that keeps
        // the water out shuts the portal in as well.
        level.portal("GoalPortal", level.at('P'));
        // The stars are numbered here in the order the hint reaches them: A in row 30, B in row
        // 36, C in row 44. Each lies lower than the last, so water that has passed one can still
        // run on to the next.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The hint's path has six points, each lower than the one before, as running water needs.
        // It starts at 1 in row 25, just under the pond, and an offset of -3 cells puts it a row
        // and a half above each seed: rows 28.5, 34.5 and 42.5. So the water arrives from above
        // the seeds. The last point is 4 cells below the marker 2, two rows down from row 48 to
        // row 50; the cave is open from row 49, so the dig surely breaks through.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3),
                          level.at('2'), level.at('2', 0, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door"});
        return level.design();
    }

    // The frame is stone two characters thick. Its top bar, rows 18 and 19, leaves columns 10 to
    // 13 free, and its bottom bar, rows 34 and 35, leaves columns 25 to 28 free. Both gaps are as
    // wide as the shaft into the cave, four characters. The way through the frame therefore runs
    // from its upper left to its lower right, and closing either gap would leave the seed at B out
    // of the water's reach or the water shut in with it.
    PONDLE_LEVEL(artist_02)
    {
        // A stone frame hangs in the yard, open only at its top left and its bottom right corners: past it to the far
        // left seed, in at the top corner to the seed in the picture, out at the bottom corner to the lowest and back
        // to the cave. Straight from the pond, the seed in the picture lies behind the stone.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddddddddddddwwwwwwwwwwddd",
                              "ddddddddddddddddddddddddddwwwwwwwwwwwwdd",
                              "ddddddddddddddddddddddddddwwwwwwwwwwwwdd",
                              "ddddddddddddddddddddddddddwwwwwwwwwwwwdd",
                              "ddddddddddddddddddddddddddwwwwwwwwwwwwdd", // 10
                              "dddddddddddddddddddddddddddwwwwwwwwwwddd",
                              "ddddddddddddddddddddddddddddddd1dddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "ddddAddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddd##dddd#################ddddddddd",
                              "dddddddd##dddd#################ddddddddd",
                              "dddddddd##ddddddddddddddddddd##ddddddddd", // 20
                              "dddddddd##ddgdddddddddddddddd##ddddddddd",
                              "dddddddd##ddddddddddddddddddd##ddddddddd",
                              "dddddddd##ddddddddddddddddddd##ddddddddd",
                              "dddddddd##ddddddddddddddddddd##ddddddddd",
                              "dddddddd##ddddddddddddddddddd##ddddddddd", // 25
                              "dddddddd##ddddddddddddddddddd##ddddddddd",
                              "dddddddd##dddddddddBddddddddd##ddddddddd",
                              "dddddddd##ddddddddddddddddddd##ddddddddd",
                              "dddddddd##ddddddddddddddddddd##ddddddddd",
                              "dddddddd##ddddddddddddddddddd##ddddddddd", // 30
                              "dddddddd##ddddddddddddddddddd##ddddddddd",
                              "dddddddd##ddddddddddddddddddd##ddddddddd",
                              "dddddddd##ddddddddddddddddddd##ddddddddd",
                              "dddddddd#################dddd##ddddddddd",
                              "dddddddd#################dddd##ddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddhdddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddCdddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddd###dddd########ddddddddddddddd",
                              "dddddddddd###d2dd########ddddddddddddddd",
                              "dddddddddd#.............#ddddddddddddddd",
                              "dddddddddd#..........P..#ddddddddddddddd", // 50
                              "dddddddddd#.............#ddddddddddddddd",
                              "dddddddddd#.G...........#ddddddddddddddd",
                              "dddddddddd#.............#ddddddddddddddd",
                              "dddddddddd#......I......#ddddddddddddddd",
                              "dddddddddd###############ddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        // This is the seed inside the frame, in row 27, with stone above it in rows 18 and 19 and
        // below it in rows 34 and 35. The other two lie outside: A to the left in row 16, above
        // the top bar, and C in row 42, below the bottom bar.
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // Two points are there for the frame alone: g, two rows under the gap in the top bar, and
        // h, two rows under the gap in the bottom bar. Without them nothing would tie the path to
        // the gaps. The small g is a waypoint and not the capital G of the goal, so the case of a
        // marker matters. The rows still fall from point to point: 12, 14.5, 21, 25.5, 37, 40.5,
        // 48 and 50.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('g'), level.at('B', 0, -3), level.at('h'),
                          level.at('C', 0, -3), level.at('2'), level.at('2', 0, 4)});
        // Rock is named here for the frame, which the player has to get around and cannot dig; a
        // change that took the stone out of the sketch would leave this entry without its reason.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock"});
        return level.design();
    }

    // The gaps alternate from side to side. The upper frame, rows 15 to 25, lets water in at
    // columns 20 to 23 and out at columns 31 to 34. The lower frame, rows 29 to 40, has a top bar
    // that stops at column 18, so water enters on its right, and leaves at columns 4 to 7. Each
    // seed inside a frame lies between its two gaps, so the way through leads past it. Mirroring
    // one frame without the other would break this zigzag.
    PONDLE_LEVEL(artist_03)
    {
        // Two stone frames hang one under the other, each open at two opposite corners: the water goes in at the top
        // of the upper one to its seed, out at its foot, in at the top of the lower one to the next, out at its foot
        // to the lowest seed and over to the cave. No straight way from the pond passes a frame.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddwwwwwwwwwwddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwwdddddddddddddddddddddddddd", // 10
                              "dddwwwwwwwwwwddddddddddddddddddddddddddd",
                              "dddddddddddd1ddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddedddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddd##dddd##############dd", // 15
                              "dddddddddddddddddd##dddd##############dd",
                              "dddddddddddddddddd##dddddddddddddddd##dd",
                              "dddddddddddddddddd##dgdddddddddddddd##dd",
                              "dddddddddddddddddd##dddddddddddddddd##dd",
                              "dddddddddddddddddd##dddddddddddddddd##dd", // 20
                              "dddddddddddddddddd##dddddddddddddddd##dd",
                              "dddddddddddddddddd##dddddddAdddddddd##dd",
                              "dddddddddddddddddd##dddddddddddddddd##dd",
                              "dddddddddddddddddd#############dddd###dd",
                              "dddddddddddddddddd#############dddd###dd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddhdddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dd#################dddkddddddddddddddddd",
                              "dd#################ddddddddddddddddddddd", // 30
                              "dd##ddddddddddddddddddd##ddddddddddddddd",
                              "dd##ddddddddddddddddddd##ddddddddddddddd",
                              "dd##ddddddddddddddddjdd##ddddddddddddddd",
                              "dd##ddddddddddddddddddd##ddddddddddddddd",
                              "dd##ddddddddddddddddddd##ddddddddddddddd", // 35
                              "dd##ddddddddddddddddddd##ddddddddddddddd",
                              "dd##ddndddddBdddddddddd##ddddddddddddddd",
                              "dd##ddddddddddddddddddd##ddddddddddddddd",
                              "dd##dddd#################ddddddddddddddd",
                              "dd##dddd#################ddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddmdddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "ddddddddddddddCddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddd##dddd##########dd",
                              "dddddddddddddddddddddd##d2dd##########dd", // 50
                              "dddddddddddddddddddddd#....P.........#dd",
                              "dddddddddddddddddddddd#..............#dd",
                              "dddddddddddddddddddddd#............G.#dd",
                              "dddddddddddddddddddddd#.I............#dd",
                              "dddddddddddddddddddddd################dd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        // B shares row 37 with the waypoint n, to its left. The path comes to B a row and a half
        // above it and then sinks to n, so the water passes over the seed on its way to the gap in
        // the foot of the frame.
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // This path needs thirteen points because it bends at every gap. The pair e and g leads
        // through the top of the upper frame and h out of its foot; k and j lead into the lower
        // frame, n and m out of it. The rows go 12, 13, 18, 20.5, 27, 29, 33, 35.5, 37, 42, 44.5,
        // 50 and 52, never back up. A point moved above the one before it would ask the water to
        // climb.
        level.stroke(70, {level.at('1'), level.at('e'), level.at('g'), level.at('A', 0, -3), level.at('h'),
                          level.at('k'), level.at('j'), level.at('B', 0, -3), level.at('n'), level.at('m'),
                          level.at('C', 0, -3), level.at('2'), level.at('2', 0, 4)});
        // The names match those of the level before, since both are built from the same things:
        // dirt, stone, one pond, three seeds and a cave. What makes this level harder is the shape
        // of the stone, not a new material.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock"});
        return level.design();
    }
} // namespace PondleContent
