// exp
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    PONDLE_LEVEL(mire_01, "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X")
    {
        // exp
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "##....................................##",
                              "##....................................##", // 5
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 10
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddwwwwwwwwwdddddddddddwwwwwwwwwddddd##",
                              "##ddwwwwwwwwwdddddddddddwwwwwwwwwddddd##",
                              "##ddwwwwwwwwwdddddddddddwwwwwwwwwddddd##",
                              "##ddwwwwwwwwwdddddddddddwwwwwwwwwddddd##", // 15
                              "##ddwwwwwwwwwdddddddddddwwwwwwwwwddddd##",
                              "##dddddd1ddddddddddddddddddd3ddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##.................dd.................##",
                              "##.................dd.................##", // 20
                              "##.................dd.................##",
                              "##aaa..............dd###..............##",
                              "##aaaa.............dd####.............##",
                              "##aaaaa............dd#####............##",
                              "##aaaaaa...........dd######...........##", // 25
                              "##aaaaaaa..........dd#######..........##",
                              "##aaaaaaaa.........dd########.........##",
                              "##aaaaaaaaa........dd#########........##",
                              "##aaaaaaaaaa.......dd##########.......##",
                              "##aaaaaaaaaaa......dd###########......##", // 30
                              "##aaaaaaaaaaaa.....dd############.....##",
                              "##aaaaaaaaaaaaa....dd#############....##",
                              "##aaaaaaaaaaaaaa...dd##############...##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 35
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 40
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 45
                              "##################dddd##################",
                              "##################d2dd##################",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##", // 50
                              "##....................................##",
                              "##.............................P......##",
                              "##......G.............................##",
                              "##....................................##",
                              "##..................I.................##", // 55
                              "##....................................##",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "tarbo_beach");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.stroke(70, {level.at('1'), level.at('1', 0, 3)});
        level.stroke(70, {level.at('3'), level.at('3', 0, 3)});
        level.uses({"algae"});
        return level.design();
    }

    PONDLE_LEVEL(mire_02, "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X")
    {
        // exp
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "##....................................##",
                              "##....................................##", // 5
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 10
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddwwwwwwwwwwwdddddddddxxxxxxxxxxxddd##",
                              "##ddwwwwwwwwwwwdddddddddxxxxxxxxxxxddd##",
                              "##ddwwwwwwwwwwwdddddddddxxxxxxxxxxxddd##",
                              "##ddwwwwwwwwwwwdddddddddxxxxxxxxxxxddd##", // 15
                              "##ddwwwwwwwwwwwdddddddddxxxxxxxxxxxddd##",
                              "##ddwwwwwwwwwwwdddddddddxxxxxxxxxxxddd##",
                              "##ddddddd1ddddddddddddddddddd3dddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 20
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddTdddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 25
                              "##dddddddddddddddddddddddddddCdddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 30
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddAddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 35
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddddddddBddddddddddddddddd##", // 40
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 45
                              "##################dddd##################",
                              "##################d2dd##################",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##", // 50
                              "##....................................##",
                              "##.............................P......##",
                              "##......G.............................##",
                              "##....................................##",
                              "##..................I.................##", // 55
                              "##....................................##",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "tarbo_beach");
        level.goal("Goal", level.at('I'), level.at('G'), "acidwater", 0);
        level.portal("GoalPortal", level.at('P'));
        level.object("Toad", "toadstool", "toadstool.hs", level.at('T'));
        level.star("Star0", level.at('A'), "tarbo_star.hs");
        level.star("Star1", level.at('B'), "tarbo_star.hs");
        level.star("Star2", level.at('C'), "tarbo_star.hs");
        level.stroke(70, {level.at('1'), level.at('T'), level.at('A', 0, -3), level.at('B', 0, -3), level.at('2', 0, -8)});
        level.stroke(400, {level.at('3'), level.at('C', 0, -3)});
        level.stroke(700, {level.at('2', 0, -8), level.at('2', 0, 4)});
        level.uses({"toadstool"});
        return level.design();
    }

    PONDLE_LEVEL(mire_03, "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X")
    {
        // exp
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "##....................................##",
                              "##....................................##", // 5
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 10
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddwwwwwwwwwwwdddddddddwwwwwwwwwwwddd##",
                              "##ddwwwwwwwwwwwdddddddddwwwwwwwwwwwddd##",
                              "##ddwwwwwwwwwwwdddddddddwwwwwwwwwwwddd##",
                              "##ddwwwwwwwwwwwdddddddddwwwwwwwwwwwddd##", // 15
                              "##ddwwwwwwwwwwwdddddddddwwwwwwwwwwwddd##",
                              "##ddwwwwwwwwwwwdddddddddwwwwwwwwwwwddd##",
                              "##ddddddd1dddddddddddddd.....K.....ddd##",
                              "##dddddddddddddddddddddd...........ddd##",
                              "##dddddddddddddddddddd#####.....#####d##", // 20
                              "##dddddddddddddddddddd#####.....#####d##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddddddddddddddddd3dddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 25
                              "##dddddddSdddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 30
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 35
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 40
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 45
                              "##################dddd##################",
                              "##################d2dd##################",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##", // 50
                              "##....................................##",
                              "##.............................P......##",
                              "##......G.............................##",
                              "##....................................##",
                              "##..................I.................##", // 55
                              "##....................................##",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "tarbo_beach");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        PlacedObject& sw = level.object("Switch", "switch", "switch.hs", level.at('S'));
        sw.properties.push_back({"ConnectedObject0", "Gate"});
        PlacedObject& gate = level.object("Gate", "", "gate.hs", level.at('K', 0, 3));
        gate.properties.insert(gate.properties.end(), {{"PathPos0", "0 0"}, {"PathPos1", "14 0"}, {"MotorMoveSpeed", "8"}});
        level.stroke(70, {level.at('1'), level.at('S', 0, -8)});
        level.stroke(700, {level.at('3'), level.at('2', 0, -8)});
        level.uses({"switch", "gate"});
        return level.design();
    }

    PONDLE_LEVEL(mire_04, "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X")
    {
        // exp
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "##....................................##",
                              "##....................................##", // 5
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 10
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddwwwwwwwwwwwddddddddddddddddddddddd##",
                              "##ddwwwwwwwwwwwddddddddddddddddddddddd##",
                              "##ddwwwwwwwwwwwddddddddddddddddddddddd##",
                              "##ddwwwwwwwwwwwddddddddddddddddddddddd##", // 15
                              "##ddwwwwwwwwwwwddddddddddddddddddddddd##",
                              "##ddwwwwwwwwwwwddddddddddddddddddddddd##",
                              "##ddddddd1dddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddddddddddddddddddOddddddd##", // 20
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddd.............d##",
                              "##dddddddddddddddddddddd.............d##",
                              "##dddddddddddddddddddddd.............d##",
                              "##dddddddddddddddddddddd.............d##", // 25
                              "##dddddddNdddddddddddddd.............d##",
                              "##dddddddddddddddddddddd.............d##",
                              "##dddddddddddddddddddddd.............d##",
                              "##dddddddddddddddddddddd.............d##",
                              "##dddddddddddddddddddddd.............d##", // 30
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddd3ddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 35
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 40
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 45
                              "##################dddd##################",
                              "##################d2dd##################",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##", // 50
                              "##....................................##",
                              "##.............................P......##",
                              "##......G.............................##",
                              "##....................................##",
                              "##..................I.................##", // 55
                              "##....................................##",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "tarbo_beach");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        PlacedObject& in = level.object("In", "spout", "intake.hs", level.at('N'));
        in.properties.push_back({"ConnectedSpout0", "Out"});
        PlacedObject& out = level.object("Out", "spout", "broken_pipe.hs", level.at('O'));
        out.properties.push_back({"NumberParticles", "0"});
        PlacedObject& pipe = level.object("Pipe", "pipe", "pipe.hs", level.at('N'));
        pipe.properties.push_back({"PathPoints", "0 0,0 -12,42 -12,42 -6"});
        level.stroke(70, {level.at('1'), level.at('N', 0, -3)});
        level.stroke(700, {level.at('3'), level.at('2', 0, -8)});
        level.uses({"pipe", "broken_pipe"});
        return level.design();
    }

    PONDLE_LEVEL(mire_05, "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X")
    {
        // exp
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "##....................................##",
                              "##....................................##", // 5
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 10
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dwwwwwwwwwdddddddddddddddddddddddddd##",
                              "##dwwwwwwwwwdddddddddddddddddddddddddd##",
                              "##dwwwwwwwwwdddddddddddddddddddddddddd##",
                              "##dwwwwwwwwwdddddddddddddddddddddddddd##", // 15
                              "##dwwwwwwwwwdddddddddddddddddddddddddd##",
                              "##dwwwwwwwwwdddddddddddddddddddddddddd##",
                              "##ddddd1dddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 20
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddL..............ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddd...............ddd3ddddddd##",
                              "##dddddddddd...............ddddddddddd##", // 25
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##", // 30
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##", // 35
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##", // 40
                              "##dddddddddd.......D.......ddddddddddd##",
                              "##dddddddddd...............ddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 45
                              "##################dddd##################",
                              "##################d2dd##################",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##", // 50
                              "##....................................##",
                              "##.............................P......##",
                              "##......G.............................##",
                              "##....................................##",
                              "##..................I.................##", // 55
                              "##....................................##",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "tarbo_beach");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.drain("Drain", level.at('D'));
        PlacedObject& plant = level.object("Plant", "plant", "plant.hs", level.at('L'));
        plant.properties.insert(plant.properties.end(), {{"Angle", "-90"}, {"MaxLength", "12"}});
        level.stroke(70, {level.at('1'), level.at('1', 0, 6), level.at('L', -4, -1)});
        level.stroke(700, {level.at('3'), level.at('2', 0, -8)});
        level.uses({"plant"});
        return level.design();
    }

    PONDLE_LEVEL(mire_06, "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X")
    {
        // exp
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "##....................................##",
                              "##....................................##", // 5
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 10
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddwwwwwwwddddddddddddddddd##",
                              "##ddddddddddddwwwwwwwddddddddddddddddd##",
                              "##ddddddddddddwwwwwwwddddddddddddddddd##",
                              "##ddddddddddddddd1dddddddddddddddddddd##", // 15
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##", // 20
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...A.......ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##", // 25
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd.......B...ddddddddddddddd##", // 30
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##", // 35
                              "##dddddddddd....C......ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##", // 40
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 45
                              "##################dddd##################",
                              "##################d2dd##################",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##", // 50
                              "##....................................##",
                              "##.............................P......##",
                              "##......G.............................##",
                              "##....................................##",
                              "##..................I.................##", // 55
                              "##....................................##",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "tarbo_beach");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'), "star.hs");
        level.star("Star1", level.at('B'), "star.hs");
        level.star("Star2", level.at('C'), "star.hs");
        level.stroke(70, {level.at('1'), level.at('1', 0, 6)});
        level.uses({"seed_sponge"});
        return level.design();
    }

    PONDLE_LEVEL(mire_07, "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X")
    {
        // exp
        LevelSketch level(record,
                          {
                              "........................................", // 0
                              "........................................",
                              "........................................",
                              "........................................",
                              "##....................................##",
                              "##....................................##", // 5
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 10
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddwwwwwwwddddddddddddddddd##",
                              "##ddddddddddddwwwwwwwddddddddddddddddd##",
                              "##ddddddddddddwwwwwwwddddddddddddddddd##",
                              "##ddddddddddddddd1dddddddddddddddddddd##", // 15
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##", // 20
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...A.......ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##", // 25
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd.......B...ddddddddddddddd##", // 30
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##", // 35
                              "##dddddddddd....C......ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##", // 40
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddd...........ddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 45
                              "##################dddd##################",
                              "##################d2dd##################",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##", // 50
                              "##....................................##",
                              "##.............................P......##",
                              "##......G.............................##",
                              "##....................................##",
                              "##..................I.................##", // 55
                              "##....................................##",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "tarbo_beach");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'), "star_sponge.hs");
        level.star("Star1", level.at('B'), "star_sponge.hs");
        level.star("Star2", level.at('C'), "star_sponge.hs");
        level.stroke(70, {level.at('1'), level.at('1', 0, 6)});
        level.uses({"seed_sponge"});
        return level.design();
    }
} // namespace PondleContent
