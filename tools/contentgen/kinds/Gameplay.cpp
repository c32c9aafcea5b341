// What the gameplay screen reads beside the levels: the level it opens when it is given none, the portal
// settings of every level pack (how the results portal moves in each transition, and what the results
// character plays), and that character (its picture, sprite, skeleton, animations and actor description).
#include <string>
#include <vector>

#include "Art.h"
#include "Atlas.h"
#include "CharacterFiles.h"
#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "LevelDesign.h"

namespace PondleContent
{
    namespace
    {
        const char* const kDefaultLevel = "/Pondle/Levels/test";
        const char* const kPortalSettings = "/Pondle/Data/Portal.xml";
        const char* const kResultsAtlas = "Results_character_atlas";

        // The results character greets the portal, idles (rocking, over and over), cheers or shakes its head at
        // the level's end, and on the results plays its gag (a two-second rock with a pop) and a bow.
        CharacterFiles resultsCharacter()
        {
            CharacterFiles character;
            character.skeleton = "/Pondle/Skeletons/RSLPortal00_results.skeleton";
            character.description = "/Pondle/Animations/RSLPortal00_RSLPortal00.xml";
            character.animations = "/Pondle/Animations/RSLPortal00.ani";
            character.sprite = std::string(kSpritesFolder) + "results_character.sprite";
            character.atlas = std::string(kTexturesFolder) + kResultsAtlas + ".imagelist";
            character.frame = "results_character.png";
            character.scenes = {"main"};
            character.groups = {{"Group_Idle", "Group_Idle"}, {"Group_Intro", "Group_Idle"},
                                {"Group_Tapped", "Group_Idle"}, {"Group_Outcome", ""}, {"Group_Gag", ""}};
            character.animationList = {
                {"intro", "pop", "Group_Intro", "", "zero_to_one_with_bounce.xml"},
                {"replayIntro", "pop", "Group_Intro", "", "zero_to_one_with_bounce.xml"},
                {"idle", "rock", "Group_Idle", "rocking_curve.xml", ""},
                {"tapped", "pulse", "Group_Tapped", "", "pulse.xml"},
                {"success", "cheer", "Group_Outcome", "test_curve_1.xml", "pulse.xml"},
                {"failNoLiquid", "shake", "Group_Outcome", "test_curve_1.xml", ""},
                {"failWrongLiquid", "shake", "Group_Outcome", "test_curve_1.xml", ""},
                {"resultsGag", "gag", "Group_Gag", "rocking_curve.xml", "StarScaleCurve.xml"},
                {"resultsPostGag", "pulse", "Group_Gag", "", "pulse.xml"},
                {"resultsIdle", "rock", "Group_Idle", "rocking_curve.xml", ""},
                {"resultsTapped", "pulse", "Group_Tapped", "", "pulse.xml"},
            };
            return character;
        }

        bool writeResultsCharacter(ContentTree& tree)
        {
            Atlas atlas(std::string(kTexturesFolder) + kResultsAtlas + ".imagelist",
                        std::string(kTexturesFolder) + kResultsAtlas + ".png");
            atlas.add("results_character.png", Art::creature(160, Palette::kPetal, false));
            const bool pictured = atlas.write(tree);
            return writeCharacter(tree, resultsCharacter()) && pictured;
        }

        std::string key(const char* element, const char* id, const std::string& value)
        {
            return std::string("          <") + element + " id=\"" + id + "\" value=\"" + value + "\"/>\n";
        }

        // One transition with the keys the floating portal reads: screen position (empty for none) and scale,
        // the picture and character placement and size, and the times of its moves.
        std::string transition(const char* name, const std::string& screenPos, const std::string& radius,
                               const std::string& characterPos = "0.5 0.55", const std::string& characterScale = "1")
        {
            std::string text = std::string("        <Transition id=\"") + name + "\">\n";
            if (!screenPos.empty())
                text += key("Position", "screen_pos", screenPos);
            text += key("Scale", "screen_scale", radius);
            text += key("Position", "uv_pos", "0 0") + key("Scale", "uv_scale", "1");
            text += key("Position", "widget_pos", characterPos) + key("Scale", "widget_scale", characterScale);
            for (const char* time : {"to_pos", "to_scale", "to_uv_pos", "to_uv_scale", "to_widget_pos",
                                     "to_widget_scale"})
                text += key("Time", time, "0.75");
            text += key("Time", "to_delay", "0.25") + key("Time", "minimum_to_wait", "1");
            return text + "        </Transition>\n";
        }

        std::string portalSettings(const std::vector<std::string>& packs)
        {
            const CharacterFiles character = resultsCharacter();
            std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PortalSettings>\n";
            for (const std::string& pack : packs)
            {
                text += "  <LevelPack name=\"" + pack + "\">\n";
                text += "    <SkeletonActor channel=\"results\" id=\"1\" skeleton=\"" + character.skeleton +
                        "\" animation=\"" + character.description + "\" scene=\"main\"/>\n";
                text += "    <Animations>\n";
                for (const char* id : {"intro", "replayIntro", "idle", "tapped", "success", "failNoLiquid",
                                       "failWrongLiquid", "resultsGag", "resultsPostGag", "resultsIdle",
                                       "resultsTapped"})
                    text += std::string("      <Animation id=\"") + id + "\" name=\"" + id + "\"/>\n";
                text += "    </Animations>\n    <Portal>\n      <Transitions>\n";
                // Full screen the portal is centred, so the results scene shows where its widgets take touches,
                // and the character steps up to its place at the top, above the notification line and the star
                // seeds (the results layout's place 90).
                text += transition("world", "", "0.1") + transition("intro", "0.5 0.45", "0.35") +
                        transition("payoff", "", "0.35") +
                        transition("fullscreen", "0.5 0.5", "1.2", "0.5 0.13", "0.75");
                text += "      </Transitions>\n    </Portal>\n  </LevelPack>\n";
            }
            return text + "</PortalSettings>\n";
        }

        bool generateGameplay(GenerationContext& context)
        {
            LevelRecord fallback;
            fallback.name = "test";
            fallback.path = kDefaultLevel;
            fallback.pack = "LP_TEST";
            const LevelDesign design = designLevel(fallback);
            bool ok = context.tree.write(fallback.path + ".png", design.grid.encodePNG()) &&
                      context.tree.write(fallback.path + ".xml", levelFile(design));
            std::vector<std::string> packs;
            for (const std::vector<std::string>& row :
                 databaseRows(context.tree.fullPath(kSaveDatabasePath), "SELECT DISTINCT PackName FROM LevelInfo"))
                packs.push_back(row[0]);
            ok = writeResultsCharacter(context.tree) && ok;
            return context.tree.write(kPortalSettings, portalSettings(packs)) && ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("gameplay", ORDER_LEVELS, generateGameplay);
} // namespace PondleContent
