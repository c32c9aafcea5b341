#pragma once

#include <string>
#include <vector>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/GUI/Widgets/TappableWidget.h>
#include <Kelvane/GUI/Widgets/TextLineInfo.h>

namespace Kelvane
{
    /// A ticker: one line of text at a time slides through the box at a constant speed, clipped to the box less
    /// its paddings; once it has left the clip rectangle the next line enters from the opposite side, and after
    /// the last line the first comes again. An optional background (texture slot 0) darkens while a finger is on
    /// the box; a finger lifted on the box that went down on it is reported as a tap (valBool 1).
    class Widget_MovingTextBox : public TappableWidget
    {
    public:
        enum MovementDirection : int
        {
            MD_LEFT = 0,
            MD_RIGHT = 1,
            MD_UP = 2,
            MD_DOWN = 3
        };

        /// No lines, moving left at speed 0 without paddings.
        Widget_MovingTextBox(int id, const Vector2& position, const Vector2& size);

        /// Moves the clip rectangle along.
        void setLocalPosition2D(const Vector2& position) override;
        /// Background on the widget's layer, the current line clipped one layer higher.
        void draw(SpriteBatch* batch) override;
        /// Resizes the clip rectangle.
        void setBaseSize(Vector2 size) override;
        /// Moves the current line by mSpeed x dt, starting the next one once it has passed out; reports a tap.
        bool update(float dt, WidgetActionRet& ret) override;
        /// The common keys, then "TextDisplayColor", "BGColorBlend", "TextScale", "Text" (replaces every line),
        /// "MovementDirection", "Speed", "Padding" (four numbers "left right top bottom", points).
        void setProperties(const PropertyList& properties) override;
        bool assignFrom(const Widget& other) override;

        /// Appends a line measured with the font at mTextScale ((0, 0) without a font); the first line starts.
        void addString(const std::string& text);
        /// The paddings in points; the clip rectangle follows.
        void setPadding(float left, float right, float top, float bottom);
        /// The next line (the first after the last) enters.
        void advanceToNextString();
        /// "left", "right", "up", "down" in any case; anything else MD_LEFT.
        static MovementDirection stringToMovementDirection(const std::string& text);

        Color mBGColor;            ///< background tint while no finger is on the box
        Rect mBorder;              ///< the clip rectangle, screen points
        Vector2 mTextOffset;       ///< centre of the current line from the world position
        std::vector<TextLineInfo> mLines;
        std::size_t mCurrentLine;  ///< index into mLines (meaningless while it is empty)
        Color mTextColor;          ///< text colour while enabled
        float mPaddingLeft;        ///< points
        float mPaddingRight;
        float mPaddingTop;
        float mPaddingBottom;
        float mTextScale;
        MovementDirection mDirection;
        float mSpeed;              ///< points per second

    private:
        void _updateBorders();
        /// The current line at its entry side.
        void _setTextStartingPos();
        /// Whether the current line has passed out of the clip rectangle in its direction.
        bool _lineHasLeft() const;
    };
}
