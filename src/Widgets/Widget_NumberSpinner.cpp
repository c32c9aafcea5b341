/*
 * A wheel of numbers that is dragged or flicked with a finger and settles on one entry. The range
 * fills a list of entries, treated as a ring, and the selection is an index into it. Finger
 * movement and leftover speed both go into one offset; the update turns every whole cell of that
 * offset into a change of selection and reports the new value. Drawing reads the same offset to
 * place the cells round the selected one, each cut to the band inside the padding.
 */
#include <Pondle/Widgets/Widget_NumberSpinner.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Pondle
{
    using Kelvane::Color;
    using Kelvane::Rect;
    using Kelvane::SharedPtr;
    using Kelvane::Texture;
    using Kelvane::Vector2;

    namespace
    {
        // A flick is limited to this many widget heights per second while dragged.
        const float MAX_SPEED_HEIGHTS = 3.5f;
        // A slow wheel eases back to its centred cell by this factor per update.
        const float EASE_BACK = 0.8f;

        float signOf(float value)
        {
            return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
        }
    }

    Widget_NumberSpinner::Widget_NumberSpinner(int id, Vector2 position, Vector2 size)
        : FingerWheel(id, Kelvane::WT_LABEL, position, size),
          mDigitWidths{},
          mVisibleCells(6.0f),
          mMin(1),
          mMax(99),
          mBlankEntry(true),
          mSelected(0),
          mDigitHeight(0.8f),
          mDigitSpacing(0.05f),
          mVelocity(0.0f),
          mDecay(0.95f),
          mMinSpeed(20.0f),
          mMaxSpeed(MAX_SPEED_HEIGHTS * size.y),
          mOffset(0.0f),
          mVerticalOffset(0.0f),
          mLastDelta(0.0f),
          mPaddingX(0.0f),
          mPaddingY(0.0f)
    {
        // Fills the list with the defaults, the blank entry and then 1 to 99. Index 0 is therefore
        // the blank, and the wheel starts without a number.
        setRange(mMin, mMax, mBlankEntry);
    }

    // The selection is kept as an index, so after a change of range it may stand for another
    // number. An index past the new end is wrapped when read: 50 in a list of 10 entries reads
    // entry 0. A minimum above the maximum adds no numbers.
    void Widget_NumberSpinner::setRange(int min, int max, bool blank)
    {
        mMin = min;
        mMax = max;
        mBlankEntry = blank;
        mEntries.clear();
        if (blank)
            mEntries.push_back(-1);
        for (int value = min; value <= max; ++value)
            mEntries.push_back(value);
    }

    void Widget_NumberSpinner::setPadding(float fractionX, float fractionY)
    {
        // The fractions become lengths at the scale of this moment, and each applies to both
        // sides. After a change of scale the padding keeps its old length until this is called
        // again.
        const Vector2 size = mBaseSize * getWorldScale2D();
        mPaddingX = size.x * fractionX;
        mPaddingY = size.y * fractionY;
    }

    void Widget_NumberSpinner::setNumberRect(int digit, Rect uv, float width)
    {
        if (digit < 0 || digit >= DIGITS)
            return;
        // `width` is relative to the height of the glyph, as _drawDigits multiplies it by that
        // height.
        mDigitRects[digit] = uv;
        mDigitWidths[digit] = width;
    }

    // A value that is not in the list changes nothing, and -1 selects the blank entry if there is
    // one. The offset and speed are left alone, and update() does not report this change, since it
    // compares only with the selection at its own start.
    void Widget_NumberSpinner::setSelection(int value)
    {
        const auto found = std::find(mEntries.begin(), mEntries.end(), value);
        if (found != mEntries.end())
            mSelected = static_cast<int>(found - mEntries.begin());
    }

    int Widget_NumberSpinner::getSelectedValue() const
    {
        // The result -1 stands for the blank entry and for an empty list alike.
        return mEntries.empty() ? -1 : mEntries[static_cast<std::size_t>(_wrap(mSelected))];
    }

    Vector2 Widget_NumberSpinner::_getCellSize() const
    {
        const Vector2 size = mBaseSize * getWorldScale2D();
        // With a height of 300, a padding of 30 at each end and 6 visible cells, a cell is 40
        // high.
        return Vector2(size.x - 2.0f * mPaddingX, (size.y - 2.0f * mPaddingY) / mVisibleCells);
    }

    int Widget_NumberSpinner::_wrap(int index) const
    {
        const int count = static_cast<int>(mEntries.size());
        if (count == 0)
            return 0;
        // The remainder takes the sign of the index in C++, so with 100 entries -1 stays -1 and
        // needs the count added to become 99. An empty list gives 0, which is no valid index, so
        // callers check for that first.
        const int wrapped = index % count;
        return wrapped < 0 ? wrapped + count : wrapped;
    }

    void Widget_NumberSpinner::_fingerTaken(bool wentDown)
    {
        // A new touch starts with no movement, so that the last step of an earlier drag does not
        // feed into its speed.
        if (wentDown)
            mLastDelta = 0.0f;
    }

    void Widget_NumberSpinner::_updateFinger()
    {
        // The step moves the wheel at once and is also kept for update(), which derives the speed
        // from it.
        mLastDelta = _stepAlongAxis();
        mOffset += mLastDelta;
    }

    bool Widget_NumberSpinner::update(float dt, WidgetActionRet& ret)
    {
        // While held, only the speed is worked out here, because _updateFinger has already moved
        // the offset. The limit applies in both directions.
        if (mFinger)
            mVelocity = std::max(-mMaxSpeed, std::min(mMaxSpeed, _followFinger(mVelocity, mLastDelta, dt)));
        else
        {
            // The decay is applied once per update and not scaled by `dt`, so how long a flick
            // runs depends on the update rate.
            mVelocity *= mDecay;
            mOffset += mVelocity * dt;
            if (std::fabs(mVelocity) < mMinSpeed)
            {
                // Once the wheel is slow it stops and the remaining offset shrinks by a fifth on
                // each update: 10, 8, 6.4 and so on towards the centred cell.
                mVelocity = 0.0f;
                mOffset *= EASE_BACK;
            }
        }
        // Every whole cell the content has moved down brings the previous entry to the centre, and up the next.
        const float cell = _getCellSize().y;
        const int before = mSelected;
        // A cell without height would never bring the offset down, and the loop would not end.
        // With a cell of 40, an offset of 90 becomes 50 and then 10, moving the selection back by
        // two entries; at exactly 20 nothing changes.
        if (cell > 0.0f)
            while (std::fabs(mOffset) > cell / 2.0f)
            {
                const float direction = signOf(mOffset);
                mOffset -= cell * direction;
                mSelected = _wrap(mSelected - static_cast<int>(direction));
            }
        // A turn that comes round to the same entry counts as no change, and `ret` is then left
        // unwritten.
        if (mSelected == before || mEntries.empty())
            return false;
        ret.valInt = getSelectedValue();
        return true;
    }

    // `local` is measured from the widget's centre before rotation. The quad is cut against the
    // band there and only then rotated, so the clipping also holds for a turned widget.
    void Widget_NumberSpinner::_drawLocalQuad(Kelvane::SpriteBatch* batch, int layer, const SharedPtr<Texture>& texture,
                                              Vector2 local, Vector2 size, Rect uv, const Color& colour)
    {
        const float bandTop = -(mBaseSize.y * getWorldScale2D().y) / 2.0f + mPaddingY;
        const float bandBottom = -bandTop;
        float top = local.y - size.y / 2.0f;
        float bottom = local.y + size.y / 2.0f;
        // Leaves out quads wholly outside the band, and also those without height, which would be
        // divided by below.
        if (bottom <= bandTop || top >= bandBottom || size.y <= 0.0f)
            return;
        const float full = size.y;
        if (top < bandTop)
        {
            // The picture is cut in proportion so that it is not squashed. A quad 40 high with 10
            // above the band starts a quarter further down its texture and keeps three quarters of
            // the height.
            const float above = bandTop - top;
            uv.y += uv.height * above / full;
            uv.height *= (full - above) / full;
            top = bandTop;
        }
        if (bottom > bandBottom)
        {
            const float below = bottom - bandBottom;
            // Measured against what the first cut left over, because the texture height has
            // already been reduced by then.
            uv.height *= (bottom - top - below) / (bottom - top);
            bottom = bandBottom;
        }
        const float angle = _getAngle();
        const Vector2 at = getWorldPosition2D() + _rotated(Vector2(local.x, (top + bottom) / 2.0f), angle);
        batch->drawQuad(layer, texture, at, angle, Vector2(size.x, bottom - top), uv, colour, Kelvane::VCBM_MODULATE);
    }

    void Widget_NumberSpinner::_drawDigits(Kelvane::SpriteBatch* batch, int layer, int value, float y, float cellHeight)
    {
        // Leading zeros are not printed, so 0 shows no digit at all; nor does the blank entry (-1).
        const std::string digits = value > 0 ? std::to_string(value) : std::string();
        // Digit widths and spacing are fractions of this height. In a cell of 40 the glyph is 32,
        // so a digit of width 0.5 with spacing 0.05 advances by 17.6; two of them make a row of
        // 35.2 that starts at -17.6.
        const float glyph = cellHeight * mDigitHeight;
        float row = 0.0f;
        for (char c : digits)
            row += glyph * (mDigitWidths[c - '0'] + mDigitSpacing);
        float x = -row / 2.0f;
        for (char c : digits)
        {
            const int digit = c - '0';
            const float width = glyph * mDigitWidths[digit];
            _drawLocalQuad(batch, layer, mDigitTexture, Vector2(x + width / 2.0f, y), Vector2(width, glyph),
                           mDigitRects[digit], Color::Black);
            x += glyph * (mDigitWidths[digit] + mDigitSpacing);
        }
    }

    void Widget_NumberSpinner::draw(Kelvane::SpriteBatch* batch)
    {
        const int layer = getLayer();
        const Vector2 cell = _getCellSize();
        // Six visible cells give a reach of 3, which draws seven. The extra one fills the band
        // while cells stand partly outside it at both ends.
        const int reach = static_cast<int>(mVisibleCells / 2.0f);
        for (int i = -reach; i <= reach && !mEntries.empty(); ++i)
        {
            const float y = mVerticalOffset + mOffset + static_cast<float>(i) * cell.y;
            if (mCellTexture)
                _drawLocalQuad(batch, layer, mCellTexture, Vector2(0.0f, y), cell, _textureRect(mCellTexture),
                               Color::White);
            // Wrapped, so the ends of the list follow on from each other and a short list repeats
            // within the band.
            const int value = mEntries[static_cast<std::size_t>(_wrap(mSelected + i))];
            if (mDigitTexture)
                _drawDigits(batch, layer + 1, value, y, cell.y);
        }
        // The frame lies above cells and digits and covers the full widget, padding included, so
        // it bypasses the clipping.
        if (mFrameTexture)
            batch->drawQuad(layer + 2, mFrameTexture, getWorldPosition2D() + mDrawOffset, _getAngle(),
                            mBaseSize * getWorldScale2D(), _textureRect(mFrameTexture), Color::White,
                            Kelvane::VCBM_MODULATE);
    }

    bool Widget_NumberSpinner::assignFrom(const Kelvane::Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
