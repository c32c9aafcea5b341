// What the hints read: the hint overlay's layout (step buttons, the step-number and stroke-type icon templates,
// the stroke editor's buttons) and the hint dialogue's two layouts. Each level's hint is made with the level.
#include <string>
#include <vector>

#include "ContentKind.h"
#include "ContentTree.h"
#include "WidgetLayout.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        const char* const kTextures = "/Pondle/Textures/";


        Attributes button(int id, const std::string& pos, const std::string& size, const std::string& texture,
                          const std::string& textKey = "")
        {
            Attributes extra = {{"keepAspect", "true"},
                                {"texNormalName", kTextures + texture},
                                {"texHilightName", kTextures + texture}};
            if (!textKey.empty())
                extra.insert(extra.end(), {{"font", "outlined"}, {"text", textKey}});
            return widget("WT_PUSH_BUTTON", id, pos, size, 1, extra);
        }

        Attributes picture(int id, const std::string& pos, const std::string& size, const std::string& texture,
                           bool visible)
        {
            return widget("WT_LABEL", id, pos, size, 1,
                          {{"texBGName", kTextures + texture}, {"visible", visible ? "true" : "false"}});
        }


        // The overlay draws its layers 0 (the backdrop) and 1 (everything else). The templates stay hidden: the
        // hint copies them, one number and one icon per stroke.
        std::string overlayLayout()
        {
            std::vector<Attributes> widgets = {
                widget("WT_CANVAS", 0, "0.5 0.5", "1 1", 1),
                widget("WT_LABEL", 10, "0.5 0.5", "1 1", 0),
                button(502, "0.15 0.92", "0.14 0.09", "btn_back.png"),
                button(503, "0.85 0.92", "0.14 0.09", "btn_next.png"),
                button(511, "0.9 0.06", "0.12 0.08", "btn_check.png"),
                // The step's number on a disc that takes the step's colour.
                widget("WT_LABEL", 600, "0.5 0.5", "0.08 0.06", 1,
                       {{"font", "outlined"}, {"halign", "center"}, {"valign", "center"}, {"visible", "false"},
                        {"texBGName", kTextures + std::string("hint_marker.png")}, {"forceAspect", "1:1"},
                        {"textPadding", "0.2"}}),
            };
            const char* icons[] = {"btn_next.png", "", "loop01.webp", "panel_dark.png", "btn_question.png"};
            for (int type = 0; type < 5; ++type)
            {
                if (type == 1)
                {
                    // A finger held in one place says so under the ring the hint draws round it.
                    widgets.push_back(widget("WT_LABEL", 602, "0.5 0.5", "0.2 0.045", 1,
                                             {{"texBGName", kTextures + std::string("panel_dark.png")},
                                              {"visible", "false"}, {"font", "outlined"}, {"text", "HINT_HOLD"},
                                              {"halign", "center"}, {"valign", "center"}, {"textPadding", "0.15"}}));
                    continue;
                }
                widgets.push_back(picture(601 + type, "0.5 0.5", "0.06 0.04", icons[type], false));
            }
            const char* editor[] = {"btn_back.png", "btn_next.png", "btn_pause.png", "btn_question.png",
                                    "btn_check.png"};
            for (int i = 0; i < 5; ++i)
            {
                Attributes tool = button(700 + i, "0.1 " + number(0.2f + 0.1f * float(i)), "0.1 0.07", editor[i]);
                tool.push_back({"visible", "false"});
                widgets.push_back(tool);
            }
            return widgetLayout(widgets);
        }

        // The hint dialogue: dimmed screen (layer 0) and panel (1), the token count (100) by its picture (21) and
        // the unlock message (110) on it (2), "use a token" (132), the two close buttons (200, 201) and, in the skip
        // layout, "skip the level" (133) over it all (3). The batch orders the pictures of one layer by texture, so
        // each tier has a layer of its own; the buttons take the size they are given, as the shape of a wide button
        // is no guide.
        std::string dialogueLayout(bool skip)
        {
            std::vector<Attributes> widgets = {
                PondleContent::picture(1, "0.5 0.5", "1 1", "transparent_black.webp", 0),
                PondleContent::picture(20, "0.5 0.5", "0.85 0.5", "panel.png", 1),
                // The count stands beside the hint button's picture, so that it reads as the player's hints.
                with(PondleContent::picture(21, "0.43 0.33", "0.08 0.05", "btn_question.png", 2), "forceAspect",
                     "1:1"),
                widget("WT_LABEL", 100, "0.54 0.33", "0.12 0.07", 2,
                       {{"font", "outlined"}, {"halign", "center"}, {"valign", "center"}}),
                widget("WT_LABEL", 110, "0.5 0.45", "0.75 0.14", 2,
                       {{"font", "normal"}, {"halign", "center"}, {"valign", "center"}}),
                textureButton(132, skip ? "0.3 0.6" : "0.5 0.6", "0.3 0.08", "btn_wide.png", 3, "HINT_SHOW"),
                textureButton(200, "0.5 0.69", "0.3 0.08", "btn_wide_blue.png", 3, "CANCEL"),
                textureButton(201, "0.86 0.28", "0.1 0.07", "btn_back.png", 3),
            };
            if (skip)
                widgets.push_back(
                    textureButton(133, "0.7 0.6", "0.3 0.08", "btn_wide.png", 3, "HINT_SKIP_LEVEL"));
            return widgetLayout(widgets);
        }

        bool generateHints(GenerationContext& context)
        {
            bool ok = context.tree.write("/Pondle/Data/SN_VisualHints.xml", overlayLayout());
            ok = context.tree.write("/Pondle/Data/SN_Hints_Unlock.xml", dialogueLayout(false)) && ok;
            return context.tree.write("/Pondle/Data/SN_Hints_Unlock_Skip.xml", dialogueLayout(true)) && ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("hints", ORDER_ASSETS, generateHints);
} // namespace PondleContent
