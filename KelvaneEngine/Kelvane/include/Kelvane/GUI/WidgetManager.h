#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/AABB.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/GUI/Widget.h>
#include <Kelvane/SceneGraph/SceneGraph.h>

namespace Kelvane
{
    class Camera;
    class SpriteBatch;
    class Texture;

    /// A change of finger ownership, reported to the screen through WidgetManagerEventHandler::handleFocus.
    enum FocusEvent : int
    {
        FE_FINGER_DOWN = 0,    ///< a widget took a new finger (the taker)
        FE_FINGER_ENTERED = 1, ///< a widget took a finger that moved onto it (the taker)
        FE_FINGER_LEFT = 2,    ///< the owner let go of a finger outside its box (the former owner)
        FE_FINGER_MOVED = 3,   ///< the owner let go of a finger that moved inside its box (the former owner)
        FE_FINGER_STAYED = 4,  ///< the owner let go of a finger that stayed inside its box (the former owner)
        FE_FINGER_UP = 5,      ///< the owner's finger was lifted (the owner)
        FE_FINGER_LOST = 6     ///< another widget took the owner's finger (the former owner)
    };

    /// What a screen implements to hear from its widgets. Both calls come on the main thread from inside the
    /// manager's update (handleFocus also from touchDown and touchUp). A handler may change widgets and ask for
    /// screen changes; widgets it wants gone it deletes through WidgetManager::destroyWidget or
    /// clearAndDestroyAllWidgets, which wait until the manager has finished walking them.
    class WidgetManagerEventHandler
    {
    public:
        virtual ~WidgetManagerEventHandler() = default;
        /// Widget `widgetId` fired; `ret` holds its event (shared by every widget of the pass).
        virtual void handleEvent(int widgetId, const Widget::WidgetActionRet& ret, Widget* widget);
        /// `widget` gained or lost a finger.
        virtual void handleFocus(Widget* widget, FocusEvent event);
    };

    /// The widgets of one screen under the root of a scene graph, the fingers on the screen, and the routing that
    /// decides once per update which widget owns which finger. Touches are only recorded when they arrive (a lift
    /// settles its finger at once); update routes them, then updates every visible widget and reports events.
    /// Positions are screen points. Main thread only.
    class WidgetManager
    {
    public:
        /// No widgets, no fingers; `handler` (not owned, may be null) hears focus changes and events; the screen
        /// box (0, 0)-`screenSize` is used for culling.
        WidgetManager(WidgetManagerEventHandler* handler, const Vector2& screenSize);
        /// Deletes the finger records without telling any widget. Widgets still under the root go with the scene
        /// graph; the owner normally calls clearAndDestroyAllWidgets first.
        ~WidgetManager();
        WidgetManager(const WidgetManager&) = delete;
        WidgetManager& operator=(const WidgetManager&) = delete;

        /// Takes ownership of `widget` and puts it first among the top-level widgets with `priority` (smaller
        /// values are offered contested fingers first).
        void addWidget(Widget* widget, int priority);
        /// Unlinks a top-level widget without deleting it (it keeps its manager); other widgets are left alone.
        void removeWidget(Widget* widget);
        /// Deletes `widget` with every node below it and unlinks it from its parent. While the manager is walking
        /// its widgets (inside update or a touch call) the deletion waits for the end of the walk; meanwhile the
        /// widget is neither offered fingers, updated nor drawn, and the fingers it held are taken from it.
        void destroyWidget(Widget* widget);
        /// Deletes every widget (deferred like destroyWidget while walking).
        void clearAndDestroyAllWidgets();
        /// The first widget, depth first, whose node name is `id` in decimal; null when none.
        Widget* getWidget(int id) const;

        /// Records a new finger at `position`; a finger already recorded under `id` is settled as lifted first.
        void touchDown(int fingerId, Vector2 position);
        /// Moves a recorded finger (`previousPosition` is not used).
        void touchMoved(int fingerId, Vector2 position, Vector2 previousPosition);
        /// Settles a recorded finger: its owner is told (a tap not yet routed is offered first), then it goes.
        void touchUp(int fingerId, Vector2 position);
        /// Drops one recorded finger that the system took away: its owner is told through notifyFingerLost, every
        /// other widget it was offered to through notifyFingerEnded; no focus event is reported.
        void touchCancelled(int fingerId);
        /// One pass: route the fingers, then update the visible widgets (`dt` seconds); the customise pass instead
        /// while mCustomizeMode is set. Nothing while disabled.
        void update(float dt);

        /// Queues every visible widget on screen into `batch` (started by the caller), then the finger dots.
        void drawAll(SpriteBatch& batch);
        /// The same for the widgets whose layer is in [lowestLayer, highestLayer] (-1 leaves a side open); no dots.
        void drawLayerRange(SpriteBatch& batch, int lowestLayer, int highestLayer);
        /// The layer range drawn without culling (the widgets are in `camera`'s space), then the finger dots.
        void drawLayerRange(SpriteBatch& batch, Camera* camera, int lowestLayer, int highestLayer);

