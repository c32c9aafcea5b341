/*
 * Moves the widgets of the top screens themselves out of view, then brings the widgets of the new
 * screens in, instead of drawing a cover. A box as large as the screen and widgets together sweeps
 * along the slide direction, and a widget starts its own timed move once the box contains its
 * position. mWidgetTimes holds the time each widget has left, and _moveSweepTo() moves the box,
 * starts widgets and shifts those under way. The update that returns the midpoint switches mIntro,
 * which changes the path the widgets follow; the next one prepares the arriving widgets if mOut is
 * set.
 */
#include <Kelvane/ScreenManagement/Transition_Widget_Slide.h>

#include <algorithm>

#include <GLES/gl.h>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widget.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>

namespace Kelvane
{
    namespace
    {
        // Marks a widget the sweep has not reached yet. It lies below zero so it can't be confused
        // with a finished move, which ends at exactly 0.
        const float WAITING = -1.0f;
    }

    Transition_Widget_Slide::~Transition_Widget_Slide()
    {
        mWidgetTimes.clear();
    }

    void Transition_Widget_Slide::setup(float duration)
    {
        _resetTimeline(duration);
        mIntro = true;
        mOutroReady = false;
        mStartPos = Vector2(0.0f, 0.0f);
        mRestPos = Vector2(0.0f, 0.0f);
        mEndPos = Vector2(0.0f, 0.0f);
        mDirectionIn = Vector2(0.0f, 1.0f);
        mDirectionOut = Vector2(0.0f, -1.0f);
        mCurrent = mStartPos;
        mSweepBox = AABB();
        mHighestWidgetIndex = -1;
        mNumScreensInStack = -1;
        mStagger = true;
        mWidgetTimes.clear();
    }

    void Transition_Widget_Slide::setup(float duration, const PropertyList& properties)
    {
        setup(duration);
        Transition::setup(duration, properties);
        if (const Property* highest = properties.getValueForKey(tk_highestWidgetIndex))
            mHighestWidgetIndex = highest->asInt();
        if (const Property* screens = properties.getValueForKey(tk_numScreensInStack))
            mNumScreensInStack = screens->asInt();
        if (const Property* direction = properties.getValueForKey(tk_slideDirection))
        {
            mDirectionIn = direction->asVector2();
            mDirectionOut = mDirectionIn * -1.0f;
        }
        if (const Property* in = properties.getValueForKey(tk_slideDirectionIn))
            mDirectionIn = in->asVector2();
        if (const Property* out = properties.getValueForKey(tk_slideDirectionOut))
            mDirectionOut = out->asVector2();
        if (const Property* stagger = properties.getValueForKey(tk_slideStagger))
            mStagger = stagger->asInt() == 1;
        if (const Property* in = properties.getValueForKey(tk_widgetSlideIn))
            mIn = in->asInt() == 1;
        if (const Property* out = properties.getValueForKey(tk_widgetSlideOut))
            mOut = out->asInt() == 1;
        if (mIn)
            _populateWidgetManagerMap();
        mCurrent = mStartPos;
    }

    void Transition_Widget_Slide::_populateWidgetManagerMap()
    {
        mWidgetTimes.clear();
        AABB box;
        const std::vector<GameScreen*>& stack = ScreenManager::mScreenStack;
        const int n = static_cast<int>(stack.size());
        // Counts down from the top of the stack: with five screens, a value of 2 gives indices 4,
        // 3 and 2, while the default -1 gives 5, which is cut back to 4, the top screen alone. An
        // empty stack makes low -1 and the loop does not run.
        int low = n - 1 - mNumScreensInStack;
        if (low < 1)
            low = 0;
        low = std::min(low, n - 1);
        for (int i = n - 1; i >= low && i >= 0; --i)
        {
            WidgetManager* manager = stack[static_cast<std::size_t>(i)]->mWidgetManager;
            if (!manager)
                continue;
            const int highest = std::max(manager->mHighestId, mHighestWidgetIndex);
            for (int id = 0; id <= highest; ++id)
            {
                Widget* widget = manager->getWidget(id);
                // A group moves with its members; moving it too would move them twice.
                if (!widget || widget->mType == WT_GROUP)
                    continue;
                mWidgetTimes[widget] = WAITING;
                widget->_updateAABB();
                box.expandToInclude(widget->mAABB);
            }
        }
        _setPositionsByDirection(box);
    }

    void Transition_Widget_Slide::_setPositionsByDirection(AABB box)
    {
        box.expandToInclude(AABB(Vector2(0.0f, 0.0f), ScreenCoord::sScreenSize));
        const Vector2 size = box.max - box.min;
        const Vector2 centre = box.getCenter();
        // For a 320 by 480 box centred at (160, 240), the default directions give a start of (160,
        // 720) and an end of (160, -240), one whole box height away.
        mStartPos = centre + size * mDirectionIn;
        mEndPos = centre + size * mDirectionOut;
        mRestPos = centre;
        mCurrent = mIntro ? mStartPos : centre;
        mSweepBox = AABB(mCurrent - size * 0.5f, mCurrent + size * 0.5f);
    }

