// Vexo's Skies, the first pack of Vexo's storyline: clouds that hold water and rain it where a finger holds them.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // The first argument names the level. The eleven strings after it are its title in a fixed
    // order: English, French, Italian, German, Spanish, Japanese, Simplified Chinese, Traditional
    // Chinese, Russian, Korean, Portuguese. A title that reads the same in two languages still
    // fills both places, as the sixth and eighth do here. The body draws the level as text, places
    // objects on marks in the drawing, writes down the touches that solve it, lists what it uses
    // and returns the design. The other levels of the pack keep to that order.
    PONDLE_LEVEL(vexo_01, "Rain Cloud", "Nuage de pluie", "Nuvola di pioggia", "Regenwolke", "Nube de lluvia", "雨雲",
                 "雨云", "雨雲", "Дождевая туча", "비구름", "Nuvem de chuva")
    {
        // A cloud heavy with water hangs over a hillside: a finger held on it rains where it holds. Rain on the top
        // of the slope, and the water runs down past the seeds into the hollow at its foot; dig from there into the
        // cave.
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
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 15
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 20
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "........%%%%%%%%%%%%%...................", // 25
                              "......%%%%j%%%%%%%%%%%%.................",
                              ".....%%%%%%%%%%%%%%%%%%%................",
                              "......%%%%%%%%%%%%%%%%%.................",
                              "........%%%%%%%%%%%%%...................",
                              "........................................", // 30
                              "........................................",
                              "ddd.....................................",
                              "ddddd...................................",
                              "ddddddd.................................",
                              "dddddddddA..............................", // 35
                              "ddddddddddd.............................",
                              "ddddddddddddd...........................",
                              "dddddddddddddddB........................",
                              "ddddddddddddddddd.......................",
                              "ddddddddddddddddddd.....................", // 40
                              "dddddddddddddddddddddC..................",
                              "ddddddddddddddddddddddd.................",
                              "ddddddddddddddddddddddddd...............",
                              "ddddddddddddddddddddddddddd.............",
                              "ddddddddddddddddddddddddddddd........ddd", // 45
                              "dddddddddddddddddddddddddddddddd....dddd",
                              "ddddddddddddddddddddddddddddddddd1dddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddd..........ddddd", // 50
                              "ddddddddddddddddddddddd.............dddd",
                              "dddddddddddddddddddddd...P..........dddd",
                              "dddddddddddddddddddd................dddd",
                              "dddddddddddddddddddd.........G......dddd",
                              "ddddddddddddddddddddd..............ddddd", // 55
                              "dddddddddddddddddddddddd......I...dddddd",
                              "ddddddddddddddddddddddddddd.....dddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                          },
                          "snow");
        // Objects are placed through the marks in the sketch, so moving a letter in the drawing
        // moves what hangs on it, and no coordinates need editing here. Each mark looked up by a
        // call has to appear in the drawing, and once only, or the lookup has no single answer.
        // Both marks of the goal stand inside the cave, which the player has to reach with water.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The three stars are the seeds of the puzzle. Here they lie on the surface of the slope
        // in the order the water meets them: A on row 35, B on row 38 and C on row 41, counting
        // rows from 0 at the top. Shifting one off the surface would take it out of the path of
        // the running water.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The numbers after the mark shift the point by columns and then rows. The mark j is in
        // column 10 of the cloud, so this finger rests in column 11, a little downhill of seed A
        // in column 9. The first figure gives the touch its place in the sequence and the last its
        // length: 180 plus 300 is 480, so the hollow has its water before the dig at 500.
        level.hold(180, level.at('j', 1, 0), 300);
        // Positive row offsets go down the drawing. The mark 1 is on row 47, in the floor of the
        // hollow, so the stroke runs from row 44, in the open hollow, to row 53, inside the cave.
        // The dirt between them in that column is rows 47 to 49. Ending short of row 50 could
        // leave the cave's roof closed; a thicker roof needs a larger last offset.
        level.stroke(500, {level.at('1', 0, -3), level.at('1', 0, 6)});
        // The same spot rains a second time, now that the floor of the hollow is open: the water
        // takes the same way down past the seeds and goes on into the cave instead of gathering.
        // The hold has to follow the stroke for that, and at 400 it is longer than the first.
        level.hold(540, level.at('j', 1, 0), 400);
        // The list has to be kept in step with the drawing and the calls above by hand. This level
        // has no rock in its sketch, so "rock" is absent, and its cloud is drawn with % and
        // already holds water, so "cloud_soaking" is absent too. That entry appears in the levels
        // of this pack that draw a dry cloud with ~.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "cloud", "cloudwater", "rain"});
        // The design is asked for last, once the objects, touches and used elements have been
        // given to the sketch. Anything added to the level belongs above this line.
        return level.design();
    }

    // Two separate clouds feed two separate parts of the level. The left one, in columns 1 to 13,
    // hangs over the stone basin, and the right one, in columns 22 to 34, hangs over both the
    // outcrop and the valley. Because the clouds do not touch, the water for the basin and the
    // water for the cave are separate supplies, and the marks j, y and k pick the cloud as well as
    // the spot.
    PONDLE_LEVEL(vexo_02, "Two Clouds", "Deux nuages", "Due nuvole", "Zwei Wolken", "Dos nubes", "ふたつの雲", "两朵云",
                 "兩朵雲", "Две тучи", "두 구름", "Duas nuvens")
    {
        // Rock does not dig. The left cloud rains into a basin of stone whose only way out is a plug of dirt in its
        // rim: let the basin's water run down the slope past the seed in the valley. The right cloud rains on the
        // seed on the stone outcrop and into the valley, whose dirt floor is the roof of the cave.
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
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 15
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 20
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "..%%%%%%%%%%%..........%%%%%%%%%%%......", // 25
                              ".%%%%j%%%%%%%%........%%%y%%%%%k%%%.....",
                              ".%%%%%%%%%%%%%........%%%%%%%%%%%%%.....",
                              "..%%%%%%%%%%%..........%%%%%%%%%%%......",
                              "........................................",
                              "........................................", // 30
                              "........................................",
                              "##...........##.........................",
                              "##...........##.........................",
                              "##...........dd.........................",
                              "##.....A.....dd.........................", // 35
                              "###.........ddd.........................",
                              "##############d.........................",
                              "##############dd................C.......",
                              "##############ddd............#######....",
                              "##############dddd...........#######....", // 40
                              "##############ddddd..........#######..dd",
                              "##############dddddd.........#######.ddd",
                              "###############ddddddB.......#######dddd",
                              "###############ddddddddddddddd####dddddd",
                              "###############ddddddddd1ddddd####dddddd", // 45
                              "###############ddddddddddddddd##########",
                              "#############ddddddddddddddddd##########",
                              "##########....................##########",
                              "########.........................#######",
                              "#######....P..................##########", // 50
                              "#######...........................######",
                              "#######....................G......######",
                              "#######...........................######",
                              "########.........................#######",
                              "##########.............I......##########", // 55
                              "#############............###############",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        // The goal's two marks are in the cave under the valley. The cave is walled with rock at
        // the sides and below, and its roof is dirt only between the basin's stone and the
        // outcrop, so that stretch of the valley floor is the way in.
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // Each seed depends on a different step. A floats in the basin on row 35 and is reached as
        // the basin fills, B is at the left edge of the valley floor on row 43, and C stands on
        // top of the outcrop on row 38, above the reach of water that runs along the valley.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The hold is in column 6, next to seed A in column 7, and inside the basin, whose open
        // part spans columns 2 to 12. It runs from 150 to 450, so the basin is filled before the
        // stroke at 480. Digging first would let the rain run off without rising to the seed.
        level.hold(150, level.at('j', 1, 0), 300);
        level.stroke(480, {level.at('A', 9, 0), level.at('A', 17, 0)});
        // The mark k is in column 31, one column left of seed C in column 32 and over the outcrop,
        // which spans columns 29 to 35. A short hold is enough, because the seed is right under
        // the cloud and needs no pool. What runs off the left side drops into the valley.
        level.hold(560, level.at('k'), 60);
        // The mark 1 is on row 45 in column 24. The stroke goes from row 42, in the open valley,
        // to row 53, in the cave, and so cuts the dirt on rows 44 to 47 right through. It comes
        // after the basin has been emptied into the valley, so that water passes seed B before the
        // floor opens.
        level.stroke(660, {level.at('1', 0, -3), level.at('1', 0, 8)});
        // This hold is in column 26, two columns right of the shaft just dug in column 24, and
        // still left of the outcrop that starts in column 29. Its rain lands on the valley floor
        // and drains through the hole. It starts at 700, after the stroke at 660, and at 300 is
        // five times as long as the hold for seed C.
        level.hold(700, level.at('y', 1, 0), 300);
        // "rock" joins the list because this sketch draws stone with #. Both clouds are full ones,
        // drawn with %, so there is still no "cloud_soaking".
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "cloud", "cloudwater", "rain"});
        return level.design();
    }

    // The cloud starts empty and the level's water is the pocket drawn with w: two rows of ten
    // cells and two of twelve, 44 in all. Whatever is spent on one seed is missing for the cave,
    // so the size of the pocket and the lengths of the holds belong together; changing one means
    // trying the other again.
    PONDLE_LEVEL(vexo_03, "Sponge Cloud", "Nuage éponge", "Nuvola spugna", "Schwammwolke", "Nube esponja", "スポンジ雲",
                 "海绵云", "海綿雲", "Туча-губка", "스펀지 구름", "Nuvem esponja")
    {
        // A dry cloud drinks the water that falls on it. Dig the pocket open onto it: the seed in the stone hollow
        // that the cloud fills drinks from the cloud, and no other water can reach it. Then rain the cloud over the
        // seeds on the funnel's sides and down its throat into the cave.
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
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 15
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 20
                              "........................................",
                              "........................................",
                              "...ddddddddddddd........................",
                              "..ddddddddddddddddd.....................",
                              "..dddwwwwwwwwwwdddd.....................", // 25
                              "..ddwwwwwwwwwwwwddd.....................",
                              "..ddwwwwwwwwwwwwddd.....................",
                              "..dddwwwwwwwwwwdddd.....................",
                              "..dddddddd1ddddddd......................",
                              "...ddddddddddddd..............##########", // 30
                              "..........................######~~######",
                              "..........................#####~~~~~####",
                              "........................######~~~A~~~###",
                              "....~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~..",
                              "..~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~..", // 35
                              "..~~~~~~b~~~~~~~~~~~g~~~~~~~~~~~~k~~~~..",
                              "..~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~...",
                              "....~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~....",
                              "........................................",
                              "d......................................d", // 40
                              "dd....................................dd",
                              "dddd................................dddd",
                              "ddddddddB........................Cdddddd",
                              "dddddddddddd....................dddddddd",
                              "dddddddddddddd................dddddddddd", // 45
                              "dddddddddddddddddd........dddddddddddddd",
                              "dddddddddddddddddddd....dddddddddddddddd",
                              "dddddddddddddddddddd.2.ddddddddddddddddd",
                              "dddddddddddddddd.........ddddddddddddddd",
                              "ddddddddddddd...............dddddddddddd", // 50
                              "dddddddddddd...P..............dddddddddd",
                              "ddddddddddd.....................dddddddd",
                              "ddddddddddd...............G.....dddddddd",
                              "dddddddddddd...................ddddddddd",
                              "dddddddddddddd.......I........dddddddddd", // 55
                              "dddddddddddddddd......dddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                          },
                          "snow");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // Seed A is on row 33, inside the stone hollow, with cloud drawn all round it. Stone
        // closes the hollow above and at the sides, and it is open only downward into the cloud.
        // No touch below is aimed at this seed: it drinks once the cloud has soaked up water. The
        // cloud cells in the hollow must stay joined to the cloud beneath for that.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The mark 1 is on row 29 in column 10, just under the water. The stroke starts on row 25,
        // in the pocket's top row, cuts the dirt on rows 29 and 30 and ends on row 34, the top row
        // of the cloud below. Water therefore falls straight onto the cloud, and none of it has to
        // cross open ground first.
        level.stroke(150, {level.at('1', 0, -4), level.at('1', 0, 5)});
        // The mark b is in column 8, the same column as seed B on the left side of the funnel, so
        // no offset is needed. The first hold waits until 540, which leaves 390 after the stroke
        // began for the pocket to empty and the cloud to soak. An earlier hold would draw on a
        // cloud with less water in it.
        level.hold(540, level.at('b'), 60);
        // The mark k is in column 33, straight above seed C on the funnel's right side. The hold
        // begins at 600, exactly where the one before it ends, 540 plus 60. Both seeds are watered
        // from above, and what runs off them goes down the funnel towards the cave, so it is not
        // lost.
        level.hold(600, level.at('k'), 60);
        // The mark g is in column 20, and the offset moves the finger to column 21, the middle of
        // the throat, which is open in columns 20 to 22 on row 48. Nothing has to be dug here,
        // since the throat is open from the start. The hold is four times as long as those for the
        // seeds, because it has to bring the cave its water.
        level.hold(720, level.at('g', 1, 0), 240);
        // "cloud_soaking" comes in with the first dry cloud of the pack, drawn with ~. "rock" is
        // here for the stone hollow, though the rest of the ground is dirt.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "cloud", "cloudwater", "rain",
                    "cloud_soaking"});
        return level.design();
    }

    // The whole puzzle is the shape of one tunnel. The cloud hangs in a closed cave with a dip at
    // its left end, and solid dirt separates that dip from the three seeds and the lower cave. As
    // water does not climb, a tunnel that rises anywhere along its length holds the water back at
    // that point.
    PONDLE_LEVEL(vexo_04, "Muddy Rain", "Pluie boueuse", "Pioggia fangosa", "Matschregen", "Lluvia de barro",
                 "どろんこの雨", "泥雨", "泥雨", "Грязный дождь", "진흙 비", "Chuva de lama")
    {
        // A cloud fills a cave deep in the hill and its rain gathers in the cave's dip. The seeds lie buried below,
        // each deeper than the last but not nearest first, and water runs only downhill: dig from the dip across to
        // the shallow seed on the right, back down past the other two to the cave, and dig the feather out of the
        // dirt beside the way.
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
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 15
                              "........................................",
                              "........................................",
                              "............dddddddddddddddddd..........",
                              "......dddddddddddddddddddddddddddddd....",
                              "..dddddddddddddddddddddddddddddddddddddd", // 20
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddd.......................ddddddddd",
                              "dddddd...........................ddddddd",
                              "dddddd....%%%%%%%%%%%%%%..........dddddd", // 25
                              "dddddd..%%%%%j%%%%%%%%%%%%........dddddd",
                              "dddddd.%%%%%%%%%%%%%%%%%%%%.......dddddd",
                              "dddddd..%%%%%%%%%%%%%%%%%%........dddddd",
                              "dddddd....%%%%%%%%%%%%%%..........dddddd",
                              "dddddd............................dddddd", // 30
                              "ddddddd..........................ddddddd",
                              "dddddddd...1...................ddddddddd",
                              "ddddddddd....ddddddddddddddddddddddddddd",
                              "dddddddddd..dddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 35
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddddddddddddddddddddddddAddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd", // 40
                              "ddddddddddddddddddddddCddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddXdddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddBdddddddddddddddddddddddddd", // 45
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "dddddddddddddddddddddddddddddddddddddddd",
                              "ddddddddd2dddddddddddddddddddddddddddddd",
                              "ddddd.......dddddddddddddddddddddddddddd",
                              "ddd............ddddddddddddddddddddd####", // 50
                              "dd...............dddddddddddddddddd#####",
                              "dd..P.............dddddddddddddddd######",
                              "dd.................ddddddddddddddd######",
                              "dd...........G.....dddddddddddddd#######",
                              "ddd...............dddddddddddddd########", // 55
                              "dddd.....I......ddddddddddddddd#########",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The seeds lie on rows 37, 41 and 45 for A, C and B, each further left than the one
        // before. So the order from top to bottom is A, C, B and not the order of the star
        // numbers. The long stroke below relies on this: changing a seed's row can make the tunnel
        // climb.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The feather is not a star and has its own call. Its mark is on row 43, to the right of
        // the tunnel's way from seed C down to seed B, and shut in by dirt, so it takes a dig of
        // its own.
        level.collectible(level.at('X'), "feather_blue");
        // One stroke passes through six points, and their rows only increase: 32 at the dip, 34
        // over A, 38 over C, 42 over B, 48 at the mark 2 in the cave's roof and 53 inside the
        // cave. The three points at the seeds are set three rows above them, so the tunnel passes
        // just over each seed. The first leg is the flattest, falling two rows on its way across
        // the hill, so there is little room to raise seed A.
        level.stroke(150, {level.at('1'), level.at('A', 0, -3), level.at('C', 0, -3), level.at('B', 0, -3),
                           level.at('2'), level.at('2', 0, 5)});
        // This second dig is level: it stays on the feather's row 43 and runs from six columns
        // left of it to six columns right. It is kept apart from the tunnel, whose points near
        // here are higher up and further left, so it takes no part in leading the water down.
        level.stroke(260, {level.at('X', -6, 0), level.at('X', 6, 0)});
        // The rain starts at 360, after both strokes, so the tunnel is complete before water
        // enters it. This hold is in column 13, beside the dip, whose narrow bottom is in columns
        // 10 and 11.
        level.hold(360, level.at('j'), 120);
        // Five columns left of j is column 8, the left end of the cloud on that row, so a larger
        // offset would put the finger outside it. The holds are 120 long and start 130 apart, for
        // example 360 plus 120 is 480 and the next begins at 490, which leaves a gap of ten
        // between touches.
        level.hold(490, level.at('j', -5, 0), 120);
        // The finger now goes to column 18, on the other side of j, to rain from a part of the
        // cloud the earlier holds did not cover. It is right of the dip, and its rain falls where
        // the first leg of the tunnel runs under the floor.
        level.hold(620, level.at('j', 5, 0), 120);
        // The last hold returns to the first spot and ends at 870. Together the four holds give
        // 480 of rain, split over three places in the cloud.
        level.hold(750, level.at('j'), 120);
        // "collectible" is listed on account of the feather, the only one placed in this pack.
        // "rock" stands for the stone under and to the right of the lower cave. The cloud is full
        // from the start, so "cloud_soaking" is left out.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "cloud", "cloudwater", "rain",
                    "collectible"});
        return level.design();
    }

    // The wall in columns 16 to 20 parts the level in two. On its left the drain takes what falls,
    // and on its right are two seeds and the way to the cave, while the cloud spans both sides.
    // The supply is a pocket of fourteen columns by five rows, 70 cells of water, which has to
    // serve all three seeds and the goal.
    PONDLE_LEVEL(vexo_05, "Over the Wall", "Par-dessus le mur", "Oltre il muro", "Über die Mauer", "Sobre el muro",
                 "壁をこえて", "越过墙", "越過牆", "Через стену", "벽 너머로", "Por cima do muro")
    {
        // A drain swallows all the water that reaches it. A dry cloud lies across the wall of stone: dig the pocket
        // of water down onto it, rain only a little on the seed on its pillar in the drain's pit, since what falls
        // past it is lost, then hold the cloud beyond the wall, where its water gathers under the finger, to rain on
        // the seeds there and, once the hill is dug through, into the cave.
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
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 15
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 20
                              "........................................",
                              "........................................",
                              "........................................",
                              "dd..............dd......................",
                              "ddwwwwwwwwwwwwwwdd......................", // 25
                              "ddwwwwwwwwwwwwwwdd......................",
                              "ddwwwwwwwwwwwwwwdd......................",
                              "ddwwwwwwwwwwwwwwdd......................",
                              "ddwwwwwwwwwwwwwwdd......................",
                              "ddddddddd1dddddddd......................", // 30
                              ".ddddddddddddddddd......................",
                              "......~~~~~~~~~~~~~~~~~~~~~~~~~~~~......",
                              "...~~~~~j~~~~~~~~~~~~~~~~b~~g~~~~k~~~...",
                              "..~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~..",
                              "..~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~..", // 35
                              "..~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~..",
                              "...~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~...",
                              "......~~~~~~~~~~~~~~~~~~~~~~~~~~~~......",
                              "........................................",
                              "##..............#####..................#", // 40
                              "##..............#####..................#",
                              "##..............#####.....B............#",
                              "##......A.......#####....###..........##",
                              "##.....###......#####....###......C...##",
                              "##.....###......#####....###.....#######", // 45
                              "##.....###......#####dd..........#######",
                              "##.....###......#####dddd.......dddd####",
                              "##.....###......#####ddddddd...ddddddddd",
                              "##.....###......#####dddddddd2dddddddddd",
                              "##.....###..D...#####ddddddddddddddddddd", // 50
                              "##.....###......#####dd...............dd",
                              "#####################d...P..........dddd",
                              "#####################..................d",
                              "#####################............G.....d",
                              "#####################.................dd", // 55
                              "######################........I.....dddd",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The drain is on row 50 in column 12, at the bottom of the pit and right of the pillar,
        // which fills columns 7 to 9. Rain that misses the pillar or runs off it ends up down
        // here, out of reach of the cave. Moving the drain out of the pit would remove the cost of
        // raining too long on the first seed.
        level.drain("Drain", level.at('D'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The mark 1 is on row 30 in column 9. The stroke starts on row 26, in the water, goes
        // through the two rows of dirt under it, 30 and 31, and ends on row 35, inside the cloud.
        // The cloud lies under the whole pocket, so the water is caught before it can fall into
        // the pit.
        level.stroke(150, {level.at('1', 0, -4), level.at('1', 0, 5)});
        // The mark j is in column 8, straight above seed A on its pillar. The hold begins 270
        // after the pocket is opened and lasts only 50, since this side of the wall gives no water
        // back.
        level.hold(420, level.at('j'), 50);
        // A second short touch two columns to the right, in column 10, is just past the pillar's
        // right edge in column 9. With the hold before it the left side gets 80 of rain in all, as
        // much as each of the other two seeds gets from a single hold.
        level.hold(500, level.at('j', 2, 0), 30);
        // One column right of b is column 26, the column of seed B on its stone block. From here
        // on the rain falls right of the wall, where the run-off gathers in the low middle of the
        // hill above the cave and can still be used.
        level.hold(560, level.at('b', 1, 0), 80);
        // One column right of k is column 34, straight above seed C. The hold ends at 760, just as
        // the next stroke begins, so both seeds on this side have been rained on while the hill
        // below is still closed.
        level.hold(680, level.at('k', 1, 0), 80);
        // The mark 2 is on row 49 in column 29, at the lowest point of the hill. The stroke starts
        // in the open on row 46, cuts rows 49 and 50 and crosses the cave. Its last point, on row
        // 57, is in the rock below the cave floor, which does not dig, so the extra length changes
        // nothing there.
        level.stroke(760, {level.at('2', 0, -3), level.at('2', 0, 8)});
        // The mark g is in column 28, beside the new hole in column 29. The rain falls into the
        // low middle of the hill, which is three columns wide at its bottom, and goes through. The
        // hold starts after the stroke so that the water does not pool over closed ground.
        level.hold(800, level.at('g'), 150);
        // The last hold is five columns further right, in column 33, where the ground slopes back
        // down to the hole. It starts at 960, ten after the previous one ends, and has the same
        // length, so the cave gets 300 of rain, more than all the seeds together, which take 240.
        level.hold(960, level.at('g', 5, 0), 150);
        // "drain" is added for the pit, and "cloud_soaking" for the dry cloud that the pocket
        // fills.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "cloud", "cloudwater", "rain",
                    "cloud_soaking"});
        return level.design();
    }

    // This is the one level of the pack whose water moves upward. The sketch holds no pocket of
    // water and no full cloud, so nothing can rain until the spout is open and its jet has reached
    // the cloud. The stone chimney, open in columns 34 to 37, keeps the jet together on its way; a
    // gap in its walls or a lid on its top would break the chain.
    PONDLE_LEVEL(vexo_06, "Cloud Fountain", "Fontaine de nuage", "Fontana di nuvola", "Wolkenbrunnen",
                 "Fuente de nube", "雲の泉", "云之泉", "雲之泉", "Облачный фонтан", "구름 샘", "Fonte de nuvem")
    {
        // The only water is a spout buried under dirt at the foot of a stone chimney. Dig it free and its jet
        // climbs the chimney into the dry cloud, which soaks it up; hold the cloud over each seed to rain on it,
        // then dig down through the hill and rain into the cave.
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
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 15
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 20
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              ".........~~~~~~~~~~~~~~~~~~~~~~~~~......", // 25
                              "......~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~..",
                              ".....~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~.",
                              ".....~~~j~~~~g~~k~~~b~~~~~~~~~~~~~~~~~~.",
                              "......~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~.",
                              ".........~~~~~~~~~~~~~~~~~~~~~~~~~~~~...", // 30
                              "........................................",
                              "........................................",
                              "##..............................##....##",
                              "##..............................##....##",
                              "##..............................##....##", // 35
                              "##......A.......................##....##",
                              "###########.....................##....##",
                              "###########.....................##....##",
                              "##..............................##....##",
                              "##..............................##....##", // 40
                              "##..............................##....##",
                              "##..................B...........##....##",
                              "##................#####.........##....##",
                              "##................#####.........##dddd##",
                              "##..............................##dddd##", // 45
                              "##..............................##dddd##",
                              "##.......................ddddddd##dddd##",
                              "##dddd..........Cddddddddddddddd..dddd##",
                              "##dddddddd...ddddddddddddddddddd..dddd##",
                              "##dddddddddddddddddddddddddddddd##.S..##", // 50
                              "##ddddddddd2dddddddddddddddddddd########",
                              "##dd................dddddddddddd########",
                              "##.........................ddddd########",
                              "##....P.........................########",
                              "##..........I.........G.........########", // 55
                              "##..............................########",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        // The call returns the placed object by reference, so the settings that follow change the
        // spout in the level. A copy held by value would take them and leave the level untouched.
        PlacedObject& fountain = level.spout("Spout", level.at('S'), "water", 80);
        // The settings are added at the end, behind any the object already has. Angle is what sets
        // this spout apart from the one in vexo_08, which gives no angle: 180 goes with a jet that
        // climbs the chimney, so changing it takes the water away from the cloud. Values are
        // written as text, numbers included.
        fountain.properties.insert(fountain.properties.end(),
                                   {{"Angle", "180"}, {"ParticleSpeed", "30"}, {"ParticlesPerSecond", "20"}});
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // Each seed has its own stone or ledge under the cloud: A in column 8, B in column 20 and
        // C in column 16. The marks j, b and k in the cloud share those columns, so a seed that is
        // moved sideways needs its mark moved with it.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The spout's mark is on row 50 in column 35, and both points are one column to its right,
        // nearer the middle of the chimney. The stroke comes down from row 26, within the cloud,
        // to row 46, in the dirt that fills the chimney's foot from row 44. Digging from above
        // opens the dirt on the side the jet has to leave by.
        level.stroke(150, {level.at('S', 1, -24), level.at('S', 1, -4)});
        // This hold is in column 8, above seed A. It waits until 600, which is 450 after the dig
        // begins, because the cloud has to be filled by the jet first, and that takes longer than
        // opening a pocket above a cloud. The seeds' three holds are equally long, 60 each, and
        // 100 apart.
        level.hold(600, level.at('j'), 60);
        // The order of the touches is A, B, C, while the marks read j, g, k, b from left to right.
        // Here the finger goes to column 20 for seed B, which stands on a stone block of its own.
        level.hold(700, level.at('b'), 60);
        // Column 16 is over seed C, at the right edge of the hill's hollow. The water that runs
        // off it goes left into that hollow, where the next stroke opens the way down.
        level.hold(800, level.at('k'), 60);
        // The mark 2 is on row 51 in column 11. The stroke goes from row 48 to row 57 and cuts the
        // two rows of dirt, 50 and 51, between the hollow and the cave. Row 57 is rock, so the dig
        // ends at the cave floor whatever the last offset adds.
        level.stroke(900, {level.at('2', 0, -3), level.at('2', 0, 6)});
        // The mark g is in column 13, two columns right of the hole. On row 49 the hollow is open
        // only in columns 10 to 12, so rain from here lands on its right side and runs left into
        // the hole. The long hold of 300 comes last because it is the one that feeds the cave.
        level.hold(940, level.at('g'), 300);
        // "spout" takes its place in the list, and there is no "drain", since run-off in this
        // level stays on the hill.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "spout", "cloud", "cloudwater", "rain",
                    "cloud_soaking"});
        return level.design();
    }

    // The water is handed on twice: from the full high cloud to the bowl, and from the bowl to the
    // dry low cloud, which then serves the switch, two seeds and the cave. Each stage needs the
    // one before it, so the touches below cannot change places. It is the only level of the pack
    // that draws both kinds of cloud, % for the full one and ~ for the dry one.
    PONDLE_LEVEL(vexo_07, "Cloud to Cloud", "De nuage en nuage", "Di nuvola in nuvola", "Von Wolke zu Wolke",
                 "De nube en nube", "雲から雲へ", "云到云", "雲到雲", "С тучи на тучу", "구름에서 구름으로", "De nuvem em nuvem")
    {
        // The way down to the cave is shut by a hatch, whose switch stands on a ledge under the low, dry cloud.
        // Rain the high cloud into the bowl, past its seed, and lead the bowl over its right wall onto the low cloud,
        // not through its floor, which lies over a drain. Then rain the low cloud on the switch, on the seeds below
        // and, once the hatch is open, down the shaft into the cave.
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
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 15
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................", // 20
                              "........................................",
                              "........................................",
                              "........................................",
                              "........................................",
                              "...%%%%%%%%%%%%%%.......................", // 25
                              ".%%%%%%%h%%%%%%%%%%.....................",
                              ".%%%%%%%%%%%%%%%%%%.....................",
                              "...%%%%%%%%%%%%%%.......................",
                              "........................................",
                              "dd...............dd.....................", // 30
                              "dd...............dd.....................",
                              "dd...............dd.....................",
                              "ddd.......A.....1dd.....................",
                              "dd##ddd##########ddd....................",
                              "dd##ddd##########ddd....................", // 35
                              "ddddddddddddd.......~~~~~~~~~~~~~s~~~~..",
                              "###.....####...~~~~~~~~~~~~~~~~~~~~~~~..",
                              "###.....####..~~~~~~b~~~~~~~k~~~~~~~~~..",
                              "###.....####...~~~~~~~~~~~~~~~~~~.......",
                              "###..D..####......~~~~~~~~~~~~~~........", // 40
                              "############............................",
                              "############............................",
                              "############............................",
                              "############........B............S.....#",
                              "############.......###......C...####..##", // 45
                              "############ddd....###.....###..########",
                              "############dddd...........K.....#######",
                              "#############dddddddddddd#....##########",
                              "#############dddddddddddd#....##########",
                              "######............................dddddd", // 50
                              "####....P...............G..........ddddd",
                              "####..............................dddddd",
                              "####.............................ddddddd",
                              "####............................dddddddd",
                              "#####.........................I.dddddddd", // 55
                              "########...................#############",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The drain is in column 5, under the stretch of the bowl's floor that is dirt, columns 4
        // to 6; the floor's other columns between the walls are stone. Digging there sends the
        // bowl's water down the drain. That stretch and the drain have to stay in line for the
        // wrong way to cost anything.
        level.drain("Drain", level.at('D'));
        // The switch finds its hatch by name, so the text in ConnectedObject0 must match the name
        // given to the hatch two statements below, letter for letter. The hatch does not exist yet
        // when the link is written, which is fine for a name. Renaming one without the other
        // breaks the link with no complaint from the compiler.
        PlacedObject& lever = level.object("Switch", "switch", "switch.hs", level.at('S'));
        lever.properties.insert(lever.properties.end(), {{"ConnectedObject0", "Hatch"}});
        // The hatch's mark is on row 47, directly above the shaft, which is open in columns 26 to
        // 29 from row 48. The reference to the switch is no longer used by now; keep it that way,
        // because adding an object could move the earlier ones if they are stored in a growing
        // array.
        PlacedObject& hatch = level.object("Hatch", "", "gate.hs", level.at('K'));
        // The path has two points that differ only in the first number, 0 and 10, so the hatch
        // slides sideways off the shaft and not down into it. A second number other than 0 would
        // make it travel up or down as well.
        hatch.properties.insert(hatch.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "10 0"},
                                                         {"MotorMoveSpeed", "8"}});
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The mark h is in column 8 over the bowl, with seed A in column 10, so the rain fills the
        // bowl round the seed. The hold lasts from 180 to 540 and so is still going when the
        // stroke starts at 420: the high cloud keeps feeding the bowl while its water runs off.
        level.hold(180, level.at('h'), 360);
        // Two columns right of the mark 1 is column 18, inside the bowl's right wall. The stroke
        // goes down it from row 28, above the wall, to row 39, in the low cloud, so the wall's
        // dirt on rows 30 to 35 is cut from top to bottom. The bowl's stone floor beside it stays,
        // and the water leaves over that edge onto the low cloud.
        level.stroke(420, {level.at('1', 2, -5), level.at('1', 2, 6)});
        // The low cloud gets until 700 to soak, 280 after the wall is cut. Column 21 is one right
        // of seed B, which is on a stone block in the middle of the space below.
        level.hold(700, level.at('b', 1, 0), 60);
        // The mark k is in column 28, the column of seed C, and this column also falls within the
        // shaft's width. The hatch is still shut at this point, so the hold is for the seed alone
        // and is kept to 60.
        level.hold(800, level.at('k'), 60);
        // The finger goes to the right end of the low cloud, column 34, next to the switch in
        // column 33. The cloud is thin here, three rows deep, and 40 of rain is the shortest hold
        // of the level. It has to come before the last hold, since the switch is what opens the
        // shaft.
        level.hold(920, level.at('s', 1, 0), 40);
        // The last hold goes back to column 28, the spot used for seed C, and this time the rain
        // can pass into the shaft. It starts 40 after the rain on the switch ends, which gives the
        // hatch time to slide aside.
        level.hold(1000, level.at('k'), 300);
        // "switch" and "gate" go together, the second for the hatch, whose own name does not
        // appear in the list. A level that places one of the pair needs the other to give it a
        // purpose.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "drain", "cloud", "cloudwater", "rain",
                    "cloud_soaking", "switch", "gate"});
        return level.design();
    }

    // The water comes down in four stages: spout, high cloud, shaft and low cloud, then the cave.
    // The rock floor on rows 36 to 39 parts the two clouds, and its only opening is the shaft in
    // columns 10 to 13, which the hatch covers. Until the switch has been rained on, the low
    // cloud, two of the seeds and the cave stay dry.
    PONDLE_LEVEL(vexo_08, "Storm Gate", "Porte de l'orage", "Cancello della tempesta", "Sturmtor",
                 "Compuerta de la tormenta", "嵐の門", "风暴之门", "風暴之門", "Врата бури", "폭풍의 문", "Portão da tempestade")
    {
        // A spout is buried in a clump of dirt under a stone overhang. The shelf under it is a plug of dirt over a
        // drain's pit; beyond the plug the shelf steps down to a gap over the high, dry cloud. Dig the spout free from
        // the side to soak the high cloud, then rain it on the seed on its pillar and on the switch, whose hatch lets
        // the rain down a shaft onto the low, dry cloud: the seed in the hollow over the low cloud drinks from it.
        // Last, rain the low cloud on the seed below it and, once the plug in the cave's roof is dug, into the cave.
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
                              "..........................##############",
                              "..........................##############",
                              "..............................dddddddd##",
                              "..............................ddddSddd##",
                              "..........................1...dddddddd##", // 15
                              "..............................dddddddd##",
                              "......................................##",
                              "......................................##",
                              "...................................#####",
                              "............##...............###ddd#####", // 20
                              "............##.......###########ddd#####",
                              "............##..################......##",
                              "............##..#####........###......##",
                              "##...........................###......##",
                              "##......~~~~~~~~~~~~~~~~~....###......##", // 25
                              "##..~h~~~~k~~~~~~~~~~~~j~~~~.###......##",
                              "##~~~~~~~~~~~~~~~~~~~~~~~~~~.###..D...##",
                              "##~~~~~~~~~~~~~~~~~~~~~~~~~~.###########",
                              "##..~~~~~~~~~~~~~~~~~~~~~~~..###########",
                              "##......~~~~~~~~~~~~~~~.................", // 30
                              "##......................................",
                              "##......................A...............",
                              "##...Z.................###..............",
                              "##..###................###..............",
                              "##..###....K...........###..............", // 35
                              "##########....##########################",
                              "##########....##########################",
                              "##########....############~~~~~#########",
                              "##########....############~~B~~#########",
                              "##...~~~~~~~~~~~~~~~~~~~~~~~~~~~~~....##", // 40
                              "##.~~~~~~~~~~~~~~~~~n~~~~~~~~~q~~~~~..##",
                              "##~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~.##",
                              "##~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~.##",
                              "##.~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~..##",
                              "##....~~~~~~~~~~~~~~~~~~~~~~~~~~~.....##", // 45
                              "##....................................##",
                              "##..................C.................##",
                              "##.................###................##",
                              "#############################d2dd#######",
                              "#############################dddd#######", // 50
                              "####..................................##",
                              "####..................................##",
                              "####.....P............................##",
                              "####..................G...............##",
                              "####..............................I...##", // 55
                              "####..................................##",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        // The spout is on row 14 in column 34, in the middle of a clump of dirt that spans columns
        // 30 to 37. The plug over the drain's pit is in columns 32 to 34, so it lies right under
        // the spout.
        PlacedObject& spout = level.spout("Spout", level.at('S'), "water", 150);
        // The speed matches the spout of vexo_06 at 30, with 30 particles a second to its 20. No
        // angle is set: this spout does not have to climb, as its water runs down over the shelf
        // to the cloud.
        spout.properties.insert(spout.properties.end(), {{"ParticleSpeed", "30"}, {"ParticlesPerSecond", "30"}});
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The drain sits in the pit under the plug, with rock on its left between it and the high
        // cloud. Water that gets through the plug cannot come back, which is why the dirt on rows
        // 20 and 21 has to be left whole.
        level.drain("Drain", level.at('D'));
        // The link to the hatch is again by name, and the mark differs from vexo_07 because S
        // already stands for the spout here. The switch is on a small stone block in column 5,
        // under the left end of the high cloud.
        PlacedObject& lever = level.object("Switch", "switch", "switch.hs", level.at('Z'));
        lever.properties.insert(lever.properties.end(), {{"ConnectedObject0", "Hatch"}});
        // The hatch is on row 35, just above the first row of the shaft. It takes the same two
        // path points and speed as in vexo_07, so it also slides sideways, here along the top of
        // the rock floor.
        PlacedObject& hatch = level.object("Hatch", "", "gate.hs", level.at('K'));
        hatch.properties.insert(hatch.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "10 0"},
                                                         {"MotorMoveSpeed", "8"}});
        level.star("Star0", level.at('A'));
        // Seed B is on row 39 in a hollow in the underside of the rock floor, with the low cloud
        // drawn up into it. As with the first seed of vexo_03, no touch is aimed at it: it drinks
        // when the low cloud has soaked, so it also depends on the switch and the hatch.
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The dig comes in from the left, almost level, from row 15 in column 26 to row 14 in
        // column 38, where the side wall's rock begins. It opens the clump towards the open air
        // and the shelf's lower steps while staying five rows above the plug, whose top is on row
        // 20. A stroke going down from the spout would head for the plug and the drain.
        level.stroke(150, {level.at('1'), level.at('S', 4, 0)});
        // The high cloud has 450 from the start of the dig to soak before this hold. The mark j is
        // in column 23, over the pillar that carries seed A in column 24.
        level.hold(600, level.at('j'), 80);
        // One column right of h is column 6, over the block that carries the switch. This touch
        // has to come before those at the shaft, because the hatch is shut until the rain has
        // reached the switch.
        level.hold(700, level.at('h', 1, 0), 60);
        // One column right of k is column 11, the column of the hatch's mark and inside the shaft,
        // so the rain drops straight through onto the low cloud. It starts at 780, 20 after the
        // hold on the switch ends.
        level.hold(780, level.at('k', 1, 0), 120);
        // Six columns right of k is column 16, beyond the shaft's right edge in column 13. The
        // finger moves away for 60 and then returns, so the rain over the shaft is given in two
        // parts.
        level.hold(910, level.at('k', 6, 0), 60);
        // The second part over the shaft has the same spot and length as the first, so the low
        // cloud gets 240 of rain straight down the shaft. The hold ends at 1100, and the next
        // waits until 1200 while the low cloud soaks.
        level.hold(980, level.at('k', 1, 0), 120);
        // From here on the touches are on the low cloud. Column 21 is over the right edge of the
        // pillar that carries seed C in column 20.
        level.hold(1200, level.at('n', 1, 0), 80);
        // The mark 2 is on row 49 in column 30, in the plug of dirt that fills columns 29 to 32 of
        // the cave's roof. The stroke runs from row 46 to row 55 and cuts both rows of the plug,
        // 49 and 50. The roof is rock on both sides, so a stroke shifted more than a little to the
        // side would open nothing.
        level.stroke(1300, {level.at('2', 0, -3), level.at('2', 0, 6)});
        // One column right of q is column 31, within the width of the plug, so the rain falls
        // through the hole or close beside it. It starts at 1400, 100 after the stroke.
        level.hold(1400, level.at('q', 1, 0), 150);
        // Five columns left of q is column 25, over the rock roof left of the plug, so this rain
        // has to run along the rock to the hole. The two last holds bring 300 of rain in all, and
        // this one ends at 1710, the latest touch of the pack.
        level.hold(1560, level.at('q', -5, 0), 150);
        // This is the longest list of the pack along with the one before it in kind: it has the
        // switch, gate and drain of vexo_07 and adds "spout".
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "spout", "drain", "cloud", "cloudwater",
                    "rain", "cloud_soaking", "switch", "gate"});
        return level.design();
    }
} // namespace PondleContent
