/*
 * Sends lines of text through a box one at a time, like a ticker, and reports taps on it.
 * mTextOffset places the current line relative to the widget's position, while mBorder is the box
 * inside the padding in world coordinates. update() moves the line until it has passed mBorder,
 * then starts the next one from the opposite side, and draw() clips it to mBorder. Whatever
 * changes position, size or padding has to rebuild mBorder through _updateBorders.
 */
#include <Kelvane/GUI/Widgets/Widget_MovingTextBox.h>

#include <cstdio>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    namespace
    {
        // Takes the place of mBGColor on the background while a finger is held on the widget.
        const Color PRESSED_TINT(128, 128, 128, 255);
        const Color DISABLED_TEXT(0, 0, 0, 96);
    }

    Widget_MovingTextBox::Widget_MovingTextBox(int id, const Vector2& position, const Vector2& size)
        : TappableWidget(id, WT_MOVING_TEXT_BOX, position, size),
          mBGColor(Color::White),
          mBorder(),
          mTextOffset(0.0f, 0.0f),
          mCurrentLine(0),
          mTextColor(Color::Black),
          mPaddingLeft(0.0f),
          mPaddingRight(0.0f),
          mPaddingTop(0.0f),
          mPaddingBottom(0.0f),
          mTextScale(sTextScale),
          mDirection(MD_LEFT),
          mSpeed(0.0f)
    {
        _updateBorders();
    }

    // Case does not matter, and unknown text means left.
    Widget_MovingTextBox::MovementDirection Widget_MovingTextBox::stringToMovementDirection(const std::string& text)
    {
        const std::string lower = StringHelper::toLower(text);
        if (lower == "right")
            return MD_RIGHT;
        if (lower == "up")
            return MD_UP;
        if (lower == "down")
            return MD_DOWN;
        return MD_LEFT;
    }

    void Widget_MovingTextBox::setLocalPosition2D(const Vector2& position)
    {
        Widget::setLocalPosition2D(position);
        // mBorder is in world coordinates, so it would stay at the old place without this.
        _updateBorders();
    }

    void Widget_MovingTextBox::setBaseSize(Vector2 size)
    {
        Widget::setBaseSize(size);
        _updateBorders();
    }

    void Widget_MovingTextBox::setProperties(const PropertyList& properties)
    {
        Widget::setProperties(properties);
        if (const Property* value = properties.getValueForKey("TextDisplayColor"))
            mTextColor = value->asColor();
        if (const Property* value = properties.getValueForKey("BGColorBlend"))
            mBGColor = value->asColor();
        // Has to be read before Text, because addString measures with mTextScale.
        if (const Property* value = properties.getValueForKey("TextScale"))
            mTextScale = value->asFloat();
        if (const Property* value = properties.getValueForKey("Text"))
        {
            // Emptying the list makes the new text its first line, for which addString also resets
            // the position.
            mLines.clear();
            addString(value->asString());
        }
        if (const Property* value = properties.getValueForKey("MovementDirection"))
            mDirection = stringToMovementDirection(value->asString());
        if (const Property* value = properties.getValueForKey("Speed"))
            mSpeed = value->asFloat();
        if (const Property* value = properties.getValueForKey("Padding"))
        {
            const std::vector<std::string> parts = StringHelper::split(value->asString(), ' ');
            // Expects four numbers in the order left, right, top, bottom, parted by spaces, such
            // as "10 10 4 4". Another count leaves the padding alone, and a part that is not a
            // number counts as 0. The values are points, not fractions of the size.
            if (parts.size() == 4)
            {
                float sides[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                for (std::size_t i = 0; i < 4; ++i)
                    std::sscanf(parts[i].c_str(), "%f", &sides[i]);
                setPadding(sides[0], sides[1], sides[2], sides[3]);
            }
        }
    }

    void Widget_MovingTextBox::addString(const std::string& text)
    {
        // The size is taken once, with the font and scale of this moment, and is zero without a
        // font.
        mLines.push_back(TextLineInfo{text, mFont ? mFont->measureString(text, mTextScale) : Vector2::Zero});
        // Further lines queue up behind the one that is moving and do not disturb it.
        if (mLines.size() == 1)
        {
            mCurrentLine = 0;
            _setTextStartingPos();
        }
    }

    void Widget_MovingTextBox::setPadding(float left, float right, float top, float bottom)
    {
        mPaddingLeft = left;
        mPaddingRight = right;
        mPaddingTop = top;
        mPaddingBottom = bottom;
        _updateBorders();
    }

    void Widget_MovingTextBox::advanceToNextString()
    {
        if (mLines.empty())
            return;
        // Wraps at the end: with 3 lines, index 2 is followed by 0. A single line starts over.
        mCurrentLine = (mCurrentLine + 1) % mLines.size();
        _setTextStartingPos();
    }

    void Widget_MovingTextBox::_updateBorders()
    {
        const Vector2 size = getSize();
        // With the centre at (100, 100), a size of 200 by 50 and paddings of 10 at the sides and 5
        // above and below, the border starts at (10, 80) and measures 180 by 40.
        const Vector2 origin = getWorldPosition2D() - size / 2.0f + Vector2(mPaddingLeft, mPaddingTop);
        mBorder = Rect(origin, size - Vector2(mPaddingLeft + mPaddingRight, mPaddingTop + mPaddingBottom));
    }

    // Puts the current line just outside the side it comes in from. In a box 200 wide a line of
    // 100 moving left starts 150 right of the centre, so its left edge touches the box's right
    // edge.
    void Widget_MovingTextBox::_setTextStartingPos()
    {
        if (mLines.empty())
            return;
        const Vector2 box = getSize();
        const Vector2 line = mLines[mCurrentLine].size;
        switch (mDirection)
        {
        case MD_LEFT:
            mTextOffset = Vector2((box.x + line.x) / 2.0f, -line.y / 2.0f);
            break;
        case MD_RIGHT:
            mTextOffset = Vector2(-(box.x + line.x) / 2.0f, -line.y / 2.0f);
            break;
        case MD_UP:
            mTextOffset = Vector2(-line.x / 2.0f, (box.y + line.y) / 2.0f);
            break;
        case MD_DOWN:
            mTextOffset = Vector2(-line.x / 2.0f, -(box.y + line.y) / 2.0f);
            break;
        }
    }

    bool Widget_MovingTextBox::_lineHasLeft() const
    {
        const Vector2 centre = getWorldPosition2D() + mTextOffset;
        const Vector2 half = mLines[mCurrentLine].size / 2.0f;
        switch (mDirection)
        {
        case MD_LEFT:
            return centre.x + half.x < mBorder.x;
        case MD_RIGHT:
            return centre.x - half.x > mBorder.x + mBorder.width;
        case MD_UP:
            return centre.y + half.y < mBorder.y;
        case MD_DOWN:
            return centre.y - half.y > mBorder.y + mBorder.height;
        }
        return false;
    }

    bool Widget_MovingTextBox::update(float dt, WidgetActionRet& ret)
    {
        if (!mLines.empty())
        {
            // mSpeed is in points per second: 30 over 0.5 seconds moves 15. At the initial speed
            // of 0 a line moving left waits just beyond the box's right edge.
            const float step = mSpeed * dt;
            switch (mDirection)
            {
            case MD_LEFT:
                mTextOffset.x -= step;
                break;
            case MD_RIGHT:
                mTextOffset.x += step;
                break;
            case MD_UP:
                mTextOffset.y -= step;
                break;
            case MD_DOWN:
                mTextOffset.y += step;
                break;
            }
            if (_lineHasLeft())
                advanceToNextString();
        }
        // Reached without any lines too, so an empty box can still be tapped.
        if (!_takeTap())
            return false;
        ret.valBool = true;
        return true;
    }

    void Widget_MovingTextBox::draw(SpriteBatch* batch)
    {
        const float angle = _getAngle();
        int layer = getLayer();
        if (const SharedPtr<Texture> background = _getTexture(0))
        {
            // A mFingerId of -1 means that no finger is held.
            batch->drawQuad(layer, background, getWorldPosition2D() + mDrawOffset, angle, getSize(),
                            _textureRect(background), mFingerId == -1 ? mBGColor : PRESSED_TINT, VCBM_MODULATE);
            ++layer;
        }
        if (!mFont || mLines.empty())
            return;
        // Clipping to mBorder cuts the line at the padding, so it slides in and out instead of
        // appearing whole.
        batch->drawStringClipped(layer, mFont, mLines[mCurrentLine].text, getWorldPosition2D() + mTextOffset, mBorder,
                                 angle, mTextScale, mEnabled ? mTextColor : DISABLED_TEXT, SpriteBatch::JUSTIFY_CENTER);
    }

    bool Widget_MovingTextBox::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