    float Transition_Widget_Slide::_widgetSlideLength() const
    {
        // The sweep takes a quarter of the duration, so a staggered widget reached at its end
        // still has a quarter left before the half is over.
        return mDuration * (mStagger ? 0.25f : 0.5f);
    }

    Vector2 Transition_Widget_Slide::_pathPoint(float remaining) const
    {
        const float length = _widgetSlideLength();
        const float g = easeInOut(unitFraction(length > 0.0f ? remaining / length : 0.0f));
        // The intro runs from rest to start, despite the names: time left falls from full to 0, so
        // g falls from 1 to 0. In the outro the same fall leads from the end position back to
        // rest.
        return mIntro ? mStartPos + (mRestPos - mStartPos) * g : mRestPos + (mEndPos - mRestPos) * g;
    }

    void Transition_Widget_Slide::_moveSweepTo(const Vector2& centre, float dt)
    {
        const Vector2 delta = centre - mCurrent;
        mCurrent = centre;
        mSweepBox.min += delta;
        mSweepBox.max += delta;
        _findWidgetsInAABB();
        _updateWidgetManagers(dt);
    }

    void Transition_Widget_Slide::_findWidgetsInAABB()
    {
        for (auto& entry : mWidgetTimes)
        {
            if (entry.second == WAITING && mSweepBox.contains(entry.first->getWorldPosition2D()))
                entry.second = _widgetSlideLength();
        }
    }

    void Transition_Widget_Slide::_updateWidgetManagers(float dt)
    {
        for (auto& entry : mWidgetTimes)
        {
            const float remaining = entry.second;
            if (!(remaining > 0.0f))
                continue;
            const float next = std::max(remaining - dt, 0.0f);
            // Applying the difference between two path points makes the steps add up to the full
            // distance whatever the frame times, and keeps each widget's own place in the layout.
            entry.first->applyPositionOffset2D(_pathPoint(next) - _pathPoint(remaining));
            entry.second = next;
        }
    }

    void Transition_Widget_Slide::_prepareOutro()
    {
        if (mOutroReady)
            return;
        // Measured while the arriving widgets are still in their resting places; they are shifted
        // out afterwards, so the slide back ends where the layout put them.
        _populateWidgetManagerMap();
        if (!mStagger)
            mSweepBox = AABB(mEndPos, mEndPos + ScreenCoord::sScreenSize);
        const Vector2 away = mEndPos - mRestPos;
        for (auto& entry : mWidgetTimes)
            entry.first->applyPositionOffset2D(away);
        mOutroReady = true;
    }

    unsigned int Transition_Widget_Slide::update(float dt)
    {
        mElapsed += dt;
        const float half = mDuration / 2.0f;
        const float quarter = mDuration / 4.0f;
        if (mElapsed < half)
        {
            if (mIn)
                _moveSweepTo(mStartPos + (mRestPos - mStartPos) * easeInOut(unitFraction(mElapsed / quarter)), dt);
            mCaptionColor = lerpColor(mCaptionStartColor, mFontColor, unitFraction((mElapsed - quarter) / quarter));
            return PHASE_COVERING;
        }
        if (!mMidpointPassed)
        {
            _moveSweepTo(mRestPos, dt);
            // The first update past the half reports covering once more, so the midpoint comes one
            // update later.
            if (!mCovered)
            {
                mCovered = true;
                return PHASE_COVERING;
            }
            // The screens change after this update: nothing may keep pointing at the leaving widgets.
            mIntro = false;
            mMidpointPassed = true;
            return PHASE_MIDPOINT;
        }
        if (!mOut)
            return mElapsed >= mDuration + mPauseLength ? PHASE_DONE : PHASE_UNCOVERING;
        // The leaving screens' widgets may be gone now: the arriving ones are collected before the sweep moves.
        _prepareOutro();
        if (mElapsed >= mDuration + mPauseLength)
        {
            _moveSweepTo(mEndPos, dt);
            return PHASE_DONE;
        }
        // The sweep starts after the pause: with a duration of 1 s and a pause of 0.5 s it runs
        // from 1.0 to 1.25 s, leaving a quarter second for widgets reached late.
        const float e = unitFraction((mElapsed - half - mPauseLength) / quarter);
        _moveSweepTo(mRestPos + (mEndPos - mRestPos) * easeInOut(e), dt);
        mCaptionColor = lerpColor(mFontColor, mCaptionStartColor, e);
        return PHASE_UNCOVERING;
    }

    void Transition_Widget_Slide::draw()
    {
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // No shape is drawn here, as the effect lies in the widgets' changed positions.
        _beginDraw();
        _endDraw();
    }
}
