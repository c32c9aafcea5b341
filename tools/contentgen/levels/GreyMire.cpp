// Grey Mire, the second pack of Tarbo's storyline: switches, gates, pipes and acid among the rocks of the mire.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    namespace
    {
        /// A flip switch at `at` that, once water reaches it, slides the gate standing at `gate` (six map characters
        /// wide) by `travel` (cells, "x y", y up) and leaves it there.
        void switchedGate(LevelSketch& level, Cell at, Cell gate, const std::string& travel = "16 0")
        {
            // The name "Switch" and the name "Gate" below are fixed, so one level can hold one
            // such pair. A second call in the same level would place two objects named "Gate", and
            // the link written on the next line could no longer tell them apart.
            PlacedObject& lever = level.object("Switch", "switch", "switch.hs", at);
            // The link is by name: the value has to be the same text as the name handed to the
            // gate's object() call below. Renaming one without the other leaves a switch that
            // points at nothing.
            lever.properties.push_back({"ConnectedObject0", "Gate"});
            // The lever is complete before the gate is placed, and its reference isn't used again.
            // Keep that order: nothing here then relies on a reference staying good while the
            // level takes in further objects.
            PlacedObject& door = level.object("Gate", "", "gate.hs", gate);
            // Both path points are relative to where the gate stands, so "0 0" is its starting
            // place. A map character is two cells across, which makes the six-character gate 12
            // cells wide. The default travel of 16 therefore carries it wholly off the place it
            // covered, with 4 cells to spare; a travel under 12 would leave part of it behind. The
            // entries go on the end, so whatever object() has already put in the list stays.
            door.properties.insert(door.properties.end(),
                                   {{"PathPos0", "0 0"}, {"PathPos1", travel}, {"MotorMoveSpeed", "8"}});
        }

        /// An intake at `in` that sends every drop it swallows through a pipe along `path` (points in cells from the
        /// intake, y up) to the open spout at `out`, which pours it as `fluid`.
        void linkedSpout(LevelSketch& level, Cell in, Cell out, const std::string& fluid, const std::string& path)
        {
            // As with the switch, the names "In", "Out" and "Pipe" are fixed, so a level can call
            // this once, and it must not name another of its objects "Pipe". mire_07 calls its
            // second pipe "LeakPipe" for that reason.
            PlacedObject& intake = level.object("In", "spout", "intake.hs", in);
            // This value must match the name given to the spout on the next line, since that text
            // is all that ties the intake to its way out.
            intake.properties.push_back({"ConnectedSpout0", "Out"});
            // The spout gets a 0 where mire_02 gives its own spout 20: what pours here is what the
            // intake has swallowed. The fluid is named by the caller and not taken from the drops
            // going in.
            level.spout("Out", out, fluid, 0);
            // The pipe is placed at the intake because its path is counted from there. The path is
            // not worked out from `out`, so the caller has to make its last point land on the
            // spout. When either marker moves on the map, the path string must be changed by hand.
            PlacedObject& pipe = level.object("Pipe", "pipe", "pipe.hs", in);
            pipe.properties.push_back({"PathPoints", path});
        }
    } // namespace

    // The map is 40 characters by 60 rows, and each character covers two by two cells, which makes
    // 80 by 120 cells. Letters and digits mark places for at(), and each one looked up stands once
    // in the map. The offsets given to at() are in cells and grow to the right and downward, while
    // the path strings of gates and pipes count y upward. Mixing up the two directions turns a
    // route upside down.
    PONDLE_LEVEL(mire_01)
    {
        // Water on a switch slides its gate away: the little pocket throws the switch, and the pond the gate held up drops
        // onto the platinum seed, which wants twelve drops, and winds on round the boulder.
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
                          "ddwwwwwwdddddddddddddd################dd", // 10
                          "ddwwwwwwdddddddddddddd##wwwwwwwwwwww##dd",
                          "ddwwwwwwdddddddddddddd##wwwwwwwwwwww##dd",
                          "ddddd1dddddddddddddddd##wwwwwwwwwwww##dd",
                          "dddddddddddddddddddddd##wwwwwwwwwwww##dd",
                          "dddddddddddddddddddddd#####K...#######dd", // 15
                          "dddddddddddddddddddddd#####....#######dd",
                          "ddddddddddddddddddddddddddddd3dddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 20
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddAdddddddddd", // 25
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddSdddddddddddddddddddddddddddddddd", // 30
                          "ddddddddddddddddddddddddddd#dddddddddddd",
                          "ddddddddddddddddddddddddd#####dddddddddd",
                          "ddddddddddddddddddddddddd#####dddddddddd",
                          "dddddddddddddddddddddddd#######ddddddddd",
                          "ddddddddddddddddddddddddd#####dddddddddd", // 35
                          "ddddddddddddddddddddddddd#####dddddddddd",
                          "ddddddddddddddddddddddddddd#dddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddddddddddddBddddddddddddddddd", // 40
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddCdddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 45
                          "d########dddd######ddddddddddddddddddddd",
                          "d########d2dd######ddddddddddddddddddddd",
                          "d##..............##ddddddddddddddddddddd",
                          "d##..............##ddddddddddddddddddddd",
                          "d##..............##ddddddddddddddddddddd", // 50
                          "d##...P..........##ddddddddddddddddddddd",
                          "d##..............##ddddddddddddddddddddd",
                          "d##..............##ddddddddddddddddddddd",
                          "d##..............##ddddddddddddddddddddd",
                          "d##............G.##ddddddddddddddddddddd", // 55
                          "d##.......I......##ddddddddddddddddddddd",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_art");
        // The chamber under the stone holds everything the goal needs: 'I' on its bottom row, 'G'
        // just above and 'P' for the portal. The dirt plug around '2' is the one gap in its roof,
        // so water can get in there and nowhere else.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // 'K' is the top left character of an opening four characters wide and two high in the
        // pond's stone floor. One cell right and one down is half a character each way, which
        // brings the gate to the middle height of the two rows. The gate is six characters wide,
        // so it reaches over the stone beside the opening.
        switchedGate(level, level.at('S'), level.at('K', 1, 1));
        // This seed names its own kind, platinum, while the two below pass none and get the plain
        // water seed. That is why the list in uses() has both "seed_platinum" and "seed_water".
        level.star("Star0", level.at('A'), "star_platinum.hs");
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The first number puts the strokes in order: the switch is thrown at 70, before the
        // stroke at 300 digs from the gate. This one ends eight cells, four map rows, above 'S':
        // the switch is on row 30 and the finger stops at row 26.
        level.stroke(70, {level.at('1'), level.at('S', 0, -8)});
        // A(5, 22) is two and a half characters right of the seed and eleven rows below it, at row
        // 36, clear of the boulder's right side. A(-4, 30) then comes back under the boulder at
        // row 40 and heads left to the other two seeds. The stroke ends five cells above '2', so
        // the dirt plug still holds the water back.
        level.stroke(300, {level.at('3'), level.at('A', 0, -3), level.at('A', 5, 22), level.at('A', -4, 30), level.at('B', 0, -3), level.at('C', 0, -3), level.at('2', 2, -5)});
        // The plug is opened last, in one straight drop. '2' is on row 47 and the chamber starts
        // on row 48, so the stroke runs from between rows 44 and 45 down to row 50, well inside.
        // Opening it earlier would let the water go by before it has passed the seeds.
        level.stroke(720, {level.at('2', 0, -5), level.at('2', 0, 6)});
        // The tags follow what the level places: 'w' and 'd' on the map, the switch and its gate,
        // and the two kinds of seed. When an element is added to or taken from the level, change
        // this list with it.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "switch", "gate", "seed_platinum"});
        return level.design();
    }

    // The two liquids are kept apart by distance alone. The spout's basin, '1' and the switch
    // share the right side of the map, around column 33, while the acid runs from the top left
    // down through the seeds to the plug at column 21. The boulder in the middle fills part of the
    // space between. Moving a seed to the right brings the acid nearer to the switch.
    PONDLE_LEVEL(mire_02)
    {
        // Acid water breaks a switch: throw it with the spout's plain water first, and keep the sour pond well away from it,
        // or the broken switch slams its gate shut again.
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
                          "d##xxxxxxxxxxxx##ddddddddddddddddddddddd", // 10
                          "d##xxxxxxxxxxxx##ddddddddddddddddddddddd",
                          "d##xxxxxxxxxxxx##ddddddddddd...Y....dddd",
                          "d##xxxxxxxxxxxx##ddddddddddd........dddd",
                          "d#####K...#######ddddddddddd........dddd",
                          "d#####....#######ddddddddddd........dddd", // 15
                          "dddddddd3ddddddddddddddddddd........dddd",
                          "ddddddddddddddddddddddddddddddddd1dddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddd#ddddddddddddd", // 20
                          "ddddddddddddddddddddddddd###dddddddddddd",
                          "dddddddddddddddddddddddd#####ddddddddddd",
                          "dddddddddddddddddddddddd#####ddddddddddd",
                          "ddddddddddAdddddddddddd#######dddddddddd",
                          "dddddddddddddddddddddddd#####ddddddddddd", // 25
                          "dddddddddddddddddddddddd#####ddddddddddd",
                          "ddddddddddddddddddddddddd###dddddddddddd",
                          "dddddddddddddddddddddddddd#ddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddSdddddd", // 30
                          "dddddddddddddddddddBdddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 35
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddddddddddddddCddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 40
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 45
                          "dddddddddddddddddd##dddd#############ddd",
                          "dddddddddddddddddd##d2dd#############ddd",
                          "dddddddddddddddddd##...............##ddd",
                          "dddddddddddddddddd##...............##ddd",
                          "dddddddddddddddddd##...............##ddd", // 50
                          "dddddddddddddddddd##........P......##ddd",
                          "dddddddddddddddddd##...............##ddd",
                          "dddddddddddddddddd##...............##ddd",
                          "dddddddddddddddddd##...............##ddd",
                          "dddddddddddddddddd##............G..##ddd", // 55
                          "dddddddddddddddddd##..I............##ddd",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_art");
        // The goal has to name the liquid that will reach it. Here the pond is drawn with 'x', so
        // the goal takes "acidwater", and the three seeds are Tarbo's, which feed on the same
        // liquid. Changing the pond to 'w' would mean changing the goal and all three seeds.
        level.goal("Goal", level.at('I'), level.at('G'), "acidwater", 0);
        level.portal("GoalPortal", level.at('P'));
        // The gate is the floor of the acid pond, so not a drop of acid moves until the switch has
        // been thrown. That is what makes the order plain water first, acid second, hold.
        switchedGate(level, level.at('S'), level.at('K', 1, 1));
        level.star("Star0", level.at('A'), "tarbo_star.hs");
        level.star("Star1", level.at('B'), "tarbo_star.hs");
        level.star("Star2", level.at('C'), "tarbo_star.hs");
        // The water for the switch comes from this spout and not from a pond on the map: the basin
        // around 'Y' is drawn empty, and the dirt at '1' under it keeps the water in until the
        // first stroke.
        level.spout("Spout", level.at('Y'), "water", 20);
        // '1' and 'S' are in the same column, so this is a straight shaft down from the basin. It
        // stops eight cells above the switch, as in mire_01.
        level.stroke(70, {level.at('1'), level.at('S', 0, -8)});
        // By 320 the gate is open and the acid rests on the dirt at '3'. The route steps down and
        // to the right, seed by seed, but even its rightmost seed, 'C' in column 24, is nine
        // columns short of the switch in column 33. From there it turns back left to the plug.
        level.stroke(320, {level.at('3'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3), level.at('2', 0, -5)});
        // The same two-part ending as in mire_01: the stroke before stops at '2' (0, -5), and this
        // one picks up at that very point and carries on through the plug. The shared point
        // matters, as a gap between the two would leave dirt in the way.
        level.stroke(760, {level.at('2', 0, -5), level.at('2', 0, 6)});
        level.uses({"water", "dirt", "generator", "door", "rock", "switch", "gate", "acidwater", "seed_tarbo", "spout"});
        return level.design();
    }

    // Water gets into the vault by the pipe alone. Its left side and part of its roof are moss,
    // 'a', the rest is stone, and the inside is dirt with an air pocket around 'O' at the top
    // right. The seeds are spread down through that dirt, and the soft plug at '2' leads out of
    // the vault and through the roof of the goal chamber under it.
    PONDLE_LEVEL(mire_03)
    {
        // No finger digs through the vault's stone and moss: the intake under the pond sends the water up the pipe into it;
        // lead it down inside, past the seeds, to the soft plug in the vault's floor.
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
                          "ddwwwwwwwwwwdddddddddddddddddddddddddddd", // 10
                          "ddwwwwwwwwwwdddddddddddddddddddddddddddd",
                          "ddwwwwwwwwwwdddddddddddddddddddddddddddd",
                          "ddwwwwwwwwwwdddddddddddddddddddddddddddd",
                          "dddddd1ddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 15
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddddddddaaaaaaaaaaa###########",
                          "ddddddddddddddddddaaaaaaaaaaa###########",
                          "ddddddddddddddddddaaddddddddddd.......##",
                          "ddddddddddddddddddaaddddddddddd...O...##", // 20
                          "ddddddddddddddddddaaddddddddddd.......##",
                          "ddddddNdddddddddddaaddddddddddd.......##",
                          "ddddddddddddddddddaadddddddddddddddddd##",
                          "ddddddddddddddddddaadddddddddddddddddd##",
                          "ddddddddddddddddddaadddddddddddddddddd##", // 25
                          "ddddddddddddddddddaadddddddddddddddddd##",
                          "ddddddddddddddddddaadddddddddddAdddddd##",
                          "ddddddddddddddddddaadddddddddddddddddd##",
                          "ddddddddddddddddddaadddddddddddddddddd##",
                          "ddddddddddddddddddaadddddddddddddddddd##", // 30
                          "dddddddddddddddddd##dddddddddddddddddd##",
                          "dddddddddddddddddd##dddddddddddddddddd##",
                          "dddddddddddddddddd##dddBdddddddddddddd##",
                          "dddddddddddddddddd##dddddddddddddddddd##",
                          "dddddddddddddddddd##dddddddddddddddddd##", // 35
                          "dddddddddddddddddd##dddddddddddddddddd##",
                          "dddddddddddddddddd##dddddddddddddddddd##",
                          "dddddddddddddddddd##dddddddddddCdddddd##",
                          "dddddddddddddddddd##dddddddddddddddddd##",
                          "dddddddddddddddddd##dddddddddddddddddd##", // 40
                          "dddddddddddddddddd##dddddddddddddddddd##",
                          "dddddddddddddddddd########d2dd##########",
                          "dddddddddddddddddd########dddd##########",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddd########dddd##########", // 45
                          "dddddddddddddddddd########dddd##########",
                          "dddddddddddddddddd##..................##",
                          "dddddddddddddddddd##..................##",
                          "dddddddddddddddddd##..................##",
                          "dddddddddddddddddd##..................##", // 50
                          "dddddddddddddddddd##...P..............##",
                          "dddddddddddddddddd##..................##",
                          "dddddddddddddddddd##..................##",
                          "dddddddddddddddddd##..................##",
                          "dddddddddddddddddd##...............G..##", // 55
                          "dddddddddddddddddd##.......I..........##",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_art");
        // The goal chamber has a stone roof of its own below the vault's floor, with a row of dirt
        // between the two. The plug's four columns run through both, so one straight stroke at '2'
        // can join the vault to the chamber.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The path shows the scale: 'N' is in column 6 and 'O' in column 34, and those 28
        // characters are the 56 cells in the string. The pipe climbs 10 cells to row 17, crosses
        // over, and comes down 6 to end 4 cells above the intake. That is the two rows between 'N'
        // on row 22 and 'O' on row 20. Move either marker and these numbers have to move as well.
        linkedSpout(level, level.at('N'), level.at('O'), "water", "0 0,0 10,56 10,56 4");
        // The three seeds are given no kind and so are plain water seeds, fitting a level whose
        // pond, pipe and goal all carry water.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // This leads the pond down to just above the intake: the stroke ends three cells, a row
        // and a half, over 'N'. Once the water is in the pipe, everything that follows takes place
        // inside the vault.
        level.stroke(70, {level.at('1'), level.at('N', 0, -3)});
        // The start, four cells below the spout, is the last row of the air pocket, row 22, where
        // the water comes to stand. The finger begins there because the pocket is closed by dirt
        // beneath, and it can dig inside the vault although it can't cut through the walls.
        level.stroke(260, {level.at('O', 0, 4), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3), level.at('2', 0, -5)});
        // This plug is longer than most: it runs from row 42 through row 46, where mire_01 has
        // only rows 46 and 47. The 8 is for that reason: four rows below '2' is row 46, the last
        // one before the chamber. With the 6 used in mire_01 the stroke would end a row higher.
        level.stroke(700, {level.at('2', 0, -5), level.at('2', 0, 8)});
        // "algae" stands for the 'a' walls, and "linked_spout" together with "pipe" for the one
        // call to linkedSpout.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "algae", "linked_spout", "pipe"});
        return level.design();
    }

    // The map has no pond; all the water comes from the leak inside the cistern. The slab below
    // spans columns 3 to 30, so on the left only columns 0 to 2 let water by, right under the
    // first seed. The water then crosses back under the slab to the second seed, goes below the
    // boulder to the third, and enters the goal chamber from the side.
    PONDLE_LEVEL(mire_04)
    {
        // A broken pipe fills the stone cistern: let the spill out of its soft plug and round the left end of the slab; the
        // seed right under the cistern is reached second, by the long way.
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
                          "dddddddddddddddddddddddddddddddddddddddd", // 10
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddd##############dddddddddddd",
                          "dddddddddddddd##..........##dddddddddddd",
                          "dddddddddddddd##.....O....##dddddddddddd",
                          "dddddddddddddd##..........##dddddddddddd", // 15
                          "dddddddddddddd##..........##dddddddddddd",
                          "dddddddddddddd##..........##dddddddddddd",
                          "dddddddddddddd##..........##dddddddddddd",
                          "dddddddddddddd##..........##dddddddddddd",
                          "dddddddddddddd##..........##dddddddddddd", // 20
                          "dddddddddddddd##..........##dddddddddddd",
                          "dddddddddddddd##d3d#########dddddddddddd",
                          "dddddddddddddd##ddd#########dddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 25
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddAddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddd############################ddddddddd", // 30
                          "ddd############################ddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddd#ddddddddddddddd",
                          "ddddddddddddddddddddddd###dddddddddddddd",
                          "dddddddddddddddddddBdd#####ddddddddddddd", // 35
                          "ddddddddddddddddddddddd###dddddddddddddd",
                          "dddddddddddddddddddddddd#ddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddCdddddddd", // 40
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddddddddddddddd###############", // 45
                          "ddddddddddddddddddddddddd###############",
                          "ddddddddddddddddddddddddd##...........##",
                          "ddddddddddddddddddddddddddd...........##",
                          "ddddddddddddddddddddddddddd...........##",
                          "ddddddddddddddddddddddddd2d.....P.....##", // 50
                          "ddddddddddddddddddddddddddd...........##",
                          "ddddddddddddddddddddddddd##...........##",
                          "ddddddddddddddddddddddddd##...........##",
                          "ddddddddddddddddddddddddd##...........##",
                          "ddddddddddddddddddddddddd##.........G.##", // 55
                          "ddddddddddddddddddddddddd##..I........##",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_art");
        // The chamber's roof is whole stone. The way in is a gap in its left wall, filled with
        // dirt from row 48 to row 51, and so the last stroke runs sideways.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The leak stands inside the closed cistern, so its water gathers there until the plug at
        // '3' is dug. Both properties are text, the count too. The count is all the water the
        // level has, so it must cover three seeds and the goal.
        PlacedObject& leak = level.object("Leak", "spout", "broken_pipe.hs", level.at('O'));
        leak.properties.insert(leak.properties.end(), {{"FluidType", "water"}, {"NumberParticles", "80"}});
        // The pipe starts one cell above the leak and rises 12 cells, six map rows, from about row
        // 13 to row 7. That takes it through the stone roof on row 12 and out into the empty band
        // at the top of the map.
        PlacedObject& pipe = level.object("Pipe", "pipe", "pipe.hs", level.at('O', 0, -1));
        pipe.properties.push_back({"PathPoints", "0 0,0 12"});
        // Each seed here is of another kind: sponge, platinum and plain water. uses() therefore
        // carries three seed tags.
        level.star("Star0", level.at('A'), "star_sponge.hs");
        level.star("Star1", level.at('B'), "star_platinum.hs");
        level.star("Star2", level.at('C'));
        // '3' is on the first of the plug's two rows, so starting two cells above it puts the
        // finger inside the cistern, and three cells below it has cut through. The stroke then
        // slants left to the first seed and ends on A(-2, 2), still above the slab, which keeps
        // the water by that seed until the next stroke.
        level.stroke(240, {level.at('3', 0, -2), level.at('3', 0, 3), level.at('A', 0, -3), level.at('A', -2, 2)});
        // The offsets walk round the slab's end. With 'A' at column 4, row 27, A(-4, 6) is column
        // 2, row 30, beside the slab; A(0, 14) is column 4, row 34, already beneath it. B(10, 6)
        // is just under the boulder, at row 38. The last point is four characters left of '2',
        // short of the wall's plug.
        level.stroke(480, {level.at('A', -2, 0), level.at('A', -4, 6), level.at('A', 0, 14), level.at('B', 0, -3), level.at('B', 10, 6), level.at('C', 0, -3), level.at('2', -8, -2)});
        // A level cut through the side wall: '2' is in column 25 and the wall fills columns 25 and
        // 26, so running from six cells left to six cells right goes from column 22 to column 28,
        // inside the chamber. The start lies close to the end of the stroke before, so that the
        // two channels meet.
        level.stroke(900, {level.at('2', -6, 0), level.at('2', 6, 0)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "broken_pipe", "seed_sponge", "seed_platinum"});
        return level.design();
    }

    // The tall wall in columns 22 and 23 ends at row 33, leaving dirt beneath it. The pond's water
    // comes down on the left, past 'A' and 'C', and passes under the wall's foot to the hollow at
    // 'Q'. The goal's plug is also under the wall, so the same channel serves both and the order
    // of the strokes decides where the water goes.
    PONDLE_LEVEL(mire_05)
    {
        // The seed behind the stone wall wanders down to its resting place and back: leave water standing in a hollow
        // there for it to drink when it comes, and only then lead the rest to the goal.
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
                          "dddddddddddddddddddddddddddddddddddddddd", // 10
                          "dwwwwwwwwwwwwwwwwwwwwddddddddddddddddddd",
                          "dwwwwwwwwwwwwwwwwwwwwddddddddddddddddddd",
                          "dwwwwwwwwwwwwwwwwwwwwddddddddddddddddddd",
                          "ddddddd1dddddddddddddddddddddddddddXdddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 15
                          "dddddddddddddddddddddd##dddddddddddddddd",
                          "dddddddddddddddddddddd##dddddddddddddddd",
                          "dddddddddddddddddddddd##dddddddddddddddd",
                          "dddddddddddddddddddddd##dddddddddddddddd",
                          "ddddddddAddddddddddddd##dddddddddddddddd", // 20
                          "dddddddddddddddddddddd##dddddddddddddddd",
                          "dddddddddddddddddddddd##dddddddddddddddd",
                          "dddddddddddddddddddddd##ddddddBddddddddd",
                          "dddddddddddddddddddddd##dddddddddddddddd",
                          "dddddddddddddddddddddd##dddddddddddddddd", // 25
                          "dddddddddd#ddddddddddd##dddddddddddddddd",
                          "dddddddd#####ddddddddd##dddddddddddddddd",
                          "ddddddd#######dddddddd##dddddddddddddddd",
                          "dddddddd#####ddddddddd##dddddddddddddddd",
                          "dddddddddd#ddddddddddd##dddddddddddddddd", // 30
                          "dddddddddddddddddddddd##dddddddddddddddd",
                          "dddddddddddddddddddddd##dddddddddddddddd",
                          "dddddddddddddddddddddd##dddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 35
                          "ddddddddddddddCddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddddddddddddddddddddddQddddddd", // 40
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 45
                          "dddddd################dddd##dddddddddddd",
                          "dddddd################d2dd##dddddddddddd",
                          "dddddd##..................##dddddddddddd",
                          "dddddd##..................##dddddddddddd",
                          "dddddd##..................##dddddddddddd", // 50
                          "dddddd##......P...........##dddddddddddd",
                          "dddddd##..................##dddddddddddd",
                          "dddddd##..................##dddddddddddd",
                          "dddddd##..................##dddddddddddd",
                          "dddddd##.G................##dddddddddddd", // 55
                          "dddddd##..............I...##dddddddddddd",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_art");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        // The portal stands in the goal chamber on the left half of the map, so the water sent to
        // 'Q' on the right is spent on the seed and doesn't count toward it.
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        // The star is kept by reference because the next call needs it. It is placed at 'B',
        // behind the wall, where no stroke goes: it is fed at its other place.
        PlacedObject& wanderer = level.star("Star1", level.at('B'));
        // 'Q' is the only other place in the list, so the seed goes between 'B' and 'Q'. The
        // hollow has to be dug at 'Q' for that reason; if the marker moves, the end of the stroke
        // at 70 moves with it, as both look up the same letter.
        level.teleport(wanderer, {level.at('Q')}, 1.5f, 1.0f);
        level.star("Star2", level.at('C'));
        // The find is buried at 'X' in the right part of the map, away from the water's route.
        // Nothing in the rest of the level depends on it.
        level.collectible(level.at('X'), "acorn_brown");
        // A buried find takes a finger that rests beside it: one quick flick uncovers it.
        level.stroke(200, {level.at('X', -10, 4), level.at('X', 3, -1)}, 40.0f);
        // A(12, 10) is column 14, row 25, just to the right of the boulder's top, which keeps the
        // channel off the stone. C(20, 1) is column 23, row 36, three rows under the foot of the
        // wall. From there the channel falls to one cell below 'Q' and ends without a way out, so
        // the water stays there. This is the first stroke played, though it comes second in the
        // code.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('A', 12, 10), level.at('C', 0, -3), level.at('C', 20, 1), level.at('Q', 0, 1)});
        // It starts at C(18, 0), column 22, right beside the channel's bend at column 23, and so
        // turns the flow down to the plug. The hollow at 'Q' is four rows lower than the bend, so
        // the water already standing there doesn't run back out. Starting this stroke much earlier
        // would send the goal what the wandering seed should drink.
        level.stroke(600, {level.at('C', 18, 0), level.at('2', 0, -2), level.at('2', 0, 8)});
        // "collectible" and "seed_teleport" are here for the buried find and for the one star
        // given to teleport(). The wandering seed is still a plain water seed, so "seed_water"
        // covers all three.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "collectible", "seed_teleport"});
        return level.design();
    }

    // A slab two rows thick crosses the whole width of the map, and the pipe is the one way
    // through it. Above are the two ponds, the switch and the intake; below are the toadstool, the
    // seeds and the goal. Each stroke opens one stage: switch, intake, cellar, plug. Digging for a
    // later stage has no water to lead until the earlier ones have run.
    PONDLE_LEVEL(mire_06)
    {
        // Plain water throws the switch; the pond the gate held goes down the intake and pours out in the cellar under the
        // slab onto the toadstool, and the soured water feeds Tarbo's seeds, the wandering one from a hollow where it rests.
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
                          "ddddddddddd##wwwwwwwwwwwww##dddddwwwwddd", // 10
                          "ddddddddddd##wwwwwwwwwwwww##dddddwwwwddd",
                          "ddddddddddd##wwwwwwwwwwwww##dddddwwwwddd",
                          "ddddddddddd##wwwwwwwwwwwww##dddddd1ddddd",
                          "ddddddddddd######K...#######dddddddddddd",
                          "ddddddddddd######....#######dddddddddddd", // 15
                          "ddddddddddddddddddd3dddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 20
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddddddddddddddddddddddddSddddd",
                          "ddddddNddddddddddddddddddddddddddddddddd", // 25
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "########################################",
                          "########################################", // 30
                          "##dd.........ddddddddddddddddddddddddd##",
                          "##dd..O......ddddddddddddddddddddddddd##",
                          "##dd.........ddddddBdddddddddddddddddd##",
                          "##dd.........ddddddddddddddddddddddddd##",
                          "##dd....T....ddddddddddddddddddddddddd##", // 35
                          "##dddddddddddddddddddddddddddddddddddd##",
                          "##dddddddddddddddddddddddddddddddddddd##",
                          "##dddddddddAdddddddddddddddddddddddddd##",
                          "##dddddddddddddddddddddddddddddddddddd##",
                          "##dddddddddddddddddQdddddddddddddddddd##", // 40
                          "##dddddddddddddddddddddddddddddddddddd##",
                          "##ddddddddddddddddddddddddddCddddddddd##",
                          "##dddddddddddddddddddddddddddddddddddd##",
                          "###############################dddd#####",
                          "###############################d2dd#####", // 45
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddd#################dddd#####",
                          "dddddddddddddd#################dddd#####",
                          "dddddddddddddd##......................##",
                          "dddddddddddddd##......................##", // 50
                          "dddddddddddddd##......................##",
                          "dddddddddddddd##........P.............##",
                          "dddddddddddddd##......................##",
                          "dddddddddddddd##......................##",
                          "dddddddddddddd##..G...................##", // 55
                          "dddddddddddddd##................I.....##",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_art");
        // The map has no acid at all, only two ponds of water, yet the goal wants "acidwater". All
        // of it has to be soured at the toadstool on the way, so the water must not find a way
        // past 'T'.
        level.goal("Goal", level.at('I'), level.at('G'), "acidwater", 0);
        level.portal("GoalPortal", level.at('P'));
        // The gate under the big pond is what keeps plain water out of the intake until the switch
        // has been thrown by the small pond on the right.
        switchedGate(level, level.at('S'), level.at('K', 1, 1));
        // 'N' and 'O' share column 6, with 'N' on row 25 and 'O' on row 32. Seven rows are the 14
        // cells in the path, and the minus sign means down, as y counts upward here. The pipe
        // passes straight through the slab on rows 29 and 30.
        linkedSpout(level, level.at('N'), level.at('O'), "water", "0 0,0 -14");
        // The toadstool is on the bottom row of the air pocket, three rows under the spout and two
        // columns to its right, so the water that gathers in the pocket stands around it.
        level.object("Toadstool", "toadstool", "toadstool.hs", level.at('T'));
        level.star("Star0", level.at('A'), "tarbo_star.hs");
        PlacedObject& wanderer = level.star("Star1", level.at('B'), "tarbo_star.hs");
        // The seed at 'B' wanders to 'Q', which is lower down and on the route from 'A' to 'C'. It
        // can be fed there in passing, and no side channel is needed as in mire_05.
        level.teleport(wanderer, {level.at('Q')}, 1.5f, 1.0f);
        level.star("Star2", level.at('C'), "tarbo_star.hs");
        // The small pond and the switch are both in column 34, so this is a straight shaft, ending
        // eight cells above the switch.
        level.stroke(70, {level.at('1'), level.at('S', 0, -8)});
        // From under the gate the water is led left and down to N(2, -4), one column right of the
        // intake and two rows above it. The channel only has to bring the water over the intake,
        // which then takes it below.
        level.stroke(250, {level.at('3'), level.at('N', 2, -4)});
        // T(6, -2) is column 11, row 34: inside the pocket near its right side, one row above the
        // toadstool. Starting within the pocket makes sure the channel joins it. The waiting until
        // 520 leaves the water time to come down the pipe and turn sour. The channel ends two rows
        // above '2', with the plug still shut.
        level.stroke(520, {level.at('T', 6, -2), level.at('A', 0, -3), level.at('Q', 0, -1), level.at('C', 0, -3), level.at('2', -2, -4)});
        // The plug passes through the cellar's floor and the chamber's roof, with a row of dirt
        // between. '2' is on row 45, and eight cells on is row 49, the chamber's first row.
        level.stroke(900, {level.at('2', -2, -4), level.at('2', 0, 8)});
        level.uses({"water", "dirt", "generator", "door", "rock", "switch", "gate", "linked_spout", "pipe", "toadstool", "acidwater", "acid_spreading", "seed_tarbo", "seed_teleport"});
        return level.design();
    }

    // Two separate waters meet here. The leak fills a basin with plain water, and the acid comes
    // to it through the pipe. The plant is the lock: while it stands, the basin is closed; when
    // the acid has burnt it, the water pours into the channel of columns 15 to 17 and mixes with
    // the acid. From there one channel leads by the seeds to the goal.
    PONDLE_LEVEL(mire_07)
    {
        // A plant stands like a wall between the basin the leak fills and the channel beside it. The sour pocket sits in a
        // box of stone and moss: dig it down to the intake, whose pipe pours it onto the plant, and the basin's water
        // sours as it rushes out.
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
                          "ddddddddddddddddddddddddaaaaaaaaaaaaaaad", // 10
                          "d##...O...........ddddddaaaaaaaaaaaaaaad",
                          "d##............U..ddddddaaddxxxxxxxdd##d",
                          "d##...............ddddddaaddxxxxxxxdd##d",
                          "d##...............ddddddaaddxxxxxxxdd##d",
                          "d##...............ddddddaaddddd3ddddd##d", // 15
                          "d##...............ddddddaaddddddddddd##d",
                          "d############L#...ddddddaaddddddddddd##d",
                          "d##############dddddddddaaddddddddddd##d",
                          "ddddddddddddddddddddddddaadddddNddddd##d",
                          "ddddddddddddddddddddddddaaddddddddddd##d", // 20
                          "dddddddddddddddddddAddddaa#############d",
                          "ddddddddddddddddddddddddaa#############d",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 25
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddd#ddddBdddddddddddddddddddddd",
                          "dddddddddd#####ddddddddddddddddddddddddd",
                          "ddddddddd#######dddddddddddddddddddddddd",
                          "dddddddddd#####ddddddddddddddddddddddddd", // 30
                          "dddddddddddd#ddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 35
                          "ddddddddCddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 40
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "d##############dddd##ddddddddddddddddddd", // 45
                          "d##############d2dd##ddddddddddddddddddd",
                          "d##................##ddddddddddddddddddd",
                          "d##................##ddddddddddddddddddd",
                          "d##................##ddddddddddddddddddd",
                          "d##......P.........##ddddddddddddddddddd", // 50
                          "d##................##ddddddddddddddddddd",
                          "d##................##ddddddddddddddddddd",
                          "d##................##ddddddddddddddddddd",
                          "d##................##ddddddddddddddddddd",
                          "d##..G.............##ddddddddddddddddddd", // 55
                          "d##............I...##ddddddddddddddddddd",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_art");
        // "acidwater" holds for the goal and the three seeds, although the basin is filled with
        // plain water. The level works only if the basin has soured before it gets that far.
        level.goal("Goal", level.at('I'), level.at('G'), "acidwater", 0);
        level.portal("GoalPortal", level.at('P'));
        // The leak stands at the top of the basin, left of the plant, so its water gathers on the
        // plant's far side from the spout at 'U'. The map has no 'w': this count is all the plain
        // water there is.
        PlacedObject& leak = level.object("Leak", "spout", "broken_pipe.hs", level.at('O'));
        leak.properties.insert(leak.properties.end(), {{"FluidType", "water"}, {"NumberParticles", "60"}});
        // It is named "LeakPipe" because linkedSpout below places a pipe of its own under the name
        // "Pipe". mire_04 and mire_08 have no linked spout and can use the short name.
        PlacedObject& leakPipe = level.object("LeakPipe", "pipe", "pipe.hs", level.at('O', 0, -1));
        leakPipe.properties.push_back({"PathPoints", "0 0,0 6"});
        // The plant is rooted at 'L', in the basin's stone floor, with one stone column between it
        // and the channel. This is the edge where the basin ends.
        PlacedObject& plant = level.object("Plant", "plant", "plant.hs", level.at('L'));
        // StartLength is equal to MaxLength, so the plant is at its full length from the start and
        // the basin is closed before the leak has filled it. A shorter start would leave a gap for
        // the water to run over.
        plant.properties.insert(plant.properties.end(), {{"Angle", "0"}, {"MaxLength", "6"}, {"StartLength", "6"}});
        // The pipe goes down 4 cells to the box's floor, left 18, up 18 and left 14. With 'N' at
        // column 31, row 19, the turn is at column 22, in the dirt between box and basin, and the
        // end is 16 columns left and 7 rows up, column 15, row 12, where 'U' is. The bends keep it
        // clear of the strokes, and the ends have to be kept in step with both markers.
        linkedSpout(level, level.at('N'), level.at('U'), "acidwater", "0 0,0 -4,-18 -4,-18 14,-32 14");
        level.star("Star0", level.at('A'), "tarbo_star.hs");
        level.star("Star1", level.at('B'), "tarbo_star.hs");
        level.star("Star2", level.at('C'), "tarbo_star.hs");
        // This opens the sour pocket inside the box and stops a row and a half above the intake.
        // The moss and stone around it keep the acid in, so the only way on is the pipe.
        level.stroke(360, {level.at('3'), level.at('N', 0, -3)});
        // It starts at U(0, 7), about row 15, near the bottom of the channel beside the plant, so
        // the mixed water has somewhere to go. B(-4, 10) is column 15, row 32, just under the
        // right side of the boulder, and from there the route slants left to 'C'. The later start
        // gives the acid time to get through the pipe and the plant.
        level.stroke(640, {level.at('U', 0, 7), level.at('A', 0, -3), level.at('B', 0, -3), level.at('B', -4, 10), level.at('C', 0, -3), level.at('2', -3, -5)});
        // The start is the same point where the last stroke ended, up and to the left of '2'. The
        // end is four rows below '2', at row 50, inside the chamber.
        level.stroke(960, {level.at('2', -3, -5), level.at('2', 0, 8)});
        // "acid_burning" goes with the plant that the acid eats, and "acid_spreading" with the
        // basin it turns sour. "algae" is for the moss on the box.
        level.uses({"water", "dirt", "generator", "door", "rock", "algae", "broken_pipe", "acidwater", "seed_tarbo", "acid_spreading", "plant", "acid_burning", "linked_spout", "pipe"});
        return level.design();
    }

    // The map is two levels side by side, parted by the stone wall in columns 12 and 13. On the
    // left the leak's plain water goes to the switch and then to the left chamber; on the right
    // the held pond goes over the toadstool and the seeds to the right chamber. The left side has
    // to run first, as its switch opens the gate on the right. The portal has a chamber of its own
    // between the two.
    PONDLE_LEVEL(mire_08)
    {
        // The leak's water throws the switch and fills one door of the portal; the pond the gate held sours on the
        // toadstool and fills the other, past Tarbo's seeds, one of them wandering; a stone wall keeps the acid from the
        // switch.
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
                          "d############ddddddddd##wwwwwwwwwwwww##d", // 10
                          "d##........##ddddddddd##wwwwwwwwwwwww##d",
                          "d##...O....##ddddddddd##wwwwwwwwwwwww##d",
                          "d##........##ddddddddd##wwwwwwwwwwwww##d",
                          "d##........##ddddddddd######K...#######d",
                          "d##........##ddddddddd######....#######d", // 15
                          "d##........##ddddddddddddddddd4ddddddddd",
                          "d##........##ddddddddddddddddddddddddddd",
                          "d##........##ddddddddddddddddddddddddddd",
                          "d####d3d#####ddddddddddd..........dddddd",
                          "d####ddd#####ddddddddddd..........dddddd", // 20
                          "dddddddddddddddddddddddd..........dddddd",
                          "dddddddddddddddddddddddd..........dddddd",
                          "dddddddddddddddddddddddd...T......dddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd", // 25
                          "dddddddddddd##dddddddddddddddddddddddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd",
                          "dddddSdddddd##dddddddddddddddddddddddddd",
                          "dddddddddddd##QdddddddAddddddddddddddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd", // 30
                          "dddddddddddd##dddddddddddddddddddddddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd",
                          "dddddddddddd##dddddddddddddddddBdddddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd", // 35
                          "dddddddddddd##dddddddddddddddddddddddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd", // 40
                          "dddddddddddd##ddddddddddddCddddddddddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd",
                          "dddddddddddd##dddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 45
                          "###dddd######dddddddddddd##dddd#########",
                          "###d2dd####################d5dd#########",
                          "##.........################...........##",
                          "##.........###..........###...........##",
                          "##.........###..........###...........##", // 50
                          "##.........###..........###...........##",
                          "##.........###....P.....###...........##",
                          "##......H..###..........###...........##",
                          "##.........###..........###........G..##",
                          "##.........###..........###...........##", // 55
                          "##..J......###..........###.I.........##",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_art");
        // The last number tells the two goals apart: 0 for the acid one and 1 for the water one on
        // the next line. It has to be different for each and fit the count of doors given to the
        // portal.
        level.goal("Acid", level.at('I'), level.at('G'), "acidwater", 0);
        level.goal("Water", level.at('J'), level.at('H'), "water", 1);
        // The 2 is the number of doors, one for each goal above. The other levels have one goal
        // and leave the argument out. Adding a goal means raising this count as well.
        level.portal("GoalPortal", level.at('P'), 2);
        // The leak's water has two uses, the switch and the water goal. It fills the closed
        // cistern at the left, and the dirt plug at '3' holds it until the first stroke.
        PlacedObject& leak = level.object("Leak", "spout", "broken_pipe.hs", level.at('O'));
        leak.properties.insert(leak.properties.end(), {{"FluidType", "water"}, {"NumberParticles", "50"}});
        // It rises 6 cells, three rows, from just above the leak on row 12 to about row 8, above
        // the ground that starts on row 10.
        PlacedObject& pipe = level.object("Pipe", "pipe", "pipe.hs", level.at('O', 0, -1));
        pipe.properties.push_back({"PathPoints", "0 0,0 6"});
        // 'S' is on the left of the wall and 'K' on the right. The two are joined by name and not
        // by any way for water, so the wall can keep the acid off the switch without breaking the
        // link.
        switchedGate(level, level.at('S'), level.at('K', 1, 1));
        // The toadstool stands on the floor of an air pocket right below the gate. The pond has to
        // stop there and sour before the stroke at 620 lets it out.
        level.object("Toadstool", "toadstool", "toadstool.hs", level.at('T'));
        PlacedObject& wanderer = level.star("Star0", level.at('A'), "tarbo_star.hs");
        // Here the wandering seed is the first of the three, and its resting place 'Q' is right
        // against the wall, on the acid's side. The wall closes that end, which makes it a place
        // where acid can stay.
        level.teleport(wanderer, {level.at('Q')}, 1.5f, 1.0f);
        level.star("Star1", level.at('B'), "tarbo_star.hs");
        level.star("Star2", level.at('C'), "tarbo_star.hs");
        // The stroke starts at the plug and ends eight cells above the switch, on row 24. The rest
        // of the left side stays undug, so the water is held around the switch until the stroke at
        // 1000.
        level.stroke(120, {level.at('3', 0, -1), level.at('S', 0, -8)});
        // This is a short cut of five cells from under the gate: '4' is on row 16, and the end is
        // at about row 18, just above the pocket's first row.
        level.stroke(320, {level.at('4'), level.at('4', -1, 5)});
        // T(-6, 0) is column 24, the pocket's left edge, level with the toadstool, so the acid can
        // drain from the bottom. The stroke passes over 'A' and ends at 'Q' against the wall,
        // where the acid collects for the seed that wanders.
        level.stroke(620, {level.at('T', -6, 0), level.at('A', 0, -3), level.at('Q', 0, 0)});
        // It starts at A(4, 2), two columns right of 'A' and one row below it, and so draws the
        // rest of the acid away to the right. As in mire_05, the hollow comes first and the way
        // onward second. The other way round, the acid would go down before any had gathered at
        // 'Q'.
        level.stroke(800, {level.at('A', 4, 2), level.at('B', 0, -3), level.at('C', 0, -3), level.at('5', 0, -4)});
        // With 'S' at column 5, row 28, the stroke goes by the switch at columns 7 and 8, some
        // three to the right, and stays well left of the wall at column 12. It then cuts through
        // the plug of the left chamber in the same move, as there are no seeds on this side to
        // wait for.
        level.stroke(1000, {level.at('S', 5, -5), level.at('S', 6, 4), level.at('2', 0, -6), level.at('2', 0, 8)});
        // The acid's plug is opened last. '5' is on row 47; the stroke begins two rows above it,
        // where the one at 800 ended, and finishes at row 51, inside the right chamber.
        level.stroke(1120, {level.at('5', 0, -4), level.at('5', 0, 8)});
        // "portal_doors" is in this list alone among the levels here, since this is the one with
        // two goals and a door for each.
        level.uses({"water", "dirt", "generator", "door", "rock", "switch", "gate", "broken_pipe", "toadstool", "acidwater", "acid_spreading", "seed_tarbo", "seed_teleport", "portal_doors"});
        return level.design();
    }
    // The switch is an obstacle here and not a key. The gate starts clear of the hole, drawn back
    // in the side room at the foot of the shaft, and throwing the switch would shut the way down.
    // Both ponds have to go through the same shaft past 'S', so the order in which they are let in
    // decides the level.
    PONDLE_LEVEL(mire_09)
    {
        // The switch in the shaft slides the gate over the hole at the shaft's foot when the pond's water reaches it.
        // Burn it out with the acid first: a broken switch stays dead, and its gate runs back open if it had closed. The
        // toadstool at the foot sours the pond on its way to Tarbo's seeds.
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
                          "dddddddddddddddddddddddddddddddddddddddd", // 10
                          "ddddddddddddddddxxxxxxxddddwwwwwwwwwwwwd",
                          "ddddddddddddddddxxxxxxxddddwwwwwwwwwwwwd",
                          "ddddddddddddddddxxxxxxxddddwwwwwwwwwwwwd",
                          "ddddddddddddddddddd4dddddddd1ddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 15
                          "ddddddddddddddddddd3dddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddd##....##dddddddddddddddd",
                          "dddddddddddddddd##....##dddddddddddddddd",
                          "dddddddddddddddd##....##dddddddddddddddd", // 20
                          "dddddddddddddddd##....##dddddddddddddddd",
                          "dddddddddddddddd##....##dddddddddddddddd",
                          "dddddddddddddddd##....##dddddddddddddddd",
                          "dddddddddddddddd##....##dddddddddddddddd",
                          "dddddddddddddddd##.S..##dddddddddddddddd", // 25
                          "dddddddddddddddd##....##dddddddddddddddd",
                          "dddddddddddddddd##....##dddddddddddddddd",
                          "dddddddddddddddd##....##dddddddddddddddd",
                          "dddddddddddddddd##....##########dddddddd",
                          "dddddddddddddddd##............##dddddddd", // 30
                          "dddddddddddddddd##............##dddddddd",
                          "dddddddddddddddd##............##dddddddd",
                          "dddddddddddddddd##...T...K....##dddddddd",
                          "dddddddddddddddd##....##########dddddddd",
                          "dddddddddddddddd##....##########dddddddd", // 35
                          "ddddddddddddddddddd5dddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddAdddddddddddddddddddddddddd", // 40
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddBdddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 45
                          "dddddddddddddddddddddddd################",
                          "dddddddddddddddddddddCdd################",
                          "dddddddddddddddddddddddd##............##",
                          "dddddddddddddddddddddddd##............##",
                          "dddddddddddddddddddddddddd.........G..##", // 50
                          "dddddddddddddddddddddddddd...P........##",
                          "dddddddddddddddddddddddd2d............##",
                          "dddddddddddddddddddddddddd............##",
                          "dddddddddddddddddddddddd##............##",
                          "dddddddddddddddddddddddd##............##", // 55
                          "dddddddddddddddddddddddd##........I...##",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_art");
        level.goal("Goal", level.at('I'), level.at('G'), "acidwater", 0);
        level.portal("GoalPortal", level.at('P'));
        // The travel is negative, so the gate goes left, from the side room to over the hole. 'K'
        // is in column 25; 14 cells are seven characters, which brings it to about column 18, and
        // its six characters then cover the hole's columns 18 to 21. In the other levels with a
        // switch the gate moves right by 16 and opens.
        switchedGate(level, level.at('S'), level.at('K', 1, 1), "-14 0");
        // 'T' is beside the hole, at the foot of the shaft, so whatever comes down the shaft goes
        // by it on its way out.
        level.object("Toadstool", "toadstool", "toadstool.hs", level.at('T'));
        level.star("Star0", level.at('A'), "tarbo_star.hs");
        level.star("Star1", level.at('B'), "tarbo_star.hs");
        level.star("Star2", level.at('C'), "tarbo_star.hs");
        // This lets in the acid first. The stroke runs from under the acid pond to three cells
        // below '3', the dirt right over the shaft, whose open part starts on row 18. The acid
        // then falls past the switch before any plain water is on its way.
        level.stroke(70, {level.at('4'), level.at('3', 0, 3)});
        // The water pond is led left to the same mouth: 3(5, -1) is column 20, above the shaft,
        // and 3(1, 3) ends half a column beside the end of the stroke before. If this stroke came
        // ahead of the one at 70, its water would reach a working switch and the gate would close.
        level.stroke(320, {level.at('1'), level.at('3', 5, -1), level.at('3', 1, 3)});
        // The hole at the shaft's foot ends on row 35, and '5' is on the dirt right under it.
        // Starting one cell above '5' joins the channel to the hole. Until then that dirt keeps
        // the water at the toadstool. The route swings left to 'A', right to 'B' and back to 'C',
        // then stops three columns short of the plug.
        level.stroke(640, {level.at('5', 0, -1), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3), level.at('2', -6, 0)});
        // The chamber is entered from the side, as in mire_04: '2' is in column 24 of a two-column
        // wall, and the stroke runs from column 21 to column 27.
        level.stroke(960, {level.at('2', -6, 0), level.at('2', 6, 0)});
        level.uses({"water", "dirt", "generator", "door", "rock", "switch", "gate", "acidwater", "seed_tarbo", "acid_spreading", "toadstool"});
        return level.design();
    }
    // Everything is stacked in one column: acid box, cave with the cloud, toadstool pocket, seeds.
    // The box has stone sides and a stone lid but only dirt below, so its acid can fall on the
    // cloud. The pond is off to the right and has to be led round the box's outer wall into the
    // cave. The plug at '3' in the stone under the cave is the way on.
    PONDLE_LEVEL(mire_10)
    {
        // A dry cloud fills the cave that is the one way down, and it would soak up the pond. Rain the acid on it until
        // not a wisp is left, then send the pond through the cave to the toadstool under it.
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
                          "dddddddddddddddddddddddddddddddddddddddd", // 10
                          "ddddddddddddddddddddddddddddwwwwwwwwwwwd",
                          "ddddddddddddddddddddddddddddwwwwwwwwwwwd",
                          "ddddddddddddddddddddddddddddwwwwwwwwwwwd",
                          "ddddddddddddddddddddddddddddddddd1dddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 15
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 20
                          "dddddd#####################ddddddddddddd",
                          "dddddd##xxxxxxxxxxxxxxxxx##ddddddddddddd",
                          "dddddd##xxxxxxxxxxxxxxxxx##ddddddddddddd",
                          "dddddd##xxxxxxxxxxxxxxxxx##ddddddddddddd",
                          "dddddd##xxxxxxxxxxxxxxxxx##ddddddddddddd", // 25
                          "dddddd##ddddddddddddddddd##ddddddddddddd",
                          "dddddd##4ddddddddddddddd5##ddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddd.ddddddddddddddddddddddd",
                          "ddddddddd...............dddddddddddddddd", // 30
                          "ddddddd.........~.........dddddddddddddd",
                          "dddddd....~~~~~~~~~~~~~....ddddddddddddd",
                          "ddddd...~~~~~~~~~~~~~~~~~...dddddddddddd",
                          "dddd....~~~~~~~~~~~~~~~~~....ddddddddddd",
                          "ddddd...~~~~~~~~~~~~~~~~~...dddddddddddd", // 35
                          "dddddd....~~~~~~~~~~~~~....ddddddddddddd",
                          "ddddddd.........~....B....dddddddddddddd",
                          "ddddddddd...............dddddddddddddddd",
                          "dddddddddddddddd.ddddddddddddddddddddddd",
                          "###############d3dd#####################", // 40
                          "###############dddd#####################",
                          "ddddddddddddd........ddddddddddddddddddd",
                          "ddddddddddddd........ddddddddddddddddddd",
                          "ddddddddddddd...T....ddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 45
                          "ddddddddddddddddddddddddd###############",
                          "ddddddddddAdddddddddddddd###############",
                          "ddddddddddddddddddddddddd##...........##",
                          "ddddddddddddddddddddddddd##...........##",
                          "ddddddddddddddddddCdddddddd....P......##", // 50
                          "ddddddddddddddddddddddddddd...........##",
                          "ddddddddddddddddddddddddd2d...........##",
                          "ddddddddddddddddddddddddddd...........##",
                          "ddddddddddddddddddddddddd##...........##",
                          "ddddddddddddddddddddddddd##.........G.##", // 55
                          "ddddddddddddddddddddddddd##....I......##",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_art");
        // Both liquids end up as one: the acid left from the cloud and the pond soured at the
        // toadstool go the same way to a goal that wants "acidwater".
        level.goal("Goal", level.at('I'), level.at('G'), "acidwater", 0);
        level.portal("GoalPortal", level.at('P'));
        level.object("Toadstool", "toadstool", "toadstool.hs", level.at('T'));
        level.star("Star0", level.at('A'), "tarbo_star.hs");
        // This seed lies inside the cave, at its lower right, and not along the last channel as
        // the other two do. The last stroke goes from 'A' straight to 'C', with no point for 'B'.
        level.star("Star1", level.at('B'), "tarbo_star.hs");
        level.star("Star2", level.at('C'), "tarbo_star.hs");
        // '4' and '5' are in columns 8 and 24, the two ends of the dirt under the box, and the
        // cloud's widest rows span those same columns. The stroke is level, 32 cells long, so the
        // acid comes down over the whole cloud and not at one spot. The 1.5 makes it a slow drag,
        // where mire_05 gives 40 for its quick flick.
        level.stroke(190, {level.at('4'), level.at('5')}, 1.5f);
        // 1(-2, 24) is column 32, row 26, which takes the channel down outside the box's right
        // wall. 5(6, 8) is column 27, row 31, below the end of that wall, and 5(2, 12) is column
        // 25, row 33, inside the cave. Begun too early, the pond would be soaked up by what is
        // left of the cloud.
        level.stroke(600, {level.at('1'), level.at('1', -2, 24), level.at('5', 6, 8), level.at('5', 2, 12)});
        // '3' is on row 40, the first of two rows of stone. Six cells either way is three rows, so
        // the stroke runs from row 37, in the cave, to row 43, in the toadstool's pocket, and
        // opens the plug from end to end.
        level.stroke(880, {level.at('3', 0, -6), level.at('3', 0, 6)});
        // It starts at the pocket's left side, level with the toadstool, passes over 'A' and 'C',
        // and goes on through the side wall at '2' without stopping. The other levels leave the
        // plug to a stroke of its own; here the two are one, from column 22 to column 28 at the
        // end.
        level.stroke(1080, {level.at('T', -6, 0), level.at('A', 0, -3), level.at('C', 0, -3), level.at('2', -6, -2), level.at('2', 6, 0)});
        // "cloud" stands for the '~' cells, found in this map alone, and "acid_burning" for the
        // acid eating them away. There is no switch or gate here, so neither is listed.
        level.uses({"water", "dirt", "generator", "door", "acidwater", "seed_tarbo", "acid_spreading", "toadstool", "cloud", "acid_burning"});
        return level.design();
    }
} // namespace PondleContent
