#include <Kelvane/ScreenManagement/Transition_Fade.h>

#include <GLES/gl.h>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>

namespace Kelvane
{
    void Transition_Fade::setup(float duration)
    {
        _resetTimeline(duration);
        mAngle = 0.0f;
        mQuadSize = ScreenCoord::sScreenSize;
        mQuadCentre = ScreenCoord(0.5f, 0.5f, 0.0f, 0.0f).toScreen();
        mCurrentColor = Color(0, 0, 0, 0);
        mFromColor = Color(0, 0, 0, 0);
        mToColor = Color(0, 0, 0, 255);
        // A fade set up without properties has no caption.
        mFont = nullptr;
        mCaptionColor = Color(0, 0, 0, 0);
    }

    void Transition_Fade::setup(float duration, const PropertyList& properties)
    {
        setup(duration);
        Transition::setup(duration, properties);
        mFromColor = Color(0, 0, 0, 0);
        mToColor = Color(0, 0, 0, 255);
        if (const Property* in = properties.getValueForKey(tk_fadeIn))
            mIn = in->asInt() == 1;
        if (const Property* out = properties.getValueForKey(tk_fadeOut))
            mOut = out->asInt() == 1;
    }

    unsigned int Transition_Fade::update(float dt)
    {
        mElapsed += dt;
        return _stepCommonTimeline();
    }

    namespace
    {
        /// The caption's share of its colour at the cover's share t: none while the screens under the fade still
        /// read (a caption low on the screen lay over their buttons), then rising to full with the full cover.
        float captionShare(float t)
        {
            return t <= 0.5f ? 0.0f : (t >= 1.0f ? 1.0f : 2.0f * t - 1.0f);
        }
    }

    void Transition_Fade::_showCovering(float t)
    {
        mCurrentColor = lerpColor(mFromColor, mToColor, t);
        mCaptionColor = lerpColor(mFromColor, mFontColor, captionShare(t));
    }

    void Transition_Fade::_showFullCover()
    {
        mCurrentColor = mToColor;
        mCaptionColor = mFontColor;
    }

    void Transition_Fade::_showUncovering(float u)
    {
        mCurrentColor = lerpColor(mToColor, mFromColor, u);
        mCaptionColor = lerpColor(mFromColor, mFontColor, captionShare(1.0f - u));
    }

    void Transition_Fade::_showDone()
    {
        mCurrentColor = mFromColor;
    }

    void Transition_Fade::draw()
    {
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _beginDraw();
        mSpriteBatch.drawQuadColored(mQuadCentre, mAngle, mQuadSize, mCurrentColor);
        _endDraw();
    }
}
