// The object editor's widget layout: a canvas over the whole screen, the back button at the bottom left and the
// editing buttons in a column at the right edge, the two switches showing their off textures. Positions are
// fractions of the screen.
#include <string>
#include <vector>

#include "ContentKind.h"
#include "ContentTree.h"
#include "WidgetLayout.h"

namespace PondleContent
{
    namespace
    {
        const std::string kTextures = "/Pondle/Textures/";

        Attributes button(int id, float y, const std::string& text, const std::string& texture = "btn_wide.png")
        {
            return widget("WT_PUSH_BUTTON", id, "0.9 " + std::to_string(y), "0.16 0.05", 3,
                          {{"texNormalName", kTextures + texture},
                           {"texHilightName", kTextures + texture},
                           {"font", "outlined"},
                           {"textNT", text}});
        }

        std::vector<Attributes> objectEditorLayout()
        {
            std::vector<Attributes> widgets = {
                widget("WT_CANVAS", 0, "0.5 0.5", "1 1", 0),
                widget("WT_PUSH_BUTTON", 1, "0.1 0.04", "0.16 0.05", 3,
                       {{"texNormalName", kTextures + "btn_wide.png"},
                        {"texHilightName", kTextures + "btn_wide.png"},
                        {"font", "outlined"},
                        {"textNT", "Back"}}),
            };
            const std::vector<std::pair<int, std::string>> column = {
                {2, "+Shape"}, {3, "-Shape"}, {4, "Next"}, {5, "+Point"}, {6, "-Points"},
                {7, "All"},    {10, "Curve"}, {11, "Save"}};
            float y = 0.12f;
            for (const auto& entry : column)
            {
                widgets.push_back(button(entry.first, y, entry.second));
                y += 0.06f;
            }
            widgets.push_back(button(8, y, "Snap", "editor_snap_off.webp"));
            widgets.push_back(button(9, y + 0.06f, "Lock", "editor_rotationlock_off.webp"));
            return widgets;
        }

        bool generateObjectEditorContent(GenerationContext& context)
        {
            return context.tree.write("/Pondle/Data/SN_EditorObjectEditor.xml", widgetLayout(objectEditorLayout()));
        }
    } // namespace

    PONDLE_CONTENT_KIND("object editor content", ORDER_ASSETS, generateObjectEditorContent);
} // namespace PondleContent
