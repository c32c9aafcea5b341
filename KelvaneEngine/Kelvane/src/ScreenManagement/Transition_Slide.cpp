/*
 * Slides a still picture of the current screens away with a mask following it, then slides the
 * mask away with a picture of the new screens following. One render texture serves both halves:
 * setup fills it for the first, and update() refills it on the call after it has reported the
 * midpoint. The from and to positions are fixed when a picture is taken, and draw() interpolates
 * between them from the elapsed time. Without that further update() after the midpoint, the second
 * half does not begin.
 */
#include <Kelvane/ScreenManagement/Transition_Slide.h>

#include <cmath>

#include <GLES/gl.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/QuadHelper.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/PlatformManager.h>

namespace Kelvane
{
    Transition_Slide::Transition_Slide()
    {
        const float scale = PlatformManager::getInstancePtr()->mScreenScale;
        // Whole screen units are taken before scaling, then the product is truncated again: a
        // width of 320.5 at scale 1.5 becomes 320, then 480 pixels.
        mPixelWidth = static_cast<int>(static_cast<float>(static_cast<int>(ScreenCoord::sScreenSize.x)) * scale);
        mPixelHeight = static_cast<int>(static_cast<float>(static_cast<int>(ScreenCoord::sScreenSize.y)) * scale);
        if (mPixelWidth <= 0 || mPixelHeight <= 0)
        {
            Logger::printf("Kelvane", Logger::ERROR, "Transition_Slide: no screen size (%d x %d), no picture\n",
                           mPixelWidth, mPixelHeight);
            // mRenderTexture stays empty here; capturing and drawing both test for it, so the mask
            // and caption still run without a picture.
            return;
        }
        // 16-bit texels: the picture is on screen for a fraction of a second and needs half the memory.
        mRenderTexture = createRenderTexture2D(static_cast<unsigned>(mPixelWidth), static_cast<unsigned>(mPixelHeight),
                                               TIMC_R4G4B4A4);
        mMaxU = mRenderTexture->getMaxUV().x;
        mMaxV = mRenderTexture->getMaxUV().y;
    }

    Transition_Slide::~Transition_Slide() = default;

    void Transition_Slide::_resetSlide(float duration)
    {
        mElapsed = 0.0f;
        mDuration = duration;
        mStage = 0;
        mMaskSize = ScreenCoord::sScreenSize;
        mMaskColor = Color(0, 0, 0, 255);
        mCaptionColor = Color(0, 0, 0, 0);
    }

    void Transition_Slide::setup(float duration)
    {
        _resetSlide(duration);
        _goIntro();
    }

    void Transition_Slide::setup(float duration, const PropertyList& properties)
    {
        Transition::setup(duration, properties);
        mMaskSize = ScreenCoord::sScreenSize;
        mMaskColor = Color(0, 0, 0, 255);
        mCaptionColor = Color(0, 0, 0, 0);
        if (const Property* mask = properties.getValueForKey(tk_slideMaskTexture))
            mMaskTexture = TextureManager::getManager()->getTexture(mask->asString(), SharedPtr<Callback>(),
                                                                    FileManager::PP_PlatformSpecific, false);
        const Property* maskSize = properties.getValueForKey(tk_slideMaskSize);
        const Property* colour = properties.getValueForKey(tk_color);
        const Property* direction = properties.getValueForKey(tk_slideDirection);
        // _resetSlide() overwrites the mask size and colour with defaults, so the property values
        // wait in locals and are written back after it.
        const Vector2 size = maskSize ? maskSize->asVector2() : ScreenCoord::sScreenSize;
        const Color maskColour = colour ? colour->asColor() : Color(0, 0, 0, 255);
        if (direction)
            mDirection = direction->asInt();
        if (const Property* in = properties.getValueForKey(tk_slideIn))
            mIn = in->asInt() == 1;
        if (const Property* out = properties.getValueForKey(tk_slideOut))
            mOut = out->asInt() == 1;
        _resetSlide(duration);
        mMaskSize = size;
        mMaskColor = maskColour;
        // Comes last because the slide distance depends on the direction and mask size set above.
        _goIntro();
    }

    bool Transition_Slide::_slideOffset(Vector2& offset) const
    {
        const Vector2& screen = ScreenCoord::sScreenSize;
        const float sign = (mDirection == 0 || mDirection == 2) ? 1.0f : -1.0f;
        // Half the screen plus half the mask is the distance between centres at which their edges
        // just touch: widths of 480 and 240 give 360. Directions 0 and 1 are plus and minus x, 2
        // and 3 plus and minus y; for other values the function returns false and its callers keep
        // their old positions.
        if (mDirection == 0 || mDirection == 1)
            offset = Vector2((screen.x + mMaskSize.x) / 2.0f * sign, 0.0f);
        else if (mDirection == 2 || mDirection == 3)
            offset = Vector2(0.0f, (screen.y + mMaskSize.y) / 2.0f * sign);
        else
            return false;
        return true;
    }

