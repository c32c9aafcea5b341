// The hidden levels that the main menu, the achievements shelf and the album open by their paths.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // Builds five levels as plain data, each from a map of 60 rows by 40 characters that fixes
    // where everything else goes. Each body gives the record, the map and a name to a LevelSketch,
    // places objects on the map's marker letters through level.at, adds the strokes and holds of a
    // worked solution, lists what the level uses and returns level.design(). Moving a letter
    // therefore moves both the object and the stroke points that name it. Offsets in level.at
    // count columns to the right, then rows down. Within a level, the first number of the strokes
    // and holds rises from call to call.
    PONDLE_LEVEL(tal_vossen)
    {
        // An endless spring fills its basin, and three shelves of rock make a slide down the hill: lead the water
        // along each shelf and down at its far end, past a seed at each turn. One seed sleeps in the dirt under the
        // middle shelf and glides out to its turn; the big seed at the bottom drinks slowly, so dig it a pool, and let
        // the pool into the cave under it only once the seed is full.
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
                              "##ddddddddddddddddddddddd#.......S...###", // 10
                              "##ddddddddddddddddddddddd#wwwwwwwwwww###",
                              "##ddddddddddddddddddddddd#wwwwwwwwwww###",
                              "##ddddddddddddddddddddddd#wwwwwwwwwww###",
                              "##ddddddddddddddddddddddd##ddd##########",
                              "##dddddddddddddddddddddddddd1dd2dddddd##", // 15
                              "##ddddddddddddddddddddddddddd##ddddddd##",
                              "##ddddddddddddddddddddddddd####ddddddd##",
                              "##ddddddddddddddddddddddd####ddddddddd##",
                              "##ddddddddddddddddddddd####ddddddddddd##",
                              "##ddddddddddddddddddd####ddddddddddddd##", // 20
                              "##ddddddddddddddddd####ddddddddddddddd##",
                              "##ddddddddddddddd####ddddddddddddddddd##",
                              "##ddddddddddddd####ddddddddddddddddddd##",
                              "##ddddddddddd####ddddddddddddddddddddd##",
                              "##ddddddddd####ddddddddddddddddddddddd##", // 25
                              "##ddd3ddd####ddddddddddddddddddddddddd##",
                              "##ddddd####ddddddddddddddddddddddddddd##",
                              "##ddddd##ddddddddddddddddddddddddddddd##",
                              "##ddAddddddddddddddddddddddddddddddddd##",
                              "##dddd4ddddddddddddddddddddddddddddddd##", // 30
                              "##ddddddd##ddddddddddddddddddddddddddd##",
                              "##ddddddd####ddddddddddddddddddddddddd##",
                              "##ddddddddd####ddddddddddddddddddddddd##",
                              "##ddddddddddd####ddddddddddddddddddddd##",
                              "##ddddddddddddd####ddddddddddddddddddd##", // 35
                              "##ddddddddddddddd####dddddddddddddddHd##",
                              "##ddddddddddddddddd####ddddddddddddddd##",
                              "##ddddddddddddddddddd####ddddddddddddd##",
                              "##ddddddddddddddddddddd####ddddddddddd##",
                              "##ddddddddddddddddddddddd####ddddddddd##", // 40
                              "##ddddddddddddddddddddddddd####ddddddd##",
                              "##ddddddddddddddddddddddddddd####d5ddd##",
                              "##ddddddddddddddddddddddddddddd###dddd##",
                              "##ddddddddddddddddddddddddddddddd#ddBd##",
                              "##ddddddddddddddddddddddddddddCddddddd##", // 45
                              "##dddddddddddddddddddddddddddddddd6ddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddd8ddddddd##",
                              "##dddddddddddd###############ddd##dddd##",
                              "##dddddddddddd#..................#dddd##", // 50
                              "##dddddddddddd#..................#dddd##",
                              "##dddddddddddd#........P.........#dddd##",
                              "##dddddddddddd#..G...............#dddd##",
                              "##dddddddddddd#..................#dddd##",
                              "##dddddddddddd#...............I..#dddd##", // 55
                              "##dddddddddddd####################dddd##",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "orsolo");
        // S sits in the open row at the top of the basin, over three rows of water in columns 26
        // to 36. Rock closes the basin except for the three dirt cells in columns 27 to 29 of row
        // 14, so the spring's water stays put until the first stroke ends by cutting through them.
        // The -1 goes with the endless spring; the boiler in fen_brot has 80 in the same place.
        level.spout("Spring", level.at('S'), "water", -1);
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        // H and B share column 36, at rows 36 and 44, so the seed's glide is a straight drop of
        // eight rows. The first stroke has a point three cells above B and none at H, which means
        // the seed is meant to drink at B. The reference is taken and used up before the next
        // object is placed, so the level does not lean on it staying valid any longer.
        PlacedObject& wanderer = level.star("Star1", level.at('H'));
        level.teleport(wanderer, {level.at('B')}, 2.0f, 0.5f);
        level.star("Star2", level.at('C'), "star_mega.hs");
        // The points run against the water, from the pool under C up to the spring's basin, so the
        // whole slide is dug before any water enters it. The last leg goes from '1' in row 15 to
        // row 12, which is inside the water, and cuts the dirt plug in row 14 on the way. Turned
        // round, the stroke would let the water loose into a channel that is not finished. The
        // points by A and B lie three cells above the seeds, so the stream comes down on them.
        level.stroke(70, {level.at('C', 0, 2), level.at('6'), level.at('B', 0, -3), level.at('5'), level.at('4'),
                          level.at('A', 0, -3), level.at('3'), level.at('2'), level.at('1'), level.at('1', 0, -3)});
        // Starts inside the cave at row 52, goes up through the gap in its roof (columns 29 to 31
        // of row 49) and ends at C plus two rows, the very point where the first stroke began.
        // Until then the first stroke's lowest point is row 47, so the water gathers around the
        // big seed. The jump from 70 to 2000 leaves that seed time to fill; an earlier cut would
        // drain its pool.
        level.stroke(2000, {level.at('8', 0, 4), level.at('8'), level.at('C', 0, 2)});
        // These tags are written by hand, so they have to follow the calls and the map:
        // "endless_spout" belongs to the -1 spring, "seed_teleport" to the teleport call and
        // "seed_mega" to star_mega.hs. Change one of those and the list needs the same change.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "endless_spout", "seed_teleport",
                    "seed_mega"});
        return level.design();
    }

    // The map holds no water cells, so all the water comes from the two taps. The rock wall parts
    // the dirt from row 10 down to row 38, and from row 39 on the dirt is whole again, which is
    // where the two streams can meet around C. The two sides are dug first, then the taps are held
    // one after the other, and the cave is opened near the end.
    PONDLE_LEVEL(nib_nib)
    {
        // Nib-Nib's two taps pour only while a finger holds them, one on each side of his wall. The left seed wanders
        // out of its pocket under the left tap's water and back: keep pouring until it has drunk. The little seed on
        // the right drinks a drop at a time. Both streams meet at the last seed under the wall's foot, whose pool is
        // let into the cave on the right last.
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
                              "###.......#ddddddd####dddddddddddddddd##", // 10
                              "###...S...#ddddddd####dddddddddddddddd##",
                              "###.......#ddddddd####dddddddddddddddd##",
                              "###.......#ddddddd####dddddddddddddddd##",
                              "#####ddd###ddddddd####dddddddddddddddd##",
                              "##dddddddddddddddd####dddddddddddddddd##", // 15
                              "##dddd1ddddddddddd####dddddddddddddddd##",
                              "##dddddddddddddddd####dddddddddddddddd##",
                              "##dddddddddddddddd####dddddddddddddddd##",
                              "##dddddddddddddddd####dddddddddddddddd##",
                              "##dddddddddddddddd####dddddddddddddddd##", // 20
                              "##dddddddddddddddd####dddddddddddddddd##",
                              "##dddddddddddddddd####dddddd############",
                              "##dddddddddddddddd####dddddd#........###",
                              "##dddddddddddddddd####dddddd#....T...###",
                              "##dddddddddddddddd####dddddd#........###", // 25
                              "##dddddddddddddddd####dddddd#........###",
                              "##dddddddddddddddd####dddddd###ddd######",
                              "##dddddddddddddddd####dddddddddddddddd##",
                              "##dHddddddAddddddd####dddddddddd2ddddd##",
                              "##dddddddddddddddd####dddddddddddddddd##", // 30
                              "##dddddddddddddddd####dddddddddddddddd##",
                              "##dddddddddddddddd####dddddddddddddddd##",
                              "##ddddddddddddddd######ddddddddddddddd##",
                              "##ddddddddddddddd######ddddddddddddddd##",
                              "##ddddddddddddddd######ddddddddBdddddd##", // 35
                              "##ddddddddddddddd######ddddddddddddddd##",
                              "##ddddddddddddddd######ddddddddddddddd##",
                              "##ddddddddddddddd######ddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 40
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddCdddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##d##########ddddddddddddddddddddddddd##", // 45
                              "##d#........#ddddddddddddddddddddddddd##",
                              "##d#........#dddddddddd#################",
                              "##d#........#dddddddddd#.............###",
                              "##d#........#dddddddddd#.............###",
                              "##d#........#dddddddddd#...P.........###", // 50
                              "##d#....D...#ddddddddddd...........G.###",
                              "##d#........#ddddddddddd.3...........###",
                              "##d##########ddddddddddd.............###",
                              "##ddddddddddddddddddddd#.............###",
                              "##ddddddddddddddddddddd#.......I.....###", // 55
                              "##ddddddddddddddddddddd#################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "paris");
        // Each tap hangs in its own rock room with a three-cell gap of dirt in the floor: columns
        // 5 to 7 under S, 31 to 33 under T. The -1 is the same value as the endless spring's in
        // tal_vossen, so what limits the water here is how long a finger stays on the tap.
        level.touchSpout("Left", level.at('S'), "water", -1);
        level.touchSpout("Right", level.at('T'), "water", -1);
        // The drain's hollow is closed with rock on all four sides, in rows 45 to 53, and the
        // strokes below keep to the right of it. An opening in that rock would put the drain
        // beside the pool that the last seed needs.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // H and A lie in the same row, so this seed moves sideways between its pocket and the
        // stream. The left channel is dug over A, not over H, so water poured while the seed is
        // away from A runs past it. That is why the left tap needs a long hold and not a short
        // splash.
        PlacedObject& wanderer = level.star("Star0", level.at('H'));
        level.teleport(wanderer, {level.at('A')}, 2.0f, 0.5f);
        level.star("Star1", level.at('B'), "star_baby.hs");
        level.star("Star2", level.at('C'));
        // Dug from the bottom up: from four rows below C, past a point three cells above A, to '1'
        // and on to row 12, one row under the tap in row 11. The last leg passes through the gap
        // in the floor of the tap's room. The start lies two columns left of C, so the left stream
        // arrives on its own side of the seed.
        level.stroke(70, {level.at('C', -2, 4), level.at('A', 0, -3), level.at('1'), level.at('1', 0, -4)});
        // The mirror of the left channel: it starts two columns right of C, passes three cells
        // above B and ends in row 25, one row under T. The two lower ends are four columns apart
        // in row 47, with C above and between them, so both streams feed one pool. Both channels
        // come before the first hold, so no water is poured onto closed dirt.
        level.stroke(90, {level.at('C', 2, 4), level.at('B', 0, -3), level.at('2'), level.at('2', 0, -4)});
        // Taken as a start and a length, 120 and 600 end at 720, just before the right tap's hold
        // at 740, so one finger could do both in turn. The left tap goes first and feeds the
        // wandering seed.
        level.hold(120, level.at('S'), 600);
        level.hold(740, level.at('T'), 600);
        // Begins at '3' inside the cave and climbs to five rows below C, one row under the
        // channels' lower ends. It goes through the dirt in the cave's left side, rows 51 to 53 of
        // column 23, which lies lower than the pool, so the pool runs down into the cave. It must
        // follow the first long holds, or the water would leave before the last seed had its
        // share.
        level.stroke(1300, {level.at('3'), level.at('C', 0, 5)});
        // A second turn at the left tap, right after the cave is opened at 1300. Its water goes
        // down the channel that is already there and on into the cave, adding to what the pool
        // held.
        level.hold(1310, level.at('S'), 400);
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "touch_spout", "drain", "seed_teleport",
                    "seed_baby"});
        return level.design();
    }

    // There is no spout here, so the pool of 10 by 6 cells is all the water the level has, and it
    // has to serve the first seed, become steam for the other two and still reach the goal as
    // water. The cellar's roof climbs in steps to the right, from row 13 up to the ice in row 10,
    // so rising steam is led along it to the cold corner.
    PONDLE_LEVEL(brellin)
    {
        // Pour the water down to the coal, let its steam rise past the steam seeds into the cellar above, and the water
        // it gives back on the cold corner falls to the goal.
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
                              "############################iiii########", // 10
                              "########################........########",
                              "####################............########",
                              "################................########",
                              "##......P.............................##",
                              "##...........G........................##", // 15
                              "##...............#....#.......I.......##",
                              "##################dddd##################",
                              "##################d2dd##################",
                              "##################dddd##################",
                              "##dddddddddddddddddddddddddddddddddddd##", // 20
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddddddddddddddwwwwwwwwwwdd##",
                              "##ddddddddddddddddddddddddwwwwwwwwwwdd##", // 25
                              "##ddddddddddddddddddddddddwwwwwwwwwwdd##",
                              "##ddddddddddddddddCdddddddwwwwwwwwwwdd##",
                              "##ddddddddddddddddddddddddwwwwwwwwwwdd##",
                              "##ddddddddddddddddddddddddwwwwwwwwwwdd##",
                              "##dddddddddddddddddddddddddddd1ddddddd##", // 30
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 35
                              "##ddddddddBddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddddddddddddddddddAddddddd##", // 40
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 45
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddd3ddddddddddddddddddddd##",
                              "##ddddddddcccccccccccccddddddddddddddd##", // 50
                              "##ddddddddcccccccccccccddddddddddddddd##",
                              "##ddddddddcccccccccccccddddddddddddddd##",
                              "##ddddddddcccccccccccccddddddddddddddd##",
                              "##ddddddd###############dddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 55
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // Only A is a water seed, and it lies on the way from the pool to the coal. B and C take
        // steam, so they belong on the route that leaves the coal and must not be swapped with A
        // without changing the strokes too.
        level.star("Star0", level.at('A'), "star_baby.hs");
        level.star("Star1", level.at('B'), "star_steam.hs");
        level.star("Star2", level.at('C'), "star_steam.hs");
        // Unlike the slide in tal_vossen, this stroke starts at the water, at '1' just under the
        // pool, and follows it down: over A by three cells, then to the right end of the coal and
        // along its top to '3'. The coal spans columns 10 to 22 and '3' is in column 16, so the
        // offset of 6 lands on the coal's right edge, 16 + 6 = 22.
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('3', 6, 0), level.at('3')});
        // Takes up the bed from the other end, 16 - 6 = 10, and leads the steam upward. Steam
        // rises, so the points lie eight and then four rows below each seed, where a water channel
        // has its points above. It stops at row 26, eight rows under '2', and leaves the dirt in
        // the shaft to the cellar in place, which keeps the steam down among the seeds for a
        // while.
        level.stroke(100, {level.at('3', -6, 0), level.at('B', 0, 8), level.at('B', 0, 4), level.at('C', 0, 8), level.at('C', 0, 4),
        level.at('2', 0, 8)});
        level.stroke(300, {level.at('1', 0, -13), level.at('2', 4, 7)});
        // Carries on from the point where the steam channel stopped and ends in row 14, inside the
        // cellar, after cutting the dirt plug in rows 17 to 19. Coming last, at 600, it gives the
        // two steam seeds time to drink; once the shaft is open the steam goes up to the ice.
        level.stroke(600, {level.at('2', 0, 8), level.at('2', 0, -4)});
        // "boiling" and "condensing" are both listed because the water changes twice here, to
        // steam on the coal and back to water on the ice. In fen_brot the steam comes ready-made
        // from a spout, and its list has "condensing" alone.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "steam", "seed_steam", "coal", "boiling", "seed_baby",
                    "ice", "condensing"});
        return level.design();
    }

    // The pool is 18 cells wide and 6 deep, and nothing refills it, so the two rooms and three
    // seeds share those 108 cells. The tip of the ice is at row 32, two rows of dirt below the
    // pool's floor, and the wedge widens to 12 columns by row 42. Both channels must keep to the
    // outside of it: since the freezing spreads through joined water, one stream that settles on
    // the ice can cost the whole body it belongs to.
    PONDLE_LEVEL(pondles_shorts)
    {
        // The pool is the waistband and the wedge of ice under it the seam: water that comes to rest on the ice
        // freezes, and all the water joined to it. The portal has a door under each leg, so let the pool out at both
        // ends and lead each half down its own leg, past its seeds, to its own room.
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
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 10
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 15
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 20
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddwwwwwwwwwwwwwwwwwwddddddddd##",
                              "##dddddddddwwwwwwwwwwwwwwwwwwddddddddd##", // 25
                              "##dddddddddwwwwwwwwwwwwwwwwwwd2ddddddd##",
                              "##dddddddddwwwwwwwwwwwwwwwwwwddddddddd##",
                              "##dddddddddwwwwwwwwwwwwwwwwwwddddddddd##",
                              "##dddddddddwwwwwwwwwwwwwwwwwwddddddddd##",
                              "##dddddddddd1ddddddddddddddddddddddddd##", // 30
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddiiddddddddddddddddd##",
                              "##dddddddddddddddddiiddddddddddddddddd##",
                              "##ddddddddddddddddiiiidddddddddddddddd##",
                              "##ddddddddddddddddiiiidddddddddddddddd##", // 35
                              "##ddddAddddddddddiiiiiiddddddddddddddd##",
                              "##dddddddddddddddiiiiiiddddddddddBdddd##",
                              "##ddddddddddddddiiiiiiiidddddddddddddd##",
                              "##ddddddddddddddiiiiiiiidddddddddddddd##",
                              "##dddddddddddddiiiiiiiiiiddddddddddddd##", // 40
                              "##ddddddddCddddiiiiiiiiiiddddddddddddd##",
                              "##ddddddddddddiiiiiiiiiiiidddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddd3ddddddddddddddddddddddddd4ddddd##", // 45
                              "##dddddddddddddd########dddddddddddddd##",
                              "######ddd########......########ddd######",
                              "###............##......##............###",
                              "###............##......##............###",
                              "###............##......##............###", // 50
                              "###.........G..##..P...##..H.........###",
                              "###............##......##............###",
                              "###............##......##............###",
                              "###............##......##............###",
                              "###....I.......##......##.......J....###", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "beach");
        level.goal("Left", level.at('I'), level.at('G'), "water", 0);
        level.goal("Right", level.at('J'), level.at('H'), "water", 1);
        // The 2 matches the two goals above, numbered 0 and 1. The other levels leave it out and
        // have one goal each, so adding or removing a goal here means changing this number as
        // well.
        level.portal("GoalPortal", level.at('P'), 2);
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'), "star_mega.hs");
        // The right leg is dug first, from inside the room up past B and into the side of the pool
        // at row 26, ending three columns left of '2'. The pool fills rows 24 to 29, so a side cut
        // at that height leaves the water below it behind. The left leg goes through the pool's
        // floor and could take all of it, so it is dug second and the right room gets its share.
        level.stroke(70, {level.at('4', 0, 6), level.at('4'), level.at('B', 0, -3), level.at('2'), level.at('2', -3, 0)});
        // Runs from the rock floor six rows under C, past a point three cells above A, and up
        // through '1' in row 30 to row 27 inside the pool. The left room stays closed for now: its
        // gap, columns 6 to 8 of row 47, is not touched, so the water stands around the big seed
        // at C.
        level.stroke(100, {level.at('C', 0, 6), level.at('A', 0, -3), level.at('1'), level.at('1', 0, -3)});
        // Opens the left room from within, up through the gap in its roof to '3', then across to
        // the point under C where the left channel began. Waiting from 100 to 900 lets the big
        // seed drink first, the same order as in tal_vossen, where the pool is also let go last.
        level.stroke(900, {level.at('3', 0, 6), level.at('3'), level.at('C', 0, 6)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "ice", "freezing", "seed_mega",
                    "portal_doors"});
        return level.design();
    }

    // The map has no water cells: all the water that reaches the goal begins as the boiler's
    // steam. It goes round in one chain, from boiler to ice, from ice down the same shaft to the
    // intake, and from the intake to the outlet, so a break at one link stops the rest. The left
    // and right halves are dug as two separate channels, joined only through the linked spouts.
    PONDLE_LEVEL(fen_brot)
    {
        // The boiler in Fen Brot's cellar gives steam, the ice in the cold corner turns it to water, and the water
        // falls back down the way the steam went up, into the intake under the boiler room's door, which sends it to
        // the spout high on the far side. Lead the steam up past its seeds to the ice, and the spout's water down past
        // the last seed to the cave, well away from the drain's hollow.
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
                              "##iiiiiiiiiiddddddddddddddddd###########", // 10
                              "##iiiiiiiiiiddddddddddddddddd#..O....###",
                              "##iiiiiiiiiiddddddddddddddddd#.......###",
                              "##ddddddddddddddddddddddddddd#.......###",
                              "##dddd4dddddddddddddddddddddd#.......###",
                              "##ddddddddddddddddddddddddddd##ddd######", // 15
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddd3ddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 20
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddBdddddddddddddddddddddddddddddddd##", // 25
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddd##....##dddddddddddddd##",
                              "##dddddddddddddd##....##dddddddddddddd##", // 30
                              "##dddddddddddddd##....##ddddCddddddddd##",
                              "##dddddddddddddd##....##dddddddddddddd##",
                              "##dddddddddddddd##.D..##dddddddddddddd##",
                              "##dddddddddddddd##....##dddddddddddddd##",
                              "##dddddddddddddd########dddddddddddddd##", // 35
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddAddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 40
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddd1dddddddddddddd2ddddddddddd##",
                              "##########ddd###dddddddddddddddddddddd##",
                              "###............#dddddd###ddd############",
                              "###............#dddddd#..............###", // 45
                              "###............#dddddd#..............###",
                              "###............#dddddd#..............###",
                              "###............#dddddd#.......P......###",
                              "###............#dddddd#..............###",
                              "###............#dddddd#..............###", // 50
                              "###............#dddddd#..........G...###",
                              "###..S.....K...#dddddd#..............###",
                              "################dddddd#..............###",
                              "##dddddddddddddddddddd#..............###",
                              "##dddddddddddddddddddd#...I..........###", // 55
                              "##dddddddddddddddddddd##################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "orsolo");
        // The boiler stands in column 5, off to the side of the gap in the room's roof at columns
        // 10 to 12, so the water coming back does not fall on it. The property is added straight
        // to the spout that the call has just placed, and its value is text, not a number.
        level.spout("Boiler", level.at('S'), "steam", 80).properties.push_back({"Angle", "180"});
        // K is in column 11, right under the middle of the roof gap in columns 10 to 12, so water
        // falling back through the shaft lands on it. The link goes by name: the string "Outlet"
        // must match the name given to the spout placed next, and renaming one without the other
        // would break the chain.
        PlacedObject& intake = level.object("Intake", "spout", "intake.hs", level.at('K'));
        intake.properties.push_back({"ConnectedSpout0", "Outlet"});
        // O is in column 32, over the middle of the gap in its room's floor, columns 31 to 33. It
        // is given 0 where the boiler has 80, in keeping with a spout that passes on what the
        // intake sends it.
        level.spout("Outlet", level.at('O'), "water", 0);
        // The drain's hollow has rock on both sides and below, but only dirt above it, from row 28
        // up. A channel dug across its top would spill into it, so the water's route stays to the
        // right, passing over C in column 28 while the hollow's wall ends at column 23.
        level.drain("Drain", level.at('D'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'), "star_steam.hs");
        level.star("Star1", level.at('B'), "star_steam.hs");
        level.star("Star2", level.at('C'));
        // The water side comes first, so that the outlet's path is ready before the steam is let
        // out. It starts in the cave five rows below '2', rises past C and '3', and ends in row
        // 12, in the outlet's room, one row under O.
        level.stroke(70, {level.at('2', 0, 5), level.at('2'), level.at('C', 0, -3), level.at('3'), level.at('3', 0, -5)});
        // Dug from the ice down: it starts in row 11, in the middle of the ice's three rows, and
        // passes B and A on the way to '1'. Only the last leg, from row 42 to row 46, opens the
        // boiler room, so the steam finds the whole shaft ready. The shaft serves both ways, which
        // is why it has to end over the intake and not over the boiler.
        level.stroke(130, {level.at('4', 0, -3), level.at('B', 0, 4), level.at('A', 0, 4), level.at('1'),
                           level.at('1', 0, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "spout", "steam", "seed_steam", "ice",
                    "condensing", "linked_spout", "drain"});
        return level.design();
    }
} // namespace PondleContent
