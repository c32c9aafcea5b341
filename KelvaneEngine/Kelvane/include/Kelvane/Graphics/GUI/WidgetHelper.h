#pragma once

#include <string>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/IO/XML.h>

namespace Kelvane
{
    class Widget;

    /// Reads widget layout files into a widget manager: the value parsers and geometry rules that turn an
    /// element's attributes into sizes and positions in screen points. All static; one load at a time, main
    /// thread (or the loading thread while the main thread starts no other load).
    class WidgetHelper
    {
    public:
        // ---- value parsers (an absent attribute gives the value named) ----

        /// Whether `element` carries the attribute `name`.
        static bool _hasAttribute(xmlNode* element, const std::string& name);
        /// The attribute's text; empty when absent.
        static std::string _parseString(xmlNode* element, const std::string& name);
        /// "%d"; -1 when absent, 0 when unreadable.
        static int _parseInt(xmlNode* element, const std::string& name);
        /// "%f"; 0 when absent or unreadable.
        static float _parseFloat(xmlNode* element, const std::string& name);
        /// True exactly for "true", "True", "TRUE", "yes", "Yes", "YES"; false when absent.
        static bool _parseBool(xmlNode* element, const std::string& name);
        /// Three whole numbers red, green, blue with alpha 255; (128, 128, 128, 255) when absent.
        static Color _parseColor(xmlNode* element, const std::string& name);
        /// Four whole numbers red, green, blue, alpha; (128, 128, 128, 255) when absent.
        static Color _parseColorRGBA(xmlNode* element, const std::string& name);
        /// "%f %f", missing numbers 0; (0, 0) when absent.
        static Vector2 _parsePair(xmlNode* element, const std::string& name);

        // ---- geometry ----

        /// The screen-coordinate form "fx fy [dx dy]": (fx x width + dx, fy x height + dy) in points; (0, 0) when
        /// absent.
        static Vector2 _parseScreenCoordToScreen(xmlNode* element, const std::string& name);
        /// The millimetre form "mx my" times ScreenCoord::sRealScreenConvert; (0, 0) when absent.
        static Vector2 _parseRealWorldToScreen(xmlNode* element, const std::string& name);
        /// Width over height from "a:b" (parts 1 when missing) or a decimal (0 when unreadable); 0 when absent.
        static float _parseAspect(xmlNode* element, const std::string& name);
        /// The element's size in points by "sizeMM", "size", "forceAspect", "keepAspect" (with `widget`'s base
        /// size; may be null) and "aspectBasis".
        static Vector2 _parseSizeToScreen(xmlNode* element, Widget* widget);
        /// The element's centre in points for a widget of `size` points, placed against `parent` (may be null)
        /// and the screen by "parentSizeOffsetX/Y", "parentLineUpX/Y", "posByParentSize",
        /// "justifyWidgetByParent", "justifyWidget", then offset (or set) by "pos".
        static Vector2 _parsePositionToScreen(xmlNode* element, Widget* parent, const Vector2& size);
        /// The size pair of the per-kind readers: the millimetre attribute when either component is non-zero,
        /// else the screen-coordinate attribute with height = width / aspect when the aspect attribute is present.
        static Vector2 _parseSizePair(xmlNode* element, const std::string& millimetres, const std::string& screen,
                                      const std::string& aspect);
    };
}
