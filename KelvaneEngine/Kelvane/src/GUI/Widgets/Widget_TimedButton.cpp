/*
 * Runs a countdown that a press starts, pauses or resumes, and draws it as a shrinking rim and a
 * growing pie on the button. acceptNewFingerDown flips mRunning and leaves mPressed set; the next
 * update consumes that mark, moves the time and fills the result. When the time reaches zero,
 * update clears mActive, so presses are refused until the button is enabled again.
 */
#include <Kelvane/GUI/Widgets/Widget_TimedButton.h>

#include <Kelvane/Graphics/CircleHelper.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    namespace
    {
        const float RAD_TO_DEG = 57.295776f;
        const float RIM_WIDTH = 4.0f;
        const Color FLASH_COLOUR(102, 102, 0, 102);
        // The flash shows on the first three of every sixteen running updates.
        const int BLINK_PERIOD_LAST = 14;
        const int BLINK_ON_LAST = 2;
    }

    Widget_TimedButton::Widget_TimedButton(int id, Vector2 position, Vector2 size)
        : Widget(id, WT_TIMED_BUTTON, position, size, WO_PORTRAIT, 1),
          mActiveUV(),
          mInactiveUV(),
          mActive(false),
          mRunning(false),
          mTimeRemaining(0.0f),
          mMaxTime(1.0f),
          mPieColor(0, 0, 0, 153),
          mRimColor(127, 114, 38, 127),
          mBlinkCounter(0),
          mPressed(false)
    {
    }

    void Widget_TimedButton::setActiveTexture(SharedPtr<Texture> texture)
    {
        _setCachedTexture(mActiveTexture, mActiveUV, texture);
    }

    void Widget_TimedButton::setInactiveTexture(SharedPtr<Texture> texture)
    {
        _setCachedTexture(mInactiveTexture, mInactiveUV, texture);
    }

    // Disabling also stops the countdown but keeps the remaining time. Enabling does not start it;
    // a press has to.
    void Widget_TimedButton::setEnabled(bool enabled)
    {
        mActive = enabled;
        if (!enabled)
            mRunning = false;
    }

    void Widget_TimedButton::reset()
    {
        mPressed = false;
    }

    bool Widget_TimedButton::acceptNewFingerDown(int, FingerInfo*)
    {
        if (!mActive)
            return false;
        if (mRunning)
        {
            mRunning = false;
            mPressed = true;
        }
        else if (mTimeRemaining > 0.0f)
        {
            mRunning = true;
            mPressed = true;
        }
        // With no time left the finger is still taken, though nothing starts and no press is
        // reported.
        return true;
    }

    float Widget_TimedButton::_fractionLeft() const
    {
        return mMaxTime > 0.0f ? mTimeRemaining / mMaxTime : 0.0f;
    }

    bool Widget_TimedButton::update(float dt, WidgetActionRet& ret)
    {
        // A pause leaves mRunning false but mPressed true, so one more update gets through to
        // report it.
        if (!mRunning && !mPressed)
            return false;
        ret.valBool = mPressed;
        mPressed = false;
        mTimeRemaining -= dt;
        if (mTimeRemaining <= 0.0f)
        {
            mTimeRemaining = 0.0f;
            mActive = mRunning = false;
        }
        // The counter runs from 0 to 15 and back to 0: 14 is not above the limit and still becomes
        // 15.
        mBlinkCounter = mBlinkCounter > BLINK_PERIOD_LAST ? 0 : mBlinkCounter + 1;
        ret.valFloat = mTimeRemaining;
        ret.valFloat2 = _fractionLeft();
        ret.valInt = mRunning ? 1 : 0;
        return true;
    }

    void Widget_TimedButton::draw(SpriteBatch* batch)
    {
        const Vector2 centre = getWorldPosition2D() + mDrawOffset;
        const float angle = _getAngle();
        const float degrees = angle * RAD_TO_DEG;
        const float radius = 0.5f * getSize().x;
        const SharedPtr<Texture>& texture = mActive ? mActiveTexture : mInactiveTexture;
        if (texture)
        {
            // The rim is drawn before the button, so that the picture lies over its inside and a
            // band RIM_WIDTH wide stays in view. With a quarter of the time left it spans 90
            // degrees.
            if (mActive)
                CircleHelper::drawFilledCircleSegment(centre, degrees, radius + RIM_WIDTH, _fractionLeft() * 360.0f,
                                                      false, mRimColor);
            batch->drawQuad(getLayer(), texture, centre, angle, getSize(), mActive ? mActiveUV : mInactiveUV,
                            Color::White, VCBM_MODULATE);
            // The button has to be on screen before the pie is drawn over it at once.
            _flushBatch(batch);
        }
        if (!mActive)
            return;
        if (mRunning && mBlinkCounter <= BLINK_ON_LAST)
            CircleHelper::drawFilledCircleSegment(centre, degrees, radius, 360.0f, true, FLASH_COLOUR);
        // The pie covers the time already used: with 3 of 12 left the fraction is 0.25 and the pie
        // spans 270 degrees.
        CircleHelper::drawFilledCircleSegment(centre, degrees + 180.0f, radius, (1.0f - _fractionLeft()) * 360.0f,
                                              true, mPieColor);
    }

    bool Widget_TimedButton::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
