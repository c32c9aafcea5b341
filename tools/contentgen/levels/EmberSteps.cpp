// Ember Steps, the second pack of Pondle's storyline: steam, coal and ice turn the water into one another.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // Lays out eight puzzle levels as character maps and builds a design from each, along with the
    // strokes that dig the way its comment describes. A LevelSketch takes the record, a map of 60
    // rows by 40 columns and a name such as canyon; in the map, d is dirt, # rock, w water, c
    // coal, i ice and a dot open space, while capitals and digits are markers. The calls after it
    // find markers through at(), which can shift a position by columns and rows, with rows
    // counting downward, so objects and strokes follow the drawing when a marker moves. Capitals
    // place objects and digits serve only as stroke waypoints. These calls fill the sketch, so
    // design() has to come last.
    PONDLE_LEVEL(flames_01)
    {
        // Steam rises where water falls. Dig up from the steam spout's cave past the steam seeds, round the end of the
        // stone slab, to the dome on the right; the steam runs along the roof of the way, so pass just under each seed.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddd##################", // 5
                              "dddddddddddddddddddddd##################",
                              "dddddddddddddddddddddd######...I..######",
                              "dddddddddddddddddddddd###............###",
                              "dddddddddddddddddddddd###............###",
                              "dddddddddddddddddddddd###P........G..###", // 10
                              "dddddddddddddddddddddd###............###",
                              "dddddddddddddddddddddd###............###",
                              "dddddddddddddddddddddd#####d2dd#########",
                              "dddddddddddddddddddddd#####dddd#########",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddCddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddd###########################ddddddddd",
                              "dddd###########################ddddddddd",
                              "dddd###########################ddddddddd",
                              "ddddddddddddddddddddddddddddddddddBddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddd3ddddd",
                              "ddddddddddddddddddAddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddd1ddddddddddddddddddddddddddddddd",
                              "ddd...........dddddddddddddddddddddddddd",
                              "ddd...........dddddddddddddddddddddddddd", // 45
                              "ddd...........dddddddddddddddddddddddddd",
                              "ddd...........dddddddddddddddddddddddddd",
                              "ddd...........dddddddddddddddddddddddddd",
                              "ddd...........dddddddddddddddddddddddddd",
                              "ddd...........dddddddddddddddddddddddddd", // 50
                              "ddd.....S.....dddddddddddddddddddddddddd",
                              "ddd...........dddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        // S stands at column 8, row 51, near the bottom of a closed cave, and marker 1 at row 43
        // lies in the dirt just above the roof. Steam gathers under that roof until the first
        // stroke breaks through. The property value is a string, not a number, and is added to the
        // object that spout() hands back.
        level.spout("Spout", level.at('S'), "steam", 60).properties.push_back({"Angle", "180"});
        level.goal("Goal", level.at('I'), level.at('G'), "steam", 0);
        level.portal("GoalPortal", level.at('P'));
        // A steam seed is an ordinary star with its own script passed as the third argument. Leave
        // that argument out, as some later levels do, and the star is a plain water seed, which
        // this level has no water to feed.
        level.star("Star0", level.at('A'), "star_steam.hs");
        level.star("Star1", level.at('B'), "star_steam.hs");
        level.star("Star2", level.at('C'), "star_steam.hs");
        // The offsets of 4 rows put the tunnel below the seeds, because steam clings to the
        // tunnel's roof and so brushes what lies just above it. The slab ends at column 30 and the
        // stroke climbs past it at column 34: B at row 29 plus 4 gives row 33, the same cell as
        // marker 3, so these two have to move together. The stroke stops at row 19, since marker 2
        // is at row 13 and 13 + 6 = 19, which leaves the dirt under the neck in place.
        level.stroke(70, {level.at('1'), level.at('A', 0, 4), level.at('3'), level.at('B', 0, 4), level.at('C', 0, 4),
                      level.at('2', 0, 6)});
        // Starts exactly where the first stroke ended, at row 19, and goes straight up column 28
        // to row 9, inside the dome. The gap in the rock spans columns 27 to 30 on rows 13 and 14,
        // so a stroke that leans sideways here would run into stone. Keeping this as a second
        // stroke holds the dome shut until the steam has had time to reach the seeds.
        level.stroke(400, {level.at('2', 0, 6), level.at('2', 0, -4)});
        // Water is absent here on purpose of the map: there are no w cells, the spout gives steam
        // and the goal takes steam. The names match what the map and the calls above contain, so a
        // new kind of terrain or seed in the map needs its name added here too.
        level.uses({"steam", "seed_steam", "dirt", "generator", "door", "rock"});
        return level.design();
    }

    // The map works as a loop. The pool on rows 30 to 35 drains down to coal on rows 48 to 51,
    // which lies on a rock tray at rows 52 and 53, and the steam returns up the same tunnel,
    // through the pool, to the dome at the upper left. The drain's hollow, rows 28 to 35, lies
    // between the pool and the dome, so the chimney has to cross above row 28 to miss it.
    PONDLE_LEVEL(flames_02)
    {
        // Coal boils the water that reaches it. The goal takes only steam, high in its stone dome: lead the pool down
        // past the water seed to the coal; the steam rises back the same way, so dig it a chimney from the pool's top
        // past its seeds up to the dome, clear of the drain's hollow.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "##################......................", // 5
                              "##################......................",
                              "#####....I...#####......................",
                              "###............###......................",
                              "###............###......................",
                              "###.G.........P###......................", // 10
                              "###............###......................",
                              "###............###......................",
                              "#######dddd#######......................",
                              "#######d2dd#######dddd..................",
                              "#######dddd#######dddd..................", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddBdddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddCddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddd.........dddddddddddddddddddddd",
                              "ddddddddd.........dddddddddddddddddddddd",
                              "ddddddddd.........dddddddwwwww5wwwwddddd", // 30
                              "ddddddddd.........ddddddwwwwwwwwwwwwdddd",
                              "ddddddddd.........ddddddwwwwwwwwwwwwdddd",
                              "ddddddddd.........ddddddwwwwwwwwwwwwdddd",
                              "ddddddddd.........ddddddwwwwwwwwwwwwdddd",
                              "ddddddddd....D....dddddddwwwwwwwwwwddddd", // 35
                              "ddddddddddddddddddddddddd1dddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddAddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 45
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddd3ddddddddddddddddddddddd",
                              "ddddcccccccccccccddddddddddddddddddddddd",
                              "ddddcccccccccccccddddddddddddddddddddddd",
                              "ddddcccccccccccccddddddddddddddddddddddd", // 50
                              "ddddcccccccccccccddddddddddddddddddddddd",
                              "dd#################ddddddddddddddddddddd",
                              "dd#################ddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        // D is on the bottom row of its hollow, row 35, so whatever falls in runs down to it.
        // Digging into this hollow costs the player water, which is why both strokes keep away
        // from its walls.
        level.drain("Drain", level.at('D'));
        // The level starts with water only, yet this goal takes steam, so nothing counts until the
        // water has been to the coal and back. The intake is again in the top row of the dome,
        // where steam ends up.
        level.goal("Goal", level.at('I'), level.at('G'), "steam", 0);
        level.portal("GoalPortal", level.at('P'));
        // The one seed here without a script argument, and so the one fed by water. It lies at row
        // 43, between the pool and the coal, where the flow is still water on its way down.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'), "star_steam.hs");
        level.star("Star2", level.at('C'), "star_steam.hs");
        // A water seed is passed from above, the reverse of a steam seed: A at row 43 minus 3 puts
        // the tunnel at row 40, so the falling water comes down onto the seed. The stroke begins
        // at row 36, directly under the pool, and ends at row 47, one row above the coal, so the
        // water drops straight onto it.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('3')});
        // Begins at the top row of the pool, row 30, because that is where steam bubbling up
        // through the water comes out. It then climbs without a break: C plus 4 is row 26, B plus
        // 4 is row 23, marker 2 plus 6 is row 20 and marker 2 minus 4 is row 10, inside the dome.
        // A dip anywhere along it would trap steam in a pocket. All these points are above row 28,
        // the top of the drain's hollow.
        level.stroke(200, {level.at('5'), level.at('C', 0, 4), level.at('B', 0, 4), level.at('2', 0, 6),
                           level.at('2', 0, -4)});
        // Boiling is listed beside coal, and both steam and water are named with their seeds,
        // since this level uses each of the two states and the change between them.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "steam", "seed_steam", "coal",
                    "boiling"});
        return level.design();
    }

    // One tunnel carries traffic both ways: steam climbs from the cave to the chamber on rows 7 to
    // 12, touches the ice on row 6 and falls back as water. The cave has a step in its floor: the
    // left part, with the spout, rests on rock at row 52, while the right part reaches down to row
    // 54 and holds the intake. The neck in the roof, columns 28 to 31, opens over the deeper part,
    // so returning water drops there and not onto the ledge.
    PONDLE_LEVEL(flames_03)
    {
        // Ice turns the steam that touches it back into water. The steam and the intake share the cave: lead the steam
        // up past its seeds to the chamber under the ice, and the water that drips from it comes back down the same
        // way, past the water seed, into the cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "ddiiiiiiiiiiiiiidddddddddddddddddddddddd",
                              "ddd............ddddddddddddddddddddddddd",
                              "ddd............ddddddddddddddddddddddddd",
                              "ddd............ddddddddddddddddddddddddd",
                              "ddd.........3..ddddddddddddddddddddddddd", // 10
                              "ddd............ddddddddddddddddddddddddd",
                              "ddd............ddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddCddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddd4ddddddddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddBddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "ddddddddddddddddddddddddddddddAddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddd########dddd########", // 40
                              "dddddddddddddddddddd########dd1d########",
                              "dddddddddddddddddddd########dddd########",
                              "dddddddddddddddddddd##................##",
                              "dddddddddddddddddddd##................##",
                              "dddddddddddddddddddd##................##", // 45
                              "dddddddddddddddddddd##...P............##",
                              "dddddddddddddddddddd##................##",
                              "dddddddddddddddddddd##................##",
                              "dddddddddddddddddddd##.........G......##",
                              "dddddddddddddddddddd##................##", // 50
                              "dddddddddddddddddddd##...S............##",
                              "dddddddddddddddddddd########..........##",
                              "dddddddddddddddddddd########.......I..##",
                              "dddddddddddddddddddd########..........##",
                              "dddddddddddddddddddd####################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        // S is on the ledge at column 25, row 51, just left of the neck that starts at column 28.
        // Its steam rises to the cave roof and finds the neck from there, out of the way of the
        // water coming down.
        level.spout("Spout", level.at('S'), "steam", 100).properties.push_back({"Angle", "180"});
        // The intake takes water although the spout beside it makes steam, so steam that stays in
        // the cave is worth nothing. It has to go up to the ice and come back.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'), "star_steam.hs");
        level.star("Star1", level.at('B'), "star_steam.hs");
        // A plain water seed set higher than the two steam seeds, at row 20. The rising steam
        // passes it without feeding it; only water on its way down from the ice does.
        level.star("Star2", level.at('C'));
        // A single stroke is enough because the steam and the water share the way. The leg from
        // marker 1 at row 41 to marker 4 at row 25 has no offsets for A and B, which lie beside it
        // at rows 36 and 30, so moving either digit shifts the tunnel for both seeds. C minus 3 is
        // row 17, above the water seed, so the drips land on it, and marker 3 at row 10 ends the
        // stroke in the open chamber, short of the ice.
        level.stroke(70, {level.at('1'), level.at('4'), level.at('C', 0, -3), level.at('3')});
        // Ice is paired with condensing here, since it turns steam back to water. Where ice
        // threatens standing water instead, as in the next level, the list names freezing.
        level.uses({"steam", "seed_steam", "ice", "condensing", "water", "seed_water", "dirt", "generator", "door",
                    "rock"});
        return level.design();
    }

    // The ice forms a basin: walls two cells thick around an open hollow on rows 21 to 27, with a
    // floor of ice on rows 28 and 29. If a tunnel breaks into that hollow, the water settles on
    // the floor, and because freezing spreads through joined water, the whole stream behind it can
    // be lost. The solution therefore stays well clear of the hollow on its way from the pool at
    // the upper right to the cave at the lower right.
    PONDLE_LEVEL(flames_04)
    {
        // Water that comes to rest on ice freezes, and all the water joined to it. The frozen pond lies between the
        // pool and the seeds: lead the water over it and down the far side, and into the cave by its side door.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "dddddddddddddddddddddddddddddddddddddddd", // 5
                              "dddddddddddddddddddddddddddwwwwwwwwwdddd",
                              "ddddddddddddddddddddddddddwwwwwwwwwwwddd",
                              "ddddddddddddddddddddddddddwwwwwwwwwwwddd",
                              "ddddddddddddddddddddddddddwwwwwwwwwwwddd",
                              "dddddddddddddddddddddddddddwwwwwwwwwdddd", // 10
                              "ddddddddddddddddddddddddddd1dddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddd3ddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddii...........iidddddddddd",
                              "dddddddddddddddii...........iidddddddddd",
                              "dddddddddddddddii...........iidddddddddd",
                              "ddddd4dddddddddii...........iidddddddddd",
                              "dddddddddddddddii...........iidddddddddd", // 25
                              "dddddddddddddddii...........iidddddddddd",
                              "dddddddddddddddii...........iidddddddddd",
                              "dddddddddddddddiiiiiiiiiiiiiiidddddddddd",
                              "dddddddddddddddiiiiiiiiiiiiiiidddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddAddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddBddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddd##############", // 45
                              "dddddddddddddddddddddddCdd##############",
                              "dddddddddddddddddddddddddd##..........##",
                              "dddddddddddddddddddddddddd##........P.##",
                              "dddddddddddddddddddddddddddd..........##",
                              "ddddddddddddddddddddddddddd2...G......##", // 50
                              "dddddddddddddddddddddddddddd..........##",
                              "dddddddddddddddddddddddddd##..........##",
                              "dddddddddddddddddddddddddd##..........##",
                              "dddddddddddddddddddddddddd##......I...##",
                              "dddddddddddddddddddddddddd##..........##", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        // The intake is low in the cave, on row 54, and the side door is higher, on rows 49 to 51.
        // Water coming in falls to the floor and collects around the intake rather than running
        // back out.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The first leg falls from row 11 to row 16 while it crosses leftward over the basin,
        // whose top is at row 21, so at least four rows of dirt stay between the water and the
        // ice. Marker 4, at column 5, then takes it down well to the left of the ice wall at
        // column 15. The three seeds are passed 3 rows above, at rows 29, 41 and 43. The stroke
        // ends at column 23, row 48, because marker 2 is at column 27, row 50, which leaves the
        // side door shut.
        level.stroke(70, {level.at('1'), level.at('3'), level.at('4'), level.at('A', 0, -3), level.at('B', 0, -3),
                          level.at('C', 0, -3), level.at('2', -4, -2)});
        // Opens the door from where the first stroke stopped. It goes down to row 50 and then
        // level through the gap in the cave wall to column 33, since 27 + 6 = 33. The gap is only
        // three rows high, with rock above row 49 and below row 51, so the last leg has to run
        // flat.
        level.stroke(600, {level.at('2', -4, -2), level.at('2'), level.at('2', 6, 0)});
        // This list has ice and freezing but no steam, so every seed and the goal work with water
        // alone, and the ice is only a hazard.
        level.uses({"ice", "freezing", "water", "seed_water", "dirt", "generator", "door", "rock"});
        return level.design();
    }

    // The pool on rows 24 to 29 feeds two separate ways, so the water has to be shared out. Its
    // left end drains to the water cave and its right end to the coal on rows 49 to 52. The ice on
    // rows 36 and 37 lies under the middle, which is why the pool is opened at its ends: a hole in
    // the middle would drop the water onto the ice.
    PONDLE_LEVEL(flames_05)
    {
        // The portal has two doors, one for water and one for steam, and there is one pool for both: let it out at
        // both ends, round the ice under it, to the water's cave and to the coal, and dig the steam that rises back
        // into the pool a chimney to its dome.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "ddddddddddddddddddddddddd###############", // 5
                              "ddddddddddddddddddddddddd#####...J..####",
                              "ddddddddddddddddddddddddd###..........##",
                              "ddddddddddddddddddddddddd###..........##",
                              "ddddddddddddddddddddddddd###.H........##",
                              "ddddddddddddddddddddddddd###..........##", // 10
                              "ddddddddddddddddddddddddd###..........##",
                              "ddddddddddddddddddddddddd#####d6dd######",
                              "ddddddddddddddddddddddddd#####dddd######",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddBdddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddwwwwww4wwwddddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd", // 25
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd",
                              "ddddddddddddddwwwwwwwwwwwwdddddddddddddd",
                              "dddddddddddddddwwwwwwwwwwddddddddddddddd",
                              "ddddddddddddddd1dddddddd3ddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "ddddddddddddddddiiiiiiiidddddddddddddddd",
                              "ddddddddddddddddiiiiiiiidddddddddddddddd",
                              "ddddddddAddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddCdddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "############d2dd##dddddddddddddddddddddd", // 45
                              "############dddd##dddddddddddddddddddddd",
                              "##.............d##dddddddddddddddddddddd",
                              "##.............###ddddddddd7dddddddddddd",
                              "##.............###dddddddccccccccccccddd",
                              "##.....G.......###dddddddccccccccccccddd", // 50
                              "##.........P...###dddddddccccccccccccddd",
                              "##.............###dddddddccccccccccccddd",
                              "##.............###ddddd################d",
                              "##..I..........###ddddd################d",
                              "##.............###dddddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        level.goal("Water", level.at('I'), level.at('G'), "water", 0);
        level.goal("Steam", level.at('J'), level.at('H'), "steam", 1);
        // The 2 is the number of doors and has to agree with the goals above, numbered 0 and 1.
        // The levels with a single goal leave this argument out.
        level.portal("GoalPortal", level.at('P'), 2);
        // The two plain seeds are split between the branches: A lies on the left way to the water
        // cave and C on the right way to the coal. Both outlets have to be dug to feed them, and
        // the steam seed B needs the coal branch to work as well.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'), "star_steam.hs");
        level.star("Star2", level.at('C'));
        // Leaves the pool at its lower left, swings out to column 8 above seed A, where 38 - 3 =
        // 35, and ends at row 39. That is six rows above marker 2 at row 45, so the dirt over the
        // cave's neck still holds the water back, in reach of the seed.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('2', 0, -6)});
        // The right-hand outlet passes 3 rows above seed C, at row 36, and ends at row 48,
        // directly over the coal. Its path stays to the right of the ice all the way down.
        level.stroke(100, {level.at('3'), level.at('C', 0, -3), level.at('7')});
        // The chimney starts in the top row of the pool and rises steadily through rows 22 and 16
        // to row 8 in the dome. Steam made at the coal comes up the right-hand outlet and through
        // the pool before it gets here, so this stroke depends on the one before it. Both bends
        // lie 4 rows below what they pass, B and marker 6.
        level.stroke(200, {level.at('4'), level.at('B', 0, 4), level.at('6', 0, 4), level.at('6', 0, -4)});
        // Releases the water held since the first stroke. It goes down through the neck, columns
        // 12 to 15, to row 45, then slants to column 10, row 50, inside the cave. It comes last,
        // so the cave is opened only after the coal has been given its share of the pool.
        level.stroke(700, {level.at('2', 0, -6), level.at('2'), level.at('2', -3, 5)});
        // The ice counts as freezing here because water runs near it; no steam has to touch it.
        // The name portal_doors goes with the two-door portal and appears only in the levels that
        // have one.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "steam", "seed_steam", "coal",
                    "boiling", "ice", "freezing", "portal_doors"});
        return level.design();
    }

    // The water makes a full circuit: down from the pool to the coal, up as steam to the chamber
    // at the top, back to water under the ice on row 5, and down on the left to the cave. In the
    // chamber the stone bowl has side walls on rows 11 to 13 and a floor on row 14, and above row
    // 11 there is only dirt at the sides. Both tunnels must meet the chamber above that rim, or
    // the bowl could not fill.
    PONDLE_LEVEL(flames_06)
    {
        // The platinum seed drinks twelve drops, and it waits in a bowl of stone high under an ice ceiling, far above
        // the pool. Boil the pool on the coal, lead the steam that rises back into the pool up past its seed to the
        // ice, and the bowl fills with the water it turns into; let the bowl run over down past the last seed into the
        // cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "ddddddddddddddddiiiiiiiiiddddddddddddddd", // 5
                              "dddddddddddddddd.........ddddddddddddddd",
                              "dddddddddddddddd.........ddddddddddddddd",
                              "dddddddddddddddd.........d5ddddddddddddd",
                              "dddddddddddddd6d.........ddddddddddddddd",
                              "dddddddddddddddd.........ddddddddddddddd", // 10
                              "dddddddddddddddd#.......#ddddddddddddddd",
                              "dddddddddddddddd#...Q...#ddddddddddddddd",
                              "dddddddddddddddd#.......#ddddddddddddddd",
                              "dddddddddddddddd#########ddddddddddddddd",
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
                              "dddddddddddddddddddddddddddddddddddBdddd", // 25
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddAdddddddddddddddddddddddddddddddd", // 30
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddddd4dddddd",
                              "ddddddddddddddddddddddddddddwwwwwwwwwddd",
                              "dddddddddddddddddddddddddddwwwwwwwwwwwdd",
                              "dddddddddddddddddddddddddddwwwwwwwwwwwdd", // 40
                              "dddddddddddddddddddddddddddwwwwwwwwwwwdd",
                              "dddddddddddddddddddddddddddwwwwwwwwwwwdd",
                              "ddddddddddddddddddddddddddddwwwwwwwwwddd",
                              "dddddddddddddddddddddddddddd1ddddddddddd",
                              "#####d2dd###dddddddddddddddddddddddddddd", // 45
                              "#####dddd###dddddddddddddddddddddddddddd",
                              "##........##dddddddddddddddddddddddddddd",
                              "##......P.##dddddddddddd3ddddddddddddddd",
                              "##........##ddcccccccccccddddddddddddddd",
                              "##..G.....##ddcccccccccccddddddddddddddd", // 50
                              "##........##ddcccccccccccddddddddXdddddd",
                              "##........##ddcccccccccccddddddddddddddd",
                              "##........#################ddddddddddddd",
                              "##...I....#################ddddddddddddd",
                              "##........##dddddddddddddddddddddddddddd", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // A is a water seed on the way down from the bowl to the cave, so it is reached only by
        // water that the bowl has let run over. It therefore comes after the platinum seed in
        // play, though it is numbered before it.
        level.star("Star0", level.at('A'));
        // Q is in the middle of the bowl, at column 20, row 12. The inside of the bowl is 7
        // columns by 3 rows, 21 cells, and water must stand there long enough for this seed to
        // drink its fill. Lowering a side wall would cut what the bowl can hold.
        level.star("Star1", level.at('Q'), "star_platinum.hs");
        level.star("Star2", level.at('B'), "star_steam.hs");
        // A collectible takes its position first and has no object name, unlike the stars. It is
        // buried in the dirt to the right of the coal, away from the seeds and the cave, so
        // finding it is separate from solving the level.
        level.collectible(level.at('X'), "starfish_red");
        // A short drop from just under the pool, row 44, to row 48 above the coal. There is no
        // seed on this way, so nothing needs to be passed and no offset is used.
        level.stroke(70, {level.at('1'), level.at('3')});
        // A level sweep along the starfish's own row that uncovers it. It is the one stroke among
        // these levels that gives a third argument, and it adds nothing to the way of the water.
        level.stroke(110, {level.at('X', -9, 0), level.at('X', 9, 0)}, 20.0f);
        // The steam's way starts at row 37, in the dirt just above the pool, passes 4 rows under B
        // at row 29 and climbs to marker 5 at row 8. The last leg turns left by 4 columns, from 26
        // to 22, to break into the chamber, whose right edge is at column 24. Row 8 is above the
        // bowl's rim at row 11, so the opening does not let the water out.
        level.stroke(200, {level.at('4'), level.at('B', 0, 4), level.at('5'), level.at('5', -4, 0)});
        // The overflow starts at marker 6, column 14, row 9. One cell of dirt at column 15
        // separates it from the chamber, and the width of the stroke has to clear that cell.
        // Because the opening is above the stone rim, the bowl keeps its water and only the
        // surplus leaves. It then passes above A, lines up over the neck at row 41, since 45 - 4 =
        // 41, and goes straight down to row 50 in the cave.
        level.stroke(300, {level.at('6'), level.at('A', 0, -3), level.at('2', 0, -4), level.at('2', 0, 5)});
        // Condensing is the name that goes with the ice here, as the ice forms the ceiling that
        // the steam has to reach.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "steam", "seed_steam", "coal",
                    "boiling", "ice", "condensing", "seed_platinum", "collectible"});
        return level.design();
    }

    // The three sponges sit in hollows stacked down the map, on rows 14 to 22, 26 to 34 and 43 to
    // 49. Water is let out of one hollow into the next, so it arrives as a rush and not as a
    // trickle, which is what a sponge needs. The steam pocket on rows 35 to 40 and the drain's
    // hollow on rows 39 to 43 flank the way from the second hollow to the third, leaving a passage
    // between them.
    PONDLE_LEVEL(flames_07)
    {
        // Sponge seeds soak up a whole splash as it rushes by, where a plain seed would drink only a drop of it; but a
        // touch of steam spoils them. Drop the water from hollow to hollow past the sponges, round the pocket of steam
        // and clear of the drain's hollow on the way from the second to the third, and into the cave from the last.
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
                              "dddddddddddddddddddddddddddddddd1ddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddd.....ddddd",
                              "dddddddddddddddddddddddddddddd.....ddddd", // 15
                              "dddddddddddddddddddddddddddddd.....ddddd",
                              "dddddddddddddddddddddddddddddd.....ddddd",
                              "dddddddddddddddddddddddddddddd..A..ddddd",
                              "dddddddddddddddddddddddddddddd.....ddddd",
                              "dddddddddddddddddddddddddddddd.....ddddd", // 20
                              "dddddddddddddddddddddddddddddd.....ddddd",
                              "dddddddddddddddddddddddddddddd.....ddddd",
                              "dddddddddddddddddddddddddddddd3ddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 25
                              "ddddddddddddddd.....dddddddddddddddddddd",
                              "ddddddddddddddd.....dddddddddddddddddddd",
                              "ddddddddddddddd.....dddddddddddddddddddd",
                              "ddddddddddddddd.....dddddddddddddddddddd",
                              "ddddddddddddddd..B..dddddddddddddddddddd", // 30
                              "ddddddddddddddd.....dddddddddddddddddddd",
                              "ddddddddddddddd.....dddddddddddddddddddd",
                              "ddddddddddddddd.....dddddddddddddddddddd",
                              "ddddddddddddddd.....dddddddddddddddddddd",
                              "dddddddddddddddd4dddd.........dddddddddd", // 35
                              "ddddddddddddddddddddd.........dddddddddd",
                              "ddddddddddddddddddddd.........dddddddddd",
                              "ddddddddddddddddddddd.........dddddddddd",
                              "dd........ddddddddddd....S....dddddddddd",
                              "dd........ddddddddddd.........dddddddddd", // 40
                              "dd........dddddddddddddddddddddddddddddd",
                              "dd........dddddddddddddddddddddddddddddd",
                              "dd....D...dddddddddddddddddddd.....ddddd",
                              "ddddddddddddddd5dddddddddddddd.....ddddd",
                              "dddddddddddddddddddddddddddddd.....ddddd", // 45
                              "dddddddddddddddddddddddddddddd..C..ddddd",
                              "dddddddddddddddddddddddddddddd.....ddddd",
                              "dddddddddddddddddddddddddddddd.....ddddd",
                              "dddddddddddddddddddddddddddddd.....ddddd",
                              "ddddddddddddddddddddddddddddddd6dddddddd", // 50
                              "######################dd2ddddddddddddddd",
                              "##..........P.............##dddddddddddd",
                              "##...G....................##dddddddddddd",
                              "##........................##dddddddddddd",
                              "##############.......I....##dddddddddddd", // 55
                              "##############............##dddddddddddd",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        // Here the steam is a hazard and not a resource: S fills a sealed pocket, and no seed or
        // goal wants what it gives. The dirt around the pocket is what keeps the steam from the
        // sponges.
        level.spout("Spout", level.at('S'), "steam", 40).properties.push_back({"Angle", "180"});
        // D is on the floor of its hollow, at the lower left, so a tunnel that strays too far left
        // on the way down loses its water here.
        level.drain("Drain", level.at('D'));
        // The cave floor is stepped. The left part ends on rock at row 55, while the part from
        // column 14 to column 25 goes down to row 56 and holds the intake, so water entering from
        // the right gathers where it is wanted.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // A sponge is a plain star with IsSponge set to the string 1, so it takes no script of its
        // own, unlike the steam and platinum seeds. The property is added to the object that
        // star() hands back, in the same way as the spout's angle.
        level.star("Star0", level.at('A')).properties.push_back({"IsSponge", "1"});
        level.star("Star1", level.at('B')).properties.push_back({"IsSponge", "1"});
        level.star("Star2", level.at('C')).properties.push_back({"IsSponge", "1"});
        // From just under the pool, row 11, to row 15, one row below the roof of the first hollow.
        // Ending inside the open space and not at its edge makes sure the dirt between is cut
        // through.
        level.stroke(70, {level.at('1'), level.at('1', 0, 4)});
        // Starts at row 23, in the dirt right under the first hollow, so everything held there is
        // let go at once. It ends at row 25, as 35 - 10 = 25, which is the row above the second
        // hollow, and the shift of 2 columns brings it over the middle of that hollow, where the
        // sponge hangs.
        level.stroke(100, {level.at('3'), level.at('4', 2, -10)});
        level.stroke(130, {level.at('4'), level.at('5'), level.at('6', -2, -10)});
        // Opens the floor of the last hollow at row 50 and goes through marker 2, in the gap in
        // the cave's rock roof that begins at column 22. From column 24, row 51, the offset of -4
        // and 5 leads to column 20, row 56, the lowest open row, next to the intake. The long wait
        // before this stroke lets the third sponge soak before the water is sent on.
        level.stroke(700, {level.at('6'), level.at('2'), level.at('2', -4, 5)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "drain", "steam", "seed_sponge"});
        return level.design();
    }

    // The two halves do not share water. The right pool, rows 23 to 28, serves only the coal and
    // the steam door, while the left pool, rows 22 to 28, serves the sponge, the platinum seed and
    // the water door. The left shaft runs from row 31 to row 45, and its last three rows are lined
    // with stone, which makes the bowl. Because the halves are separate, a mistake in one cannot
    // be made good with water from the other.
    PONDLE_LEVEL(flames_08)
    {
        // Two pools and two doors. The right pool boils on the coal below it, round the ice under its far end, and its
        // steam rises back into it and on past its seed to the dome. The left pool falls past the sponge into the
        // platinum seed's bowl, which runs over along the bottom to the water's cave.
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "ddddddddddddd##############ddddddddddddd", // 5
                              "ddddddddddddd####...J..####ddddddddddddd",
                              "ddddddddddddd##..........##ddddddddddddd",
                              "ddddddddddddd##..........##ddddddddddddd",
                              "ddddddddddddd##.H........##ddddddddddddd",
                              "ddddddddddddd##..........##ddddddddddddd", // 10
                              "ddddddddddddd#####d7dd#####ddddddddddddd",
                              "ddddddddddddd#####dddd#####ddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 15
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddBddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddwwwwwwwwwwdddddddddddddddddddddddddddd",
                              "dwwwwwwwwwwwwdddddddddddddddddww4wwwwwdd",
                              "dwwwwwwwwwwwwddddddddddddddddwwwwwwwwwwd",
                              "dwwwwwwwwwwwwddddddddddddddddwwwwwwwwwwd", // 25
                              "dwwwwwwwwwwwwddddddddddddddddwwwwwwwwwwd",
                              "dwwwwwwwwwwwwddddddddddddddddwwwwwwwwwwd",
                              "ddwwwwwwwwwwddddddddddddddddddwwwwwwwwdd",
                              "dddddd5ddddddddddddddddddddddd1ddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 30
                              "dddd.....dddddddddddddddddddddddddiiiiid",
                              "dddd.....dddddddddddddddddddddddddiiiiid",
                              "dddd.....ddddddddddddddddddddddddddddddd",
                              "dddd.....ddddddddddddddddddddddddddddddd",
                              "dddd..C..ddddddddddddddddddddddddddddddd", // 35
                              "dddd.....dddddddddddddddddd3dddddddddddd",
                              "dddd.....dddddddddddddddddcccccccccccddd",
                              "dddd.....dddddddddddddddddcccccccccccddd",
                              "dddd.....dddddddddddddddddcccccccccccddd",
                              "dddd.....ddddddddddddddd###############d", // 40
                              "dddd.....6dddddddddddddd###############d",
                              "dddd.....ddddddddddddddddddddddddddddddd",
                              "dd##.....##ddddddddddddddddddddddddddddd",
                              "dd##.....##ddddddddddddddddddddddddddddd",
                              "dd##..Q..##ddddddddddddddddddddddddddddd", // 45
                              "dd#########ddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddd################",
                              "dddddddddddddddddddddddd################",
                              "dddddddddddddddddddddddd###..P........##",
                              "dddddddddddddddddddddddd###...........##", // 50
                              "ddddddddddddddddddddddddddd......G....##",
                              "ddddddddddddddddddddddddd2d...........##",
                              "ddddddddddddddddddddddddddd...........##",
                              "dddddddddddddddddddddddd###......#######",
                              "dddddddddddddddddddddddd###....I.#######", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        level.goal("Water", level.at('I'), level.at('G'), "water", 0);
        // Door 1 takes steam in the dome at the top. As with the earlier two-door level, the door
        // numbers 0 and 1 go with the count of 2 given to the portal.
        level.goal("Steam", level.at('J'), level.at('H'), "steam", 1);
        level.portal("GoalPortal", level.at('P'), 2);
        // Q is on the bottom row of the bowl, just above its stone floor at row 46. The bowl is 5
        // columns by 3 rows inside, 15 cells, and its rim is at row 43, so water stays over the
        // seed even while the surplus runs off.
        level.star("Star0", level.at('Q'), "star_platinum.hs");
        level.star("Star1", level.at('B'), "star_steam.hs");
        // The sponge hangs at row 35, in the upper part of the same shaft that ends in the bowl.
        // The falling water passes it first, and what it does not soak up goes on to the platinum
        // seed below.
        level.star("Star2", level.at('C')).properties.push_back({"IsSponge", "1"});
        // Goes down and to the left from under the near end of the right pool to row 36, one row
        // above the coal. The ice on rows 31 and 32 spans columns 34 to 38, under the far end, so
        // heading left takes the water away from it.
        level.stroke(70, {level.at('1'), level.at('3')});
        // Steam comes up through the outlet just dug and through the pool, so the chimney begins
        // near the top of the pool at row 23. It rises through rows 21 and 15 to row 7 in the
        // dome, passing 4 rows under B, and its last leg is vertical because the neck is only four
        // columns wide.
        level.stroke(200, {level.at('4'), level.at('B', 0, 4), level.at('7', 0, 4), level.at('7', 0, -4)});
        // Opens the left pool from below, from row 29 to row 35, since 29 + 6 = 35. The end lies
        // well inside the shaft, whose roof is at row 31, and on the sponge's own row, so the
        // water arrives there in one rush.
        level.stroke(300, {level.at('5'), level.at('5', 0, 6)});
        // The overflow leaves the shaft at row 41, two rows above the bowl's rim at row 43, so the
        // bowl stays full. It reaches row 46 to the left of the stone roof that starts at column
        // 24 on row 47, passes down beside it to marker 2 at row 52, and then runs level for 5
        // columns through the side door into the cave. Cutting straight across to the door would
        // meet that stone.
        level.stroke(500, {level.at('6'), level.at('2', -4, -6), level.at('2'), level.at('2', 5, 0)});
        // The longest list of the eight, since this level joins the coal, the ice, both doors and
        // two special seeds. Freezing is the name that fits the ice, which lies under the water
        // and not above the steam.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "steam", "seed_steam", "coal",
                    "boiling", "ice", "freezing", "portal_doors", "seed_platinum", "seed_sponge"});
        return level.design();
    }
} // namespace PondleContent
