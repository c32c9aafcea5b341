// The layout of the episode and pack select: the fixed widgets (backdrop, back, collection and achievements
// buttons, clouds), the page scroller, and the templates the screen clones into one page per pack. The
// templates sit at x = 0: each page group moves its clones to the page's place on the strip.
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
        Attributes widget(const std::string& type, int id, const std::string& pos, const std::string& size,
                          Attributes extra = Attributes())
        {
            Attributes attributes = {{"type", type}, {"id", std::to_string(id)}, {"pos", pos}, {"size", size}};
            attributes.insert(attributes.end(), extra.begin(), extra.end());
            return attributes;
        }

        Attributes picture(int id, const std::string& pos, const std::string& size, const std::string& texture,
                           const std::string& layer)
        {
            return widget("WT_LABEL", id, pos, size, {{"texBGName", "/Pondle/Textures/" + texture}, {"layer", layer}});
        }

        Attributes pushButton(int id, const std::string& pos, const std::string& size, const std::string& texture,
                              const std::string& layer)
        {
            return widget("WT_PUSH_BUTTON", id, pos, size,
                          {{"texNormalName", "/Pondle/Textures/" + texture},
                           {"texHilightName", "/Pondle/Textures/" + texture},
                           {"layer", layer}});
        }

        std::string worldSelectLayout()
        {
            std::vector<Attributes> widgets = {
                picture(0, "0.5 0.5", "1 1", "materials_bg_BRIGHT.webp", "0"),
                pushButton(1, "0.1 0.06", "0.12 0.08", "btn_back.png", "9"),
                pushButton(2, "0.74 0.06", "0.12 0.08", "hub_collection.png", "9"),
                pushButton(3, "0.9 0.06", "0.12 0.08", "trophy.png", "9"),
                widget("WT_SCROLLABLE_CAMERA", 16, "0.5 0.5", "1 1"),
                // Templates: play button, star counter, title card, the card's reference scale, shadow, title
                // bar. They are shown: a clone keeps its template's look, visibility too, and the screen hides
                // the templates itself once it has cloned them.
                pushButton(17, "0 0.78", "0.16 0.1", "btn_play.png", "5"),
                widget("WT_LABEL", 601, "0 0.2", "0.4 0.05",
                       {{"font", "outlined"}, {"halign", "center"}, {"valign", "center"}, {"layer", "5"}}),
                pushButton(701, "0 0.45", "0.6 0.4", "white.png", "3"),
                picture(751, "0 0.45", "0.6 0.4", "clear.webp", "3"),
                picture(901, "0.01 0.46", "0.62 0.42", "transparent_black.webp", "2"),
                // The title bar in the languages other than English: the pack's name in the ink of the card's own
                // name plate, which it covers.
                widget("WT_LABEL", 951, "0 0.62", "0.5 0.06",
                       {{"font", "normal"}, {"textColorRGB", "34 38 58"}, {"halign", "center"}, {"valign", "center"},
                        {"layer", "5"}}),
            };
            for (int i = 0; i < 7; ++i)
                widgets.push_back(picture(501 + i, std::to_string(0.1 + 0.14 * i) + " " + std::to_string(0.12 + 0.04 * (i % 3)),
                                          "0.12 0.05", "sky_cloud.png", "1"));
            return widgetLayout(widgets);
        }

        bool generateWorldSelectLayout(GenerationContext& context)
        {
            return context.tree.write("/Pondle/Data/SN_WorldSelect_v2.xml", worldSelectLayout());
        }
    } // namespace

    PONDLE_CONTENT_KIND("episode select layout", ORDER_ASSETS, generateWorldSelectLayout);
} // namespace PondleContent
