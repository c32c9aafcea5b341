/*
 * Draws a text box with a triangular arrow and fits both between the screen's sides. Setting the
 * text or the arrow point runs _updatePosition, which works out the widget's position from the
 * arrow, the padded text size and the screen width, and may shift the arrow in turn. The remaining
 * setters just store their value, so they should be called before the text or the point is set.
 */
#include <Pondle/Widgets/Widget_ToolTip.h>

#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>

namespace Pondle
{
    using Kelvane::Color;
    using Kelvane::Vector2;

    namespace
    {
        const char* const BOX_TEXTURE = "/Pondle/Textures/white.png";
        const char* const TOOLTIP_FONT = "outlined";
    }

    Widget_ToolTip::Widget_ToolTip(int id, const std::string& text, const Color& boxColor)
        : Widget_Label(id, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f)),
          mBoxColor(boxColor),
          mArrowPosition(0.0f, 0.0f),
          mArrowSize(10.0f, 10.0f),
          mArrowOffset(0.0f, -10.0f),
          mToolTipOffset(0.0f, 0.0f),
          mBoxPadding(16.0f, 5.0f),
          mPointUp(false),
          mArrowPadding(10.0f)
    {
        // The font has to be loaded before setText below, which measures with it; without a font
        // the text measures zero.
        mFontName = TOOLTIP_FONT;
        reloadFont();
        mTextColor = Color::White;
        mBoxTexture = Kelvane::TextureManager::getManager()->getTexture(BOX_TEXTURE);
        setText(text);
    }

    void Widget_ToolTip::setText(const std::string& text)
    {
        const Vector2 measured = mFont ? mFont->measureString(text, 1.0f) : Vector2::Zero;
        Widget_Label::setBaseSize(measured * mTextScale);
        Widget_Label::setText(text);
        _updatePosition();
    }

    void Widget_ToolTip::setArrowPosition(Vector2 point)
    {
        // With the default sizes and no tooltip offset, a point at (200, 300) stores (200, 290);
        // mArrowOffset then puts the arrow's base at y 280 and a downward tip at 290.
        mArrowPosition = Vector2(point.x + mToolTipOffset.x, point.y - mArrowSize.y + mToolTipOffset.y);
        _updatePosition();
    }

    void Widget_ToolTip::setToolTipOffset(Vector2 offset)
    {
        mToolTipOffset = offset;
    }

    void Widget_ToolTip::setArrowPadding(float padding)
    {
        mArrowPadding = padding;
    }

    void Widget_ToolTip::setPointUp(bool pointUp)
    {
        // draw reads this flag at once, so until the next placement the arrow is turned but the
        // box stays on its old side.
        mPointUp = pointUp;
    }

    Vector2 Widget_ToolTip::getBoxSize() const
    {
        // The padding does not follow the world scale: a 100 by 20 text at scale 2 gives a 216 by
        // 45 box.
        return mBaseSize * getWorldScale2D() + mBoxPadding;
    }

    void Widget_ToolTip::_updatePosition()
    {
        const Vector2 text = mBaseSize * getWorldScale2D();
        Vector2 box = text + mBoxPadding;
        const float margin = mArrowPadding;
        const float left = margin;
        const float right = Kelvane::ScreenCoord::sScreenSize.x - margin;
        // Half the box height away from the arrow's base, so that the box edge and the base meet.
        const float y = (mPointUp ? mArrowPosition.y + box.y / 2.0f : mArrowPosition.y - box.y / 2.0f) + mArrowOffset.y;
        float x = mArrowPosition.x + mArrowOffset.x;
        if (box.x > right - left)
        {
            x = left + (right - left) / 2.0f;
            Widget_Label::setBaseSize(Vector2(right - left, text.y));
            box = getBoxSize();
        }
        else if (x + box.x / 2.0f > right)
            x = right - box.x / 2.0f;
        else if (x - box.x / 2.0f < left)
            x = left + box.x / 2.0f;

        // On a 480 wide screen with margin 10, a 100 wide box for an arrow at 460 is centred at
        // 420 and the arrow moves back to 455. This overwrites mArrowPosition, so the next setText
        // starts from the moved arrow.
        const float halfArrow = mArrowSize.x / 2.0f;
        if (mArrowPosition.x + halfArrow > x + box.x / 2.0f - margin)
            mArrowPosition.x = x + box.x / 2.0f - halfArrow - margin;
        if (mArrowPosition.x - halfArrow < (x - box.x / 2.0f) + margin)
            mArrowPosition.x = (x - box.x / 2.0f) + halfArrow + margin;
        setLocalPosition2D(Vector2(x, y));
    }

    bool Widget_ToolTip::update(float dt, WidgetActionRet& ret)
    {
        Widget_Label::update(dt, ret);
        return false;
    }

    void Widget_ToolTip::draw(Kelvane::SpriteBatch* batch)
    {
        if (mBoxTexture)
        {
            const int layer = getLayer();
            batch->drawQuad(layer, mBoxTexture, getLocalPosition2D(), 0.0f, getBoxSize(), mBoxColor);
            const Vector2 tip = mArrowPosition + mArrowOffset;
            const float direction = mPointUp ? -1.0f : 1.0f;
            const Vector2 corners[3] = {Vector2(tip.x - mArrowSize.x, tip.y), Vector2(tip.x + mArrowSize.x, tip.y),
                                        Vector2(tip.x, tip.y + direction * mArrowSize.y)};
            const Vector2 uvs[3] = {Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(0.5f, 1.0f)};
            const Color colours[3] = {mBoxColor, mBoxColor, mBoxColor};
            batch->drawVerts(layer, mBoxTexture, 3, true, corners, uvs, colours);
        }
        Widget_Label::draw(batch);
    }
}
