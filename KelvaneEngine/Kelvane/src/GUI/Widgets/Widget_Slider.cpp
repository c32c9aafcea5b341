/*
 * Lets a finger drag a handle along a track and turns its place into a stepped value. The position
 * is kept as mFraction, from 0 to 1 along the track, and getValue() rounds it to a step when read.
 * A drag only sets mFraction and mChanged; the next update() reports the value once and passes it
 * to a linked scroll set. setValue() leaves mChanged alone, so a set that writes its position here
 * is not called back.
 */
#include <Kelvane/GUI/Widgets/Widget_Slider.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/GUI/Widgets/Widget_ScrollableSet.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    namespace
    {
        const Color DISABLED_TINT(96, 96, 96, 96);
    }

    Widget_Slider::Widget_Slider(int id, Vector2 position, Vector2 size)
        : Widget(id, WT_SLIDER, position, size, WO_PORTRAIT, 1),
          mFinger(nullptr),
          mStepMarkerSize(1.0f, 1.0f),
          mMinValue(0.0f),
          mMaxValue(1.0f),
          mSlideStep(0.001f),
          mFraction(0.0f),
          mChanged(false),
          mHandleAngle(0.0f),
          mShowSteps(false),
          mHighlightedStep(-1),
          mHighlightColor(0, 0, 0, 255),
          mHighlightTime(0.0f),
          mLinkedSet(nullptr)
    {
        mStepCount = static_cast<int>(std::ceil((mMaxValue - mMinValue) / mSlideStep));
    }

    Widget_Slider::~Widget_Slider() = default;

    // The track is shorter than the widget by one handle width, so the handle stays inside at both
    // ends: a width of 300 with a handle of 40 leaves 260, or 130 each way from the centre.
    void Widget_Slider::setHandleSize(Vector2 size)
    {
        mHandleSize = size;
        mTrackSize = getSize() - Vector2(size.x, 0.0f);
    }

    void Widget_Slider::setStepSize(Vector2 size)
    {
        mStepMarkerSize = size;
    }

    // Cuts towards zero to a whole number of steps: with a range of 0 to 1 and steps of 0.25, a
    // fraction of 0.6 reads as 0.5. mSlideStep must not be zero.
    float Widget_Slider::getValue() const
    {
        return mSlideStep * std::trunc((mMinValue + (mMaxValue - mMinValue) * mFraction) / mSlideStep);
    }

    // The value is not held to the range here, so callers pass one that lies within it.
    void Widget_Slider::setValue(float value)
    {
        // An empty range has one value: the handle rests at the start.
        const float range = mMaxValue - mMinValue;
        mFraction = range != 0.0f ? (mSlideStep * std::trunc(value / mSlideStep) - mMinValue) / range : 0.0f;
    }

    void Widget_Slider::linkScrollSet(Widget_ScrollableSet* set)
    {
        mLinkedSet = set;
    }

    // Differs from mFraction in that it follows the stepped value, so the handle is drawn where
    // getValue() says it is.
    float Widget_Slider::_valueFraction() const
    {
        const float range = mMaxValue - mMinValue;
        return range != 0.0f ? (getValue() - mMinValue) / range : 0.0f;
    }

    Vector2 Widget_Slider::_direction() const
    {
        const float angle = _getAngle();
        return Vector2(std::cos(angle), std::sin(angle));
    }

    // Needs a held finger, which the callers check. With a track of 260, a finger 65 along from
    // the centre gives f = 0.5 and a fraction of 0.75; beyond either end the fraction stays at 0
    // or 1.
    void Widget_Slider::_setValue()
    {
        const Vector2 d = (mFinger->position - mGrabOffset) - getWorldPosition2D();
        // The drag is projected by the orientation alone (the world rotation plays no part).
        const float phi = -_orientationTurn(mOrientation);
        const float along = std::cos(phi) * d.x - std::sin(phi) * d.y;
        const float half = mTrackSize.x * 0.5f;
        // A track without length has no direction to measure, so the fraction becomes 0.5.
        const float f = half != 0.0f ? std::min(1.0f, std::max(-1.0f, along / half)) : 0.0f;
        mFraction = 0.5f + 0.5f * f;
        mChanged = true;
    }

    bool Widget_Slider::update(float dt, WidgetActionRet& ret)
    {
        if (mHighlightedStep >= 0)
            mHighlightTime += dt;
        if (!mChanged)
            return false;
        // Several finger movements between two updates are reported as one, with the latest value.
        mChanged = false;
        ret.valFloat = getValue();
        if (mLinkedSet)
            mLinkedSet->sliderMoved(this);
        return true;
    }

    void Widget_Slider::reset()
    {
        mFinger = nullptr;
    }

    bool Widget_Slider::acceptNewFingerDown(int, FingerInfo* finger)
    {
        if (!mEnabled || mFinger)
            return false;
        mFinger = finger;
        const Vector2 handle =
            getWorldPosition2D() + _direction() * ((_valueFraction() - 0.5f) * mTrackSize.x);
        // Keeping this distance lets the handle follow without jumping to the finger. The reach is
        // a full handle size each way: with a handle 40 wide, a touch 35 off keeps its distance,
        // and one 45 off does not.
        mGrabOffset = finger->position - handle;
        // A touch beside the handle makes the handle jump under the finger.
        if (std::fabs(mGrabOffset.x) > mHandleSize.x || std::fabs(mGrabOffset.y) > mHandleSize.y)
            mGrabOffset = Vector2::Zero;
        _setValue();
        return true;
    }

    bool Widget_Slider::acceptNewFingerEntered(int, FingerInfo*)
    {
        return false;
    }

    bool Widget_Slider::releaseFingerMoved(int, FingerInfo*)
    {
        if (mFinger)
            _setValue();
        return false;
    }

    bool Widget_Slider::releaseFingerStayed(int, FingerInfo*)
    {
        if (mFinger)
            _setValue();
        return false;
    }

    // A held drag goes on outside the widget: mFinger is kept and false returned, until the finger
    // is lifted or lost.
    bool Widget_Slider::releaseFingerLeft(int, FingerInfo*)
    {
        if (!mFinger)
            return true;
        _setValue();
        return false;
    }

    void Widget_Slider::releaseFingerUp(int, FingerInfo*)
    {
        mFinger = nullptr;
    }

    void Widget_Slider::notifyFingerLost(int, FingerInfo*)
    {
        mFinger = nullptr;
    }

    // update() calls through this pointer after each drag, so it must not outlive the set.
    void Widget_Slider::notifyWidgetDestroyed(Widget* widget)
    {
        if (mLinkedSet && widget == mLinkedSet)
            mLinkedSet = nullptr;
    }

    bool Widget_Slider::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }

    void Widget_Slider::draw(SpriteBatch* batch)
    {
        const float angle = _getAngle();
        const int layer = getLayer();
        const Vector2 centre = getWorldPosition2D();
        const Vector2 direction = _direction();
        const Color tint = mEnabled ? Color::White : DISABLED_TINT;
        // Textures the layout did not give are not drawn.
        if (mBackgroundTexture.get())
            batch->drawQuad(layer, mBackgroundTexture, centre + mDrawOffset, angle, getSize(),
                            _textureRect(mBackgroundTexture), tint, VCBM_MODULATE);
        if (mShowSteps && mStepCount > 0)
        {
            // Steps are spread evenly about the centre: with four steps on a track of 260, step 1
            // lies at -65. Both ends have a marker, so there is one more marker than mStepCount.
            const auto marker = [&](int step) {
                return centre + direction * ((static_cast<float>(step) / static_cast<float>(mStepCount) - 0.5f) *
                                             mTrackSize.x);
            };
            const Vector2 first = marker(0);
            const Vector2 last = marker(mStepCount);
            if (mLineTexture.get())
                batch->drawQuad(layer, mLineTexture, (first + last) * 0.5f, angle,
                                Vector2(last.x - first.x, mStepMarkerSize.y * 0.33333334f), _textureRect(mLineTexture),
                                tint, VCBM_MODULATE);
            if (mStepTexture.get())
                for (int step = 0; step <= mStepCount; ++step)
                {
                    Color colour = tint;
                    Vector2 size = mStepMarkerSize;
                    if (step == mHighlightedStep)
                    {
                        // Rises and falls between 0 and 1 about once a second. At 0.5 a channel
                        // going from 255 to 0 stands at 128, and the marker is 15 percent larger.
                        const float s = std::min(1.0f, std::fabs(std::sin(3.0f * mHighlightTime)));
                        const auto mix = [s](unsigned char from, unsigned char to) {
                            return static_cast<int>(from) + static_cast<int>(s * (static_cast<int>(to) - from));
                        };
                        colour = Color(mix(tint.r, mHighlightColor.r), mix(tint.g, mHighlightColor.g),
                                       mix(tint.b, mHighlightColor.b), mix(tint.a, mHighlightColor.a));
                        size = size * (1.0f + 0.3f * s);
                    }
                    batch->drawQuad(layer, mStepTexture, marker(step), angle, size, _textureRect(mStepTexture), colour,
                                    VCBM_MODULATE);
                }
        }
        // mHandleAngle turns only the handle's picture; its place on the track depends on
        // _direction() and the stepped value.
        if (mHandleTexture.get())
            batch->drawQuad(layer, mHandleTexture,
                            centre + mDrawOffset + direction * ((_valueFraction() - 0.5f) * mTrackSize.x),
                            angle + mHandleAngle, mHandleSize, _textureRect(mHandleTexture), tint, VCBM_MODULATE);
    }
}
