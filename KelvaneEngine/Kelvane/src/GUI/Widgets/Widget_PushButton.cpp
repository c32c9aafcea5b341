/*
 * Turns finger events into press and release reports and draws a button with an optional text and
 * attached labels. The finger callbacks only set flags, and update() later hands those to the
 * caller one per call through ret.valBool, true for a press and false for a release. In
 * react-on-down mode the press is queued as the finger lands and the release when it lifts or
 * leaves; otherwise one finger is held by id and the press is queued when that finger lifts.
 * Drawing picks texture, tint and text colour from the enabled and highlighted states.
 */
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>

#include <algorithm>

#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    namespace
    {
        const Color DIMMED(127, 127, 127, 255);

        // The texture's whole UV range, times `tile` per axis.
        Rect tiledRect(const Texture& texture, const Vector2& tile)
        {
            // The result starts at the texture's minimum UV. For a texture spanning 0 to 1, a tile
            // of 3 gives a range 3 wide, which shows three copies where the sampler wraps.
            return Rect(texture.getMinUV(), (texture.getMaxUV() - texture.getMinUV()) * tile);
        }
    }

    Widget_PushButton::Widget_PushButton(int id, Vector2 position, Vector2 size)
        : Widget(id, WT_PUSH_BUTTON, position, size, WO_PORTRAIT, 1), mReactOnDown(false)
    {
        // The defaults come before the font and before anything a delegating constructor sets,
        // since they would overwrite a UV rectangle assigned earlier.
        _setDefaults();
        mFont = FontManager::getInstancePtr()->getFont(DEFAULT_FONT);
    }

    Widget_PushButton::Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> normal,
                                         bool reactOnDown)
        : Widget_PushButton(id, position, size)
    {
        mNormalTexture = normal;
        mReactOnDown = reactOnDown;
        if (normal.get())
            mNormalUVRect = tiledRect(*normal, Vector2(1.0f, 1.0f));
    }

    Widget_PushButton::Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> normal,
                                         bool reactOnDown, std::string text, const std::string& fontName)
        : Widget_PushButton(id, position, size, normal, reactOnDown)
    {
        mText = text;
        setFont(fontName);
    }

    Widget_PushButton::Widget_PushButton(const Widget_PushButton& other) = default;
    Widget_PushButton& Widget_PushButton::operator=(const Widget_PushButton& other) = default;
    Widget_PushButton::~Widget_PushButton() = default;

    void Widget_PushButton::_setDefaults()
    {
        mFingerId = -1;
        mNormalUVRect = Rect();
        mHilightUVRect = Rect();
        mTile = Vector2(1.0f, 1.0f);
        mTileAnimation = Vector2::Zero;
        mPressed = mReleased = mHighlighted = mAcceptsEntered = false;
        mNormalColor = Color::White;
        mTextOffset = mHilightTextOffset = Vector2::Zero;
        mEdgePadding = Vector2(20.0f, 5.0f);
        mTextScale = sTextScale;
        mTextColor = Color::Black;
        mHilightTextColor = mDisabledColor = mDisabledTextColor = mHilightColor = DIMMED;
    }

    void Widget_PushButton::setLocalPosition2D(const Vector2& position)
    {
        // The group exists once a label has been added. It receives the same position as the
        // button, so the labels travel along.
        if (mLabelGroup)
            mLabelGroup->setLocalPosition2D(position);
        Widget::setLocalPosition2D(position);
    }

    void Widget_PushButton::applyPositionOffset2D(const Vector2& offset)
    {
        if (mLabelGroup)
            mLabelGroup->applyPositionOffset2D(offset);
        // Not through the node's offset, which would move the labels a second time.
        Widget::setLocalPosition2D(getLocalPosition2D() + offset);
    }

    void Widget_PushButton::setLocalScale2D(const Vector2& scale)
    {
        // The base applies the scale first, because _resizeFont() fits the text to what getSize()
        // returns afterwards.
        Widget::setLocalScale2D(scale);
        _resizeFont();
    }

    // Drops the held finger together with any press or release still waiting, so the next update()
    // does not report a touch from before the reset.
    void Widget_PushButton::reset()
    {
        mFingerId = -1;
        mHighlighted = mPressed = mReleased = false;
    }

    void Widget_PushButton::reloadFont()
    {
        // A button made without a font name keeps the default font across a reload of the registry.
        mFont = FontManager::getInstancePtr()->getFont(mFontName.empty() ? DEFAULT_FONT : mFontName);
        // The new font may measure the same text differently, so the scale is fitted again.
        _resizeFont();
    }

    bool Widget_PushButton::update(float dt, WidgetActionRet& ret)
    {
        // A press goes out ahead of a release. When a quick tap sets both flags between two
        // updates, the caller gets true now and false on the following call. A call that reports
        // returns early, so labels and tile animation stand still for that update.
        if (mPressed)
        {
            mPressed = false;
            ret.valBool = true;
            return true;
        }
        if (mReleased)
        {
            mReleased = false;
            ret.valBool = false;
            return true;
        }
        if (mLabelGroup)
            mLabelGroup->update(dt, ret);
        // The step is in UV units per call and is not scaled by dt, so the scrolling speed follows
        // the update rate. Both rectangles move together, which keeps the pattern in phase when
        // the highlight switches.
        if (mTileAnimation != Vector2::Zero)
        {
            mNormalUVRect.setPosition(mNormalUVRect.getPosition() + mTileAnimation);
            mHilightUVRect.setPosition(mHilightUVRect.getPosition() + mTileAnimation);
        }
        return false;
    }

    // Shared by landing and entering fingers. The highlight is set even when the finger is then
    // refused or the button is disabled.
    bool Widget_PushButton::_takeFinger(int fingerId)
    {
        mHighlighted = true;
        if (mReactOnDown && mEnabled)
        {
            // The press is complete at once, so no finger is held. The later lift therefore does
            // not match mFingerId and reaches the release branch of releaseFingerUp().
            mPressed = true;
            mFingerId = -1;
            return true;
        }
        // One finger is held at a time; a second is refused until the first is gone.
        if (mFingerId != -1)
            return false;
        mFingerId = fingerId;
        return true;
    }

    bool Widget_PushButton::acceptNewFingerDown(int fingerId, FingerInfo*)
    {
        return _takeFinger(fingerId);
    }

    bool Widget_PushButton::acceptNewFingerEntered(int fingerId, FingerInfo*)
    {
        // The flag is tested first, so a finger sliding over a button that does not accept it
        // leaves the highlight alone.
        return mAcceptsEntered && _takeFinger(fingerId);
    }

    bool Widget_PushButton::releaseFingerMoved(int, FingerInfo*)
    {
        return false;
    }

    bool Widget_PushButton::releaseFingerStayed(int, FingerInfo*)
    {
        return false;
    }

    void Widget_PushButton::releaseFingerUp(int fingerId, FingerInfo*)
    {
        if (mFingerId == fingerId)
        {
            // With react-on-down a finger is held only if the button was disabled when it landed,
            // so lifting it queues no press.
            if (!mReactOnDown && mEnabled)
                mPressed = true;
            mFingerId = -1;
        }
        else if (mReactOnDown)
        {
            if (mEnabled)
                mReleased = true;
            mFingerId = -1;
        }
        mHighlighted = false;
    }

    bool Widget_PushButton::releaseFingerLeft(int fingerId, FingerInfo*)
    {
        // Sliding off gives up the held finger without queuing a press, which lets the user cancel
        // a tap.
        if (mFingerId == fingerId)
            mFingerId = -1;
        else if (mReactOnDown && mEnabled)
            mReleased = true;
        mHighlighted = false;
        return true;
    }

    void Widget_PushButton::notifyFingerLost(int fingerId, FingerInfo*)
    {
        if (mFingerId == fingerId)
            mFingerId = -1;
        mHighlighted = false;
    }

    void Widget_PushButton::notifyFingerEnded(int fingerId)
    {
        // Unlike notifyFingerLost(), this ignores the end of a finger the button does not hold,
        // highlight included.
        if (mFingerId != fingerId)
            return;
        mFingerId = -1;
        mHighlighted = false;
    }

    void Widget_PushButton::notifyWidgetDestroyed(Widget* widget)
    {
        const auto found = std::find(mLabels.begin(), mLabels.end(), widget);
        if (found == mLabels.end())
            return;
        mLabels.erase(found);
        // The group needs no null test here: addLabel() creates it before it stores the first
        // label, so a label found in the list implies a group.
        mLabelGroup->removeWidget(widget);
    }

    bool Widget_PushButton::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }

    void Widget_PushButton::_resizeFont()
    {
        if (!mFont)
            return;
        // The text is measured at the standard scale and only ever shrunk from there. The axis
        // with the smaller ratio decides. With a standard scale of 1, 200 by 40 of room after
        // padding and text of 400 by 20, the ratios are 0.5 and 2, so the width wins and the scale
        // becomes 0.5.
        const Vector2 measured = mFont->measureString(mText, sTextScale);
        mTextScale = sTextScale;
        const Vector2 size = getSize();
        const float byWidth = sTextScale * (size.x - mEdgePadding.x) / measured.x;
        const float byHeight = sTextScale * (size.y - mEdgePadding.y) / measured.y;
        if (byWidth >= byHeight && measured.y > size.y - mEdgePadding.y)
            mTextScale = byHeight;
        if (byWidth < byHeight && measured.x > size.x - mEdgePadding.x)
            mTextScale = byWidth;
    }

    // Rebuilds both UV rectangles from the textures, which discards an earlier flip and any
    // distance scrolled by the tile animation.
    void Widget_PushButton::_applyTile()
    {
        if (mNormalTexture.get())
            mNormalUVRect = tiledRect(*mNormalTexture, mTile);
        if (mHilightTexture.get())
            mHilightUVRect = tiledRect(*mHilightTexture, mTile);
    }

    void Widget_PushButton::setTextureFlipped(bool horizontal, bool vertical)
    {
        if (horizontal)
        {
            // The start moves to the far edge before the width changes sign, so the same range is
            // read backwards: x 0.25 with width 0.5 becomes x 0.75 with width -0.5. A second flip
            // restores the first state.
            mNormalUVRect.x += mNormalUVRect.width;
            mNormalUVRect.width = -mNormalUVRect.width;
        }
        if (vertical)
        {
            mNormalUVRect.y += mNormalUVRect.height;
            mNormalUVRect.height = -mNormalUVRect.height;
        }
    }

    void Widget_PushButton::setTileAnimation(Vector2 perUpdate)
    {
        mTileAnimation = perUpdate;
    }

    void Widget_PushButton::addLabel(Widget_Label* label)
    {
        // The group is made on first use at the button's current world position. It outlives its
        // last label and is reused for later ones.
        if (mLabels.empty() && !mLabelGroup)
            mLabelGroup.reset(new Widget_Group(-1, getWorldPosition2D(), Vector2(1.0f, 1.0f)));
        mLabels.push_back(label);
        mLabelGroup->addWidget(label);
    }

    void Widget_PushButton::draw(SpriteBatch* batch)
    {
        // Without a normal texture nothing is drawn, the text included, and the labels keep their
        // former offset and colour.
        if (!mNormalTexture.get())
            return;
        const float angle = _getAngle();
        const int layer = getLayer();
        const Vector2 position = getWorldPosition2D() + mDrawOffset;
        // A button without a highlight texture still shows the touch through its tint, on the
        // normal texture.
        const bool hilight = mHighlighted && mHilightTexture.get();
        const Color tint = mEnabled ? (mHighlighted ? mHilightColor : mNormalColor) : mDisabledColor;
        batch->drawQuad(layer, hilight ? mHilightTexture : mNormalTexture, position, angle, getSize(),
                        hilight ? mHilightUVRect : mNormalUVRect, _transparent(tint), VCBM_MODULATE);

        const Vector2 offset = mHighlighted ? mHilightTextOffset : mTextOffset;
        const Color textColour =
            mEnabled ? (mHighlighted ? mHilightTextColor : mTextColor) : mDisabledTextColor;
        if (mFont && !mText.empty())
        {
            // Text is drawn from its corner, so half the scaled size is subtracted to centre it.
            // Text of 80 by 16 at scale 0.5 starts 20 and 8 / 2 = 4 units before the centre.
            const Vector2 measured = mFont->measureString(mText, 1.0f);
            batch->drawString(layer + 1, mFont, mText, position + offset - measured * mTextScale / 2.0f, angle,
                              mTextScale, _transparent(textColour), SpriteBatch::JUSTIFY_LEFT);
        }
        for (Widget_Label* label : mLabels)
        {
            // Labels are not drawn here. They are given the offset and colour that match the
            // button's state, for use when they are drawn themselves.
            label->mDrawOffset = offset;
            label->mTextColor = textColour;
        }
    }
}
