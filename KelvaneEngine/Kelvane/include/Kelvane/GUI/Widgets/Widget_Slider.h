#pragma once

#include <Kelvane/Core/Color.h>
#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    class Widget_ScrollableSet;

    /// A handle dragged along a straight track between a minimum and a maximum value, snapped down to a step.
    /// It can show step markers joined by a line, one of them pulsing, and drive a linked scrollable set as its
    /// page indicator. It takes only fingers that go down on it and keeps them outside its box; each update
    /// after a move reports the value once (valFloat).
    class Widget_Slider : public Widget
    {
    public:
        Widget_Slider(int id, Vector2 position, Vector2 size);
        ~Widget_Slider() override;

        /// Background, step line and markers, handle; all on the widget's layer.
        void draw(SpriteBatch* batch) override;
        /// Drops the finger.
        void reset() override;
        /// Reports the value after a move (and tells the linked set); advances the marker pulse.
        bool update(float dt, WidgetActionRet& ret) override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
        bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
        bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        void notifyFingerLost(int fingerId, FingerInfo* finger) override;
        /// The linked set leaving the manager is forgotten.
        void notifyWidgetDestroyed(Widget* widget) override;
        bool assignFrom(const Widget& other) override;

        /// The handle's size; the track is the widget's size less the handle's width.
        void setHandleSize(Vector2 size);
        /// The size of one step marker.
        void setStepSize(Vector2 size);
        /// The value at the handle, truncated toward zero to the step.
        float getValue() const;
        /// Puts the handle at `value` (truncated to the step; not clamped); reports nothing.
        void setValue(float value);
        /// The set told when the value changes (not owned).
        void linkScrollSet(Widget_ScrollableSet* set);

        FingerInfo* mFinger;                ///< the dragging finger, or null
        SharedPtr<Texture> mBackgroundTexture;
        SharedPtr<Texture> mHandleTexture;
        SharedPtr<Texture> mStepTexture;
        SharedPtr<Texture> mLineTexture;
        Vector2 mHandleSize;
        Vector2 mTrackSize;                 ///< x is the track length, points
        Vector2 mStepMarkerSize;
        Vector2 mGrabOffset;                ///< finger - handle centre at the grab
        float mMinValue;
        float mMaxValue;
        float mSlideStep;
        float mFraction;                    ///< handle position along the track, 0..1
        bool mChanged;                      ///< moved since the last update
        float mHandleAngle;                 ///< extra turn of the handle image, radians
        bool mShowSteps;                    ///< draw markers and line
        int mStepCount;                     ///< step intervals; markers at 0..mStepCount
        int mHighlightedStep;               ///< the pulsing marker, -1 for none
        Color mHighlightColor;
        float mHighlightTime;               ///< seconds while a marker is highlighted
        Widget_ScrollableSet* mLinkedSet;   ///< not owned

    private:
        /// The move step: the fraction from the finger's projection on the track.
        void _setValue();
        /// (cos, sin) of the drawing angle: the track's direction.
        Vector2 _direction() const;
        /// 0..1 of the current value within the range.
        float _valueFraction() const;
    };
}
