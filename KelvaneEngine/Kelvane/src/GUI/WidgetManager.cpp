/*
 * Routes touches to a tree of widgets, and updates, draws and deletes those widgets. The touch
 * calls mainly record fingers in mFingers; update() then lets present owners keep or give up their
 * fingers, offers free fingers to the widgets under them by priority, and updates the widgets
 * last. In customise mode update() drags widgets about instead. Deletion is deferred: a destroyed
 * widget is marked in mDoomed and stays in memory until the outermost WalkGuard ends, so loops and
 * callbacks may destroy widgets while a list of them is still in use.
 */
#include <Kelvane/GUI/WidgetManager.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    // Both handler methods do nothing by default, so a handler needs to override only the one it
    // cares about.
    void WidgetManagerEventHandler::handleEvent(int, const Widget::WidgetActionRet&, Widget*)
    {
    }

    void WidgetManagerEventHandler::handleFocus(Widget*, FocusEvent)
    {
    }

    // Guards nest by counting: a callback that opens its own guard inside update() raises the
    // depth to 2, and dropping back to 1 deletes nothing.
    WidgetManager::WalkGuard::WalkGuard(WidgetManager& manager) : mManager(manager)
    {
        ++mManager.mWalkDepth;
    }

    WidgetManager::WalkGuard::~WalkGuard()
    {
        // Only the outermost guard flushes. Flushing at an inner one would free widgets that an
        // outer loop still holds raw pointers to.
        if (--mManager.mWalkDepth == 0)
            mManager._flushDoomed();
    }

    WidgetManager::WidgetManager(WidgetManagerEventHandler* handler, const Vector2& screenSize)
        : mEnabled(true),
          mAllowMultipleFingers(false),
          mCustomizeMode(false),
          mCustomizeChanged(false),
          mShowFingers(false),
          mFingerTexture(),
          mHighestLayer(1),
          mHighestId(-1),
          mSceneGraph(),
          mEventHandler(handler),
          mScreenSize(screenSize),
          mWalkDepth(0),
          mClearAllPending(false),
          mDestroyingAll(false)
    {
    }

    WidgetManager::~WidgetManager()
    {
        for (auto& finger : mFingers)
            delete finger.second;
        mFingers.clear();
        mGrabOffsets.clear();
        mFingerHolders.clear();
        // Widgets still linked die with the scene graph; they must not call back into a manager being destroyed.
        mDoomed.clear();
        mDoomedRoots.clear();
        std::vector<Widget*> widgets;
        // The doomed marks are already cleared, so this walk also returns widgets that were
        // waiting for deletion; otherwise those would keep their pointer to the manager.
        _collectWidgets(widgets);
        for (Widget* widget : widgets)
            widget->mWidgetMgr = nullptr;
    }

    // ---- widgets ----

    void WidgetManager::addWidget(Widget* widget, int priority)
    {
        // The widget must not be null. It becomes a direct child of the root, which is what
        // removeWidget() requires later.
        widget->mWidgetMgr = this;
        // Keeps mHighestLayer one above the highest layer added so far: a widget on layer 4 raises
        // it to 5, while one on layer 0 leaves the starting value of 1. Removing widgets does not
        // lower it.
        if (widget->getLayer() >= mHighestLayer)
            mHighestLayer = widget->getLayer() + 1;
        getRoot()->addChild(widget);
        // The ID holds the priority, not the identity. Lookup and events use the number in the
        // widget's name, while touch routing compares getID(), where a lower value goes first.
        widget->setID(priority);
        mHighestId = std::max(mHighestId, widget->getWidgetNameAsInt());
    }

    // Unlinks the widget without deleting it, so the caller has it in hand afterwards. Null, or a
    // widget that is not a direct child of the root, is ignored.
    void WidgetManager::removeWidget(Widget* widget)
    {
        Node* root = getRoot();
        if (!widget || widget->getParent() != root)
            return;
        if (root->getFirstChild() == widget)
            root->setFirstChild(widget->getNextSibling());
        else
        {
            // Siblings are linked forwards only here, so the predecessor has to be found by
            // walking from the first child.
            PCSNode* before = root->getFirstChild();
            while (before && before->getNextSibling() != widget)
                before = before->getNextSibling();
            if (before)
                before->setNextSibling(widget->getNextSibling());
        }
        // Cut the old links, or a walk starting at the removed widget would run on into its former
        // siblings.
        widget->setNextSibling(nullptr);
        widget->setParent(nullptr);
    }

    // Marks the widget and its subtree. With no walk in progress the deletion happens as this
    // method's own guard ends, so the pointer is dead on return; inside a walk it lives until that
    // walk is over.
    void WidgetManager::destroyWidget(Widget* widget)
    {
        WalkGuard walk(*this);
        // A widget already doomed is skipped, as a second entry in mDoomedRoots would have it
        // deleted twice.
        if (widget && !_isDoomed(widget))
            _doom(widget);
    }

    void WidgetManager::clearAndDestroyAllWidgets()
    {
        WalkGuard walk(*this); // the sibling links must outlive the loop
        // Read by _flushDoomed(), which then leaves out the notice to other widgets for each
        // deletion.
        mClearAllPending = true;
        for (PCSNode* child = getRoot()->getFirstChild(); child; child = child->getNextSibling())
            if (!_isDoomed(child))
                _doom(child);
    }

    // Finds the widget whose name is the decimal form of the id. A doomed widget counts as gone
    // although it is still in the tree, and a node that is not a Widget also gives null.
    Widget* WidgetManager::getWidget(int id) const
    {
        Node* node = mSceneGraph.getNodeByName(StringHelper::intToStr(id));
        if (!node || _isDoomed(node))
            return nullptr;
        return dynamic_cast<Widget*>(node);
    }

    // Lists widgets depth first, parents before children: for A with child A1, followed by sibling
    // B, the result is A, A1, B. The pointers are raw, so a caller that runs callbacks while using
    // the list needs a WalkGuard to keep destroyed widgets in memory.
    void WidgetManager::_collectWidgets(std::vector<Widget*>& out) const
    {
        std::vector<PCSNode*> stack;
        if (PCSNode* first = getRoot()->getFirstChild())
            stack.push_back(first);
        while (!stack.empty())
        {
            PCSNode* node = stack.back();
            stack.pop_back();
            // Siblings after children: push the sibling first so the subtree is popped before it.
            if (node->getNextSibling())
                stack.push_back(node->getNextSibling());
            // The sibling is already on the stack, so skipping here drops just this node and its
            // subtree, not the rest of the row.
            if (_isDoomed(node))
                continue;
            if (node->getFirstChild())
                stack.push_back(node->getFirstChild());
            // A node that is not a Widget is left out of the list, but its children have been
            // queued all the same.
            if (Widget* widget = dynamic_cast<Widget*>(node))
                out.push_back(widget);
        }
    }

    // Gathers the visible widgets under a point, lowest priority number first. With limitPriority
    // set the bound is strict: for an owner of priority 5, widgets of priority 4 and below
    // qualify, which also keeps the owner itself out.
    void WidgetManager::_candidatesAt(const Vector2& position, bool limitPriority, int belowPriority,
                                      std::vector<Widget*>& out)
    {
        std::vector<Widget*> widgets;
        _collectWidgets(widgets);
        for (Widget* widget : widgets)
        {
            if (!widget->isVisible() || (limitPriority && widget->getID() >= belowPriority))
                continue;
            // Refresh the box before testing it, since the widget or a parent may have moved since
            // it was last worked out.
            widget->_updateAABB();
            if (widget->mAABB.contains(position))
                out.push_back(widget);
        }
        // The sort is stable, so widgets of equal priority keep their walk order. It covers the
        // whole of out, so callers pass in an empty vector.
        std::stable_sort(out.begin(), out.end(),
                         [](const Widget* a, const Widget* b) { return a->getID() < b->getID(); });
    }

    bool WidgetManager::_isDoomed(const PCSNode* widget) const
    {
        return !mDoomed.empty() && mDoomed.count(widget) != 0;
    }

    // ---- touches ----

    void WidgetManager::touchDown(int fingerId, Vector2 position)
    {
        // Nothing is offered to a widget here. The finger is only recorded as FS_NEW, and the next
        // update() or an early lift finds it a taker.
        if (!mEnabled)
            return;
        const uint64_t key = _key(fingerId);
        const auto existing = mFingers.find(key);
        // A down under a recorded id means the lift of the old finger never came: settle it even on a
        // single-finger screen, or that screen would ignore every touch from now on.
        if (existing == mFingers.end() && !mAllowMultipleFingers && !mFingers.empty())
            return;
        WalkGuard walk(*this);
        if (existing != mFingers.end())
        {
            Logger::printf("Kelvane", Logger::DEBUG,
                           "WidgetManager::touchDown WARNING - new finger with same ID [%d] as existing finger!  "
                           "removing old finger!\n",
                           fingerId);
            _settleLiftedFinger(fingerId, existing->second);
            _eraseFinger(key);
        }
        // The map owns this record, and it is freed when the finger is erased or cleared or the
        // manager goes. Both positions start equal, so the first step measured is zero.
        mFingers[key] = new FingerInfo{FingerInfo::FS_NEW, position, position, nullptr};
    }

    void WidgetManager::touchMoved(int fingerId, Vector2 position, Vector2)
    {
        if (!mEnabled)
            return;
        const auto found = mFingers.find(_key(fingerId));
        if (found == mFingers.end())
        {
            Logger::printf("Kelvane", Logger::DEBUG, "touchMoved ERROR - moved finger not found in map! %d\n",
                           fingerId);
            return;
        }
        FingerInfo* finger = found->second;
        // A finger still FS_NEW keeps that state when it moves, so the next update offers it as a
        // finger going down and not as one entering.
        if (finger->state != FingerInfo::FS_NEW)
            finger->state = FingerInfo::FS_MOVED;
        // prevPosition is left alone until the end of update(), so several moves between two
        // updates add up: going from 10 to 14 to 20 is seen as one step of 10.
        finger->position = position;
    }

    // The lift position is ignored; the last recorded position decides which widget a quick tap
    // lands on.
    void WidgetManager::touchUp(int fingerId, Vector2)
    {
        if (!mEnabled)
            return;
        const uint64_t key = _key(fingerId);
        const auto found = mFingers.find(key);
        if (found == mFingers.end())
        {
            Logger::printf("Kelvane", Logger::DEBUG,
                           "touchUp WARNING - removed finger not found in map! [%d]  fingerCount:%d\n", fingerId,
                           static_cast<int>(mFingers.size()));
            return;
        }
        WalkGuard walk(*this);
        // Settle before erasing, because the widget callbacks are handed the record that
        // _eraseFinger() deletes.
        _settleLiftedFinger(fingerId, found->second);
        _eraseFinger(key);
        Logger::printf("Kelvane", Logger::DEBUG, "WidgetManager::touchUp - removed finger, fingerCount:%d\n",
                       static_cast<int>(mFingers.size()));
    }

    // Ends a touch without a lift. The owner gets notifyFingerLost() in place of
    // releaseFingerUp(), so a tappable widget does not count it as a tap. Unlike touchUp(), this
    // also works while the manager is disabled, and no focus event is sent.
    void WidgetManager::touchCancelled(int fingerId)
    {
        const uint64_t key = _key(fingerId);
        const auto found = mFingers.find(key);
        if (found == mFingers.end())
            return;
        WalkGuard walk(*this);
        FingerInfo* finger = found->second;
        Widget* owner = finger->widget;
        if (owner)
        {
            // Let go of the finger before the callback, so that code reached from it finds the
            // finger without an owner.
            finger->widget = nullptr;
            owner->notifyFingerLost(fingerId, finger);
        }
        _releaseFormerHolders(fingerId, owner);
        _eraseFinger(key);
    }

    // Ends a finger's life with its widgets but leaves the record for the caller to erase. Callers
    // hold a WalkGuard, so the owner can still be passed to the handler at the end even if a
    // callback destroyed it.
    void WidgetManager::_settleLiftedFinger(int fingerId, FingerInfo* finger)
    {
        // A finger that an update has already offered is no longer FS_NEW, so one that was refused
        // then is not offered again on lifting.
        if (!finger->widget && finger->state == FingerInfo::FS_NEW)
        {
            // A tap that began and ended between two updates: the first taker in walk order gets all of it.
            std::vector<Widget*> widgets;
            _collectWidgets(widgets);
            for (Widget* widget : widgets)
            {
                if (!widget->isVisible() || _isDoomed(widget))
                    continue;
                widget->_updateAABB();
                if (widget->mAABB.contains(finger->position) && _offer(widget, fingerId, finger, true))
                {
                    finger->widget = widget;
                    finger->state = FingerInfo::FS_HELD;
                    _reportFocus(widget, FE_FINGER_DOWN);
                    break;
                }
            }
        }
        Widget* owner = finger->widget;
        if (owner)
        {
            owner->releaseFingerUp(fingerId, finger);
            finger->widget = nullptr;
        }
        _releaseFormerHolders(fingerId, owner);
        // Reported last, when the finger no longer has an owner and former holders have been told.
        if (owner)
            _reportFocus(owner, FE_FINGER_UP);
    }

    // Tells widgets that were offered this finger earlier that it has ended, in case they still
    // remember its id. The owner is passed as except because it has had its own callback.
    void WidgetManager::_releaseFormerHolders(int fingerId, Widget* except)
    {
        const auto holders = mFingerHolders.find(_key(fingerId));
        if (holders == mFingerHolders.end())
            return;
        // Copy the list and drop the entry before calling out, since a callback may change
        // mFingerHolders and spoil the iterator.
        const std::vector<Widget*> former = holders->second;
        mFingerHolders.erase(holders);
        for (Widget* widget : former)
            if (widget != except && !_isDoomed(widget))
                widget->notifyFingerEnded(fingerId);
    }

    // Looks the key up afresh instead of taking an iterator, because the callbacks run before it
    // may have removed the finger. A missing key is ignored.
    void WidgetManager::_eraseFinger(uint64_t key)
    {
        const auto found = mFingers.find(key);
        if (found == mFingers.end())
            return;
        delete found->second;
        mFingers.erase(found);
        mFingerHolders.erase(key);
    }

    void WidgetManager::_noteHolder(int fingerId, Widget* widget)
    {
        std::vector<Widget*>& holders = mFingerHolders[_key(fingerId)];
        if (std::find(holders.begin(), holders.end(), widget) == holders.end())
            holders.push_back(widget);
    }

    bool WidgetManager::_offer(Widget* widget, int fingerId, FingerInfo* finger, bool isNew)
    {
        // Noted before asking, so a widget that refuses the finger is also told when it ends.
        // _noteHolder() lists a widget once however often it is offered the same finger.
        _noteHolder(fingerId, widget);
        return isNew ? widget->acceptNewFingerDown(fingerId, finger) : widget->acceptNewFingerEntered(fingerId, finger);
    }

    void WidgetManager::_reportFocus(Widget* widget, FocusEvent event)
    {
        if (mEventHandler)
            mEventHandler->handleFocus(widget, event);
    }

    void WidgetManager::_release(Widget* widget, FingerInfo* finger, FocusEvent event)
    {
        // The record first: the handler may lift the finger, which deletes it.
        finger->widget = nullptr;
        _reportFocus(widget, event);
    }

    // ---- update ----

    void WidgetManager::update(float dt)
    {
        // The order of the passes matters. A moving finger that its owner gives up in the first
        // pass can find a new taker in the second, and widgets update once ownership is settled.
        if (!mEnabled)
            return;
        WalkGuard walk(*this);
        if (mCustomizeMode)
        {
            _customizePass();
            return;
        }
        _routeOwnedFingers();
        _offerFreeFingers();
        _updateWidgets(dt);
        // The previous position catches up only after the widgets have updated, so their finger
        // callbacks and their update() both see the step made since the last pass.
        for (auto& entry : mFingers)
        {
            FingerInfo* finger = entry.second;
            if (finger->state == FingerInfo::FS_MOVED)
            {
                finger->prevPosition = finger->position;
                finger->state = FingerInfo::FS_HELD;
            }
        }
    }

    // Lets owners keep or give up their fingers; a true result from a releaseFinger call means the
    // widget lets go. A resting finger can still leave its owner, since the widget may have moved
    // from under it.
    void WidgetManager::_routeOwnedFingers()
    {
        // A handler may lift or drop fingers; walk a copy of the keys and look each one up again.
        std::vector<uint64_t> keys;
        for (const auto& entry : mFingers)
            keys.push_back(entry.first);
        for (uint64_t key : keys)
        {
            const auto found = mFingers.find(key);
            if (found == mFingers.end() || !found->second->widget)
                continue;
            FingerInfo* finger = found->second;
            Widget* owner = finger->widget;
            const int id = static_cast<int>(static_cast<int64_t>(key));
            if (finger->state == FingerInfo::FS_HELD)
            {
                owner->_updateAABB();
                if (owner->mAABB.contains(finger->position))
                {
                    if (owner->releaseFingerStayed(id, finger))
                        _release(owner, finger, FE_FINGER_STAYED);
                }
                else if (owner->releaseFingerLeft(id, finger))
                    _release(owner, finger, FE_FINGER_LEFT);
            }
            else if (finger->state == FingerInfo::FS_MOVED)
            {
                std::vector<Widget*> candidates;
                // Only widgets with a lower priority number can take a moving finger away: an
                // owner of 5 can lose it to 3, but not to another 5 or to 7.
                _candidatesAt(finger->position, true, owner->getID(), candidates);
                bool taken = false;
                for (Widget* candidate : candidates)
                {
                    if (finger->widget != owner)
                        break; // a handler dropped the finger meanwhile
                    if (_offer(candidate, id, finger, false))
                    {
                        // The owner hears of the loss only after the candidate has accepted, so a
                        // refusal leaves the ownership as it was.
                        owner->notifyFingerLost(id, finger);
                        finger->widget = candidate;
                        _reportFocus(owner, FE_FINGER_LOST);
                        _reportFocus(candidate, FE_FINGER_ENTERED);
                        taken = true;
                        break;
                    }
                }
                if (taken || finger->widget != owner)
                    continue;
                owner->_updateAABB();
                if (owner->mAABB.contains(finger->position))
                {
                    if (owner->releaseFingerMoved(id, finger))
                        _release(owner, finger, FE_FINGER_MOVED);
                }
                else if (owner->releaseFingerLeft(id, finger))
                    _release(owner, finger, FE_FINGER_LEFT);
            }
        }
    }

    // Offers fingers without an owner to the widgets under them until one accepts. A resting
    // finger is passed over, so one that was refused gets another chance only when it moves.
    void WidgetManager::_offerFreeFingers()
    {
        std::vector<uint64_t> keys;
        for (const auto& entry : mFingers)
            keys.push_back(entry.first);
        for (uint64_t key : keys)
        {
            const auto found = mFingers.find(key);
            if (found == mFingers.end())
                continue;
            FingerInfo* finger = found->second;
            if (finger->widget || finger->state == FingerInfo::FS_HELD)
                continue;
            const int id = static_cast<int>(static_cast<int64_t>(key));
            const bool isNew = finger->state == FingerInfo::FS_NEW;
            std::vector<Widget*> candidates;
            _candidatesAt(finger->position, false, 0, candidates);
            for (Widget* candidate : candidates)
            {
                // The list was made before any callback ran, and an earlier candidate may have
                // destroyed this one.
                if (_isDoomed(candidate))
                    continue;
                if (_offer(candidate, id, finger, isNew))
                {
                    finger->widget = candidate;
                    _reportFocus(candidate, isNew ? FE_FINGER_DOWN : FE_FINGER_ENTERED);
                    break;
                }
            }
            // A new finger counts as down for one pass only, taken or not. FS_MOVED stays so that
            // update() can still bring prevPosition up to date. The key is checked first because a
            // handler may have lifted the finger and freed the record.
            if (mFingers.count(key) && finger->state == FingerInfo::FS_NEW)
                finger->state = FingerInfo::FS_HELD;
        }
    }

    void WidgetManager::_updateWidgets(float dt)
    {
        if (!getRoot()->getFirstChild())
            return;
        Widget::WidgetActionRet ret;
        std::vector<Widget*> widgets;
        _collectWidgets(widgets);
        for (Widget* widget : widgets)
        {
            // Checked again here, as a widget updated earlier in the loop may have destroyed or
            // hidden this one.
            if (_isDoomed(widget) || !widget->isVisible())
                continue;
            // The widget's update comes first in the test, so it runs even when there is no event
            // handler.
            if (widget->update(dt, ret) && mEventHandler)
                mEventHandler->handleEvent(widget->getWidgetNameAsInt(), ret, widget);
        }
    }

    // ---- customise mode ----

    void WidgetManager::_customizePass()
    {
        // Drags widgets by finger without asking them or sending focus events. A new finger that
        // hits nothing stays FS_NEW and is tried again on each pass, so it can slide onto a widget
        // and pick it up.
        for (auto& entry : mFingers)
        {
            FingerInfo* finger = entry.second;
            if (finger->state == FingerInfo::FS_MOVED && finger->widget)
            {
                Widget* widget = finger->widget;
                const auto grab = mGrabOffsets.find(widget);
                // Without a grab offset the widget was not picked up in this mode, so the finger
                // does not drag it.
                if (grab == mGrabOffsets.end())
                    continue;
                const AABB bounds =
                    widget->mInteractionRect.isValid() ? widget->mInteractionRect : AABB(Vector2::Zero, mScreenSize);
                widget->setLocalPosition2D(_snapWidget(widget, finger->position - grab->second, bounds));
                mCustomizeChanged = true;
            }
            else if (finger->state == FingerInfo::FS_NEW)
            {
                std::vector<Widget*> widgets;
                _collectWidgets(widgets);
                for (Widget* widget : widgets)
                {
                    if (!widget->isVisible() || !widget->mAllowCustomize)
                        continue;
                    widget->_updateAABB();
                    if (!widget->mAABB.contains(finger->position))
                        continue;
                    finger->widget = widget;
                    finger->state = FingerInfo::FS_HELD;
                    // Keeps the widget from jumping to the finger: grabbed at 110 with the widget
                    // at 100, the offset is 10, and moving the finger to 150 puts the widget at
                    // 140, before snapping.
                    mGrabOffsets[widget] = finger->position - widget->getLocalPosition2D();
                    mCustomizeChanged = true;
                    break;
                }
            }
        }
    }

    // Snaps each axis on its own to a resting place near either bound, then clamps. With
    // mSnapCentre set the position snaps to the bound itself; otherwise it stops half the widget's
    // size plus 4 points inside.
    Vector2 WidgetManager::_snapWidget(Widget* widget, Vector2 target, const AABB& bounds) const
    {
        const Vector2 size = widget->getSize();
        const auto snap = [&](float value, float extent, float low, float high) {
            const float margin = widget->mSnapCentre != 0 ? 0.0f : extent * 0.5f + 4.0f;
            // Distances are compared in whole points, as a finger cannot place a widget finer than that.
            if (static_cast<int>(std::fabs(value - (low + margin))) <= 12)
                return low + margin;
            if (static_cast<int>(std::fabs(value - (high - margin))) <= 12)
                return high - margin;
            return value;
        };
        Vector2 snapped(snap(target.x, size.x, bounds.min.x, bounds.max.x),
                        snap(target.y, size.y, bounds.min.y, bounds.max.y));
        // The clamp holds the position, not the widget's edges, within the bounds.
        snapped.x = std::min(std::max(snapped.x, bounds.min.x), bounds.max.x);
        snapped.y = std::min(std::max(snapped.y, bounds.min.y), bounds.max.y);
        return snapped;
    }

    // ---- drawing ----

    void WidgetManager::drawAll(SpriteBatch& batch)
    {
        // A layer limit of -1 means no limit on that side.
        _draw(batch, -1, -1, true, true);
    }

    void WidgetManager::drawLayerRange(SpriteBatch& batch, int lowestLayer, int highestLayer)
    {
        _draw(batch, lowestLayer, highestLayer, true, false);
    }

    void WidgetManager::drawLayerRange(SpriteBatch& batch, Camera*, int lowestLayer, int highestLayer)
    {
        // The camera is not used. This overload differs from the other by drawing widgets that are
        // off the screen and by adding the finger dots.
        _draw(batch, lowestLayer, highestLayer, false, true);
    }

    void WidgetManager::_draw(SpriteBatch& batch, int lowestLayer, int highestLayer, bool cull, bool dots)
    {
        if (!getRoot()->getFirstChild())
            return;
        const AABB screen(Vector2::Zero, mScreenSize);
        std::vector<Widget*> widgets;
        _collectWidgets(widgets);
        for (Widget* widget : widgets)
        {
            const int layer = widget->getLayer();
            if (!widget->isVisible() || (lowestLayer != -1 && layer < lowestLayer) ||
                (highestLayer != -1 && layer > highestLayer))
                continue;
            if (mCustomizeMode && !mCustomizeChanged && widget->mAllowCustomize)
            {
                // Customisable widgets jitter until the first one is moved, to show that they can be.
                const int magnitude = std::rand() & 100;
                // Picks a direction in hundredths of a full turn, so 25 gives about 1.57 radians,
                // a quarter turn. The resulting offset is at most one point long.
                const float angle = static_cast<float>(std::rand() % 100) * 0.06283186f;
                const float m = static_cast<float>(magnitude) * 0.01f;
                widget->mDrawOffset = Vector2(-m * std::sin(angle), m * std::cos(angle));
                widget->draw(&batch);
                continue;
            }
            if (cull)
            {
                // The position is the widget's centre, so half the size is taken to each side. A
                // widget partly on the screen is still drawn.
                const Vector2 half = widget->getSize() * 0.5f;
                const Vector2 centre = widget->getWorldPosition2D();
                if (!AABB(centre - half, centre + half).intersects(screen))
                    continue;
            }
            widget->draw(&batch);
        }
        if (dots && mShowFingers)
            _drawFingerDots(batch);
    }

    void WidgetManager::_drawFingerDots(SpriteBatch& batch)
    {
        // Dots are square, with a side of 5% of the screen width: 51.2 for a width of 1024.
        const float side = 0.05f * ScreenCoord::sScreenSize.x;
        for (const auto& entry : mFingers)
            batch.drawQuad(mFingerTexture, entry.second->position, 0.0f, Vector2(side, side), Color::White,
                           VCBM_MODULATE);
    }

    // ---- whole-tree operations ----

    AABB WidgetManager::getBoundingArea()
    {
        // Hidden widgets count towards the area too, and with no widgets the result is a default
        // AABB.
        AABB area;
        std::vector<Widget*> widgets;
        _collectWidgets(widgets);
        for (Widget* widget : widgets)
        {
            widget->_updateAABB();
            area.expandToInclude(widget->mAABB);
        }
        return area;
    }

    void WidgetManager::reloadFonts()
    {
        std::vector<Widget*> widgets;
        _collectWidgets(widgets);
        for (Widget* widget : widgets)
            widget->reloadFont();
    }

    void WidgetManager::_clearFingers()
    {
        WalkGuard walk(*this);
        Logger::printf("Kelvane", Logger::DEBUG, "_clearFingers()\n");
        // Work from a copy with the map already empty, so a callback that lifts or cancels one of
        // these fingers finds nothing and cannot free a record that this loop deletes.
        const std::map<uint64_t, FingerInfo*> fingers = mFingers;
        mFingers.clear();
        for (const auto& entry : fingers)
        {
            FingerInfo* finger = entry.second;
            const int id = static_cast<int>(static_cast<int64_t>(entry.first));
            Widget* owner = finger->widget;
            if (owner)
            {
                Logger::printf("Kelvane", Logger::DEBUG, "  finger [%d][%p] had focus widget!\n", id,
                               static_cast<void*>(finger));
                owner->notifyFingerLost(id, finger);
            }
            _releaseFormerHolders(id, owner);
            delete finger;
        }
        mFingerHolders.clear();
        std::vector<Widget*> widgets;
        _collectWidgets(widgets);
        // Reset comes after the notices, so widgets that held no finger also return to their idle
        // state.
        for (Widget* widget : widgets)
            widget->reset();
    }

    // ---- deletion ----

    void WidgetManager::_doom(PCSNode* node)
    {
        // The list grows while it is read, so it is walked by index; iterators would be spoiled by
        // push_back. The whole subtree is marked, but only its top goes into mDoomedRoots, as
        // deleting that takes the children along.
        std::vector<PCSNode*> subtree{node};
        for (std::size_t i = 0; i < subtree.size(); ++i)
        {
            mDoomed.insert(subtree[i]);
            for (PCSNode* child = subtree[i]->getFirstChild(); child; child = child->getNextSibling())
                subtree.push_back(child);
        }
        mDoomedRoots.push_back(node);
        // Fingers of a widget about to go are taken from it while it can still hear of it; the deletion itself
        // runs when the outermost walk (at least the caller's guard) ends.
        for (auto& entry : mFingers)
        {
            FingerInfo* finger = entry.second;
            if (finger->widget && mDoomed.count(finger->widget))
            {
                Widget* owner = finger->widget;
                finger->widget = nullptr;
                owner->notifyFingerLost(static_cast<int>(static_cast<int64_t>(entry.first)), finger);
            }
        }
    }

    void WidgetManager::_flushDoomed()
    {
        if (mDoomedRoots.empty())
            return;
        // Take the list over before deleting, so that a widget destroyed from a callback goes into
        // a fresh list and not into the one being walked.
        const std::vector<PCSNode*> roots = mDoomedRoots;
        mDoomedRoots.clear();
        // When every widget goes at once nobody is left to hear of each deletion.
        mDestroyingAll = mClearAllPending;
        mClearAllPending = false;
        for (PCSNode* node : roots)
            PCSNode::deleteNodeAndChildrenFromTree(node);
        mDestroyingAll = false;
        // The marks are kept until the nodes are gone, so that walks started by _widgetDestroyed()
        // meanwhile pass over widgets that are about to go.
        mDoomed.clear();
    }

    // Drops the manager's raw pointers to a widget that is going away: from fingers, holder lists
    // and grab offsets. This comes before the early return, because it is needed even when the
    // other widgets are not told.
    void WidgetManager::_widgetDestroyed(Widget* widget)
    {
        for (auto& entry : mFingers)
            if (entry.second->widget == widget)
                entry.second->widget = nullptr;
        for (auto& holders : mFingerHolders)
            holders.second.erase(std::remove(holders.second.begin(), holders.second.end(), widget),
                                 holders.second.end());
        mGrabOffsets.erase(widget);
        if (mDestroyingAll)
            return;
        std::vector<Widget*> widgets;
        _collectWidgets(widgets);
        for (Widget* other : widgets)
            if (other != widget)
                other->notifyWidgetDestroyed(widget);
    }
}
