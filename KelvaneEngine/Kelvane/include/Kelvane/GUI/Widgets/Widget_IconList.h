#pragma once

#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    /// A vertically scrolling grid of icons with a scroll bar: a finger drags the grid (at half speed past its
    /// ends), it coasts after release and springs back, and a tap on an icon reports the icon's id (valBool 1,
    /// valInt the id) and frames it as the selection. Texture slots: 0 background, 1 scroll-bar thumb, 2
    /// selection frame. Icons given by name get their texture when first shown.
    class Widget_IconList : public Widget
    {
    public:
        /// One icon.
        struct Icon
        {
            SharedPtr<Texture> texture; ///< may be empty until first shown
            std::string name;           ///< texture file name, may be empty
            int id;                     ///< reported when chosen
        };

        Widget_IconList(int id, Vector2 position, Vector2 size);

        /// Background, icons cut to the box, selection frame, scroll bar.
        void draw(SpriteBatch* batch) override;
        /// Drops the finger.
        void reset() override;
        /// Follows the finger, or coasts and springs back; reports a tap.
        bool update(float dt, WidgetActionRet& ret) override;
        /// The common keys, then "IconSize", "IconsPerRow", "EdgePadding", "IconPadding"; the width follows.
        void setProperties(const PropertyList& properties) override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
        bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
        bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        void notifyFingerLost(int fingerId, FingerInfo* finger) override;
        bool assignFrom(const Widget& other) override;

        /// The grid: the width becomes perRow icons with paddings, the height `listHeight` points. Fewer than
        /// one icon per row is refused with a log line and changes nothing.
        void setIconListSizes(Vector2 iconSize, int perRow, int listHeight, int edgePadding, int iconPadding);
        /// Appends an icon with its texture.
        void addIcon(SharedPtr<Texture> texture, int id);
        /// Appends an icon whose texture is loaded by `name` when first shown.
        void addIcon(const std::string& name, int id);

        std::vector<Icon> mIcons;
        int mIconsPerRow;     ///< at least 1
        int mEdgePadding;     ///< points between the box edge and the grid
        int mIconPadding;     ///< points between icons
        Vector2 mIconSize;
        float mVelocity;      ///< points per second
        float mFriction;      ///< velocity factor per coasting update
        float mScroll;        ///< 0 at the top, down to mMinScroll
        float mDragDelta;     ///< finger movement along the list in the last routing pass
        float mMinScroll;     ///< 0 or less
        int mPressedIcon;     ///< icon under the finger-down, -1 when none or cancelled
        int mSelectedIcon;    ///< the last chosen icon, -1 when none
        bool mFire;           ///< a choice waits to be reported
        FingerInfo* mFinger;  ///< the dragging finger, null when none

    private:
        /// The scroll range for the icons there are.
        void _updateScrollRange();
        /// The icon at `p` (from the widget centre, orientation undone); -1 for none.
        int _iconFromPos(const Vector2& p) const;
        /// One routing pass of the dragging finger.
        void _updateFinger();
        /// The width for `perRow` icons of the current size and paddings.
        float _gridWidth(int perRow, int edgePadding, int iconPadding, float iconWidth) const;
        void _drawIcons(SpriteBatch* batch, const Vector2& centre, float angle, int layer);
        void _drawScrollBar(SpriteBatch* batch, const Vector2& centre, float angle, int layer);
    };
}