    void Transition_Slide::_goIntro()
    {
        const Vector2 centre = ScreenCoord::sScreenSize * 0.5f;
        Vector2 e;
        if (_slideOffset(e))
        {
            mScreenFrom = centre;
            mScreenTo = centre - e;
            mMaskFrom = centre + e;
            mMaskTo = centre;
        }
        _renderGameScreenToTexture();
    }

    void Transition_Slide::_goOutro()
    {
        const Vector2 centre = ScreenCoord::sScreenSize * 0.5f;
        Vector2 e;
        if (_slideOffset(e))
        {
            // Uses the same offset as the intro, so the mask keeps travelling the same way: in
            // direction 0 both halves move towards lower x.
            mScreenFrom = centre + e;
            mScreenTo = centre;
            mMaskFrom = centre;
            mMaskTo = centre - e;
        }
        _renderGameScreenToTexture();
    }

    void Transition_Slide::_renderGameScreenToTexture()
    {
        if (!mRenderTexture)
            return;
        // While this is set, draw() returns at once, so the transition cannot draw itself into its
        // own picture.
        mRendering = true;
        // bind() keeps the framebuffer, viewport and matrices that were current, and unbind() gives them back.
        mRenderTexture->bind();
        GraphicsGL::setViewport(0, 0, mPixelWidth, mPixelHeight);
        gl().ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl().Clear(GL_COLOR_BUFFER_BIT);
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl().MatrixMode(GL_PROJECTION);
        gl().LoadIdentity();
        gl().MatrixMode(GL_MODELVIEW);
        gl().LoadIdentity();
        ScreenManager::draw(ScreenManager::DM_Screens);
        mRenderTexture->unbind();
        mRendering = false;
    }

    unsigned int Transition_Slide::update(float dt)
    {
        mElapsed += dt;
        Logger::printf("Kelvane", Logger::VERBOSE, "elapsed: %f  current_time: %f\n", dt, mElapsed);
        const float half = mDuration / 2.0f;
        const float quarter = mDuration / 4.0f;
        if (mElapsed < half)
        {
            // With a duration of 1 s the caption fades in from 0.25 to 0.5 s and out from 0.5 to
            // 0.75 s.
            if (mElapsed > quarter)
                mCaptionColor = lerpColor(Color(0, 0, 0, 0), mFontColor, unitFraction((mElapsed - quarter) / quarter));
            return PHASE_COVERING;
        }
        // Midpoint and outro each take an update of their own, even when one long frame jumps past
        // the whole duration; the gap lets the caller change screens before _goOutro() takes the
        // second picture.
        if (mStage == 0)
        {
            mStage = 1;
            return PHASE_MIDPOINT;
        }
        if (mStage == 1)
        {
            mStage = 2;
            _goOutro();
            return PHASE_UNCOVERING;
        }
        if (mElapsed >= mDuration)
            return PHASE_DONE;
        mCaptionColor = lerpColor(mFontColor, Color(0, 0, 0, 0), unitFraction((mElapsed - half) / quarter));
        return PHASE_UNCOVERING;
    }

    void Transition_Slide::draw()
    {
        if (mRendering)
            return;
        const float half = mDuration / 2.0f;
        // Chosen by stage and not by time, because the positions stay those of the intro until
        // _goOutro() runs. With a duration of 1 s, 0.75 s in stage 2 gives t = 0.5.
        const float t = mStage == 2 ? (mElapsed - half) / half : mElapsed / half;
        const float s = easeInOut(t);
        const Vector2 pictureCentre = mScreenFrom + (mScreenTo - mScreenFrom) * s;
        const Vector2 maskCentre = mMaskFrom + (mMaskTo - mMaskFrom) * s;

        _loadScreenProjection();
        if (mRenderTexture)
            QuadHelper::drawQuad(mRenderTexture->getName(), pictureCentre, 0.0f, ScreenCoord::sScreenSize,
                                 Rect(0.0f, 0.0f, mMaxU, mMaxV), Color::White);
        if (mMaskTexture)
        {
            const Vector2 minUV = mMaskTexture->getMinUV();
            const Vector2 maxUV = mMaskTexture->getMaxUV();
            QuadHelper::drawQuad(mMaskTexture->getName(), maskCentre, 0.0f, Vector2(mMaskSize.x, -mMaskSize.y),
                                 Rect(minUV, maxUV - minUV), Color::White);
        }
        else
        {
            QuadHelper::drawQuadColored(maskCentre, 0.0f, mMaskSize, mMaskColor);
        }
        // Drawn after the mask so that the caption lies on top of it.
        if (mFont)
        {
            mSpriteBatch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
            _drawFont();
            mSpriteBatch.flush();
        }
    }
}
