// The level editor's content: its widget layout (a full-screen canvas, the toolbar down the right edge in pages
// of rows, the page arrows, the back, play and hints buttons and the selection label) and the empty level it
// opens when no level is named. Positions are fractions of the screen.
#include <string>
#include <vector>

#include "Canvas.h"
#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "LevelDesign.h"
#include "WidgetLayout.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        const std::string kTextures = "/Pondle/Textures/";

        std::string pair(float x, float y) { return std::to_string(x) + " " + std::to_string(y); }

        Attributes button(int id, float x, float y, const std::string& text, const std::string& texture = "btn_wide.png")
        {
            return widget("WT_PUSH_BUTTON", id, pair(x, y), "0.16 0.05", 3,
                          {{"texNormalName", kTextures + texture},
                           {"texHilightName", kTextures + texture},
                           {"font", "outlined"},
                           {"textNT", text}});
        }

        std::vector<Attributes> editorLayout()
        {
            std::vector<Attributes> widgets = {
                widget("WT_CANVAS", 0, "0.5 0.5", "1 1", 0),
                button(1, 0.1f, 0.04f, "Back"),
                button(2, 0.3f, 0.04f, "Play"),
                button(3, 0.9f, 0.96f, "Next"),
                button(4, 0.9f, 0.04f, "Prev"),
                button(500, 0.5f, 0.04f, "Hints"),
                widget("WT_LABEL", 1000, "0.5 0.96", "0.6 0.04", 3,
                       {{"font", "normal"}, {"textNT", "No Selection"}, {"halign", "center"}, {"valign", "center"}}),
            };
            // One page a row of ten ids: row 1 (10..15), row 2 (20..24), row 3 (30..33), stacked downwards a
            // whole screen apart, so that only the page on show is on the screen, clear of the arrows.
            const std::vector<std::vector<std::pair<int, std::string>>> pages = {
                {{10, "Add"}, {11, "Delete"}, {12, "Front"}, {13, "Back"}, {14, "Save"}, {15, "Reload"}},
                {{20, "Link"}, {21, "Paste"}, {22, "Snap"}, {23, "Ghost"}, {24, "Group"}},
                {{30, "All"}, {31, "Track"}, {32, "Edit"}, {33, "Seed"}},
            };
            for (size_t page = 0; page < pages.size(); ++page)
                for (size_t slot = 0; slot < pages[page].size(); ++slot)
                {
                    const auto& entry = pages[page][slot];
                    const float y = 0.12f + 0.06f * static_cast<float>(slot) + static_cast<float>(page);
                    widgets.push_back(entry.first == 22 ? button(22, 0.9f, y, "Snap", "editor_snap_off.webp")
                                                        : button(entry.first, 0.9f, y, entry.second));
                }
            return widgets;
        }

        bool generateEditorContent(GenerationContext& context)
        {
            Canvas grid(kLevelColumns, kLevelRows);
            grid.clear(GridColour::kEmpty);
            for (int y = kLevelRows - 20; y < kLevelRows; ++y)
                for (int x = 0; x < kLevelColumns; ++x)
                    grid.set(x, y, GridColour::kDirt);
            XmlText level;
            level.open("Objects");
            level.close();
            // The backdrop drawn behind the level being edited: a plain sky blue.
            Canvas backdrop(4, 4);
            backdrop.clear(Rgba{150, 200, 235, 255});
            bool ok = context.tree.write("/Pondle/Data/SN_Editor.xml", widgetLayout(editorLayout()));
            ok = context.tree.write("/Pondle/Textures/bg.png", backdrop.encodePNG()) && ok;
            ok = context.tree.write("/Pondle/Levels/test.png", grid.encodePNG()) && ok;
            ok = context.tree.write("/Pondle/Levels/test.xml", level.str()) && ok;
            return ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("editor content", ORDER_ASSETS, generateEditorContent);
} // namespace PondleContent
