// The object editor's fingers: one finger pans the camera or drags the selected points (with grid snapping),
// a tap toggles the nearest point, two fingers zoom or turn (or, with the rotation lock, scale) the selection.
#include <Pondle/Screens/Editor/Screen_EditorObjectEditor.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Canvas.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/ObjectMath.h>

namespace Pondle
{
    using Kelvane::Vector2;

    namespace
    {
        const float FAR_AWAY = 10000000.0f;
        const float PICK_RADIUS = 50.0f; // screen points
        const float HALF_PI = 1.5707964f;

        // Half away from zero; a zero quotient stays zero.
        float roundAway(float q) { return std::trunc(q > 0.0f ? q + 0.5f : (q < 0.0f ? q - 0.5f : 0.0f)); }

        // `r` in whole steps of 5 degrees.
        float toFiveDegrees(float r) { return roundAway(r * 11.459155f) * 0.08726646f; }
    }

    // Rounds each axis to the nearest grid line, halves going away from zero: with a grid of 2, 5
    // becomes 6 and -5 becomes -6. Both grid sizes must be non-zero, since they are divisors.
    Vector2 Screen_EditorObjectEditor::_snapPosition(const Vector2& p) const
    {
        if (!mSnap)
            return p;
        return Vector2(mGridSize.x * roundAway(p.x / mGridSize.x), mGridSize.y * roundAway(p.y / mGridSize.y));
    }

    // Edited points are kept in object space while gestures work in world space; this and
    // _objectPosition convert between the two. Without an object the two spaces are the same and
    // the point passes through.
    Vector2 Screen_EditorObjectEditor::_worldPosition(const Vector2& point) const
    {
        return mObject ? mObject->transformPoint(point) : point;
    }

    Vector2 Screen_EditorObjectEditor::_objectPosition(const Vector2& world) const
    {
        return mObject ? mObject->inverseTransformPoint(world) : world;
    }

    void Screen_EditorObjectEditor::_canvasEvent(const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget)
    {
        auto* canvas = dynamic_cast<Kelvane::Widget_Canvas*>(widget);
        if (!canvas)
            return;
        switch (ret.valInt)
        {
        case Kelvane::Widget_Canvas::CE_TAP:
            // Reported once the finger has gone; the canvas keeps where it was lifted.
            _tap(canvas->mStartPosition);
            break;
        case Kelvane::Widget_Canvas::CE_DRAG:
            // The finger can be null, so it is tested before its positions are read.
            if (canvas->mFinger)
                _fingerMoved(canvas->mFinger->position, canvas->mFinger->prevPosition);
            break;
        case Kelvane::Widget_Canvas::CE_DRAG_END:
            _endGesture();
            break;
        case Kelvane::Widget_Canvas::CE_PINCH:
            if (canvas->mFinger && canvas->mSecondFinger)
                _twoFingers(canvas->mFinger->position, canvas->mFinger->prevPosition, canvas->mSecondFinger->position,
                            canvas->mSecondFinger->prevPosition);
            break;
        default:
            break;
        }
    }

    // Records where every point is in world space, by the same indices as the edited list, and
    // resets the running totals. The caller must have made sure that there is a list and that the
    // selection is not empty, because the pivot divides by its size.
    void Screen_EditorObjectEditor::_startGesture(int mode)
    {
        const std::vector<Vector2>* points = _editedPoints();
        mStartPositions.clear();
        for (const Vector2& point : *points)
            mStartPositions.push_back(_worldPosition(point));
        Vector2 sum;
        for (int index : mSelection)
            sum = sum + mStartPositions[static_cast<size_t>(index)];
        // The pivot is the average of the selected points: (0, 0), (4, 0) and (2, 6) give (2, 2).
        mPivot = sum * (1.0f / static_cast<float>(mSelection.size()));
        mDragOffset = Vector2(0.0f, 0.0f);
        mRotation = 0.0f;
        mScale = 1.0f;
        mGestureMode = mode;
    }

    // The recorded start positions stay behind, but with the mode back at GM_None the next
    // movement starts a new gesture and records them again.
    void Screen_EditorObjectEditor::_endGesture()
    {
        mGestureMode = GM_None;
        mDragOffset = Vector2(0.0f, 0.0f);
        mPivot = Vector2(0.0f, 0.0f);
        mRotation = 0.0f;
        mScale = 1.0f;
    }

