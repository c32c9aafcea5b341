#include "WidgetLayout.h"

#include "GameContent.h"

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

    Attributes picture(int id, const std::string& pos, const std::string& size, const std::string& texture,
                       int layer)
    {
        return widget("WT_LABEL", id, pos, size, layer, {{"texBGName", kTexturesFolder + texture}});
    }

    Attributes textureButton(int id, const std::string& pos, const std::string& size, const std::string& texture,
                             int layer, const std::string& textKey)
    {
        const std::string path = kTexturesFolder + texture;
        Attributes attributes =
            widget("WT_PUSH_BUTTON", id, pos, size, layer, {{"texNormalName", path}, {"texHilightName", path}});
        if (!textKey.empty())
            attributes.insert(attributes.end(), {{"font", "outlined"}, {"text", textKey}});
        return attributes;
    }

    Attributes hidden(Attributes attributes)
    {
        attributes.push_back({"visible", "false"});
        return attributes;
    }

    Attributes with(Attributes attributes, const std::string& key, const std::string& value)
    {
        attributes.push_back({key, value});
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
