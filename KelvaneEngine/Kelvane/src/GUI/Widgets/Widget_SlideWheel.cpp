/*
 * Draws a texture that a finger can spin, either flat or as if wrapped round a drum. Finger steps
 * go straight into mWheelPos, which shifts the texture's vertical coordinate. update() measures
 * the velocity while the finger is held and lets the wheel coast on it afterwards.
 */
#include <Kelvane/GUI/Widgets/Widget_SlideWheel.h>

#include <cmath>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    namespace
    {
        const int DRUM_STRIPS = 16;
    }

    Widget_SlideWheel::Widget_SlideWheel(int id, Vector2 position, Vector2 size)
        : FingerWheel(id, WT_SLIDEWHEEL, position, size),
          mWarp(true),
          mVelocity(0.0f),
          mDecay(0.95f),
          mWheelPos(0.0f),
          mLastDelta(0.0f),
          mUVScale(1.0f, 1.0f),
          mPaddingSize(0.0f, 0.0f),
          mPaddingOffset(0.0f, 0.0f)
    {
    }

    // Left 30 and right 10 take 40 off the width and shift the centre by 10, so each side keeps
    // its own margin.
    void Widget_SlideWheel::setPadding(float left, float right, float top, float bottom)
    {
        mPaddingSize = Vector2(left + right, top + bottom);
        mPaddingOffset = Vector2((left - right) / 2.0f, (top - bottom) / 2.0f);
    }

    void Widget_SlideWheel::_fingerTaken(bool wentDown)
    {
        if (wentDown)
            mLastDelta = 0.0f;
    }

    void Widget_SlideWheel::_updateFinger()
    {
        mLastDelta = _stepAlongAxis();
        mWheelPos += mLastDelta;
    }

    // Only a held wheel reports its position and velocity; while coasting it moves on but returns
    // false.
    bool Widget_SlideWheel::update(float dt, WidgetActionRet& ret)
    {
        if (!mFinger)
        {
            mVelocity *= mDecay;
            mWheelPos += mVelocity * dt;
            return false;
        }
        mVelocity = _followFinger(mVelocity, mLastDelta, dt);
        ret.valFloat = mWheelPos;
        ret.valFloat2 = mVelocity;
        return true;
    }

    void Widget_SlideWheel::draw(SpriteBatch* batch)
    {
        if (!mTexture)
            return;
        const float angle = _getAngle();
        const Vector2 size = getSize();
        const Vector2 centre = getWorldPosition2D() + mPaddingOffset;
        if (!mWarp)
        {
            batch->drawQuad(getLayer(), mTexture, centre, angle, size - mPaddingSize,
                            Rect(Vector2(0.0f, mWheelPos), mUVScale), Color::White, VCBM_MODULATE);
            return;
        }
        const float height = size.y - mPaddingOffset.y;
        const float stripUV = mUVScale.y / static_cast<float>(DRUM_STRIPS);
        float top = 0.0f;
        for (int i = 1; i <= DRUM_STRIPS; ++i)
        {
            // Each strip shows an equal share of the texture, but its height follows a sine, as on
            // a drum seen from the front. At a height of 200 the first strip is about 2 high and
            // the eighth about 19.5.
            const float bottom = height * (0.5f + 0.5f * std::sin(static_cast<float>(i) * MathConstants::PI /
                                                                       static_cast<float>(DRUM_STRIPS) -
                                                                   MathConstants::HALF_PI));
            const float strip = bottom - top;
            const Vector2 offset(0.0f, size.y / 2.0f - (top + strip / 2.0f));
            const Rect uv(0.0f, -static_cast<float>(i - 1) * stripUV - mWheelPos, 1.0f, stripUV);
            // The strip's centre is turned about the widget's centre by the same angle as the
            // quad, which keeps the strips joined when the widget is rotated.
            batch->drawQuad(getLayer(), mTexture, centre + _rotated(offset, angle), angle,
                            Vector2(size.x - mPaddingSize.x, strip), uv, Color::White, VCBM_MODULATE);
            top = bottom;
        }
    }

    bool Widget_SlideWheel::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
