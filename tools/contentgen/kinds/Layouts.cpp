// Widget layouts of the screens and banners that exist so far. A layout names its textures by the atlas image
// names ("/Pondle/Textures/..."); captions are text keys of RW.txt. Screens add their own layout here.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        struct Layout
        {
            std::string path;
            std::vector<Attributes> widgets;
        };

        Attributes label(int id, const std::string& pos, const std::string& size, const std::string& textKey,
                         const std::string& font = "outlined")
        {
            return {{"type", "WT_LABEL"}, {"id", std::to_string(id)}, {"pos", pos},         {"size", size},
                    {"font", font},       {"text", textKey},          {"halign", "center"}, {"valign", "center"}};
        }

        Attributes button(int id, const std::string& pos, const std::string& size, const std::string& texture,
                          const std::string& textKey = "")
        {
            Attributes widget = {{"type", "WT_PUSH_BUTTON"},
                                 {"id", std::to_string(id)},
                                 {"pos", pos},
                                 {"size", size},
                                 {"keepAspect", "true"},
                                 {"texNormalName", texture},
                                 {"texHilightName", texture}};
            if (!textKey.empty())
                widget.insert(widget.end(), {{"font", "outlined"}, {"text", textKey}});
            return widget;
        }

        Attributes image(int id, const std::string& pos, const std::string& size, const std::string& texture)
        {
            return {
                {"type", "WT_LABEL"}, {"id", std::to_string(id)}, {"pos", pos}, {"size", size}, {"texBGName", texture}};
        }

        Attributes banner(int id, const std::string& textKey)
        {
            Attributes widget = label(id, "0.5 0.5", "0.8 0.08", textKey, "normal");
            widget.push_back({"texBGName", "panel.png"});
            return widget;
        }

        Attributes hidden(Attributes widget)
        {
            widget.push_back({"visible", "false"});
            return widget;
        }

        // The level's HUD: the finger catcher under everything (220), the star icons (100-102), the collectible
        // slot (105, 106) and its picture holders (300 + n), the title (110, 120, 130, 131), pause (200), retry
        // (210), the camera slider (230), and the hidden widgets the screen shows when it needs them: the bonus
        // clock and intro (133, 290-296), the challenge (212) and end-level (215) buttons, the results-portal
        // button (241), the tutorial finger markers (281-285), the hint button and tooltip close area (500, 503).
        Layout gameHUD()
        {
            const auto layered = [](Attributes widget, int layer) {
                widget.push_back({"layer", std::to_string(layer)});
                return widget;
            };
            Layout layout{"/Pondle/Data/SN_Game.xml", {}};
            std::vector<Attributes>& w = layout.widgets;
            w.push_back(layered({{"type", "WT_FINGER_CATCHER"}, {"id", "220"}, {"pos", "0.5 0.5"}, {"size", "1 1"}}, 0));
            for (int i = 0; i < 3; ++i)
                w.push_back(layered(image(100 + i, number(0.08f + 0.09f * float(i)) + " 0.05", "0.08 0.08",
                                          "/Pondle/Textures/star_hud_head_empty.png"), 20));
            w.push_back(layered(hidden(image(105, "0.38 0.05", "0.09 0.09", "panel_dark.png")), 20));
            w.push_back(layered(hidden(image(106, "0.38 0.05", "0.07 0.07", "/Pondle/Textures/star_hud_head.png")), 21));
            w.push_back(layered(hidden(image(300, "0.38 0.05", "0.07 0.07", "/Pondle/Textures/star_hud_head.png")), 1));
            w.push_back(layered(hidden(image(130, "0.5 0.3", "0.8 0.12", "panel.png")), 30));
            w.push_back(layered(hidden(image(131, "0.5 0.3", "0.82 0.13", "panel_dark.png")), 29));
            w.push_back(layered(hidden(label(110, "0.5 0.28", "0.75 0.06", "")), 31));
            w.push_back(layered(hidden(label(120, "0.5 0.33", "0.6 0.04", "", "normal")), 31));
            w.push_back(layered(hidden(label(125, "0.5 0.4", "0.6 0.04", "", "normal")), 31));
            w.push_back(layered(hidden(label(133, "0.5 0.05", "0.2 0.05", "")), 31));
            w.push_back(layered(button(200, "0.92 0.05", "0.12 0.12", "btn_pause.png"), 40));
            w.push_back(layered(button(210, "0.78 0.05", "0.12 0.12", "btn_back.png"), 40));
            w.push_back(layered(hidden(button(212, "0.64 0.05", "0.12 0.12", "btn_question.png")), 40));
            w.push_back(layered(hidden(button(215, "0.5 0.9", "0.3 0.08", "btn_wide.png")), 40));
            w.push_back(layered(hidden(button(241, "0.85 0.9", "0.15 0.15", "btn_next.png")), 40));
            w.push_back(layered(hidden(button(500, "0.5 0.05", "0.1 0.1", "btn_question.png")), 40));
            w.push_back(layered(hidden({{"type", "WT_FINGER_CATCHER"}, {"id", "503"}, {"pos", "0.5 0.5"}, {"size", "1 1"}}),
                                54));
            w.push_back(layered(hidden({{"type", "WT_SLIDER"}, {"id", "230"}, {"pos", "0.05 0.5"}, {"size", "0.06 0.6"}}),
                                45));
            const char* markers[][2] = {{"0.3 0.5", "0.6 0.5"}, {"0.3 0.6", "0.6 0.4"}};
            for (int i = 0; i < 2; ++i)
            {
                w.push_back(layered(hidden(image(281 + 2 * i, markers[i][0], "0.1 0.1", "/Pondle/Textures/star_hud_head.png")), 50));
                w.push_back(layered(hidden(image(282 + 2 * i, markers[i][1], "0.1 0.1", "/Pondle/Textures/star_hud_head.png")), 50));
            }
            w.push_back(layered(hidden(image(285, "0.6 0.4", "0.1 0.1", "/Pondle/Textures/star_hud_head.png")), 50));
            for (int i = 0; i < 5; ++i)
                w.push_back(layered(hidden(label(290 + i, "0.5 " + number(0.4f + 0.06f * float(i)), "0.7 0.05", "")), 50));
            w.push_back(layered(hidden(label(295, "0.5 0.5", "0.3 0.15", "")), 50));
            w.push_back(layered(hidden(label(296, "0.5 0.35", "0.3 0.05", "")), 50));
            return layout;
        }

        std::vector<Layout> layouts()
        {
            return {
                // The boot screen: widget 1 is the progress bar the loading steps fill.
                {"/Pondle/Data/SN_Loading.xml",
                 {image(2, "0.5 0.4", "0.7 0.2", "/Pondle/Textures/logo.png"),
                  {{"type", "WT_PROGRESS_BAR"},
                   {"id", "1"},
                   {"pos", "0.5 0.75"},
                   {"size", "0.6 0.03"},
                   {"texName0", "/Pondle/Textures/loading_bar_track.png"},
                   {"texName1", "/Pondle/Textures/loading_bar_fill.png"},
                   {"fillPadding", "0.05"},
                   {"fillMode", "stretch"}},
                  label(3, "0.5 0.82", "0.6 0.05", "LOADING")}},
                {"/Pondle/Data/SN_LoadingOverlay.xml",
                 {image(1, "0.5 0.5", "1 1", "/Pondle/Textures/transparent_black.webp"),
                  label(2, "0.5 0.5", "0.6 0.06", "LOADING")}},
                {"/Pondle/Data/SN_GameTransition.xml", {label(1, "0.5 0.5", "0.6 0.06", "LOADING")}},
                gameHUD(),
                {"/Pondle/Data/Notifications/Standard_Notification.xml", {banner(1, "")}},
                {"/Pondle/Data/Notifications/Results_Notification.xml", {banner(1, "SUCCESS")}},
                {"/Pondle/Data/Notifications/LOTW_Assets_notification.xml",
                 {banner(1, "DOWNLOADING"), label(10, "0.8 0.5", "0.1 0.06", "", "normal")}},
                {"/Pondle/Data/Notifications/IAP_Assets_notification.xml",
                 {banner(1, "DOWNLOADING"), label(10, "0.8 0.5", "0.1 0.06", "", "normal")}},
            };
        }

        std::string fraction(float value)
        {
            return number(value);
        }

        // A pack's level list: a row button per level (300 + row), the looks the screen copies onto them by row
        // parity and stars (600 to 610), the collectible badge template (499) and the holders of the
        // collectibles' pictures (390 + n), all hidden but the rows.
        Layout levelSelect(const std::string& path, int levelCount, const std::vector<std::string>& collectibles)
        {
            Layout layout{path, {}};
            layout.widgets.push_back(image(1, "0.5 0.5", "1 1", "/Pondle/Textures/materials_bg_BRIGHT.webp"));
            layout.widgets.push_back(button(2, "0.1 0.06", "0.14 0.14", "btn_back.png"));
            const int rows = std::min(levelCount, 20);
            for (int i = 0; i < rows; ++i)
            {
                Attributes row = button(300 + i, "0.5 " + fraction(0.16f + 0.8f * float(i) / float(std::max(rows, 8))),
                                        "0.75 0.08", i % 2 ? "level_row_odd_0.png" : "level_row_even_0.png", "LEVEL");
                row.erase(std::remove_if(row.begin(), row.end(), [](const auto& a) { return a.first == "keepAspect"; }),
                          row.end());
                layout.widgets.push_back(row);
            }
            auto look = [](int id, const std::string& texture)
            {
                Attributes widget = button(id, "0 0", "0.75 0.08", texture);
                widget.push_back({"visible", "false"});
                return widget;
            };
            for (int stars = 0; stars <= 3; ++stars)
            {
                layout.widgets.push_back(look(600 + stars, "level_row_even_" + std::to_string(stars) + ".png"));
                layout.widgets.push_back(look(605 + stars, "level_row_odd_" + std::to_string(stars) + ".png"));
            }
            layout.widgets.push_back(look(604, "level_row_even_best.png"));
            layout.widgets.push_back(look(609, "level_row_odd_best.png"));
            layout.widgets.push_back(look(610, "level_row_locked.png"));
            Attributes badge = image(499, "0.2 0.16", "0.07 0.07", "col_silhouette.png");
            badge.push_back({"visible", "false"});
            layout.widgets.push_back(badge);
            for (size_t n = 0; n < collectibles.size(); ++n)
            {
                Attributes holder = image(390 + int(n), "0 0", "0.07 0.07", "col_" + collectibles[n] + ".png");
                holder.push_back({"visible", "false"});
                layout.widgets.push_back(holder);
            }
            return layout;
        }

        // The level lists the save database's packs name, each with as many rows as the pack has levels.
        std::vector<Layout> packLayouts(const std::string& db)
        {
            const std::vector<std::string> collectibles = collectibleNames(db);
            std::vector<Layout> out;
            std::set<std::string> seen;
            for (const auto& row : databaseRows(db, "SELECT p.LevelSelectXML, p.SandboxLevelSelectXML, "
                                                    "(SELECT COUNT(*) FROM LevelInfo l WHERE l.PackName = p.PackName) "
                                                    "FROM LevelPackInfo p"))
                for (int column = 0; column < 2; ++column)
                    if (row[column].compare(0, 8, "/Pondle/") == 0 && row[column].find("..") == std::string::npos &&
                        seen.insert(row[column]).second)
                        out.push_back(levelSelect(row[column], std::atoi(row[2].c_str()), collectibles));
            return out;
        }

        std::string layoutFile(const Layout& layout)
        {
            XmlText xml;
            xml.open("Widgets", {{"texturePath", ""}});
            for (const Attributes& widget : layout.widgets)
            {
                Attributes attributes;
                for (const auto& attribute : widget)
                    if (!attribute.second.empty())
                        attributes.push_back(attribute);
                // Atlas images are named under the textures folder; a full path stays as written.
                for (auto& attribute : attributes)
                    if (attribute.first.compare(0, 3, "tex") == 0 && attribute.second[0] != '/')
                        attribute.second = "/Pondle/Textures/" + attribute.second;
                xml.leaf("Widget", attributes);
            }
            return xml.str();
        }

        bool generateLayouts(GenerationContext& context)
        {
            std::vector<Layout> all = layouts();
            for (Layout& layout : packLayouts(context.tree.fullPath(kSaveDatabasePath)))
                all.push_back(layout);
            bool ok = true;
            for (const Layout& layout : all)
                ok = context.tree.write(layout.path, layoutFile(layout)) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("widget layouts", ORDER_ASSETS, generateLayouts);
} // namespace PondleContent
