// Widget layouts of the menu screens around play: the modal dialogues, the full-screen alert, the settings and
// profile pages with their backdrops, the pause overlay, the age gate, the achievements shelf and the
// first-version main menu. Positions are fractions of the screen; captions are text keys of RW.txt.
#include <string>
#include <vector>

#include "ContentKind.h"
#include "ContentTree.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        const std::string kTextures = "/Pondle/Textures/";

        struct MenuLayout
        {
            std::string path;
            std::vector<Attributes> widgets;
        };

        Attributes widget(const std::string& type, int id, const std::string& pos, const std::string& size,
                          int layer, Attributes extra = Attributes())
        {
            Attributes attributes = {{"type", type},
                                     {"id", std::to_string(id)},
                                     {"pos", pos},
                                     {"size", size},
                                     {"layer", std::to_string(layer)}};
            attributes.insert(attributes.end(), extra.begin(), extra.end());
            return attributes;
        }

        Attributes picture(int id, const std::string& pos, const std::string& size, const std::string& texture,
                           int layer)
        {
            return widget("WT_LABEL", id, pos, size, layer, {{"texBGName", kTextures + texture}});
        }

        Attributes text(int id, const std::string& pos, const std::string& size, const std::string& textKey,
                        int layer, const std::string& font = "outlined")
        {
            return widget("WT_LABEL", id, pos, size, layer,
                          {{"font", font}, {"text", textKey}, {"halign", "center"}, {"valign", "center"}});
        }

        Attributes button(int id, const std::string& pos, const std::string& size, const std::string& texture,
                          int layer, const std::string& textKey = "")
        {
            Attributes attributes = widget("WT_PUSH_BUTTON", id, pos, size, layer,
                                           {{"texNormalName", kTextures + texture}, {"texHilightName", kTextures + texture}});
            if (!textKey.empty())
                attributes.insert(attributes.end(), {{"font", "outlined"}, {"text", textKey}});
            return attributes;
        }

        Attributes hidden(Attributes attributes)
        {
            attributes.push_back({"visible", "false"});
            return attributes;
        }

        Attributes with(Attributes attributes, const std::string& key, const std::string& value)
        {
            attributes.push_back({key, value});
            return attributes;
        }

        // A modal dialogue: the dimmed screen (10) and the panel's shadow (11), the panel (20), header (100) and
        // body (110), the picture (120) and its frame (121), the answer buttons 300, 310, 320, the share buttons
        // 400, 410 and the hidden-level buttons 998, 999. The dialogue shows the buttons of its type.
        MenuLayout dialogue(const std::string& path, const std::string& panel, const std::string& thirdButton)
        {
            return {path,
                    {picture(10, "0.5 0.5", "1 1", "transparent_black.webp", 0),
                     picture(11, "0.51 0.51", "0.87 0.52", "panel_dark.png", 1),
                     picture(20, "0.5 0.5", "0.85 0.5", panel, 2),
                     with(text(100, "0.5 0.32", "0.75 0.07", "", 3), "textColorRGB", "255 240 200"),
                     text(110, "0.5 0.45", "0.75 0.16", "", 3, "normal"),
                     hidden(picture(121, "0.5 0.45", "0.32 0.16", "panel_dark.png", 3)),
                     hidden(picture(120, "0.5 0.45", "0.3 0.15", "panel.png", 4)),
                     hidden(button(300, "0.3 0.65", "0.3 0.08", "btn_wide.png", 5, "YES")),
                     hidden(button(310, "0.7 0.65", "0.3 0.08", "btn_wide_blue.png", 5, "NO")),
                     hidden(button(320, "0.5 0.65", "0.3 0.08", thirdButton, 5, "OK")),
                     hidden(button(400, "0.7 0.65", "0.12 0.08", "btn_next.png", 5)),
                     hidden(button(410, "0.85 0.65", "0.12 0.08", "btn_sound.png", 5)),
                     hidden(button(998, "0.3 0.55", "0.15 0.1", "btn_question.png", 5)),
                     hidden(button(999, "0.7 0.55", "0.15 0.1", "btn_question.png", 5))}};
        }

        std::vector<MenuLayout> dialogues()
        {
            return {dialogue("/Pondle/Data/SN_Dialogue.xml", "panel.png", "btn_wide.png"),
                    dialogue("/Pondle/Data/SN_Dialogue_Checkmark.xml", "panel.png", "btn_check.png"),
                    dialogue("/Pondle/Data/SN_Dialogue_Vexo.xml", "vexo_challenge_panel.png", "btn_wide.png"),
                    dialogue("/Pondle/Data/SN_Dialogue_Image_vexo.xml", "vexo_challenge_panel.png", "btn_wide.png"),
                    dialogue("/Pondle/Data/SN_Dialogue_Achievements.xml", "panel.png", "btn_check.png")};
        }

        std::string layoutFile(const MenuLayout& layout)
        {
            XmlText xml;
            xml.open("Widgets", {{"texturePath", ""}});
            for (const Attributes& attributes : layout.widgets)
                xml.leaf("Widget", attributes);
            return xml.str();
        }

        bool generateMenuScreenLayouts(GenerationContext& context)
        {
            std::vector<MenuLayout> all = dialogues();
            bool ok = true;
            for (const MenuLayout& layout : all)
                ok = context.tree.write(layout.path, layoutFile(layout)) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("menu screen layouts", ORDER_ASSETS, generateMenuScreenLayouts);
} // namespace PondleContent
