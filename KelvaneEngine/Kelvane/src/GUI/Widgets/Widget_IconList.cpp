/*
 * Shows a grid of icons that scrolls along one axis and reports a tapped icon by its id. Adding
 * icons or changing sizes recomputes mMinScroll, the lowest value of a scroll that starts at 0 and
 * goes negative as the content moves up. The finger callbacks move mScroll and remember the
 * pressed icon. update() then turns a release into an action, lets the list coast and springs it
 * back from its ends. Drawing and hit testing derive the cells separately from the same sizes and
 * mScroll, so a layout change must be made in both _drawIcons and _iconFromPos.
 */
#include <Kelvane/GUI/Widgets/Widget_IconList.h>

#include <cmath>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>

namespace Kelvane
{
    namespace
    {
        // Black at an alpha of 153 / 255 = 0.6, used for the background and the scroll track when
        // texture 0 is not set.
        const Color SHADE(0, 0, 0, 153);
        // Room on the right of the background for the scroll bar, and the bar's width.
        const float SCROLL_BAR_ROOM = 14.0f;
        const float SCROLL_BAR_WIDTH = 12.0f;
        // Taken off the bar's width for the thumb: 12 - 6 leaves 6 points, with 3 free on either
        // side.
        const float THUMB_INSET = 6.0f;
        // Past its ends the grid springs back by halving the gap, landing once the gap is under 4 points.
        const int SPRING_LANDING = 3;
        // Rows are counted up from a fraction of at least this.
        const float ROW_ROUNDING = 0.999f;
    }

    // One icon per row keeps the division by mIconsPerRow defined before any sizes are set. An
    // index of -1 stands for no icon.
    Widget_IconList::Widget_IconList(int id, Vector2 position, Vector2 size)
        : Widget(id, WT_ICON_LIST, position, size, WO_PORTRAIT, 1),
          mIconsPerRow(1),
          mEdgePadding(0),
          mIconPadding(0),
          mIconSize(0.0f, 0.0f),
          mVelocity(0.0f),
          mFriction(0.9f),
          mScroll(0.0f),
          mDragDelta(0.0f),
          mMinScroll(0.0f),
          mPressedIcon(-1),
          mSelectedIcon(-1),
          mFire(false),
          mFinger(nullptr)
    {
    }

    float Widget_IconList::_gridWidth(int perRow, int edgePadding, int iconPadding, float iconWidth) const
    {
        // Edge padding counts twice, icon padding only between columns: 3 icons of 50 with edge 10
        // and padding 5 give 150 + 20 + 10 = 180.
        return static_cast<float>(perRow) * iconWidth + static_cast<float>(2 * edgePadding + (perRow - 1) * iconPadding);
    }

    void Widget_IconList::setIconListSizes(Vector2 iconSize, int perRow, int listHeight, int edgePadding,
                                           int iconPadding)
    {
        // mIconsPerRow is a divisor in _updateScrollRange and _drawIcons, so a count below 1 is
        // turned away before anything changes and the earlier layout stays.
        if (perRow < 1)
        {
            Logger::printf("Kelvane", Logger::ERROR, "Widget_IconList %d: %d icons per row is refused\n",
                           getWidgetNameAsInt(), perRow);
            return;
        }
        // The size goes first because _updateScrollRange reads the widget's height to find how
        // much content is hidden.
        setBaseSize(Vector2(_gridWidth(perRow, edgePadding, iconPadding, iconSize.x), static_cast<float>(listHeight)));
        mIconSize = iconSize;
        mIconsPerRow = perRow;
        mEdgePadding = edgePadding;
        mIconPadding = iconPadding;
        _updateScrollRange();
    }

    void Widget_IconList::setProperties(const PropertyList& properties)
    {
        // The base class goes first so that the height read from mBaseSize below is the one it
        // leaves behind.
        Widget::setProperties(properties);
        const auto number = [&](const char* key, int current) {
            const Property* value = properties.getValueForKey(key);
            return value ? value->asInt() : current;
        };
        const Property* size = properties.getValueForKey("IconSize");
        // A missing key passes the current value back in. The width always comes out of the grid,
        // so just the height of the base size survives, cut to a whole number.
        setIconListSizes(size ? size->asVector2() : mIconSize, number("IconsPerRow", mIconsPerRow),
                         static_cast<int>(mBaseSize.y), number("EdgePadding", mEdgePadding),
                         number("IconPadding", mIconPadding));
    }

    void Widget_IconList::addIcon(SharedPtr<Texture> texture, int id)
    {
        mIcons.push_back(Icon{texture, std::string(), id});
        _updateScrollRange();
    }

