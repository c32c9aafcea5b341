// Windy Heights, the second pack of Vexo's storyline: fans blow the clouds, vacuums draw them in, and calm
// zones still the wind.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    // Builds eight levels, each drawn as a 40 by 60 character map and then completed with named
    // objects. Each body hands its map to a LevelSketch, finds the letters on it with level.at(),
    // and places fans, vacuums, calm zones, spouts, goal, portal and stars there. Strokes then
    // trace one way of playing the level, and design() returns the result. A moved letter takes
    // along its object and the strokes measured from it, but those strokes are also fitted to the
    // dirt, cloud and rock around them, so a changed map can need changed offsets too.
    PONDLE_LEVEL(winds_01)
    {
        // A fan blows the cloud along: dig away the dirt in front of the fan, and its wind, which reaches only so far,
        // leaves the cloud over the ground where its rain can reach the goal. A finger drawn slowly down through the
        // cloud and back up rains out nearly all of it, wherever its water has gathered.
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
                              "##....dd..%%%%%%%%%%%%%%%%%%..........##", // 10
                              "##....dd..%%%%%%%%%%%%%%%%%%..........##",
                              "##.F..dd..%%%%%%%%%%%%%%%%%%..........##",
                              "##....dd..%%%%%%%%%%%%%%%%%%..........##",
                              "########..............................##",
                              "########..............................##", // 15
                              "########..............................##",
                              "########..............................##",
                              "########..............................##",
                              "########..............................##",
                              "########..............................##", // 20
                              "#####################.................##",
                              "#####################.................##",
                              "#####################.................##",
                              "#####################.................##",
                              "#####################ddddddddddddddddd##", // 25
                              "#####################ddddddddddddddRdd##",
                              "#####################ddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 30
                              "##ddddddddddddddddddddddddddddddAddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 35
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddddddddddddBddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 40
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddCdddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 45
                              "######dddd##############################",
                              "######d2dd##############################",
                              "##..............########################",
                              "##..............########################",
                              "##.........P....########################", // 50
                              "##..............########################",
                              "##..G...........########################",
                              "##..............########################",
                              "##..............########################",
                              "###.....I......#########################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        // F stands in column 3 and row 12, counted from 0, in a small room closed off by the dirt
        // in columns 6 and 7. The lines below finish the fan through the reference object()
        // returns, before anything else is placed. Keep to that order when adding objects: if the
        // sketch holds them in a container that grows, a later placing could move them and leave
        // the reference dangling.
        PlacedObject& fan = level.object("Fan", "windgenerator", "windgenerator.hs", level.at('F'));
        // Property names and values are both plain strings, numbers included, so a misspelt one
        // compiles without complaint. The same windgenerator object serves as fan or as vacuum,
        // and this property picks which.
        fan.properties.push_back({"WindGeneratorType", "fan"});
        // The reach is tied to the two slow strokes below, which are aimed from R near the right
        // side of the sky and not from the cloud itself. With another reach the cloud could come
        // to rest elsewhere, and the strokes would pass beside it or catch part of it.
        fan.properties.push_back({"WindDistance", "30"});
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // Stars are numbered from the top down, in the order the tunnel comes to them: rows 31, 37
        // and 42 here.
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // Offsets given to at() count half a map character, x to the right and y down. Seven to
        // the right of F is three and a half characters, which lands on the dirt in columns 6 and
        // 7; -7 to 5 runs from row 9 to about row 15, so the cut starts above the dirt of rows 10
        // to 13 and ends below it. Read as whole characters, the offsets would put the stroke in
        // column 10 and miss the dirt.
        level.stroke(70, {level.at('F', 7, -7), level.at('F', 7, 5)});
        // The tunnel is dug before the rain is drawn. It starts at R, passes one and a half rows
        // above each star and stops eight half characters above marker 2, at row 43. The dirt in
        // rows 46 and 47 over the goal's room stays whole and holds the water back until the last
        // stroke.
        level.stroke(150, {level.at('R'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3),
                           level.at('2', 0, -8)});
        // R is in row 26, so -30 to -19 goes from row 11, inside the cloud's rows 10 to 13, to
        // about row 17 below them. The third argument is what makes the drag slow; the digging
        // strokes leave it out. holdFrames is set through the reference stroke() returns, so it
        // counts for this stroke alone.
        level.stroke(400, {level.at('R', -2, -30), level.at('R', -2, -19)}, 0.03f).holdFrames = 60;
        // The way back runs one and a half characters to the right of the way down, 1 against -2
        // half characters, and so meets another part of the cloud. A longer or slower first pass
        // would eat into the 450 between the two starts.
        level.stroke(850, {level.at('R', 1, -19), level.at('R', 1, -30)}, 0.03f).holdFrames = 60;
        // Opens the plug: it takes up the tunnel at row 43, where the stroke at 150 ended, and
        // goes on to row 49, through the last dirt and into the goal's room. Started earlier, it
        // would let the water trickle through as it came instead of after both passes.
        level.stroke(1400, {level.at('2', 0, -8), level.at('2', 0, 4)});
        // Nothing in this body derives the list from the map or the objects, so a new kind of
        // object needs its entry added here by hand.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "cloud", "cloudwater", "rain", "fan"});
        // Everything above only fills the sketch, and this turns it into the value the level
        // returns, so additions belong before it.
        return level.design();
    }

    // The fan's cave lies at the lower right and the open room at the upper left, with a slanting
    // band of dirt between them. The rock along the band's upper edge is stepped one column per
    // row, the same slope as the wind, so the dirt follows the line the cloud has to take. The
    // exit, with marker 3, is under the ground of the left room, which is why rain made in the
    // cave would be of no use.
    PONDLE_LEVEL(winds_02)
    {
        // The fan in the cave blows up and to the left: dig it a tunnel to the room above the ground, and the cloud
        // rides the wind up into it.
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
                              "##..................####################", // 10
                              "##..................####################",
                              "##..................####################",
                              "##..................####################",
                              "##..................####################",
                              "##..................####################", // 15
                              "##..................####################",
                              "##..................####################",
                              "##..................####################",
                              "##.............ddddd####################",
                              "##.............ddd2dd###################", // 20
                              "##.............ddddddd##################",
                              "##.............dddddddd#################",
                              "##ddddRddddddddddddddddd################",
                              "##ddddddddddddddddddddddd###############",
                              "##dddddddddddddddddddddddd##############", // 25
                              "##ddddddddddddddddddddddddd#############",
                              "##dddddddddddddddddddddddddd############",
                              "##ddddddAddddddddddddddddddd############",
                              "##dddddddddddddddddd#ddddddd%%%%.....###",
                              "##dddddddddddddddddd##dddd1d%%%%.....###", // 30
                              "##dddddddddddddddddd###ddddd%%%%.....###",
                              "##dddddddddddddddddd######%%%%%%.....###",
                              "##dddddddddddddddddd######%%%%%%.....###",
                              "##dddddddddddddddddd######%%%%%%.....###",
                              "##ddddddddddBddddddd######%%%%%%.....###", // 35
                              "##dddddddddddddddddd######%%%%%%..F..###",
                              "##dddddddddddddddddd######%%%%%%.....###",
                              "##dddddddddddddddddd######%%%%%%.....###",
                              "##dddddddddddddddddd####################",
                              "##dddddddddddddddddd####################", // 40
                              "##ddddddddddddddCddd####################",
                              "##dddddddddddddddddd####################",
                              "##dddddddddddddddddd####################",
                              "##dddddddddddddddddd####################",
                              "##dddddddddddddddddd####################", // 45
                              "##########dddd##########################",
                              "##########d3dd##########################",
                              "##.............#########################",
                              "##.............#########################",
                              "##..G..........#########################", // 50
                              "##.............#########################",
                              "##.............#########################",
                              "##.........P...#########################",
                              "##.............#########################",
                              "###.........I.##########################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        PlacedObject& fan = level.object("Fan", "windgenerator", "windgenerator.hs", level.at('F'));
        fan.properties.push_back({"WindGeneratorType", "fan"});
        // Angles are degrees turned anticlockwise from straight right, so 135 goes one column left
        // for every row up. From F in column 34 and row 36, sixteen steps give column 18 and row
        // 20, which is just where marker 2 stands in the dirt. Change the angle and both tunnel
        // cuts below have to be aimed anew.
        fan.properties.push_back({"Angle", "135"});
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // Two cuts side by side make one wide tunnel, and this is the upper one. It starts four
        // columns left of marker 2, in column 14, where the room is already open, and drops from
        // row 19 to about row 28 at marker 1, two columns short of the cloud.
        level.stroke(70, {level.at('2', -8, -2), level.at('1', 0, -3)});
        // The lower cut starts two and a half rows under the upper one and ends three rows under
        // it, 3 against -3 half characters at marker 1. The markers lie between the two cuts, so
        // moving a marker shifts one end of the whole tunnel.
        level.stroke(90, {level.at('2', -8, 3), level.at('1', 0, 3)});
        // This tunnel carries water, not the cloud. From R in column 6 it goes down to the right
        // as far as C in column 16, then back left to marker 3 in column 11. It halts at row 43,
        // so the dirt in rows 46 and 47 still shuts the goal's room.
        level.stroke(150, {level.at('R'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3),
                           level.at('3', 0, -8)});
        // The rain is drawn close to the left wall, the side the wind blows towards: five half
        // characters left of R in column 6 is about column 3, and the wall ends at column 1. The
        // finger goes from row 11 to row 19 and stays four rows above the ground. The start at 500
        // gives the cloud time to ride up from the cave after the cuts at 70 and 90.
        level.stroke(500, {level.at('R', -5, -24), level.at('R', -5, -8)}, 0.04f).holdFrames = 60;
        // The upward pass is one character nearer the wall, -7 against -5. Both offsets keep the
        // finger inside the room; a few more half characters to the left would put it in the rock.
        level.stroke(1000, {level.at('R', -7, -8), level.at('R', -7, -24)}, 0.04f).holdFrames = 60;
        // Cuts the plug in rows 46 and 47 last, from the tunnel's end at row 43 into the goal's
        // room at row 49, when both passes have had their turn.
        level.stroke(1600, {level.at('3', 0, -8), level.at('3', 0, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "cloud", "cloudwater", "rain", "fan"});
        return level.design();
    }

    // The ground is dirt up to column 18 and rock to the right of it, so rain that falls on the
    // right has no way down. Each fan sits behind its own dirt wall, columns 6 and 7 on the left
    // and 32 and 33 on the right, and is held off from the cloud until that wall is dug. The
    // choice of wall is the puzzle: the right fan pushes the cloud left over the dirt, the left
    // fan pushes it right over the rock.
    PONDLE_LEVEL(winds_03)
    {
        // Two fans face each other across the sky: only the one that blows the cloud over the dirt brings its rain to
        // the goal.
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
                              "##....dd....%%%%%%%%%%%%%%%%....dd....##", // 10
                              "##....dd....%%%%%%%%%%%%%%%%....dd....##",
                              "##.F..dd....%%%%%%%%%%%%%%%%....dd..E.##",
                              "##....dd....%%%%%%%%%%%%%%%%....dd....##",
                              "##....dd........................dd....##",
                              "######dd........................dd######", // 15
                              "######dd........................dd######",
                              "######dd........................dd######",
                              "######dd........................dd######",
                              "######dd........................dd######",
                              "######dd........................dd######", // 20
                              "######dd..........####..........dd######",
                              "######dd..........####..........dd######",
                              "######dd.........######.........dd######",
                              "######dd.........######.........dd######",
                              "##ddddddddRdddddddd#####################", // 25
                              "##ddddddddddddddddd#####################",
                              "##ddddddddddddddddd#####################",
                              "##ddddddddddddddddd#####################",
                              "##ddddddddddddddddd#####################",
                              "##dddddddAddddddddd#####################", // 30
                              "##ddddddddddddddddd#####################",
                              "##ddddddddddddddddd#####################",
                              "##ddddddddddddddddd#####################",
                              "##ddddddddddddddddd#####################",
                              "##ddddddddddddddddd#####################", // 35
                              "##ddddddddddBdddddd#####################",
                              "##ddddddddddddddddd#####################",
                              "##ddddddddddddddddd#####################",
                              "##ddddddddddddddddd#####################",
                              "##ddddddddddddddddd#####################", // 40
                              "##ddddddddddddddCdd#####################",
                              "##ddddddddddddddddd#####################",
                              "##ddddddddddddddddd#####################",
                              "##ddddddddddddddddd##.................##",
                              "##ddddddddddddddddd##............P....##", // 45
                              "##ddddddddddddddddd##.................##",
                              "##ddddddddddddddddd##.................##",
                              "##dddddddddddddddddd3.................##",
                              "##dddddddddddddddddddd................##",
                              "##dddddddddddddddddddd................##", // 50
                              "##ddddddddddddddddd##.................##",
                              "##ddddddddddddddddd##.................##",
                              "#####################.................##",
                              "#####################...........G.....##",
                              "#####################..I.............###", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        // Without an Angle this fan blows right, away from the dirt. No stroke cuts its wall, so
        // it stays shut in throughout; opening it as well would set two winds against each other.
        PlacedObject& left = level.object("FanLeft", "windgenerator", "windgenerator.hs", level.at('F'));
        left.properties.push_back({"WindGeneratorType", "fan"});
        PlacedObject& right = level.object("FanRight", "windgenerator", "windgenerator.hs", level.at('E'));
        right.properties.push_back({"WindGeneratorType", "fan"});
        // 180 degrees turns this fan to face left, towards the cloud and the dirt beyond it.
        right.properties.push_back({"Angle", "180"});
        // The fan stands in column 36 and the strokes draw the rain at columns 10 to 12, so its
        // wind has to carry the cloud across most of the map. The left fan gets no reach of its
        // own here.
        right.properties.push_back({"WindDistance", "30"});
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // Seven half characters left of E in column 36 is the wall in columns 32 and 33. The cut
        // goes from row 6, above the rock over the sky, to row 19, which clears rows 10 to 14 in
        // front of the fan's room although the wall itself goes on down to row 24.
        level.stroke(70, {level.at('E', -7, -13), level.at('E', -7, 13)});
        // The way to the goal is no shaft here but a passage through the rock in columns 19 and
        // 20, rows 48 to 50. Eight to the left and two down from marker 3 is column 16 and row 49,
        // still short of that rock, so the dirt in the passage stays as the plug.
        level.stroke(150, {level.at('R'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3),
                           level.at('3', -8, 2)});
        // Straight above R in column 10, from row 10 to row 17: the whole height the cloud had at
        // the start and some way out below it.
        level.stroke(450, {level.at('R', 0, -30), level.at('R', 0, -16)}, 0.03f).holdFrames = 60;
        // Three half characters to the right of the first pass, the side the cloud came from, and
        // back up through the same rows.
        level.stroke(1000, {level.at('R', 3, -16), level.at('R', 3, -30)}, 0.03f).holdFrames = 60;
        // Cuts the plug sideways. It starts half a character past the tunnel's end, -7 against -8,
        // in ground already dug, and ends two columns right of marker 3, inside the goal's room,
        // which opens at column 21. A downward cut as in the levels before would not get through
        // the wall.
        level.stroke(1600, {level.at('3', -7, 2), level.at('3', 4, -1)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "cloud", "cloudwater", "rain", "fan"});
        return level.design();
    }

    // Rock parts the cave from the sky, so the cloud leaves it through the link between vacuum and
    // fan and not through a tunnel. The dirt on the far side forms a basin: its surface steps down
    // from row 20 on the left to row 23 at R and rises again to row 21 at the right edge. Rain
    // that lands there runs together where the tunnel begins.
    PONDLE_LEVEL(winds_04)
    {
        // A vacuum draws in a cloud that is not in front of it: the vacuum hangs from the cave's roof with bands too
        // short to reach anything, and the cloud rests in its alcove beside the cave behind a wall of dirt; once the
        // wall is dug away, only the pull of the air round the vacuum brings the cloud over into its mouth. The fan
        // it is linked to blows the cloud out along the sky to the dirt on the far side.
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
                              "##....................................##", // 10
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##.E..................................##",
                              "##....................................##", // 15
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "######################dddddddd........##", // 20
                              "######################ddddddddd......d##",
                              "######################dddddddddd....dd##",
                              "######################dddddddddddRdddd##",
                              "######################dddddddddddddddd##",
                              "######################dddddddddddddddd##", // 25
                              "######################dddddddddddAdddd##",
                              "######################dddddddddddddddd##",
                              "######################dddddddddddddddd##",
                              "######################dddddddddddddddd##",
                              "######%%%dd.........##dddddddddddddddd##", // 30
                              "######%%%dd..V......##dddddddddddddddd##",
                              "######%%%dd.........##dddddddddddddddd##",
                              "######%%%dd.........##ddddBddddddddddd##",
                              "######%%%dd.........##dddddddddddddddd##",
                              "######%%%dd.........##dddddddddddddddd##", // 35
                              "######%%%dd.........##dddddddddddddddd##",
                              "######%%%dd.........##dddddddddddddddd##",
                              "######%%%dd.........##dddddddddddddddd##",
                              "######%%%dd.........##dddddddddddddddd##",
                              "######%%%dd.........##ddddddddCddddddd##", // 40
                              "######%%%dd.........##dddddddddddddddd##",
                              "######%%%dd.........##dddddddddddddddd##",
                              "######%%%dd.........##dddddddddddddddd##",
                              "######%%%dd.........##dddddddddddddddd##",
                              "######%%%dd.........##dddddddddddddddd##", // 45
                              "######################dddd##############",
                              "######################d3dd##############",
                              "##########................##############",
                              "##########................##############",
                              "##########...........P....##############", // 50
                              "##########................##############",
                              "##########................##############",
                              "##########..G.............##############",
                              "##########................##############",
                              "###########...I..........###############", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        PlacedObject& fan = level.object("Fan", "windgenerator", "windgenerator.hs", level.at('E'));
        // The fan blows right for want of an Angle. Rows 10 to 19 of the sky hold no dirt at all,
        // so this fan needs no digging, and the wall in the cave is the one thing that holds the
        // cloud back.
        fan.properties.push_back({"WindGeneratorType", "fan"});
        PlacedObject& vacuum = level.object("Vacuum", "windgenerator", "windgenerator.hs", level.at('V'));
        vacuum.properties.push_back({"WindGeneratorType", "vacuum"});
        // Turned anticlockwise from the right, 270 degrees is straight down, so the mouth faces
        // the floor of the cave while the cloud waits to the left in columns 6 to 8. At 180 the
        // mouth would face the cloud, and the level would show something else.
        vacuum.properties.push_back({"Angle", "270"});
        vacuum.properties.push_back({"WindDistance", "4"});
        // The link goes by name: the value has to be the string given to object() as the fan's
        // name. Renaming the fan without changing this line breaks the hand-over, and the compiler
        // cannot notice.
        vacuum.properties.push_back({"ConnectedFan", "Fan"});
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // Six half characters left of V in column 13 is column 10, the half of the wall nearer the
        // vacuum. From about row 29 to row 46 the cut takes in the full height of the wall, rows
        // 30 to 45, so no stump is left for the cloud to catch on.
        level.stroke(70, {level.at('V', -6, -5), level.at('V', -6, 30)});
        // Starts at the bottom of the basin and winds down: A in column 33, B in column 26, back
        // to C in column 30, then marker 3 in column 23. It ends at row 43 and leaves the dirt of
        // the exit shaft in rows 46 and 47.
        level.stroke(150, {level.at('R'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3),
                           level.at('3', 0, -8)});
        // This starts at 600, later than in the levels before, because the cloud has to be drawn
        // out of its alcove, handed to the fan and blown across the sky first. Four half
        // characters right of R is column 35, still over the basin, and the finger goes from row
        // 11 to row 19.
        level.stroke(600, {level.at('R', 4, -24), level.at('R', 4, -8)}, 0.04f).holdFrames = 60;
        // The second pass is nearer the middle of the basin, half a character right of R, and goes
        // up from row 19 to row 11.
        level.stroke(1100, {level.at('R', 1, -8), level.at('R', 1, -24)}, 0.04f).holdFrames = 60;
        level.stroke(1700, {level.at('3', 0, -8), level.at('3', 0, 4)});
        // This is the first of these maps with a vacuum, hence the extra entry at the end of the
        // list.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "cloud", "cloudwater", "rain", "fan",
                    "vacuum"});
        return level.design();
    }

    // Water and cloud lie one above the other. The spout's chamber in columns 28 to 37 has a floor
    // of two dirt rows, and right under it the cave holds the cloud, drawn with ~ where the other
    // maps use %. Rock in row 30 closes the cave from below, so the spout's water cannot run to
    // the goal by itself: it has to travel in the cloud, through the vacuum and the fan, to the
    // room on the left.
    PONDLE_LEVEL(winds_05)
    {
        // The cloud in the cave under the spout's chamber is dry: open the chamber's floor so that it soaks up the
        // water first, and only then the vacuum's wall, or the vacuum hands a dry cloud to the fan in the sky.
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
                              "##..................########..........##", // 10
                              "##..................########....S.....##",
                              "##..................########..........##",
                              "##...............E..########..........##",
                              "##..................########..........##",
                              "##..................########..........##", // 15
                              "##..................########..........##",
                              "##..................########..........##",
                              "##..................########..........##",
                              "##...Rddddddddddddd#########..........##",
                              "##ddddddddddddddddd#########dddddddddd##", // 20
                              "##ddddddddddddddddd#########dddddddddd##",
                              "##ddddddddddddddddd#######~~~~~~~~~~~~##",
                              "##ddddddddddddddddd#######~~~~~~~~~~~~##",
                              "##dddddAddddddddddd#######~~~~~~~~~~~~##",
                              "##ddddddddddddddddd#....dd~~~~~~~~~~~~##", // 25
                              "##ddddddddddddddddd#....dd~~~~~~~~~~~~##",
                              "##ddddddddddddddddd#.V..dd~~~~~~~~~~~~##",
                              "##ddddddddddddddddd#....dd~~~~~~~~~~~~##",
                              "##ddddddddddddddddd#....dd~~~~~~~~~~~~##",
                              "##ddddddddddddddddd#####################", // 30
                              "##dddddddddddddddddddddddd##############",
                              "##dddddddddddddddddddddddd##############",
                              "##dddddddddddddBdddddddddd##############",
                              "##dddddddddddddddddddddddd##############",
                              "##dddddddddddddddddddddddd##############", // 35
                              "##dddddddddddddddddddddddd##############",
                              "##dddddddddddddddddddddddd##############",
                              "##dddddddddddddddddddddddd##############",
                              "##dddddddddddddddddddddddd##############",
                              "##dddddddddddddddddddddddd##############", // 40
                              "##ddddddddddddddddddddCddd##############",
                              "##dddddddddddddddddddddddd##############",
                              "##dddddddddddddddddddddddd##############",
                              "##dddddddddddddddddddddddd##############",
                              "##dddddddddddddddddddddddd##############", // 45
                              "######################dddd##############",
                              "######################d3dd##############",
                              "####################..............######",
                              "####################..............######",
                              "####################..........P...######", // 50
                              "####################..............######",
                              "####################..............######",
                              "####################..G...........######",
                              "####################..............######",
                              "#####################......I.....#######", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        // Besides name and place the spout takes a substance and a number; winds_08 passes 0 there
        // for a spout that an intake feeds. What comes out here lands on the chamber's dirt floor
        // in rows 20 and 21 and stays there until that is dug open.
        level.spout("Spout", level.at('S'), "water", 70);
        PlacedObject& fan = level.object("Fan", "windgenerator", "windgenerator.hs", level.at('E'));
        fan.properties.push_back({"WindGeneratorType", "fan"});
        // The fan stands in column 17, near the right end of its room, so it has to face left to
        // move the cloud over the ground where the tunnel starts.
        fan.properties.push_back({"Angle", "180"});
        PlacedObject& vacuum = level.object("Vacuum", "windgenerator", "windgenerator.hs", level.at('V'));
        vacuum.properties.push_back({"WindGeneratorType", "vacuum"});
        // Without an Angle the vacuum faces right, towards the wall in columns 24 and 25 and the
        // cloud's cave behind it. The fan it names lies in another room, with solid rock between,
        // so the link is the cloud's one way out.
        vacuum.properties.push_back({"ConnectedFan", "Fan"});
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // A sideways cut: S is in row 11, and 18 half characters down is row 20, the upper of the
        // two floor rows. It goes from column 29 to column 36, nearly the full width of the
        // chamber, so the water comes down over a broad stretch of the cloud. Starting at 300 lets
        // some water collect above the floor first.
        level.stroke(300, {level.at('S', -6, 18), level.at('S', 8, 18)});
        // The 700 between this stroke and the one at 300 is the time the cloud has to soak. Swap
        // the two or bring them close together and the cloud leaves before the water has got into
        // it. The cut goes down column 24 from row 24 to row 30 and so covers the wall's rows 25
        // to 29.
        level.stroke(1000, {level.at('V', 6, -6), level.at('V', 6, 5)});
        // The tunnel can wait until now, as there is no rain before the cloud has gone through the
        // vacuum. Down to row 30 there is rock from column 19 on, so the path has to stay left of
        // it and may swing right only below: B is at column 15 in row 33, C at column 22 in row
        // 41.
        level.stroke(1050, {level.at('R'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('C', 0, -3),
                           level.at('3', 0, -8)});
        // Four half characters left of R in column 5 is column 3. There the ground lies one row
        // lower than the dirt to the right, as row 19 is open in columns 2 to 4, so the rain
        // gathers beside R at the mouth of the tunnel.
        level.stroke(1400, {level.at('R', -4, -18), level.at('R', -4, -2)}, 0.04f).holdFrames = 60;
        // Goes back up right above R, two characters to the right of the first pass, from row 18
        // to row 10.
        level.stroke(1900, {level.at('R', 0, -2), level.at('R', 0, -18)}, 0.04f).holdFrames = 60;
        // The latest start among these levels, because soaking, hand-over and rain have to follow
        // one another here and none of them can overlap the one before.
        level.stroke(2500, {level.at('3', 0, -8), level.at('3', 0, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "cloud", "cloudwater", "rain",
                    "cloud_soaking", "spout", "fan", "vacuum"});
        return level.design();
    }

    // The sky's rock floor has one opening, the shaft in columns 18 to 27, with the stone room
    // under its dirt. Below the room lies rock, and the dirt farther down is reached through the
    // strip in columns 18 and 19; the strip on the other side, columns 26 and 27, ends on the
    // rock. The digging therefore comes in two parts, and the second must wait until the room has
    // filled.
    PONDLE_LEVEL(winds_06)
    {
        // The wind dies where it meets calm air: the fan's wind carries the cloud only as far as the calm zones, over
        // the dirt, and no farther: there its rain fills the platinum seed's stone room before it goes on down.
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
                              "##....dd%%%%%%%%%%....................##",
                              "##....dd%%%%%%%%%%.....Z..............##", // 10
                              "##.F..dd%%%%%%%%%%....................##",
                              "##....dd%%%%%%%%%%....................##",
                              "##....dd%%%%%%%%%%....................##",
                              "######dd..............................##",
                              "######dd...............Y..............##", // 15
                              "######dd..............................##",
                              "######dd..............................##",
                              "######dd..............................##",
                              "######dd..............................##",
                              "######dd..............................##", // 20
                              "##################..........############",
                              "##################..........############",
                              "##################..........############",
                              "##################..........############",
                              "##################ddddRddddd############", // 25
                              "##################dddddddddd############",
                              "##################dddddddddd############",
                              "##################dddddddddd############",
                              "##################dddddddddd############",
                              "##################dd......dd############", // 30
                              "##################dd......dd############",
                              "##################dd..Q...dd############",
                              "##################dd####################",
                              "##################dd####################",
                              "##################dddddddddd############", // 35
                              "##################dddddddddd############",
                              "##################dddddddddd############",
                              "##################dBdddddddd##........##",
                              "##################dddddddddd##........##",
                              "##################dddddddddd##......P.##", // 40
                              "##################dddddddddd##........##",
                              "##################ddddddCddd##........##",
                              "##################dddddddddd##........##",
                              "##################ddddddddddd3........##",
                              "##################dddddddddddd........##", // 45
                              "##################dddddddddd##........##",
                              "##################dddddddddd##........##",
                              "############################..........##",
                              "############################..........##",
                              "############################.G........##", // 50
                              "############################..........##",
                              "##############################..I....###",
                              "########################################",
                              "########################################",
                              "########################################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        PlacedObject& fan = level.object("Fan", "windgenerator", "windgenerator.hs", level.at('F'));
        fan.properties.push_back({"WindGeneratorType", "fan"});
        // The two zones stand one above the other in column 23, five rows apart, over the shaft.
        // The fan gets no WindDistance, so where the cloud comes to rest hangs on them. Move them
        // and the rain strokes, which are aimed from R, have to move as well.
        level.object("Calm0", "winddecayzone", "winddecayzone.hs", level.at('Z'));
        level.object("Calm1", "winddecayzone", "winddecayzone.hs", level.at('Y'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        // The extra argument gives this star its own file, star_platinum.hs; the other stars leave
        // it out. It goes with the seed_platinum entry in the list below, so the two should be
        // added or removed together.
        level.star("Star0", level.at('Q'), "star_platinum.hs");
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The wall goes from row 9 down to row 20. The cut covers rows 5 to 18 and so clears all
        // of the part in front of the fan's room, rows 9 to 13.
        level.stroke(70, {level.at('F', 7, -13), level.at('F', 7, 13)});
        // The first part of the digging ends one and a half rows above Q, just inside the top of
        // the stone room. It touches neither side strip, so the rain that comes down this hole
        // stays in the room.
        level.stroke(150, {level.at('R'), level.at('Q', 0, -3)});
        // Two half characters right of R in column 22 is column 23, straight under the calm zones.
        // The finger goes from row 9 to row 16, through the band the cloud is blown along.
        level.stroke(650, {level.at('R', 2, -32), level.at('R', 2, -18)}, 0.03f).holdFrames = 60;
        // The upward pass is one and a half characters to the left of the first, on the side the
        // cloud came from.
        level.stroke(1200, {level.at('R', -1, -18), level.at('R', -1, -32)}, 0.03f).holdFrames = 60;
        // The second part starts after both rain passes. Five half characters left of Q in column
        // 22 is about column 19, in the strip beside the room; from there the path goes down past
        // the rock in rows 33 and 34 and on to B and C. Dug before the rain, it would drain the
        // room as it filled. The path stops at column 26, so the passage to the goal stays shut.
        level.stroke(1750, {level.at('Q', -5, -1), level.at('Q', -7, 4), level.at('B', 0, -3), level.at('C', 0, -3),
                            level.at('3', -6, 1)});
        // The exit is a sideways one, as in winds_03: from column 26 through the passage in
        // columns 28 and 29 and into the goal's room at column 30. It follows the stroke before it
        // by just 200, since the rain is already down and the water only has to run along the new
        // tunnel.
        level.stroke(1950, {level.at('3', -5, 2), level.at('3', 4, 0)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "cloud", "cloudwater", "rain", "fan",
                    "decay_zone", "seed_platinum"});
        return level.design();
    }

    // The ground is that of winds_06 turned round: the wind comes from the right, and the way down
    // past the stone room is the right strip, columns 24 and 25, while the left one ends on rock.
    // The rock in column 15 keeps the vacuum's cave apart from this ground, so the cloud cannot be
    // rained out from there and has to go up through the link.
    PONDLE_LEVEL(winds_07)
    {
        // The vacuum hands the cloud to the fan across the sky, and the calm zones stop it over the only dirt: its rain
        // must first fill the platinum seed's stone room before it goes on down.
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
                              "##....................................##", // 10
                              "##....................................##",
                              "##....................................##",
                              "##..........................Z.........##",
                              "##....................................##",
                              "##.................................E..##", // 15
                              "##....................................##",
                              "##....................................##",
                              "##..........................Y.........##",
                              "##....................................##",
                              "##....................................##", // 20
                              "##....................................##",
                              "##....................................##",
                              "################ddddRddddd##############",
                              "################dddddddddd##############",
                              "################dddddddddd##############", // 25
                              "########.......#dddddddddd##############",
                              "########%%%%%%%#dddddddddd##############",
                              "########%%%%%%%#dddddddddd##############",
                              "######dd%%%%%%%#dd......dd##############",
                              "##....dd%%%%%%%#dd......dd##############", // 30
                              "##....dd%%%%%%%#dd...Q..dd##############",
                              "##....dd%%%%%%%#########dd##############",
                              "##....dd%%%%%%%#########dd##############",
                              "##....dd%%%%%%%#dddddddddd##############",
                              "##.V..dd%%%%%%%#dddddddddd##############", // 35
                              "##....dd%%%%%%%#dddddddddd##############",
                              "##....dd%%%%%%%#dddddddddd##############",
                              "##....dd%%%%%%%#ddddddddBd##############",
                              "######dd%%%%%%%#dddddddddd##############",
                              "########%%%%%%%#dddddddddd##############", // 40
                              "########%%%%%%%#dddddddddd##############",
                              "########.......#dddCdddddd##############",
                              "################dddddddddd##############",
                              "################dddddddddd##############",
                              "################dddddddddd##############", // 45
                              "################dddd####################",
                              "################d3dd####################",
                              "##..................####################",
                              "##..................####################",
                              "##......P...........####################", // 50
                              "##..................####################",
                              "##..................####################",
                              "##.G................####################",
                              "##..................####################",
                              "###...........I...######################", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        PlacedObject& fan = level.object("Fan", "windgenerator", "windgenerator.hs", level.at('E'));
        fan.properties.push_back({"WindGeneratorType", "fan"});
        // Blows left from column 35 across an open sky; there is no dirt in rows 10 to 22 to dig
        // away first.
        fan.properties.push_back({"Angle", "180"});
        PlacedObject& vacuum = level.object("Vacuum", "windgenerator", "windgenerator.hs", level.at('V'));
        vacuum.properties.push_back({"WindGeneratorType", "vacuum"});
        vacuum.properties.push_back({"ConnectedFan", "Fan"});
        // The zones stand in column 28, on the fan's side of the dirt in columns 16 to 25, so the
        // wind meets calm air before it gets to the dirt. In winds_06 they stand over the shaft
        // itself. The rain strokes look for the cloud around columns 20 to 22, so zones and
        // strokes need to be changed together.
        level.object("Calm0", "winddecayzone", "winddecayzone.hs", level.at('Z'));
        level.object("Calm1", "winddecayzone", "winddecayzone.hs", level.at('Y'));
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('Q'), "star_platinum.hs");
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // V is in row 35, so -12 to 9 runs from about row 29 to row 40 and takes in the whole wall
        // in columns 6 and 7, rows 29 to 39. That puts the cloud straight before the mouth of the
        // vacuum, which faces right.
        level.stroke(70, {level.at('V', 7, -12), level.at('V', 7, 9)});
        // Goes from the surface into the stone room and no farther. The rock in rows 32 and 33 is
        // the room's floor, and with both side strips left standing the water cannot get past it.
        level.stroke(150, {level.at('R'), level.at('Q', 0, -3)});
        // By 700 the cloud has to have been drawn in, handed over and blown from the fan to the
        // dirt. The finger goes from row 11 to row 20 right above R and ends three rows over the
        // ground.
        level.stroke(700, {level.at('R', 0, -24), level.at('R', 0, -6)}, 0.04f).holdFrames = 60;
        // The upward pass lies one and a half characters to the right, towards the fan.
        level.stroke(1200, {level.at('R', 3, -6), level.at('R', 3, -24)}, 0.04f).holdFrames = 60;
        // Opens the room on its right side once the rain passes have started their work. Five half
        // characters right of Q in column 21 is at the room's right edge, and seven is in the
        // strip; from there the path drops past the rock, then swings left by B in column 24 and C
        // in column 19 to marker 3 in column 17. The point in the strip matters: a straight line
        // from the room to B would run into the rock floor.
        level.stroke(1700, {level.at('Q', 5, -1), level.at('Q', 7, 4), level.at('B', 0, -3), level.at('C', 0, -3),
                            level.at('3', 0, -8)});
        // Takes up the tunnel at row 43 and cuts the shaft in columns 16 to 19 down into the
        // goal's room, which begins at row 48.
        level.stroke(1900, {level.at('3', 0, -8), level.at('3', 0, 4)});
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "cloud", "cloudwater", "rain", "fan",
                    "vacuum", "decay_zone", "seed_platinum"});
        return level.design();
    }

    // Two pieces of ground lie one above the other, with solid rock in rows 32 and 33 between
    // them. The upper one catches the rain and holds the intake, the lower one holds the stars and
    // the way to the goal. No digging can join them, so the water crosses by the link from intake
    // to spout, and each piece gets a tunnel of its own.
    PONDLE_LEVEL(winds_08)
    {
        // Everything the wind does at once: the vacuum hands the cloud to the fan, the calm zones stop it over the
        // intake, and the intake's water comes out of the spout in the closed ground below, where the seeds and the
        // goal are.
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
                              "##....................................##", // 10
                              "##....................................##",
                              "##....................................##",
                              "##...........Z........................##",
                              "##....................................##",
                              "##..E.................................##", // 15
                              "##....................................##",
                              "##....................................##",
                              "##...........Y........................##",
                              "##....................................##",
                              "##....................................##", // 20
                              "##....................................##",
                              "##....................................##",
                              "##############dddddRdddd################",
                              "##############dddddddddd################",
                              "##############dddddddddd################", // 25
                              "##############dddddddddd#.......########",
                              "##############dddddddddd#%%%%%%%########",
                              "##############dddddddddd#%%%%%%%########",
                              "##############dddddddddd#%%%%%%%dd######",
                              "##############ddddKddddd#%%%%%%%dd....##", // 30
                              "##############dddddddddd#%%%%%%%dd....##",
                              "#########################%%%%%%%dd....##",
                              "#########################%%%%%%%dd....##",
                              "##d.S..ddddddddddddddddd#%%%%%%%dd....##",
                              "##d....ddddddddddddddddd#%%%%%%%dd..V.##", // 35
                              "##d....ddddddddddddddddd#%%%%%%%dd....##",
                              "##dddddddddddddddddddddd#%%%%%%%dd....##",
                              "##dddddddddddddddddddddd#%%%%%%%dd....##",
                              "##dddddAdddddddddddddddd#%%%%%%%dd######",
                              "##dddddddddddddddddddddd#%%%%%%%########", // 40
                              "##ddddddddddBddddddddddd#%%%%%%%########",
                              "##dddddddddddddddddddddd#.......########",
                              "##dddddddddddddddCdddddd################",
                              "##dddddddddddddddddddddd################",
                              "##dddddddddddddddddddddd################", // 45
                              "####################dddd################",
                              "####################dd3d################",
                              "##################..................####",
                              "##################..................####",
                              "##################................G.####", // 50
                              "##################..................####",
                              "##################........P.........####",
                              "##################..................####",
                              "##################..................####",
                              "###################.............I..#####", // 55
                              "########################################",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        PlacedObject& fan = level.object("Fan", "windgenerator", "windgenerator.hs", level.at('E'));
        fan.properties.push_back({"WindGeneratorType", "fan"});
        PlacedObject& vacuum = level.object("Vacuum", "windgenerator", "windgenerator.hs", level.at('V'));
        vacuum.properties.push_back({"WindGeneratorType", "vacuum"});
        // The vacuum is to the right of its cloud here, so it has to be turned to face left. The
        // fan is at the left edge of the sky and blows right without an Angle.
        vacuum.properties.push_back({"Angle", "180"});
        vacuum.properties.push_back({"ConnectedFan", "Fan"});
        // Both zones are in column 13, one column before the dirt begins, again on the side the
        // wind comes from. The cloud has to stop over columns 14 to 23, since rock lies on both
        // sides of them.
        level.object("Calm0", "winddecayzone", "winddecayzone.hs", level.at('Z'));
        level.object("Calm1", "winddecayzone", "winddecayzone.hs", level.at('Y'));
        // The number is 0 where winds_05 passes 70, as this spout's water comes from the intake. S
        // lies in a small open pocket, columns 3 to 6 and rows 34 to 36, where the lower tunnel
        // starts.
        level.spout("Spout", level.at('S'), "water", 0);
        // The intake has the object type spout but its own file, intake.hs, so it is placed with
        // object() and not with spout().
        PlacedObject& intake = level.object("Intake", "spout", "intake.hs", level.at('K'));
        // Another link by name: the value has to match the name given to level.spout() above, or
        // the rain that reaches the intake has no way into the lower ground.
        intake.properties.push_back({"ConnectedSpout0", "Spout"});
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        // The mirror image of winds_07: seven half characters left of V in column 36 is the wall
        // in columns 32 and 33, and the cut again covers its rows 29 to 39.
        level.stroke(70, {level.at('V', -7, -12), level.at('V', -7, 9)});
        // The upper tunnel is short, from R to one and a half rows above the intake at K, and
        // leads the rain down to it. Nothing more is dug in this ground, so the water has no side
        // way to lose itself in.
        level.stroke(150, {level.at('R'), level.at('K', 0, -3)});
        // The lower tunnel starts in the spout's pocket and passes two rows above each star, -4
        // where the other levels use -3. The stars lie just two rows apart, in rows 39, 41 and 43,
        // so the path is rather flat: from A to C it drops four rows over ten columns. It ends at
        // about row 42, above the plug.
        level.stroke(200, {level.at('S', 0, 3), level.at('A', 0, -4), level.at('B', 0, -4), level.at('C', 0, -4),
                           level.at('3', 0, -9)});
        // Straight above R in column 19, from row 12 to row 20, three rows short of the ground.
        level.stroke(700, {level.at('R', 0, -22), level.at('R', 0, -6)}, 0.04f).holdFrames = 60;
        level.stroke(1200, {level.at('R', -3, -6), level.at('R', -3, -22)}, 0.04f).holdFrames = 60;
        // A third pass, which the other levels do without. At 0, -3 and 2 half characters from R
        // the three go through different strips of the cloud, at about columns 19, 17 and 20.
        level.stroke(1700, {level.at('R', 2, -22), level.at('R', 2, -6)}, 0.04f).holdFrames = 60;
        // The water has a long way here: down to the intake, out of the spout and along the whole
        // lower tunnel. The 550 since the start of the last rain pass lets it gather before the
        // dirt in rows 46 and 47 is cut.
        level.stroke(2250, {level.at('3', 0, -9), level.at('3', 0, 4)});
        // The list has linked_spout for the intake and its spout, where winds_05 has the plain
        // spout entry.
        level.uses({"water", "dirt", "seed_water", "generator", "door", "rock", "cloud", "cloudwater", "rain", "fan",
                    "vacuum", "decay_zone", "linked_spout"});
        return level.design();
    }
} // namespace PondleContent
