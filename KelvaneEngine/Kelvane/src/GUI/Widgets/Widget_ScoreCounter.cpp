/*
 * Shows a non-negative number as a row of digit reels that start at 0 and roll to their targets
 * one after another. init() sizes the row from the value and picks the first reel; from then on
 * update() drives _roll(), which moves the current digit and calls advanceToNextString() whenever
 * it has left the text area or come to rest. Reels pass through constant speed, deceleration and a
 * glide back to the centre. draw() clips the digits to the text area, and taps come from
 * TappableWidget. A changed value or order needs init() again to restart the roll.
 */
#include <Kelvane/GUI/Widgets/Widget_ScoreCounter.h>

#include <cmath>
#include <string>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Text/TextManager.h>

namespace Kelvane
{
    namespace
    {
        const Color PRESSED_TINT(128, 128, 128, 255);
        const Color DISABLED_TEXT(0, 0, 0, 96);
        // mDigitStrings holds one entry per digit, indexed by the digit itself, and draw() shows
        // no digits unless exactly this many are present.
        const int DIGITS = 10;
    }

    Widget_ScoreCounter::Widget_ScoreCounter(int id, Vector2 position, Vector2 size)
        : TappableWidget(id, WT_SCORE_COUNTER, position, size),
          mBackgroundColor(255, 255, 255, 255),
          mTextOrigin(0.0f, 0.0f),
          mTextSize(0.0f, 0.0f),
          mReelOffset(0.0f, 0.0f),
          mCurrentIndex(0),
          mValue(0),
          mMaxIndex(0),
          mTextColor(0, 0, 0, 255),
          mPaddingLeft(0.0f),
          mPaddingRight(0.0f),
          mPaddingTop(0.0f),
          mPaddingBottom(0.0f),
          mTextScale(1.0f),
          mOrder(0),
          mCountingDown(false),
          mRollState(RS_CONSTANT),
          mSpeed(200.0f),
          mStateTime(0.0f),
          mDeceleration(0.0f),
          mBounceTime(0.25f)
    {
        // The font has to be there before init(), which measures the digits with it.
        mFont = FontManager::getInstancePtr()->getFont(DEFAULT_FONT);
        _updateBorders();
        init();
    }

    void Widget_ScoreCounter::setLocalPosition2D(const Vector2& position)
    {
        Widget::setLocalPosition2D(position);
        // The text area is kept in world coordinates, so it must be recomputed after a move as
        // well as after a resize; otherwise clipping and the roll-off test would use the old
        // place.
        _updateBorders();
    }

    void Widget_ScoreCounter::setBaseSize(Vector2 size)
    {
        Widget::setBaseSize(size);
        _updateBorders();
    }

    void Widget_ScoreCounter::_updateBorders()
    {
        const Vector2 size = getSize();
        // Converts the centre position to the top left corner of the padded area. Centre (100,
        // 50), size (80, 40), side paddings 5 and top and bottom 4 give origin (65, 34) and size
        // (70, 32).
        mTextOrigin = getWorldPosition2D() - size / 2.0f + Vector2(mPaddingLeft, mPaddingTop);
        mTextSize = size - Vector2(mPaddingLeft + mPaddingRight, mPaddingTop + mPaddingBottom);
    }

    void Widget_ScoreCounter::reloadFont()
    {
        mFont = FontManager::getInstancePtr()->getFont(mFontName.empty() ? DEFAULT_FONT : mFontName);
        _measureDigits();
    }

    void Widget_ScoreCounter::_measureDigits()
    {
        mDigitStrings.clear();
        for (int digit = 0; digit < DIGITS; ++digit)
        {
            const std::string text = TextManager::getString(std::to_string(digit));
            // Without a font the sizes are zero, but all ten entries still exist, so the roll can
            // go on undrawn.
            mDigitStrings.push_back(TextLineInfo{text, mFont ? mFont->measureString(text, mTextScale) : Vector2::Zero});
        }
    }

    int Widget_ScoreCounter::_shownValue() const
    {
        return mValue < 0 ? 0 : mValue;
    }

