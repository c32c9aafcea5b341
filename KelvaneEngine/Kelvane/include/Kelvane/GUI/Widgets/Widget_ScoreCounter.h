#pragma once

#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/GUI/Widgets/TappableWidget.h>
#include <Kelvane/GUI/Widgets/TextLineInfo.h>

namespace Kelvane
{
    /// An integer shown as a row of digit reels, like a mechanical counter: one position at a time rolls one
    /// digit step after the other toward its target digit at a constant speed; its last step decelerates and
    /// settles with an eased bounce, then the next position rolls. After the last position it stops. A tap on
    /// it is reported (valBool 1). The owner sets mValue, mOrder, mSpeed, mBounceTime and the paddings, then
    /// calls init(); negative values are shown as 0.
    class Widget_ScoreCounter : public TappableWidget
    {
    public:
        /// How the rolling position moves.
        enum RollState : int
        {
            RS_CONSTANT = 0,
            RS_DECELERATING = 1,
            RS_BOUNCING = 2
        };

        /// Value 0 in the "normal" font, ready to roll.
        Widget_ScoreCounter(int id, Vector2 position, Vector2 size);

        /// Moves the text area along.
        void setLocalPosition2D(const Vector2& position) override;
        /// Resizes the text area.
        void setBaseSize(Vector2 size) override;
        /// Background, then the digits clipped to the text area.
        void draw(SpriteBatch* batch) override;
        /// Measures the digits again in the new font.
        void reloadFont() override;
        /// Rolls the current position; reports a tap.
        bool update(float dt, WidgetActionRet& ret) override;
        /// The finger slots of the base, each traced on the debug log.
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        bool assignFrom(const Widget& other) override;

        /// Measures the digit texts, counts the positions of mValue, shows zeros and starts rolling at the first
        /// position of mOrder.
        void init();
        /// The next digit step of the current position, or the next position once it shows its target.
        void advanceToNextString();
        /// Whether a position is still to roll.
        bool isRolling() const;
        /// The digit position `index` (0 the most significant) has to end on.
        int targetDigit(int index) const;

        SharedPtr<Texture> mBackground;
        Color mBackgroundColor;
        Vector2 mTextOrigin;      ///< top left of the text area (clip rectangle), points
        Vector2 mTextSize;
        Vector2 mReelOffset;      ///< the rolling digit from the widget's centre
        std::vector<TextLineInfo> mDigitStrings; ///< the texts of 0..9 with their sizes
        std::vector<int> mShownDigits;           ///< most significant first
        int mCurrentIndex;        ///< the rolling position; outside 0..mMaxIndex once done
        int mValue;               ///< target value
        int mMaxIndex;            ///< positions - 1
        Color mTextColor;
        float mPaddingLeft;
        float mPaddingRight;
        float mPaddingTop;
        float mPaddingBottom;
        float mTextScale;
        int mOrder;               ///< 0 rolls from the last position to the first, 1 from the first
        bool mCountingDown;       ///< the rolling digit steps down
        int mRollState;           ///< a RollState
        float mSpeed;             ///< points per second
        float mStateTime;         ///< seconds in the current state
        float mDeceleration;      ///< points per second squared, for the last step
        float mBounceTime;        ///< seconds

    private:
        void _updateBorders();
        void _measureDigits();
        /// Height of the digit 0's text.
        float _digitHeight() const;
        /// The value shown: mValue, or 0 for a negative one.
        int _shownValue() const;
        void _roll(float dt);
    };
}
