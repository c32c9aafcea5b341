/*
 * Closes and reopens an iris made of square blades anchored on a circle around the screen. Setup
 * places the anchors, update() advances the common timeline by a limited step, and the cover and
 * uncover methods turn its progress into one shared angle and scale. draw() then derives each
 * blade's place from its anchor and those two values, so no blade is animated on its own.
 */
#include <Kelvane/ScreenManagement/Transition_Iris.h>

#include <cmath>

#include <GLES/gl.h>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>

namespace Kelvane
{
    namespace
    {
        const float DEGREES_TO_RADIANS = 0.017453292f;

        // Half the screen diagonal: the circle the blades sit on.
        float bladeRadius()
        {
            return (ScreenCoord::sScreenSize * 0.5f).length();
        }
    }

    Transition_Iris::Transition_Iris() = default;
    Transition_Iris::~Transition_Iris() = default;

    void Transition_Iris::setup(float duration)
    {
        _resetTimeline(duration);
        _initBladeAnchors();
    }

    void Transition_Iris::setup(float duration, const PropertyList& properties)
    {
        setup(duration);
        Transition::setup(duration, properties);
        if (const Property* pause = properties.getValueForKey(tk_pauseLength))
            mPauseLength = pause->asFloat();
        if (const Property* count = properties.getValueForKey(tk_irisBladeCount))
        {
            mBladeCount = count->asInt();
            // setup(duration) has already placed anchors for the previous count, so they are
            // rebuilt for the new one.
            _initBladeAnchors();
        }
        if (const Property* texture = properties.getValueForKey(tk_irisTextureName))
            mBladeTexture = TextureManager::getManager()->getTexture(texture->asString(), SharedPtr<Callback>(),
                                                                     FileManager::PP_PlatformSpecific, false);
        if (const Property* angle = properties.getValueForKey(tk_irisMaxAngle))
            mMaxAngle = angle->asFloat();
        if (const Property* in = properties.getValueForKey(tk_irisIn))
            mIn = in->asInt() == 1;
        if (const Property* out = properties.getValueForKey(tk_irisOut))
            mOut = out->asInt() == 1;
    }

    void Transition_Iris::_initBladeAnchors()
    {
        mBlades.clear();
        const Vector2 half = ScreenCoord::sScreenSize * 0.5f;
        const float radius = bladeRadius();
        for (int i = 0; i < mBladeCount; ++i)
        {
            // Blades are spaced evenly: with four, i = 1 gives a quarter turn and an anchor
            // straight along the y axis from the centre. A count of zero or less skips the loop
            // and leaves no blades.
            const float a = static_cast<float>(i) / static_cast<float>(mBladeCount) * MathConstants::TWO_PI;
            const Vector2 offset(radius * std::cos(a), radius * std::sin(a));
            mBlades.push_back(BladeInfo{half + offset, std::atan2(offset.y, offset.x)});
        }
    }

    unsigned int Transition_Iris::update(float dt)
    {
        // A long frame (a hitch, a breakpoint) must not skip the closing: the iris never jumps more than 1/30 s.
        float step = dt;
        // The negated comparison makes NaN, as well as zero and negative time, count as no step.
        if (!(dt > 0.0f))
            step = 0.0f;
        else if (dt > MAX_STEP)
            step = MAX_STEP;
        mElapsed += step;
        return _stepCommonTimeline();
    }

    void Transition_Iris::_showCovering(float t)
    {
        mCurrentAngle = t * mMaxAngle;
        mCurrentScale = mStartScale + t * (mEndScale - mStartScale);
        mCaptionColor = lerpColor(mCaptionStartColor, mFontColor, t);
    }

    void Transition_Iris::_showFullCover()
    {
        mCurrentAngle = mMaxAngle;
        mCurrentScale = mEndScale;
    }

    void Transition_Iris::_showUncovering(float u)
    {
        // Runs the covering backwards: with a maximum of 90, u = 0.25 gives 67.5, and u = 1
        // returns to angle 0 and the start scale.
        mCurrentAngle = mMaxAngle - u * mMaxAngle;
        mCurrentScale = mEndScale + u * (mStartScale - mEndScale);
        mCaptionColor = lerpColor(mFontColor, mCaptionStartColor, u);
    }

    void Transition_Iris::draw()
    {
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _beginDraw();
        const float side = bladeRadius() * mCurrentScale;
        const Vector2 size(side, side);
        const Vector2 corner = size * 0.5f;
        // Shades for blades without a texture go 128, 144 and so on up to 240 for the eighth; the
        // ninth reaches 256, which the mask turns into 0.
        int grey = 128;
        for (const BladeInfo& blade : mBlades)
        {
            const float f = blade.angle + mCurrentAngle * DEGREES_TO_RADIANS;
            const float c = std::cos(f);
            const float s = std::sin(f);
            // Rotating the half-size offset by the blade's own angle puts one corner of the square
            // on the anchor, so the blade swings about that corner rather than its middle.
            const Vector2 centre = blade.position + Vector2(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
            if (mBladeTexture)
            {
                // The extra quarter turn changes only how the image lies, since a square turned by
                // 90 degrees covers the same area.
                mSpriteBatch.drawQuad(mBladeTexture, centre, f + MathConstants::HALF_PI, size, mBladeUV, mBladeColors,
                                      VCBM_MODULATE);
            }
            else
            {
                // Each blade a shade lighter than the one before; the value wraps past 255 as bytes do.
                const int shade = grey & 0xF0;
                mSpriteBatch.drawQuadColored(centre, f, size, Color(shade, shade, shade, 255));
            }
            grey += 16;
        }
        _endDraw();
    }
}
