// Widget layouts of the screens and banners that exist so far. A layout names its textures by the atlas image
// names ("/Pondle/Textures/..."); captions are text keys of RW.txt. Screens add their own layout here.
#include <string>
#include <vector>

#include "ContentKind.h"
#include "ContentTree.h"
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
            return {{"type", "WT_LABEL"}, {"id", std::to_string(id)}, {"pos", pos}, {"size", size},
                    {"font", font},       {"text", textKey},          {"halign", "center"}, {"valign", "center"}};
        }

        Attributes button(int id, const std::string& pos, const std::string& size, const std::string& texture,
                          const std::string& textKey = "")
        {
            Attributes widget = {{"type", "WT_PUSH_BUTTON"}, {"id", std::to_string(id)}, {"pos", pos},
                                 {"size", size},             {"keepAspect", "true"},     {"texNormalName", texture},
                                 {"texHilightName", texture}};
            if (!textKey.empty())
                widget.insert(widget.end(), {{"font", "outlined"}, {"text", textKey}});
            return widget;
        }

        Attributes image(int id, const std::string& pos, const std::string& size, const std::string& texture)
        {
            return {{"type", "WT_LABEL"}, {"id", std::to_string(id)}, {"pos", pos}, {"size", size},
                    {"texBGName", texture}};
        }

        Attributes banner(int id, const std::string& textKey)
        {
            Attributes widget = label(id, "0.5 0.5", "0.8 0.08", textKey, "normal");
            widget.push_back({"texBGName", "panel.png"});
            return widget;
        }

        std::vector<Layout> layouts()
        {
            return {
                // The boot screen: widget 1 is the progress bar the loading steps fill.
                {"/Pondle/Data/SN_Loading.xml",
                 {image(2, "0.5 0.4", "0.7 0.2", "/Pondle/Textures/logo.png"),
                  {{"type", "WT_PROGRESS_BAR"}, {"id", "1"}, {"pos", "0.5 0.75"}, {"size", "0.6 0.03"},
                   {"texName0", "progress_bar_bg.png"}, {"texName1", "progress_bar_fill.png"},
                   {"fillPadding", "0.05"}, {"fillMode", "stretch"}},
                  label(3, "0.5 0.82", "0.6 0.05", "LOADING")}},
                {"/Pondle/Data/SN_LoadingOverlay.xml",
                 {image(1, "0.5 0.5", "1 1", "/Pondle/Textures/transparent_black.webp"),
                  label(2, "0.5 0.5", "0.6 0.06", "LOADING")}},
                {"/Pondle/Data/SN_GameTransition.xml", {label(1, "0.5 0.5", "0.6 0.06", "LOADING")}},
                // The level: one finger catcher over the whole screen, a pause button on top of it.
                {"/Pondle/Data/SN_Game.xml",
                 {{{"type", "WT_FINGER_CATCHER"}, {"id", "1"}, {"pos", "0.5 0.5"}, {"size", "1 1"}},
                  button(2, "0.92 0.05", "0.12 0.12", "btn_pause.png")}},
                {"/Pondle/Data/Notifications/Standard_Notification.xml", {banner(1, "")}},
                {"/Pondle/Data/Notifications/Results_Notification.xml", {banner(1, "SUCCESS")}},
                {"/Pondle/Data/Notifications/LOTW_Assets_notification.xml",
                 {banner(1, "DOWNLOADING"), label(10, "0.8 0.5", "0.1 0.06", "", "normal")}},
                {"/Pondle/Data/Notifications/IAP_Assets_notification.xml",
                 {banner(1, "DOWNLOADING"), label(10, "0.8 0.5", "0.1 0.06", "", "normal")}},
            };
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
            bool ok = true;
            for (const Layout& layout : layouts())
                ok = context.tree.write(layout.path, layoutFile(layout)) && ok;
            return ok;
        }
    }

    PONDLE_CONTENT_KIND("widget layouts", ORDER_ASSETS, generateLayouts);
}
