#pragma once

#include <string>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>

namespace Pondle
{
    /// The game's tooltip: white text in the "outlined" font on a box of one colour, with a triangular arrow
    /// pointing at a spot on the screen. The box keeps a margin from the screen's left and right edges and is
    /// narrowed (its text refitted) when the text is wider than the screen; the arrow stays within the box.
    /// It takes no fingers and reports nothing.
    class Widget_ToolTip : public Kelvane::Widget_Label
    {
    public:
        /// A tooltip showing `text` on a box of `boxColor`.
        Widget_ToolTip(int id, const std::string& text, const Kelvane::Color& boxColor);

        /// The box and the arrow, then the text.
        void draw(Kelvane::SpriteBatch* batch) override;
        /// The label's update; false.
        bool update(float dt, WidgetActionRet& ret) override;

        /// Sizes the label to `text` and places the box.
        void setText(const std::string& text);
        /// Points the arrow at `point` (plus the tooltip offset) and places the box.
        void setArrowPosition(Kelvane::Vector2 point);
        /// Added to the points given to setArrowPosition; used from the next placement on.
        void setToolTipOffset(Kelvane::Vector2 offset);
        /// Margin from the screen's sides and of the arrow from the box's ends, points; from the next placement on.
        void setArrowPadding(float padding);
        /// The box below the arrow, which points up; from the next placement on.
        void setPointUp(bool pointUp);
        /// The box: the label's size plus the padding; it is centred on the widget's position.
        Kelvane::Vector2 getBoxSize() const;

        Kelvane::SharedPtr<Kelvane::Texture> mBoxTexture; ///< the box and the arrow; empty when not found
        Kelvane::Color mBoxColor;
        Kelvane::Vector2 mArrowPosition;
        Kelvane::Vector2 mArrowSize;     ///< half width and height of the arrow, points
        Kelvane::Vector2 mArrowOffset;   ///< of the arrow from mArrowPosition
        Kelvane::Vector2 mToolTipOffset;
        Kelvane::Vector2 mBoxPadding;    ///< added to the text size to make the box
        bool mPointUp;
        float mArrowPadding;

    private:
        /// Places the box by the arrow and the screen's sides, and the arrow inside the box.
        void _updatePosition();
    };
}