    void Widget_ScoreCounter::init()
    {
        if (mValue < 0)
            Logger::printf("Kelvane", Logger::WARN, "Widget_ScoreCounter %d: the value %d is shown as 0\n",
                           getWidgetNameAsInt(), mValue);
        _measureDigits();
        _updateBorders();
        mMaxIndex = 0;
        // Counts the digits after the first: 507 goes to 50 and then 5, giving 2. A value of 0
        // keeps index 0, so one digit is shown.
        for (int rest = _shownValue(); rest > 9; rest /= 10)
            ++mMaxIndex;
        // Index 0 is the leftmost digit. Order 1 rolls from left to right, any other order begins
        // with the units.
        mCurrentIndex = mOrder == 1 ? 0 : mMaxIndex;
        // One entry per reel, all starting at 0. The size has to match mMaxIndex, because
        // mCurrentIndex is used to index this list.
        mShownDigits.assign(static_cast<std::size_t>(mMaxIndex + 1), 0);
        mCountingDown = false;
        mRollState = RS_CONSTANT;
        mStateTime = 0.0f;
        mReelOffset = Vector2::Zero;
    }

    bool Widget_ScoreCounter::isRolling() const
    {
        // The roll is over once the index has stepped off either end: -1 when going left,
        // mMaxIndex + 1 when going right.
        return mCurrentIndex >= 0 && mCurrentIndex <= mMaxIndex;
    }

    // Drops the digits to the right of the index and keeps the last one left. For 507, index 0
    // divides twice and gives 5, index 1 gives 50 and so 0, index 2 gives 7.
    int Widget_ScoreCounter::targetDigit(int index) const
    {
        int value = _shownValue();
        for (int i = index; i < mMaxIndex; ++i)
            value /= 10;
        return value % 10;
    }

    float Widget_ScoreCounter::_digitHeight() const
    {
        return mDigitStrings.empty() ? 0.0f : mDigitStrings[0].size.y;
    }

    // Moves the current reel one digit towards its target or, if it is already there, goes on to
    // the next reel. For 507 starting at the units, the reel counts 1 to 7 and settles, the middle
    // 0 settles at once, then the left reel counts to 5.
    void Widget_ScoreCounter::advanceToNextString()
    {
        if (!isRolling())
            return;
        int& shown = mShownDigits[static_cast<std::size_t>(mCurrentIndex)];
        const int target = targetDigit(mCurrentIndex);
        if (shown > target)
        {
            --shown;
            mCountingDown = true;
        }
        else if (shown < target)
        {
            ++shown;
            mCountingDown = false;
        }
        else
        {
            mCurrentIndex += mOrder == 1 ? 1 : -1;
            // The index may now lie outside mShownDigits, so the function must stop before reading
            // it below.
            if (!isRolling())
                return;
        }
        if (mShownDigits[static_cast<std::size_t>(mCurrentIndex)] == targetDigit(mCurrentIndex))
        {
            mStateTime = 0.0f;
            // Without a text area there is nothing to slow down over: the digit only settles.
            mRollState = mTextSize.y > 0.0f ? RS_DECELERATING : RS_BOUNCING;
            // This is the braking that brings mSpeed to zero over exactly one text height. Speed
            // 200 and height 40 give 500, a stop after 0.4 seconds.
            mDeceleration = mTextSize.y > 0.0f ? mSpeed * mSpeed / (2.0f * mTextSize.y) : 0.0f;
        }
        const float half = getSize().y / 2.0f;
        // The next digit enters from the side opposite to its motion: from below when counting up,
        // from above when counting down.
        mReelOffset = Vector2(0.0f, mCountingDown ? -half : half);
    }

    void Widget_ScoreCounter::_roll(float dt)
    {
        // Screen y grows downwards, so counting up moves the digits by negative steps.
        const float sign = mCountingDown ? 1.0f : -1.0f;
        const float height = mTextSize.y;
        const float worldY = getWorldPosition2D().y;
        const float digit = _digitHeight();
        switch (mRollState)
        {
        case RS_CONSTANT:
            mReelOffset.y += sign * mSpeed * dt;
            // The digit is replaced once its trailing edge has passed the border, so the change
            // happens out of sight.
            if ((!mCountingDown && worldY + mReelOffset.y + digit / 2.0f < mTextOrigin.y) ||
                (mCountingDown && worldY + mReelOffset.y - digit / 2.0f > mTextOrigin.y + height))
                advanceToNextString();
            break;
        case RS_DECELERATING:
        {
            mStateTime += dt;
            const float e = mStateTime;
            // The speed would turn negative here, so braking ends. With speed 200 and deceleration
            // 500 this is just after 0.4 seconds.
            if (mSpeed - e * mDeceleration < 0.0f)
            {
                mStateTime = 0.0f;
                mRollState = RS_BOUNCING;
            }
            else
                mReelOffset.y = sign * (mSpeed * e - 0.5f * mDeceleration * e * e - 0.5f * height);
            break;
        }
        default:
            mStateTime += dt;
            if (mStateTime > mBounceTime)
            {
                mStateTime = 0.0f;
                // The state must be set before the call, since advanceToNextString() may switch it
                // to deceleration for a reel already on its target.
                mRollState = RS_CONSTANT;
                advanceToNextString();
            }
            else
                mReelOffset.y = sign * (height / 2.0f) *
                                (1.0f + std::cos(MathConstants::PI * mStateTime / mBounceTime)) / 2.0f;
            break;
        }
    }