        /// Every widget's box joined, hidden ones included; empty without widgets.
        AABB getBoundingArea();
        /// reloadFont on every widget (after the font registry was reloaded).
        void reloadFonts();
        /// Drops every finger: owners get notifyFingerLost, then every widget is reset. No focus event.
        void _clearFingers();

        /// The fingers by id (the int id sign-extended), routed in ascending key order; owned.
        const std::map<uint64_t, FingerInfo*>& getFingers() const { return mFingers; }
        /// The root whose children are the top-level widgets.
        Node* getRoot() const { return mSceneGraph.getRoot(); }

        /// While false, update does nothing and touches are ignored; drawing goes on.
        bool mEnabled;
        /// While false, a touch that goes down while another finger is recorded is ignored.
        bool mAllowMultipleFingers;
        /// Fingers drag customisable widgets instead of using them.
        bool mCustomizeMode;
        /// Set once a widget has been moved in customise mode.
        bool mCustomizeChanged;
        /// Draws a dot at every finger.
        bool mShowFingers;
        /// The dot's texture.
        SharedPtr<Texture> mFingerTexture;
        /// One more than the highest widget layer seen.
        int mHighestLayer;
        /// The highest widget id added.
        int mHighestId;

    private:
        /// Counts the walks in progress; deferred deletions run when the outermost one ends.
        class WalkGuard
        {
        public:
            explicit WalkGuard(WidgetManager& manager);
            ~WalkGuard();
            WalkGuard(const WalkGuard&) = delete;
            WalkGuard& operator=(const WalkGuard&) = delete;

        private:
            WidgetManager& mManager;
        };
        friend class WalkGuard;
        friend class Widget;

        /// Every live widget in walk order: depth first from the root's first child, a node before its children.
        void _collectWidgets(std::vector<Widget*>& out) const;
        /// The visible live widgets whose box holds `position`, in ascending priority (walk order among equals);
        /// with `belowPriority`, only those whose priority is lower.
        void _candidatesAt(const Vector2& position, bool limitPriority, int belowPriority,
                           std::vector<Widget*>& out);
        /// Whether `widget` waits for deletion.
        bool _isDoomed(const PCSNode* widget) const;
        void _reportFocus(Widget* widget, FocusEvent event);
        /// `widget` lets go of `finger` with `event`.
        void _release(Widget* widget, FingerInfo* finger, FocusEvent event);
        void _routeOwnedFingers();
        void _offerFreeFingers();
        void _updateWidgets(float dt);
        void _customizePass();
        Vector2 _snapWidget(Widget* widget, Vector2 target, const AABB& bounds) const;
        /// The lift of a recorded finger: the owner (or the first taker of a tap) hears of it.
        void _settleLiftedFinger(int fingerId, FingerInfo* finger);
        /// Tells every widget that was offered or held `fingerId`, but `except` (the owner, told already), that it
        /// has ended, so that none keeps a stale record of it; then forgets them.
        void _releaseFormerHolders(int fingerId, Widget* except);
        /// Removes the record of `fingerId` and deletes it.
        void _eraseFinger(uint64_t key);
        /// Remembers that `widget` was offered or took `fingerId`.
        void _noteHolder(int fingerId, Widget* widget);
        /// Offers `finger` to `widget` as new or entering, remembering the offer.
        bool _offer(Widget* widget, int fingerId, FingerInfo* finger, bool isNew);
        void _draw(SpriteBatch& batch, int lowestLayer, int highestLayer, bool cull, bool dots);
        void _drawFingerDots(SpriteBatch& batch);
        /// Marks `node` and its subtree, takes their fingers, and deletes them now or at the end of the walk.
        void _doom(PCSNode* node);
        void _flushDoomed();
        /// Called by a widget's destructor: no finger, grab offset or container keeps pointing at it.
        void _widgetDestroyed(Widget* widget);

        static uint64_t _key(int fingerId) { return static_cast<uint64_t>(static_cast<int64_t>(fingerId)); }

        SceneGraph mSceneGraph;
        WidgetManagerEventHandler* mEventHandler;
        std::map<uint64_t, FingerInfo*> mFingers;
        std::map<Widget*, Vector2> mGrabOffsets;
        Vector2 mScreenSize;
        /// Every widget offered or holding each finger since it went down, so that its end reaches them all.
        std::map<uint64_t, std::vector<Widget*>> mFingerHolders;
        /// Widgets (and the nodes under them) waiting for deletion.
        std::unordered_set<const PCSNode*> mDoomed;
        /// The tops of the doomed subtrees, in the order they were doomed.
        std::vector<PCSNode*> mDoomedRoots;
        int mWalkDepth;
        /// clearAndDestroyAllWidgets waits for the end of a walk.
        bool mClearAllPending;
        /// Set while the manager itself deletes widgets in bulk.
        bool mDestroyingAll;
    };
}
