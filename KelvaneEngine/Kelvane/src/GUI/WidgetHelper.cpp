/*
 * Reads typed values from the attributes of an XML layout element and works out widget sizes and
 * positions from them. The small parsers fetch the text through one shared helper and give a fixed
 * fallback when the attribute is missing. The size and position methods combine several of them in
 * an order of precedence, and a size is normally worked out first, since positioning needs it to
 * place the widget's centre.
 */
#include <Kelvane/GUI/WidgetHelper.h>

#include <cstdio>

#include <libxml/tree.h>

#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    namespace
    {
        // The attribute's text, or false when the element has none.
        bool attributeText(xmlNode* element, const std::string& name, std::string& out)
        {
            if (!element)
                return false;
            // libxml2 returns an allocated copy that the caller owns, so the text is copied into
            // the string before xmlFree releases it.
            xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name.c_str()));
            if (!value)
                return false;
            out = reinterpret_cast<const char*>(value);
            xmlFree(value);
            return true;
        }

        // Two "%f" numbers, each 0 when missing.
        Vector2 readPair(const std::string& text)
        {
            float x = 0.0f;
            float y = 0.0f;
            std::sscanf(text.c_str(), "%f %f", &x, &y);
            return Vector2(x, y);
        }

        // The colour parsers return this opaque grey for a missing attribute. It looks like any
        // other colour, so a caller that wants its own default must ask _hasAttribute first.
        const Color ABSENT_COLOUR(128, 128, 128, 255);
    }

    // An attribute that is present but empty still counts as present.
    bool WidgetHelper::_hasAttribute(xmlNode* element, const std::string& name)
    {
        return element && xmlHasProp(element, reinterpret_cast<const xmlChar*>(name.c_str())) != nullptr;
    }

    // A missing attribute and an empty one both give an empty string.
    std::string WidgetHelper::_parseString(xmlNode* element, const std::string& name)
    {
        std::string text;
        attributeText(element, name, text);
        return text;
    }

    // Returns -1 when the attribute is missing but 0 when its text holds no number. The icon list
    // relies on this to tell whether listHeightMM was given.
    int WidgetHelper::_parseInt(xmlNode* element, const std::string& name)
    {
        std::string text;
        if (!attributeText(element, name, text))
            return -1;
        int value = 0;
        std::sscanf(text.c_str(), "%d", &value);
        return value;
    }

    // Unlike _parseInt, this gives 0 both for a missing attribute and for text without a number.
    float WidgetHelper::_parseFloat(xmlNode* element, const std::string& name)
    {
        std::string text;
        float value = 0.0f;
        if (attributeText(element, name, text))
            std::sscanf(text.c_str(), "%f", &value);
        return value;
    }

    // Only the listed spellings count as true, so "1" or "on" reads as false, like a missing
    // attribute.
    bool WidgetHelper::_parseBool(xmlNode* element, const std::string& name)
    {
        std::string text;
        if (!attributeText(element, name, text))
            return false;
        return text == "true" || text == "True" || text == "TRUE" || text == "yes" || text == "Yes" ||
               text == "YES";
    }

    Color WidgetHelper::_parseColor(xmlNode* element, const std::string& name)
    {
        std::string text;
        return attributeText(element, name, text) ? Color::parseColorFromString(text) : ABSENT_COLOUR;
    }

    Color WidgetHelper::_parseColorRGBA(xmlNode* element, const std::string& name)
    {
        std::string text;
        return attributeText(element, name, text) ? Color::parseColorFromStringRGBA(text) : ABSENT_COLOUR;
    }

    Vector2 WidgetHelper::_parsePair(xmlNode* element, const std::string& name)
    {
        std::string text;
        return attributeText(element, name, text) ? readPair(text) : Vector2::Zero;
    }

    Vector2 WidgetHelper::_parseScreenCoordToScreen(xmlNode* element, const std::string& name)
    {
        std::string text;
        if (!attributeText(element, name, text))
            return Vector2::Zero;
        float fx = 0.0f;
        float fy = 0.0f;
        int dx = 0;
        int dy = 0;
        // Numbers missing from the end stay 0, so "0.5 0.5" has no offset. The last two are whole
        // numbers: a decimal point in the third stops the scan and leaves the fourth at 0.
        std::sscanf(text.c_str(), "%f %f %d %d", &fx, &fy, &dx, &dy);
        return ScreenCoord(fx, fy, static_cast<float>(dx), static_cast<float>(dy)).toScreen();
    }

    Vector2 WidgetHelper::_parseRealWorldToScreen(xmlNode* element, const std::string& name)
    {
        std::string text;
        if (!attributeText(element, name, text))
            return Vector2::Zero;
        return readPair(text) * ScreenCoord::sRealScreenConvert;
    }

    float WidgetHelper::_parseAspect(xmlNode* element, const std::string& name)
    {
        std::string text;
        if (!attributeText(element, name, text))
            return 0.0f;
        if (StringHelper::stringContains(text, ":"))
        {
            // The defaults of 1 cover a missing part, so "4:" reads as 4. The casts below keep
            // 16:9 from becoming 1 through integer division.
            int width = 1;
            int height = 1;
            std::sscanf(text.c_str(), "%d:%d", &width, &height);
            return static_cast<float>(width) / static_cast<float>(height);
        }
        float ratio = 0.0f;
        std::sscanf(text.c_str(), "%f", &ratio);
        return ratio;
    }

    // A size in sizeMM wins as soon as either of its numbers is not 0, and the aspect attributes
    // are then not looked at.
    Vector2 WidgetHelper::_parseSizeToScreen(xmlNode* element, Widget* widget)
    {
        Vector2 size = _parseRealWorldToScreen(element, "sizeMM");
        if (size.x != 0.0f || size.y != 0.0f)
            return size;
        size = _parseScreenCoordToScreen(element, "size");
        if (!_hasAttribute(element, "forceAspect") && !_hasAttribute(element, "keepAspect"))
            return size;
        float ratio = 1.0f;
        if (_hasAttribute(element, "forceAspect"))
            ratio = _parseAspect(element, "forceAspect");
        // When both attributes are given, a true keepAspect replaces the forced ratio with the
        // widget's own, taken from its unscaled base size.
        if (_parseBool(element, "keepAspect") && widget)
            ratio = widget->mBaseSize.x / widget->mBaseSize.y;
        // Width is the basis unless height is named. With a size of (300, 100) and a ratio of 1.5,
        // the default gives (300, 200), while "height" gives (150, 100).
        const std::string basis = StringHelper::toLower(_parseString(element, "aspectBasis"));
        if (basis == "height" || basis == "y")
            size.x = ratio * size.y;
        else
            size.y = size.x / ratio;
        return size;
    }

    // Works out the widget's centre. Later rules replace earlier ones: justifyWidget overrides
    // whatever the parent supplied, and only pos is added on top of the result.
    Vector2 WidgetHelper::_parsePositionToScreen(xmlNode* element, Widget* parent, const Vector2& size)
    {
        Vector2 position = Vector2::Zero;
        if (parent)
        {
            const Vector2 parentSize = parent->getSize();
            position = parent->getLocalPosition2D();
            const bool offsetX = _parseBool(element, "parentSizeOffsetX");
            const bool offsetY = _parseBool(element, "parentSizeOffsetY");
            position += Vector2(offsetX ? parentSize.x : 0.0f, offsetY ? parentSize.y : 0.0f);
            // The distance between centres when the two widgets touch edge to edge: widths of 100
            // and 40 give 70.
            const Vector2 half = (parentSize + size) / 2.0f;
            const bool lineUpX = _parseBool(element, "parentLineUpX");
            const bool lineUpY = _parseBool(element, "parentLineUpY");
            position += Vector2(lineUpX ? half.x : 0.0f, lineUpY ? half.y : 0.0f);
            const Vector2 parentTopLeft = parent->getWorldPosition2D() - parentSize / 2.0f;
            if (_hasAttribute(element, "posByParentSize"))
                position = parentTopLeft + _parsePair(element, "posByParentSize") * parentSize;
            else if (_hasAttribute(element, "justifyWidgetByParent"))
            {
                const Vector2 justify = _parsePair(element, "justifyWidgetByParent");
                // Lines up matching points of both boxes. With the parent's left edge at 0, a
                // width of 100 and an own width of 40, a justify of 0 puts the centre at 20 and 1
                // puts it at 80, so the edges meet from inside.
                position = parentTopLeft + justify * parentSize + (Vector2(0.5f, 0.5f) - justify) * size;
            }
        }
        if (_hasAttribute(element, "justifyWidget"))
        {
            const Vector2 justify = _parsePair(element, "justifyWidget");
            // The same alignment as against a parent, with the screen's top-left taken as (0, 0).
            position = justify * ScreenCoord::sScreenSize + (Vector2(0.5f, 0.5f) - justify) * size;
        }
        return position + _parseScreenCoordToScreen(element, "pos");
    }

    // The caller names the attributes. The aspect applies only to the screen size, and the height
    // always follows from the width.
    Vector2 WidgetHelper::_parseSizePair(xmlNode* element, const std::string& millimetres, const std::string& screen,
                                         const std::string& aspect)
    {
        const Vector2 real = _parseRealWorldToScreen(element, millimetres);
        if (real.x != 0.0f || real.y != 0.0f)
            return real;
        Vector2 size = _parseScreenCoordToScreen(element, screen);
        if (_hasAttribute(element, aspect))
            size.y = size.x / _parseAspect(element, aspect);
        return size;
    }
}
