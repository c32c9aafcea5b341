/*
 * Draws a horizontal bar as two textured quads, a background and, one layer above it, a fill whose
 * width follows a value from 0 to 1. Padding sets the fill's scale and offset, updateValue()
 * derives the shift that holds the fill's left edge in place, and draw() combines them. A new
 * value also raises a flag that the next update() turns into one report to the caller. The shift
 * uses the size and scale in force at that moment, so padding has to be set before the value.
 */
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    Widget_ProgressBar::Widget_ProgressBar(int id, Vector2 position, Vector2 size)
        : Widget(id, WT_PROGRESS_BAR, position, size, WO_PORTRAIT, 1),
          mFillOffset(0.0f, 0.0f),
          mFillShift(0.0f),
          mFillScale(1.0f, 1.0f),
          mValue(0.0f),
          mRepeatStep(0.1f),
          mFillMode(FM_STRETCH),
          mValueChanged(false),
          mColor(Color::White)
    {
    }

    Widget_ProgressBar::Widget_ProgressBar(int id, Vector2 position, Vector2 size, SharedPtr<Texture> background,
                                           SharedPtr<Texture> fill, float padding, FillMode mode)
        : Widget_ProgressBar(id, position, size)
    {
        setTexture(0, background);
        setTexture(1, fill);
        mFillMode = mode;
        // The padding is the total taken from an axis. The fill stays centred, so 0.1 leaves 5% of
        // the size free on each side.
        mFillScale = Vector2(1.0f - padding, 1.0f - padding);
    }

    Widget_ProgressBar::FillMode Widget_ProgressBar::stringToFillMode(const std::string& text)
    {
        const std::string lower = StringHelper::toLower(text);
        if (lower == "clamp")
            return FM_CLAMP;
        if (lower == "repeat")
            return FM_REPEAT;
        // Unrecognised text falls back to stretching instead of failing.
        return FM_STRETCH;
    }

    void Widget_ProgressBar::setProperties(const PropertyList& properties)
    {
        Widget::setProperties(properties);
        if (const Property* value = properties.getValueForKey("RepeatStep"))
            mRepeatStep = value->asFloat();
        if (const Property* value = properties.getValueForKey("FillMode"))
            mFillMode = stringToFillMode(value->asString());
        if (const Property* value = properties.getValueForKey("Color"))
            mColor = value->asColor();
    }

    void Widget_ProgressBar::setPadding(float left, float right, float top, float bottom)
    {
        const Vector2 size = getSize();
        mFillScale = Vector2(1.0f - left - right, 1.0f - top - bottom);
        // The offset moves the centre of the fill so that unequal margins come out right. With a
        // width of 200, left 0.1 and right 0.3, the fill is 120 wide and shifted by -20, which
        // leaves 20 free on the left and 60 on the right.
        mFillOffset = Vector2(size.x * (left - right) / 2.0f, size.y * (top - bottom) / 2.0f);
    }

    void Widget_ProgressBar::updateValue(float value)
    {
        // Written so that not-a-number fails the first test and lands on 0.
        mValue = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
        // Quads are placed by their centre, so a shorter fill has to move left by half of what it
        // lost. At width 200, scale 1 and value 0.25 the fill is 50 wide and shifted by -75, so it
        // runs from -100 to -50.
        mFillShift = -getSize().x * mFillScale.x * (1.0f - mValue) / 2.0f;
        mValueChanged = true;
    }

    bool Widget_ProgressBar::update(float, WidgetActionRet& ret)
    {
        // Two values set between updates give one report, carrying the later value.
        if (!mValueChanged)
            return false;
        mValueChanged = false;
        ret.valFloat = mValue;
        return true;
    }

    void Widget_ProgressBar::draw(SpriteBatch* batch)
    {
        const float angle = _getAngle();
        const int layer = getLayer();
        const Vector2 size = getSize();
        if (const SharedPtr<Texture> background = _getTexture(0))
            batch->drawQuad(layer, background, getWorldPosition2D() + mDrawOffset, angle, size,
                            _textureRect(background), mColor, VCBM_MODULATE);
        const SharedPtr<Texture> fill = _getTexture(1);
        if (!fill)
            return;
        Rect uv = _textureRect(fill);
        // Clamping reveals the texture from its left edge at constant scale, while repeating fits
        // one copy into every mRepeatStep of value: 0.5 with a step of 0.1 gives five copies.
        // Stretching keeps the whole range, and so does a repeat step of 0 or less, which avoids
        // dividing by zero.
        if (mFillMode == FM_CLAMP)
            uv.width *= mValue;
        else if (mFillMode == FM_REPEAT && mRepeatStep > 0.0f)
            uv.width *= mValue / mRepeatStep;
        batch->drawQuad(layer + 1, fill, getWorldPosition2D() + Vector2(mFillShift, 0.0f) + mFillOffset, angle,
                        Vector2(size.x * mValue * mFillScale.x, size.y * mFillScale.y), uv, mColor, VCBM_MODULATE);
    }

    bool Widget_ProgressBar::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
