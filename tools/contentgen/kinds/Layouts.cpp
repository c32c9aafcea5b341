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
#include "WidgetLayout.h"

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

        /// The white "LOADING" of the loading screens, readable on their dark backgrounds.
        Attributes loadingCaption(int id, const std::string& pos, const std::string& size)
        {
            return with(label(id, pos, size, "LOADING"), "textColorRGB", "255 255 255");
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

        /// `widget` at the size its layout gives it rather than its picture's proportions (any keepAspect, even
        /// false, makes the engine fit the widget to an aspect).
        Attributes stretched(Attributes widget)
        {
            widget.erase(std::remove_if(widget.begin(), widget.end(), [](const auto& a) { return a.first == "keepAspect"; }),
                         widget.end());
            return widget;
        }

        /// A banner's widget drawn over its panel (layer 1).
        Attributes overPanel(Attributes widget) { return with(std::move(widget), "layer", "2"); }

        // A pop-up banner: one label on the dark panel, whose light text the banner tints white. `y` is its
        // height on the screen: over play and the menus under the top bar (the results the gameplay screen
        // decides at the win show under it, and the middle holds their figures); over the results the gap
        // between the notification line and the star seeds.
        Attributes banner(int id, const std::string& textKey, const std::string& y)
        {
            Attributes widget = label(id, "0.5 " + y, "0.96 0.06", textKey, "normal");
            widget.push_back({"texBGName", "panel_dark.png"});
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
            // The stars and the collectible slot are square pictures; their heights follow their widths.
            const auto square = [](Attributes widget) {
                widget.push_back({"forceAspect", "1:1"});
                return widget;
            };
            for (int i = 0; i < 3; ++i)
                w.push_back(layered(square(image(100 + i, number(0.08f + 0.09f * float(i)) + " 0.05", "0.08 0.08",
                                                 "/Pondle/Textures/star_hud_head_empty.png")), 20));
            w.push_back(layered(hidden(square(image(105, "0.38 0.05", "0.09 0.09", "hud_collectible_slot.png"))), 20));
            w.push_back(layered(hidden(square(image(106, "0.38 0.05", "0.07 0.07", "/Pondle/Textures/star_hud_head.png"))),
                                21));
            w.push_back(layered(hidden(square(image(300, "0.38 0.05", "0.07 0.07", "/Pondle/Textures/star_hud_head.png"))),
                                1));
            // The title banner lies over the goal portal, which the screen draws between the layers under 50 and
            // those over it: a goal high in the level stands where the banner does.
            w.push_back(layered(hidden(image(130, "0.5 0.3", "0.8 0.12", "panel.png")), 52));
            w.push_back(layered(hidden(image(131, "0.5 0.3", "0.82 0.13", "panel_dark.png")), 51));
            w.push_back(layered(hidden(label(110, "0.5 0.28", "0.75 0.06", "")), 53));
            // The banner fades its texts by tinting them white to clear, so they are outlined to read on the
            // pale panel and over the level.
            w.push_back(layered(hidden(label(120, "0.5 0.33", "0.6 0.04", "")), 53));
            w.push_back(layered(hidden(label(125, "0.5 0.4", "0.6 0.04", "")), 53));
            w.push_back(layered(hidden(label(133, "0.5 0.05", "0.2 0.05", "")), 31));
            w.push_back(layered(button(200, "0.92 0.05", "0.12 0.12", "btn_pause.png"), 40));
            w.push_back(layered(button(210, "0.78 0.05", "0.12 0.12", "btn_back.png"), 40));
            w.push_back(layered(hidden(button(212, "0.64 0.05", "0.12 0.12", "btn_challenge.png")), 40));
            w.push_back(layered(hidden(button(215, "0.5 0.9", "0.3 0.08", "btn_wide.png")), 40));
            w.push_back(layered(hidden(button(241, "0.85 0.9", "0.15 0.15", "btn_next.png")), 40));
            // The hint button stands at the left end of the top bar: when the level has a hint the stars and the
            // collectible slot move 0.08 of the screen's width to the right to make room for it.
            w.push_back(layered(hidden(button(500, "0.06 0.05", "0.1 0.1", "btn_question.png")), 40));
            // The tooltip's close area: the screen lays it on the tooltip's box whenever it shows the tooltip, so a
            // finger anywhere else still goes into the level.
            w.push_back(layered(hidden({{"type", "WT_FINGER_CATCHER"}, {"id", "503"}, {"pos", "0.2 0.17"}, {"size", "0.35 0.06"}}),
                                54));
            w.push_back(layered(hidden({{"type", "WT_SLIDER"}, {"id", "230"}, {"pos", "0.05 0.5"}, {"size", "0.06 0.6"}}),
                                45));
            // The tutorial fingers (281, 283) glide from their start to their end marker (282, 284), which stays
            // hidden and only gives a place: the first along the first leg of 1-1's dig, from under the water down
            // towards the goal. 285 rings where the second tutorial asks for a tap.
            const char* markers[][2] = {{"0.25 0.25", "0.75 0.35"}, {"0.3 0.6", "0.6 0.4"}};
            for (int i = 0; i < 2; ++i)
            {
                w.push_back(layered(hidden(image(281 + 2 * i, markers[i][0], "0.1 0.1", "/Pondle/Textures/hud_tutorial_finger.png")), 50));
                w.push_back(layered(hidden(image(282 + 2 * i, markers[i][1], "0.1 0.1", "/Pondle/Textures/hud_tutorial_finger.png")), 50));
            }
            w.push_back(layered(hidden(image(285, "0.6 0.4", "0.1 0.1", "/Pondle/Textures/hud_tutorial_ring.png")), 50));
            for (int i = 0; i < 5; ++i)
                w.push_back(layered(hidden(label(290 + i, "0.5 " + number(0.4f + 0.06f * float(i)), "0.7 0.05", "")), 50));
            w.push_back(layered(hidden(label(295, "0.5 0.5", "0.3 0.15", "")), 50));
            w.push_back(layered(hidden(label(296, "0.5 0.35", "0.3 0.05", "")), 50));
            return layout;
        }

        // The results screen in each of its forms: the scene seen through the floating portal (the backdrop, the
        // character's place 90 at the top, the notification line 170 under it, the star seed places 120-122 in
        // a row (each seed is a quarter of the screen's width), the score panel 100 and its rows 150-152 with
        // their icons 182-185 (the time row's clock fills its own picture), the total 153 over its burst 186
        // and the score message 160 inside the panel, the share button 175 with its captions 180 and 181), the
        // buttons 200-206, the collectible picture 310 and its holders 311 + n, the gag's rewind 1500 and the
        // tap areas 1 and 1501. The bonus form adds its picture 10 and the times 1001-1005; the
        // level-of-the-week form its film link 1600 and 1601.
        Layout resultsPortal(const std::string& path, const std::vector<std::string>& collectibles, bool bonus, bool lotw)
        {
            Layout layout{path, {}};
            std::vector<Attributes>& w = layout.widgets;
            const auto layered = [](Attributes widget, int layer) {
                widget.push_back({"layer", std::to_string(layer)});
                return widget;
            };
            const auto square = [](Attributes widget) { return with(std::move(widget), "forceAspect", "1:1"); };
            w.push_back(layered({{"type", "WT_CANVAS"}, {"id", "1"}, {"pos", "0.5 0.5"}, {"size", "1 1"}}, 0));
            w.push_back(layered(image(5, "0.5 0.5", "1 1", "/Pondle/Textures/materials_bg_BRIGHT.webp"), 1));
            if (bonus)
                w.push_back(layered(image(10, "0.5 0.15", "0.5 0.2", ""), 2));
            w.push_back(layered(label(90, "0.5 0.12", "0.32 0.2", ""), 50));
            // The line stands on the open backdrop (under the panel in the languages that move it there), so it
            // takes the outlined font's light ink in its dark outline.
            w.push_back(layered(label(170, "0.5 0.25", "0.8 0.04", ""), 21));
            const char* stars[] = {"0.2 0.4", "0.5 0.39", "0.8 0.4"};
            for (int i = 0; i < 3; ++i)
                w.push_back(layered(label(120 + i, stars[i], "0.2 0.1", ""), 20));
            // The panel ends at 0.81 and the buttons begin a line's height and a half below it (0.873 of a phone's
            // height, 0.868 of a tablet's), where the languages that move the line put it.
            w.push_back(layered(image(100, "0.5 0.655", "0.86 0.31", "panel_dark.png"), 10));
            const char* rows[] = {"0.55", "0.61", "0.67"};
            const char* icons[] = {"results_clock.png", "star_full_64.png", "results_water.png"};
            for (int i = 0; i < 3; ++i)
            {
                w.push_back(layered(hidden(square(image(182 + i, std::string("0.27 ") + rows[i], "0.07 0.07", icons[i]))), 20));
                w.push_back(layered(hidden(label(150 + i, std::string("0.6 ") + rows[i], "0.4 0.055", "")), 20));
            }
            w.push_back(layered(hidden(square(image(185, "0.27 0.67", "0.07 0.07", "results_acid.png"))), 20));
            w.push_back(layered(hidden(image(186, "0.5 0.735", "0.3 0.065", "star_platinum_64.png")), 19));
            w.push_back(layered(hidden(label(153, "0.5 0.735", "0.4 0.06", "")), 21));
            w.push_back(layered(hidden(onDarkPanel(label(160, "0.5 0.785", "0.7 0.03", "", "normal"))), 21));
            w.push_back(layered(square(button(175, "0.88 0.1", "0.1 0.1", "btn_play.png")), 30));
            w.push_back(layered(label(180, "0.88 0.17", "0.2 0.03", "", "normal"), 30));
            w.push_back(layered(label(181, "0.88 0.2", "0.2 0.03", "", "normal"), 30));
            const char* buttons[][2] = {{"200", "btn_retry.png"}, {"201", "btn_back.png"}, {"202", "btn_check.png"},
                                        {"203", "btn_next.png"},  {"204", "btn_home.png"}};
            for (int i = 0; i < 5; ++i)
                w.push_back(layered(button(std::atoi(buttons[i][0]), number(0.14f + 0.18f * float(i)) + " 0.92",
                                           "0.14 0.14", buttons[i][1]),
                                    30));
            w.push_back(layered(hidden(button(206, "0.5 0.92", "0.14 0.14", "btn_home.png")), 30));
            w.push_back(layered(hidden(image(310, "0.5 0.92", "0.1 0.1", "")), 31));
            for (size_t n = 0; n < collectibles.size(); ++n)
                w.push_back(layered(hidden(image(311 + int(n), "0 0", "0.1 0.1", "col_" + collectibles[n] + ".png")), 1));
            w.push_back(layered(square(button(1500, "0.12 0.1", "0.09 0.09", "btn_retry.png")), 30));
            w.push_back(layered({{"type", "WT_PUSH_BUTTON"}, {"id", "1501"}, {"pos", "0.5 0.12"}, {"size", "0.32 0.2"}}, 29));
            if (bonus)
            {
                // The times take the score rows' places: the time used, the markers of each star's time, the time
                // the next star needs.
                w.push_back(layered(label(1001, "0.5 0.55", "0.3 0.05", ""), 20));
                for (int i = 0; i < 3; ++i)
                    w.push_back(layered(hidden(square(image(1002 + i, number(0.3f + 0.2f * float(i)) + " 0.61",
                                                            "0.06 0.06", "star_full_32.png"))),
                                        20));
                w.push_back(layered(hidden(onDarkPanel(label(1005, "0.5 0.67", "0.5 0.04", "", "normal"))), 20));
            }
            if (lotw)
            {
                w.push_back(layered(button(1600, "0.5 0.2", "0.3 0.15", "btn_wide.png"), 30));
                w.push_back(layered(button(1601, "0.5 0.2", "0.26 0.12", "panel_dark.png"), 31));
            }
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
                  loadingCaption(3, "0.5 0.82", "0.6 0.05")}},
                // The loading overlay: the sky of the menus covers the black the fade into a level has reached, and
                // the animated character stands on the empty placeholder 100 above it, with the caption, which the
                // overlay sets in the fade's place and size. Both take layer 2: the sky has the widgets' own layer
                // 1, in which a caption would draw under the sky's picture.
                {"/Pondle/Data/SN_LoadingOverlay.xml",
                 {image(1, "0.5 0.5", "1 1", "/Pondle/Textures/MM_sky.webp"),
                  with(loadingCaption(2, "0.5 0.8", "0.6 0.05"), "layer", "2"),
                  {{"type", "WT_LABEL"}, {"id", "100"}, {"pos", "0.5 0.45"}, {"size", "0.1 0.1"}, {"layer", "2"}}}},
                {"/Pondle/Data/SN_GameTransition.xml", {loadingCaption(1, "0.5 0.5", "0.6 0.06")}},
                gameHUD(),
                {"/Pondle/Data/Notifications/Standard_Notification.xml", {banner(1, "", "0.16")}},
                {"/Pondle/Data/Notifications/Results_Notification.xml", {banner(1, "SUCCESS", "0.31")}},
                // The level-of-the-week offer: title (1), message (2), download (3) and close (4) buttons, the
                // progress bar (5) and stop button (7) it turns into, decoration (8), size (9), scale target (10).
                // The decoration is the panel under everything else; the buttons keep the panel's proportions on
                // every screen, not their picture's.
                {"/Pondle/Data/Notifications/LOTW_Assets_notification.xml",
                 {with(image(8, "0.5 0.5", "0.9 0.22", "panel.png"), "layer", "1"),
                  overPanel(label(1, "0.5 0.43", "0.8 0.05", "", "normal")),
                  overPanel(label(2, "0.5 0.5", "0.8 0.05", "", "normal")),
                  overPanel(label(9, "0.5 0.55", "0.4 0.04", "", "normal")),
                  overPanel(stretched(button(3, "0.35 0.58", "0.25 0.06", "btn_wide.png", "DOWNLOAD"))),
                  overPanel(stretched(button(4, "0.65 0.58", "0.25 0.06", "btn_wide_blue.png", "CLOSE"))),
                  overPanel(hidden({{"type", "WT_PROGRESS_BAR"},
                                    {"id", "5"},
                                    {"pos", "0.45 0.56"},
                                    {"size", "0.6 0.03"},
                                    {"texName0", "/Pondle/Textures/loading_bar_track.png"},
                                    {"texName1", "/Pondle/Textures/loading_bar_fill.png"},
                                    {"fillPadding", "0.05"},
                                    {"fillMode", "stretch"}})),
                  overPanel(hidden(button(7, "0.82 0.56", "0.08 0.08", "btn_back.png"))),
                  overPanel(label(10, "0.8 0.43", "0.1 0.05", "", "normal"))}},
                // The credits over the settings backdrop: back (50), the title (100) on the backdrop's title band
                // as the settings' own, and on its dark panel the version (200), terms (300) and privacy (301),
                // the help (402) and home-page (404) buttons with their captions (400, 401, 403) sharing one text
                // scale. The wide buttons take the size they are given.
                {"/Pondle/Data/SN_Credits.xml",
                 {button(50, "0.1 0.06", "0.14 0.14", "btn_back.png"), label(100, "0.5 0.1", "0.6 0.07", "CREDITS"),
                  onDarkPanel(label(200, "0.5 0.3", "0.8 0.05", "CREDITS_VERSION", "normal")),
                  onDarkPanel(label(400, "0.5 0.42", "0.8 0.05", "CREDITS_MADE_BY", "normal")),
                  onDarkPanel(label(401, "0.5 0.48", "0.8 0.05", "CREDITS_THANKS", "normal")),
                  onDarkPanel(label(403, "0.5 0.57", "0.8 0.05", "CREDITS_MORE", "normal")),
                  textureButton(402, "0.3 0.65", "0.36 0.07", "btn_wide.png", 0, "CREDITS_HELP"),
                  textureButton(404, "0.7 0.65", "0.36 0.07", "btn_wide.png", 0, "CREDITS_HOME"),
                  textureButton(300, "0.3 0.78", "0.36 0.07", "btn_wide_blue.png", 0, "CREDITS_TERMS"),
                  textureButton(301, "0.7 0.78", "0.36 0.07", "btn_wide_blue.png", 0, "CREDITS_PRIVACY")}},
                // The intro comic: a finger catcher over the screen (0) and the start-over button (1).
                {"/Pondle/Data/SN_ComicStrip.xml",
                 {{{"type", "WT_FINGER_CATCHER"}, {"id", "0"}, {"pos", "0.5 0.5"}, {"size", "1 1"}},
                  button(1, "0.92 0.05", "0.1 0.1", "btn_back.png")}},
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
                layout.widgets.push_back(stretched(
                    button(300 + i, "0.5 " + fraction(0.16f + 0.8f * float(i) / float(std::max(rows, 8))), "0.75 0.08",
                           i % 2 ? "level_row_odd_0.png" : "level_row_even_0.png", "LEVEL")));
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

        bool generateLayouts(GenerationContext& context)
        {
            std::vector<Layout> all = layouts();
            const std::vector<std::string> collectibles = collectibleNames(context.tree.fullPath(kSaveDatabasePath));
            all.push_back(resultsPortal("/Pondle/Data/SN_ResultsPortal.xml", collectibles, false, false));
            all.push_back(resultsPortal("/Pondle/Data/SN_ResultsPortal_bonus.xml", collectibles, true, false));
            all.push_back(resultsPortal("/Pondle/Data/SN_ResultsPortal_lotw.xml", collectibles, false, true));
            all.push_back(resultsPortal("/Pondle/Data/SN_ResultsPortal_HiddenLevel.xml", collectibles, false, false));
            for (Layout& layout : packLayouts(context.tree.fullPath(kSaveDatabasePath)))
                all.push_back(layout);
            bool ok = true;
            for (const Layout& layout : all)
                ok = context.tree.write(layout.path, widgetLayout(layout.widgets)) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("widget layouts", ORDER_ASSETS, generateLayouts);
} // namespace PondleContent
