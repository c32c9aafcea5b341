#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/AABB.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/SceneGraph/DrawableNode.h>

namespace Kelvane
{
    class BitmapFont;
    class PropertyList;
    class SpriteBatch;
    class Texture;
    class Widget;
    class WidgetManager;

    /// The widget kinds; the names are the "type" texts of layout files (Widget::widgetEnumMap).
    enum WidgetType : unsigned int
    {
        WT_CLASSIC_CONTROLS = 0,
        WT_PUSH_BUTTON = 1,
        WT_TIMED_BUTTON = 2,
        WT_SPINNER = 3,
        WT_COLOR_PICKER = 4,
        WT_ICON_LIST = 5,
        WT_CANVAS = 6,
        WT_MANIPULATOR = 7, ///< a name without a class
        WT_TOGGLE = 8,
        WT_SLIDER = 9,
        WT_LABEL = 10,
        WT_PROGRESS_BAR = 11,
        WT_MOVING_TEXT_BOX = 12,
        WT_SLIDEWHEEL = 13,
        WT_SCROLLABLE_SET = 14,
        WT_SCROLLABLE_GROUP = 15,
        WT_GROUP = 16,
        WT_FINGER_CATCHER = 17,
        WT_SCORE_COUNTER = 18,
        WT_SCROLLABLE_CAMERA = 19,
        WT_ANIMATION = 20
    };

    /// How a widget is turned on screen. Landscape orientations exchange the width and height of its touch box.
    enum WidgetOrientation : int
    {
        WO_PORTRAIT_DOWN = 0,
        WO_PORTRAIT = 1, ///< what every kind is constructed with
        WO_LANDSCAPE_DOWN = 2,
        WO_LANDSCAPE_UP = 3
    };

    /// A member that copies of its owner do not take: a copy starts as a fresh T and an assignment resets it.
    /// Kinds hold in it what belongs to one widget alone (attached widgets, owned helpers), so that prototype
    /// copies and cloned templates never share or double-delete it.
    template <class T>
    class NotCopied : public T
    {
    public:
        NotCopied() = default;
        NotCopied(const NotCopied&) : T() {}
        NotCopied& operator=(const NotCopied&)
        {
            T::operator=(T());
            return *this;
        }
    };

    /// "portraitdown" 0, "landscapedown" 2, "landscapeup" 3 (any case); any other text 1.
    WidgetOrientation stringToWidgetOrientation(const std::string& text);

    /// One finger known to a widget manager; owned by the manager, handed to widgets by pointer. A widget may
    /// keep the pointer while it owns the finger: the manager tells it (releaseFingerUp, notifyFingerLost) before
    /// the record goes.
    struct FingerInfo
    {
        enum State : int
        {
            FS_NEW = 0,   ///< touched down, not yet routed
            FS_MOVED = 1, ///< moved since the last routing pass
            FS_HELD = 3   ///< routed, not moved since
        };

        int state;            ///< a State
        Vector2 position;     ///< current position, points
        Vector2 prevPosition; ///< position at the end of the last routing pass in which the finger moved, points
        Widget* widget;       ///< the owning widget, null when none; not owned
    };

    /// The base of every on-screen control: a drawable scene-graph node named by its integer id, with a kind, an
    /// orientation, enabled and visible flags, a base size and a screen box for touch tests, a font, texture
    /// slots, a draw offset and a transparency. The widget manager hands it fingers through the virtual finger
    /// operations, updates and draws it; a widget reports what happened from update, never from a finger call.
    /// Positions and sizes are screen points, y downward; a widget's position is its centre.
    class Widget : public DrawableNode
    {
    public:
        /// What a widget reports from update; each kind says which fields it writes. The manager clears it once
        /// per update pass and every widget of the pass writes into the same record.
        struct WidgetActionRet
        {
            bool valBool = false;   ///< pressed, switched on, chosen...
            float valFloat = 0.0f;  ///< a value, a position, an angle, a remaining time
            float valFloat2 = 0.0f; ///< a second value (a velocity, a ratio)
            int64_t valInt = 0;     ///< an index, a selected value, a count
            int64_t valInt2 = 0;    ///< a second count

            /// All five fields back to zero.
            void clear() { *this = WidgetActionRet(); }
        };