    // Stores the name alone; _drawIcons looks the texture up when the icon first comes into view.
    void Widget_IconList::addIcon(const std::string& name, int id)
    {
        mIcons.push_back(Icon{SharedPtr<Texture>(), name, id});
        _updateScrollRange();
    }

    // Finds how far the list may scroll. 7 icons at 3 per row give 2.333 + 0.999, cut to 3 rows,
    // while 6 give 2.999, cut to 2. With icons 50 high and padding 5, 3 rows take 165 points; if
    // 80 are visible, mMinScroll is 80 - 165 = -85. mScroll itself is not clamped here, since the
    // spring in update() brings it back into range.
    void Widget_IconList::_updateScrollRange()
    {
        const float rows =
            std::trunc(static_cast<float>(mIcons.size()) / static_cast<float>(mIconsPerRow) + ROW_ROUNDING);
        const float content = rows * (mIconSize.y + static_cast<float>(mIconPadding));
        const float visible = getSize().y - static_cast<float>(2 * mEdgePadding);
        mMinScroll = content > visible ? visible - content : 0.0f;
    }

    // Takes a point relative to the widget's centre with the rotation already undone, and returns
    // an index into mIcons or -1.
    int Widget_IconList::_iconFromPos(const Vector2& p) const
    {
        const Vector2 size = getSize();
        const float edge = static_cast<float>(mEdgePadding);
        const float gap = static_cast<float>(mIconPadding);
        // Moves the origin to the top left corner of the first icon, which travels with mScroll.
        const Vector2 q = p - Vector2(-size.x / 2.0f + edge, -size.y / 2.0f + mScroll + edge);
        if (mIconSize.x + gap <= 0.0f || mIconSize.y + gap <= 0.0f)
            return -1;
        // The padding right of and below an icon counts as part of it. With icons of 50, padding 5
        // and 3 per row, the point (60, 120) falls in column 1, row 2, so index 7, which is -1 if
        // there are 7 icons.
        const int column = static_cast<int>(q.x / (mIconSize.x + gap));
        const int row = static_cast<int>(q.y / (mIconSize.y + gap));
        const long index = static_cast<long>(column) + static_cast<long>(row) * mIconsPerRow;
        return index < 0 || index >= static_cast<long>(mIcons.size()) ? -1 : static_cast<int>(index);
    }

    void Widget_IconList::_updateFinger()
    {
        // The list's own downward axis in screen space, (0, 1) when unturned. Projecting the
        // finger's movement on it makes dragging work in every orientation and ignores sideways
        // movement.
        const float turn = _orientationTurn(mOrientation);
        const Vector2 down(-std::sin(turn), std::cos(turn));
        mDragDelta = down.dot(mFinger->position - mFinger->prevPosition);
        const float next = mScroll + mDragDelta;
        // Resistance applies just when the drag leads further out. At mScroll 10 a drag of 8 moves
        // to 14, but a drag of -8 moves the full way to 2. mDragDelta keeps the undamped distance,
        // from which update() takes the speed.
        const bool pastTop = next > 0.0f && next > mScroll;
        const bool pastEnd = next < mMinScroll && next < mScroll;
        mScroll = pastTop || pastEnd ? mScroll + mDragDelta / 2.0f : next;
    }

    bool Widget_IconList::update(float dt, WidgetActionRet& ret)
    {
        if (mFinger)
        {
            // The speed follows the finger while it is down, so the last value carries the list on
            // after release. A dt of 0 would divide by zero and keeps the old speed instead.
            if (dt > 0.0f)
                mVelocity = mDragDelta / dt;
        }
        else
        {
            // Friction works per call and not per second: a speed of 100 becomes 90, then 81,
            // whatever dt is.
            mScroll += mVelocity * dt;
            mVelocity *= mFriction;
            // The spring rests 1 point below the top (the drag resists from 0) and on mMinScroll at the end.
            float gap = 0.0f;
            if (mScroll > 1.0f)
                gap = 1.0f - mScroll;
            else if (mScroll < mMinScroll)
                gap = mMinScroll - mScroll;
            // From mScroll 21 the gaps to 1 are -20, -10 and -5, each halved, giving 11, 6 and
            // 3.5. The last gap of -2.5 is taken whole, so the list lands exactly instead of
            // creeping closer forever.
            if (std::fabs(std::trunc(gap)) > static_cast<float>(SPRING_LANDING))
                gap /= 2.0f;
            mScroll += gap;
        }
        if (!mFire)
            return false;
        // Cleared before the index check so that one release can lead to one action at most.
        mFire = false;
        if (mPressedIcon < 0 || mPressedIcon >= static_cast<int>(mIcons.size()))
            return false;
        ret.valBool = true;
        // The caller gets the id passed to addIcon, while the selection is kept as an index for
        // _drawIcons.
        ret.valInt = mIcons[static_cast<std::size_t>(mPressedIcon)].id;
        mSelectedIcon = mPressedIcon;
        mPressedIcon = -1;
        return true;
    }

