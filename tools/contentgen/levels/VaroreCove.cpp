// Varore Cove, the first pack of Pondle's storyline: digging, rock, spouts and drains, one new thing a level.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // Builds the ten levels of the pack, each from a text map of 40 columns by 60 rows. A body
    // makes a LevelSketch from `record`, which the macro brings into scope, sets objects on the
    // letters and digits marked in the map, then gives the strokes of the route and the tags of
    // what the level uses, and returns the design. The bodies share no state, but within one the
    // map, objects and strokes hang together: moving a mark also moves the stroke points taken
    // from it. Points in these comments are (column, row), counted from 0 with rows growing
    // downward.
    PONDLE_LEVEL(varore_01)
    {
        // A pocket of water high in the hill: water runs only downhill, so visit the seeds from the
        // highest down: across to the far one first, then back and down into the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddwwwwwwwwwwdddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwwwddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwwwddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwwwddddddddddddddddddddddddd", // 10
                              "ddddwwwwwwwwwwdddddddddddddddddddddddddd",
                              "dddddddd1ddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddAdddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddBddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddCddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddd####dddd############",
                              "dddddddddddddddddddd####d2dd############", // 45
                              "ddddddddddddddddddddddd..........P...###",
                              "ddddddddddddddddddddddd..............###",
                              "ddddddddddddddddddddddd..............###",
                              "ddddddddddddddddddddddd..............###",
                              "ddddddddddddddddddddddd...G..........###", // 50
                              "ddddddddddddddddddddddd#.............###",
                              "dddddddddddddddddddd######...........###",
                              "dddddddddddddddddddd########.........###",
                              "dddddddddddddddddddd##########...I...###",
                              "dddddddddddddddddddd##########.......###", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        // Both marks lie in the cave, and its floor steps down towards 'I'. The rock reaches up to
        // row 51 at column 23 but only to row 56 at columns 30 to 36, so water let in near column
        // 25 runs down the steps to 'I' at (33, 54). Levelling or reversing the steps would leave
        // it lying away from that end.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // Each point lies lower than the one before, since water will not climb back: rows 12, 21,
        // 27, 37, 45 and 49. The offset (0, -3) takes the stroke three rows above a seed, so the
        // water comes to it from above; 'A' on row 24 gives row 21. The last point, four rows
        // below '2', carries the cut through the dirt in the roof, rows 44 and 45, and ends it in
        // the open cave at (25, 49).
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3),
                          level.at('2'), level.at('2', 0, 4)});
        // These five tags come back in the lists of all the later levels, which add their own to
        // them, such as "rock" in varore_02 and "spout" in varore_03.
        level.uses({"water", "dirt", "seed_water", "generator", "door"});
        return level.design();
    }

    // The shelf is the rock on rows 26 and 27 from column 8 to the right edge, which leaves the
    // dirt at columns 0 to 7 as the gate. Nothing else on those two rows can be dug, so closing
    // the gate would cut the two lower seeds and the cave off from the pool. With the pool and
    // seed 'C' both far to the right, one above the shelf and one below, the water has to cross
    // the hill twice.
    PONDLE_LEVEL(varore_02)
    {
        // Rock does not dig: a stone shelf spans the hill but for its gate on the left. Lead the water along the top
        // to the gate, under the shelf to the far seed and back, then open the cave's side.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddwwwwwwwwwwddddd",
                              "ddddddddddddddddddddddddwwwwwwwwwwwwdddd",
                              "ddddddddddddddddddddddddwwwwwwwwwwwwdddd",
                              "ddddddddddddddddddddddddwwwwwwwwwwwwdddd", // 10
                              "dddddddddddddddddddddddddwwwwwwwwwwddddd",
                              "dddddddddddddddddddddddd1ddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "ddddAddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddd################################",
                              "dddd3ddd################################",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddCddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddBddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "###################ddddddddddddddddddddd",
                              "##.............####ddd4ddddddddddddddddd",
                              "##.............####ddddddddddddddddddddd",
                              "##..G.......P..ddddddddddddddddddddddddd",
                              "##.............dd2dddddddddddddddddddddd", // 50
                              "##.............ddddddddddddddddddddddddd",
                              "##............#####ddddddddddddddddddddd",
                              "##..........#######ddddddddddddddddddddd",
                              "##........#########ddddddddddddddddddddd",
                              "##...I..###########ddddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        // The floor steps down to the left here, the mirror of varore_01: the open cells reach
        // column 13 on row 52 but only column 7 on row 55. Water that enters from the right on row
        // 50 is led down to 'I' at (5, 55).
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // Stars are numbered by letter and not by the order in which the water meets them. This
        // route passes 'A', then 'C' on row 33, then 'B' on row 40, so relettering the map to
        // follow the route would swap the places of Star1 and Star2.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The long legs are nearly flat. From (24, 12) to (4, 13) the stroke falls one row over
        // twenty columns, and from '3' at (4, 27) to (30, 30) three rows over twenty-six, so
        // raising 'A' by two rows would already turn the first leg uphill. '3' takes the stroke
        // straight down column 4 through the gate. Without it the line from 'A' to 'C' would meet
        // row 26 near column 24, in the rock.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('3'), level.at('C', 0, -3),
                          level.at('B', 0, -3), level.at('4')});
        // Starts at '4', where the first stroke stopped, so that the two cuts join and the water
        // gathered there can follow. The way in is the dirt on rows 49 to 51 at columns 15 to 18,
        // with rock above and below it. The slant from (22, 47) to '2' at (17, 50) comes into that
        // gap near row 49, and the level leg along row 50 ends in the cave at column 9.
        level.stroke(480, {level.at('4'), level.at('2'), level.at('2', -8, 0)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock"});
        return level.design();
    }

    // The bowl has stone sides, columns 14 and 15 and columns 26 and 27, but a floor of dirt on
    // row 11, and that floor is the part that digs open. The outlet's column decides whether 'B'
    // at (3, 17) can be reached. From '3' at column 18 the stroke falls three rows over fifteen
    // columns; from column 25 the same three rows would have to stretch over twenty-two.
    PONDLE_LEVEL(varore_03)
    {
        // A spout fills a stone bowl. Let the water out at the bowl's left, where it can still reach the high seed,
        // and lead it back down past the others to the cave's side door.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "....................S...................",
                              "........................................",
                              "........................................", // 5
                              "dddddddddddddd##..........##dddddddddddd",
                              "dddddddddddddd##..........##dddddddddddd",
                              "dddddddddddddd##..........##dddddddddddd",
                              "dddddddddddddd##..........##dddddddddddd",
                              "dddddddddddddd##..........##dddddddddddd", // 10
                              "dddddddddddddd##dd3ddddddd##dddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddBdddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddAddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "ddddddddddddddddddddddddddddddCddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddd4ddd##################",
                              "dddddddddddddddddddddd##################", // 45
                              "dddddddddddddddddddddd##.............###",
                              "ddddddddddddddddd2dddd............P..###",
                              "dddddddddddddddddddddd.......G.......###",
                              "dddddddddddddddddddddd...............###",
                              "dddddddddddddddddddddd####...........###", // 50
                              "dddddddddddddddddddddd######.........###",
                              "dddddddddddddddddddddd########.......###",
                              "dddddddddddddddddddddd##########.....###",
                              "dddddddddddddddddddddd##########...I.###",
                              "dddddddddddddddddddddd##########.....###", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        // 'S' at (20, 3) hangs three rows above the bowl's first row and within its open columns,
        // 16 to 25, so what it pours falls between the stone sides. Keep it inside those columns
        // if the bowl is moved or narrowed.
        level.spout("Spout", level.at('S'), "water", 60);
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The seeds are taken by height, 'B' on row 17, 'A' on row 24 and 'C' on row 36, which is
        // why the letters come out of turn. The points fall all the way, through rows 11, 14, 21,
        // 33 and 44. The stroke stops at '4' in column 18, still in dirt and four columns short of
        // the rock round the cave, so it does not yet let the water in.
        level.stroke(300, {level.at('3'), level.at('B', 0, -3), level.at('A', 0, -3), level.at('C', 0, -3),
                           level.at('4')});
        // From '4' the cut drops to '2' at (17, 47) and then runs level for twelve columns to (29,
        // 47). The row matters: only on rows 47 to 49 does the cave's left side meet dirt, with
        // stone on row 46 above and row 50 below. A level cut on another row would end against
        // rock.
        level.stroke(1000, {level.at('4'), level.at('2'), level.at('2', 12, 0)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "spout"});
        return level.design();
    }

    // The cave fills rows 22 to 45 at columns 12 to 28, with dirt over it and on both sides and
    // stone only beneath. Any cut that strays into that block lets the water in early. The route
    // therefore crosses on rows 17 and 18, which leaves rows 19 to 21 as a lid, and comes down on
    // the right beyond column 28.
    PONDLE_LEVEL(varore_04)
    {
        // The cave lies open in the middle of the hill: water let into it too soon ends the level. Take the water over
        // its roof to the seeds on the far side and in at its wall last; dig up the shell buried on the left too.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddwwwwwwwwdddddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwddddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwddddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwddddddddddddddddddddddddddd", // 10
                              "ddddwwwwwwwwdddddddddddddddddddddddddddd",
                              "ddddddddd1dddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddAdddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddd3ddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddd5ddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd.................ddddddddddd", // 25
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd........P........ddddddddddd",
                              "dddddddddddd.................ddddddBdddd", // 30
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd.................ddddddddddd", // 35
                              "dddXdddddddd.................ddddddddddd",
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd.................dddddCddddd",
                              "dddddddddddd.................ddddddddddd", // 40
                              "dddddddddddd...G.............ddddddddddd",
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd.................ddddd4ddddd",
                              "dddddddddddd.................ddddddddddd",
                              "dddddddddddd...........I.....ddddddddddd", // 45
                              "dddddddddd#####################ddddddddd",
                              "dddddddddd#####################ddddddddd",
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
                          "beach");
        // The floor is flat here, and 'I' at (23, 45) stands on the last open row. The rock under
        // it, rows 46 and 47, reaches two columns past the cave on each side, so a stroke made
        // inside the cave cannot open the floor and let the water away.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // 'X' at (3, 36) lies far below the start of the route and across the cave from the rest
        // of it, so no stroke that moves water comes near. It needs a cut of its own.
        level.collectible(level.at('X'), "shell_spiral");
        // Runs along row 36 from column 11 to column -4, beyond the left edge of the map, so it
        // passes right over 'X' at column 3. Column 11 is the last dirt before the cave, and a
        // larger first offset than 8 would start the stroke inside it. This stroke and the
        // pebble's in varore_08 are the two that pass a third argument.
        level.stroke(70, {level.at('X', 8, 0), level.at('X', -7, 0)}, 16.0f);
        // '3' and '5' carry no object; they bend the stroke over the cave. A straight leg from
        // above 'A' at (5, 13) to above 'B' at (35, 27) would be on row 23 or 24 by column 28,
        // inside the cave, and would spill the water there. With the two marks it crosses column
        // 20 on row 17 and is at (30, 18), past the cave's right side, before it turns down.
        level.stroke(110, {level.at('1'), level.at('A', 0, -3), level.at('3'), level.at('5'), level.at('B', 0, -3),
                           level.at('C', 0, -3), level.at('4')});
        // The wall is opened last, once the water has passed the three seeds. From '4' at (34, 43)
        // the cut goes straight left through the five dirt columns 29 to 33 and ends at (18, 43).
        // It enters two rows above the last open row, so the water standing higher on the right
        // side can follow it in.
        level.stroke(600, {level.at('4'), level.at('4', -16, 0)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "collectible"});
        return level.design();
    }

    // The hollow covers rows 18 to 26 and is at its widest from column 16 to 23, while the pool
    // above spans columns 14 to 25. Water let straight down from the middle of the pool would land
    // in it. The outlets '1' and '2' are at columns 15 and 24, one column outside the hollow on
    // either side, and from there the streams swing still further out.
    PONDLE_LEVEL(varore_05)
    {
        // A drain waits in the hollow right under the pool: whatever reaches it is gone. Let the water out at both ends
        // of the pool, round the hollow on either side, and bring the two streams together under it.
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
                              "ddddddddddddddd1dddddddd2ddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddd......ddddddddddddddddd",
                              "ddddddddddddddddd......ddddddddddddddddd",
                              "dddddddddddddddd........dddddddddddddddd", // 20
                              "dddddddddddddddd........dddddddddddddddd",
                              "dddddddddddddddd........dddddddddddddddd",
                              "dddddddddddddddd........dddddddddddddddd",
                              "ddddddAddddddddd........dddddddddBdddddd",
                              "dddddddddddddddd........dddddddddddddddd", // 25
                              "dddddddddddddddd...D....dddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "ddddddddddddddddddddCddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddd3dddddddddddddddddd",
                              "################ddd#dddddddddddddddddddd", // 45
                              "################ddd#dddddddddddddddddddd",
                              "######............##dddddddddddddddddddd",
                              "######.......P....##dddddddddddddddddddd",
                              "###...............##dddddddddddddddddddd",
                              "###..G............##dddddddddddddddddddd", // 50
                              "###............#####dddddddddddddddddddd",
                              "###............#####dddddddddddddddddddd",
                              "###...I.....########dddddddddddddddddddd",
                              "###.........########dddddddddddddddddddd",
                              "####################dddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        // 'D' is on the bottom row of the hollow, so water that breaks in at any height runs down
        // to it. The hollow is closed all round by dirt, and it takes nothing as long as the
        // strokes leave that dirt standing.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The left stream goes through (15, 11), (6, 21) and (16, 38). Where it passes the
        // hollow's bottom row, 26, it is near column 9, seven columns clear of it, and it turns
        // inward only further down. The offset (-4, -3) stops it four columns short of 'C', which
        // leaves the other side for the second stream.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('C', -4, -3)});
        // The right stream mirrors the left: (24, 11), out past 'B' on row 21, then back in to
        // (24, 38). Both end on row 38, eight columns apart, so they arrive level on either side
        // of 'C' and neither has to climb to meet the other.
        level.stroke(130, {level.at('2'), level.at('B', 0, -3), level.at('C', 4, -3)});
        // Opens the cave after both streams have been led down. '3' is on row 44, just above the
        // gap in the rock roof on rows 45 and 46, and the offset (-6, 4) slants the cut through
        // that gap to row 48 in the cave. The gap is the one way in, as the rest of the roof and
        // both sides are rock, so if it moves, '3' and the offset have to move with it.
        level.stroke(500, {level.at('3'), level.at('3', -6, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "drain"});
        return level.design();
    }

    // Rock encloses the cave at the sides and below, but its top, rows 40 and 41 at columns 12 to
    // 27, is dirt. The bowl stands right above that lid, so a cut straight down would break
    // through it. The door is on the left, where rows 51 to 53 have dirt at columns 10 and 11 in
    // place of rock. The right side has no such gap, so what runs to 'C' stays outside.
    PONDLE_LEVEL(varore_06)
    {
        // This spout never runs dry, though it pours only while its bowl has room. Two seeds lie low in the corners, on
        // either side of the cave: lead the spring down to both, and into the cave by its low side door, never its lid
        // of dirt.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "....................S...................",
                              "dddddddddddddd##........##dddddddddddddd", // 5
                              "dddddddddddddd##........##dddddddddddddd",
                              "dddddddddddddd##........##dddddddddddddd",
                              "dddddddddddddd##........##dddddddddddddd",
                              "dddddddddddddd##........##dddddddddddddd",
                              "dddddddddddddd##dddddddd##dddddddddddddd", // 10
                              "ddddddddddddddddd1dddd2ddddddddddddddddd",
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
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddBddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddd##dddddddddddddddd##dddddddddd", // 40
                              "dddddddddd##dddddddddddddddd##dddddddddd",
                              "dddddddddd##................##dddddddddd",
                              "dddddddddd##................##dddddddddd",
                              "dddddddddd##................##dddddddddd",
                              "dddddddddd##................##dddddddddd", // 45
                              "dddddddddd##...G......P.....##dddddddddd",
                              "dddddddddd##................##dddddddddd",
                              "dddddddddd##................##dddddddddd",
                              "dddddAdddd##................##ddddCddddd",
                              "dddddddddd##................##dddddddddd", // 50
                              "dddddddddddd................##dddddddddd",
                              "ddddddddddd3................##dddddddddd",
                              "dddddddddddd............I...##dddddddddd",
                              "dddddddddd##................##dddddddddd",
                              "dddddddddd####################dddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        // The -1 stands where varore_03 has 60, and goes with the "endless_spout" tag. The route
        // leans on it: the bowl is opened on two sides at once, and the stream on the right ends
        // at 'C' without reaching the cave, so a fixed amount of water would be shared with a dead
        // end.
        level.spout("Spout", level.at('S'), "water", -1);
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The right stream starts at '2', (22, 11), one row under the bowl's dirt floor, and ends
        // at (34, 46) above 'C'. By row 40, where the lid begins, the line is already beyond
        // column 29, the outer edge of the cave's rock. That keeps it off the lid.
        level.stroke(120, {level.at('2'), level.at('B', 0, -3), level.at('C', 0, -3)});
        // The left stream is a single straight leg from (17, 11) to (5, 46). At row 40, where the
        // cave's rock begins at column 10, the line is near column 7, about three columns clear.
        // Moving '1' to the right or the cave to the left eats into that margin.
        level.stroke(200, {level.at('1'), level.at('A', 0, -3)});
        // Starts beside the seed: 'A' at (5, 49) with the offset (2, 2) gives (7, 51), so water
        // that has come down to 'A' can flow on. The next points are '3' at (11, 52), in the
        // doorway, and (17, 52) inside the cave. The door is rows 51 to 53, so the middle row
        // leaves one row to spare above and below; a shift of two rows would put the cut into
        // rock.
        level.stroke(700, {level.at('A', 2, 2), level.at('3'), level.at('3', 6, 0)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "endless_spout"});
        return level.design();
    }

    // No water is drawn in the map, and the bowl on rows 7 to 9 fills only from the spout, so the
    // whole way can be dug dry before a drop is poured. The drain's hollow, rows 27 to 31, lies on
    // the direct line between the two lower seeds, which is what the detour on the right is for.
    PONDLE_LEVEL(varore_07)
    {
        // The spout pours only while a finger holds it. Dig the way past the seeds first, round the drain's hollow
        // on the far side and back to the cave's side door; then hold the spout.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "........S...............................", // 5
                              "........................................",
                              "dddddd.....ddddddddddddddddddddddddddddd",
                              "dddddd.....ddddddddddddddddddddddddddddd",
                              "dddddd.....ddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 10
                              "ddddddddddd1dddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "ddddddddddddddddddddAddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddddddBddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddd.......dddddddd",
                              "ddddddddddddddddddddddddd.......dddddddd",
                              "ddddddddddddddddddddddddd.......dddddddd",
                              "ddddddddddddddddddddddddd.......dddddddd", // 30
                              "ddddddddddddddddddddddddd...D...dddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddddddddd4dd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddCddddddddddddddddddd",
                              "##################dddddddddddddddddddddd",
                              "##################dddddddddddddddddddddd",
                              "####...........ddddddddddddddddddddddddd", // 45
                              "####.P.........d3ddddddddddddddddddddddd",
                              "##.............ddddddddddddddddddddddddd",
                              "##.............###dddddddddddddddddddddd",
                              "##.............###dddddddddddddddddddddd",
                              "##........G....###dddddddddddddddddddddd", // 50
                              "##.............###dddddddddddddddddddddd",
                              "##.............###dddddddddddddddddddddd",
                              "##...I.........###dddddddddddddddddddddd",
                              "##.............###dddddddddddddddddddddd",
                              "##################dddddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        // Takes the same arguments as the spout call of the other levels, but goes with the
        // "touch_spout" tag and needs the hold further down to pour. 'S' at (8, 5) is over the
        // middle of the bowl's columns, 6 to 10, so the water drops into it.
        level.touchSpout("Spout", level.at('S'), "water", -1);
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // '4' carries no object; it pulls the stroke out to column 37, three columns from the
        // right edge, and down to row 33 before it turns back. The hollow ends on row 31, so the
        // leg from '4' to 'C', rows 33 to 39, runs wholly beneath it. Without '4' the straight leg
        // from 'B' to 'C' would cut through the hollow and the drain would take the water.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('4'),
                          level.at('C', 0, -3)});
        // Begins on the very point where the first stroke ended, so the trench has no break in it.
        // '3' at (16, 46) is on the middle one of the three dirt rows, 45 to 47, that make the
        // side door. The last leg keeps to row 46 as far as column 10, because rock lies on row 44
        // above and on row 48 below.
        level.stroke(160, {level.at('C', 0, -3), level.at('3'), level.at('3', -6, 0)});
        // Comes after both strokes, 240 against their 70 and 160, so the trench is open from the
        // bowl to the cave before the spout pours. It is aimed at 'S', the spout's own mark, so
        // the two stay together if the mark is moved.
        level.hold(240, level.at('S'), 900);
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "touch_spout"});
        return level.design();
    }

    // The wall takes columns 18 to 21 from the surface down and joins the rock round the cave and
    // the floor, so the dirt on its left never meets the dirt on its right. Pool and intake are on
    // one side, seeds and cave on the other, and no stroke can carry water across. A gap left in
    // that rock when the map is redrawn would give a way round the intake.
    PONDLE_LEVEL(varore_08)
    {
        // A wall of rock splits the hill. The intake low on the left sends all it takes to the spout high on the right:
        // drop the pool into the intake, then lead the spout's water down past the seeds to the cave's roof door.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddd####dddddddddddddddddd", // 5
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "ddddwwwwwwwwwwdddd####ddd...........dddd",
                              "dddwwwwwwwwwwwwddd####ddd.....O.....dddd",
                              "dddwwwwwwwwwwwwddd####ddd...........dddd",
                              "dddwwwwwwwwwwwwddd####ddd...........dddd", // 10
                              "ddddwwwwwwwwwwdddd####dddddddd5ddddddddd",
                              "ddddddddd1dddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd", // 15
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddAdddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd", // 20
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd", // 25
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddXdddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddBdddd",
                              "dddddddddddddddddd####dddddddddddddddddd", // 30
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd", // 35
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddd.......ddddd####ddddCddddddddddddd",
                              "dddddd.......ddddd####dddddddddddddddddd",
                              "dddddd.......ddddd####dddddddddddddddddd", // 40
                              "dddddd...K...ddddd####dddddddddddddddddd",
                              "dddddd.......ddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddddddddd",
                              "dddddddddddddddddd####dddddddddddd4ddddd",
                              "dddddddddddddddddd####dddddddddddddddddd", // 45
                              "dddddddddddddddddd###############dddd###",
                              "dddddddddddddddddd###############d2dd###",
                              "dddddddddddddddddddddd###########dddd###",
                              "dddddddddddddddddddddd##..............##",
                              "dddddddddddddddddddddd##........P.....##", // 50
                              "dddddddddddddddddddddd##....G......#####",
                              "dddddddddddddddddddddd##...........#####",
                              "dddddddddddddddddddddd##.........#######",
                              "dddddddddddddddddddddd##..I......#######",
                              "dddddddddddddddddddddd##.........#######", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        // The 0 marks the linked spouts, here and in varore_09, whose water comes from an intake.
        // 'O' at (30, 8) is in a hollow closed by dirt, columns 25 to 35 and rows 7 to 10, so what
        // arrives collects there until the stroke from '5' opens the hollow from below.
        level.spout("Spout", level.at('O'), "water", 0);
        // Kept as a reference because the next line adds to the object already placed in the
        // level. Held by value, the property would go onto a local copy and be lost when the body
        // ends.
        PlacedObject& intake = level.object("Intake", "spout", "intake.hs", level.at('K'));
        // The value has to repeat the name given in the spout call above, letter for letter. Both
        // are plain strings, so the compiler cannot notice when only one of them is renamed.
        intake.properties.push_back({"ConnectedSpout0", "Spout"});
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        level.collectible(level.at('X'), "pebble_blue");
        // The same cut as the shell's in varore_04: 'X' at (3, 27) gives a stroke from (11, 27) to
        // (-4, 27), past the left edge of the map. Column 11 is plain dirt on this row, below the
        // pool and above the intake's hollow.
        level.stroke(70, {level.at('X', 8, 0), level.at('X', -7, 0)}, 16.0f);
        // '1' and 'K' share column 9, so this is a straight shaft from (9, 12), right under the
        // pool, to (9, 37). The hollow round the intake starts on row 38; stopping four rows above
        // 'K' brings the cut to its ceiling, and the water drops in from there. Moving one of the
        // two marks sideways would slant the shaft.
        level.stroke(110, {level.at('1'), level.at('K', 0, -4)});
        // '5' at (30, 11) is straight below 'O', in the first dirt row under the hollow. From
        // there the stroke swings from side to side to take in the seeds and falls on every leg,
        // through rows 11, 16, 26, 35 and 44. It ends two rows above the dirt door in the roof, so
        // the water gathers there and the cave stays shut.
        level.stroke(160, {level.at('5'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3),
                           level.at('4')});
        // '2' at (34, 47) is in the roof door, the dirt at columns 33 to 36 on rows 46 to 48.
        // Below it the cut leans left to (31, 53), because the cave narrows on the way down: on
        // row 53 the open cells end at column 32, and a drop straight down column 34 would run
        // into rock.
        level.stroke(800, {level.at('4'), level.at('2'), level.at('2', -3, 6)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "spout", "collectible",
                    "linked_spout"});
        return level.design();
    }

    // The seeds are on rows 18, 26 and 35 and the pool starts on row 37, so nothing dug from the
    // pool can reach them; the link to the spout on row 7 supplies the height. The intake's
    // hollow, columns 4 to 10, and the drain's, columns 14 to 19, have only three columns of dirt
    // between them, so a shaft that wanders right loses the pool.
    PONDLE_LEVEL(varore_09)
    {
        // The pool lies low and the seeds high, and a drain's hollow waits beside the pool: let the pool down into the
        // intake under it, which sends the water up to the spout at the top, then lead the spout down to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddddddddd...........ddddd",
                              "dddddddddddddddddddddddd.....O.....ddddd",
                              "dddddddddddddddddddddddd...........ddddd",
                              "dddddddddddddddddddddddd...........ddddd",
                              "ddddddddddddddddddddddddddddd5dddddddddd", // 10
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddAdddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "ddddddddddddddddddBddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddCddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddwwwwwwwwwdddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwddddddddd##dddd############", // 40
                              "ddwwwwwwwwwwwddddddddd##d2dd############",
                              "dddwwwwwwwwwdddddddddd##dddd############",
                              "ddddddd1dddddddddddddddd..............##",
                              "dddddddddddddddddddddddd....P.........##",
                              "dddddddddddddddddddddddd.........G....##", // 45
                              "dddddddddddddd......dddd..............##",
                              "dddddddddddddd......dddd..............##",
                              "dddddddddddddd......dddd.........#######",
                              "dddd.......ddd......dddd.........#######",
                              "dddd.......ddd...D..dddd......##########", // 50
                              "dddd.......ddddddddddddd...I..##########",
                              "dddd...K...ddddddddddddd......##########",
                              "dddd.......ddddddddddd##################",
                              "dddddddddddddddddddddd##################",
                              "dddddddddddddddddddddd##################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        level.spout("Spout", level.at('O'), "water", 0);
        PlacedObject& intake = level.object("Intake", "spout", "intake.hs", level.at('K'));
        intake.properties.push_back({"ConnectedSpout0", "Spout"});
        // The drain's hollow ends at column 19 and the cave begins at column 24, with four columns
        // of dirt between. Going in by the roof keeps the spout's water away from that thin wall,
        // which a cut into the cave's left side would put at risk.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // This trench is dug before the pool is let go, so it is ready when the spout starts. It
        // falls through rows 10, 15, 23 and 32 and ends at (29, 33), which is '2' at (25, 41) with
        // the offset (4, -8). Rows 34 to 39 stay undug above the cave's roof, so the water waits
        // there and does not yet go in.
        level.stroke(70, {level.at('5'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3),
                          level.at('2', 4, -8)});
        // Keeps to column 7 from (7, 43), right under the pool, to (7, 48), one row above the
        // intake's hollow. Column 7 is the middle of that hollow and seven columns from the edge
        // of the drain's, so the short shaft has dirt to spare on the side that matters.
        level.stroke(160, {level.at('1'), level.at('K', 0, -4)});
        // Picks up at (29, 33), the end of the first stroke, and slants to the roof door, columns
        // 24 to 27 on rows 40 to 42 with rock on both sides. It meets row 40 between columns 25
        // and 26, inside the door, and from '2' goes straight down to (25, 46). The cave is open
        // from row 43, so the cut ends well inside.
        level.stroke(900, {level.at('2', 4, -8), level.at('2'), level.at('2', 0, 5)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "spout", "linked_spout"});
        return level.design();
    }

    // The shelf is rows 23 and 24, and its windows are the dirt at columns 4 to 7, 17 to 20 and 35
    // to 38. What lies under each is already open: a shaft to the cave, the drain's hollow, and a
    // passage that holds 'A' and 'B' and runs into the cave. The choice of window thus settles the
    // outcome, and the passage must stay unbroken from row 25 down to the cave for the last one to
    // work.
    PONDLE_LEVEL(varore_10)
    {
        // Three windows in the stone shelf: the first drops the water straight into the cave, the second into a drain's
        // hollow, the third down a winding way past two seeds. One stroke from the pool past the third seed to the far
        // window wins every star.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddwwwwwwwdddddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwddddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwddddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwddddddddddddddddddddddddddddd",
                              "dddwwwwwwwdddddddddddddddddddddddddddddd", // 10
                              "dddddddddd1ddddddddddddddddddddddddddddd",
                              "dddddddddddddddddCdddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddd2ddd",
                              "####dddd#########dddd##############dddd#",
                              "####dddd#########dddd##############dddd#",
                              "dddd....ddddddddd....ddddddddddddddd.ddd", // 25
                              "dddd....ddddddddd....dddddddddddddd...dd",
                              "dddd....ddddddd...........dddddddd....dd",
                              "dddd....ddddddd...........dddddd.....ddd",
                              "dddd....ddddddd...........ddddd.....dddd",
                              "dddd....ddddddd...........dddd.....ddddd", // 30
                              "dddd....ddddddd...........ddd.....dddddd",
                              "dddd....ddddddd...........ddd....ddddddd",
                              "dddd....ddddddd...........ddd.A..ddddddd",
                              "dddd....ddddddd...........dddd....dddddd",
                              "dddd....ddddddd...........ddddd....ddddd", // 35
                              "dddd....ddddddd.....D.....dddddd...ddddd",
                              "dddd....dddddddddddddddddddddddd....dddd",
                              "dddd....ddddddddddddddddddddddddd....ddd",
                              "dddd....dddddddddddddddddddddddddd....dd",
                              "dddd....ddddddddddddddddddddddddd.....dd", // 40
                              "dddd....ddddddddddddddddddddddd.....B.dd",
                              "dddd....ddddddddddddddddddddd.......dddd",
                              "dddd....ddddddddddddddddddd.......dddddd",
                              "dddd....dddddddddddddddddd......dddddddd",
                              "dddd....dddddddddddddddd......dddddddddd", // 45
                              "dddd....dddddddddddddd.......ddddddddddd",
                              "#..........................ddddddddddddd",
                              "#.................P......ddddddddddddddd",
                              "#......................ddddddddddddddddd",
                              "#....................ddddddddddddddddddd", // 50
                              "#.....G.............dddddddddddddddddddd",
                              "#...................dddddddddddddddddddd",
                              "#...................dddddddddddddddddddd",
                              "#..........I........dddddddddddddddddddd",
                              "#...................dddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        // 'D' at (20, 36) is on the bottom row of the hollow under the middle window. Dirt closes
        // the hollow below and on both sides, so water that comes through that window has no way
        // on to the cave.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        // 'A' and 'B' are in the passage under the third window, and 'C' is in the dirt above the
        // shelf. Water sent down the first window still reaches the cave with the goal in it, but
        // passes neither 'A' nor 'B'.
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // Only the dirt between the pool and the third window has to go, since the way below is
        // open already. '1' at (10, 11) is off the pool's lower right corner, and the point above
        // 'C' is on row 9, still below the pool's top row, 6. The stroke crosses high over the
        // middle window, then '2' at (36, 22) brings it to the shelf. Eight rows more take it
        // through rows 23 and 24 into the passage, which begins at (36, 25).
        level.stroke(70, {level.at('1'), level.at('C', 0, -3), level.at('2'), level.at('2', 0, 8)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain"});
        return level.design();
    }
} // namespace PondleContent
