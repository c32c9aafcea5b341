/*
 * Moves, scales, shows and colours a set of widgets as one, while drawing and updating nothing
 * itself. Children are plain pointers that the group does not delete, so a destroyed widget must
 * be reported through notifyWidgetDestroyed. Each child is stored with its offset from the group
 * at the time it was added. Scaling places the children by these offsets, whereas moving keeps
 * their current distances.
 */
#include <Kelvane/GUI/Widgets/Widget_Group.h>

#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    Widget_Group::Widget_Group(int id, Vector2 position, Vector2 size)
        : Widget(id, WT_GROUP, position, size, WO_PORTRAIT, 1)
    {
    }

    Widget_Group::~Widget_Group() = default;

    void Widget_Group::setLocalPosition2D(const Vector2& position)
    {
        const Vector2 groupWorld = getWorldPosition2D();
        // With the group at (100, 100) and a child at (120, 90), moving the group to (200, 100)
        // puts the child at (220, 90).
        for (const WidgetInfo& child : mWidgets)
            child.widget->setLocalPosition2D(position + (child.widget->getWorldPosition2D() - groupWorld));
        Widget::setLocalPosition2D(position);
    }

    void Widget_Group::applyPositionOffset2D(const Vector2& offset)
    {
        for (const WidgetInfo& child : mWidgets)
            child.widget->applyPositionOffset2D(offset);
        // Not through the node's offset, which would move the children a second time.
        Widget::setLocalPosition2D(getLocalPosition2D() + offset);
    }

    void Widget_Group::setLocalScale2D(const Vector2& scale)
    {
        // Set first, because _placeChildrenByOffsets reads the group's new scale.
        Widget::setLocalScale2D(scale);
        _placeChildrenByOffsets();
        for (const WidgetInfo& child : mWidgets)
            child.widget->setLocalScale2D(scale);
    }

    void Widget_Group::applyScaleOffset2D(const Vector2& offset)
    {
        Widget::setLocalScale2D(getLocalScale2D() + offset);
        _placeChildrenByOffsets();
        for (const WidgetInfo& child : mWidgets)
            child.widget->applyScaleOffset2D(offset);
    }

    void Widget_Group::_placeChildrenByOffsets()
    {
        const Vector2 position = getLocalPosition2D();
        const Vector2 scale = getLocalScale2D();
        // An offset of (20, -10) at scale 2 puts the child of a group at (100, 100) at (140, 80).
        // A child moved on its own since it was added returns to its stored offset here.
        for (const WidgetInfo& child : mWidgets)
            child.widget->setLocalPosition2D(position + child.offset * scale);
    }

    void Widget_Group::setVisible(bool visible)
    {
        for (const WidgetInfo& child : mWidgets)
            child.widget->setVisible(visible);
        Widget::setVisible(visible);
    }

    void Widget_Group::draw(SpriteBatch*)
    {
    }

    bool Widget_Group::update(float, WidgetActionRet&)
    {
        return false;
    }

    void Widget_Group::notifyWidgetDestroyed(Widget* widget)
    {
        removeWidget(widget);
    }

    bool Widget_Group::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }

    void Widget_Group::addWidget(Widget* widget)
    {
        mWidgets.insert(WidgetInfo{widget, widget->getLocalPosition2D() - getLocalPosition2D()});
    }

    bool Widget_Group::removeWidget(Widget* widget)
    {
        // The offset given is a placeholder, so a child stored with another offset is found only
        // if WidgetInfo is ordered by the widget alone.
        return mWidgets.erase(WidgetInfo{widget, Vector2::Zero}) != 0;
    }

    Widget* Widget_Group::getWidget(int id) const
    {
        // Widgets are matched by name, which for this lookup has to be the id in decimal text.
        const std::string name = StringHelper::intToStr(id);
        for (const WidgetInfo& child : mWidgets)
            if (name == child.widget->getName())
                return child.widget;
        return nullptr;
    }

    void Widget_Group::setColor(const Color& colour)
    {
        for (const WidgetInfo& child : mWidgets)
        {
            if (Widget_PushButton* button = dynamic_cast<Widget_PushButton*>(child.widget))
            {
                button->mNormalColor = colour;
                button->mTextColor = colour;
            }
            else if (Widget_Group* group = dynamic_cast<Widget_Group*>(child.widget))
                group->setColor(colour);
            else if (Widget_Label* label = dynamic_cast<Widget_Label*>(child.widget))
            {
                label->mTextColor = colour;
                // The background is coloured only where a texture is there to tint; a label
                // without one changes just its text.
                if (label->_hasTexture(0))
                    label->mBGColor = colour;
            }
        }
    }
}