    void Widget_IconList::reset()
    {
        // mPressedIcon may keep its value: a tap needs a release of the held finger, and the next
        // finger down overwrites it.
        mFinger = nullptr;
    }

    // Follows a single finger and refuses others until it is gone. The pointer is kept and read
    // later, so it must stay valid until the finger is released, leaves, is lost or reset() is
    // called.
    bool Widget_IconList::acceptNewFingerDown(int, FingerInfo* finger)
    {
        if (mFinger)
            return false;
        mFinger = finger;
        // The hit test comes before _updateFinger, which may already shift mScroll, and turns the
        // point back by the orientation because _iconFromPos works on an upright grid.
        mPressedIcon = _iconFromPos(_rotated(finger->position - getWorldPosition2D(), -_orientationTurn(mOrientation)));
        _updateFinger();
        return true;
    }

    bool Widget_IconList::acceptNewFingerEntered(int, FingerInfo*)
    {
        return false;
    }

    bool Widget_IconList::releaseFingerStayed(int, FingerInfo* finger)
    {
        // A finger at rest refreshes mDragDelta as well; otherwise the speed of an earlier move
        // would still apply on release.
        if (finger == mFinger)
            _updateFinger();
        return false;
    }

    bool Widget_IconList::releaseFingerMoved(int, FingerInfo* finger)
    {
        if (finger != mFinger)
            return false;
        mPressedIcon = -1; // any movement cancels the tap
        _updateFinger();
        return false;
    }

    void Widget_IconList::releaseFingerUp(int, FingerInfo* finger)
    {
        if (finger != mFinger)
            return;
        // The action can be handed out through update() alone, so the tap is just noted here.
        if (mPressedIcon != -1)
            mFire = true;
        mFinger = nullptr;
    }

    bool Widget_IconList::releaseFingerLeft(int, FingerInfo* finger)
    {
        // Dropping the finger without setting mFire means that leaving the widget never counts as
        // a tap.
        if (finger == mFinger)
            mFinger = nullptr;
        return true;
    }

    void Widget_IconList::notifyFingerLost(int, FingerInfo* finger)
    {
        if (finger == mFinger)
            mFinger = nullptr;
    }

    void Widget_IconList::draw(SpriteBatch* batch)
    {
        const float angle = _getAngle();
        const int layer = getLayer();
        const Vector2 size = getSize();
        const Vector2 centre = getWorldPosition2D() + mDrawOffset;
        const float edge = static_cast<float>(mEdgePadding);
        if (const SharedPtr<Texture> background = _getTexture(0))
        {
            // Grown by the edge padding and by the scroll bar's room on the right.
            const Vector2 min = centre - size / 2.0f - Vector2(edge, edge);
            const Vector2 max = centre + size / 2.0f + Vector2(edge + SCROLL_BAR_ROOM, edge);
            // The right side grows by 14 points more than the left, so the quad's middle lies 7
            // points right of the centre.
            batch->drawQuad(layer, background, (min + max) / 2.0f, angle, max - min, _textureRect(background),
                            Color::White, VCBM_MODULATE);
        }
        else
            batch->drawQuadColored(layer, centre, angle, size, SHADE);
        _drawIcons(batch, centre, angle, layer);
        _drawScrollBar(batch, centre, angle, layer);
    }

