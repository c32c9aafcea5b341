/*
 * Draws one text over an optional background, which is either a tiled texture or a plain colour.
 * The text is measured once at scale 1; _setTextScale then shrinks it to fit the padded box and
 * _setTextTopLeft works out the offset that draw() subtracts from the position. The steps must run
 * in that order, since each uses the result of the one before. The background has its own state:
 * mUVRect is the part of the texture shown, rebuilt from mTile and shifted by update().
 */
#include <Kelvane/GUI/Widgets/Widget_Label.h>

#include <algorithm>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    namespace
    {
        // A disabled label's text, whatever its colour.
        const Color DISABLED_TEXT(0, 0, 0, 96);
    }

    Widget_Label::Widget_Label(int id, const Vector2& position, const Vector2& size)
        : Widget(id, WT_LABEL, position, size, WO_PORTRAIT, 1)
    {
        _setDefaults();
        mPaddingLeft = mPaddingRight = mPaddingTop = mPaddingBottom = 0.0f;
        mTextOffset = Vector2::Zero;
        mTextSize = Vector2::Zero;
        mVAlign = VA_CENTER;
        mHAlign = HA_CENTER;
        // Set directly and not by name, so a label without a font name can still measure and show
        // text.
        mFont = FontManager::getInstancePtr()->getFont(DEFAULT_FONT);
    }

    Widget_Label::Widget_Label(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background)
        : Widget_Label(id, position, size)
    {
        if (background.get())
            _setTexture(0, background);
    }

    Widget_Label::Widget_Label(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background,
                               const std::string& text, const std::string& fontName, float padding, VAlign vAlign,
                               HAlign hAlign)
        : Widget_Label(id, position, size)
    {
        // The delegated constructor has already run, so _setUp finds a valid size and font to work
        // from.
        _setUp(background, text, fontName, padding, padding, padding, padding, vAlign, hAlign);
    }

    Widget_Label::Widget_Label(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background,
                               const std::string& text, const std::string& fontName, float paddingLeft,
                               float paddingRight, float paddingTop, float paddingBottom, VAlign vAlign,
                               HAlign hAlign)
        : Widget_Label(id, position, size)
    {
        _setUp(background, text, fontName, paddingLeft, paddingRight, paddingTop, paddingBottom, vAlign, hAlign);
    }

    Widget_Label::~Widget_Label() = default;

    void Widget_Label::_setDefaults()
    {
        mUVRect = Rect();
        mTile = Vector2(1.0f, 1.0f);
        mTileAnimation = Vector2::Zero;
        mBGColor = Color::White;
        mTextColor = Color::Black;
        // mBaseTextScale is the scale asked for, mTextScale the one in use, which _setTextScale
        // may lower to fit the box.
        mBaseTextScale = sTextScale;
        mTextScale = sTextScale;
    }

    // The paddings arrive as fractions of the widget's size and are stored in points: 0.1 on a
    // width of 200 gives 20. They are not worked out again when the size changes later.
    void Widget_Label::_setUp(SharedPtr<Texture> background, const std::string& text, const std::string& fontName,
                              float paddingLeft, float paddingRight, float paddingTop, float paddingBottom,
                              VAlign vAlign, HAlign hAlign)
    {
        const Vector2 size = getSize();
        mPaddingLeft = paddingLeft * size.x;
        mPaddingRight = paddingRight * size.x;
        mPaddingTop = paddingTop * size.y;
        mPaddingBottom = paddingBottom * size.y;
        mVAlign = vAlign;
        mHAlign = hAlign;
        setFont(fontName);
        // Has to come before the texture is set, because it empties mUVRect and resets the tiling.
        _setDefaults();
        // Measuring needs a font, so without one the text is not taken over at all.
        if (!text.empty() && mFont)
        {
            mText = text;
            _measure();
        }
        if (background.get())
            _setTexture(0, background);
    }

    // Needs a valid mFont, which the callers check. The size is taken at scale 1 so that it can be
    // multiplied by whichever scale is in use.
    void Widget_Label::_measure()
    {
        mTextSize = mFont->measureString(mText, 1.0f);
        _setTextScale();
        _setTextTopLeft();
    }

    void Widget_Label::setLocalPosition2D(const Vector2& position)
    {
        Widget::setLocalPosition2D(position);
        _setTextTopLeft();
    }

    void Widget_Label::setBaseSize(Vector2 size)
    {
        Widget::setBaseSize(size);
        // The offset depends on the scaled height, so the scale is settled first.
        _setTextScale();
        _setTextTopLeft();
    }

    void Widget_Label::reloadFont()
    {
        // A label made without a font name keeps the default font across a reload of the registry.
        mFont = FontManager::getInstancePtr()->getFont(mFontName.empty() ? DEFAULT_FONT : mFontName);
        // Another font gives the same text another size. Without a font the old measurements stay,
        // and draw() leaves the text out.
        if (mFont)
            _measure();
    }

    bool Widget_Label::update(float, WidgetActionRet&)
    {
        if (mTileAnimation != Vector2::Zero)
        {
            // The shift is added per call and not scaled by time: 0.01 at 60 updates a second
            // moves the texture by 0.6 a second.
            mUVRect.x += mTileAnimation.x;
            mUVRect.y += mTileAnimation.y;
        }
        // A label has no action of its own to report.
        return false;
    }

    // Applies the keys that are present and leaves the rest as they are. The order matters: later
    // keys build on what earlier ones have set.
    void Widget_Label::setProperties(const PropertyList& properties)
    {
        Widget::setProperties(properties);
        const auto floatOr = [&](const char* key, float fallback) {
            const Property* value = properties.getValueForKey(key);
            return value ? value->asFloat() : fallback;
        };
        // A side's own key wins over the common one, and -1 marks a side that has neither. A
        // common 0.05 with 0.1 for the left gives 20 and 10 points on a width of 200.
        const float all = floatOr("TextPaddingPercent", -1.0f);
        const float left = floatOr("TextPaddingPercentL", all);
        const float right = floatOr("TextPaddingPercentR", all);
        const float top = floatOr("TextPaddingPercentT", all);
        const float bottom = floatOr("TextPaddingPercentB", all);
        const Vector2 size = getSize();
        // Opposite sides are applied as a pair, so a left value without a right one or a common
        // one changes nothing.
        if (left >= 0.0f && right >= 0.0f)
        {
            mPaddingLeft = left * size.x;
            mPaddingRight = right * size.x;
        }
        if (top >= 0.0f && bottom >= 0.0f)
        {
            mPaddingTop = top * size.y;
            mPaddingBottom = bottom * size.y;
        }
        if (const Property* value = properties.getValueForKey("Tiles"))
        {
            // Read before TileOffset, since _applyTile puts the origin back to the texture's
            // corner and would discard the offset.
            mTile = value->asVector2();
            _applyTile();
        }
        if (const Property* value = properties.getValueForKey("TileOffset"))
            setTileOffset(value->asVector2());
        if (const Property* value = properties.getValueForKey("TileAnimation"))
            mTileAnimation = value->asVector2();
        if (const Property* value = properties.getValueForKey("TextScale"))
        {
            // Both scales are set, or the next setText would return to the old one.
            mBaseTextScale = mTextScale = value->asFloat();
            _setTextTopLeft();
        }
        if (const Property* value = properties.getValueForKey("TextAlignV"))
            mVAlign = stringToVAlign(value->asString());
        if (const Property* value = properties.getValueForKey("TextAlignH"))
            mHAlign = stringToHAlign(value->asString());
        // Comes last so that measuring works with the scale, padding and alignment read above.
        if (const Property* value = properties.getValueForKey("Text"))
            setText(value->asString());
    }

    void Widget_Label::_textureWasSet(int, SharedPtr<Texture> texture)
    {
        // Removing a texture keeps the old rectangle, which draw() does not use without a
        // background.
        if (!texture.get())
            return;
        mUVRect = Rect(texture->getMinUV(), texture->getMaxUV() - texture->getMinUV());
        _applyTile();
    }

    bool Widget_Label::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }

    void Widget_Label::setText(const std::string& text)
    {
        mText = text;
        // An empty text is stored, which is enough to stop draw() from showing it; there is
        // nothing to measure.
        if (!mFont || text.empty())
            return;
        // Starts again from the scale asked for, as a long text before this one may have shrunk
        // mTextScale and a short one would stay small.
        mTextScale = mBaseTextScale;
        _measure();
    }

    void Widget_Label::setPadding(float left, float right, float top, float bottom)
    {
        const Vector2 size = getSize();
        mPaddingLeft = left * size.x;
        mPaddingRight = right * size.x;
        mPaddingTop = top * size.y;
        mPaddingBottom = bottom * size.y;
        // Padding narrows the room for the text, so the scale has to be fitted again before the
        // offset.
        _setTextScale();
        _setTextTopLeft();
    }

    // Uses the same fraction on all sides, with the width for left and right and the height for
    // top and bottom. It just stores the paddings; scale and offset follow at the next call that
    // computes them, such as setText or setBaseSize.
    void Widget_Label::setTextEdgePaddingPercentSize(float fraction)
    {
        const Vector2 scale = getWorldScale2D();
        mPaddingLeft = mPaddingRight = fraction * mBaseSize.x * scale.x;
        mPaddingTop = mPaddingBottom = fraction * mBaseSize.y * scale.y;
    }

    // Fits the text into the box inside the padding. A text of 200 by 40 at scale 1 with 100 by 30
    // available gets 0.5 from the width and 0.75 from the height, and the smaller one holds. At
    // scale 2 with 300 available, 400 is too wide and the scale becomes 1.5.
    void Widget_Label::_setTextScale()
    {
        const Vector2 size = getSize();
        const float availableWidth = size.x - (mPaddingLeft + mPaddingRight);
        const float availableHeight = size.y - (mPaddingTop + mPaddingBottom);
        // Measured at the scale in use once that is above 1 (the texts of a larger screen), else at 1.
        const float scale = std::max(mTextScale, 1.0f);
        if (mTextSize.x * scale > availableWidth)
            mTextScale = availableWidth / mTextSize.x;
        // Compares at the scale from before the width test, and min() keeps the height from
        // raising what the width has just set.
        if (mTextSize.y * scale > availableHeight)
            mTextScale = std::min(mTextScale, availableHeight / mTextSize.y);
    }

    // Computes the distance from the text's anchor to the widget's centre. draw() subtracts it, so
    // a positive offset moves the text up and to the left.
    void Widget_Label::_setTextTopLeft()
    {
        const Vector2 size = getSize();
        const float height = mTextSize.y * mTextScale;
        switch (mVAlign)
        {
        case VA_TOP:
            // At a height of 100 and a top padding of 10 the text begins 40 above the centre, 10
            // below the upper edge.
            mTextOffset = Vector2(0.0f, size.y / 2.0f - mPaddingTop);
            break;
        case VA_CENTER:
            mTextOffset = Vector2(0.0f, height / 2.0f);
            break;
        case VA_BOTTOM:
            // At a height of 100, a bottom padding of 10 and a text 20 high this is 20 - 40 = -20:
            // the text begins 20 below the centre and ends at 40, 10 short of the edge.
            mTextOffset = Vector2(0.0f, height - (size.y / 2.0f - mPaddingBottom));
            break;
        }
        switch (mHAlign)
        {
        case HA_LEFT:
            // Left and right anchor at the padded edge and rely on draw() passing the matching
            // justification.
            mTextOffset.x += size.x / 2.0f - mPaddingLeft;
            break;
        case HA_RIGHT:
            mTextOffset.x -= size.x / 2.0f - mPaddingRight;
            break;
        default:
            // Centres between the paddings: 20 on the left and 0 on the right give -10, which
            // moves the text 10 to the right.
            mTextOffset.x -= (mPaddingLeft - mPaddingRight) / 2.0f;
            break;
        }
    }

    void Widget_Label::setTile(const Vector2& tile)
    {
        mTile = tile;
        _applyTile();
    }

    // Derives the vertical count from the horizontal one, so that a tile is aspect times as wide
    // as it is high; tile.y is ignored. A 200 by 100 label with 4 tiles across and aspect 1 gets
    // 100 * 4 / 200 = 2 rows of 50 by 50 tiles. The width must not be 0.
    void Widget_Label::setTile(const Vector2& tile, float aspect)
    {
        const Vector2 size = getSize();
        mTile = Vector2(tile.x, size.y * aspect * tile.x / size.x);
        _applyTile();
    }

    void Widget_Label::setTileOffset(const Vector2& origin)
    {
        // Moves the origin in texture coordinates and keeps the size. A later setTile or a new
        // texture resets it.
        mUVRect.setPosition(origin);
    }

    void Widget_Label::setTileAnimation(const Vector2& perUpdate)
    {
        mTileAnimation = perUpdate;
    }

    void Widget_Label::_applyTile()
    {
        const SharedPtr<Texture> texture = _getTexture(0);
        // Without a texture mTile is just remembered and takes effect once one is set.
        if (!texture.get())
            return;
        const Vector2 extent = texture->getMaxUV() - texture->getMinUV();
        // A tile count of 2 makes the rectangle twice the texture's extent along that axis, and
        // its origin returns to the texture's corner.
        mUVRect = Rect(texture->getMinUV(), extent * mTile);
    }

    // Writes the tiling state to the debug log and returns the width and height of mUVRect, not
    // its origin.
    Vector2 Widget_Label::getTileOffsetBySize()
    {
        const SharedPtr<Texture> texture = _getTexture(0);
        const Vector2 size = getSize();
        Logger::printf("Kelvane", Logger::DEBUG, "Rect info - upperleft: %f, %f -- size: %f, %f\n", mUVRect.x,
                       mUVRect.y, mUVRect.width, mUVRect.height);
        Logger::printf("Kelvane", Logger::DEBUG, "Tile: %f, %f\n", mTile.x, mTile.y);
        if (texture.get())
            Logger::printf("Kelvane", Logger::DEBUG, "Texture size: %f, %f\n",
                           static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()));
        Logger::printf("Kelvane", Logger::DEBUG, "Widget size: %f, %f\n", size.x, size.y);
        return mUVRect.getSize();
    }

    // Case does not matter, and text that is neither "top" nor "bottom" means centred.
    Widget_Label::VAlign Widget_Label::stringToVAlign(const std::string& text)
    {
        const std::string lower = StringHelper::toLower(text);
        if (lower == "top")
            return VA_TOP;
        if (lower == "bottom")
            return VA_BOTTOM;
        return VA_CENTER;
    }

    Widget_Label::HAlign Widget_Label::stringToHAlign(const std::string& text)
    {
        const std::string lower = StringHelper::toLower(text);
        if (lower == "left")
            return HA_LEFT;
        if (lower == "right")
            return HA_RIGHT;
        return HA_CENTER;
    }

    void Widget_Label::draw(SpriteBatch* batch)
    {
        const float angle = _getAngle();
        int layer = getLayer();
        const Vector2 position = getWorldPosition2D() + mDrawOffset;
        const SharedPtr<Texture> background = _getTexture(0);
        if (background.get())
        {
            batch->drawQuad(layer, background, position, angle, getSize(), mUVRect, _transparent(mBGColor),
                            VCBM_MODULATE);
            // With a background the text moves one layer up so that it lies on top.
            ++layer;
        }
        else if (mBGColor != Color::White)
        {
            // White doubles as the mark for no colour, so a label without a texture draws no quad
            // for it.
            batch->drawQuadColored(layer, position, angle, getSize(), _transparent(mBGColor));
            ++layer;
        }
        if (!mFont || mText.empty())
            return;
        const Color colour = _transparent(mEnabled ? mTextColor : DISABLED_TEXT);
        const SpriteBatch::Justification justification =
            mHAlign == HA_LEFT ? SpriteBatch::JUSTIFY_LEFT
                               : (mHAlign == HA_RIGHT ? SpriteBatch::JUSTIFY_RIGHT : SpriteBatch::JUSTIFY_CENTER);
        const Vector2 localScale = getLocalScale2D();
        // The smaller of the two local scales keeps the letters in proportion when the label is
        // stretched along one axis.
        const float scale = mTextScale * std::min(localScale.x, localScale.y);
        batch->drawString(layer, mFont, mText, getWorldPosition2D() - mTextOffset + mDrawOffset, angle, scale,
                          colour, justification);
    }
}