    void Screen_EditorObjectEditor::_fingerMoved(const Vector2& current, const Vector2& previous)
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // Finger travel as a share of the screen, scaled to the view: on a screen 320 points wide
        // showing 64 units, 10 points are 2 units. The y difference is reversed because screen y
        // runs down and world y up.
        const Vector2 d(mCameraSize.x * (current.x - previous.x) / screen.x,
                        mCameraSize.y * (previous.y - current.y) / screen.y);
        std::vector<Vector2>* points = _editedPoints();
        if (mSelection.empty())
        {
            // The camera moves against the finger, so the scene appears to stick to it.
            mCameraPos = mCameraPos - d;
            return;
        }
        if (!points)
            return;
        // The first movement only records the start; its distance is not applied. A switch from
        // two fingers to one also lands here and starts from where the points are now.
        if (mGestureMode != GM_Drag)
        {
            _startGesture(GM_Drag);
            return;
        }
        // The offset is summed from the start and snapped afterwards, so slow drags still get
        // across the grid. With a grid of 1 and steps of 0.3, a point at 0 stays there for 0.3 and
        // moves to 1 at 0.6; snapping step by step would return it to 0 each time.
        mDragOffset = mDragOffset + d;
        for (int index : mSelection)
        {
            const size_t i = static_cast<size_t>(index);
            (*points)[i] = _objectPosition(_snapPosition(mStartPositions[i] + mDragOffset));
        }
        _shapesChanged();
    }

    void Screen_EditorObjectEditor::_tap(const Vector2& t)
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // The camera position is the centre of the view, so half the view is taken off to reach
        // the left edge and added to reach the top, from where screen y counts down.
        const Vector2 w(mCameraPos.x - mCameraSize.x / 2.0f + mCameraSize.x * t.x / screen.x,
                        mCameraPos.y + mCameraSize.y / 2.0f - mCameraSize.y * t.y / screen.y);
        if (const std::vector<Vector2>* points = _editedPoints())
        {
            float best = FAR_AWAY;
            int nearest = -1;
            for (size_t i = 0; i < points->size(); ++i)
            {
                const float distance = (_worldPosition((*points)[i]) - w).length();
                // Strictly less, so of several points at the same distance the lowest index wins.
                if (distance < best)
                {
                    best = distance;
                    nearest = static_cast<int>(i);
                }
            }
            // The distance is turned back into screen points, which keeps the pick radius the same
            // for the finger at every zoom. With 64 units across 320 points, a point 8 units away
            // is 40 points off and is picked; at 10 units it is 50 and is not.
            if (nearest >= 0 && best * screen.x / mCameraSize.x < PICK_RADIUS)
            {
                // erase returns how many entries it removed, so 0 means that the point was not
                // selected yet.
                if (!mSelection.erase(nearest))
                    mSelection.insert(nearest);
                _selectionUpdated();
            }
        }
        _endGesture();
    }

    void Screen_EditorObjectEditor::_twoFingers(const Vector2& first, const Vector2& firstPrevious,
                                                const Vector2& second, const Vector2& secondPrevious)
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        Vector2 was = secondPrevious - firstPrevious;
        Vector2 now = second - first;
        std::vector<Vector2>* points = _editedPoints();
        if (mSelection.empty())
        {
            // Spreading the fingers shrinks the view and so zooms in: 32 points further apart on a
            // 320 point screen take a 64 unit view to 57.6. The height then follows from the
            // width, keeping the screen's proportions.
            mCameraSize.x += mCameraSize.x * (was.length() - now.length()) / screen.x;
            mCameraSize.y = mCameraSize.x * screen.y / screen.x;
            return;
        }
        if (!points)
            return;
        if (mGestureMode != GM_Transform)
        {
            _startGesture(GM_Transform);
            return;
        }
        if (mRotationLock)
        {
            // The scale adds up over the gesture from 1: with a 64 unit view on 320 points,
            // fingers 32 points further apart add 0.64.
            mScale += 0.1f * mCameraSize.x * (now.length() - was.length()) / screen.x;
            for (int index : mSelection)
            {
                const size_t i = static_cast<size_t>(index);
                (*points)[i] = _objectPosition(_snapPosition(mStartPositions[i] * mScale));
            }
        }
        else
        {
            was = ObjectMath::unitOrSame(was);
            now = ObjectMath::unitOrSame(now);
            const float dot = was.x * now.x + was.y * now.y;
            // The dot product of two unit vectors is the cosine of the angle between them.
            // Rounding can lift it just above 1, where acos has no result, hence the min. A turn
            // of a quarter or more between two events counts as a quarter.
            const float turn = dot > 0.0f ? std::acos(std::min(dot, 1.0f)) : HALF_PI;
            // In screen points, with y down, a positive cross product is a clockwise turn, which
            // counts as negative here.
            mRotation += was.x * now.y - was.y * now.x >= 0.0f ? -turn : turn;
            // The raw angle keeps adding up and only the applied one is rounded, so small turns
            // are not lost: 0.04 radians still gives 0 degrees, 0.05 gives 5.
            const float applied = mSnap ? toFiveDegrees(mRotation) : mRotation;
            for (int index : mSelection)
            {
                // Turning the recorded start positions, not the current ones, keeps rounding
                // errors from piling up.
                const size_t i = static_cast<size_t>(index);
                (*points)[i] = _objectPosition(mPivot + ObjectMath::rotated(mStartPositions[i] - mPivot, applied));
            }
        }
        _shapesChanged();
    }
}
