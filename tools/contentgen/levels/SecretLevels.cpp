// Pondle's secret levels, which the album's groups open: everything of the storyline's packs together.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // Builds two levels that take several moves instead of one line. The first brings two spouts
    // together under one big seed, and the second turns water into steam by way of an intake tied
    // by name to a spout behind a wall. Both fill one local sketch from a map and return its
    // design. The strokes run from the far end back towards the source, so the last leg is the one
    // that lets the water or steam through. The first number rises from one move to the next, and
    // later strokes join tunnels that earlier ones left, so they have to be changed together.
    PONDLE_LEVEL(secret_01)
    {
        // Two spouts, one that never stops and one that needs a finger, on either side of a boulder: lead both past
        // their seeds to the big seed under the boulder and let them stand there while it drinks. The straight way on
        // to the cave falls through the lid of a drain's cup: go round under the cup to the cave's roof door.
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
                              "########################################",
                              "########################################",
                              "###...S...#dddddddddddddddddd#...T...###", // 10
                              "###.......#dddddddddddddddddd#.......###",
                              "###.......#dddddddddddddddddd#.......###",
                              "###.......#dddddddddddddddddd#.......###",
                              "#####ddd###dddddddddddddddddd###ddd#####",
                              "##dddddddddddddddddddddddddddddddddddd##", // 15
                              "##dddd1dddddddddddddddddddddddddd5dddd##",
                              "##ddddddddddddddd######ddddddddddddddd##",
                              "##dddddddddddddd########dddddddddddddd##",
                              "##ddddddddddddd##########ddddddddddddd##",
                              "##ddddddddddddd##########ddddddddddddd##", // 20
                              "##ddddddddddddd##########ddddddddddddd##",
                              "##ddddddddddddd##########ddddddddddddd##",
                              "##ddddddddddddd##########ddddddddddddd##",
                              "##ddddddddddddd##########ddddddddddddd##",
                              "##dddddddddddddd########dddddddddddddd##", // 25
                              "##ddddddddddddddd######ddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddAddddddddddddddddddddddddddBdddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 30
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddCdddddddddddddddddd##", // 35
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddd###ddddd###dddddddddddddddddd##",
                              "##ddddddd###ddddd###dddddddddddddddddd##",
                              "##ddddddd##.......##dddddddddddddddddd##", // 40
                              "##ddddddd##.......##dddddddddddddddddd##",
                              "##ddddddd##.......##dddddddddddddddddd##",
                              "##ddddddd##...D...##dddddddddddddddddd##",
                              "##ddddddd##.......##dddddddddddddddddd##",
                              "##ddddddd###########dddddddddddddddddd##", // 45
                              "##ddddddd###########dddddddddddddddddd##",
                              "##ddddddddd3dddddddddd2ddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##########ddd####ddddddddddddddddddddd##",
                              "##########ddd####ddddddddddddddddddddd##", // 50
                              "###....P.......##ddddddddddddddddddddd##",
                              "###............##ddddddddddddddddddddd##",
                              "###.G..........##ddddddddddddddddddddd##",
                              "###............##ddddddddddddddddddddd##",
                              "###........I...##ddddddddddddddddddddd##", // 55
                              "#################ddddddddddddddddddddd##",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        level.spout("Spring", level.at('S'), "water", -1);
        // T sits in its own chamber at column 33, the counterpart of S at column 6. Unlike the
        // spring, it needs the hold further down, which aims at this same mark.
        level.touchSpout("Tap", level.at('T'), "water", -1);
        // D lies inside the cup at row 43, under a lid of plain dirt five columns wide at rows 38
        // and 39. Once that lid is dug through, water from the big seed above can run into the
        // drain and not on to the cave.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        // The big seed names its own object file, while the two stars above it go without one. C
        // is at column 19, row 35, right above the cup's right rim, so the water gathers at the
        // rim and beside it.
        level.star("Star2", level.at('C'), "star_mega.hs");
        // Drawn upwards: it begins three rows under the big seed, passes above A and ends at
        // column 6, row 12, inside the spring's chamber. The whole channel is open before the
        // spring can run into it. On its way over the cup the line is at about row 36 at column
        // 16, two rows above the dirt lid, so moving C or A down could break into the drain.
        level.stroke(70, {level.at('C', -1, 3), level.at('A', 0, -3), level.at('1'), level.at('1', 0, -4)});
        // The mirror of the stroke before it, past B and up into the tap's chamber. It starts at
        // column 20 and the other at column 18, both at row 38, so the two channels meet under the
        // big seed.
        level.stroke(90, {level.at('C', 1, 3), level.at('B', 0, -3), level.at('5'), level.at('5', 0, -4)});
        // The tap gives water only under a finger, so the hold comes after the stroke that opens
        // its channel and before the one that lets the gathered water go.
        level.hold(120, level.at('T'), 1200);
        // Starts inside the cave at row 51, climbs through the roof door at column 11, runs along
        // row 47 just under the cup's floor and turns up at column 22 to the water under the big
        // seed. That last leg is what empties the gathering place, so this stroke has to stay the
        // last move; its 1000 against the hold's 120 leaves the seed time to drink.
        level.stroke(1000, {level.at('3', 0, 4), level.at('3'), level.at('2'), level.at('C', 2, 3)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "endless_spout", "touch_spout", "drain",
                    "seed_mega"});
        return level.design();
    }

    // A stone wall at columns 18 to 20 parts the map from row 10 to the floor, so the two halves
    // are joined only by the link from the intake to the spout. On the left everything stands in
    // column 8, from the pool's opening down to K. On the right the way leads upwards, from the
    // coal at rows 47 to 49 to the goal chamber at rows 11 to 15.
    PONDLE_LEVEL(secret_02)
    {
        // No water crosses the old boiler's wall, but the intake in the cup at its foot sends what it takes to the
        // spout over the coal on the far side. Let the pool down past the little seed into the cup, the spout's water
        // onto the coal, and its steam up past the steam seeds; once the last seed has drunk in the steam gathered round
        // it, let the steam on up to the goal high in the far corner.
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
                              "########################################",
                              "########################################",
                              "##dddddddddddddddd###ddd################", // 10
                              "##dddddddddddddddd###ddd#.........I..###",
                              "##dddddddddddddddd###ddd#............###",
                              "##dddddddddddddddd###ddd#.G...P......###",
                              "##dddddddddddddddd###ddd#............###",
                              "##dddddddddddddddd###ddd#............###", // 15
                              "##dddddddddddddddd###ddd#########ddd####",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddd5ddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##", // 20
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##ddwwwwwwwwwwdddd###ddddddddddddddddd##",
                              "##ddwwwwwwwwwwdddd###ddddddddddddddddd##",
                              "##ddwwwwwwwwwwdddd###ddddddddddddddddd##", // 25
                              "##ddwwwwwwwwwwdddd###ddddddddCdddddddd##",
                              "##ddwwwwwwwwwwdddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddd1ddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##", // 30
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##ddddddAddddddddd###ddddddddddddddddd##", // 35
                              "##dddddddddddddddd###dddSddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###dddddddddddddBddd##", // 40
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddd2ddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##", // 45
                              "##dd###ddd###ddddd###ddddd3ddddddd4ddd##",
                              "##dd#.......#ddddd###dcccccccccccccccd##",
                              "##dd#.......#ddddd###dcccccccccccccccd##",
                              "##dd#.......#ddddd###dcccccccccccccccd##",
                              "##dd#.......#ddddd######################", // 50
                              "##dd#...K...#ddddd###ddddddddddddddddd##",
                              "##dd#########ddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "##dddddddddddddddd###ddddddddddddddddd##", // 55
                              "##dddddddddddddddd###ddddddddddddddddd##",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        // The reference is used only on the next line, before another object is added, so it does
        // not depend on the sketch keeping its objects in place.
        PlacedObject& intake = level.object("Intake", "spout", "intake.hs", level.at('K'));
        // The link is made by name, and the spout called Boiler is placed only on the next line.
        // Renaming one without the other would cut the only way for water to reach the right side.
        intake.properties.push_back({"ConnectedSpout0", "Boiler"});
        level.spout("Boiler", level.at('S'), "water", 0);
        // This goal asks for steam, unlike the others here, and its chamber is entered through a
        // gap in the floor, at row 16, columns 33 to 35, since steam comes from below.
        level.goal("Goal", level.at('I'), level.at('G'), "steam", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'), "star_baby.hs");
        level.star("Star1", level.at('B'), "star_steam.hs");
        level.star("Star2", level.at('C'), "star_steam.hs");
        // Runs up column 8 from inside the cup at row 49 to row 25, which is within the pool. The
        // pool is opened only by the last leg, when the way past the little seed down to the
        // intake is already clear.
        level.stroke(70, {level.at('2', 0, 5), level.at('2'), level.at('A', 0, -3), level.at('1'), level.at('1', 0, -4)});
        // Follows row 46, directly on top of the coal, from column 34 to column 26 and then up to
        // two rows below the spout. The water can spread along the coal instead of wetting one
        // spot.
        level.stroke(100, {level.at('4'), level.at('3'), level.at('S', 0, 2)});
        // Steam rises, so the route passes four rows below B, where the water levels pass above
        // their seeds. It goes right through C and stops three rows over it, and this closed end
        // at row 23 is where the steam gathers. The stroke ends on mark 4, where the one before it
        // began, which joins the seeds to the coal.
        level.stroke(130, {level.at('C', 0, -3), level.at('C', 0, 4), level.at('B', 0, 4), level.at('4')});
        // Starts in the goal chamber and comes down to the very point where the stroke before it
        // began, three rows above C. Digging this earlier would let the steam escape to the goal
        // before the last seed has drunk, so its number is far above the 130 of the stroke before.
        level.stroke(700, {level.at('5', 0, -4), level.at('5'), level.at('C', 0, -3)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "steam", "seed_steam", "coal", "boiling",
                    "linked_spout", "seed_baby"});
        return level.design();
    }
} // namespace PondleContent
