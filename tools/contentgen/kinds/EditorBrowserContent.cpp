// The layouts of the level editor's object palette (a full-screen canvas under a back button) and of its level
// browser (back, the folder path, the icon list, the group the text list is built in, the play toggle and the
// list-mode switch). Positions are fractions of the screen.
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

        Attributes button(int id, const std::string& pos, const std::string& text)
        {
            return widget("WT_PUSH_BUTTON", id, pos, "0.22 0.05", 3,
                          {{"texNormalName", kTextures + "btn_wide.png"},
                           {"texHilightName", kTextures + "btn_wide_hilight.png"},
                           {"font", "outlined"},
                           {"textNT", text}});
        }

        std::vector<Attributes> paletteLayout()
        {
            return {widget("WT_CANVAS", 0, "0.5 0.5", "1 1", 0), button(1, "0.14 0.04", "Back")};
        }

        std::vector<Attributes> browserLayout()
        {
            return {
                button(100, "0.14 0.04", "Back"),
                widget("WT_LABEL", 200, "0.5 0.1", "0.9 0.04", 3,
                       {{"font", "normal"}, {"textNT", "Levels/"}, {"halign", "center"}, {"valign", "center"}}),
                widget("WT_ICON_LIST", 210, "0.5 0.55", "0.9 0.8", 1,
                       {{"iconSize", "0.25 0.2"},
                        {"iconsPerRow", "3"},
                        {"listHeight", "0.8"},
                        {"edgePadding", "6"},
                        {"iconPadding", "6"}}),
                widget("WT_GROUP", 220, "0.5 0.5", "0.9 0.8", 1),
                widget("WT_TOGGLE", 300, "0.86 0.04", "0.08 0.05", 3,
                       {{"texOnName", kTextures + "btn_pagination_on.webp"},
                        {"texOffName", kTextures + "btn_pagination_off.webp"},
                        {"font", "normal"},
                        {"textOn", "Play"},
                        {"textOff", "Edit"},
                        {"startOn", "false"}}),
                button(310, "0.6 0.04", "ICONS"),
            };
        }

        bool generateEditorBrowserContent(GenerationContext& context)
        {
            bool ok = context.tree.write("/Pondle/Data/SN_EditorObjectSelect.xml", widgetLayout(paletteLayout()));
            ok = context.tree.write("/Pondle/Data/SN_EditorLevelSelect.xml", widgetLayout(browserLayout())) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("editor palette and level browser", ORDER_ASSETS, generateEditorBrowserContent);
} // namespace PondleContent
