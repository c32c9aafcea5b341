// Ember Steps, the second pack of Pondle's storyline: steam, coal and ice turn the water into one another.
#include "LevelCatalogue.h"
#include "LevelSketch.h"

namespace PondleContent
{
    PONDLE_LEVEL(flames_01, "Steam Rising", "La vapeur monte", "Vapore che sale", "Dampf steigt auf", "El vapor sube",
                 "立ちのぼる湯気", "蒸汽升腾", "蒸汽升騰", "Пар поднимается", "피어오르는 증기", "Vapor subindo")
    {
        // Steam rises where water falls: dig up from the steam spout to the goal above.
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
                              "##################..I..#################", // 10
                              "###############...........##############",
                              "############.................###########",
                              "#########.......................########",
                              "##......G......................P......##",
                              "##....................................##", // 15
                              "##....................................##",
                              "##################dddd##################",
                              "##################d2dd##################",
                              "##################dddd##################",
                              "##dddddddddddddddddddddddddddddddddddd##", // 20
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 25
                              "##ddddddddddddddddCddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 30
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddBdddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 35
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 40
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddAdddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 45
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddd.....1.....dddddddddddd##",
                              "##ddddddddddddd...........dddddddddddd##",
                              "##ddddddddddddd...........dddddddddddd##", // 50
                              "##ddddddddddddd...........dddddddddddd##",
                              "##ddddddddddddd...........dddddddddddd##",
                              "##ddddddddddddd.....S.....dddddddddddd##",
                              "##ddddddddddddd...........dddddddddddd##",
                              "##ddddddddddddd...........dddddddddddd##", // 55
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        level.spout("Spout", level.at('S'), "steam", 60).properties.push_back({"Angle", "180"});
        level.goal("Goal", level.at('I'), level.at('G'), "steam", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'), "star_steam.hs");
        level.star("Star1", level.at('B'), "star_steam.hs");
        level.star("Star2", level.at('C'), "star_steam.hs");
        level.stroke(70, {level.at('1'), level.at('A', 0, 10), level.at('A', 0, 4), level.at('B', 0, 8), level.at('B', 0, 4),
        level.at('C', 0, 8), level.at('C', 0, 4), level.at('2', 0, 8)});
        level.stroke(400, {level.at('2', 0, 8), level.at('2', 0, -4)});
        level.uses({"steam", "seed_steam"});
        return level.design();
    }

    PONDLE_LEVEL(flames_02, "Hot Coals", "Braises", "Carboni ardenti", "Heiße Kohlen", "Brasas", "熱い炭", "炽热煤块",
                 "熾熱煤塊", "Горячие угли", "뜨거운 석탄", "Brasas quentes")
    {
        // Coal boils the water that reaches it: the steam goes up to the goal.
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
                              "###########################..I..########", // 10
                              "########################...........#####",
                              "#####################.................##",
                              "##################....................##",
                              "##......G..........P..................##",
                              "##....................................##", // 15
                              "##....................................##",
                              "###########################dddd#########",
                              "###########################d2dd#########",
                              "###########################dddd#########",
                              "##dddddddddddddddddddddddddddddddddddd##", // 20
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddwwwwwwwwwddddddddddddddddddddddddd##",
                              "##ddwwwwwwwwwddddddddddddddddddddddddd##",
                              "##ddwwwwwwwwwddddddddddddddddddddddddd##",
                              "##ddwwwwwwwwwddddddddddddddddddddddddd##", // 25
                              "##ddwwwwwwwwwddddddddddddddddddddddddd##",
                              "##ddwwwwwwwwwddddddddddddddddddddddddd##",
                              "##dddddd1ddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddddddddddddddCddddddddddd##", // 30
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 35
                              "##dddddddAdddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 40
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddddddddddddddddddBddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 45
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddd4ddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddddddd3dddddddddddddddddd##",
                              "##ddddddddddddcccccccccccddddddddddddd##", // 50
                              "##ddddddddddddcccccccccccddddddddddddd##",
                              "##ddddddddddddcccccccccccddddddddddddd##",
                              "##ddddddddddddcccccccccccddddddddddddd##",
                              "##ddddddddddd#############dddddddddddd##",
                              "##ddddddddddd#############dddddddddddd##", // 55
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "########################################",
                              "########################################",
                          },
                          "canyon");
        level.goal("Goal", level.at('I'), level.at('G'), "steam", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'), "star_steam.hs");
        level.star("Star2", level.at('C'), "star_steam.hs");
        level.stroke(70, {level.at('1'), level.at('A', 0, -3), level.at('3')});
        level.stroke(100, {level.at('3', 2, 0), level.at('4'), level.at('B', 0, 3), level.at('C', 0, 3), level.at('2', 0, 8)});
        level.stroke(500, {level.at('2', 0, 8), level.at('2', 0, -4)});
        level.uses({"coal", "boiling"});
        return level.design();
    }

