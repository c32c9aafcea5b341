// The selection and the canvas gestures: pick, drag with snapping, two-finger turns, pan and pinch; the
// buttons that follow the selection; the sliding toolbar and the snapping switch.
#include <Pondle/Screens/Editor/Screen_Editor.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Canvas.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/ObjectMath.h>
#include <Pondle/Screens/Editor/EditorLayout.h>
#include <Pondle/Screens/VisualHint.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Vector2;

    namespace
    {
        const char* const SNAP_ON_TEXTURE = "/Pondle/Textures/editor_snap_on.webp";
        const char* const SNAP_OFF_TEXTURE = "/Pondle/Textures/editor_snap_off.webp";
        // _updateMenuSlide multiplies by 6.6666665, the reciprocal of this time, so the two must
        // change together.
        const float MENU_SLIDE_TIME = 0.15f;
        // The toolbar's pages of tools, the first one shown at the start (mMenuPage starts on it).
        const int FIRST_MENU_PAGE = 1;
        const int LAST_MENU_PAGE = 3;
        // The factor 11.459155 in toFiveDegrees is the reciprocal of this step. An angle of 0.1
        // gives 1.146, rounds to 1 and comes back as 0.0873.
        const float FIVE_DEGREES = 0.08726646f;

        // `r` rounded half away from zero to a multiple of 5 degrees.
        float toFiveDegrees(float r) { return std::round(r * 11.459155f) * FIVE_DEGREES; }
    }

    // ---- selection ----

    void Screen_Editor::selectObject(InteractiveObject* object, bool withGroup)
    {
        // Adds to the selection rather than replacing it; only a null object clears it. With
        // `withGroup`, an unselected object brings in the other members of its groups, while one
        // already selected drops them and stays itself, so a second tap narrows a group down to
        // one member.
        if (object)
        {
            // Taken before the group calls and the insert, which change the selection.
            const bool selected = mSelection.count(object) > 0;
            if (withGroup && !selected)
                _selectGroupMembers(object);
            else if (withGroup)
                _deselectGroupMembers(object);
            // Hidden objects and those without an ObjectData entry are not added. For an object
            // already selected the insert changes nothing, so its stored drag values survive.
            const ObjectData* data = _objectData(object);
            if (data && data->visible)
                mSelection.insert({object, SelectedObjData{Vector2(), Vector2(), object->getWorldAngleZ()}});
        }
        else
            mSelection.clear();
        // A turn in progress was measured for the old selection, so its accumulated angle must not
        // carry over to the new one.
        mRotationAccumulator = 0.0f;
        _refreshButtons();
    }

    // Passing false for `withGroup` keeps selectObject from coming back here for each member. An
    // object in several groups pulls in all of them.
    void Screen_Editor::_selectGroupMembers(InteractiveObject* object)
    {
        for (const std::set<InteractiveObject*>& group : mGroups)
            if (group.count(object))
                for (InteractiveObject* member : group)
                    if (member != object)
                        selectObject(member, false);
    }

    // Erases directly without refreshing the buttons; selectObject does that once it has finished.
    void Screen_Editor::_deselectGroupMembers(InteractiveObject* object)
    {
        for (const std::set<InteractiveObject*>& group : mGroups)
            if (group.count(object))
                for (InteractiveObject* member : group)
                    if (member != object)
                        mSelection.erase(member);
    }

    // Later objects in mObjects are drawn over earlier ones within a layer, so the search runs
    // from the end of the list to its start. With `below` given it begins just under that object
    // and wraps round, reaching `below` itself last, which lets a caller step through a stack.
    void Screen_Editor::selectObject(const Vector2& point, InteractiveObject* below)
    {
        const int count = static_cast<int>(mObjects.size());
        int start = count - 1;
        if (below)
            for (int i = 0; i < count; ++i)
                if (mObjects[static_cast<size_t>(i)].object == below)
                    start = i - 1;
        InteractiveObject* hit = nullptr;
        for (int step = 0; step < count && !hit; ++step)
        {
            // The double modulo keeps the index in range when it goes negative. With 3 objects and
            // `below` at index 0, start is -1 and the order is 2, 1, 0. An empty list never enters
            // the loop, so there is no modulo by zero.
            const ObjectData& data = mObjects[static_cast<size_t>(((start - step) % count + count) % count)];
            if (!data.visible)
                continue;
            int shape = -1;
            // Objects without shapes of their own are hit by their bounding box instead. The shape
            // index that contains() takes is not used here.
            const bool inside = data.object->mLocalShapes.empty() ? data.object->mAABB.contains(point)
                                                                  : data.object->contains(point, shape);
            if (inside)
                hit = data.object;
        }
        if (!hit)
        {
            // A tap on empty canvas clears the selection. _refreshButtons does not handle these
            // four buttons, so they are switched here.
            selectObject(nullptr, false);
            for (int id : {W_DELETE, W_FRONT, W_BACKWARD, W_GHOST})
                _setEnabled(id, false);
            return;
        }
        selectObject(hit, true);
        _setEnabled(W_DELETE, true);
        _setEnabled(W_GHOST, true);
        // Moving in the draw order is offered for a single object only. The size must be read
        // after selectObject, which may have added or dropped a whole group.
        _setEnabled(W_FRONT, mSelection.size() == 1);
        _setEnabled(W_BACKWARD, mSelection.size() == 1);
    }

    // Sets the buttons that depend on how many objects are selected: exactly two for the track, at
    // least two for a group, exactly one for editing.
    void Screen_Editor::_refreshButtons()
    {
        const size_t count = mSelection.size();
        _setEnabled(W_LINK, _linkAllowed());
        _setEnabled(W_TRACK, count == 2);
        _setEnabled(W_PASTE, count >= 1);
        _setEnabled(W_GROUP, count > 1);
        _setEnabled(W_EDIT, count == 1);
        _refreshLabel();
    }

    // Without a selection the number is that of all edited objects; otherwise it is the
    // selection's size. The name is that of the container's first entry, which need not be the one
    // tapped first.
    void Screen_Editor::_refreshLabel()
    {
        auto* label = dynamic_cast<Kelvane::Widget_Label*>(_widget(W_LABEL));
        if (!label)
            return;
        if (mSelection.empty())
            label->setText("No Selection [" + std::to_string(mObjects.size()) + "]");
        else
            label->setText(std::string(mSelection.begin()->first->getName()) + " [" +
                           std::to_string(mSelection.size()) + "]");
    }

    // The first group holding the object decides, and colours repeat once the groups outnumber
    // them: with 8 colours, group index 9 takes colour 1. mGroupColors must not be empty once a
    // group exists. Ungrouped objects are green.
    Kelvane::Color Screen_Editor::groupColor(InteractiveObject* object) const
    {
        for (size_t i = 0; i < mGroups.size(); ++i)
            if (mGroups[i].count(object))
                return mGroupColors[i % mGroupColors.size()];
        return Kelvane::Color(0, 255, 0, 255);
    }

    // ---- canvas gestures ----

    Vector2 Screen_Editor::screenToWorld(const Vector2& point) const
    {
        return EditorLayout::screenToWorld(point, mCameraPos, mCameraSize);
    }

    // Snaps to half cells, so both cell edges and cell centres are reachable. With cells 4 wide
    // the step is 2, and x = 5.2 becomes 6. An axis whose cell size is not positive is left as it
    // is.
    Vector2 Screen_Editor::_snapPosition(const Vector2& position) const
    {
        if (!mSnap || !mWorld || !mWorld->getGrid())
            return position;
        const float w = mWorld->getGrid()->getAbsCellWidth() * 0.5f;
        const float h = mWorld->getGrid()->getAbsCellHeight() * 0.5f;
        return Vector2(w > 0.0f ? std::round(position.x / w) * w : position.x,
                       h > 0.0f ? std::round(position.y / h) * h : position.y);
    }

    void Screen_Editor::_canvasEvent(const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget)
    {
        auto* canvas = dynamic_cast<Kelvane::Widget_Canvas*>(widget);
        // Gestures count only while the queue mode is idle.
        if (mQueueMode != QM_Idle || !canvas)
            return;
        // A tap is reported once its finger has gone; the canvas keeps where it was lifted.
        if (ret.valInt == Kelvane::Widget_Canvas::CE_TAP)
        {
            selectObject(screenToWorld(canvas->mStartPosition), nullptr);
            return;
        }
        // The remaining events read the live finger, and a pinch also needs the second one.
        if (!canvas->mFinger)
            return;
        const Kelvane::FingerInfo& finger = *canvas->mFinger;
        switch (ret.valInt)
        {
        case Kelvane::Widget_Canvas::CE_DOWN:
            _fingerDown(screenToWorld(finger.position));
            break;
        case Kelvane::Widget_Canvas::CE_DRAG:
            _fingerMoved(finger.position, finger.prevPosition);
            break;
        case Kelvane::Widget_Canvas::CE_PINCH:
            if (canvas->mSecondFinger)
                _twoFingers(finger.position, finger.prevPosition, canvas->mSecondFinger->position,
                            canvas->mSecondFinger->prevPosition);
            break;
        default:
            break;
        }
    }

    // Records what a drag needs: each object's offset from the finger, its start position and
    // angle, and the offset from the finger to the mean position. For objects at x = 0 and 10 and
    // a finger at 2, the offsets are -2 and 8 and mDragOffset is 3.
    void Screen_Editor::_fingerDown(const Vector2& t)
    {
        Vector2 sum;
        for (auto& entry : mSelection)
        {
            const Vector2 position = entry.first->getWorldPosition2D();
            entry.second.touchOffset = position - t;
            entry.second.startPosition = position;
            entry.second.startAngle = entry.first->getWorldAngleZ();
            sum = sum + position;
        }
        mRotationAccumulator = 0.0f;
        // The check for an empty selection avoids dividing by zero.
        const Vector2 anchor = mSelection.empty() ? sum : sum * (1.0f / static_cast<float>(mSelection.size()));
        mDragOffset = anchor - t;
    }

    // Pans the camera when nothing is selected, otherwise drags the selection. With a hint point
    // selected and no objects, neither happens, so the camera stays still.
    void Screen_Editor::_fingerMoved(const Vector2& current, const Vector2& previous)
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        if (mSelection.empty() && mVisualHint->getSelectedPoint() < 0)
        {
            // The camera moves against the finger so that the level follows it: 10 pixels right on
            // an 800-pixel screen showing 80 units moves it 1 unit left. The y difference is
            // reversed because screen y grows downwards and world y upwards.
            mCameraPos.x += mCameraSize.x * (previous.x - current.x) / screen.x;
            mCameraPos.y += mCameraSize.y * (current.y - previous.y) / screen.y;
            return;
        }
        const Vector2 t = screenToWorld(current);
        // The first drag after a two-finger turn. The turn has moved the objects, so their offsets
        // from the finger are taken afresh; with the old ones they would jump back.
        if (mRotating)
        {
            mRotating = false;
            _updateSelectionOriginalValues();
            for (auto& entry : mSelection)
                entry.second.touchOffset = entry.first->getWorldPosition2D() - t;
        }
        // Only the mean position is snapped, and every object shifts by the same amount, so their
        // spacing is kept. Continuing the example with a finger at 4 and a step of 2, the mean 7
        // snaps to 8 and the objects land on 3 and 13.
        const Vector2 anchor = _snapPosition(t + mDragOffset);
        for (const auto& entry : mSelection)
            _placeObject(entry.first, anchor - mDragOffset + entry.second.touchOffset, entry.first->getWorldAngleZ());
    }

    void Screen_Editor::_twoFingers(const Vector2& first, const Vector2& firstPrevious, const Vector2& second,
                                    const Vector2& secondPrevious)
    {
        // With a selection two fingers turn it; without one they zoom and pan the camera.
        if (!mSelection.empty())
        {
            // _turnSelection works from start values plus a total angle, so both are reset as the
            // turn begins.
            if (!mRotating)
            {
                mRotating = true;
                _updateSelectionOriginalValues();
            }
            const Vector2 p = ObjectMath::unitOrSame(secondPrevious - firstPrevious);
            const Vector2 c = ObjectMath::unitOrSame(second - first);
            // Rounding can push the dot product of two unit vectors slightly above 1, where acos
            // gives NaN. The lower bound limits a single event to a quarter turn.
            const float d = std::min(std::max(p.x * c.x + p.y * c.y, 0.0f), 1.0f);
            const float step = std::acos(d);
            // acos gives no direction, so the sign comes from the cross product. Screen y points
            // down, so a positive cross product is a clockwise turn, which is negative in the
            // world.
            _turnSelection(p.x * c.y - p.y * c.x >= 0.0f ? -step : step);
            return;
        }
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const Vector2 oldSize = mCameraSize;
        const float dp = (secondPrevious - firstPrevious).length();
        const float dc = (second - first).length();
        // Spreading the fingers shrinks the visible area and so zooms in: from 100 to 180 pixels
        // apart on an 800-pixel screen, a width of 80 becomes 72. The height is derived from the
        // width to keep the screen's proportions.
        mCameraSize.x += mCameraSize.x * (dp - dc) / screen.x;
        mCameraSize.y = mCameraSize.x * screen.y / screen.x;
        const Vector2 previousMid = (firstPrevious + secondPrevious) * 0.5f;
        const Vector2 currentMid = (first + second) * 0.5f;
        // The pan follows the midpoint between the fingers and uses the size from before the zoom,
        // hence the copy in oldSize.
        mCameraPos.x += oldSize.x * (previousMid.x - currentMid.x) / screen.x;
        mCameraPos.y += oldSize.y * (currentMid.y - previousMid.y) / screen.y;
    }

    // Needs a non-empty selection, which _twoFingers checks, since the mean is divided by its
    // size.
    void Screen_Editor::_turnSelection(float step)
    {
        mRotationAccumulator += step;
        // The total is rounded, not each step: steps of one degree would each round to 0, whereas
        // their sum jumps to 5 on reaching 3. Snapping is relative to the start angle, so an
        // object at 12 degrees goes to 17.
        const float r = mSnap ? toFiveDegrees(mRotationAccumulator) : mRotationAccumulator;
        if (mSelection.size() == 1)
        {
            const auto& only = *mSelection.begin();
            _placeObject(only.first, only.first->getWorldPosition2D(), only.second.startAngle + r);
            return;
        }
        // Several objects turn about the mean of their start positions. Working from the start
        // values each time, rather than from the current ones, keeps rounding errors from building
        // up over a long turn.
        Vector2 centre;
        for (const auto& entry : mSelection)
            centre = centre + entry.second.startPosition;
        centre = centre * (1.0f / static_cast<float>(mSelection.size()));
        for (const auto& entry : mSelection)
            _placeObject(entry.first, centre + ObjectMath::rotated(entry.second.startPosition - centre, r),
                         entry.second.startAngle + r);
    }

    // Makes the present placement the new zero for turning. The touch offsets are left alone;
    // _fingerMoved renews them itself.
    void Screen_Editor::_updateSelectionOriginalValues()
    {
        mRotationAccumulator = 0.0f;
        for (auto& entry : mSelection)
        {
            entry.second.startPosition = entry.first->getWorldPosition2D();
            entry.second.startAngle = entry.first->getWorldAngleZ();
        }
    }

    void Screen_Editor::_placeObject(InteractiveObject* object, const Vector2& position, float angle)
    {
        // The editor switched every constraint off, so the object's shapes follow it directly.
        object->setLocalPosition2D(position);
        object->setLocalAngleZ(angle);
        // Must come after both setters, so that the shapes take the new position and angle.
        object->updateShapes();
    }

    // ---- toolbar ----

    void Screen_Editor::_changeMenuPage(int direction)
    {
        // A request during a slide is dropped, as restarting the timer halfway would leave the
        // widgets between pages.
        if (mMenuTimer > 0.0f)
            return;
        if ((direction > 0 && mMenuPage + 1 > LAST_MENU_PAGE) || (direction < 0 && mMenuPage - 1 < FIRST_MENU_PAGE))
            return;
        mMenuPreviousPage = mMenuPage;
        mMenuPage += direction;
        mMenuTimer = MENU_SLIDE_TIME;
        mMenuDirection = static_cast<float>(direction);
        // An arrow hidden at an end page has to be visible from the start of the slide for its
        // fade-in to be seen.
        if (mMenuPreviousPage == FIRST_MENU_PAGE)
            _setVisible(W_PAGE_PREVIOUS, true);
        if (mMenuPreviousPage == LAST_MENU_PAGE)
            _setVisible(W_PAGE_NEXT, true);
    }

    void Screen_Editor::_updateMenuSlide(float dt)
    {
        if (mMenuTimer <= 0.0f)
            return;
        // `a` and `b` are the fractions of the slide left before and after this frame, and the
        // widgets move by the difference. The differences add up to one page height whatever the
        // frame times. A first frame of 0.05 s takes the fraction from 1 to about 0.67, a third of
        // the page.
        const float a = std::min(std::max(mMenuTimer * 6.6666665f, 0.0f), 1.0f);
        mMenuTimer = std::max(mMenuTimer - dt, 0.0f);
        const float b = std::min(std::max(mMenuTimer * 6.6666665f, 0.0f), 1.0f);
        const float shift = mMenuDirection * mMenuPageHeight * (a - b);
        // Moves every widget whose id lies in this range, so a new toolbar widget needs an id
        // inside it. Ids without a widget are skipped.
        for (int id = W_ADD; id <= W_TOOLBAR_LAST; ++id)
            if (Kelvane::Widget* widget = _widget(id))
                widget->setLocalPosition2D(widget->getLocalPosition2D() + Vector2(0.0f, shift));
        // Each arrow is shown only where there is a page to go to: it fades out on arriving at the last page
        // its way and fades back in on leaving it.
        const int fadeIn = static_cast<int>(255.0f * (1.0f - b));
        const int fadeOut = static_cast<int>(255.0f * b);
        if (mMenuPage == FIRST_MENU_PAGE)
            _setArrowGrey(W_PAGE_PREVIOUS, fadeOut);
        else if (mMenuPreviousPage == FIRST_MENU_PAGE)
            _setArrowGrey(W_PAGE_PREVIOUS, fadeIn);
        if (mMenuPage == LAST_MENU_PAGE)
            _setArrowGrey(W_PAGE_NEXT, fadeOut);
        else if (mMenuPreviousPage == LAST_MENU_PAGE)
            _setArrowGrey(W_PAGE_NEXT, fadeIn);
        // The arrow is hidden only once the slide has ended, after its fade-out is complete.
        if (mMenuTimer <= 0.0f && mMenuPage == FIRST_MENU_PAGE)
            _setVisible(W_PAGE_PREVIOUS, false);
        if (mMenuTimer <= 0.0f && mMenuPage == LAST_MENU_PAGE)
            _setVisible(W_PAGE_NEXT, false);
    }

    // The level goes into alpha as well as the colours, so the arrow fades out rather than turning
    // black. Both button colours are set so that a pressed arrow fades too.
    void Screen_Editor::_setArrowGrey(int widgetId, int level)
    {
        auto* arrow = dynamic_cast<Kelvane::Widget_PushButton*>(_widget(widgetId));
        if (!arrow)
            return;
        const Kelvane::Color grey(level, level, level, level);
        arrow->mNormalColor = grey;
        arrow->mHilightColor = grey;
    }

    // Objects stay where they are; the new setting takes effect with the next drag or turn.
    void Screen_Editor::_toggleSnap()
    {
        mSnap = !mSnap;
        if (Kelvane::Widget* button = _widget(W_SNAP))
            button->setTexture(0, Kelvane::TextureManager::getManager()->getTexture(mSnap ? SNAP_ON_TEXTURE
                                                                                         : SNAP_OFF_TEXTURE));
    }
}
