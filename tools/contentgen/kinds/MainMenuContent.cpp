// The first-version main menu: its layout, the loading pictures it boots over (the plain one and the holiday
// one), the still sky behind them, a German logo, and the two small atlases its boot loads last.
#include <string>
#include <vector>

#include "Art.h"
#include "Atlas.h"
#include "Canvas.h"
#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "WidgetLayout.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        const std::string kTextures = kTexturesFolder;
        // Flat colours the menu tests look for on screen.
        const Rgba kSky{40, 60, 140, 255};
        const Rgba kLoading{230, 200, 120, 255};
        const Rgba kHoliday{200, 30, 40, 255};

        Canvas flatPicture(int width, int height, const Rgba& colour)
        {
            Canvas canvas(width, height);
            canvas.clear(colour);
            return canvas;
        }

        // The still sky (450, never moved), the loading picture (10) with its caption (11), the reference the
        // finished layout lines up with (20), the boot's bar (60), the logo (100), play (200), the referral
        // store (201), settings (202), the social and micro-blog pages (210, 211), the hidden developer buttons
        // (220, 221), the ornament (310) and the look it takes in the holiday theme (500, hidden).
        std::string mainMenuLayout()
        {
            return widgetLayout({
                picture(450, "0.5 0.5", "1 1", "GVK_MainMenuSky.webp", 0),
                picture(10, "0.5 0.5", "1 1", "GVK_LoadingMain.webp", 1),
                widget("WT_LABEL", 11, "0.5 0.78", "0.6 0.05", 3,
                       {{"font", "outlined"}, {"text", "LOADING"}, {"halign", "center"}, {"valign", "center"}}),
                hidden(picture(20, "0.5 0.5", "0.05 0.05", "panel.png", 2)),
                widget("WT_PROGRESS_BAR", 60, "0.5 0.85", "0.6 0.03", 3,
                       {{"texName0", kTextures + "loading_bar_track.png"},
                        {"texName1", kTextures + "loading_bar_fill.png"},
                        {"fillPadding", "0.05"},
                        {"fillMode", "stretch"}}),
                picture(100, "0.5 0.2", "0.7 0.16", "logo.png", 3),
                textureButton(200, "0.5 0.48", "0.5 0.1", "btn_wide.png", 5, "PLAY"),
                textureButton(201, "0.5 0.62", "0.5 0.08", "btn_wide_blue.png", 5, "MORE_GAMES"),
                textureButton(202, "0.15 0.9", "0.14 0.09", "btn_settings.png", 5),
                textureButton(210, "0.85 0.9", "0.14 0.09", "mm_social.png", 5),
                textureButton(211, "0.68 0.9", "0.14 0.09", "mm_micro_blog.png", 5),
                hidden(textureButton(220, "0.1 0.06", "0.14 0.09", "btn_play.png", 5)),
                hidden(textureButton(221, "0.26 0.06", "0.14 0.09", "btn_check.png", 5)),
                textureButton(310, "0.85 0.32", "0.12 0.08", "mm_ornament.png", 4),
                hidden(textureButton(500, "0.85 0.32", "0.12 0.08", "mm_ornament_holiday.png", 4)),
            });
        }

        Atlas menuAtlas()
        {
            Atlas atlas(kTextures + "vexo_ui_atlas.imagelist", kTextures + "vexo_ui_atlas.png");
            atlas.add("mm_panel.png", Art::panel(128, 64, Rgba{230, 220, 250, 255}));
            return atlas;
        }

        Atlas inGameAtlas()
        {
            Atlas atlas(kTextures + "vexo_ui_atlas_in_game.imagelist", kTextures + "vexo_ui_atlas_in_game.png");
            atlas.add("mm_in_game_panel.png", Art::panel(128, 64, Rgba{230, 220, 250, 255}));
            return atlas;
        }

        bool generateMainMenu(GenerationContext& context)
        {
            ContentTree& tree = context.tree;
            bool ok = tree.write("/Pondle/Data/SN_MainMenu.xml", mainMenuLayout());
            ok = tree.write(kTextures + "GVK_MainMenuSky.webp", flatPicture(32, 32, kSky).encodeWebP()) && ok;
            ok = tree.write(kTextures + "GVK_LoadingMain.webp", flatPicture(64, 96, kLoading).encodeWebP()) && ok;
            ok = tree.write(kTextures + "GVK_LoadingMain4.webp", flatPicture(64, 96, kHoliday).encodeWebP()) && ok;
            ok = tree.write(kTextures + "ui_logo_de.png", Art::panel(256, 128, Palette::kLeaf).encodePNG()) && ok;
            ok = menuAtlas().write(tree) && ok;
            ok = inGameAtlas().write(tree) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("first-version main menu", ORDER_ASSETS, generateMainMenu);
} // namespace PondleContent