    PONDLE_LEVEL(flames_03, "Cold Snap", "Coup de froid", "Colpo di freddo", "Kälteeinbruch", "Ola de frío",
                 "ひやりと冷えて", "骤然变冷", "驟然變冷", "Резкий холод", "갑작스런 추위", "Frio repentino")
    {
        // Ice turns the steam that touches it back into water, which falls to the goal.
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
                              "##dddddd####################iiiiii##dd##", // 10
                              "##dddddd####################......##dd##",
                              "##dddddd############..............##dd##",
                              "##dddddd######....................##dd##",
                              "##dddddd..........................##dd##",
                              "##dddddd..........................##dd##", // 15
                              "##dddddd..........................##dd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddd3ddddddddddddddddd5ddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 20
                              "##ddddddddddBddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 25
                              "##ddddddddddddddddddddddddddddCddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddAddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 30
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 35
                              "##d....1....ddddddddddddddddd4dddddddd##",
                              "##d.........dddddddddddddddddddddddddd##",
                              "##d.........dddddddddddddddddddddddddd##",
                              "##d.........dddddddddddddddddddddddddd##",
                              "##d.........dddddddddddddddddddddddddd##", // 40
                              "##d....S....dddddddddddddddddddddddddd##",
                              "##d.........dddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 45
                              "############################dddd########",
                              "############################d2dd########",
                              "##....................................##",
                              "##....................................##",
                              "##....................................##", // 50
                              "##....................................##",
                              "##......P.............................##",
                              "##..................G.................##",
                              "##....................................##",
                              "##............................I.......##", // 55
                              "##....................................##",
                              "########################################",
                              "########################################",
                              "########################################",
                          },
                          "snow");
        level.spout("Spout", level.at('S'), "steam", 80).properties.push_back({"Angle", "180"});
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'), "star_steam.hs");
        level.star("Star1", level.at('B'), "star_steam.hs");
        level.star("Star2", level.at('C'));
        level.stroke(70, {level.at('1'), level.at('A', 0, 8), level.at('A', 0, 4), level.at('B', 0, 8), level.at('B', 0, 4),
        level.at('3'), level.at('5')});
        level.stroke(120, {level.at('5'), level.at('C', 0, -3), level.at('4'), level.at('2', 0, -8)});
        level.stroke(900, {level.at('2', 0, -8), level.at('2', 0, 4)});
        level.uses({"steam", "seed_steam", "ice", "condensing", "water", "seed_water", "dirt", "generator", "door"});
        return level.design();
    }

    PONDLE_LEVEL(flames_04, "Frozen Pond", "Étang gelé", "Stagno gelato", "Gefrorener Teich", "Estanque helado",
                 "凍った池", "冰冻池塘", "冰凍池塘", "Замёрзший пруд", "얼어붙은 연못", "Lagoa congelada")
    {
        // Water that comes to rest on ice freezes, and all the water joined to it: lead it round the frozen pond.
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
                              "##dddddddddddddwwwwwwwwwwwdddddddddddd##",
                              "##dddddddddddddwwwwwwwwwwwdddddddddddd##",
                              "##dddddddddddddwwwwwwwwwwwdddddddddddd##",
                              "##dddddddddddddwwwwwwwwwwwdddddddddddd##", // 15
                              "##dddddddddddddwwwwwwwwwwwdddddddddddd##",
                              "##dddddddddddddwwwwwwwwwwwdddddddddddd##",
                              "##dddddddddddddddddd1ddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddd3ddddddddddddddddddddddddd##", // 20
                              "##dddddddddddddddddddddddddd4ddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddAddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 25
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddii.........iiddddddddddd##",
                              "##ddddddddddddii.........iiddddddddddd##",
                              "##ddddddddddddii.........iiddddddddddd##",
                              "##ddddddddddddiiiiiiiiiiiiiddddBdddddd##", // 30
                              "##ddddddddddddiiiiiiiiiiiiiddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##", // 35
                              "##ddddddddddddddddddddddddd5dddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##dddddddddddddddddddddddddddddddddddd##",
                              "##ddddddddddddCddddddddddddddddddddddd##", // 40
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
                          "snow");
        level.goal("Goal", level.at('I'), level.at('G'), "water", 0);
        level.portal("GoalPortal", level.at('P'));
        level.star("Star0", level.at('A'));
        level.star("Star1", level.at('B'));
        level.star("Star2", level.at('C'));
        level.stroke(70, {level.at('1', -2, 0), level.at('3'), level.at('A', 0, -3), level.at('C', 0, -3), level.at('2', -2, -8)});
        level.stroke(100, {level.at('1', 2, 0), level.at('4'), level.at('B', 0, -3), level.at('5'), level.at('2', 2, -8)});
        level.stroke(600, {level.at('2', 0, -8), level.at('2', 0, 4)});
        level.uses({"ice", "freezing", "water", "seed_water", "dirt", "generator", "door"});
        return level.design();
    }
} // namespace PondleContent