        /// Kind names to kinds, exactly as layout files write them.
        static const std::map<std::string, WidgetType> widgetEnumMap;

        /// Named by `id` in decimal, tag -1; then setLayer(layer), setLocalPosition2D(position) and
        /// setLocalScale2D((1, 1)) of this class, which compute the first box. Only kinds construct widgets.
        Widget(int id, unsigned int type, Vector2 position, Vector2 size, WidgetOrientation orientation, int layer);
        /// Copies every field (prototypes and cloned templates); the copy starts outside any node tree.
        Widget(const Widget& other);
        /// Takes every field but the node name, the place in a node tree, the tag (priority) and the manager.
        Widget& operator=(const Widget& other);
        /// Tells the manager, when there is one, so that no finger or container keeps pointing at the widget.
        /// Does not unlink the node: widgets are deleted through the manager's node tree.
        ~Widget() override;

        void setLocalPosition2D(const Vector2& position) override;
        void setLocalScale2D(const Vector2& scale) override;
        void applyPositionOffset2D(const Vector2& offset) override;
        /// Stores the layer; raises the manager's highest layer to layer + 1 when it reaches it.
        void setLayer(int layer) override;
        void setVisible(bool visible) override;
        /// Draws nothing; kinds draw themselves into `batch` (not owned, started).
        void draw(SpriteBatch* batch) override;

        /// Unscaled width and height in points; recomputes the box.
        virtual void setBaseSize(Vector2 size);
        /// Turns the node by `degrees` (stored in radians).
        virtual void setRotation(float degrees);
        virtual void setEnabled(bool enabled);
        /// Back to the resting state (the manager calls it when it drops every finger); nothing in the base.
        virtual void reset();
        /// Remembers the font name and looks the font up.
        virtual void setFont(const std::string& name);
        /// Looks the font up again by name in the font registry (null when not registered).
        virtual void reloadFont();
        /// One frame of `dt` seconds; true when the widget fired and wrote its event into `ret`. False in the base.
        virtual bool update(float dt, WidgetActionRet& ret);
        /// The keys every widget reads: "Orientation", "Visible", "Enabled", "AllowCustomize", "Font",
        /// "Transparency", "Textures" (comma-separated texture names into slots 0, 1, ...).
        virtual void setProperties(const PropertyList& properties);

        /// A new finger went down inside the box; true takes it. False in the base.
        virtual bool acceptNewFingerDown(int fingerId, FingerInfo* finger);
        /// A finger moved onto the widget; true takes it. False in the base.
        virtual bool acceptNewFingerEntered(int fingerId, FingerInfo* finger);
        /// The owned finger moved inside the box; true lets it go. True in the base.
        virtual bool releaseFingerMoved(int fingerId, FingerInfo* finger);
        /// The owned finger stayed inside the box; true lets it go. True in the base.
        virtual bool releaseFingerStayed(int fingerId, FingerInfo* finger);
        /// The owned finger was lifted.
        virtual void releaseFingerUp(int fingerId, FingerInfo* finger);
        /// The owned finger is outside the box; true lets it go. True in the base.
        virtual bool releaseFingerLeft(int fingerId, FingerInfo* finger);
        /// The finger was taken by another widget or dropped by the manager; forget any record of it.
        virtual void notifyFingerLost(int fingerId, FingerInfo* finger);
        /// Finger `fingerId`, which was offered to or held by this widget but is not its own now, has ended
        /// (lifted, cancelled or dropped by the manager): a kind that recorded the id forgets it, so that no
        /// stale id keeps it in a touched or dragging state. Nothing in the base.
        virtual void notifyFingerEnded(int fingerId);
        /// A texture was put into `slot`; kinds take its texture rectangle. Nothing in the base.
        virtual void _textureWasSet(int slot, SharedPtr<Texture> texture);
        /// `widget` of the same manager is about to be deleted; containers drop their pointers to it.
        virtual void notifyWidgetDestroyed(Widget* widget);
        /// Takes over the whole state of `other` (its node name excepted) when it is of exactly this class;
        /// false, and nothing changed, otherwise. Kinds override it with their own assignment.
        virtual bool assignFrom(const Widget& other);

