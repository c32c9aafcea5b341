#pragma once

#include <string>

#include <Kelvane/Core/Color.h>
#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    /// A bar that draws a background (texture slot 0) and over it a fill (slot 1) whose width follows a value
    /// from 0 to 1, growing from the left end of the fill area. The fill texture is stretched over the filled
    /// part, revealed from its left, or repeated once per repeat step of value. Takes no finger; reports its
    /// value (valFloat) on the update after it was set.
    class Widget_ProgressBar : public Widget
    {
    public:
        enum FillMode : int
        {
            FM_STRETCH = 0,
            FM_CLAMP = 1,
            FM_REPEAT = 2 ///< the fill texture must wrap
        };

        /// Empty, stretching, without paddings.
        Widget_ProgressBar(int id, Vector2 position, Vector2 size);
        /// With its textures; `padding` is the fraction of the width and of the height left free in total.
        Widget_ProgressBar(int id, Vector2 position, Vector2 size, SharedPtr<Texture> background,
                           SharedPtr<Texture> fill, float padding, FillMode mode);

        /// Background on the widget's layer, fill one layer higher; both tinted mColor.
        void draw(SpriteBatch* batch) override;
        /// Reports the value once after updateValue.
        bool update(float dt, WidgetActionRet& ret) override;
        /// The common keys, then "RepeatStep", "FillMode" (through stringToFillMode), "Color".
        void setProperties(const PropertyList& properties) override;
        bool assignFrom(const Widget& other) override;

        /// Paddings per side as fractions of the bar's size; the fill area lies between them.
        void setPadding(float left, float right, float top, float bottom);
        /// The value, limited to 0..1 (not-a-number gives 0); the fill follows at the next draw.
        void updateValue(float value);
        /// "clamp", "repeat" in any case; anything else FM_STRETCH.
        static FillMode stringToFillMode(const std::string& text);

        Vector2 mFillOffset;  ///< centre of the fill area from the bar's centre, points
        float mFillShift;     ///< horizontal shift of the fill quad that keeps its left end in place, points
        Vector2 mFillScale;   ///< the fill area's size as a fraction of the bar's
        float mValue;         ///< 0..1
        float mRepeatStep;    ///< value covered by one repeat of the fill texture
        FillMode mFillMode;
        bool mValueChanged;   ///< set since the last update
        Color mColor;         ///< tint of both quads
    };
}
