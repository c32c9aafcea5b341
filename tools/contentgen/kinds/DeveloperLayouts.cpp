// Widget layouts of the developer screens: the debug menu (plain and with the build text) with its panel's tile,
// and the debug-info overlay. Positions are fractions of the screen. The debug menu's panel starts below the
// bottom-left corner and slides up to the bottom right, so the panel and its members are laid out below the screen.
#include <string>
#include <vector>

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
        const std::string kTextures = "/Pondle/Textures/";
        // The panel: 0.9 x 0.8 of the screen, centred at (0.45, 1.4) before it slides in.
        const float kPanelTop = 1.0f;
        // The panel's own tile, which repeats across the panel.
        const char* const kPanelTile = "debug_menu_paper.webp";
        // Not a member of the panel (401 to 500): it stays over the whole screen.
        const int kBackdrop = 390;

        // Plain pale paper under the menu's dark texts.
        Canvas panelTile()
        {
            Canvas tile(16, 16);
            tile.clear(Palette::kPanel);
            return tile;
        }

        std::string pair(float x, float y)
        {
            return std::to_string(x) + " " + std::to_string(y);
        }


        Attributes label(int id, const std::string& pos, const std::string& size, int layer, const std::string& text)
        {
            return widget("WT_LABEL", id, pos, size, layer,
                          {{"font", "normal"}, {"textNT", text}, {"halign", "left"}, {"valign", "center"}});
        }

        Attributes button(int id, const std::string& pos, const std::string& text)
        {
            return widget("WT_PUSH_BUTTON", id, pos, "0.25 0.06", 3,
                          {{"texNormalName", kTextures + "btn_wide.png"},
                           {"texHilightName", kTextures + "btn_wide.png"},
                           {"font", "outlined"},
                           {"textNT", text}});
        }

        std::vector<Attributes> debugMenu(bool withVersion)
        {
            std::vector<Attributes> widgets = {
                // The screen below dimmed behind the panel, which slides in over it.
                widget("WT_LABEL", kBackdrop, "0.5 0.5", "1 1", 0, {{"texBGName", kTextures + "transparent_black.webp"}}),
                widget("WT_GROUP", 400, "0.45 1.4", "0.9 0.8", 0),
                widget("WT_LABEL", 410, "0.45 1.4", "0.9 0.8", 1,
                       {{"texBGName", kTextures + kPanelTile}, {"numTiles", "4 4"}}),
            };
            // Toggles 420..428 in a column, each with its text (j + 20) to the right; the layout's texts are
            // placeholders the menu replaces.
            for (int row = 0; row <= 8; ++row)
            {
                const float y = kPanelTop + 0.08f + 0.055f * static_cast<float>(row);
                widgets.push_back(widget("WT_TOGGLE", 420 + row, pair(0.08f, y), "0.06 0.045", 2,
                                         {{"texOnName", kTextures + "btn_pagination_on.webp"},
                                          {"texOffName", kTextures + "btn_pagination_off.webp"}}));
                widgets.push_back(label(440 + row, pair(0.45f, y), "0.62 0.045", 2, "Option"));
            }
            widgets.push_back(button(460, pair(0.2f, kPanelTop + 0.62f), "Apply"));
            widgets.push_back(button(461, pair(0.7f, kPanelTop + 0.62f), "Back"));
            widgets.push_back(button(470, pair(0.45f, kPanelTop + 0.7f), "Language"));
            if (withVersion)
                widgets.push_back(label(500, pair(0.45f, kPanelTop + 0.56f), "0.8 0.06", 2, ""));
            return widgets;
        }

        // White figures: the overlay sits over whatever screen is up.
        std::vector<Attributes> debugInfoOverlay()
        {
            std::vector<Attributes> labels = {label(1400, "0.2 0.03", "0.38 0.04", 20, "Free:"),
                                              label(1401, "0.2 0.07", "0.38 0.04", 20, "Used:"),
                                              label(1402, "0.2 0.11", "0.38 0.04", 20, "FPS:")};
            for (Attributes& attributes : labels)
                attributes.push_back({"textColorRGB", "255 255 255"});
            return labels;
        }


        bool generateDeveloperLayouts(GenerationContext& context)
        {
            bool ok = context.tree.write("/Pondle/Data/SN_DebugMenu.xml", widgetLayout(debugMenu(false)));
            ok = context.tree.write("/Pondle/Data/SN_DebugMenu_Version.xml", widgetLayout(debugMenu(true))) && ok;
            ok = context.tree.write("/Pondle/Data/SN_DebugInfoOverlay.xml", widgetLayout(debugInfoOverlay())) && ok;
            ok = context.tree.write(kTextures + kPanelTile, panelTile().encodeWebP()) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("developer layouts", ORDER_ASSETS, generateDeveloperLayouts);
} // namespace PondleContent
