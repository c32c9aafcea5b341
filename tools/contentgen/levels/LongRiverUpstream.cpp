// Long River, the fourth pack of Pondle's storyline, its upper reaches: from the spring under the glacier through
// the canyon to the town and the beavers' dam, with what the earlier packs taught and the town's pipes and reeds.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // Each level function draws its ground as 60 rows of 40 characters, then places objects and
    // strokes by looking up marks in that drawing, so moving a mark moves whatever is tied to it.
    // The comments here count rows from 0 at the top and columns from 0 at the left. A call such
    // as at('2', 0, 6) shifts the mark by cells, with positive y going down: mark 2 in row 45
    // becomes row 51, inside the cave. The strokes start with a number that rises from one to the
    // next, and design() comes last, once everything has been added.
    PONDLE_LEVEL(river_01)
    {
        // The river is born under the glacier, over a shelf of ice: water that comes to rest on the ice freezes, and
        // all the water joined to it. Take the meltwater along above the shelf to its open end, down past it, back
        // under it to the first seed and on down past the others to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddd################dddddddddddd", // 5
                              "dddddddddddd################dddddddddddd",
                              "dddddddddddddddwwwwwwwwwwddddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd", // 10
                              "dddddddddddddddwwwwwwwwwwddddddddddddddd",
                              "dddddddddddddddddddddddd1dddddddddd3dddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiddddddddd",
                              "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiddddddddd",
                              "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiddddddddd",
                              "dddiiiiiiiiiiiiiiiiiiiiiiiiiiddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "ddddddddddddddddddddddddddddddddddd4dddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddAddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddBddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddCdddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddd#######d2dd#######", // 45
                              "dddddddddddddddddddddd#######dddd#######",
                              "dddddddddddddddddddddd######..........##",
                              "dddddddddddddddddddddd######..........##",
                              "dddddddddddddddddddddd####........P...##",
                              "dddddddddddddddddddddd####............##", // 50
                              "dddddddddddddddddddddd####............##",
                              "dddddddddddddddddddddd####..G......#####",
                              "dddddddddddddddddddddd####.........#####",
                              "dddddddddddddddddddddd####.........#####",
                              "dddddddddddddddddddddd######...I...#####", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The three stars follow the order in which the water meets them: A in row 28, B in row
        // 34, C in row 41. A letter stands once in its drawing, so that a lookup has one answer.
        // Letters are not shared between levels: S, for one, is a spout, a teleport stop or a
        // switch depending on the level.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The ice fills columns 0 to 30 from row 16 on. The stroke runs along row 12, three rows
        // of earth above it, and goes down at column 35, past the ice's end, to row 26 before it
        // turns back. Water meets the seeds from above, so the path aims three rows over each of
        // them. It stops in row 40, which leaves rows 41 to 46 closed over the cave while the
        // water comes down.
        level.stroke(70, {level.at('1'), level.at('3'), level.at('4'), level.at('A', 0, -3), level.at('B', 0, -3),
                          level.at('C', 0, -3), level.at('2', 0, -5)});
        // This stroke starts at the very point where the first one ended, so the two channels join
        // without a gap. It goes through the soft neck in rows 45 and 46 and on to row 51, well
        // inside the cave. Change the shared point in both strokes together, or a wall of earth
        // stays between them.
        level.stroke(900, {level.at('2', 0, -5), level.at('2'), level.at('2', 0, 6)});
        // The tags name what the level puts into play. Ice is listed here together with freezing,
        // since water can come to rest on it, while river_02 lists its ice with condensing,
        // because there it meets steam.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "ice", "freezing"});
        // The design is taken from the sketch after the last addition, so a new object or stroke
        // belongs above this line.
        return level.design();
    }

    // The stone wall in columns 19 and 20 runs from row 5 to the bottom and is soft in rows 15 and
    // 16 alone, where mark 5 stands. On its left lie the pool in rows 23 to 27 and the coal from
    // row 41 down; on its right the ice ceiling in row 7 closes the cave that reaches down to row
    // 21. The water thus crosses the wall as steam, at a height above the pool's own surface,
    // which it could not reach as a liquid.
    PONDLE_LEVEL(river_02)
    {
        // A wall of stone stands between the spring and the way down. Let the pool down past its seed onto the hot
        // coal, and dig its steam a chimney from the pool's top, past the steam seed, through the wall's soft gap into
        // the ice cave: the ice turns it back into water, which the cave's floor lets down past the last seed, wide of
        // the drain's hollow, to the goal. A find lies buried on the far side.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "ddddddddddddddddddd#####################", // 5
                              "ddddddddddddddddddd#####################",
                              "ddddddddddddddddddd##iiiiiiiiiiiiiiiiiid",
                              "ddddddddddddddddddd##..................d",
                              "ddddddddddddddddddd##..................d",
                              "ddddddddddddddddddd##..................d", // 10
                              "ddddddddddddddddddd##..................d",
                              "ddddddddddddddddddd##..................d",
                              "ddddddddddddddddddd##..................d",
                              "ddddddddddddddddddd##..................d",
                              "ddddddddddddddddddd5d..................d", // 15
                              "ddddddddddddddddddddd..................d",
                              "ddddddddddddddddddd##..................d",
                              "ddddddddddddddddddd##..................d",
                              "dddddddddddddBddddd##..................d",
                              "ddddddddddddddddddd##..................d", // 20
                              "ddddddddddddddddddd##................6.d",
                              "ddddddddddd3ddddddd##ddddddddddddddddddd",
                              "ddddwwwwwwwwwdddddd##ddddddddddddddddddd",
                              "dddwwwwwwwwwwwddddd##ddddddddddddddddddd",
                              "dddwwwwwwwwwwwddddd##ddddddddddddddddddd", // 25
                              "dddwwwwwwwwwwwddddd##ddddddddddddddddddd",
                              "ddddwwwwwwwwwdddddd##dddd.......dddddddd",
                              "ddddddddd1ddddddddd##dddd.......dddddddd",
                              "ddddddddddddddddddd##dddd.......dddddddd",
                              "ddddddddddddddddddd##dddd.......dddddddd", // 30
                              "ddddddddddddddddddd##dddd...D...dddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddAdddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##dddddddddddddddCddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd", // 35
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##dddddXddddddddddddd",
                              "ddddddddddddddddddd##ddddddddddddddddddd",
                              "dddddddd4dddddddddd##ddddddddddddddddddd", // 40
                              "ddcccccccccccccdddd##ddddddddddddddddddd",
                              "ddcccccccccccccdddd##ddddddddddddddddddd",
                              "ddcccccccccccccdddd##ddddddddddddddddddd",
                              "ddcccccccccccccdddd##ddddddddddddddddddd",
                              "ddddddddddddddddddd##ddd#########d2dd###", // 45
                              "ddddddddddddddddddd##ddd#########dddd###",
                              "ddddddddddddddddddd##ddd######........##",
                              "ddddddddddddddddddd##ddd######........##",
                              "ddddddddddddddddddd##ddd######........##",
                              "ddddddddddddddddddd##ddd##..........P.##", // 50
                              "ddddddddddddddddddd##ddd##...G........##",
                              "ddddddddddddddddddd##ddd####..........##",
                              "ddddddddddddddddddd##ddd####..........##",
                              "ddddddddddddddddddd##ddd####..........##",
                              "ddddddddddddddddddd##ddd#####..I..######", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        // The drain's hollow takes columns 25 to 31 in rows 27 to 31, under the middle of the ice
        // cave. A hole dug straight down through the middle of the cave's floor, which begins in
        // row 22, would lead the water into it after five rows of earth.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        // This seed names its own script, where the two plain ones leave that argument out and
        // take the default. It sits in row 19, above the pool and on the way to the gap in the
        // wall, so steam passes it and the falling water does not.
        level.star("Star1", level.at('B'), "star_steam.hs");
        level.star("Star2", level.at('C'));
        level.collectible(level.at('X'), "col_brellin");
        // The trench to the find is dug at 64, before the first stroke that lets water move. The
        // last argument is spelled out for strokes that uncover a find, and it is 16.0f at each of
        // them in this pack; the other strokes leave it at its default.
        level.stroke(64, {level.at('X', -8, 0), level.at('X', 8, 0)}, 16.0f);
        // The pool is opened at its bottom, at mark 1 in row 28, and the channel drops past the
        // seed in row 33 to mark 4 in row 40, the row right above the coal. Stopping there rather
        // than short of it matters, as earth left in between would keep the water off the coal and
        // no steam would form.
        level.stroke(90, {level.at('1'), level.at('A', 0, -3), level.at('4')});
        // Steam climbs, so this path is laid out the other way up from the water's. It starts on
        // the pool's top in row 22, passes three rows below the steam seed instead of above it,
        // and rises to the gap in row 15. The last point lies five cells beyond mark 5, in column
        // 24, which is past the wall's columns 19 and 20 and inside the ice cave.
        level.stroke(120, {level.at('3'), level.at('B', 0, 3), level.at('5'), level.at('5', 5, 0)});
        // The floor is opened at its far right, in column 37, and the channel goes down through
        // columns 36 and 34. The hollow ends at column 31, so earth stays between them all the
        // way. The stroke ends in row 40, over the closed neck of the goal's cave, and the water
        // gathers there until the last cut.
        level.stroke(180, {level.at('6'), level.at('C', 0, -3), level.at('2', 0, -5)});
        // The long wait before this stroke leaves time for the whole round: down to the coal, up
        // as steam, back to water under the ice and down the right side. It takes up the channel
        // at the same point where the stroke before it stopped.
        level.stroke(1500, {level.at('2', 0, -5), level.at('2'), level.at('2', 0, 6)});
        // Coal, boiling, steam and condensing stand here as separate tags because the level needs
        // the full change of the water and back, not just the materials in the drawing.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "coal", "boiling", "steam",
                    "seed_steam", "ice", "condensing", "collectible"});
        return level.design();
    }

    // Two stone ribs make the water zigzag. The upper one, rows 26 and 27, closes columns 0 to 22
    // and leaves the right side open; the lower one, rows 35 and 36, closes columns 14 to 39 and
    // leaves the left side open. The hole for the big seed stands on the upper rib, which serves
    // as its bottom. A channel must therefore go right after the big seed, back left past the next
    // one, and then on to the cave.
    PONDLE_LEVEL(river_03)
    {
        // The spring pours only while a finger holds it, right over a drain's hollow, and the big seed drinks slowly.
        // Lead the spring away from the hollow and down into a deep hole under the big seed, and let the hole run
        // over from its side only once it stands full round the seed: on through the gaps in the stone ribs, past the
        // others, to the cave. A find lies buried on the right.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "......S.................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "ddddddddddddddd1dddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dd........dddddddddddddddddddddddddddddd", // 10
                              "dd........dddddddddddddddddddddddddddddd",
                              "dd........dddddddddddddddddddddddddddddd",
                              "dd........dddddddddddddddddddddddddddddd",
                              "dd...D....ddddddddddddddddddddXddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddMdddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "#######################ddddddddddddddddd",
                              "#######################ddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "ddddddddddddddddddddddddddddddAddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddd5ddddddddddddddddddddddddddddd",
                              "dddddddddddddd##########################", // 35
                              "dddddddddddddd##########################",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddBdddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddd##########d2dd######dddddddddddddd",
                              "dddddd##########dddd######dddddddddddddd", // 45
                              "dddddd######............##dddddddddddddd",
                              "dddddd######............##dddddddddddddd",
                              "dddddd######............##dddddddddddddd",
                              "dddddd##.............P..##dddddddddddddd",
                              "dddddd##..G.............##dddddddddddddd", // 50
                              "dddddd##................##dddddddddddddd",
                              "dddddd##.............#####dddddddddddddd",
                              "dddddd##.............#####dddddddddddddd",
                              "dddddd##.............#####dddddddddddddd",
                              "dddddd######..I...########dddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        // The spout hangs in row 2 over column 6, and the drain's hollow spans columns 2 to 9 from
        // row 10 down. Water that is let straight down from here ends in the drain, whatever is
        // dug further to the right.
        level.touchSpout("Spring", level.at('S'), "water", 130);
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The big seed needs more water than a passing stream leaves on it, so it has its own
        // script and a place where water can stand: row 21, five rows above the rib that closes
        // the hole below.
        level.star("Star0", level.at('M'), "star_mega.hs");
        level.star("Star1", level.at('A'));
        level.star("Star2", level.at('B'));
        level.collectible(level.at('X'), "pine_cone");
        // The find's trench keeps to row 14, from column 22 to 38. The water's way on that side
        // starts in row 18 and has come down to row 20 at column 31, so the trench lies above it
        // and stays dry.
        level.stroke(64, {level.at('X', -8, 0), level.at('X', 8, 0)}, 16.0f);
        // The first two points cut the hole itself, from row 26, on the top of the stone rib, up
        // to row 15. That puts the seed in row 21 well inside it, with room for water both under
        // and over the seed.
        level.stroke(80, {level.at('M', 0, 5), level.at('M', 0, -6), level.at('1'), level.at('S', 1, 7)});
        // The way out of the hole begins in row 18, three rows above the seed, so the water below
        // that height stays around the seed. From there the path goes right to column 31, down
        // through the gap beside the upper rib, and back left through the gap beside the lower one
        // at mark 5. After seed B in row 40 it dips to row 43 and climbs to row 39, so the water
        // has to fill the dip, over the seed's height, before it stands above the cave's neck.
        level.stroke(130, {level.at('M', 4, -3), level.at('M', 18, -1), level.at('A', 0, -3), level.at('A', -3, 3),
                           level.at('5'), level.at('B', 0, -3), level.at('B', 3, 3), level.at('2', 0, -5)});
        // The finger goes onto the spring at 200, after the strokes at 80 and 130, so that the
        // channels are there before the first water pours. A hold that started sooner would pour
        // onto ground that is still closed.
        level.hold(200, level.at('S'), 900);
        // The neck is cut far later than in river_01, at 1700 instead of 900. The spring gives its
        // water over time, and both the hole and the dip before the cave have to fill before there
        // is water to let in.
        level.stroke(1700, {level.at('2', 0, -5), level.at('2'), level.at('2', 0, 6)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "touch_spout", "seed_mega",
                    "collectible"});
        return level.design();
    }

    // The pool in rows 6 to 10 lies top left, the basin in rows 26 to 31 further down, and a shaft
    // in columns 30 to 36 drops from row 20 to the goal. Two columns of earth, 28 and 29, are the
    // dam between basin and shaft; below the basin the same two columns are stone. The shaft
    // itself is the cave here, so there is no neck to open at the end, and the dam plays that
    // part.
    PONDLE_LEVEL(river_04)
    {
        // The river leaves the snow over a fall in the canyon's rock. A plain seed drinks a drop at a time, the sponge
        // in the fall soaks up a whole splash at once: gather the pool in the basin past the seeds, wide of the
        // drain's hollow beside it, and only then break the basin's dam so that all of it pours over at once.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "ddddwwwwwwwwwddddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "dddwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "ddddwwwwwwwwwddddddddddddddddddddddddddd", // 10
                              "ddddd1dddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddd..........ddddddddddddddd",
                              "ddddddddddddddd..........ddddddddddddddd",
                              "ddddddddddddddd..........ddddddddddddddd",
                              "ddddddddddddddd..........ddddddddddddddd", // 15
                              "ddddddddddddddd....D.....ddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddd.......##d", // 20
                              "ddddddddddddddddddddddAddddddd.......##d",
                              "dddddddddddddddddddddddddddddd.......##d",
                              "dddddddddddddddddddddddddddddd.......##d",
                              "dddddddddddddddddddddddddddddd.......##d",
                              "dddddddddddddddddddddddddddddd.......##d", // 25
                              "dddddddddddddddd............dd.......##d",
                              "dddddddddddddddd............dd.......##d",
                              "dddddddddddddddd............dd.......##d",
                              "dddddddddddddddd............dd.......##d",
                              "dddddddddddddddd...B........dd..3....##d", // 30
                              "dddddddddddddddd............dd.......##d",
                              "ddddddddddddddd###############.......##d",
                              "ddddddddddddddd###############.......##d",
                              "dddddddddddddddddddddddddddd##.C.....##d",
                              "dddddddddddddddddddddddddddd##.......##d", // 35
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##.......##d", // 40
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##.......##d", // 45
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##...P...##d", // 50
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##.......##d",
                              "dddddddddddddddddddddddddddd##.G.....##d",
                              "dddddddddddddddddddddddddddd##....I..##d",
                              "dddddddddddddddddddddddddddd##ddddddd##d", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        // The hollow fills columns 15 to 24 in rows 12 to 16, just where a straight line from the
        // pool down to the basin would run. Its walls are plain earth, so a careless channel
        // breaks into it easily.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        // This seed stands inside the basin, in row 30, one row above the basin's floor. It needs
        // no channel of its own: the water that is gathered for the sponge covers it first.
        level.star("Star1", level.at('B'));
        // The sponge sits in row 34 near the shaft's left wall, four rows below the cut in the
        // dam, so the water that breaks out falls across it. Water that trickles over in small
        // amounts passes it without filling it, which is why the dam has to hold until the basin
        // is full.
        level.star("Star2", level.at('C'), "star_sponge.hs");
        // The channel first goes straight down at column 5, well left of the hollow, and turns
        // right in row 21, with four rows of earth under the hollow's lowest row, 16. It runs
        // through seed A at the seed's own height. The last point, in row 27, lies inside the
        // basin, and the dam beside it stays whole.
        level.stroke(70, {level.at('1'), level.at('1', 0, 6), level.at('1', 2, 10), level.at('A'), level.at('A', 3, 1),
                          level.at('A', 4, 6)});
        // The dam is cut from the shaft's side: from mark 3 in column 32 to column 25, through the
        // earth in columns 28 and 29. Row 30 is only one row above the basin's floor, so nearly
        // all the water leaves in one go. A cut higher up would keep part of it back and give the
        // sponge a thinner splash. The start at 700 gives the pool time to gather.
        level.stroke(700, {level.at('3'), level.at('3', -7, 0)});
        // The sponge's tag is the one that sets this list apart from those of the plain water
        // levels; the dam needs none, being ordinary dirt.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "seed_sponge"});
        return level.design();
    }

    // The gorge takes columns 16 to 21 from the surface down to row 54, so no channel of earth can
    // join the two sides. The left side holds the pool, one seed and the intake; the right side
    // holds the spout, two seeds and the cave. The intake and the spout are joined by name, while
    // the pipe is a separate object whose path has to be kept in step with the places of both.
    PONDLE_LEVEL(river_05)
    {
        // A gorge splits the canyon, open to the sky, a drain at its foot: water led across it falls in. The intake in
        // the hollow on the left sends all it swallows along the pipe over the gorge to the spout on the right: lead
        // the pool down past its seed into the intake, and the spout down past the other two to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddd......dddddddddddddddddd", // 5
                              "dddwwwwwwwdddddd......dddddddddddddddddd",
                              "ddwwwwwwwwwddddd......dddddddddddddddddd",
                              "ddwwwwwwwwwddddd......dddddddddddddddddd",
                              "ddwwwwwwwwwddddd......dddddddddddddddddd",
                              "dddwwwwwwwdddddd......dddddddddddddXdddd", // 10
                              "dddd1ddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddd.......ddddddd",
                              "dddddddddddddddd......dddd...O...ddddddd",
                              "dddddddddddddddd......dddd.......ddddddd", // 15
                              "dddddddddddddddd......dddd.......ddddddd",
                              "ddddAddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddddddddddddddddd", // 20
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......ddddddddddddBddddd",
                              "dddddddddddddddd......dddddddddddddddddd",
                              "ddddd.......dddd......dddddddddddddddddd",
                              "ddddd.......dddd......dddddddddddddddddd", // 25
                              "ddddd...N...dddd......dddddddddddddddddd",
                              "ddddd.......dddd......dddddddddddddddddd",
                              "ddddd.......dddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddddCdddddddddddd", // 30
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddddddddddddddddd", // 35
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddd......dd#####d2dd#######", // 40
                              "dddddddddddddddd......dd#####dddd#######",
                              "dddddddddddddddd......dd##............##",
                              "dddddddddddddddd......dd##............##",
                              "dddddddddddddddd......dd##............##",
                              "dddddddddddddddd......dd##............##", // 45
                              "dddddddddddddddd......dd##........P...##",
                              "dddddddddddddddd......dd##............##",
                              "dddddddddddddddd......dd##............##",
                              "dddddddddddddddd......dd##............##",
                              "dddddddddddddddd......dd##.G..........##", // 50
                              "dddddddddddddddd......dd##............##",
                              "dddddddddddddddd......dd##............##",
                              "dddddddddddddddd......dd##............##",
                              "dddddddddddddddd..D...dd##.....I......##",
                              "dddddddddddddd##########################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        // The reference is used up before the next object is placed. Keep it so when adding
        // properties, since a growing container may move what it holds and leave an older
        // reference pointing nowhere.
        PlacedObject& intake = level.object("In", "spout", "intake.hs", level.at('N'));
        // The intake finds its other end by name. The value has to match the name given to the
        // spout on the next line letter for letter; rename one and the water that goes in has no
        // way out.
        intake.properties.push_back({"ConnectedSpout0", "Out"});
        // The spout is given 0 as its last argument, where the hand-held spring of river_03 has
        // 130; the water that comes out here is what the intake has swallowed.
        level.spout("Out", level.at('O'), "water", 0);
        PlacedObject& pipe = level.object("Pipe", "pipe", "pipe.hs", level.at('N'));
        // The path is counted from the pipe's own place at N, two units to a cell, with positive y
        // going up, the reverse of the sketch's rows. O lies 21 columns right of N and 12 rows
        // higher, which gives the last point, 42 24. The points between lead 5 cells right, up 19
        // rows to row 7, and across the gorge at that height. Move N or O and these numbers have
        // to be worked out again.
        pipe.properties.push_back({"PathPoints", "0 0,10 0,10 38,42 38,42 24"});
        // The drain stands in the gorge's lowest open row, 54, so whatever falls in from either
        // side is lost.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        level.collectible(level.at('X'), "arrowhead_flint");
        level.stroke(64, {level.at('X', -5, 0), level.at('X', 5, 0)}, 16.0f);
        // The pool is opened at its bottom, and the channel keeps to columns 4 to 7, far from the
        // gorge at column 16. It ends in row 23, right on top of the hollow that holds the intake
        // in rows 24 to 28, so the hollow catches the water and the intake can take it from there.
        level.stroke(80, {level.at('1'), level.at('A', 0, -3), level.at('A'), level.at('N', -1, -3)});
        // This way is dug from the cave upwards and is open along its whole length from the start.
        // No closing cut is needed, as the water reaches this side through the pipe, after the
        // stroke is done. It begins in row 43, inside the cave, and ends in row 16, the lowest row
        // of the spout's hollow, so that hollow empties completely.
        level.stroke(120, {level.at('2', 0, 3), level.at('2'), level.at('C', 0, -3), level.at('B', 0, -3),
                           level.at('O', 2, 2)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "linked_spout", "pipe",
                    "collectible"});
        return level.design();
    }

    // The pool lies in the middle at the top, with the wandering seed's first place to the right
    // in row 20 and its other stop to the left in row 22. The cave is at the lower left, so a
    // channel down the left side meets both plain seeds, the stop and the goal in turn. The right
    // side holds nothing but the seed's first place and the drain.
    PONDLE_LEVEL(river_06)
    {
        // The wandering seed crosses the canyon and back, over and over, and where it stands at first a drain's
        // hollow waits under it: lead the pool past the first seed to its other stop, on the left, where it comes to
        // drink, then on past the last seed to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "ddddddddddddddddwwwwwwwwwddddddddddddddd",
                              "dddddddddddddddwwwwwwwwwwwdddddddddddddd",
                              "dddddddddddddddwwwwwwwwwwwdddddddddddddd",
                              "dddddddddddddddwwwwwwwwwwwdddddddddddddd",
                              "ddddddddddddddddwwwwwwwwwddddddddddddddd", // 10
                              "dddddddddddddddd1ddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddAdddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddWdddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddSdddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddd............dd", // 25
                              "dddddddddddddddddddddddddd............dd",
                              "dddddddddddddddddddddddddd............dd",
                              "dddddddddddddddddddddddddd............dd",
                              "dddddddddddddddddddddddddd......D.....dd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddBddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "#########d2dd#######dddddddddddddddddddd",
                              "#########dddd#######dddddddddddddddddddd",
                              "##................##dddddddddddddddddddd", // 45
                              "##................##dddddddddddddddddddd",
                              "##................##dddddddddddddddddddd",
                              "##..P.............##dddddddddddddddddddd",
                              "##................##dddddddddddddddddddd",
                              "##................##dddddddddddddddddddd", // 50
                              "##................##dddddddddddddddddddd",
                              "##............G...##dddddddddddddddddddd",
                              "##................##dddddddddddddddddddd",
                              "##....I...........##dddddddddddddddddddd",
                              "####################dddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        // The hollow spans columns 26 to 37 in rows 25 to 29, and the seed's first place is in
        // column 31, five rows above it. Water brought there runs on into the drain, so it is lost
        // to the seeds further down.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        // The reference to this star is kept so that the next line can turn it into a wandering
        // one; it is handed over before another star is placed.
        PlacedObject& wanderer = level.star("Star1", level.at('W'));
        // The list holds the stops besides the seed's own place, so a single entry makes it go to
        // and fro between W and S. The two numbers are the same in river_10; change both levels
        // together if the wandering seeds are to behave alike.
        level.teleport(wanderer, {level.at('S')}, 2.5f, 1.0f);
        level.star("Star2", level.at('B'));
        // The path goes through the stop itself, from row 21 to row 24 with S in row 22, rather
        // than three rows above it as with the plain seeds. That way the seed stands in the
        // channel when it arrives. It ends in row 39 and leaves rows 40 to 44 shut, so the water
        // backs up and the seed has time to come over and drink.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('S', 0, -1), level.at('S', 0, 2),
                          level.at('B', 0, -3), level.at('2', 0, -4)});
        // Opening the neck too soon would let the water run past the stop while the seed is still
        // on the other side. The stroke starts at 900, from the point where the first one ended,
        // and reaches row 49 inside the cave.
        level.stroke(900, {level.at('2', 0, -4), level.at('2'), level.at('2', 0, 6)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "seed_teleport"});
        return level.design();
    }

    // The race in columns 27 to 30 drops onto the stretch of stone floor in columns 23 to 30,
    // between two holes: columns 17 to 22 over the drain's pit and columns 31 to 36 over the
    // basin. Water spreads to both sides from there, so the gate alone decides which hole it
    // takes. The switch has water of its own in a pocket at the lower left, apart from the pond,
    // which lets the gate be moved before the pond is touched.
    PONDLE_LEVEL(river_07)
    {
        // The mill pond's race falls onto a stone floor with two holes, one over a drain's pit, one over the basin
        // where the big seed waits; the gate lies over the basin's. Throw the switch first with the little pocket low
        // on the left, past its seed, so that the gate slides over to the drain's hole, and only then pull the pond's
        // plug; the basin lets out through its side, above the big seed, past the last seed to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddd##################dd", // 5
                              "dddddddddddddddddddd##wwwwwwwwwwwwww##dd",
                              "dddddddddddddddddddd##wwwwwwwwwwwwww##dd",
                              "dddddddddddddddddddd##wwwwwwwwwwwwww##dd",
                              "dddddddddddddddddddd##wwwwwwwwwwwwww##dd",
                              "dddddddddddddddddddd##wwwwwwwwwwwwww##dd", // 10
                              "dddddddddddddddddddd#######dddd#######dd",
                              "dddddddddddddddddddd#######d3dd#######dd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddd##....##ddddddd",
                              "ddddddddddddddddddddddddd##....##ddddddd", // 15
                              "dddddddXddddddddddddddddd##....##ddddddd",
                              "ddddddddddddddddddddddddd##....##ddddddd",
                              "ddddddddddddddddddddddddd##....##ddddddd",
                              "ddddddddddddddddddddddddd##....##ddddddd",
                              "ddddddddddddddddddddddddd##....##ddddddd", // 20
                              "ddddddddddddddddddddddddd##....##ddddddd",
                              "ddddddddddddddddddddddddd##....##ddddddd",
                              "ddddddddddddddddddddddddd##....##ddddddd",
                              "ddddddddddddddddddddddddd##....##ddddddd",
                              "ddddddddddddd##############....#########", // 25
                              "ddddddddddddd##.......................##",
                              "ddddddddddddd##.......................##",
                              "ddddddddddddd##.......................##",
                              "ddddddddddddd##.......................##",
                              "ddddddddddddd####......########...K..###", // 30
                              "ddddddddddddd####......########......###",
                              "ddddddddddddd##.........##dd##........##",
                              "ddddddddddddd##.........##dd##........##",
                              "ddddddddddddd##.........##dd##........##",
                              "ddddddddddddd##.........##dd##........##", // 35
                              "ddddddddddddd##....D....##dd##........##",
                              "ddddddddddddd#############dd4d........##",
                              "dddddddddddddddddddddddddddddd...M....##",
                              "dddddddddddddddddddddddddddd##........##",
                              "dddddddddddddddddddddddddddd############", // 40
                              "ddwwwwwwdddddddddddddddddddddddddddddddd",
                              "ddwwwwwwdddddddddddddddddddddddddddddddd",
                              "ddwwwwwwddddddddddddddddddBddddddddddddd",
                              "ddd1dddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "dddddddddddddddddddd####d2dd############",
                              "ddddddAddddddddddddd##................##",
                              "dddddddddddddddddddd##................##",
                              "dddddddddddddddddddd##................##",
                              "dddddddddddddddddddd##............P...##", // 50
                              "dddddddddddddddddddd##................##",
                              "dddddddddddddddddddd##................##",
                              "dddddddddSdddddddddd##..G.............##",
                              "dddddddddddddddddddd##........I.......##",
                              "dddddddddddddddddddd####################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        // The drain lies in row 36, at the bottom of the pit under the left hole. As long as the
        // gate is over the other hole, this is where the pond's water goes.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        PlacedObject& lever = level.object("Switch", "switch", "switch.hs", level.at('S'));
        // The switch names the object it drives, so this value and the name given to the gate just
        // below have to stay the same.
        lever.properties.push_back({"ConnectedObject0", "Sluice"});
        // K, in column 34, is the gate's starting place, over the basin's hole. The positions on
        // its path are counted from here.
        PlacedObject& sluice = level.object("Sluice", "", "gate.hs", level.at('K'));
        // At two units to a cell, as in river_05, -30 is 15 columns to the left. From column 34
        // that leads to column 19, inside the drain's hole in columns 17 to 22. The y of both
        // positions is 0, so the gate slides level with the floor. If either hole is moved, this
        // distance has to follow.
        sluice.properties.insert(sluice.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "-30 0"},
                                                           {"MotorMoveSpeed", "8"}});
        level.star("Star0", level.at('A'));
        // The big seed lies in row 38, one row below the outlet at mark 4 and one above the
        // basin's lowest open row. The water that stays below the outlet therefore stands around
        // it even after the rest has left.
        level.star("Star1", level.at('M'), "star_mega.hs");
        level.star("Star2", level.at('B'));
        level.collectible(level.at('X'), "scale_trout");
        // The find is far from the water in the upper left, in row 16. Its trench goes four cells
        // to the left and six to the right, from column 3 to 13, and meets no channel.
        level.stroke(64, {level.at('X', -4, 0), level.at('X', 6, 0)}, 16.0f);
        // The pocket's water is sent first, past seed A and down towards the switch. It has 520
        // counts before the pond's plug is pulled at 600, and in that time the gate has to be set
        // off and cross its 15 columns.
        level.stroke(80, {level.at('1'), level.at('A', 0, -3), level.at('S', 0, -4)});
        // The way out of the basin is dug from the cave upwards while the basin is still empty. It
        // climbs past seed B, through the soft gap between the stone of the pit and that of the
        // basin, and enters in column 30 at row 37. The basin's side is stone above that height,
        // and soft just in rows 37 and 38.
        level.stroke(120, {level.at('2', 0, 3), level.at('2'), level.at('B', 0, -2), level.at('4', -1, 0),
                           level.at('4', 2, 0)});
        // The plug is cut from below: from row 16, in the race, up to row 9, in the pond. That
        // goes through the four soft columns in rows 11 and 12 and the earth in row 13. Run before
        // the switch has been thrown, this stroke would send the pond into the drain.
        level.stroke(600, {level.at('3', 0, 4), level.at('3', 0, -3)});
        // Switch and gate are two tags, as they are two objects joined by name.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "switch", "gate", "seed_mega",
                    "collectible"});
        return level.design();
    }

    // The pit that catches the leak fills columns 22 to 33 down to row 13, and the drain's hollow
    // lies right under it in rows 17 to 21, with three rows of earth between. Digging down from
    // the pit therefore loses the water, though the little seed and the cave lie in just that
    // direction. The way round goes left out of the pit, down past two seeds, and back right
    // underneath the hollow.
    PONDLE_LEVEL(river_08)
    {
        // The river runs through the town now, and the town's main leaks into a pit open to the sky, over a drain's
        // hollow; the little seed waits right under the hollow. Let the pit out through its left side, past the first
        // seed and down to the platinum one, then the long way under the hollow to the little seed and the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................O...............",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddd............dddddd", // 5
                              "dddddddddddddddddddddd............dddddd",
                              "dddddddddddddddddddddd............dddddd",
                              "dddddddddddddddddddddd............dddddd",
                              "dddddddddddddddddddddd............dddddd",
                              "dddddddddddddddddddddd............dddddd", // 10
                              "dddddddddddddddddddddd............dddddd",
                              "ddddddddddddddddddddd1............dddddd",
                              "dddddddddddddddddddddd............dddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "ddddddddddddAddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddd.............dddddd",
                              "ddddddddddddddddddddd.............dddddd",
                              "ddddddddddddddddddddd.............dddddd",
                              "ddddddddddddddddddddd.............dddddd", // 20
                              "ddddddddddddddddddddd......D......dddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddBdddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddCdddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddXddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddd#########d2dd#########",
                              "dddddddddddddddddd#########dddd#########", // 45
                              "dddddddddddddddddd##..................##",
                              "dddddddddddddddddd##..................##",
                              "dddddddddddddddddd##..................##",
                              "dddddddddddddddddd##...P..............##",
                              "dddddddddddddddddd##..................##", // 50
                              "dddddddddddddddddd##..................##",
                              "dddddddddddddddddd##..............G...##",
                              "dddddddddddddddddd##..................##",
                              "dddddddddddddddddd##.......I..........##",
                              "dddddddddddddddddd######################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        // The leak is a spout with a different script, placed through the general object call
        // because its properties are set by hand on the next line.
        PlacedObject& leak = level.object("Leak", "spout", "broken_pipe.hs", level.at('O'));
        // Both values are written as text, the number too, as are all the properties set in this
        // pack. The fluid has to be the one the goal asks for, which is water as well.
        leak.properties.insert(leak.properties.end(), {{"FluidType", "water"}, {"NumberParticles", "80"}});
        // The pipe is drawn from the row above the leak, so that its open end sits right over the
        // place where the water comes out.
        PlacedObject& main = level.object("Main", "pipe", "pipe.hs", level.at('O', 0, -1));
        // With positive y going up and two units to a cell, 12 is six rows. From row 1 that goes
        // past the drawing's top row, so the pipe comes in from above the picture.
        main.properties.push_back({"PathPoints", "0 0,0 12"});
        // The hollow reaches from column 21 to column 33, a column further left than the pit above
        // it, so a channel that leaves the pit on the left must go well clear before it turns
        // down.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'), "star_platinum.hs");
        // The little seed is in column 28, under the hollow and thirteen rows below the drain's
        // row, 21. The channel reaches it from the left, once it has passed beneath the hollow's
        // floor.
        level.star("Star2", level.at('C'), "star_baby.hs");
        level.collectible(level.at('X'), "col_pondle_shorts");
        // The trench runs from column 2 to 11 in row 40, under the lowest point of the water's
        // channel on that side, row 27, and well left of the cave's stone at column 18.
        level.stroke(64, {level.at('X', -4, 0), level.at('X', 5, 0)}, 16.0f);
        // One stroke does the whole way, cave included, since the leak keeps the water coming. It
        // leaves the pit in row 12, one above its floor, so little stays behind. After seed B it
        // dips to row 27 and rises to row 25 at column 20, so the dip fills before water goes on.
        // Row 25 is four below the hollow's last row, 21; a higher crossing would come close to
        // breaking into the drain. From there it falls to the little seed and into the cave at row
        // 48.
        level.stroke(90, {level.at('1'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('B', 4, 3),
                          level.at('C', -8, -9), level.at('C', -1, -6), level.at('C'), level.at('2', 0, -3), level.at('2', 0, 4)});
        // The two special seeds have a tag each, as each is a star with its own script; the main
        // and its leak are likewise listed apart.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "drain", "pipe", "broken_pipe", "seed_platinum",
                    "seed_baby", "collectible"});
        return level.design();
    }

    // The pit takes columns 14 to 29 from row 15 down to row 45, sixteen columns with nothing to
    // cross on but the reed. The reed is rooted in row 20, in the last column of earth on the
    // left. On the far side a ledge is cut into the bank in columns 30 to 34, rows 26 to 31, which
    // is 6 to 11 rows lower than the root, so water runs down the reed towards it.
    PONDLE_LEVEL(river_09)
    {
        // A reed grows with every drop it drinks, and the one on the pit's near lip reaches halfway across. Lead the
        // pool past the first seed onto the reed's top, not under it: the reed drinks until it reaches the far bank,
        // and the rest runs down it past the seeds there; open the cave last. Water sent straight across falls.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwwwddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwwwddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwwwddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwwwddddddddddddddddddddddddd", // 10
                              "dddwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "dddd1ddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddd................dddddddddd", // 15
                              "dddddAdddddddd................dddddddddd",
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddL................dddddddddd", // 20
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd................dddddddddd", // 25
                              "dddddddddddddd.....................ddddd",
                              "dddddddddddddd.....................ddddd",
                              "dddddddddddddd.....................ddddd",
                              "dddddddddddddd.....................ddddd",
                              "dddddddddddddd.....................ddddd", // 30
                              "dddddddddddddd.....................ddddd",
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd................dddBdddddd", // 35
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd................dddddddddd",
                              "dddddXdddddddd................dddddddddd",
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd................dddddddddd", // 40
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd................ddddddCddd",
                              "dddddddddddddd................dddddddddd",
                              "dddddddddddddd.......D........dddddddddd", // 45
                              "dddddddddddd####################dddddddd",
                              "dddddddddddddddddd##############d2dd####",
                              "dddddddddddddddddd##############dddd####",
                              "dddddddddddddddddd##..................##",
                              "dddddddddddddddddd##..................##", // 50
                              "dddddddddddddddddd##....P.............##",
                              "dddddddddddddddddd##..................##",
                              "dddddddddddddddddd##...............G..##",
                              "dddddddddddddddddd##.........I........##",
                              "dddddddddddddddddd######################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        // L stands in column 13, the pit's very edge. If the pit is widened or moved, the root has
        // to move with it, or the reed starts inside the earth or in the open air.
        PlacedObject& reed = level.object("Reed", "plant", "plant.hs", level.at('L'));
        // The reed begins at 12 and may grow to 22, so it has 10 left to grow, and it needs them
        // all to be of use as a bridge. Angle and MaxLength belong together with the pit's width
        // and the ledge's height: a change in any of them can make the tip miss the ledge.
        reed.properties.insert(reed.properties.end(), {{"Angle", "245"}, {"MaxLength", "22"}, {"StartLength", "12"}});
        // The drain is on the pit's floor in row 45, so water that falls short of the reed or runs
        // off it before it is long enough is gone.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        level.collectible(level.at('X'), "reed_flute");
        // The trench ends at column 10, while the pit starts at column 14. The earth between keeps
        // the find's trench from opening into the pit.
        level.stroke(64, {level.at('X', -4, 0), level.at('X', 5, 0)}, 16.0f);
        // The channel slopes gently down to row 17 and ends one column left of the root and three
        // rows above it, so the water comes out over the reed and falls on it. An end below row 20
        // would pour the pool into the pit under the reed.
        level.stroke(80, {level.at('1'), level.at('A', 0, -3), level.at('L', -5, -4), level.at('L', -1, -3)});
        // The far side is prepared before the water crosses. The stroke goes from row 44, over the
        // cave's neck, up past both seeds to row 27, inside the ledge, so whatever the reed brings
        // over finds an open way down. Its first point leaves rows 45 to 48 closed, and the water
        // collects there.
        level.stroke(110, {level.at('2', 0, -3), level.at('C', 0, -3), level.at('B', 0, -3), level.at('B', -1, -8)});
        // The reed has to drink and grow before water gets across, and then the rest must run down
        // the far bank, so the neck waits until 1000. The stroke starts from the same point in row
        // 44 as the one before it.
        level.stroke(1000, {level.at('2', 0, -3), level.at('2'), level.at('2', 0, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "plant", "collectible"});
        return level.design();
    }

    // The lake in rows 5 to 12 is shut in by stone except for rows 10 to 12 on its right, where
    // the plug is earth. Below it to the right lies the pond's hollow, columns 22 to 34 in rows 18
    // to 24, which is empty until the plug goes. The drain's hollow is under that, in rows 28 to
    // 32, with three rows of earth between them, so the pond's floor must not be opened.
    PONDLE_LEVEL(river_10)
    {
        // The beavers' lake lies behind a dam of stone with a soft plug low in it, over the beavers' pond, where the
        // big seed waits; a drain's hollow lies under the pond, and the wandering seed shows itself first down there,
        // but comes up to the pond to drink. Let the pond out high on its side, round the hollow and past the last
        // seed, before the plug is pulled, so that the pond keeps water at its foot; open the cave last.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "#####################...................",
                              "##wwwwwwwwwwwwwwww###ddddddddddddddddddd", // 5
                              "##wwwwwwwwwwwwwwww###ddddddddddddddddddd",
                              "##wwwwwwwwwwwwwwww###ddddddddddddddddddd",
                              "##wwwwwwwwwwwwwwww###ddddddddddddddddddd",
                              "##wwwwwwwwwwwwwwww###ddddddddddddddddddd",
                              "##wwwwwwwwwwwwwwwwdddddddddddddddddddddd", // 10
                              "##wwwwwwwwwwwwwwwwdd3ddddddddddddddddddd",
                              "##wwwwwwwwwwwwwwwwdddddddddddddddddddddd",
                              "#####################ddddddddddddddddddd",
                              "#####################ddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddd.............ddddd",
                              "dddddddddddddddddddddd.............ddddd",
                              "dddddddddddddddddddddd.............ddddd", // 20
                              "dddddddddddddddddddddd.............4dddd",
                              "dddddddddddddddddddddd.............ddddd",
                              "dddddddddddddddddddddd.........S...ddddd",
                              "dddddddddddddddddddddd.....M.......ddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddd.........ddddddddd",
                              "dddddddddddddddddddddd.........ddddddddd",
                              "dddddddddddddddddddddd...W.....ddddddddd", // 30
                              "dddddddddddddddddddddd.........ddddddddd",
                              "dddddddddddddddddddddd.....D...ddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddBddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "#########d2dd#########dddddddddddddddddd", // 45
                              "#########dddd#########dddddddddddddddddd",
                              "##..................##dddddddddddddddddd",
                              "##..................##dddddddddddddddddd",
                              "##..................##dddddddddddddddddd",
                              "##..............P...##dddddddddddddddddd", // 50
                              "##..................##dddddddddddddddddd",
                              "##..................##dddddddddddddddddd",
                              "##..G...............##dddddddddddddddddd",
                              "##..........I.......##dddddddddddddddddd",
                              "######################dddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        // The drain's hollow spans columns 22 to 30, under the pond's left and middle part. A hole
        // in the pond's floor there would empty the pond into it and leave both of its seeds dry.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The big seed lies on the pond's lowest row, 24, while the outlet at mark 4 is in row 21.
        // Water up to that height cannot run off, so three rows of it stay over the floor, enough
        // to keep the seed covered while it drinks. An outlet lower down would take that away.
        level.star("Star0", level.at('M'), "star_mega.hs");
        // The seed's first place, W, is in row 30 inside the drain's hollow, the reverse of
        // river_06, where the hollow lies below it. Water sent down to it there would go to the
        // drain.
        PlacedObject& wanderer = level.star("Star1", level.at('W'));
        // The other stop, S, is in row 23, two rows below the outlet, so it lies in the water that
        // the pond keeps. The seed can come and go as often as it likes and still finds water, and
        // no second channel is needed for it.
        level.teleport(wanderer, {level.at('S')}, 2.5f, 1.0f);
        level.star("Star2", level.at('B'));
        level.stroke(70, {level.at('4'), level.at('4', 3, 2), level.at('4', 4, 28), level.at('4', 0, 32),
                          level.at('B', 8, -6), level.at('B', 0, -6), level.at('2', 0, -6)});
        // The plug is cut from the pond upwards: from the top row of the pond's hollow to row 11
        // and then left to column 16, inside the lake, whose water reaches to column 17. The lake
        // begins to run when the stroke gets there, at its very end. Row 11 is one above the
        // lake's floor, so nearly all of it comes down. The outlet's stroke at 70 goes first, so
        // the way out is there before the pond fills.
        level.stroke(120, {level.at('M', -3, -6), level.at('3', 1, 0), level.at('3', -4, 0)});
        level.stroke(1100, {level.at('2', 0, -3), level.at('2'), level.at('2', 0, 4)});
        // Both special seeds of the pond are listed, the big one and the wandering one; the dam
        // and its plug are covered by rock and dirt.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "seed_mega", "seed_teleport"});
        return level.design();
    }

} // namespace PondleContent
