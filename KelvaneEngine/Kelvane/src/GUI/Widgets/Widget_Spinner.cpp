/*
 * Turns a finger's movement round the widget's centre into an angle that follows the finger, and
 * lets the picture coast to rest once the finger is gone. _updateFinger adds each step to mAngle
 * and keeps it in mLastStep; update derives the velocity from that step while a finger is held and
 * lets the velocity decay otherwise. Angles are kept in degrees and become radians for drawing.
 */
#include <Kelvane/GUI/Widgets/Widget_Spinner.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Graphics/CircleHelper.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    namespace
    {
        const float RAD_TO_DEG = 57.295776f;
        const float DEG_TO_RAD = 0.017453292f;
        // Directions closer to the centre than this are taken as they are.
        const float MIN_LENGTH = 1e-8f;
        const float DISC_RADIUS = 0.48f;

        Vector2 unitOrSame(const Vector2& v)
        {
            const float length = v.length();
            return length > MIN_LENGTH ? v / length : v;
        }
    }

    Widget_Spinner::Widget_Spinner(int id, Vector2 position, Vector2 size)
        : FingerWheel(id, WT_SPINNER, position, size),
          mColor(127, 114, 38, 127),
          mUVRect(),
          mAngularVelocity(0.0f),
          mDecay(0.95f),
          mAngle(0.0f),
          mLastStep(0.0f)
    {
    }

    void Widget_Spinner::setTexture(SharedPtr<Texture> texture)
    {
        _setCachedTexture(mTexture, mUVRect, texture);
    }

    bool Widget_Spinner::_acceptsFinger(const FingerInfo& finger) const
    {
        // The grab area is a circle with half the width as its radius, whatever the height: a
        // spinner 100 wide takes fingers up to 50 from its centre.
        return Vector2::distance(finger.position, getWorldPosition2D()) <= 0.5f * getSize().x;
    }

    void Widget_Spinner::_updateFinger()
    {
        const Vector2 centre = getWorldPosition2D();
        const Vector2 now = unitOrSame(mFinger->position - centre);
        const Vector2 before = unitOrSame(mFinger->prevPosition - centre);
        // Steps of more than a quarter turn count as a quarter turn.
        const float turned = std::acos(std::min(1.0f, std::max(0.0f, now.dot(before))));
        // The sign comes from the dot product with now turned by a quarter. From (1, 0) to (0, 1)
        // it is -1, so the step counts as +90 degrees; the way back gives 1 and -90.
        const bool backward = before.dot(Vector2(-now.y, now.x)) >= 0.0f;
        mLastStep = (backward ? -turned : turned) * RAD_TO_DEG;
        mAngle += mLastStep;
    }

    bool Widget_Spinner::update(float dt, WidgetActionRet& ret)
    {
        if (!mFinger)
        {
            // The decay is applied per update, not per second: at 0.95 a velocity of 100 becomes
            // 95 after one call, whatever dt is.
            mAngularVelocity *= mDecay;
            mAngle += mAngularVelocity * dt;
            return false;
        }
        // A zero dt keeps the previous velocity, as dividing by it would give an infinity or NaN.
        if (dt > 0.0f)
            mAngularVelocity = mLastStep / dt;
        ret.valFloat = mAngle;
        ret.valFloat2 = mAngularVelocity;
        return true;
    }

    void Widget_Spinner::draw(SpriteBatch* batch)
    {
        if (!mTexture)
            return;
        const Vector2 centre = getWorldPosition2D() + mDrawOffset;
        batch->drawQuad(getLayer(), mTexture, centre, _getAngle() + mAngle * DEG_TO_RAD, getSize(), mUVRect,
                        Color::White, VCBM_MODULATE);
        if (!mFinger)
            return;
        // The knob has to be on screen before the disc is drawn at once over it.
        _flushBatch(batch);
        CircleHelper::drawFilledCircleSegment(centre, 0.0f, DISC_RADIUS * getSize().x, 360.0f, true, mColor);
    }

    bool Widget_Spinner::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