    bool Widget_ScoreCounter::update(float dt, WidgetActionRet& ret)
    {
        // Rolling and tapping are independent: a tap is reported in mid-roll too, and the end of a
        // roll is not reported.
        if (isRolling())
            _roll(dt);
        if (!_takeTap())
            return false;
        Logger::printf("Kelvane", Logger::DEBUG, "firing touch event\n");
        ret.valBool = true;
        return true;
    }

    void Widget_ScoreCounter::draw(SpriteBatch* batch)
    {
        const float angle = _getAngle();
        int layer = getLayer();
        const Vector2 centre = getWorldPosition2D();
        if (mBackground)
        {
            batch->drawQuad(layer, mBackground, centre + mDrawOffset, angle, getSize(), _textureRect(mBackground),
                            mFingerId != -1 ? PRESSED_TINT : mBackgroundColor, VCBM_MODULATE);
            // The digits go one layer above the background, or on the widget's own layer if there
            // is none.
            ++layer;
        }
        if (!mFont || mDigitStrings.size() != DIGITS)
            return;
        const Color colour = mEnabled ? mTextColor : DISABLED_TEXT;
        const Rect clip(mTextOrigin, mTextSize);
        const float width = getSize().x;
        for (int i = 0; i <= mMaxIndex && i < static_cast<int>(mShownDigits.size()); ++i)
        {
            const int shown = mShownDigits[static_cast<std::size_t>(i)];
            const TextLineInfo& text = mDigitStrings[static_cast<std::size_t>(shown < 0 ? 0 : shown % DIGITS)];
            const float w = text.size.x;
            const float fi = static_cast<float>(i);
            // Gives the horizontal centre of digit i, counted from the left edge. Width 100, digit
            // width 10, left padding 2 and right padding 3 give -43 for the first and -28 for the
            // second, a step of 15.
            const float x = -width / 2.0f + (fi + 1.0f) * (w / 2.0f + mPaddingLeft) + fi * (w / 2.0f + mPaddingRight);
            const Vector2 at = i == mCurrentIndex ? centre + mReelOffset + Vector2(x, 0.0f)
                                                  : centre + Vector2(x, -_digitHeight() / 2.0f);
            batch->drawStringClipped(layer, mFont, text.text, at, clip, angle, mTextScale, colour,
                                     SpriteBatch::JUSTIFY_CENTER);
        }
    }

    bool Widget_ScoreCounter::acceptNewFingerDown(int fingerId, FingerInfo* finger)
    {
        Logger::printf("Kelvane", Logger::DEBUG, "DudiroRor::acceptfinger( %d )  mFingerId[%d]\n", fingerId, mFingerId);
        const bool accepted = TappableWidget::acceptNewFingerDown(fingerId, finger);
        if (accepted)
            Logger::printf("Kelvane", Logger::DEBUG, "accepted.\n");
        return accepted;
    }

    void Widget_ScoreCounter::releaseFingerUp(int fingerId, FingerInfo* finger)
    {
        Logger::printf("Kelvane", Logger::DEBUG, "DudiroRor::releaseFingerUp( %d )  mFingerId[%d]\n", fingerId,
                       mFingerId);
        // Tested before the base handler runs, since that call may change mFingerId.
        if (fingerId == mFingerId)
            Logger::printf("Kelvane", Logger::DEBUG, "setting touched flag!\n");
        TappableWidget::releaseFingerUp(fingerId, finger);
    }

    bool Widget_ScoreCounter::releaseFingerLeft(int fingerId, FingerInfo* finger)
    {
        Logger::printf("Kelvane", Logger::DEBUG, "DudiroRor::releaseFingerLeft( %d )  mFingerId[%d]\n", fingerId,
                       mFingerId);
        const bool released = TappableWidget::releaseFingerLeft(fingerId, finger);
        if (released)
            Logger::printf("Kelvane", Logger::DEBUG, "released!\n");
        return released;
    }

    bool Widget_ScoreCounter::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
