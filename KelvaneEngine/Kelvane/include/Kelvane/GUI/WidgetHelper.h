#pragma once

#include <map>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/IO/XML.h>

namespace Kelvane
{
    class Callback;
    class Texture;
    class Widget;
    class WidgetManager;
    class Widget_Animation;
    class Widget_Canvas;
    class Widget_ColorPicker;
    class Widget_IconList;
    class Widget_Label;
    class Widget_MovingTextBox;
    class Widget_ProgressBar;
    class Widget_PushButton;
    class Widget_SlideWheel;
    class Widget_Slider;
    class Widget_Spinner;
    class Widget_TimedButton;
    class Widget_Toggle;

    /// Reads widget layout files (XML root "Widgets") into a widget manager. A layout may name a base layout,
    /// built first, whose widgets it overrides by id, and may declare prototypes whose whole state is copied into
    /// the widgets that name them. The value parsers and geometry rules turn an element's attributes into sizes
    /// and positions in screen points. All static; one load at a time, main thread (or the loading thread while
    /// the main thread starts no other load).
    class WidgetHelper
    {
    public:
        /// What the completion callback receives (through a pointer to an int).
        enum LoadResult : int
        {
            LR_Built = 1,     ///< the requested layout was built
            LR_NotRead = 3,   ///< the requested file was not read
            LR_NotLayout = 4  ///< the requested file has no root element or its root is not "Widgets"
        };

        /// A load in progress.
        struct LoadPassThroughParams
        {
            WidgetManager* manager;       ///< receives the widgets; not owned
            SharedPtr<Callback> callback; ///< the completion callback; may be empty
        };

        /// Loads the layout at `path` (platform-tagged names first) and its base layouts into `manager`, then
        /// invokes `callback` with a pointer to a LoadResult; with the engine's file manager all of it happens
        /// before this returns. A path already loading is refused and its callback never invoked.
        static void loadWidgetsXML(const std::string& path, WidgetManager* manager, SharedPtr<Callback> callback);

        /// File-read continuations (FileManager::ReadFileCallbackParameters*; they free the buffer).
        static void _recurseFileReadCallback(void* params);
        static void _fileReadCallback(void* params);

        /// Builds or updates every "WidgetPrototype" child of `root`.
        static void _createAndUpdateWidgetPrototypes(xmlNode* root);
        /// Makes the widget of a "Widget" element, or applies the element to the manager's widget of the same id
        /// (returning null then, as for an element that makes nothing).
        static Widget* _createBaseWidget(xmlNode* element, Widget* parent, int kind, WidgetManager* manager);
        /// Constructs the kind's class (unless `existing` is given), copies the named prototype into a new one,
        /// applies the per-kind and the common attributes; null when the kind has no class.
        static Widget* _createAndUpdateWidget(xmlNode* element, Widget* parent, int kind, int id,
                                              const Vector2& position, const Vector2& size, Widget* existing);
        /// Gives a new widget the prototype's whole state (when both are of the same class), then the element's
        /// own position and size when it names them.
        static void _copyFromPrototype(xmlNode* element, Widget* widget, Widget* prototype, Widget* parent,
                                       int kind);
        /// "visible", "enabled", "orientation", "layer", each when present.
        static void _updateBaseWidget(xmlNode* element, Widget* widget);
        /// The manager's widget named by "parent"; null when none is given or built yet.
        static Widget* _extractParent(xmlNode* element, WidgetManager* manager);
        /// Deletes every prototype.
        static void _clearPrototypes();

        /// The texture `texturePath` + `name` (platform-tagged names first); empty for an empty name.
        static SharedPtr<Texture> _getTexture(const std::string& name);
        /// Appends the names in "texName0", "texName1", ... up to the first missing or empty one.
        static void _getTextureNames(xmlNode* element, std::vector<std::string>& names);

        // ---- per-kind attributes ----

        static void _updateWidgetLabel(xmlNode* element, Widget_Label* label);
        static void _updateWidgetPushButton(xmlNode* element, Widget_PushButton* button);
        static void _updateWidgetSlider(xmlNode* element, Widget_Slider* slider);
        static void _updateWidgetTimedButton(xmlNode* element, Widget_TimedButton* button);
        static void _updateWidgetSpinner(xmlNode* element, Widget_Spinner* spinner);
        static void _updateWidgetColorPicker(xmlNode* element, Widget_ColorPicker* picker);
        /// `parent` (may be null) places the list by its icon size.
        static void _updateWidgetIconList(xmlNode* element, Widget_IconList* list, Widget* parent);
        static void _updateWidgetCanvas(xmlNode* element, Widget_Canvas* canvas);
        static void _updateWidgetToggle(xmlNode* element, Widget_Toggle* toggle);
        static void _updateWidgetSlideWheel(xmlNode* element, Widget_SlideWheel* wheel);
        static void _updateWidgetProgressBar(xmlNode* element, Widget_ProgressBar* bar);
        static void _updateWidgetMovingTextBox(xmlNode* element, Widget_MovingTextBox* box);
        static void _updateWidgetAnimation(xmlNode* element, Widget_Animation* animation);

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

        /// Loads in progress, by the path given to loadWidgetsXML.
        static std::map<std::string, LoadPassThroughParams> mCallbackMap;
        /// The chain found but not yet built: the requested layout first, its deepest base last.
        static std::vector<std::string> mFilesToRead;
        /// The prototypes of the load in progress, by name; owned.
        static std::map<std::string, Widget*> mPrototypes;
        /// "texturePath" of the file being built.
        static std::string texturePath;

    private:
        /// The four "<prefix>L/R/T/B" paddings: all from `all` when present, else the four sides when the left
        /// one is present (all four needed; a missing one is logged and reads 0), else 0.
        static void _readSidePaddings(xmlNode* element, const std::string& all, const std::string& prefix,
                                      float sides[4]);
        /// Applies the reader of `widget`'s kind, when it has one.
        static void _updateWidgetOfKind(xmlNode* element, Widget* widget, Widget* parent);
        /// A new widget of `kind`; null for a kind without a class.
        static Widget* _constructKind(int kind, int id, const Vector2& position, const Vector2& size);
    };
}
