#pragma once

#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    class Widget_Group;

    /// A viewport that scrolls one group with a finger: the content follows the finger, can be pulled past its
    /// ends at half speed (at most mOverdrag points), coasts after release with a per-update decay and springs
    /// back inside its limits. It never takes a finger that goes down (buttons in the group keep it); a finger
    /// that then moves mDragThreshold points is taken from them. Draws nothing; never fires.
    class Widget_ScrollableGroup : public Widget
    {
    public:
        Widget_ScrollableGroup(int id, Vector2 position, Vector2 size);
        ~Widget_ScrollableGroup() override;

        void draw(SpriteBatch* batch) override;
        /// Places the group at home + offset, then follows the finger or coasts and springs back.
        bool update(float dt, WidgetActionRet& ret) override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
        bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
        bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        void notifyFingerLost(int fingerId, FingerInfo* finger) override;
        /// A finger noted at its down and never taken has ended: the next down is noted afresh.
        void notifyFingerEnded(int fingerId) override;
        /// The scrolled group leaving the manager makes the viewport inert.
        void notifyWidgetDestroyed(Widget* widget) override;
        bool assignFrom(const Widget& other) override;

        /// Scrolls `group` (not owned; a widget of the same manager) within limits from its and the viewport's
        /// sizes now.
        void setGroup(Widget_Group* group);
        /// Per-axis factor: 1 scrolls, 0 holds the axis.
        void setDirectionMask(Vector2 mask);
        /// Shows the group's child `widgetId` at the viewport's centre as far as the limits allow; an id the
        /// group does not hold changes nothing (logged).
        void snapTo(int widgetId);
        /// Shows the relative position `relative` (-1..1 per axis; -1 the low edge, 1 the other end).
        void snapTo(Vector2 relative);

        Widget_Group* mGroup;   ///< not owned
        Vector2 mGroupSize;     ///< the group's size at setGroup, points
        Vector2 mMaxOffset;     ///< upper scroll limit, points
        Vector2 mMinOffset;     ///< lower scroll limit, points
        Vector2 mOffset;        ///< the group's offset from its home position, points
        Vector2 mFingerDelta;   ///< masked finger movement of the frame, points
        Vector2 mHomePosition;  ///< the constructor position: the group's centre at offset 0
        Vector2 mVelocity;      ///< points per second
        float mDecay;           ///< velocity factor per update while coasting
        Vector2 mDirectionMask;
        int mOverdrag;          ///< how far past a limit a drag may pull, points
        Vector2 mDragStart;     ///< where the noted finger went down
        float mDragThreshold;   ///< points a finger must move from mDragStart to be taken
        int mFingerId;          ///< the finger noted at its down or owned; -1 when none
        FingerInfo* mFinger;    ///< the owned finger, or null

    private:
        /// One drag step (or the take-over's reset).
        void _updateFinger(bool reset);
        Vector2 _clamp(Vector2 value) const;
        void _forgetFinger();
    };
}
