#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/GUI/Widget.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>

namespace Kelvane
{
    class Widget_Label;

    /// The button of every screen: a textured quad, a second texture while a finger is on it, tints for the
    /// normal, highlighted and disabled states, and an optional text centred on it and shrunk to fit. It fires a
    /// press (valBool 1) when the finger that went down on it is lifted on it, or in react-on-down mode at once
    /// on touch and then a release (valBool 0) when that finger is lifted or leaves. A disabled button still
    /// takes a finger, so touches do not reach what lies beneath, and never fires. Attached labels move with it
    /// and take its text offset and colour; the manager draws them.
    class Widget_PushButton : public Widget
    {
    public:
        /// No texture, no text, the "normal" font.
        Widget_PushButton(int id, Vector2 position, Vector2 size);
        /// With its normal texture (its texture rectangle taken) and mode.
        Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> normal, bool reactOnDown);
        /// With a text in the font `fontName`, fitted at once.
        Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> normal, bool reactOnDown,
                          std::string text, const std::string& fontName);
        /// Copies every member but the attached labels.
        Widget_PushButton(const Widget_PushButton& other);
        Widget_PushButton& operator=(const Widget_PushButton& other);
        ~Widget_PushButton() override;

        /// Moves the attached labels along.
        void setLocalPosition2D(const Vector2& position) override;
        /// Scales the button (not its labels) and fits the text again.
        void setLocalScale2D(const Vector2& scale) override;
        void applyPositionOffset2D(const Vector2& offset) override;
        /// The quad, then the text one layer higher; gives the attached labels their offset and colour.
        void draw(SpriteBatch* batch) override;
        /// Idle, nothing pending.
        void reset() override;
        /// Looks the font up again ("normal" without a font name) and fits the text.
        void reloadFont() override;
        /// Reports a pending press, else a pending release; otherwise scrolls the texture rectangles.
        bool update(float dt, WidgetActionRet& ret) override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
        bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
        bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        void notifyFingerLost(int fingerId, FingerInfo* finger) override;
        /// A finger it still counted as its own has ended: idle again.
        void notifyFingerEnded(int fingerId) override;
        /// A deleted attached label is let go.
        void notifyWidgetDestroyed(Widget* widget) override;
        bool assignFrom(const Widget& other) override;

        /// The text scale: 1, or less so that the text fits the size minus the edge padding.
        void _resizeFont();
        /// Each set texture's rectangle from its UV range times mTile.
        void _applyTile();
        /// Mirrors the normal texture rectangle horizontally and/or vertically.
        void setTextureFlipped(bool horizontal, bool vertical);
        /// Added to both texture rectangles' origins per update.
        void setTileAnimation(Vector2 perUpdate);
        /// Attaches `label` (a widget of the same manager, not owned) so that it follows the button.
        void addLabel(Widget_Label* label);

        int mFingerId;                   ///< the owning finger, -1 when none
        SharedPtr<Texture> mNormalTexture; ///< without it the button draws nothing
        SharedPtr<Texture> mHilightTexture; ///< shown while highlighted; optional
        Rect mNormalUVRect;
        Rect mHilightUVRect;
        Vector2 mTile;
        Vector2 mTileAnimation;
        bool mReactOnDown;               ///< fire on touch instead of on release
        bool mPressed;                   ///< a press waits for the next update
        bool mReleased;                  ///< a release waits for the next update
        bool mHighlighted;               ///< a finger is on the button
        bool mAcceptsEntered;            ///< takes fingers that slide onto it
        Color mNormalColor;
        Vector2 mTextOffset;             ///< text centre from the button centre, points
        Vector2 mHilightTextOffset;      ///< the same while highlighted
        Vector2 mEdgePadding;            ///< total room kept free around the text, points
        float mTextScale;
        std::string mText;
        Color mTextColor;
        Color mHilightTextColor;
        Color mDisabledColor;
        Color mDisabledTextColor;
        Color mHilightColor;
        /// Attached labels (not owned); copies of the button start without any.
        NotCopied<std::vector<Widget_Label*>> mLabels;
        /// Carries the attached labels; owned, made by the first addLabel.
        NotCopied<std::unique_ptr<Widget_Group>> mLabelGroup;

    private:
        void _setDefaults();
        /// Takes the finger `fingerId` going down (or sliding) onto the button.
        bool _takeFinger(int fingerId);
    };
}
