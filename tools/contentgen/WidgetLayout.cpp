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

    Attributes with(Attributes attributes, const std::string& name, const std::string& value)
    {
        for (auto& attribute : attributes)
            if (attribute.first == name)
            {
                attribute.second = value;
                return attributes;
            }
        attributes.push_back({name, value});
        return attributes;
    }

    const char* const kDarkPanelInk = "255 246 232";

    Attributes onDarkPanel(Attributes widget) { return with(std::move(widget), "textColorRGB", kDarkPanelInk); }

    Attributes hidden(Attributes attributes)
    {
        attributes.push_back({"visible", "false"});
        return attributes;
    }

    namespace
    {
        /// Whether a layout attribute names a texture (texBGName, texNormalName, texName0, ...): its name starts
        /// with "tex" but not with "text", which the captions' attributes do (text, textColorRGB, textScale).
        bool namesTexture(const std::string& attribute)
        {
            return attribute.compare(0, 3, "tex") == 0 && attribute.compare(0, 4, "text") != 0;
        }

        bool has(const Attributes& attributes, const std::string& name, const std::string& value = "")
        {
            for (const auto& attribute : attributes)
                if (attribute.first == name && (value.empty() || attribute.second == value))
                    return true;
            return false;
        }

        /// A widget as the file holds it: attributes without a value left out, atlas image names put under the
        /// textures folder, and captions in the outlined font given the light ink the font is drawn for (its
        /// glyphs are white inside a dark border, so the ink colour tints the letters and keeps the border).
        Attributes written(const Attributes& widget)
        {
            Attributes out;
            for (const auto& attribute : widget)
            {
                if (attribute.second.empty())
                    continue;
                out.push_back(attribute);
                if (namesTexture(attribute.first) && attribute.second[0] != '/')
                    out.back().second = kTexturesFolder + attribute.second;
            }
            if (has(out, "font", "outlined") && !has(out, "textColorRGB"))
                out.push_back({"textColorRGB", "255 255 255"});
            return out;
        }
    }

    std::string widgetLayout(const std::vector<Attributes>& widgets)
    {
        XmlText xml;
        xml.open("Widgets", {{"texturePath", ""}});
        for (const Attributes& attributes : widgets)
            xml.leaf("Widget", written(attributes));
        return xml.str();
    }
}