    // Draws the icons that touch the clip box and crops them at its top and bottom by shrinking
    // the quad and its texture rectangle together. Left and right are tested but not cropped.
    void Widget_IconList::_drawIcons(SpriteBatch* batch, const Vector2& centre, float angle, int layer)
    {
        const Vector2 size = getSize();
        const float edge = static_cast<float>(mEdgePadding);
        const float gap = static_cast<float>(mIconPadding);
        // The clip box, relative to the centre.
        const float clipTop = -size.y / 2.0f + edge;
        const float clipBottom = size.y / 2.0f - edge;
        const float clipLeft = -size.x / 2.0f + edge;
        const float clipRight = size.x / 2.0f - edge;
        for (std::size_t i = 0; i < mIcons.size(); ++i)
        {
            const int column = static_cast<int>(i) % mIconsPerRow;
            const int row = static_cast<int>(i) / mIconsPerRow;
            const Vector2 cell(-size.x / 2.0f + edge + mIconSize.x / 2.0f + static_cast<float>(column) * (mIconSize.x + gap),
                               -size.y / 2.0f + mScroll + edge + mIconSize.y / 2.0f +
                                   static_cast<float>(row) * (mIconSize.y + gap));
            float top = cell.y - mIconSize.y / 2.0f;
            float bottom = cell.y + mIconSize.y / 2.0f;
            const float left = cell.x - mIconSize.x / 2.0f;
            const float right = cell.x + mIconSize.x / 2.0f;
            if (bottom <= clipTop || top >= clipBottom || right <= clipLeft || left >= clipRight)
                continue;
            Icon& icon = mIcons[i];
            // Reached for visible icons only, so textures load as they scroll into view. The
            // result is kept in the icon; a lookup that yields nothing is repeated at the next
            // draw.
            if (!icon.texture && !icon.name.empty())
                icon.texture = TextureManager::getManager()->getTexture(icon.name);
            if (!icon.texture)
                continue;
            Rect uv = _textureRect(icon.texture);
            if (top < clipTop)
            {
                // An icon from -60 to -10 with clipTop at -50 loses 10 / 50 = 0.2: its texture
                // starts 0.2 of the height lower and keeps 0.8 of it.
                const float cut = (clipTop - top) / (bottom - top);
                top = clipTop;
                uv.y += cut * uv.height;
                uv.height *= 1.0f - cut;
            }
            if (bottom > clipBottom)
            {
                // Uses the top and the texture height left by the first crop, so an icon cut at
                // both ends still comes out undistorted.
                uv.height *= (clipBottom - top) / (bottom - top);
                bottom = clipBottom;
            }
            const Vector2 shown(mIconSize.x, bottom - top);
            // The middle of the visible part, not of the cell, as the quad is now shorter.
            const Vector2 at = centre + _rotated(Vector2(cell.x, (top + bottom) / 2.0f), angle);
            if (static_cast<int>(i) == mSelectedIcon)
            {
                // The frame sticks out by one icon padding on each side and lies one layer below
                // the icon.
                const Vector2 frame = shown + Vector2(2.0f * gap, 2.0f * gap);
                if (const SharedPtr<Texture> texture = _getTexture(2))
                    batch->drawQuad(layer, texture, at, angle, frame, _textureRect(texture), Color::Red, VCBM_MODULATE);
                else
                    batch->drawQuadColored(layer, at, angle, frame, Color::Red);
            }
            batch->drawQuad(layer + 1, icon.texture, at, angle, shown, uv, Color::White, VCBM_MODULATE);
        }
    }

    void Widget_IconList::_drawScrollBar(SpriteBatch* batch, const Vector2& centre, float angle, int layer)
    {
        const Vector2 size = getSize();
        const float edge = static_cast<float>(mEdgePadding);
        // The track starts one edge padding right of the clip box, on the box's right edge.
        const Vector2 track(size.x / 2.0f + SCROLL_BAR_WIDTH / 2.0f, 0.0f);
        const Vector2 trackAt = centre + _rotated(track, angle);
        // A background texture already reaches under the bar, so the track is drawn just without
        // one.
        if (!_hasTexture(0))
            batch->drawQuadColored(layer, trackAt, angle, Vector2(SCROLL_BAR_WIDTH, size.y), SHADE);
        const float length = size.y - 2.0f * edge;
        // The thumb takes the visible share of the content. With length 180 and mMinScroll -180 it
        // is 90 long and travel is 45, so t runs from -45 at mScroll 0 to 45 at mScroll -180. The
        // clamp below holds it in the track while the list is pulled past its ends.
        const float thumb = length / (length + std::fabs(std::trunc(mMinScroll))) * length;
        const float travel = (length - thumb) / 2.0f;
        const float p = (length - thumb) * (mScroll / mMinScroll - 0.5f);
        // Without a range (mMinScroll 0) the thumb fills the track.
        const float t = std::isnan(p) ? -travel : std::fmax(-travel, std::fmin(travel, p));
        const Vector2 thumbAt = centre + _rotated(track + Vector2(0.0f, t), angle);
        const Vector2 thumbSize(SCROLL_BAR_WIDTH - THUMB_INSET, std::trunc(thumb));
        if (const SharedPtr<Texture> texture = _getTexture(1))
            batch->drawQuad(layer, texture, thumbAt, angle, thumbSize, _textureRect(texture), Color::White, VCBM_MODULATE);
        else
            batch->drawQuadColored(layer, thumbAt, angle, thumbSize, Color::White);
    }

    bool Widget_IconList::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
