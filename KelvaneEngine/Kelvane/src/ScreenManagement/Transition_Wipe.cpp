/*
 * Slides one coloured quad of screen size over the view until it covers it, then off again. The
 * two setup calls choose the path: a start off screen, the middle of the screen and an end off
 * screen. update adds to the elapsed time and leaves the choice of phase to the common timeline;
 * the _show methods turn a phase's progress into mCurrent, which draw reads. setup has to run
 * first, since it gives the quad its path, size and colour.
 */
#include <Kelvane/ScreenManagement/Transition_Wipe.h>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/ScreenCoord.h>

namespace Kelvane
{
    namespace
    {
        Vector2 screenPoint(float relativeX, float relativeY)
        {
            return ScreenCoord(relativeX, relativeY, 0.0f, 0.0f).toScreen();
        }

        // Where the quad's centre is off screen for a direction value: the side it enters from ("in") and the
        // side it leaves to ("out"). False for a value outside 0 to 3.
        bool directionEnds(int direction, Vector2& in, Vector2& out)
        {
            switch (direction)
            {
            // A quad as wide as the screen and centred at 1.5 spans 1.0 to 2.0, so it lies just
            // past the edge; centred at -0.5 it spans -1.0 to 0.0. Value 0 therefore moves x from
            // 1.5 through 0.5 to -0.5.
            case 0: in = screenPoint(1.5f, 0.5f); out = screenPoint(-0.5f, 0.5f); return true;
            case 1: in = screenPoint(-0.5f, 0.5f); out = screenPoint(1.5f, 0.5f); return true;
            case 2: in = screenPoint(0.5f, 1.5f); out = screenPoint(0.5f, -0.5f); return true;
            case 3: in = screenPoint(0.5f, -0.5f); out = screenPoint(0.5f, 1.5f); return true;
            default: return false;
            }
        }
    }

    void Transition_Wipe::setup(float duration)
    {
        _resetTimeline(duration);
        mStart = screenPoint(0.5f, 1.5f);
        mMiddle = screenPoint(0.5f, 0.5f);
        mEnd = screenPoint(0.5f, -1.5f);
        mCurrent = mStart;
        mAngle = 0.0f;
        mQuadSize = ScreenCoord::sScreenSize;
        mWipeColor = Color(0, 0, 0, 255);
    }

    void Transition_Wipe::setup(float duration, const PropertyList& properties)
    {
        // The plain setup goes first because it writes defaults that the properties below replace.
        setup(duration);
        Transition::setup(duration, properties);
        Vector2 in;
        Vector2 out;
        if (const Property* both = properties.getValueForKey(tk_wipeDirection))
        {
            if (directionEnds(both->asInt(), in, out))
            {
                mStart = in;
                mEnd = out;
            }
            mCurrent = mStart;
        }
        // Read after the shared direction so that the one-sided keys override it. A value outside
        // 0 to 3 keeps the point chosen so far.
        if (const Property* entering = properties.getValueForKey(tk_wipeDirectionIn))
        {
            if (directionEnds(entering->asInt(), in, out))
                mStart = in;
            mCurrent = mStart;
        }
        if (const Property* leaving = properties.getValueForKey(tk_wipeDirectionOut))
        {
            if (directionEnds(leaving->asInt(), in, out))
                mEnd = out;
            mCurrent = mStart;
        }
        if (const Property* inFlag = properties.getValueForKey(tk_wipeIn))
            mIn = inFlag->asInt() == 1;
        if (const Property* outFlag = properties.getValueForKey(tk_wipeOut))
            mOut = outFlag->asInt() == 1;
    }

    unsigned int Transition_Wipe::update(float dt)
    {
        mElapsed += dt;
        return _stepCommonTimeline();
    }

    void Transition_Wipe::_showCovering(float t)
    {
        mCurrent = mStart + (mMiddle - mStart) * easeInOut(t);
    }

    void Transition_Wipe::_showFullCover()
    {
        mCurrent = mMiddle;
    }

    void Transition_Wipe::_showUncovering(float u)
    {
        mCurrent = mMiddle + (mEnd - mMiddle) * easeInOut(u);
    }

    void Transition_Wipe::_showDone()
    {
        mCurrent = mEnd;
    }

    void Transition_Wipe::draw()
    {
        _beginDraw();
        mSpriteBatch.drawQuadColored(mCurrent, mAngle, mQuadSize, mWipeColor);
        _endDraw();
    }
}
