#pragma once

#include <set>

#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    struct Color;

    /// A logical container: it remembers widgets with their offsets from the group and moves, scales, shows,
    /// hides and colours them together. Not their scene-graph parent: the children stay ordinary widgets of the
    /// screen's manager, which routes fingers to them, updates and draws them. The group draws nothing, takes no
    /// finger and never fires; it owns none of its children, and forgets one that is deleted through the manager.
    class Widget_Group : public Widget
    {
    public:
        /// One child and its offset from the group when it was added.
        struct WidgetInfo
        {
            Widget* widget; ///< not owned
            Vector2 offset; ///< child's local position - group's local position at addWidget, points

            bool operator<(const WidgetInfo& other) const { return widget < other.widget; }
        };

        Widget_Group(int id, Vector2 position, Vector2 size);
        ~Widget_Group() override;

        /// Moves the children with the group, keeping their current distance from it.
        void setLocalPosition2D(const Vector2& position) override;
        /// Scales the group; the children are placed by their recorded offsets times the scale and get the scale.
        void setLocalScale2D(const Vector2& scale) override;
        void applyPositionOffset2D(const Vector2& offset) override;
        void applyScaleOffset2D(const Vector2& offset) override;
        /// Shows or hides every child, then the group.
        void setVisible(bool visible) override;
        void draw(SpriteBatch* batch) override;
        bool update(float dt, WidgetActionRet& ret) override;
        /// A deleted child leaves the set.
        void notifyWidgetDestroyed(Widget* widget) override;
        bool assignFrom(const Widget& other) override;

        /// Records `widget` (not owned) with its offset; a widget already held keeps its first record.
        void addWidget(Widget* widget);
        /// Forgets `widget`; true when it was held. The widget itself is left as it is.
        bool removeWidget(Widget* widget);
        /// The child whose id is `id`; null when none.
        Widget* getWidget(int id) const;
        /// Buttons get normal and text colour, nested groups setColor, labels their text colour (and their
        /// background tint when they have a background texture); other kinds are left alone.
        void setColor(const Color& colour);

        /// The children, ordered by address.
        std::set<WidgetInfo> mWidgets;

    private:
        /// Every child placed at the group's local position + offset x the group's local scale.
        void _placeChildrenByOffsets();
    };
}
