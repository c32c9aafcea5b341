// What the gameplay screen reads beside the levels: the level it opens when it is given none, and the portal
// settings of every level pack (how the results portal moves in each transition, and what the results
// character plays).
#include <string>
#include <vector>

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

        std::string key(const char* element, const char* id, const std::string& value)
        {
            return std::string("          <") + element + " id=\"" + id + "\" value=\"" + value + "\"/>\n";
        }

        // One transition with the keys the floating portal reads: screen position and scale where it has them,
        // the picture and character placement, and the times of its moves.
        std::string transition(const char* name, bool onScreen, const std::string& radius)
        {
            std::string text = std::string("        <Transition id=\"") + name + "\">\n";
            if (onScreen)
                text += key("Position", "screen_pos", "0.5 0.45");
            text += key("Scale", "screen_scale", radius);
            text += key("Position", "uv_pos", "0 0") + key("Scale", "uv_scale", "1");
            text += key("Position", "widget_pos", "0.5 0.55") + key("Scale", "widget_scale", "1");
            for (const char* time : {"to_pos", "to_scale", "to_uv_pos", "to_uv_scale", "to_widget_pos",
                                     "to_widget_scale"})
                text += key("Time", time, "0.75");
            text += key("Time", "to_delay", "0.25") + key("Time", "minimum_to_wait", "1");
            return text + "        </Transition>\n";
        }

        std::string portalSettings(const std::vector<std::string>& packs)
        {
            std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PortalSettings>\n";
            for (const std::string& pack : packs)
            {
                text += "  <LevelPack name=\"" + pack + "\">\n";
                text += "    <SkeletonActor channel=\"results\" id=\"1\" skeleton=\"\" animation=\"\" scene=\"main\"/>\n";
                text += "    <Animations>\n";
                for (const char* id : {"intro", "replayIntro", "idle", "tapped", "success", "failNoLiquid",
                                       "failWrongLiquid", "resultsGag", "resultsPostGag", "resultsIdle",
                                       "resultsTapped"})
                    text += std::string("      <Animation id=\"") + id + "\" name=\"" + id + "\"/>\n";
                text += "    </Animations>\n    <Portal>\n      <Transitions>\n";
                text += transition("world", false, "0.1") + transition("intro", true, "0.35") +
                        transition("payoff", false, "0.35") + transition("fullscreen", true, "1.2");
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
            return context.tree.write(kPortalSettings, portalSettings(packs)) && ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("gameplay", ORDER_LEVELS, generateGameplay);
} // namespace PondleContent
