// Bramble Hollow, the third pack of Pondle's storyline: moss, switches and their gates, and the big, the little
// and the wandering seeds, among the roots of the wood.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // Builds the levels of a storyline pack from drawings of 60 rows by 40 characters, in which
    // letters and digits mark the cells that later calls look up with at(). Offsets count in half
    // characters. Goals, portals, seeds, switches and gates are placed first, then the hint's
    // strokes, whose leading numbers rise in the order the digs must be done. A dig that has to
    // wait gets a stroke of its own, often starting at the very cell where an earlier one stopped.
    // Switches find their gates by name, and design() hands over the finished level.
    PONDLE_LEVEL(bramble_01)
    {
        // Moss does not dig, and water that touches it clings to it. Take the water round the bank of moss, wide of it:
        // past the seed on the right, under it to the seed on the left, and back to the cave's door.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddwwwwwwwwwdddddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwddddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwddddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwddddddddddddddd",
                              "dddddddddddddddwwwwwwwwwdddddddddddddddd", // 10
                              "dddddddddddddddddddddd1ddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddaaaaaaaaadddddddddddddddd",
                              "dddddddddddddddaaaaaaaaadddddddddddddddd", // 15
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaadddddBddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd", // 20
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd",
                              "ddddddddddddaaaaaaaaaaaaaaaddddddddddddd", // 25
                              "ddddddddddddddaaaaaaaaaaaddddddddddddddd",
                              "ddddddddddddddaaaaaaaaaaaddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "ddddddddddddddddddddddddddddddddd3dddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddAdddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddCdddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddd###d2dd#######################", // 45
                              "dddddddddd###dddd#######################",
                              "dddddddddd###.....................######",
                              "dddddddddd###.....................######",
                              "dddddddddd##................P.....######",
                              "dddddddddd##......................######", // 50
                              "dddddddddd##....G.............##########",
                              "dddddddddd##..................##########",
                              "dddddddddd##...............#############",
                              "dddddddddd##...............#############",
                              "dddddddddd##...........I...#############", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The star numbers follow the letters, not the route: the hint visits B first, then A,
        // then C, so Star1 is reached before Star0. Nothing in the strokes uses the numbers; they
        // go by the letters.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The moss fills columns 12 to 26 at its widest and reaches down to row 27, so the path
        // swings right past B, turns at 3 in row 31, below the moss, and comes back left to A. The
        // rows fall all the way: 11, 16.5, 31, 34.5, 40.5 and 42.5. It stops 5 cells, two and a
        // half rows, above the marker 2. The stone roof starts in row 45, so dirt still closes the
        // shaft, and the water can gather while the seeds drink.
        level.stroke(70, {level.at('1'), level.at('B', 0, -3), level.at('3'), level.at('A', 0, -3),
                          level.at('C', 0, -3), level.at('2', 0, -5)});
        // This stroke opens the cave. It begins at the very cell where the first one ended, so the
        // two digs join; change one offset and the other must change with it. From there it goes
        // through the shaft at 2 and ends a column to the right and two and a half rows down, in
        // row 47.5. The cave is open from row 47, so no dirt is left in the way.
        level.stroke(900, {level.at('2', 0, -5), level.at('2'), level.at('2', 2, 5)});
        // Beyond the dirt, water and stone of a plain level this one names algae, for the bank of
        // moss drawn with the letter a. The list is separate from the sketch, so a new kind of
        // thing has to be entered in both.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "algae"});
        return level.design();
    }

    // The stone shelf fills rows 25 and 26 across the whole width but for columns 20 to 23, so the
    // water cannot get round it at either side. The trapdoor at K closes that one gap, and the
    // switch at S lies above the shelf, in row 22. This keeps the puzzle solvable: a switch below
    // the shelf could not be reached by the water that needs it. The seeds B and C and the cave
    // are all below.
    PONDLE_LEVEL(bramble_02)
    {
        // Water on a switch slides its gate away. The shelf of stone has one way down, a trapdoor; the switch that
        // opens it lies on the right: lead the pool past the first seed over the trapdoor to the switch, and when the
        // water drops through, lead it on past the others to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddwwwwwwwwwdddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwddddddddddddddddddddddddddd",
                              "dddwwwwwwwwwdddddddddddddddddddddddddddd", // 10
                              "ddddddddd1dddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddAdddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddSdddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "####################....################", // 25
                              "####################..K.################",
                              "ddddddddddddddddddddd3dddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "ddaaaaaadddddddddddddddddddddddddddddddd",
                              "ddaaaaaadddddddddddddddddddddddddddddddd",
                              "ddaaaaaaddddddddddddddddddddBddddddddddd",
                              "ddaaaaaadddddddddddddddddddddddddddddddd",
                              "ddaaaaaadddddddddddddddddddddddddddddddd", // 35
                              "ddaaaaaadddddddddddddddddddddddddddddddd",
                              "ddaaaaaadddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddCddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddaaaaaaaaaad",
                              "dddddddddddddddddddddddddddddaaaaaaaaaad",
                              "dddddddddddddddddddddddddddddaaaaaaaaaad",
                              "dddddddddddddddddddddddddddddaaaaaaaaaad",
                              "############d2dd##dddddddddddaaaaaaaaaad", // 45
                              "############dddd##dddddddddddaaaaaaaaaad",
                              "##.............###dddddddddddaaaaaaaaaad",
                              "##........P....###dddddddddddaaaaaaaaaad",
                              "##...G.........###dddddddddddaaaaaaaaaad",
                              "##.............###dddddddddddddddddddddd", // 50
                              "##.............###dddddddddddddddddddddd",
                              "##.............###dddddddddddddddddddddd",
                              "#######........###dddddddddddddddddddddd",
                              "#######........###dddddddddddddddddddddd",
                              "#######....I...###dddddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The reference returned here is used on the next line and not after the trapdoor is
        // placed. Keep that order: a later call that adds an object might move the ones already
        // stored, and a reference held across it would then be stale.
        PlacedObject& lever = level.object("Switch", "switch", "switch.hs", level.at('S'));
        // The switch is tied to its gate by text alone. The value has to be spelled exactly like
        // the name given to the gate just below; a gate renamed in one place is still accepted by
        // the compiler, but the two no longer match.
        lever.properties.push_back({"ConnectedObject0", "Trapdoor"});
        // K stands in the lower of the shelf's two rows, row 26, inside the gap. The upper row of
        // the gap, row 25, is open above it, so water can collect over the closed trapdoor before
        // it moves.
        PlacedObject& trapdoor = level.object("Trapdoor", "", "gate.hs", level.at('K'));
        // The path is given relative to the gate's own place: it starts at 0 0, where it closes
        // the gap, and ends at -14 0, to the left and at the same height. There the shelf is solid
        // stone for twenty columns, so the moved gate is out of the way of the water. The sign
        // matters, since it picks the side the gate slides to.
        trapdoor.properties.insert(trapdoor.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "-14 0"},
                                                               {"MotorMoveSpeed", "8"}});
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The first stroke covers the part above the shelf. It passes 6 cells, three rows, above
        // K, which is row 23, so it crosses over the gap without cutting into the stone that
        // begins in row 25. It ends a column to the left of the switch and a row above it, so the
        // water comes onto the switch from its upper side. One channel thus serves both the
        // trapdoor and the switch, and water is already standing over the gap when it opens.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('K', 0, -6), level.at('S', -2, -2)});
        // The part below the shelf starts at 3 in row 27, directly under the gap, to catch what
        // falls through. It passes above B at row 31.5 and above C at row 38.5, and stops at row
        // 43, two rows above the shaft, whose stone begins in row 45. The cave stays shut while
        // the two seeds drink.
        level.stroke(200, {level.at('3'), level.at('B', 0, -3), level.at('C', 0, -3), level.at('2', 0, -4)});
        level.stroke(800, {level.at('2', 0, -4), level.at('2'), level.at('2', -3, 5)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "algae", "switch", "gate"});
        return level.design();
    }

    // The order of the two strokes is the whole solution here. The first ends in a dead end below
    // the big seed, so the water has nowhere to go and stands; the second lets it out. Dug in one
    // piece, the water would run by the seed and be gone before its ten drops were drunk. Nothing
    // in the terrain holds the water back, so the pool is made by the hint alone.
    PONDLE_LEVEL(bramble_03)
    {
        // The big seed drinks ten drops, and rests after each: water that only runs past it is gone before it has
        // drunk its fill. Dig the water a pool round the big seed and let it stand there; only then let it on past the
        // last seed to the cave.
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
                              "dddwwwwwwwwwwddddddddddddddddddddddddddd", // 10
                              "ddddddddddd1dddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddAdddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddaaaaaaaaaaaadd",
                              "ddddddddddddddddddddddddddaaaaaaaaaaaadd",
                              "ddddddddddddddddddddddddddaaaaaaaaaaaadd",
                              "ddddddddddddddddddddddddddaaaaaaaaaaaadd", // 25
                              "ddddddddddddddddddddddddddaaaaaaaaaaaadd",
                              "ddaaaaaaaaddddddddddddddddaaaaaaaaaaaadd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd", // 30
                              "ddaaaaaaaaddddddddddMddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddd3ddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd", // 35
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddCdddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "dddddddddddddddddddddd###d2dd###########",
                              "dddddddddddddddddddddd###dddd###########",
                              "dddddddddddddddddddddd##..............##",
                              "dddddddddddddddddddddd##..............##",
                              "dddddddddddddddddddddd##..P...........##", // 50
                              "dddddddddddddddddddddd##...........G..##",
                              "dddddddddddddddddddddd##..............##",
                              "dddddddddddddddddddddd#######.........##",
                              "dddddddddddddddddddddd#######.........##",
                              "dddddddddddddddddddddd#######....I....##", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        // The third argument replaces the object that the two-argument calls use by default; here
        // it makes the big seed. The name stays Star1 and the seed counts among the three like any
        // other. The marker is M and not B, so the path's offsets are taken from M as well.
        level.star("Star1", level.at('M'), "star_mega.hs");
        level.star("Star2", level.at('C'));
        // After A the path comes in above and to the left of the big seed, two columns over and
        // three rows up, at row 28. It then runs down through the seed's place to 6 cells below
        // it, row 34. Those three rows under the seed are the pool: a shorter last step would
        // leave less water standing round it.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('M', -4, -6), level.at('M', 0, 6)});
        // The marker 3 is in row 33, to the right of the seed and one row above the pool's lowest
        // point in row 34, so this dig opens the pool from its side, near the bottom. The water
        // then falls past C at row 40.5 to the shaft and into the cave, which is open from row 48;
        // the end point is in row 48.5. The much larger leading number keeps this step behind the
        // drinking.
        level.stroke(1100, {level.at('3'), level.at('C', 0, -3), level.at('2', 0, -4), level.at('2', 0, 5)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "algae", "seed_mega"});
        return level.design();
    }

    // Two separate waters work here. The small pool on the right, rows 7 to 10, serves the first
    // seed and the switch; the big pond on the left is held by stone on both sides and underneath,
    // and can leave through the trapdoor in columns 7 to 10 alone. That is why the pool for the
    // big seed can be dug in the dry: until the small pool reaches the switch, nothing comes down
    // on it.
    PONDLE_LEVEL(bramble_04)
    {
        // The pond sits in stone on a trapdoor; the switch that opens it lies under the little pocket on the right,
        // past a seed. Dig the big seed a pool under the trapdoor first, then throw the switch, and once the big seed
        // has drunk, lead the pond on round the moss to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "d##wwwwwwwwwwwww##dddddddddddddddddddddd",
                              "d##wwwwwwwwwwwww##dddddddddddddwwwwwwddd",
                              "d##wwwwwwwwwwwww##ddddddddddddwwwwwwwwdd",
                              "d##wwwwwwwwwwwww##ddddddddddddwwwwwwwwdd",
                              "d##wwwwwwwwwwwww##dddddddddddddwwwwwwddd", // 10
                              "d##wwwwwwwwwwwww##ddddddddddddddd1dddddd",
                              "d##wwwwwwwwwwwww##dddddddddddddddddddddd",
                              "d######....#######dddddddddddddddddddddd",
                              "d######..K.#######aaaaaaaaaddddddddddddd",
                              "ddddddddddddddddddaaaaaaaaaddddddddddddd", // 15
                              "dddddddd4dddddddddaaaaaaaaaddddddddddddd",
                              "ddddddddddddddddddaaaaaaaaaddddddAdddddd",
                              "ddddddddddddddddddaaaaaaaaaddddddddddddd",
                              "ddddddddddddddddddaaaaaaaaaddddddddddddd",
                              "ddddddddddddddddddaaaaaaaaaddddddddddddd", // 20
                              "ddddddddddddddddddaaaaaaaaaddddddddddddd",
                              "ddddddddddddddddddaaaaaaaaaddddddddddddd",
                              "ddddddddddddddddddaaaaaaaaaddddddddddddd",
                              "ddddddddddddddddddaaaaaaaaadddSddddddddd",
                              "ddddddddddddddddddaaaaaaaaaddddddddddddd", // 25
                              "ddddddddddddddddddaaaaaaaaaddddddddddddd",
                              "ddddddddddMdddddddaaaaaaaaaddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddd3dddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddBddddddddddddddd",
                              "ddaaaaaaaaaaaadddddddddddddddddddddddddd",
                              "ddaaaaaaaaaaaadddddddddddddddddddddddddd",
                              "ddaaaaaaaaaaaadddddddddddddddddddddddddd", // 40
                              "ddaaaaaaaaaaaadddddddddddddddddddddddddd",
                              "ddaaaaaaaaaaaadddddddddddddddddddddddddd",
                              "ddaaaaaaaaaaaadddddddddddddddddddddddddd",
                              "ddaaaaaaaaaaaadddddddddddd##############",
                              "dddddddddddddddddddddddddd##############", // 45
                              "dddddddddddddddddddddddddd##..........##",
                              "dddddddddddddddddddddddddddd.P........##",
                              "ddddddddddddddddddddddddddd2..........##",
                              "dddddddddddddddddddddddddddd..........##",
                              "dddddddddddddddddddddddddd##......G...##", // 50
                              "dddddddddddddddddddddddddd##..........##",
                              "dddddddddddddddddddddddddd##..........##",
                              "dddddddddddddddddddddddddd##.....#######",
                              "dddddddddddddddddddddddddd##..I..#######",
                              "dddddddddddddddddddddddddd##.....#######", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        PlacedObject& lever = level.object("Switch", "switch", "switch.hs", level.at('S'));
        // The same name is used for the gate in other levels of this pack. Each level has its own
        // sketch, and the switch and the gate it names are placed on that one sketch, so both ends
        // of the link are found in the same few lines.
        lever.properties.push_back({"ConnectedObject0", "Trapdoor"});
        PlacedObject& trapdoor = level.object("Trapdoor", "", "gate.hs", level.at('K'));
        // The trapdoor slides left, into the stone drawn to the left of its gap. As it keeps its
        // height, the gap opens over its full width, and the pond above falls straight towards the
        // big seed, whose column, 10, lies under the gap.
        trapdoor.properties.insert(trapdoor.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "-14 0"},
                                                               {"MotorMoveSpeed", "8"}});
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('M'), "star_mega.hs");
        level.star("Star2", level.at('B'));
        // This dig comes first, while the trapdoor is still shut. It starts at 4, two rows under
        // the trapdoor, and goes down to 6 cells below the big seed, from row 16 to row 30. With
        // no way out at its foot it will hold the pond when that drops.
        level.stroke(70, {level.at('4'), level.at('M', 0, 6)});
        // The second dig lets the small pool down from row 11 past the first seed to a point 4
        // cells, two rows, straight above the switch, in row 22. It is kept apart from the first
        // dig: the water that throws the switch is not the water the big seed drinks.
        level.stroke(120, {level.at('1'), level.at('A', 0, -3), level.at('S', 0, -4)});
        // The third dig opens the pool from underneath, at 3 in row 32, two rows below its foot.
        // The cave is entered from the side here, not through the roof: its left wall is broken by
        // dirt in rows 47 to 49. So the path comes to the marker 2 from two columns to the left
        // and a row higher, and goes on two and a half columns to the right, level, into the open
        // cave. An offset straight down, as in the levels with a shaft, would miss the way in.
        level.stroke(1200, {level.at('3'), level.at('B', 0, -3), level.at('2', -4, -2), level.at('2'),
                            level.at('2', 5, 0)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "algae", "switch", "gate",
                    "seed_mega"});
        return level.design();
    }

    // This level needs one stroke, because the last step into the cave is the trapdoor's work and
    // not the player's. The gap in the roof is in columns 15 to 18 and the switch farther right,
    // past the end of the stone, so water on its way to the switch has to cross the closed
    // trapdoor. When the switch gives way, the water that follows falls in.
    PONDLE_LEVEL(bramble_05)
    {
        // Little seeds drink only three drops, but they are easily missed: the water must run right over them. The cave
        // is roofed with stone and a trapdoor; its switch lies beyond it: lead the water over each little seed, across
        // the trapdoor to the switch, and the trapdoor lets it into the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "ddddddddddddddddddddddddddddwwwwwwwwwddd",
                              "dddddddddddddddddddddddddddwwwwwwwwwwwdd",
                              "dddddddddddddddddddddddddddwwwwwwwwwwwdd",
                              "dddddddddddddddddddddddddddwwwwwwwwwwwdd",
                              "ddddddddddddddddddddddddddddwwwwwwwwwddd", // 10
                              "ddddddddddddddddddddddddddddd1dddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddaaaaaaaad",
                              "dddddddddddddddddddddddddddddddaaaaaaaad",
                              "dddddddddddddddddddddddddddddddaaaaaaaad",
                              "ddddddddddddddddddddddddLddddddaaaaaaaad",
                              "dddddddddddddddddddddddddddddddaaaaaaaad", // 20
                              "dddddddddddddddddddddddddddddddaaaaaaaad",
                              "dddddddddddddddddddddddddddddddaaaaaaaad",
                              "dddddddddddddddddddddddddddddddaaaaaaaad",
                              "dddddddddddddddddddddddddddddddaaaaaaaad",
                              "dddddddddddddddddddddddddddddddaaaaaaaad", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddMdddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "ddaaaaaaaddddddddddddddddddddddddddddddd",
                              "ddaaaaaaadddddddddddNddddddddddddddddddd",
                              "ddaaaaaaaddddddddddddddddddddddddddddddd",
                              "ddaaaaaaaddddddddddddddddddddddddddddddd",
                              "ddaaaaaaaddddddddddddddddddddddddddddddd", // 40
                              "ddaaaaaaadddddddd3dddddddddddddddddddddd",
                              "ddaaaaaaaddddddddddddddddddddddddddddddd",
                              "ddaaaaaaaddddddddddddddddddddddddddddddd",
                              "ddaaaaaa#######....#########dddddSdddddd",
                              "dddddddd#######....#########dddddddddddd", // 45
                              "dddddddd#######..K.#########dddddddddddd",
                              "dddddddd##................##dddddddddddd",
                              "dddddddd##..P.............##dddddddddddd",
                              "dddddddd##................##dddddddddddd",
                              "dddddddd##................##dddddddddddd", // 50
                              "dddddddd##...........G....##dddddddddddd",
                              "dddddddd##................##dddddddddddd",
                              "dddddddd##................##dddddddddddd",
                              "dddddddd##................##dddddddddddd",
                              "dddddddd##..I.............##dddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        PlacedObject& lever = level.object("Switch", "switch", "switch.hs", level.at('S'));
        lever.properties.push_back({"ConnectedObject0", "Trapdoor"});
        PlacedObject& trapdoor = level.object("Trapdoor", "", "gate.hs", level.at('K'));
        // Here the trapdoor slides to the right, so the end point is positive. The roof has nine
        // columns of stone to the right of the gap and seven to the left, so this is the side with
        // more room for the gate to move into.
        trapdoor.properties.insert(trapdoor.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "14 0"},
                                                               {"MotorMoveSpeed", "8"}});
        // The three seeds in this level are of the little kind, each made by naming its object
        // file in the third argument. Leaving the argument out at one of them would silently place
        // the ordinary seed, since the call is valid both ways.
        level.star("Star0", level.at('L'), "star_baby.hs");
        level.star("Star1", level.at('M'), "star_baby.hs");
        level.star("Star2", level.at('N'), "star_baby.hs");
        // The path keeps 2 cells, one row, above each little seed, where the hints use 3 cells for
        // ordinary seeds, so the channel runs closer to them and the water goes right over them.
        // The rows fall throughout: 11, 18, 27, 36, 41 and 42.5. The marker 3 lies over the gap in
        // the roof, three rows above the stone that starts in row 44, and the end is just above
        // and to the left of the switch, also in row 44. The water must pass the trapdoor before
        // it reaches the switch.
        level.stroke(70, {level.at('1'), level.at('L', 0, -2), level.at('M', 0, -2), level.at('N', 0, -2),
                          level.at('3'), level.at('S', -2, -3)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "algae", "switch", "gate",
                    "seed_baby"});
        return level.design();
    }

    // The wandering seed's hollow, rows 19 to 23, is closed by stone on every side: rows 16 to 18
    // above, 24 and 25 below, and four columns at the left and right. Water cannot reach the seed
    // at home, so it can drink at its resting place and nowhere else. The stone is no obstacle to
    // the seed itself, whose way down leads through rows 24 and 25.
    PONDLE_LEVEL(bramble_06)
    {
        // The wandering seed glides out of its hollow in the stone, rests a while in the dirt below and glides back.
        // Water that only runs past its resting place may find it away: dig a sump there, so that water stands waiting
        // for it, and lead the rest on past the last seed to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddwwwwwwwwwdddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwwddddddddddddddddddddddddddd",
                              "dddwwwwwwwwwdddddddddddddddddddddddddddd", // 10
                              "dddddddddd1ddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddd############dddd",
                              "dddddddddddddddddddddddd############dddd",
                              "dddddddddddddddddddddddd############dddd",
                              "dddddddddddddddddddddddd####....####dddd",
                              "dddddddddddddddddddddddd####....####dddd", // 20
                              "dddddddddddddddddddddddd####.W..####dddd",
                              "dddddddddddddddddddddddd####....####dddd",
                              "dddddddddddddddddddddddd####....####dddd",
                              "dddddddddddddAdddddddddd############dddd",
                              "dddddddddddddddddddddddd############dddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd", // 30
                              "ddaaaaaaaadddddddddd3ddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd", // 35
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaaddddddddddddddddddd4dddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddBddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "###############d2dd##ddddddddddddddddddd",
                              "###############dddd##ddddddddddddddddddd",
                              "##........P........##ddddddddddddddddddd",
                              "##.................##ddddddddddddddddddd", // 50
                              "##...G.............##ddddddddddddddddddd",
                              "##.................##ddddddddddddddddddd",
                              "########...........##ddddddddddddddddddd",
                              "########...........##ddddddddddddddddddd",
                              "########......I....##ddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        // The reference is kept because the seed needs one more call, which makes it wander. That
        // call comes directly after this one, before the next star is added, so the reference is
        // not used after the sketch has grown again.
        PlacedObject& wanderer = level.star("Star1", level.at('W'));
        // The target is worked out from the seed's own cell: 34 cells down are 17 rows, from row
        // 21 to row 38, the place the marker 4 shows in the drawing. The strokes below use 4 and
        // this call uses W, so the two have to be moved together. If the hollow were shifted by a
        // row and 4 left where it is, the sump would be dug beside the resting place.
        level.teleport(wanderer, {level.at('W', 0, 34)}, 2.0f, 1.5f);
        level.star("Star2", level.at('B'));
        // The sump is dug before the water is let go. It runs from 6 cells above the resting place
        // to 4 cells below it, rows 35 to 40, so the seed comes to rest inside it with two rows of
        // water able to stand underneath.
        level.stroke(70, {level.at('4', 0, -6), level.at('4', 0, 4)});
        // The pond's channel passes A and 3, then enters the sump at its upper end, the very cell
        // where the first stroke began. From there it leads on to B, so the overflow parts from
        // the sump at row 35, while the lower part, down to row 40, keeps its water for the seed.
        // The dig stops in row 45, two rows above the roof of the cave, and holds the rest back.
        level.stroke(120, {level.at('1'), level.at('A', 0, -3), level.at('3'), level.at('4', 0, -6),
                           level.at('B', 0, -3), level.at('2', 0, -4)});
        level.stroke(900, {level.at('2', 0, -4), level.at('2'), level.at('2', -2, 5)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "algae", "seed_teleport"});
        return level.design();
    }

    // Here the switch closes a way instead of opening one. The well in rows 24 to 30 stands over a
    // gap in the shelf, columns 20 and 21, with the drain's chamber below. With the gap open the
    // well cannot fill, and the big seed near its bottom gets too little. So the small pocket has
    // to be spent on the switch before the big pond is touched, and the strokes are numbered to
    // match.
    PONDLE_LEVEL(bramble_07)
    {
        // The well opens at its foot onto a drain; the switch under the little pocket slides a hatch over it. Close the
        // hatch first, then fill the well for the big seed at its bottom, and lead its top on to the wandering little
        // seed's resting place, down past the end of the shelf and the last little seed to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "ddwwwwwwwwwwwddddddddddddddddddddddddddd", // 5
                              "dwwwwwwwwwwwwwdddddddddddddddddddddddddd",
                              "dwwwwwwwwwwwwwdddddddddddddddddwwwwwwddd",
                              "dwwwwwwwwwwwwwddddddddddddddddwwwwwwwwdd",
                              "dwwwwwwwwwwwwwddddddddddddddddwwwwwwwwdd",
                              "ddwwwwwwwwwwwdddddddddddddddddddd5dddddd", // 10
                              "ddddddddddd1dddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd", // 15
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddSdddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd", // 20
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddd....ddddddddddddddddd",
                              "ddddddddddddddddddd....3dddddddddddddddd", // 25
                              "ddddddddddddddddddd....ddddddddddddddddd",
                              "ddddddddddddddddddd....dddddddWddddddddd",
                              "ddddddddddddddddddd....ddddddddddddddddd",
                              "ddddddddddddddddddd.M..dddddddddddddd4dd",
                              "ddddddddddddddddddd....ddddddddddddddddd", // 30
                              "####################..#####K########ddd#",
                              "####################..##############ddd#",
                              "ddddddddddddddddd........ddddddddddddddd",
                              "ddddddddddddddddd........ddddddddddddddd",
                              "ddddddddddddddddd........ddddddddddddddd", // 35
                              "ddddddddddddddddd........ddddddddddddddd",
                              "ddddddddddddddddd...D....ddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddLdddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "dddddddddddddddddddd###d2dd#############",
                              "dddddddddddddddddddd###dddd#############",
                              "dddddddddddddddddddd##................##",
                              "dddddddddddddddddddd##.....P..........##",
                              "dddddddddddddddddddd##................##", // 50
                              "dddddddddddddddddddd##............G...##",
                              "dddddddddddddddddddd##................##",
                              "dddddddddddddddddddd##.........#########",
                              "dddddddddddddddddddd##.........#########",
                              "dddddddddddddddddddd##.....I...#########", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        // The drain lies in row 37, the lowest row of the open chamber under the shelf, so water
        // that falls through the gap ends up at it. That loss is what makes the hatch matter: a
        // pond let down too early runs away here and cannot be brought back up to the well.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        PlacedObject& lever = level.object("Switch", "switch", "switch.hs", level.at('S'));
        lever.properties.push_back({"ConnectedObject0", "Hatch"});
        // K is drawn inside the stone of the shelf, to the right of the gap and not in it. The
        // hatch therefore begins beside the hole it is meant to shut, the reverse of the trapdoors
        // in the other levels.
        PlacedObject& hatch = level.object("Hatch", "", "gate.hs", level.at('K'));
        // The start of the path is the open state and its end the closed one. From K in column 27
        // the hatch goes 13 cells to the left, six and a half columns, which brings it over the
        // gap in columns 20 and 21. The distance has to fit the drawing: if K or the gap is moved,
        // this number must change too, or the hatch stops beside the hole.
        hatch.properties.insert(hatch.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "-13 0"},
                                                         {"MotorMoveSpeed", "8"}});
        level.star("Star0", level.at('M'), "star_mega.hs");
        // A wandering seed need not be an ordinary one: the third argument chooses the little
        // seed, and the next line sets it moving. The two are independent, so either can be
        // changed without the other.
        PlacedObject& wanderer = level.star("Star1", level.at('W'), "star_baby.hs");
        // This seed moves sideways, 10 cells or five columns to the right, and stays in row 27. No
        // stone lies round it, unlike the hollow of the level before, so the path can be led along
        // its way.
        level.teleport(wanderer, {level.at('W', 10, 0)}, 2.0f, 1.5f);
        level.star("Star2", level.at('L'), "star_baby.hs");
        // The small pocket comes first. Its water goes from 5, just under the pocket in row 10, to
        // 4 cells above the switch, in row 15, and from there falls on it. This shuts the hatch
        // before the second stroke touches the big pond.
        level.stroke(70, {level.at('5'), level.at('S', 0, -4)});
        // Both later points are taken from 3, on the right side of the well, and 4 cells to its
        // left, so that they lie over the middle of the well and not on its rim. The first is four
        // rows above 3, at row 21, over the well's mouth in row 24; the second is at row 25,
        // inside it. The pond thus falls into the well and fills it from the bottom.
        level.stroke(200, {level.at('1'), level.at('3', -4, -8), level.at('3', -4, 0)});
        // The marker 3 is in row 25, one row below the top of the well, so the dig takes the water
        // from the top and leaves the rest standing over the big seed in row 29. It runs right
        // over the wandering seed's row to 4, then 6 cells down to row 32. That is the second row
        // of the shelf, at the one place near its right end where it is dirt, columns 36 to 38.
        // From there it turns back left past L to the shaft.
        level.stroke(1100, {level.at('3'), level.at('W', 0, -2), level.at('4'), level.at('4', 0, 6),
                            level.at('L', 0, -2), level.at('2', 0, -4), level.at('2'), level.at('2', 2, 5)});
        // This level brings together most of the pack's special things, so the list is long: the
        // drain, the switch and its gate, and the big, the little and the wandering seed. Each has
        // its own name here, and a seed that is both little and wandering is covered by two of
        // them.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "algae", "drain", "switch", "gate",
                    "seed_mega", "seed_baby", "seed_teleport"});
        return level.design();
    }

    // The little pool on the left and the big pond on the right do not meet. The pond stands
    // between stone walls in rows 5 to 12, with its floor open in columns 29 to 32 alone, where
    // the trapdoor is. The little pool has to reach the switch in row 22 before any of the pond
    // comes down, which leaves time to dig the pool for the big seed while its place is dry.
    PONDLE_LEVEL(bramble_08)
    {
        // The big pond waits on a trapdoor, and its switch is the little pool's to throw, past a little seed. The big
        // seed wanders out of its hollow in the stone to rest in the dirt under the trapdoor: dig it a pool there
        // before the pond drops, and once it has drunk, lead the pond on between the mosses past the last little seed
        // to the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddd##wwwwwwwwwwww##", // 5
                              "dddwwwwwwwwddddddddddddd##wwwwwwwwwwww##",
                              "ddwwwwwwwwwwdddddddddddd##wwwwwwwwwwww##",
                              "ddwwwwwwwwwwdddddddddddd##wwwwwwwwwwww##",
                              "ddwwwwwwwwwwdddddddddddd##wwwwwwwwwwww##",
                              "dddwwwwwwwwddddddddddddd##wwwwwwwwwwww##", // 10
                              "ddddddddd1dddddddddddddd##wwwwwwwwwwww##",
                              "dddddddddddddddddddddddd##wwwwwwwwwwww##",
                              "dddddddddddddddddddddddd#####....#######",
                              "dddddddddddddddddddddddd#####..K.#######",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddd4ddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddLddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddaaaaaaaaddddddddddSddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddd6ddddddddd", // 25
                              "ddaaaaaaaadddd#########ddddddddddddddddd",
                              "ddaaaaaaaadddd#########ddddddddddddddddd",
                              "ddaaaaaaaadddd###..W.##ddddddddddddddddd",
                              "ddaaaaaaaadddd###....##ddddddddddd3ddddd",
                              "ddaaaaaaaadddd###....##ddddddddddddddddd", // 30
                              "ddaaaaaaaadddd###....##ddddddddddddddddd",
                              "ddaaaaaaaadddd#########ddddddddddddddddd",
                              "ddaaaaaaaadddd#########ddddddddddddddddd",
                              "ddaaaaaaaadddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddaaaaaaadddddddddd",
                              "dddddddddddddddddddddddaaaaaaadddddddddd",
                              "dddddddddddddddddddddddaaaaaaadddddddddd",
                              "dddddddddddddddddddddddaaaaaaadddddddddd",
                              "dddddddddddddddddddddddaaaaaaadddddddddd", // 40
                              "dddddddddddddddddddddddaaaaaaaddNddddddd",
                              "dddddddddddddddddddddddaaaaaaadddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "#########################ddddddddddddddd",
                              "#########################ddddddddddddddd", // 45
                              "##....................###ddddddddddddddd",
                              "##....................###ddddddddddddddd",
                              "##....................###ddddddddddddddd",
                              "##....G.........P.....dddddddddddddddddd",
                              "##....................d2dddddddddddddddd", // 50
                              "#####.................dddddddddddddddddd",
                              "#####.................###ddddddddddddddd",
                              "#########.............###ddddddddddddddd",
                              "#########.............###ddddddddddddddd",
                              "#########......I......###ddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        PlacedObject& lever = level.object("Switch", "switch", "switch.hs", level.at('S'));
        lever.properties.push_back({"ConnectedObject0", "Trapdoor"});
        PlacedObject& trapdoor = level.object("Trapdoor", "", "gate.hs", level.at('K'));
        // The trapdoor goes 12 cells to the right, a little less than the 14 used in other levels.
        // The stone to the right of the gap is seven columns wide and ends at the edge of the map,
        // and six columns keep the move within it.
        trapdoor.properties.insert(trapdoor.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "12 0"},
                                                               {"MotorMoveSpeed", "8"}});
        level.star("Star0", level.at('L'), "star_baby.hs");
        PlacedObject& wanderer = level.star("Star1", level.at('W'), "star_mega.hs");
        // The resting place is 22 cells to the right and 6 up: eleven columns and three rows, from
        // column 19 in row 28 to column 30 in row 25. That is the cell marked 6, from which the
        // first stroke measures the pool, so W and 6 must keep this distance. The column also lies
        // under the trapdoor's gap, columns 29 to 32, so the falling pond comes down on the seed.
        level.teleport(wanderer, {level.at('W', 22, -6)}, 2.0f, 2.0f);
        level.star("Star2", level.at('N'), "star_baby.hs");
        // The pool is dug from 4, two rows below the trapdoor in row 14, down to 8 cells under the
        // resting place, from row 16 to row 29. That leaves four rows for water to stand in
        // beneath the big seed.
        level.stroke(70, {level.at('4'), level.at('6', 0, 8)});
        // The little pool is led one row above the little seed, close enough for the water to run
        // over it, and ends above and to the left of the switch, a column and a half from it on
        // each axis. It comes down from the left, so it meets the switch from that side.
        level.stroke(160, {level.at('1'), level.at('L', 0, -2), level.at('S', -3, -3)});
        // The marker 3 is in row 29, level with the bottom of the pool and to its right, so this
        // dig can empty it from below. It goes down past N, then back left under the moss that
        // ends in row 42. The cave's opening is in its right wall, dirt in rows 49 to 51, so the
        // path comes to 2 from two columns to the right and three rows higher and ends two and a
        // half columns to the left, inside the cave.
        level.stroke(1300, {level.at('3'), level.at('N', 0, -2), level.at('2', 4, -6), level.at('2'),
                            level.at('2', -5, 0)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "algae", "switch", "gate", "seed_mega",
                    "seed_baby", "seed_teleport"});
        return level.design();
    }

    // The two strokes run in opposite senses: the first is dug upwards for steam and the second
    // downwards for water. They meet above the coal in rows 46 to 49, where the one becomes the
    // other. The kettle has two weak places, dirt in its lid at columns 21 to 23 and dirt in its
    // floor round the marker 2. The lid looks the shorter way from the pool, but it holds the acid
    // in rows 16 and 17.
    PONDLE_LEVEL(bramble_09)
    {
        // The goal takes only steam, and its stone kettle stands under the pool with a pocket of acid in its lid:
        // a dig through the lid pours the acid onto the intake and breaks it. Dig the steam a chimney first, from the
        // coal past its seeds up into the kettle's floor; then lead the pool the long way round, past the water seed
        // and wide of the moss, into the chimney's foot: the water falls onto the coal and its steam rises straight
        // up the chimney.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddwwwwwwwwwwddddddddddddd",
                              "ddddddddddddddddwwwwwwwwwwwwdddddddddddd",
                              "ddddddddddddddddwwwwwwwwwwwwdddddddddddd",
                              "ddddddddddddddddwwwwwwwwwwwwdddddddddddd",
                              "ddddddddddddddddwwwwwwwwwwwwdddddddddddd", // 10
                              "dddddddddddddddddwwwwwwwwwwddddddddddddd",
                              "ddddddddddddddddd1dddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddd#######ddd#######ddddddddd", // 15
                              "dddddddddddddd#######xxx#######ddddddddd",
                              "dddddddddddddd#######xxx#######ddddddddd",
                              "dddddddddddddd#######ddd#######ddddddddd",
                              "dddddddddddddd#######ddd#######ddddddddd",
                              "dddddddddddddd##......I......##ddddddddd", // 20
                              "dddddddddddddd##.............##ddddddddd",
                              "dddddddddAdddd##.............##ddddddddd",
                              "dddddddddddddd##..G.......P..##ddddddddd",
                              "dddddddddddddd##.............##ddddddddd",
                              "dddddddddddddd##.............##ddddddddd", // 25
                              "dddddddddddddd#######d2dd######ddddddddd",
                              "daaaaaaaaddddd#######dddd######ddddddddd",
                              "daaaaaaaaddddddddddddddddddddddddddddddd",
                              "daaaaaaaaddddddddddddddddddddddddddddddd",
                              "daaaaaaaaddddddddddddddddddddddddddddddd", // 30
                              "daaaaaaaadddddddddddBddddddddddddddddddd",
                              "daaaaaaaaddddddddddddddddddddddddddddddd",
                              "daaaaaaaaddddddddddddddddddddddddddddddd",
                              "daaaaaaaaddddddddddddddddddddddddddddddd",
                              "daaaaaaaaddddddddddddddddddddddddddddddd", // 35
                              "daaaaaaaaddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddCddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddd3ddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddd4ddddddddddddddddd", // 45
                              "dddddddddddddddddcccccccccccdddddddddddd",
                              "dddddddddddddddddcccccccccccdddddddddddd",
                              "dddddddddddddddddcccccccccccdddddddddddd",
                              "dddddddddddddddddcccccccccccdddddddddddd",
                              "ddddddddddddddd###############dddddddddd", // 50
                              "ddddddddddddddd###############dddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        level.goal("Goal", level.at('I'), level.at('G'), "steam", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        // B and C lie over the coal, in rows 31 and 37, and are made as steam seeds by their
        // object file. A, beside the kettle in row 22, keeps the default, because it is the water
        // that passes there on its way down.
        level.star("Star1", level.at('B'), "star_steam.hs");
        level.star("Star2", level.at('C'), "star_steam.hs");
        // The chimney goes up, so the rows get smaller: 45, 39, 33, 26 and 24. The offsets at C
        // and B are positive for the same reason: steam comes from below, so the path passes 4
        // cells, two rows, under each seed, where water paths stay above. The last point lies 4
        // cells above the marker 2, inside the kettle, which is open from row 20 to row 25, so the
        // dig breaks through its floor.
        level.stroke(70, {level.at('4'), level.at('C', 0, 4), level.at('B', 0, 4), level.at('2'), level.at('2', 0, -4)});
        // After A the path drops straight down a column chosen to miss the moss: 4 cells to the
        // right of A is column 11, and the moss ends at column 8. The two offsets 14 and 38 give
        // rows 29 and 41, so the line stays in that column past the whole bank, rows 27 to 36. It
        // then turns right through 3 and ends 6 cells above 4, in row 42, joining the chimney
        // three rows over its foot, so that the water falls the rest of the way to the coal.
        level.stroke(300, {level.at('1'), level.at('A', 0, -3), level.at('A', 4, 14), level.at('A', 4, 38),
                           level.at('3'), level.at('4', 0, -6)});
        // Water and steam both need their seeds named, since A drinks the one and B and C the
        // other. Coal stands for the bed under the chimney and acidwater for the pocket in the
        // lid; taking either out of the sketch means taking its name out here.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "algae", "steam", "seed_steam", "coal",
                    "boiling", "acidwater"});
        return level.design();
    }
} // namespace PondleContent
