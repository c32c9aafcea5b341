// Mossy Bank, the first pack of Tarbo's storyline: moss, plants, acid water and toadstools, one new thing a level.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // The terrain is 60 rows of 40 cells, counted from 0 at the top left, and the letters and
    // digits standing alone in it are marks that at() looks up. The moss, drawn as a cells, slants
    // from row 19 down to row 32. It begins at column 11, under the right end of the pond, which
    // covers columns 3 to 14, so a trench dug straight down from that end stops on it, while the
    // left end has clear dirt below. Keep each row at 40 characters: one lost or added shifts
    // everything after it in that row.
    PONDLE_LEVEL(growing_01)
    {
        // No finger digs moss: lead the water round the mossy bank, past the seeds, to the chamber's soft side door.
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
                          "dddwwwwwwwwwwwwddddddddddddddddddddddddd", // 10
                          "dddwwwwwwwwwwwwddddddddddddddddddddddddd",
                          "dddwwwwwwwwwwwwddddddddddddddddddddddddd",
                          "dddddddd1ddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 15
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddaaaaddddddddddddddddddddddddd",
                          "dddddddddddaaaaaaddddddddddddddddddddddd", // 20
                          "dddddddddddaaaaaaaaddddddddddddddddddddd",
                          "dddddddAddddaaaaaaaaaddddddddddddddddddd",
                          "ddddddddddddddaaaaaaaaaddddddddddddddddd",
                          "ddddddddddddddddaaaaaaaaaddddddddddddddd",
                          "dddddddddddddddddddaaaaaaaaadddddddddddd", // 25
                          "dddddddddddddddddddddaaaaaaaaadddddddddd",
                          "dddddddddddddddddddddddaaaaaaaaadddddddd",
                          "dddddddddddddddddddddddddaaaaaaaaadddddd",
                          "dddddddddddddddddddddddddddaaaaaaaaadddd",
                          "dddddd3ddddddddddddddddddddddaaaaaaaaddd", // 30
                          "dddddddddddddddddddddddddddddddaaaaadddd",
                          "dddddddddddddddddddddddddddddddddadddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddddddBddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 35
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddddddddddddddddddCddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 40
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddd###################d",
                          "dddddddddddddddddddd###################d", // 45
                          "dddddddddddddddddddd##...............##d",
                          "dddddddddddddddddddd##...............##d",
                          "dddddddddddddddddddddd...............##d",
                          "dddddddddddddddddddddd...............##d",
                          "dddddddddddddddddddd2d........P......##d", // 50
                          "dddddddddddddddddddddd...............##d",
                          "dddddddddddddddddddd##...............##d",
                          "dddddddddddddddddddd##...............##d",
                          "dddddddddddddddddddd##...............##d",
                          "dddddddddddddddddddd##............G..##d", // 55
                          "dddddddddddddddddddd##...I...........##d",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_beach");
        // The goal asks for plain water here; the levels with acid in them pass "acidwater"
        // instead. I, G and P all stand inside the stone chamber, so the water has to get past its
        // wall first.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // With no script named, these are the seeds that drink plain water, which uses() lists as
        // seed_water. They stand on rows 22, 34 and 38, each lower than the one before, so a
        // single falling stream can meet all three in turn.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // Offsets after a mark are finer than the cells of the sketch: growing_07 goes 66 down
        // from a mark on row 13, which in rows would leave the map. Half a cell a step fits the
        // routes. So A with 0, -3 lies a cell and a half above the seed and brings the water down
        // onto it. Read this way the trench passes rows 13, 20.5, 30, 32.5, 36.5 and 47, falling
        // at each point, as water needs.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('3'), level.at('B', 0, -3), level.at('C', 0, -3), level.at('2', -8, -6)});
        // The first number puts the strokes in order, and this one follows the long trench. That
        // trench ends at column 16, four columns short of the chamber wall, so the water gathers
        // there behind dirt. This stroke starts at the same column, one row lower, and runs to
        // column 23, inside the chamber. It must cross the wall between rows 48 and 51, the part
        // drawn in dirt; above and below that the side is stone.
        level.stroke(420, {level.at('2', -8, -4), level.at('2', 6, 0)});
        // The moss is called algae in this list. No other sketch in the pack has a cells, and no
        // other list has the word. Nothing in the body derives the list from the sketch, so a
        // material or object added above has to be added here too.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "algae"});
        // Everything that belongs to the level must be added above this return, since a call
        // placed after it would not run.
        return level.design();
    }

    // Two bodies of water have separate jobs. The small pool, four columns by five rows, lies
    // beside the plant's root, and the pond, eleven columns by four rows, lies higher up. The pit
    // between the root and the far bank is sixteen columns wide and goes down to row 42, three
    // rows below seed B, so water that arrives before the stem has grown across falls past the
    // bank it was meant for.
    PONDLE_LEVEL(growing_02)
    {
        // A plant grows with every drop it drinks: feed it the little pool so it grows across the pit, then send the
        // pond down its stem to the far bank.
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
                          "ddddddddddddddddddddddddddddwwwwwwwwwwwd", // 10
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
                          "ddddddddd................ddddddAddddXddd",
                          "ddddddddd................ddddddddddddddd",
                          "ddddddddd................dwwwwdddddddddd",
                          "ddddddddd................dwwwwdddddddddd",
                          "ddddddddd................dwwwwdddddddddd", // 25
                          "ddddddddd................dwwwwdddddddddd",
                          "ddddddddd................dwwwwdddddddddd",
                          "ddddddddd................dd3dddddddddddd",
                          "ddddddddd................ddddddddddddddd",
                          "ddddddddd...............Lddddddddddddddd", // 30
                          "ddddddddd................ddddddddddddddd",
                          "ddddddddd................ddddddddddddddd",
                          "ddddddddd................ddddddddddddddd",
                          "ddddddddd................ddddddddddddddd",
                          "ddddddddd................ddddddddddddddd", // 35
                          "ddddddddd................ddddddddddddddd",
                          "ddddddddd................ddddddddddddddd",
                          "ddddddddd................ddddddddddddddd",
                          "ddddBdddd................ddddddddddddddd",
                          "ddddddddd................ddddddddddddddd", // 40
                          "ddddddddd................ddddddddddddddd",
                          "ddddddddd................ddddddddddddddd",
                          "ddddddddddd###############dddddddddddddd",
                          "dddddddddCd###############dddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 45
                          "##dddd################dddddddddddddddddd",
                          "##d2dd################dddddddddddddddddd",
                          "##..................##dddddddddddddddddd",
                          "##..................##dddddddddddddddddd",
                          "##..................##dddddddddddddddddd", // 50
                          "##..........P.......##dddddddddddddddddd",
                          "##..................##dddddddddddddddddd",
                          "##..................##dddddddddddddddddd",
                          "##...............G..##dddddddddddddddddd",
                          "##..................##dddddddddddddddddd", // 55
                          "##...I..............##dddddddddddddddddd",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_beach");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // X is a cell on row 21 with dirt all round it, so the leaf starts out buried. It lies
        // five columns right of seed A, off the way the water takes, and no water stroke passes
        // it.
        level.collectible(level.at('X'), "leaf_maple");
        // object() hands back a reference, so what is inserted next changes the placed plant
        // itself and not a copy. The reference is finished with before anything else is placed;
        // keep the two lines together.
        PlacedObject& plant = level.object("Plant", "plant", "plant.hs", level.at('L'));
        // Set beside the other plants, where 90 grows left and -90 grows right, an angle of 115
        // points left and 25 degrees below level. A length of 18 on that slant reaches about 16.3
        // across, just over the sixteen columns of the pit, and drops about 7.6. The stem thus
        // ends on the far bank lower than its root, which lets water run down it. A smaller length
        // or a steeper angle would leave a gap. No StartLength is given, because this plant has to
        // grow.
        plant.properties.insert(plant.properties.end(), {{"Angle", "115"}, {"MaxLength", "18"}});
        // A stands on the pond's side of the pit and drinks on the way to the stem. B and C stand
        // at the far side, so they come after the crossing.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // This opens the pool at its lower edge, on row 28, and leads it one row down to the
        // plant's root on row 30. It has to come before the pond is let out, since the stem grows
        // on what it drinks.
        level.stroke(70, {level.at('3'), level.at('L', 2, -2)});
        // A buried find takes a finger that rests near it: one quick flick uncovers it.
        level.stroke(200, {level.at('X', -10, -2), level.at('X', 3, 1)}, 40.0f);
        // The pond runs from row 14 to just above seed A on row 21, then slants down to the root's
        // side of the pit. The last leg crosses columns 26 to 29 on rows 23 to 27, where the pool
        // was, so the pool should have drained into the plant by then. The end point lies above
        // the root, so the water drops onto the stem and not under it.
        level.stroke(300, {level.at('1'), level.at('A', 0, -3), level.at('L', 2, -6)});
        // The start is measured from the root: 33 left and 16 down at half a cell a step is 16.5
        // columns and 8 rows, which is where the stem's tip comes to rest, at about column 7.5 and
        // row 38. A change to Angle or MaxLength needs this point moved with it. From there the
        // trench passes B, swings right to C and back left, then goes down through the dirt plug
        // in columns 2 to 5 of the chamber's stone roof.
        level.stroke(420, {level.at('L', -33, 16), level.at('B', 0, -3), level.at('C', 0, -3), level.at('2', 0, -4), level.at('2', 0, 6)});
        // The list has plant but no acid names, because nothing in this level kills the plant. The
        // collectible entry goes with the leaf at X.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "plant", "collectible"});
        return level.design();
    }

    // The x cells are the one liquid in this sketch, and they rest on a stone shelf that ends at
    // column 13, directly under mark 1. The pool's floor therefore can't be dug, and the way out
    // is sideways along the shelf's top, at the level of the pool's lowest row. The seeds stand on
    // rows 21, 31 and 40, right, middle and left. Taking the nearest one first would bring the
    // acid too low to climb back to the far one.
    PONDLE_LEVEL(growing_03)
    {
        // Tarbo's seeds drink acid water, and it runs only downhill: reach the far seed first, along the top of the stone
        // shelf, then wind down past the others.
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
                          "ddxxxxxxxxxxxddddddddddddddddddddddddddd",
                          "ddxxxxxxxxxxxddddddddddddddddddddddddddd",
                          "ddxxxxxxxxxxxddddddddddddddddddddddddddd",
                          "ddxxxxxxxxxxx1dddddddddddddddddddddddddd",
                          "d#############dddddddddddddddddddddddddd", // 15
                          "d#############dddddddddddddddddddddddddd",
                          "d#############dddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 20
                          "dddddddddddddddddddddddddddddddddddAdddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddddddddddddddddd#dddddddddddd",
                          "ddddddddddddddddddddddddd#####dddddddddd",
                          "dddddddddddddddddddddddd#######ddddddddd", // 25
                          "ddddddddddddddddddddddd#########dddddddd",
                          "dddddddddddddddddddddddd#######ddddddddd",
                          "ddddddddddddddddddddddddd#####dddddddddd",
                          "ddddddddddddddddddddddddddd#dddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 30
                          "ddddddddddddddddddddBddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 35
                          "dddddddddddddd#ddddddddddddddddddddddddd",
                          "dddddddddddd#####ddddddddddddddddddddddd",
                          "dddddddddddd#####ddddddddddddddddddddddd",
                          "ddddddddddd#######dddddddddddddddddddddd",
                          "ddddddCddddd#####ddddddddddddddddddddddd", // 40
                          "dddddddddddd#####ddddddddddddddddddddddd",
                          "dddddddddddddd#ddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 45
                          "ddddddddd##dddd################ddddddddd",
                          "ddddddddd##d2dd################ddddddddd",
                          "ddddddddd##..................##ddddddddd",
                          "ddddddddd##..................##ddddddddd",
                          "ddddddddd##..................##ddddddddd", // 50
                          "ddddddddd##..........P.......##ddddddddd",
                          "ddddddddd##..................##ddddddddd",
                          "ddddddddd##..................##ddddddddd",
                          "ddddddddd##...............G..##ddddddddd",
                          "ddddddddd##..................##ddddddddd", // 55
                          "ddddddddd##...I..............##ddddddddd",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_beach");
        // The chamber's roof is stone but for columns 11 to 14, so the acid has to enter at its
        // upper left corner, above I.
        level.goal("Goal", level.at('I'), level.at('G'), "acidwater", 0);
        level.portal("GoalPortal", level.at('P'));
        // All three seeds name the script tarbo_star.hs, which makes them the kind that drinks
        // acid water. Left at the default they would be water seeds, and this level has no plain
        // water for them.
        level.star("Star0", level.at('A'), "tarbo_star.hs");
        level.star("Star1", level.at('B'), "tarbo_star.hs");
        level.star("Star2", level.at('C'), "tarbo_star.hs");
        // The acid leaves sideways at mark 1 and clears the end of the shelf before it falls away
        // to A at the far right. The point 4 left and 16 down from A keeps the trench at about
        // column 33, right of the first stone, whose widest row reaches column 31. The way back
        // left leads to B, then over and to the left of the second stone, whose widest row starts
        // at column 11, to C at column 6. It stops on row 43, three rows above the chamber's roof.
        level.stroke(70, {level.at('1'), level.at('1', 6, 2), level.at('A', 0, -3), level.at('A', -4, 16), level.at('B', 0, -3), level.at('C', 0, -3), level.at('C', 6, 6)});
        // This starts half a row pair above the last trench's end, inside ground that is already
        // dug, so the two join. It then drops through the dirt plug on rows 46 and 47 to row 50,
        // which is inside the chamber.
        level.stroke(480, {level.at('C', 6, 4), level.at('2', 0, 6)});
        // Neither water nor acid_spreading is listed, since the sketch has no w cells for the acid
        // to turn. The seeds are all Tarbo's, so seed_water is left out as well.
        level.uses({"dirt", "generator", "door", "rock", "acidwater", "seed_tarbo"});
        return level.design();
    }

    // The numbers make the puzzle: the acid is five columns by three rows, 15 cells, and the pond
    // nine by five, 45 cells. The pond lies lower and to the left, so the acid can run down to it,
    // and both seeds and chamber lie lower still. The order matters, because a pond opened before
    // the acid has arrived sends plain water down to the seeds.
    PONDLE_LEVEL(growing_04)
    {
        // Acid water turns the water it touches into acid: a thimble of it is too little for the seeds, until it has soured
        // the whole pond; sweet water would kill Tarbo's seeds and break the goal.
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
                          "dddddddddddddddddddddddddddddddxxxxxdddd", // 10
                          "dddddddddddddddddddddddddddddddxxxxxdddd",
                          "dddddddddddddddddddddddddddddddxxxxxdddd",
                          "dddddddddddddddddddddddddddddddd1ddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 15
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 20
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddwwwwwwwwwdddddddddddddddddddddddddddd",
                          "dddwwwwwwwwwdddddddddddddddddddddddddddd",
                          "dddwwwwwwwwwdddddddddddddddddddddddddddd", // 25
                          "dddwwwwwwwwwdddddddddddddddddddddddddddd",
                          "dddwwwwwwwwwdddddddddddddddddddddddddddd",
                          "ddddddddddd3dddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 30
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddddddddAddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 35
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddBddddddddddddddddddddddddddddd", // 40
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddddddd#dddddddddddddddddddddd",
                          "ddddddddddddddd#####dddddddddddddddddddd",
                          "dddddddddddddd#######dddddddddd#dddddddd",
                          "ddddddddddddddd#####ddddddd#########dddd", // 45
                          "ddddddddddddddddd#ddddddddd##.....###ddd",
                          "ddddddddddddddddddddddddd2d.........##dd",
                          "ddddddddddddddddddddCdddddd..........##d",
                          "ddddddddddddddddddddddd##.............##",
                          "ddddddddddddddddddddddd##....P........##", // 50
                          "ddddddddddddddddddddddd##.............##",
                          "ddddddddddddddddddddddd##.............##",
                          "ddddddddddddddddddddddd##..........G..##",
                          "dddddddddddddddddddddddd##...........##d",
                          "ddddddddddddddddddddddddd##....I....##dd", // 55
                          "dddddddddddddddddddddddddd###.....###ddd",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_beach");
        // The goal takes acidwater, as the seeds do, so the pond is of use to either only after it
        // has been turned.
        level.goal("Goal", level.at('I'), level.at('G'), "acidwater", 0);
        level.portal("GoalPortal", level.at('P'));
        // Each seed is given Tarbo's script, so none of the three may meet the pond before it has
        // turned. They stand on rows 32, 40 and 48, in the order the water reaches them.
        level.star("Star0", level.at('A'), "tarbo_star.hs");
        level.star("Star1", level.at('B'), "tarbo_star.hs");
        level.star("Star2", level.at('C'), "tarbo_star.hs");
        // The trench comes down from the acid on row 13 to a point on row 26 just right of the
        // pond, then turns left into the pond itself, ending about column 9.5. It enters through
        // the side and leaves the dirt floor under the pond whole, so the two liquids stay
        // together and mix.
        level.stroke(70, {level.at('1'), level.at('3', 4, -4), level.at('3', -3, -3)});
        // The pond is let out from below, on row 28, and the gap between 70 and 400 is the time
        // the acid has to spread through it. The trench goes right to A, back left to B, and then,
        // by the point 4 right and 12 down from B, stays left of the stone that spans columns 13
        // to 19 before it turns right to C. It ends at column 21, with dirt still between it and
        // the chamber.
        level.stroke(400, {level.at('3', -2, 0), level.at('A', 0, -3), level.at('B', 0, -3), level.at('B', 4, 12), level.at('C', 0, -3), level.at('2', -8, 0)});
        // The chamber is rounded in stone, but on rows 47 and 48 its left side is dirt. This
        // stroke picks up half a cell past column 21, inside reach of the trench before it, and
        // runs through that opening to column 28. Until then the acid is held outside, beside seed
        // C.
        level.stroke(800, {level.at('2', -6, 0), level.at('2', 6, 2)});
        // Here acid_spreading joins the list, for the pond that has to be turned. Plain water is
        // listed for the pond, yet seed_water is not, because no seed here drinks it.
        level.uses({"water", "dirt", "generator", "door", "acidwater", "seed_tarbo", "acid_spreading"});
        return level.design();
    }

    // There are no x cells in this sketch, so all the acid comes from the pond passing the
    // toadstool. The hollow is an open space, columns 23 to 32 on rows 32 to 36, closed in by
    // dirt, which makes it a basin that holds the water until its lower left corner is dug.
    PONDLE_LEVEL(growing_05)
    {
        // Water that touches a toadstool turns to acid: pour the pond into the toadstool's hollow first, then lead it past
        // Tarbo's seeds to the stone well.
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
                          "ddddddddddddddddddddddddddddwwwwwwwwwwdd",
                          "ddddddddddddddddddddddddddddwwwwwwwwwwdd",
                          "ddddddddddddddddddddddddddddwwwwwwwwwwdd", // 25
                          "ddddddddddddddddddddddddddddwwwwwwwwwwdd",
                          "ddddddddddddddddddddddddddddwwwwwwwwwwdd",
                          "ddddddddddddddddddddddddddddd1dddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 30
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddddddddddddd..........ddddddd",
                          "ddddddddddddddddddddddd..........ddddddd",
                          "ddddddddddddddddddddddd..........ddddddd",
                          "ddddddddddddddddddddddd..........ddddddd", // 35
                          "ddddddddddddddddddddddd.....T....ddddddd",
                          "ddddddddddddddddddddddd3dddddddddddddddd",
                          "ddddddddddddddddAddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 40
                          "dddddddBdddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddCddddddddddddddddddddddddddd", // 45
                          "ddddddddddddddddddddddd#################",
                          "ddddddddddddddddddddddd#################",
                          "ddddddddddddddddddd2ddd##.............##",
                          "dddddddddddddddd##....###.............##",
                          "dddddddddddddddd##....###.............##", // 50
                          "dddddddddddddddd##....###.......P.....##",
                          "dddddddddddddddd##....###.............##",
                          "dddddddddddddddd##....###.............##",
                          "dddddddddddddddd##....###.............##",
                          "dddddddddddddddd##....###..G..........##", // 55
                          "dddddddddddddddd##.I..###.............##",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_beach");
        level.goal("Goal", level.at('I'), level.at('G'), "acidwater", 0);
        level.portal("GoalPortal", level.at('P'));
        // T is on row 36, the lowest row of the hollow, so even the first water to pour in and
        // settle there comes up against the toadstool.
        level.object("Toadstool", "toadstool", "toadstool.hs", level.at('T'));
        level.star("Star0", level.at('A'), "tarbo_star.hs");
        level.star("Star1", level.at('B'), "tarbo_star.hs");
        level.star("Star2", level.at('C'), "tarbo_star.hs");
        // Eight down at half a cell a step is four rows, from row 28 to row 32, the hollow's top
        // row. The trench only has to break the dirt between pond and hollow.
        level.stroke(70, {level.at('1'), level.at('1', 0, 8)});
        // The hollow is opened at its lowest corner, beside mark 3, so it can empty, and only
        // after the water has had time to stand around the toadstool. The trench runs left past A
        // to B, turns back right past C, and ends on row 46.5 above the well, with the dirt on
        // rows 47 and 48 still closing it.
        level.stroke(420, {level.at('3', 1, -1), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3), level.at('2', -5, -3)});
        // This goes on from the end of the last trench and down between the well's stone walls,
        // which begin on row 49, to row 52. Straying left or right of columns 18 to 21 would meet
        // stone.
        level.stroke(760, {level.at('2', -4, -3), level.at('2', 0, 8)});
        // Both acidwater and acid_spreading are listed although no acid is drawn, because the
        // toadstool makes it and it then spreads through the water.
        level.uses({"water", "dirt", "generator", "door", "acidwater", "seed_tarbo", "acid_spreading", "toadstool"});
        return level.design();
    }

    // The plant works as a valve. The hollow, columns 13 to 26, narrows at row 33 to a shaft six
    // columns wide, and the plant lies across the shaft's mouth. While it lives, the water stays
    // up with seed A; once it is dead, the water falls to B. The shaft is closed at the bottom by
    // dirt on row 45, so there is a second stop before C and the chamber.
    PONDLE_LEVEL(growing_06)
    {
        // A plant floors the hollow the pond pours into: let the water seed drink first, then send the acid in to kill the
        // plant, and the soured water drops down the shaft past Tarbo's seeds.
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
                          "dddddddddddddddddddddddddddwwwwwwwwwwwdd", // 10
                          "dddddddddddddddddddddddddddwwwwwwwwwwwdd",
                          "dddddddddddddddddddddddddddwwwwwwwwwwwdd",
                          "dddddddddddddddddddddddddddd1ddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 15
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 20
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddxxxxxddddddddddddddddddddddddddddddddd",
                          "ddxxxxxddddddddddddddddddddddddddddddddd",
                          "ddxxxxxddddddddddddddddddddddddddddddddd",
                          "ddxxxxxddddddddddddddddddddddddddddddddd", // 25
                          "ddddddd3dddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddd..............ddddddddddddd",
                          "ddddddddddddd..............ddddddddddddd",
                          "ddddddddddddd..........A...ddddddddddddd", // 30
                          "ddddddddddddd..............ddddddddddddd",
                          "ddddddddddddd..............ddddddddddddd",
                          "dddddddddddddddddL.....ddddddddddddddddd",
                          "ddddddddddddddddd......ddddddddddddddddd",
                          "ddddddddddddddddd......ddddddddddddddddd", // 35
                          "ddddddddddddddddd......ddddddddddddddddd",
                          "ddddddddddddddddd......ddddddddddddddddd",
                          "ddddddddddddddddd......ddddddddddddddddd",
                          "ddddddddddddddddd...B..ddddddddddddddddd",
                          "ddddddddddddddddd......ddddddddddddddddd", // 40
                          "ddddddddddddddddd......ddddddddddddddddd",
                          "ddddddddddddddddd......ddddddddddddddddd",
                          "ddddddddddddddddd......ddddddddddddddddd",
                          "ddddddddddddddddd......ddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 45
                          "ddddddddddddddddddddCdddd###############",
                          "ddddddddddddddddddddddddd###############",
                          "ddddddddddddddddddddddddd##...........##",
                          "ddddddddddddddddddddddddddd...........##",
                          "ddddddddddddddddddddddddddd...........##", // 50
                          "ddddddddddddddddddddddddd2d.......P...##",
                          "ddddddddddddddddddddddddddd...........##",
                          "ddddddddddddddddddddddddd##...........##",
                          "ddddddddddddddddddddddddd##...........##",
                          "ddddddddddddddddddddddddd##G..........##", // 55
                          "ddddddddddddddddddddddddd##....I......##",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_beach");
        // The goal wants acidwater, so the pond's water counts only after the acid let in for the
        // plant has turned it too.
        level.goal("Goal", level.at('I'), level.at('G'), "acidwater", 0);
        level.portal("GoalPortal", level.at('P'));
        // The plant is rooted at L, the leftmost column of the shaft's top row, so that it can
        // grow across from one wall to the other.
        PlacedObject& plant = level.object("Plant", "plant", "plant.hs", level.at('L'));
        // StartLength equals MaxLength, so the plant is full grown at the start and the shaft is
        // shut before any water comes. The angle of -90 lays it level to the right, away from the
        // wall it is rooted in; 90 would turn it into the dirt. The shaft is six columns wide and
        // the length is 8, so the stem reaches past the opposite wall. Widening the shaft means
        // raising both lengths together.
        plant.properties.insert(plant.properties.end(), {{"Angle", "-90"}, {"MaxLength", "8"}, {"StartLength", "8"}});
        // A keeps the default script and drinks plain water in the hollow, above the plant, while
        // B and C name Tarbo's script and lie below it. The plant is what keeps plain water off
        // those two.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'), "tarbo_star.hs");
        level.star("Star2", level.at('C'), "tarbo_star.hs");
        // The pond is led down and left to the hollow's upper right corner, on row 27, just above
        // its open top row. That is the side where seed A stands, at column 23.
        level.stroke(70, {level.at('1'), level.at('1', -2, 6), level.at('A', 4, -6)});
        // The acid comes from the other side, from the pool's lower right corner to row 30 at the
        // hollow's left end. The wait from 70 to 450 lets seed A drink while the water is still
        // plain. Sent any earlier, the acid would turn the water before A had its share.
        level.stroke(450, {level.at('3'), level.at('L', -6, -6)});
        // The stroke begins at the shaft's dirt floor on row 45, just above C, so the soured water
        // runs out over that seed. It then slants to the chamber's left side, where rows 51 and 52
        // are dirt, and ends inside at column 28. Opened sooner, the shaft would have nothing in
        // it to let out.
        level.stroke(750, {level.at('C', 0, -2), level.at('2', -5, -1), level.at('2', 6, 1)});
        // Two seed names are listed because both kinds are planted. The acid_burning entry goes
        // with a plant that acid has to kill; growing_02 has a plant but no acid, and leaves it
        // out.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "acidwater", "seed_tarbo", "acid_spreading", "plant", "acid_burning"});
        return level.design();
    }

    // Two separate supplies are drawn at the same height. The pocket, seven columns by three rows,
    // is spent on the seeds: it falls down a chute three columns wide and ends in the drain. The
    // pond, eleven by three, is meant for the goal and must stay out of that chute, since what
    // enters it runs down to the drain too.
    PONDLE_LEVEL(growing_07)
    {
        // A sponge seed soaks up water rushing past it at once, where a plain seed over a drain would stay dry: pour the
        // pocket down the chute, and take the pond the long way round, under the drain's floor.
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
                          "dddddddddddddddddwwwwwwwddddwwwwwwwwwwwd", // 10
                          "dddddddddddddddddwwwwwwwddddwwwwwwwwwwwd",
                          "dddddddddddddddddwwwwwwwddddwwwwwwwwwwwd",
                          "dddddddddddddddddddd1dddddddddddd3dddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 15
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd", // 20
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd.A.dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd", // 25
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd.B.dddddddddddddddddd", // 30
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd", // 35
                          "ddddddddddddddddddd.C.dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd",
                          "ddddddddddddddddddd...dddddddddddddddddd", // 40
                          "ddddddddddddddddddd.D.dddddddddddddddddd",
                          "dddddddddddddddd#########ddddddddddddddd",
                          "dddddddddddddddd#########ddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 45
                          "##################dddddddddddddddddddddd",
                          "##################dddddddddddddddddddddd",
                          "##..............##dddddddddddddddddddddd",
                          "##..............##dddddddddddddddddddddd",
                          "##..............dddddddddddddddddddddddd", // 50
                          "##.....P........dddddddddddddddddddddddd",
                          "##..............d4dddddddddddddddddddddd",
                          "##..............dddddddddddddddddddddddd",
                          "##..............##dddddddddddddddddddddd",
                          "##..G...........##dddddddddddddddddddddd", // 55
                          "##.........I....##dddddddddddddddddddddd",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_beach");
        // The goal takes plain water, and there is no acid in this level to turn it.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The script star_sponge.hs is what makes these sponge seeds. They stand in the middle
        // column of the chute on rows 24, 30 and 36, so the falling pocket passes all three, but
        // it doesn't stay with any of them. A seed that needs standing water would not fill here.
        level.star("Star0", level.at('A'), "star_sponge.hs");
        level.star("Star1", level.at('B'), "star_sponge.hs");
        level.star("Star2", level.at('C'), "star_sponge.hs");
        // The drain sits on row 41, the chute's last row, directly on the stone of rows 42 and 43.
        // It keeps the chute from filling up, so the seeds get one pass of the water.
        level.drain("Drain", level.at('D'));
        // Ten down is five rows, from row 13 to row 18, where the open chute begins. Mark 1 stands
        // over the chute's middle column, so the stroke is a plain drop.
        level.stroke(70, {level.at('1'), level.at('1', 0, 10)});
        // The first leg goes down at about column 34, well right of the chute, to row 28. The next
        // point, 8 left and 66 down from mark 3, is near column 29 and row 46, which is below the
        // stone under the drain, and there the trench may turn left. Turning left above row 42
        // would cut into the chute and lose the pond. It ends at column 23, short of the chamber.
        level.stroke(300, {level.at('3'), level.at('3', 2, 30), level.at('3', -8, 66), level.at('4', 12, -4)});
        // The chamber's right side is dirt on rows 50 to 53 and stone above and below. This stroke
        // overlaps the end of the last trench by half a cell and goes through that gap to column
        // 14, inside.
        level.stroke(560, {level.at('4', 10, -3), level.at('4', -6, 0)});
        // The seeds are listed as seed_sponge and not seed_water, in step with the script they
        // name, and drain covers the object at D.
        level.uses({"water", "dirt", "generator", "door", "drain", "seed_sponge"});
        return level.design();
    }

    // This puts the toadstool of growing_05 and the plant valve of growing_06 together. The first
    // pond fills the basket over the plant; the second, left and lower, turns to acid in its own
    // hollow and is then let across into the basket. The hollow and the basket are five columns of
    // dirt apart, which keeps the toadstool from the first pond until that wall is dug.
    PONDLE_LEVEL(growing_08)
    {
        // No acid this time: the toadstool makes it of the second pond, and it kills the plant under the first once the
        // water seed in the basket has drunk.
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
                          "dddddddddddddddddddddddddddddwwwwwwwwwwd", // 10
                          "dddddddddddddddddddddddddddddwwwwwwwwwwd",
                          "dddddddddddddddddddddddddddddwwwwwwwwwwd",
                          "dddddddddddddddddddddddddd1############d",
                          "ddddddddddddddddddddddddddd############d",
                          "dddddddddddddddddddddddddddddddddddddddd", // 15
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 20
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "ddwwwwwwwddddddddddddddddddddddddddddddd",
                          "ddwwwwwwwddddddddddddddddddddddddddddddd",
                          "ddwwwwwwwddddddddddddddddddddddddddddddd",
                          "ddwwwwwwwddddddddddddddddddddddddddddddd", // 25
                          "dddddddd3ddddddddddddddddddddddddddddddd",
                          "ddddddddd........ddddddddddddddddddddddd",
                          "ddddddddd........ddddddddddddddddddddddd",
                          "ddddddddd........ddddd..............dddd",
                          "ddddddddd...T....4dddd..............dddd", // 30
                          "dddddddddddddddddddddd..A...........dddd",
                          "dddddddddddddddddddddd..............dddd",
                          "dddddddddddddddddddddd..............dddd",
                          "dddddddddddddddddddddddddddd...Ldddddddd",
                          "dddddddddddddddddddddddddddd....dddddddd", // 35
                          "dddddddddddddddddddddddddddd....dddddddd",
                          "dddddddddddddddddddddddddddd....dddddddd",
                          "dddddddddddddddddddddddddddd....dddddddd",
                          "dddddddddddddddddddddddddddd..B.dddddddd",
                          "dddddddddddddddddddddddddddd....dddddddd", // 40
                          "dddddddddddddddddddddddddddd....dddddddd",
                          "dddddddddddddddddddddddddddd....dddddddd",
                          "dddddddddddddddddddddddddddd....dddddddd",
                          "dddddddddddddddddddddddddddd..C.dddddddd",
                          "dddddddddddddddddddddddddddddddddddddddd", // 45
                          "dddddddddddddddddddddddddddddddddddddddd",
                          "dddddddddddd###############dddddd#######",
                          "dddddddddddd###############dd2ddd#######",
                          "dddddddddddd##........................##",
                          "dddddddddddd##........................##", // 50
                          "dddddddddddd##.......P................##",
                          "dddddddddddd##........................##",
                          "dddddddddddd##........................##",
                          "dddddddddddd##........................##",
                          "dddddddddddd##..G.....................##", // 55
                          "dddddddddddd##................I.......##",
                          "########################################",
                          "########################################",
                          "########################################",
                          },
                          "tarbo_beach");
        // The goal takes acidwater, and since no x cells are drawn, it depends on the toadstool
        // having done its work.
        level.goal("Goal", level.at('I'), level.at('G'), "acidwater", 0);
        level.portal("GoalPortal", level.at('P'));
        // L is the rightmost column of the shaft's top row, the mirror of growing_06, where the
        // plant is rooted on the left.
        PlacedObject& plant = level.object("Plant", "plant", "plant.hs", level.at('L'));
        // Rooted at the right, the plant needs 90 to lie level to the left across the shaft. The
        // shaft is four columns wide and the length is 6, two more than the width, as in
        // growing_06 with its 8 for six columns. Start and full length are equal again, so the
        // basket has a floor before the first pond arrives.
        plant.properties.insert(plant.properties.end(), {{"Angle", "90"}, {"MaxLength", "6"}, {"StartLength", "6"}});
        // T stands on row 30, the bottom row of the hollow, where the second pond collects before
        // the wall at mark 4 is opened.
        level.object("Toadstool", "toadstool", "toadstool.hs", level.at('T'));
        // The default script makes A a water seed, and it stands in the basket above the plant. B
        // and C are Tarbo's and stand in the shaft below, so the living plant keeps the plain
        // water from them.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'), "tarbo_star.hs");
        level.star("Star2", level.at('C'), "tarbo_star.hs");
        // The pond rests on stone from column 27 to column 38, so it can't be let out from
        // beneath. The stroke starts inside the pond, at its left edge on row 11, and goes left
        // and down past the end of the stone at mark 1. It then falls to row 27 and enters the
        // basket from above, on row 29, over seed A.
        level.stroke(70, {level.at('1', 6, -4), level.at('1', 0, 2), level.at('A', -2, -8), level.at('A', 0, -4)});
        // Four right and four down from mark 3 is two columns and two rows, from the second pond's
        // lower right corner to row 28 inside the hollow. The water is left to turn there until
        // the next stroke.
        level.stroke(360, {level.at('3'), level.at('3', 4, 4)});
        // This cuts the dirt between the hollow and the basket, from column 16 on row 29 to column
        // 21 on row 30, with a slight fall to the right so the acid runs that way. It must come
        // after A has drunk, because the acid turns the water in the basket as well as killing the
        // plant. Dug before the toadstool has worked, it would let in more plain water and leave
        // the plant alive.
        level.stroke(640, {level.at('4', -2, -2), level.at('A', -6, -2)});
        // The shaft ends on row 44, at seed C, and dirt below holds the acid around that seed
        // until now. The stroke goes through that dirt and the gap in the stone roof at columns 27
        // to 32, and ends on row 52 in the chamber.
        level.stroke(1000, {level.at('C', 2, 2), level.at('2', 0, 8)});
        // The list is that of growing_06 with toadstool and rock added. As in growing_05,
        // acidwater is named although the sketch holds none at the start.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "acidwater", "seed_tarbo", "acid_spreading", "toadstool", "plant", "acid_burning"});
        return level.design();
    }
} // namespace PondleContent