        /// The id: the node name read with "%i"; 0 when it does not start with a number.
        int getWidgetNameAsInt() const;
        /// Looks `name` up exactly in widgetEnumMap; false leaves `type` untouched.
        static bool getWidgetTypeFromString(const std::string& name, WidgetType& type);
        /// World scale x base size, points.
        Vector2 getSize() const;
        /// Recomputes the touch box from position, size, orientation and interaction rectangle.
        void _updateAABB();
        /// The drawing angle, radians: the world angle turned by the orientation.
        float _getAngle() const;
        /// Puts `texture` into `slot` (0 or more), growing the row as needed, then _textureWasSet.
        void setTexture(int slot, SharedPtr<Texture> texture);
        /// The texture in `slot`; empty for a negative, missing or empty slot.
        SharedPtr<Texture> getTexture(int slot) const;
        SharedPtr<Texture> _getTexture(int slot) const;
        bool _hasTexture(int slot) const;
        /// Sets the custom touch rectangle's top-left corner (fractions of the size) and makes the rectangle valid.
        void setInteractionTopLeft(const Vector2& corner);
        /// Sets the custom touch rectangle's bottom-right corner (fractions of the size) and makes it valid.
        void setInteractionBottomRight(const Vector2& corner);

        unsigned int mType;             ///< the WidgetType the kind passed
        WidgetOrientation mOrientation; ///< box swap and drawing angle
        bool mEnabled;                  ///< what "disabled" means is each kind's choice
        Vector2 mBaseSize;              ///< unscaled size, points
        AABB mAABB;                     ///< screen box for touch tests, points
        int mSnapCentre;                ///< customise mode snaps the centre instead of the edges when not 0
        bool mAllowCustomize;           ///< takes part in the manager's customise mode
        AABB mInteractionRect;          ///< custom touch rectangle in fractions of the size; used while valid
        Vector2 mInteractionTopLeft;    ///< last top-left corner given
        Vector2 mInteractionBottomRight; ///< last bottom-right corner given
        WidgetManager* mWidgetMgr;      ///< the manager the widget was added to; not owned
        std::string mFontName;          ///< name in the font registry
        BitmapFont* mFont;              ///< owned by the font registry; null when none
        Vector2 mDrawOffset;            ///< added to the world position when drawing, points
        float mTransparency;            ///< factor on the colour channels of kinds that honour it
        std::vector<SharedPtr<Texture>> mTextures; ///< texture slots, shared

        /// The scale the text-drawing kinds start their texts at, and the factor on a layout's text scales: a
        /// screen larger than the one the layouts were drawn for sets it above 1 so that texts grow with the
        /// widgets around them. 1 unless the game sets it.
        static float sTextScale;

    protected:
        /// The font that text-drawing kinds start with: "normal".
        static const char* const DEFAULT_FONT;

        void _setTexture(int slot, SharedPtr<Texture> texture);
        /// `colour` with every channel times mTransparency, truncated and limited to 0..255.
        Color _transparent(const Color& colour) const;
        /// The texture's whole UV range (minimum UV, maximum - minimum); an empty rectangle without a texture.
        static Rect _textureRect(const SharedPtr<Texture>& texture);
        /// Stores `texture` in `slot` and, when it is set, its whole UV range in `uv` (kept otherwise).
        static void _setCachedTexture(SharedPtr<Texture>& slot, Rect& uv, const SharedPtr<Texture>& texture);
        /// How far `orientation` turns a widget, radians: portrait 0, landscape up pi/2, portrait down pi,
        /// landscape down 3 pi/2. Touch offsets are turned back by it; drags follow its turned axes.
        static float _orientationTurn(WidgetOrientation orientation);
        /// `v` turned by `radians` (counter-clockwise in a y-up frame).
        static Vector2 _rotated(const Vector2& v, float radians);
        /// Draws what `batch` holds and reopens it in the layered mode, so that what is drawn at once next (circle
        /// segments) lands over it.
        static void _flushBatch(SpriteBatch* batch);
        /// The assignment behind assignFrom for a kind `Kind`: only when `other` is exactly a `Kind`.
        template <class Kind>
        static bool _assignSameKind(Kind& self, const Widget& other);
    };
}

#include <typeinfo>

namespace Kelvane
{
    template <class Kind>
    bool Widget::_assignSameKind(Kind& self, const Widget& other)
    {
        if (typeid(self) != typeid(other))
            return false;
        self = static_cast<const Kind&>(other);
        return true;
    }
}
