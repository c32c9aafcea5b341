// Long River, the second half of the main storyline's fourth pack: the river on its way down to the sea, through
// every mechanic the storyline has taught.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // A level is a picture plus markers. Comments below give cells as (column, row), both counted
    // from 0, as in the row numbers beside the strings. Lower-case letters, dots and hashes fill
    // the grid; capitals and digits mark single cells that at() looks up by character. Its
    // optional offset is in cells, with the second number growing downwards. A marker must
    // therefore stand exactly once in its level's grid, and moving it also moves the objects and
    // stroke points that hang on it.
    PONDLE_LEVEL(river_11)
    {
        // The river parts round an island of moss, and a seed waits on each bank, higher than the way under the
        // island: let the pool out at both ends, one stream down each bank, wide of the moss, and bring them together
        // under the island at the last seed; then open the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "ddddddddddddddddwwwwwwwwdddddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd",
                              "dddddddddddddwwwwwwwwwwwwwwddddddddddddd",
                              "dddddddddddddwwwwwwwwwwwwwwddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd", // 10
                              "ddddddddddddddddwwwwwwwwdddddddddddddddd",
                              "ddddddddddddddd1dddddddd3ddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddaaaaaaddddddddddddddddd",
                              "dddddddddddddddaaaaaaaaaaddddddddddddddd",
                              "ddddddddddddddaaaaaaaaaaaadddddddddddddd",
                              "dddddddddddddaaaaaaaaaaaaaaddddddddddddd", // 20
                              "ddddddddddddaaaaaaaaaaaaaaaadddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaaddddddBddddd",
                              "dddddddddddaaaaaaaaaaaaaaaaaaddddddddddd",
                              "dddddddddddaaaaaaaaaaaaaaaaaaddddddddddd",
                              "dddddAdddddaaaaaaaaaaaaaaaaaaddddddddddd", // 25
                              "dddddddddddaaaaaaaaaaaaaaaaaaddddddddddd",
                              "dddddddddddaaaaaaaaaaaaaaaaaaddddddddddd",
                              "dddddddddddaaaaaaaaaaaaaaaaaaddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaadddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaadddddddddddd", // 30
                              "dddddddddddddaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddddaaaaaaaaaaaadddddddddddddd",
                              "dddddddddddddddaaaaaaaaaaddddddddddddddd",
                              "dddddddddddddddddaaaaaaddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddCddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "###########d2dd#########################",
                              "###########dddd#########################", // 45
                              "###.................####################",
                              "###.................####################",
                              "###..............P....##################",
                              "###...................##################",
                              "###.....G.............##################", // 50
                              "###...................##################",
                              "###...................##################",
                              "######................##################",
                              "######......I.........##################",
                              "########################################", // 55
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
        // The left stream passes three rows above its seed, so water comes down onto it: A is at
        // (5, 25) and the point at (5, 22). The moss is widest from column 11 to 28, and the next
        // point, (9, 37), lies below its last row, 34, before the stroke turns inwards. Pulling
        // these points to the right would run the stream into the moss.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('A', 4, 12), level.at('C', 0, -3)});
        // This mirrors the left bank: marker 3 is in column 24 and marker 1 in column 15, under
        // opposite corners of the pool. Both strokes end on the same cell, three rows above C, and
        // that shared end is what joins the two streams.
        level.stroke(110, {level.at('3'), level.at('B', 0, -3), level.at('B', -3, 14), level.at('C', 0, -3)});
        // The start is the meeting point of the two streams, so nothing reaches the cave before
        // this cut. Marker 2 is in the dirt plug of the cave's roof, rows 44 and 45. Starting four
        // rows above it and ending four below, at (12, 48), carries the cut through the plug and
        // into the open cave, whose first row is 46.
        level.stroke(900, {level.at('C', 0, -3), level.at('2', 0, -4), level.at('2'), level.at('2', 0, 4)});
        // The list is written by hand beside the grid and the calls, so a change to either has to
        // be repeated here. The same six names, from water to rock, open the list in each level of
        // this file; what follows them is particular to the level, here the moss cells.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "algae"});
        return level.design();
    }

    // Heights decide this level. The stone ledge under the pool ends at column 16, and the steam
    // fills columns 10 to 15 from row 19 to row 23, so water that turns back to the left after the
    // ledge runs into it. The bowl's left wall rises to row 35 but its right wall only to row 38,
    // so it overflows to the right, on the side of the cave.
    PONDLE_LEVEL(river_12)
    {
        // The sponges soak up the rapids as they rush by, but a breath of steam spoils them, and a pocket of it waits
        // right under the ledge. Let the pool over the ledge's end, down past the sponges wide of the steam, into the
        // stone bowl, where the platinum seed drinks its twelve drops while the bowl fills; what runs over its rim
        // goes on to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dwwwwwwwwwwwwwdddddddddddddddddddddddddd", // 5
                              "dwwwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "dwwwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "dwwwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "dwwwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "dwwwwwwwwwwww1dddddddddddddddddddddddddd", // 10
                              "dwwwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "#################ddddddddddddddddddddddd",
                              "#################ddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddSdddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddvvvvvvdddddddddddddddddddddddd",
                              "ddddddddddvvvvvvdddddddddddddddddddddddd", // 20
                              "ddddddddddvvvvvvdddddddddddddddddddddddd",
                              "ddddddddddvvvvvvdddddddddddddddddddddddd",
                              "ddddddddddvvvvvvdddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddTdddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddd##.......dddddddddddddddddddddd", // 35
                              "ddddddddd##.......dddddddddddddddddddddd",
                              "ddddddddd##.......dd3ddddddddddddddddddd",
                              "ddddddddd##.......##dddddddddddddddddddd",
                              "ddddddddd##.......##dddddddddddddddddddd",
                              "ddddddddd##...X...##dddddddddddddddddddd", // 40
                              "ddddddddd###########dddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "##########################d2dd##########",
                              "##########################dddd##########", // 45
                              "######################..............####",
                              "######################..............####",
                              "######################..........P.....##",
                              "######################................##",
                              "######################...G............##", // 50
                              "######################................##",
                              "########################..............##",
                              "########################..............##",
                              "########################.........I....##",
                              "########################################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "orsolo");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The third argument names the script of a special seed; a plain seed is placed without
        // it. The two sponges sit in the path of the falling water, above the bowl, so they drink
        // from what passes by and not from a standing pool.
        level.star("Star0", level.at('S'), "star_sponge.hs");
        level.star("Star1", level.at('T'), "star_sponge.hs");
        // X is on the bowl's lowest open row, 40, where the first water to arrive collects. The
        // right rim is two rows higher, at row 38, so the seed is already under water when the
        // bowl begins to run over.
        level.star("Star2", level.at('X'), "star_platinum.hs");
        // The first leg is level, from the pool's last column, 13, to column 21, which clears the
        // ledge's end at 16. The stroke then passes three rows above the first sponge and keeps to
        // the right of the steam's last column, 15. Its last point is ten rows below the second
        // sponge, inside the bowl, so the stream is caught there instead of running straight on.
        level.stroke(70, {level.at('1'), level.at('1', 8, 0), level.at('S', -2, -3), level.at('S', 0, 12),
                          level.at('T', 0, -3), level.at('T', -6, 10)});
        // Marker 3 is at (20, 37), just outside the bowl's right wall and one row above that
        // wall's top at row 38. Water can therefore leave this way only after it has filled the
        // bowl to the rim. Starting lower, or moving the marker without the wall, would change how
        // much stays behind for the platinum seed.
        level.stroke(120, {level.at('3'), level.at('3', 4, 8), level.at('2', 0, -4), level.at('2'), level.at('2', 0, 4)});
        // Steam is listed because of the v cells in the grid; no call places it. The two seed
        // names at the end go with the scripts passed to star() above.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "steam", "seed_sponge", "seed_platinum"});
        return level.design();
    }

    // No water lies in this grid at the start: what the level needs comes from the spout at T, in
    // the open chamber of rows 6 to 10. The bowl round M is not drawn either. It exists once the
    // first stroke has dug it, so the shape of that stroke decides how much water can be kept for
    // the big seed.
    PONDLE_LEVEL(river_13)
    {
        // The spring pours only while a finger holds it, and the big seed drinks slowly: water that runs past it
        // is gone before it has drunk its fill. Dig a bowl round the big seed past the first seed, wide of the drain's
        // hollow, and hold the spring; once the big seed has drunk, let the bowl out past the last seed to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "ddddddddddddddddddddddddddd.......dddddd",
                              "ddddddddddddddddddddddddddd...T...dddddd",
                              "ddddddddddddddddddddddddddd.......dddddd",
                              "ddddddddddddddddddddddddddd.......dddddd",
                              "ddddddddddddddddddddddddddd.......dddddd", // 10
                              "dddddddddddddddddddddddddddd1ddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddAdddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddMdddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddd........ddddddd",
                              "ddddddddddddddddddddddddd........ddddddd", // 30
                              "ddddddddddddddddddddddddd........ddddddd",
                              "ddddddddddddddddddddddddd........ddddddd",
                              "ddddddddddddddddddddddddd...D....ddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddCddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "###########################d2dd#########",
                              "###########################dddd#########", // 45
                              "######################..............####",
                              "######################..............####",
                              "######################............P...##",
                              "######################................##",
                              "######################..G.............##", // 50
                              "######################................##",
                              "#########################.............##",
                              "#########################.............##",
                              "#########################.I...........##",
                              "########################################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "orsolo");
        // The spout's cell is also the cell that the hold below presses on. Both look up T, so
        // moving the marker keeps the finger and the spring together.
        level.touchSpout("Spout", level.at('T'), "water", -1);
        // D lies on the lowest row of an open hollow that spans columns 24 to 31 and rows 29 to
        // 33. The hollow is wide enough to catch a stream dug straight down from the spring's
        // chamber, whose columns are 27 to 33, which is why the dug way has to bear left early.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('M'), "star_mega.hs");
        level.star("Star2", level.at('C'));
        // With M at (9, 27), the last four points are (15, 23), (15, 33), (3, 33) and (3, 25):
        // down the right side, along under the seed and up the left. The left arm ends above the
        // seed's own row, so water coming in on the right is held instead of running out. The
        // right arm stays nine columns clear of the drain's hollow, which begins at column 24.
        // Lowering the last point below row 27 would let less water stand round the seed.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('M', 6, -4), level.at('M', 6, 6),
                          level.at('M', -6, 6), level.at('M', -6, -2)});
        // The spring gives nothing without this hold, so the way and the bowl are dug by the
        // stroke before it and the bowl is opened by the stroke after it. Holding before the bowl
        // is ready would spend the water on dirt that leads nowhere.
        level.hold(150, level.at('T'), 600);
        // The outlet begins at (15, 33), the lower right corner of the bowl, so the water drains
        // from the bottom and little is left behind. The same corner is a point of the first
        // stroke; if the bowl is reshaped, change both, or this cut will not meet the water.
        level.stroke(1000, {level.at('M', 6, 6), level.at('C', 0, -3), level.at('2', 0, -4), level.at('2'),
                            level.at('2', 0, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "touch_spout", "seed_mega"});
        return level.design();
    }

    // The wall fills columns 19 and 20 from row 12 to row 40, with dirt below it, so water can
    // change banks only under its foot. The hollow at H is closed by stone on all four sides,
    // which means the ferrying seed cannot be watered there. Its drink has to be waiting at W, on
    // the pool's side, before the seed returns.
    PONDLE_LEVEL(river_14)
    {
        // The little seed ferries through the wall to its hollow in the stone on the far bank, waits there long and
        // comes back to its landing for a moment only. Dig a sump at the landing past the first seed, so that water
        // waits there for it; once it has drunk, let the sump out past the last little seed, under the end of the
        // wall, to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "ddddwwwwwwwwdddddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwddddddddddddddddddddddddddd",
                              "ddddwwwwwwwwdddddddddddddddddddddddddddd", // 10
                              "dddddddd1ddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd", // 15
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddAdddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd", // 20
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##dd###########dddddd",
                              "ddddddddddddddddddd##dd###########dddddd",
                              "ddddddddddddddddddd##dd##.......##dddddd",
                              "ddddddddddddddddddd##dd##.......##dddddd", // 25
                              "ddddddddddddddddddd##dd##...H...##dddddd",
                              "ddddddddddddddddddd##dd##.......##dddddd",
                              "dddddddWddddddddddd##dd##.......##dddddd",
                              "ddddddddddddddddddd##dd###########dddddd",
                              "ddddddddddddddddddd##dd###########dddddd", // 30
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd", // 35
                              "ddddddddddLdddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "##############################d2dd######",
                              "##############################dddd######", // 45
                              "#########################.............##",
                              "#########################.............##",
                              "######################..............P.##",
                              "######################G...............##",
                              "######################................##", // 50
                              "######################................##",
                              "######################..............####",
                              "######################..............####",
                              "######################.........I....####",
                              "########################################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "orsolo");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        // The returned reference is kept because the two lines after it go on configuring this
        // same seed. Finish with it before the next call that places an object: if the sketch
        // holds its objects in a container that grows, a later call could leave the reference
        // dangling.
        PlacedObject& ferry = level.star("Star1", level.at('W'), "star_baby.hs");
        // The list holds the stops apart from the seed's own cell, here just H. W is not repeated
        // in it, since star() has already put the seed there.
        level.teleport(ferry, {level.at('H')}, 1.5f, 4.0f);
        // This property is added by hand, after teleport() has done its part, and is a string like
        // the other property values in this file. The long stay it serves is what makes a passing
        // stream useless: water that has run off by the time the seed lands does not count.
        ferry.properties.push_back({"TeleportWaitTime0", "8"});
        level.star("Star2", level.at('L'), "star_baby.hs");
        // From W at (7, 28) the last points are (15, 26), (7, 32) and (3, 28). The cut comes in
        // from the right, dips four rows under the landing and climbs on the left back to the
        // landing's own height. That dip is the sump: water stops in it and rises towards the
        // seed's cell. Without the climb to row 28 it could not stand that high.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('W', 8, -2), level.at('W', 0, 4),
                          level.at('W', -4, 0)});
        // The outlet starts at (11, 32), on the same row as the sump's lowest point, so the sump
        // can empty instead of just spilling over. It passes two rows above L, closer than the
        // three rows used for plain seeds. On the next leg, from (10, 34) to (26, 48), it crosses
        // column 19 near row 42, under the wall's last row, 40.
        level.stroke(1200, {level.at('W', 4, 4), level.at('L', 0, -2), level.at('L', 16, 12), level.at('2', 0, -4),
                            level.at('2'), level.at('2', 0, 4)});
        // The ferry needs two names here, one for its small size and one for its travelling,
        // because the two come from separate calls above: the script given to star() and the later
        // teleport().
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "seed_baby", "seed_teleport"});
        return level.design();
    }

    // The walls at columns 12 to 13 and 26 to 27 run from the top of the hill down into the rock,
    // so no digging joins the three parts. Water crosses solely by intake and spout: J feeds O,
    // and L feeds Q. The parts therefore work as a chain, and water lost in the first or second
    // one is missing for the later seeds and for the cave.
    PONDLE_LEVEL(river_15)
    {
        // Two walls of stone part the hill in three, and each intake at the foot of one part sends all it takes up to
        // the spout at the top of the next. Lead the pool down past its seed into the first intake, the first spout
        // past the next seed into the second intake, wide of the drain's hollow right under that spout, and the last
        // spout past the last seed to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddd##dddddddddddd##dddddddddddd", // 5
                              "dddwwwwwwddd##d....O.....d##d.....Q....d",
                              "dwwwwwwwwwwd##d..........d##d..........d",
                              "dwwwwwwwwwwd##d..........d##d..........d",
                              "dwwwwwwwwwwd##ddddddd5dddd##ddddddd7dddd",
                              "dddwwwwwwddd##dddddddddddd##dddddddddddd", // 10
                              "ddddd1dddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd", // 15
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd", // 20
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##ddCddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd", // 25
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##ddBddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "ddddddddAddd##dddddddddddd##dddddddddddd", // 30
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd", // 35
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd",
                              "dddddddddddd##dddddddddddd##dddddddddddd", // 40
                              "dddddddddddd##dddddddddddd######d2dd####",
                              "dddddddddddd##dddddddddddd######dddd####",
                              "dddddddddddd##ddddd.......###..........#",
                              "dddddddddddd##ddddd.......###..........#",
                              "dddddddddddd##ddddd.......###.P........#", // 45
                              "dddddddddddd##ddddd.......###..........#",
                              "dddddddddddd##ddddd...D...###.......G..#",
                              "dd.......ddd##.....ddddddd###..........#",
                              "dd.......ddd##.....ddddddd###..........#",
                              "dd.......ddd##.....ddddddd###....I.....#", // 50
                              "dd...J...ddd##..L..ddddddd##############",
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
        // The two names are the addresses the intakes use below. They are matched as plain
        // strings, so renaming a spout here without changing the matching ConnectedSpout0 value
        // would break the link, and the compiler would not notice.
        level.spout("Upper", level.at('O'), "water", 0);
        level.spout("Last", level.at('Q'), "water", 0);
        // An intake is placed as a general object with its own script, not through spout(). J is
        // on the floor of its chamber, row 51, so water entering anywhere from the top row, 48,
        // runs down to it. Its property names the spout at the top of the middle part, not the one
        // above itself.
        PlacedObject& first = level.object("FirstIntake", "spout", "intake.hs", level.at('J'));
        first.properties.push_back({"ConnectedSpout0", "Upper"});
        // The earlier reference is finished with before this one is taken, so nothing depends on
        // whether placing another object moves the first. Keep that order when adding intakes.
        PlacedObject& second = level.object("SecondIntake", "spout", "intake.hs", level.at('L'));
        second.properties.push_back({"ConnectedSpout0", "Last"});
        // The hollow above the drain covers columns 19 to 25, and the middle spout is in column
        // 19. A way dug straight down from that spout's chamber ends in the drain, and whatever
        // goes there never reaches the second intake.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The last point is four rows above the intake, on row 47, the last dirt row over the
        // chamber. The cut ends there because the open chamber below needs no digging.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('J', 0, -4)});
        // Marker 5 is at (21, 9), above the drain's hollow, so the stroke moves left at once: B is
        // in column 16, and so is L. From row 25 the cut goes straight down column 16, three
        // columns from the hollow's edge at 19. Shifting B or L to the right narrows that strip of
        // dirt, and water would break through to the drain.
        level.stroke(110, {level.at('5'), level.at('B', 0, -3), level.at('L', 0, -4)});
        // This last cut leads out of the hill, through the plug at rows 41 and 42. The cave here
        // begins at row 43, higher than in most levels of the file, but the points hang on marker
        // 2 and so follow the plug wherever it is drawn.
        level.stroke(150, {level.at('7'), level.at('C', 0, -3), level.at('2', 0, -4), level.at('2'), level.at('2', 0, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "spout", "drain", "linked_spout"});
        return level.design();
    }

    // Two waters have separate tasks here. The low pool, rows 33 to 38, is spent on the switch: it
    // falls on the coal, rises as steam and is turned back by the ice. The high pool fills the
    // cave. The dome is entered at columns 3 and 4, while the ice and the switch are further
    // right, so the steam has to spread along the low ceiling before it reaches the taller part at
    // columns 7 to 11.
    PONDLE_LEVEL(river_16)
    {
        // The cave's trapdoor opens by a switch high in a dome of stone under ice, above both pools: only steam goes
        // up there, and the ice turns it back into water on the switch. Lead the high pool past its seed onto the
        // trapdoor, dig the steam a chimney from the low pool's top past its seeds into the dome, and let the low
        // pool down onto the coal.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddddddddddwwwwwwwdddddddd",
                              "dddddddddddddddddddddddwwwwwwwwwwwdddddd",
                              "ddddddddddddddddddddddwwwwwwwwwwwwwddddd",
                              "dddddddddddddddddddddddwwwwwwwwwwwdddddd",
                              "dddddddddddddddddddddddddwwwwwwwdddddddd", // 10
                              "ddddddddddddddddddddddddd3dddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "##############dddddddddddddddddddddddddd",
                              "##############dddddddddddddddddddddddddd",
                              "#######iiiii##dddddddddddddddddddddddddd", // 15
                              "#######.....##dddddddddddddddddddddddddd",
                              "#######.....##dddddddddddddddddddddddddd",
                              "#######.....##dddddddddddddddddddddddddd",
                              "##..........##dddddddddddddddddddddddddd",
                              "##.......S..##dddddddddddddddddddddddddd", // 20
                              "###dd#########dddddddddddddddddddddddddd",
                              "###6d#########dddddddddddddddddddddddddd",
                              "###dd#########dddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddFdddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddAddddddddddddd",
                              "ddddddddddEddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddd5ddddddddddddddddddddddddddddddddd",
                              "ddddwwwwwwdddddddddddddddddddddddddddddd",
                              "dddwwwwwwwwddddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwdddddddddddddddddddddddddddd", // 35
                              "ddwwwwwwwwwwdddddddddddddddddddddddddddd",
                              "dddwwwwwwwwddddddddddddddddddddddddddddd",
                              "ddddwwwwwwdddddddddddddddddddddddddddddd",
                              "ddddd1dddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddd##########....#########", // 40
                              "ddddddddddddddddd##########..K.#########",
                              "ddddddddddddddddd###................####",
                              "ddddddddddddddddd###................####",
                              "ddddddddddddddddd###..................##",
                              "ddddddddddddddddd###...P..............##", // 45
                              "dddddd4dddddddddd###..................##",
                              "ddccccccccccddddd###..................##",
                              "ddccccccccccddddd###..................##",
                              "ddccccccccccddddd###.............G....##",
                              "ddccccccccccddddd###..................##", // 50
                              "####################..................##",
                              "#######################...............##",
                              "#######################...............##",
                              "#######################.....I.........##",
                              "########################################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "orsolo");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // S is at (9, 20), on the dome's lowest row and under the ice of columns 7 to 11 in row
        // 15. Water formed there falls onto the switch; moving either sideways without the other
        // would let the drops miss. The target is given by name before the trapdoor is created,
        // which works at this point because it is merely stored as a string.
        PlacedObject& lever = level.object("Switch", "switch", "switch.hs", level.at('S'));
        lever.properties.push_back({"ConnectedObject0", "Trapdoor"});
        // The trapdoor lies in the opening at columns 27 to 30 of the cave's roof. There is no
        // dirt plug in this level, so the gate alone keeps the high pool out of the cave.
        PlacedObject& trapdoor = level.object("Trapdoor", "", "gate.hs", level.at('K'));
        // The three properties are appended behind whatever object() has already set. The two path
        // positions differ in their first number alone, so the gate slides sideways, here in the
        // positive direction, and leaves the opening free instead of dropping into the cave.
        trapdoor.properties.insert(trapdoor.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "14 0"},
                                                               {"MotorMoveSpeed", "8"}});
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('E'), "star_steam.hs");
        level.star("Star2", level.at('F'), "star_steam.hs");
        // Steam rises, so the chimney runs three rows below each seed, where the strokes for water
        // run three rows above. For E at (10, 29) the point is (10, 32), and for F at (5, 25) it
        // is (5, 28). Marker 5 is one row above the pool's top row, 33, so digging here first
        // costs no water: it cannot flow up into the chimney.
        level.stroke(70, {level.at('5'), level.at('E', 0, 3), level.at('F', 0, 3), level.at('6')});
        // The water may be sent down before the switch is thrown, since the closed trapdoor holds
        // it. The last point is in the gate's own column, 29, so the pool collects over the
        // opening and falls through when the gate slides away.
        level.stroke(110, {level.at('3'), level.at('A', 0, -3), level.at('K', 0, -4)});
        // This cut is what starts the boiling, so the chimney has to be ready before it. It goes
        // straight down column 6 from under the pool, row 39, to row 46, directly above the coal's
        // first row at 47. With no chimney open, the steam would have no way to the dome.
        level.stroke(160, {level.at('1'), level.at('4')});
        // Both changes of state are listed, boiling for the coal and condensing for the ice,
        // because the switch can be thrown only when one follows the other.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "steam", "seed_steam", "coal",
                    "boiling", "ice", "condensing", "switch", "gate"});
        return level.design();
    }

    // The pool must be shared, and the height of the first outlet does the sharing. The pool spans
    // rows 24 to 34, while marker 1 is on row 27, so the water above that level can run to the
    // cave and the deeper part stays behind for the steam. Once the stream has stopped, the rest
    // is no longer joined to the cave's water, which is why the coal must wait.
    PONDLE_LEVEL(river_17)
    {
        // One pool for both doors, and the coal boils all the water joined to the water that touches it: lead the
        // pool past its seed to the water's cave first, and dig the steam a chimney from the pool's top past its
        // seeds up into the dome; only when the water's door is open, let the pool down onto the coal.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddd#############d", // 5
                              "dddddddddddddddddddddddddd#############d",
                              "dddddddddddddddddddddddddd##....J....##d",
                              "dddddddddddddddddddddddddd##.........##d",
                              "dddddddddddddddddddddddddd##.........##d",
                              "dddddddddddddddddddddddddd##.......H.##d", // 10
                              "dddddddddddddddddddddddddd##.........##d",
                              "dddddddddddddddddddddddddd###6d########d",
                              "dddddddddddddddddddddddddd###dd########d",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddFdddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "ddddddddddddddddddddEddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddd5ddddddddddddddddddddddd",
                              "dddddddddddddwwwwwwddddddddddddddddddddd",
                              "dddddddddddwwwwwwwwwwddddddddddddddddddd", // 25
                              "ddddddddddwwwwwwwwwwwwdddddddddddddddddd",
                              "dddddddddw1wwwwwwwwwwwwddddddddddddddddd",
                              "dddddddddwwwwwwwwwwwwwwddddddddddddddddd",
                              "dddddddddwwwwwwwwwwwwwwddddddddddddddddd",
                              "dddddddddwwwwwwwwwwwwwwddddddddddddddddd", // 30
                              "dddddddddwwwwwwwwwwwwwwddddddddddddddddd",
                              "ddddddddddwwwwwwwwwwwwdddddddddddddddddd",
                              "dddddddddddwwwwwwwwwwddddddddddddddddddd",
                              "dddddddddddddwwwwwwddddddddddddddddddddd",
                              "ddddddddddddddddddd3dddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddAdddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "######d2dd#######ddddddddddddddddddddddd",
                              "######dddd#######ddddddddddddddddddddddd",
                              "##............###ddddddddddddddddddddddd",
                              "##............###ddddddddddd4ddddddddddd",
                              "##.........P..###dddddddccccccccccccdddd", // 50
                              "##............###dddddddccccccccccccdddd",
                              "##..G.........###dddddddccccccccccccdddd",
                              "##............###dddddddccccccccccccdddd",
                              "##............##########################",
                              "##......I.....##########################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        level.goal("Water", level.at('I'), level.at('G'), "water", 0);
        // For steam the heights are turned round: J is on the dome's top open row, 7, where steam
        // gathers first, and H is near the bottom. The water goal above has its first cell on the
        // cave's floor, row 55. The last argument, 0 and 1, keeps the two goals apart.
        level.goal("Steam", level.at('J'), level.at('H'), "steam", 1);
        // The third argument matches the number of goals placed above. Levels with a single goal
        // leave it out, so adding or removing a goal means looking at this call too.
        level.portal("GoalPortal", level.at('P'), 2);
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('E'), "star_steam.hs");
        level.star("Star2", level.at('F'), "star_steam.hs");
        // This chimney is dug from the dome down to the pool, so the pool is reached last. The
        // points again lie three rows under the steam seeds: (25, 19) for F and (20, 24) for E.
        // Marker 5, on row 23, is above the pool's first row, so the open chimney drains nothing
        // while the water's door is being served.
        level.stroke(70, {level.at('6'), level.at('F', 0, 3), level.at('E', 0, 3), level.at('5')});
        // Marker 1 is already inside the pool, one cell from its left edge, so the cut is certain
        // to meet water. The first leg stays level on row 27, from column 10 to column 2. That
        // level sets how far the pool can sink on this side. A lower marker would give more to the
        // water's door and leave less to boil.
        level.stroke(110, {level.at('1'), level.at('1', -8, 0), level.at('A', 0, -3), level.at('2', 0, -4), level.at('2'), level.at('2', 0, 4)});
        // Marker 3 is under the pool's last row, 34, so this cut lets out the whole remainder, and
        // marker 4 is on row 49, right above the coal. Used while the left stream still runs, it
        // would boil the cave's water as well, because the two would still be joined.
        level.stroke(900, {level.at('3'), level.at('4')});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "steam", "seed_steam", "coal",
                    "boiling", "portal_doors"});
        return level.design();
    }

    // The lock is the open room at columns 14 to 25 and rows 19 to 31, with one gate in the shaft
    // above and one in its floor. Its right wall has a gap of dirt at rows 28 and 29, the window.
    // Until that is dug, the lower gate and the dirt hold everything the pond sends down, and the
    // big seed on row 27 can stand in it. Opening the window ends the filling, so it has to be the
    // last act.
    PONDLE_LEVEL(river_18)
    {
        // The pond waits on one gate over a lock of stone, and the lock's floor is a second gate. The little pool
        // throws the first gate's switch; the lock fills, and the big seed in it drinks. Only then let the lock out
        // through the window in its wall onto the second switch, and its water drops past the little seeds to the
        // cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "ddddddddddddd###############dddddddddddd", // 5
                              "ddwwwwwwddddd##wwwwwwwwwww##dddddddddddd",
                              "dwwwwwwwwdddd##wwwwwwwwwww##dddddddddddd",
                              "dwwwwwwwwdddd##wwwwwwwwwww##dddddddddddd",
                              "ddwwwwwwddddd##wwwwwwwwwww##dddddddddddd",
                              "ddddd1ddddddd##wwwwwwwwwww##dddddddddddd", // 10
                              "ddddddddddddd##wwwwwwwwwww##dddddddddddd",
                              "ddddddddddddd##wwwwwwwwwww##dddddddddddd",
                              "ddddddddddddd##wwwwwwwwwww##dddddddddddd",
                              "ddddddddddddd#####....######dddddddddddd",
                              "ddddddddddddd#####..K.######dddddddddddd", // 15
                              "dddddddddddd######....######dddddddddddd",
                              "ddddddSddddd######....######dddddddddddd",
                              "dddddddddddd######....######dddddddddddd",
                              "dddddddddddd##............##dddddddddddd",
                              "dddddddddddd##............##dddddddddddd", // 20
                              "dddddddddddd##............##dddddddddddd",
                              "dddddddddddd##............##dddddddddddd",
                              "dddddddddddd##............##dddddddddddd",
                              "dddddddddddd##............##dddddddddddd",
                              "dddddddddddd##............##dddddddddddd", // 25
                              "dddddddddddd##............##dddddddddddd",
                              "dddddddddddd##..M.........##dddddddddddd",
                              "dddddddddddd##............3ddddddddddddd",
                              "dddddddddddd##............dddddddddddddd",
                              "dddddddddddd##............##dddddUdddddd", // 30
                              "dddddddddddd##............##dddddddddddd",
                              "dddddddddddd######....######dddddddddddd",
                              "dddddddddddd######..Q.######dddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddLddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "ddddddddddddddddddddddddNddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "####################d2dd################",
                              "####################dddd################", // 45
                              "###############.................########",
                              "###############.................########",
                              "############..............P.....########",
                              "############....................########",
                              "############....................########", // 50
                              "############....G...............########",
                              "############.................###########",
                              "############.................###########",
                              "############.............I...###########",
                              "########################################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "orsolo");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The two switches and two gates are tied purely by name. Crossing the names would put the
        // lower gate on the first switch, and the lock would lose its water before the big seed
        // had drunk.
        PlacedObject& upper = level.object("UpperSwitch", "switch", "switch.hs", level.at('S'));
        upper.properties.push_back({"ConnectedObject0", "UpperGate"});
        PlacedObject& upperGate = level.object("UpperGate", "", "gate.hs", level.at('K'));
        // The upper gate slides in the negative direction and the lower one in the positive. Both
        // begin at "0 0", which here is the closed state, since the pond rests on the first gate
        // from the start.
        upperGate.properties.insert(upperGate.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "-14 0"},
                                                                 {"MotorMoveSpeed", "8"}});
        // U is outside the lock, to the right of its wall, on row 30. The window's rows are 28 and
        // 29, so water leaving through it is above the switch and can fall onto it. If the lock's
        // wall is redrawn, this difference in height has to remain.
        PlacedObject& lower = level.object("LowerSwitch", "switch", "switch.hs", level.at('U'));
        lower.properties.push_back({"ConnectedObject0", "LowerGate"});
        PlacedObject& lowerGate = level.object("LowerGate", "", "gate.hs", level.at('Q'));
        lowerGate.properties.insert(lowerGate.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "14 0"},
                                                                 {"MotorMoveSpeed", "8"}});
        // M is on row 27, one row above the window. Water still higher in the lock leaves as soon
        // as the window opens, which is why the seed must have had its fill by then.
        level.star("Star0", level.at('M'), "star_mega.hs");
        level.star("Star1", level.at('L'), "star_baby.hs");
        level.star("Star2", level.at('N'), "star_baby.hs");
        // The way below the lock is dug from the bottom up: it begins above the cave's roof,
        // passes N, then L, and ends in column 20, that of the lower gate. It can be dug before
        // any water moves because the gate is still shut above it. The points are two rows above
        // the little seeds, not three.
        level.stroke(70, {level.at('2', 0, -2), level.at('N', 0, -2), level.at('L', 0, -2), level.at('Q', 0, 4)});
        // The little pool has no task but this switch. The cut runs from under the pool to a point
        // two rows above S and two columns to its left, which leaves the last short drop to the
        // water itself.
        level.stroke(110, {level.at('1'), level.at('S', -2, -2)});
        // From the window at (26, 28) the cut runs level to column 32, so water flows out only
        // while the lock stands at least that high. What lies below the window, on rows 30 and 31,
        // stays inside until the switch opens the floor. Then the whole remainder falls through
        // the lower gate. Dug too early, this would empty the lock under the big seed.
        level.stroke(1100, {level.at('3'), level.at('3', 6, 0), level.at('U', -2, -2)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "switch", "gate", "seed_mega",
                    "seed_baby"});
        // The sketch is handed over only here, after the gates have received their properties; a
        // call written after the return would never run.
        return level.design();
    }

    // The pool's lowest row, 11, lies directly on the opening in the shelf, columns 17 to 22, with
    // no dirt in between. The moment the trapdoor moves, the pool is on its way, and there is no
    // pausing it. That is why the way below has to be finished before the switch is touched.
    PONDLE_LEVEL(river_19)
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
        // D is buried in the dirt on the pool's left, at (8, 10), with six cells of dirt between
        // it and the pool. It punishes a nick on the wrong side, since the switch is to the right.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        PlacedObject& lever = level.object("Switch", "switch", "switch.hs", level.at('S'));
        // The value has to equal the name given to the gate in the next call; a switch whose
        // string matches no object would have nothing to move.
        lever.properties.push_back({"ConnectedObject0", "Trapdoor"});
        PlacedObject& trapdoor = level.object("Trapdoor", "", "gate.hs", level.at('K'));
        // The opening is six cells wide here, against four under the gates of the two switch
        // levels before this one, and the speed is 12 where those have 8. A wider gap takes longer
        // to clear at the same speed, so the two belong together when either is changed.
        trapdoor.properties.insert(trapdoor.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "-14 0"},
                                                               {"MotorMoveSpeed", "12"}});
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The route is dug upwards, from above the cave's roof past C, B and A. The point over A
        // is on row 14, the first dirt row under the shelf, whose stone fills rows 12 and 13.
        // Reaching that row is what connects the way to the trapdoor; if A were moved down, dirt
        // would be left under the opening.
        level.stroke(80, {level.at('2', 0, -2), level.at('C', 0, -3), level.at('B', 0, -3), level.at('A', 0, -3),
                          level.at('K', 0, 4)});
        // The nick goes from (25, 10), beside the pool, to (27, 9), close to the switch at (29,
        // 11). It rises by one row, yet water still runs through because the pool stands up to row
        // 7. It is a small loss, and the bulk of the pool stays over the trapdoor.
        level.stroke(70, {level.at('1'), level.at('S', -2, -2)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "switch", "gate"});
        return level.design();
    }

    // The steam's way is the river's own way in reverse. The pool in rows 23 to 28 drops through
    // the trapdoor into the bowl, and the room it leaves becomes part of the chimney between the
    // trapdoor and the dome. The bowl keeps its water by the height of its left rim, row 36. What
    // runs over goes to the water's door, and what stays feeds the big seed first and the steam's
    // door afterwards.
    PONDLE_LEVEL(river_20)
    {
        // The river's last pool waits on a trapdoor over a bowl of stone, under the dome of the steam's door; the
        // water's door is in the cave, and the coal boils all the water joined to the water that touches it. Dig the
        // way from the bowl's low rim past the water seed to the cave and nick the pool to the switch: the bowl fills
        // for the big seed and runs over to the water's door. Open the dome's floor, and only once the water's door
        // is open let the bowl down onto the coal: the rest of the river rises as steam past the last seed into the
        // dome.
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
                              "ddddddddddddd##############ddddddddddddd",
                              "ddddddddddddd##############ddddddddddddd",
                              "ddddddddddddd##.....J....##ddddddddddddd",
                              "ddddddddddddd##..........##ddddddddddddd", // 15
                              "ddddddddddddd##..........##ddddddddddddd",
                              "ddddddddddddd##........H.##ddddddddddddd",
                              "ddddddddddddd######..######ddddddddddddd",
                              "ddddddddddddd######E.######ddddddddddddd",
                              "ddddddddddddd######dd######ddddddddddddd", // 20
                              "ddddddddddddd######6d######ddddddddddddd",
                              "ddddddddddddddddddd5dddddddddddddddddddd",
                              "ddddddddwwwwwwwwwwwwwwwddddddddddddddddd",
                              "ddddddwwwwwwwwwwwwwwwwwwwddddddddddddddd",
                              "ddddddwwwwwwwwwwwwwwwwwwwddddddddddddddd", // 25
                              "ddddddwwwwwwwwwwwwwwwwwwwddddddddddddddd",
                              "dddddd1wwwwwwwwwwwwwwwwwwddddddddddddddd",
                              "ddSdddwwwwwwwwwwwwwwwwwwwddddddddddddddd",
                              "ddddd#######......########dddddddddddddd",
                              "ddddd#######...K..########dddddddddddddd", // 30
                              "dddddddddddd......dddddddddddddddddddddd",
                              "dddddddddddd......dddddddddddddddddddddd",
                              "dddddddddddd.........##ddddddddddddddddd",
                              "dddddddddddd.........##ddddddddddddddddd",
                              "dddddddddd3d.........##ddddddddddddddddd", // 35
                              "dddddddddd##....M....##ddddddddddddddddd",
                              "dddddddddd##.........d4ddddddddddddddddd",
                              "dddddddddd##.........ddddddddddddddddddd",
                              "dddddddddd#############ddddddddddddddddd",
                              "dddddddddd#############ddddddddddddddddd", // 40
                              "dddddAdddd#############ddddddddddddddddd",
                              "dddddddddddddddddddddddddddd7ddddddddddd",
                              "ddddddddddddddddddddddddccccccccccccccdd",
                              "ddddddddddddddddddddddddccccccccccccccdd",
                              "#####d2dd#########ddddddccccccccccccccdd", // 45
                              "#####dddd#########ddddddccccccccccccccdd",
                              "##..............########################",
                              "##..............########################",
                              "##..P...........########################",
                              "##...........G..########################", // 50
                              "##..............########################",
                              "##..............########################",
                              "##..............########################",
                              "##..............########################",
                              "##........I.....########################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        level.goal("Water", level.at('I'), level.at('G'), "water", 0);
        // J is on the dome's top open row, 14, and H on its last full row, 17, just above the
        // narrow neck. As in the other level with two doors, the order by height is the reverse of
        // the water goal's.
        level.goal("Steam", level.at('J'), level.at('H'), "steam", 1);
        // The count has to agree with the two goal() calls above, one for water and one for steam.
        level.portal("GoalPortal", level.at('P'), 2);
        PlacedObject& lever = level.object("Switch", "switch", "switch.hs", level.at('S'));
        lever.properties.push_back({"ConnectedObject0", "Trapdoor"});
        PlacedObject& trapdoor = level.object("Trapdoor", "", "gate.hs", level.at('K'));
        // The gate has to stay out of the opening, columns 12 to 17, for the rest of the level.
        // The water needs it open once, on the way down, and the steam needs it again on the way
        // up.
        trapdoor.properties.insert(trapdoor.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "-14 0"},
                                                               {"MotorMoveSpeed", "8"}});
        // M is on row 36, level with the top of the bowl's left wall. The bowl must fill to about
        // the height where it begins to run over before the water stands that high, so the big
        // seed and the overflow are served by the same filling.
        level.star("Star0", level.at('M'), "star_mega.hs");
        level.star("Star1", level.at('A'));
        // E is in the open neck of the dome, on row 19, and the dirt plug is under it at rows 20
        // and 21. Since steam has no other way into the dome, it must pass the seed.
        level.star("Star2", level.at('E'), "star_steam.hs");
        // This short cut joins the neck to the space of the pool: marker 6 is in the plug on row
        // 21 and marker 5 just below it, on row 22, above the pool's first row. It is listed
        // first, but its number, 300, falls between the 150 of the nick and the 1200 of the last
        // cut. That agrees with the order of the steps given at the top, so read the numbers and
        // not the order of the lines.
        level.stroke(300, {level.at('6'), level.at('5')});
        // Dug upwards from above the cave's roof, this way passes A and ends at marker 3, (10,
        // 35), one row above the left wall's top at row 36. The bowl therefore has to fill before
        // anything flows here. Ending the cut lower would not help, because stone begins at that
        // row.
        level.stroke(110, {level.at('2', 0, -2), level.at('A', 0, -3), level.at('3')});
        // The nick starts in the pool's left edge on row 27, near its bottom, and leads two rows
        // above the switch. It needs just enough water to throw the switch; the rest goes down
        // through the trapdoor.
        level.stroke(150, {level.at('1'), level.at('S', -2, -2)});
        // The bowl's right wall has a gap of dirt at rows 37 and 38, its two lowest open rows, and
        // marker 4 is in that gap, so the cut empties the bowl to the floor. It ends at marker 7
        // on row 42, directly above the coal. By then the overflow on the left must have stopped:
        // while water still runs over the rim, the bowl and the cave are joined, and the coal
        // would boil the water's door dry too.
        level.stroke(1200, {level.at('4'), level.at('7')});
        // Two seeds with scripts of their own account for seed_mega and seed_steam, and
        // portal_doors goes with the portal's count of two. It is the longest list in the file, as
        // the level combines the switch and gate with the coal and the second door.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "switch", "gate", "seed_mega", "steam",
                    "seed_steam", "coal", "boiling", "portal_doors"});
        return level.design();
    }
} // namespace PondleContent
