// Widget layouts of the menu screens around play: the modal dialogues, the full-screen alert, the settings and
// profile pages with their backdrops, the pause overlay, the age gate, the achievements shelf and the
// first-version main menu. Positions are fractions of the screen; captions are text keys of RW.txt.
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
        const std::string kTextures = "/Pondle/Textures/";

        struct MenuLayout
        {
            std::string path;
            std::vector<Attributes> widgets;
        };


        Attributes text(int id, const std::string& pos, const std::string& size, const std::string& textKey,
                        int layer, const std::string& font = "outlined")
        {
            return widget("WT_LABEL", id, pos, size, layer,
                          {{"font", font}, {"text", textKey}, {"halign", "center"}, {"valign", "center"}});
        }

        Attributes toggle(int id, const std::string& pos, const std::string& size, int layer)
        {
            return widget("WT_TOGGLE", id, pos, size, layer,
                          {{"texOnName", kTextures + "toggle_on.png"}, {"texOffName", kTextures + "toggle_off.png"}});
        }


        // A modal dialogue: the dimmed screen (10) and the panel's shadow (11), the panel (20), header (100) and
        // body (110), the picture (120) and its frame (121), the answer buttons 300, 310, 320, the share buttons
        // 400, 410 and the hidden-level buttons 998, 999. The dialogue shows the buttons of its type. The header
        // and the body share the header's colour, so both are light ink on a dark panel.
        MenuLayout dialogue(const std::string& path, const std::string& panel, const std::string& thirdButton,
                            bool withPicture = false)
        {
            // A dialogue of a picture (an achievement, a collectible) shows it under the header and the body
            // under the picture; the others give the body the middle of the panel.
            const std::string body = withPicture ? "0.5 0.555" : "0.5 0.45";
            const std::string bodySize = withPicture ? "0.75 0.08" : "0.75 0.16";
            return {path,
                    {picture(10, "0.5 0.5", "1 1", "transparent_black.webp", 0),
                     picture(11, "0.51 0.51", "0.87 0.52", "panel_shadow.png", 1),
                     picture(20, "0.5 0.5", "0.85 0.5", panel, 2),
                     onDarkPanel(text(100, "0.5 0.32", "0.75 0.07", "", 3)),
                     onDarkPanel(text(110, body, bodySize, "", 3, "normal")),
                     hidden(picture(121, "0.5 0.44", "0.26 0.13", "panel_dark.png", 3)),
                     hidden(with(picture(120, "0.5 0.44", "0.24 0.12", "panel.png", 4), "forceAspect", "1:1")),
                     hidden(textureButton(300, "0.3 0.65", "0.3 0.08", "btn_wide.png", 5, "YES")),
                     hidden(textureButton(310, "0.7 0.65", "0.3 0.08", "btn_wide_blue.png", 5, "NO")),
                     hidden(textureButton(320, "0.5 0.65", "0.3 0.08", thirdButton, 5, "OK")),
                     hidden(textureButton(400, "0.7 0.65", "0.12 0.08", "btn_next.png", 5)),
                     hidden(textureButton(410, "0.85 0.65", "0.12 0.08", "btn_sound.png", 5)),
                     hidden(textureButton(998, "0.3 0.55", "0.15 0.1", "btn_question.png", 5)),
                     hidden(textureButton(999, "0.7 0.55", "0.15 0.1", "btn_question.png", 5))}};
        }

        std::vector<MenuLayout> dialogues()
        {
            return {dialogue("/Pondle/Data/SN_Dialogue.xml", "panel_dark.png", "btn_wide.png"),
                    dialogue("/Pondle/Data/SN_Dialogue_Checkmark.xml", "panel_dark.png", "btn_check.png"),
                    dialogue("/Pondle/Data/SN_Dialogue_Vexo.xml", "vexo_challenge_panel.png", "btn_wide.png"),
                    dialogue("/Pondle/Data/SN_Dialogue_Image_vexo.xml", "vexo_challenge_panel.png", "btn_wide.png", true),
                    dialogue("/Pondle/Data/SN_Dialogue_Achievements.xml", "panel_dark.png", "btn_check.png", true),
                    dialogue("/Pondle/Data/SN_Dialogue_Collection.xml", "panel_dark.png", "btn_check.png", true)};
        }

        // The full-screen alert: the dimmed screen (1), the text on its card (100) and the close button (200).
        MenuLayout fullScreenAlert()
        {
            return {"/Pondle/Data/SN_FullScreenAlert.xml",
                    {picture(1, "0.5 0.5", "1 1", "transparent_black.webp", 0),
                     with(with(text(100, "0.5 0.45", "0.8 0.3", "", 2), "texBGName", kTextures + "panel.png"),
                          "textColorRGB", "255 255 255"),
                     textureButton(200, "0.88 0.1", "0.14 0.09", "btn_close.png", 5)}};
        }

        // A caption beside a switch: shows "ON" or "OFF".
        Attributes caption(int id, const std::string& pos)
        {
            return onDarkPanel(text(id, pos, "0.2 0.05", "ON", 4, "normal"));
        }

        // The settings page: back (100), the sound, music and cloud switches (110-112) with their pictograms
        // (200-202) and captions (310-312), languages, reset and credits (120-122), the posting buttons shown by
        // the social state (124-126) and the cloud-clearing button (127).
        MenuLayout settings()
        {
            std::vector<Attributes> w = {
                text(1, "0.5 0.1", "0.6 0.07", "SETTINGS", 3),
                textureButton(100, "0.1 0.06", "0.14 0.09", "btn_back.png", 5),
            };
            const char* pictograms[] = {"btn_sound.png", "btn_music.png", "btn_cloud.png"};
            for (int i = 0; i < 3; ++i)
            {
                const std::string y = number(0.24f + 0.1f * float(i));
                w.push_back(picture(200 + i, "0.18 " + y, "0.12 0.08", pictograms[i], 3));
                w.push_back(toggle(110 + i, "0.5 " + y, "0.22 0.07", 4));
                w.push_back(caption(310 + i, "0.78 " + y));
            }
            w.push_back(textureButton(120, "0.5 0.56", "0.6 0.08", "btn_wide.png", 5, "LANGUAGES"));
            w.push_back(textureButton(121, "0.5 0.66", "0.6 0.08", "btn_wide.png", 5, "RESET"));
            w.push_back(textureButton(122, "0.5 0.76", "0.6 0.08", "btn_wide.png", 5, "CREDITS"));
            w.push_back(hidden(textureButton(124, "0.3 0.88", "0.36 0.07", "btn_wide_blue.png", 5, "ON")));
            w.push_back(hidden(textureButton(125, "0.3 0.88", "0.36 0.07", "btn_wide.png", 5, "OFF")));
            w.push_back(hidden(textureButton(126, "0.72 0.88", "0.36 0.07", "btn_wide.png", 5, "LOG_OUT")));
            w.push_back(hidden(textureButton(127, "0.5 0.96", "0.36 0.05", "btn_wide.png", 5, "RESET")));
            return {"/Pondle/Data/SN_Settings.xml", w};
        }

        // The settings backdrop: the picture (layer 0), its shading multiplied onto it (layer 1) and the frame
        // drawn over both (layer 2).
        MenuLayout settingsBackground()
        {
            return {"/Pondle/Data/SN_SettingsBackground.xml",
                    {picture(1, "0.5 0.5", "1 1", "materials_bg_BRIGHT.webp", 0),
                     picture(2, "0.5 0.55", "0.9 0.85", "panel_dark.png", 1),
                     picture(3, "0.5 0.1", "0.8 0.1", "panel.png", 2)}};
        }

        // The menu backdrop: the tiled picture that glides (10) and the cloud registered beside it (20).
        MenuLayout menuBackground(const std::string& path, const std::string& texture)
        {
            return {path,
                    {with(picture(10, "0.5 0.5", "1 1", texture, 0), "numTiles", "1 1"),
                     picture(20, "0.5 0.2", "0.5 0.15", "sky_cloud.png", 1)}};
        }

        // The pause overlay of one kind of level: the dimmed level (1) and panel (2), the title (100), the sound
        // and music switches (110, 111) with captions (310, 311), resume, levels, hub and skip (500-503), the
        // collectibles album (504) and, for challenges, the challenge's description (505).
        MenuLayout menuOverlay(const std::string& path, bool withSkip, bool withChallenge)
        {
            std::vector<Attributes> w = {
                picture(1, "0.5 0.5", "1 1", "transparent_black.webp", 0),
                picture(2, "0.5 0.5", "0.85 0.8", "panel_dark.png", 1),
                text(100, "0.5 0.17", "0.75 0.07", "", 3),
                picture(210, "0.25 0.28", "0.12 0.08", "btn_sound.png", 3),
                toggle(110, "0.5 0.28", "0.22 0.07", 4),
                caption(310, "0.75 0.28"),
                picture(211, "0.25 0.37", "0.12 0.08", "btn_music.png", 3),
                toggle(111, "0.5 0.37", "0.22 0.07", 4),
                caption(311, "0.75 0.37"),
                textureButton(500, "0.5 0.48", "0.6 0.08", "btn_wide.png", 5, "RESUME"),
                textureButton(501, "0.5 0.58", "0.6 0.08", "btn_wide.png", 5, "LEVELS"),
                textureButton(502, "0.5 0.68", "0.6 0.08", "btn_wide.png", 5, "MAIN_MENU"),
                with(textureButton(504, "0.8 0.84", "0.13 0.13", "hub_collection.png", 5), "forceAspect", "1:1"),
            };
            if (withSkip)
                w.push_back(textureButton(503, "0.5 0.78", "0.6 0.08", "btn_wide_blue.png", 5, "SKIP"));
            if (withChallenge)
                w.push_back(hidden(onDarkPanel(text(505, "0.5 0.44", "0.75 0.06", "", 3, "normal"))));
            return {path, w};
        }

        // The profile page: back (100), and the list of entries the screen stacks: reset (110), the social and
        // micro-blog log-outs (120, 125), the cloud-save entry (group 129: switch 130, pictogram 131, caption
        // 132, text 133) and the posting entry (group 139: 140-143); the cloud-clearing and account buttons
        // (1000, 1001) are hidden.
        MenuLayout settingsProfile()
        {
            std::vector<Attributes> w = {
                text(1, "0.5 0.1", "0.6 0.07", "SETTINGS", 3),
                textureButton(100, "0.1 0.06", "0.14 0.09", "btn_back.png", 5),
                textureButton(110, "0.5 0.25", "0.6 0.08", "btn_wide.png", 5, "RESET"),
                textureButton(120, "0.5 0.35", "0.6 0.08", "btn_wide_blue.png", 5, "LOG_OUT"),
                textureButton(125, "0.5 0.45", "0.6 0.08", "btn_wide_blue.png", 5, "LOG_OUT"),
            };
            const char* pictograms[] = {"btn_cloud.png", "mm_social.png"};
            for (int entry = 0; entry < 2; ++entry)
            {
                const int group = 129 + 10 * entry;
                const std::string y = number(0.55f + 0.1f * float(entry));
                w.push_back(widget("WT_GROUP", group, "0.5 " + y, "0.8 0.08", 3));
                w.push_back(toggle(group + 1, "0.62 " + y, "0.2 0.06", 4));
                w.push_back(picture(group + 2, "0.18 " + y, "0.1 0.06", pictograms[entry], 3));
                w.push_back(caption(group + 3, "0.84 " + y));
                w.push_back(text(group + 4, "0.36 " + y, "0.26 0.06", "SETTINGS", 3, "normal"));
            }
            w.push_back(hidden(textureButton(1000, "0.3 0.9", "0.3 0.06", "btn_wide.png", 5, "RESET")));
            w.push_back(hidden(textureButton(1001, "0.7 0.9", "0.3 0.06", "btn_wide.png", 5, "OK")));
            return {"/Pondle/Data/SN_SettingsProfile.xml", w};
        }

        // The age gate: the backdrop (layer 0) and its shading (layer 1, multiplied), back (10), the place of the
        // number wheel the screen builds (220, hidden), the chosen age (22, white ink on the dark panel) and
        // confirm (23).
        MenuLayout ageGate()
        {
            return {"/Pondle/Data/SN_AgeGate.xml",
                    {picture(1, "0.5 0.5", "1 1", "materials_bg_BRIGHT.webp", 0),
                     picture(2, "0.5 0.5", "0.8 0.7", "panel_dark.png", 1),
                     textureButton(10, "0.1 0.06", "0.14 0.09", "btn_back.png", 5),
                     hidden(picture(220, "0.5 0.42", "0.4 0.3", "panel.png", 2)),
                     with(text(22, "0.5 0.22", "0.7 0.07", "SELECT_AGE", 3), "textColorRGB", "255 255 255"),
                     textureButton(23, "0.5 0.72", "0.5 0.08", "btn_wide.png", 5, "CONFIRM")}};
        }

        // The achievements shelf. The screen places most pieces from the number of achievements: the shelf
        // bottom (302) and the bottom shadow piece (12) are written as offsets from where it puts them; the posts'
        // top pieces (98, 198) set the row height; the plank (9) and the three column templates (397-399) are
        // copied per row and achievement.
        // The achievements shelf, laid out for the screen's arithmetic: the rows begin under the top plank (8)
        // at y 0.22 and are a post top's height (98, 198: 0.2) each; the post tops stand over the first row, the
        // feet (300, 301) under the last and the middles (99, 199) are stretched between them. The shelf's
        // bottom (302) is placed by the screen from its offset "0 0", the dark panel (7) and the shadow (10-12,
        // 13) follow it, and the templates of the first row (397-399) carry the achievement's name under its
        // picture. A backdrop fixed to the screen (4) lies under the shelf's own (3), which scrolls with it.
        MenuLayout achievements()
        {
            const auto named = [](int id, const std::string& pos) {
                // The name takes a band under the picture as wide as the column (wider than the picture) and
                // reaching down to the plank, so that it reads at phone size.
                Attributes button = textureButton(id, pos, "0.2 0.11", "ach_locked.png", 4);
                button.insert(button.end(), {{"font", "outlined"},
                                             {"textOffsetRelative", "0 0.8"},
                                             {"edgePaddingRelativeH", "-0.28"},
                                             {"edgePaddingRelativeV", "0.56"}});
                return button;
            };
            return {"/Pondle/Data/SN_Achievements.xml",
                    {textureButton(0, "0.1 0.06", "0.14 0.09", "btn_back.png", 20),
                     picture(4, "0.5 0.5", "1 1", "materials_bg_BRIGHT.webp", 0),
                     widget("WT_GROUP", 1, "0.5 0.5", "0.9 1", 0),
                     with(picture(3, "0.5 0.5", "1 1", "materials_bg_BRIGHT.webp", 0), "numTiles", "1 1"),
                     picture(7, "0.5 0.5", "0.86 0.5", "panel_dark.png", 1),
                     picture(8, "0.5 0.2", "0.94 0.04", "shelf_plank.png", 3),
                     picture(9, "0.5 0.41", "0.84 0.025", "shelf_plank.png", 2),
                     picture(10, "0.96 0.22", "0.02 0.02", "transparent_black.webp", 1),
                     picture(11, "0.96 0.3", "0.02 0.1", "transparent_black.webp", 1),
                     picture(12, "0.46 0", "0.02 0.02", "transparent_black.webp", 1),
                     picture(13, "0.5 0.5", "0.9 0.02", "transparent_black.webp", 1),
                     picture(98, "0.07 0.32", "0.05 0.2", "shelf_post_top.png", 3),
                     picture(99, "0.07 0.45", "0.05 0.1", "shelf_post.png", 2),
                     picture(300, "0.07 0.5", "0.05 0.1", "shelf_post_foot.png", 3),
                     picture(198, "0.93 0.32", "0.05 0.2", "shelf_post_top.png", 3),
                     picture(199, "0.93 0.45", "0.05 0.1", "shelf_post.png", 2),
                     picture(301, "0.93 0.5", "0.05 0.1", "shelf_post_foot.png", 3),
                     picture(302, "0 0", "0.94 0.04", "shelf_plank.png", 3),
                     named(397, "0.24 0.285"),
                     named(398, "0.5 0.285"),
                     named(399, "0.76 0.285"),
                     textureButton(9999, "0.88 0.2", "0.06 0.03", "clear.webp", 4)}};
        }

        std::vector<MenuLayout> settingsScreens()
        {
            return {fullScreenAlert(),
                    settings(),
                    settingsBackground(),
                    menuBackground("/Pondle/Data/SN_MenuBackground.xml", "materials_bg_BRIGHT.webp"),
                    menuBackground("/Pondle/Data/SN_MenuBackground_vexo.xml", "loop02.webp"),
                    menuOverlay("/Pondle/Data/SN_MenuOverlay.xml", true, false),
                    menuOverlay("/Pondle/Data/SN_MenuOverlay_Bonus.xml", false, false),
                    menuOverlay("/Pondle/Data/SN_MenuOverlay_Secret.xml", false, false),
                    menuOverlay("/Pondle/Data/SN_MenuOverlay_LOTW.xml", true, false),
                    menuOverlay("/Pondle/Data/SN_MenuOverlay_Challenges.xml", true, true),
                    settingsProfile(),
                    ageGate(),
                    achievements()};
        }

        bool generateMenuScreenLayouts(GenerationContext& context)
        {
            std::vector<MenuLayout> all = dialogues();
            for (const MenuLayout& layout : settingsScreens())
                all.push_back(layout);
            bool ok = true;
            for (const MenuLayout& layout : all)
                ok = context.tree.write(layout.path, widgetLayout(layout.widgets)) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("menu screen layouts", ORDER_ASSETS, generateMenuScreenLayouts);
} // namespace PondleContent
