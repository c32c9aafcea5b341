#pragma once

#include <list>
#include <map>

#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    /// Takes every finger that goes down in its box and keeps it wherever it moves; every update it reports how
    /// many fingers it holds (valInt) and how many it has lost and the owner has not yet handled (valInt2). It
    /// draws nothing and knows nothing of what the fingers mean: the owning screen reads the public lists.
    class Widget_FingerCatcher : public Widget
    {
    public:
        /// A finger held now.
        struct CaughtFingerInfo
        {
            int age;            ///< 0 when caught, +1 per routing pass that offers it back
            FingerInfo* finger; ///< the manager's record (state, position, prevPosition); not owned
        };

        Widget_FingerCatcher(int id, Vector2 position, Vector2 size);
        ~Widget_FingerCatcher() override;

        /// Drops the caught fingers without reporting them lost.
        void reset() override;
        /// Always fires: valInt = caught fingers, valInt2 = lost fingers not yet handled.
        bool update(float dt, WidgetActionRet& ret) override;
        /// The common keys, then "AcceptsEntered".
        void setProperties(const PropertyList& properties) override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
        bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
        bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        void notifyFingerLost(int fingerId, FingerInfo* finger) override;
        bool assignFrom(const Widget& other) override;

        /// The last position recorded for finger `id`; (0, 0) for one never seen.
        Vector2 getLostFingerPosition(int id) const;
        /// Removes the first entry `id` from mLostFingers.
        void lostFingerHandled(int id);

        std::map<int, CaughtFingerInfo> mCaughtFingers; ///< held now, by finger id
        std::map<int, Vector2> mFingerPositions;        ///< last position of every finger ever seen, points
        std::list<int> mLostFingers;                    ///< released fingers not yet handled, oldest first
        bool mAcceptsEntered;                           ///< also take fingers that slide onto the box

    private:
        bool _catch(int fingerId, FingerInfo* finger);
        void _keep(int fingerId, FingerInfo* finger);
        void _lose(int fingerId, FingerInfo* finger);
    };
}
