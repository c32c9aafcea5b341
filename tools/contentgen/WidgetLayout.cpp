#include "WidgetLayout.h"

namespace PondleContent
{
    Attributes widget(const std::string& type, int id, const std::string& pos, const std::string& size,
                      const std::string& layer, Attributes extra)
    {
        Attributes attributes = {{"type", type}, {"id", std::to_string(id)}, {"pos", pos}, {"size", size},
                                 {"layer", layer}};
        attributes.insert(attributes.end(), extra.begin(), extra.end());
        return attributes;
    }

    Attributes widget(const std::string& type, int id, const std::string& pos, const std::string& size, int layer,
                      Attributes extra)
    {
        return widget(type, id, pos, size, std::to_string(layer), std::move(extra));
    }

    Attributes hidden(Attributes attributes)
    {
        attributes.push_back({"visible", "false"});
        return attributes;
    }

    std::string widgetLayout(const std::vector<Attributes>& widgets)
    {
        XmlText xml;
        xml.open("Widgets", {{"texturePath", ""}});
        for (const Attributes& attributes : widgets)
            xml.leaf("Widget", attributes);
        return xml.str();
    }
}
