/*
 * Provides the shared base of the screen transitions: reading the settings, a common timeline,
 * colour and easing helpers, and the drawing of a caption. _stepCommonTimeline() turns the elapsed
 * time into a phase and calls the _show hooks, which are empty here and left for a derived class
 * to fill. The timeline needs _resetTimeline() before its first step and mElapsed advanced between
 * steps. Drawing goes between _beginDraw() and _endDraw(), which adds the caption and flushes the
 * batch.
 */
#include <Kelvane/ScreenManagement/Transition.h>

#include <cmath>

#include <GLES/gl.h>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>

namespace Kelvane
{
    // The setup() with properties reads the first eight keys, down to tk_fontJustification.
    const char* const Transition::tk_pauseLength = "pauseLength";
    const char* const Transition::tk_color = "color";
    const char* const Transition::tk_fontName = "fontName";
    const char* const Transition::tk_fontText = "fontText";
    const char* const Transition::tk_fontPosition = "fontPosition";
    const char* const Transition::tk_fontScale = "fontScale";
    const char* const Transition::tk_fontColor = "fontColor";
    const char* const Transition::tk_fontJustification = "fontJustification";
    const char* const Transition::tk_blockDimensions = "blockDimensions";
    const char* const Transition::tk_irisBladeCount = "irisBladeCount";
    const char* const Transition::tk_irisTextureName = "irisTextureName";
    const char* const Transition::tk_irisMaxAngle = "irisMaxAngle";
    const char* const Transition::tk_slideMaskTexture = "slideMaskTexture";
    const char* const Transition::tk_slideMaskSize = "slideMaskSize";
    const char* const Transition::tk_slideDirection = "slideDirection";
    const char* const Transition::tk_slideDirectionIn = "slideDirectionIn";
    const char* const Transition::tk_slideDirectionOut = "slideDirectionOut";
    const char* const Transition::tk_wipeDirection = "wipeDirection";
    const char* const Transition::tk_wipeDirectionIn = "wipeDirectionIn";
    const char* const Transition::tk_wipeDirectionOut = "wipeDirectionOut";
    const char* const Transition::tk_highestWidgetIndex = "highestWidgetIndex";
    const char* const Transition::tk_numScreensInStack = "numScreensInStack";
    const char* const Transition::tk_slideStagger = "slideStagger";
    const char* const Transition::tk_blockIn = "blockIn";
    const char* const Transition::tk_blockOut = "blockOut";
    const char* const Transition::tk_fadeIn = "fadeIn";
    const char* const Transition::tk_fadeOut = "fadeOut";
    const char* const Transition::tk_irisIn = "irisIn";
    const char* const Transition::tk_irisOut = "irisOut";
    const char* const Transition::tk_slideIn = "slideIn";
    const char* const Transition::tk_slideOut = "slideOut";
    const char* const Transition::tk_wipeIn = "wipeIn";
    const char* const Transition::tk_wipeOut = "wipeOut";
    const char* const Transition::tk_widgetSlideIn = "widgetSlideIn";
    const char* const Transition::tk_widgetSlideOut = "widgetSlideOut";

    Transition::~Transition() = default;

    void Transition::setup(float)
    {
    }

    void Transition::setup(float duration, const PropertyList& properties)
    {
        // Must run first: an override that calls _resetTimeline() sets the pause to 0, which would
        // wipe a pause length read earlier.
        setup(duration);
        if (const Property* pause = properties.getValueForKey(tk_pauseLength))
            mPauseLength = pause->asFloat();
        if (const Property* colour = properties.getValueForKey(tk_color))
            mColor = colour->asColor();

        const Property* fontName = properties.getValueForKey(tk_fontName);
        // Without a font name the other caption keys are ignored.
        if (!fontName)
            return;
        mFont = FontManager::getInstancePtr()->getFont(fontName->asString());
        const Property* text = properties.getValueForKey(tk_fontText);
        mFontText = text ? text->asString() : std::string();
        const Property* position = properties.getValueForKey(tk_fontPosition);
        mFontPosition = ScreenCoord(position ? position->asVector2() : Vector2(0.5f, 0.5f), Vector2(0.0f, 0.0f))
                            .toScreen();
        const Property* scale = properties.getValueForKey(tk_fontScale);
        mFontScale = scale ? scale->asFloat() : 1.0f;
        // Any word other than left or right, in whatever case, keeps the caption centred.
        mFontJustification = SpriteBatch::JUSTIFY_CENTER;
        if (const Property* justification = properties.getValueForKey(tk_fontJustification))
        {
            const std::string word = StringHelper::toLower(justification->asString());
            if (word == "left")
                mFontJustification = SpriteBatch::JUSTIFY_LEFT;
            else if (word == "right")
                mFontJustification = SpriteBatch::JUSTIFY_RIGHT;
        }
        // Alpha is 0 and _drawFont() draws in mCaptionColor, so the caption stays invisible until
        // that colour changes.
        mCaptionStartColor = Color(0, 0, 0, 0);
        mCaptionColor = Color(0, 0, 0, 0);
        const Property* fontColour = properties.getValueForKey(tk_fontColor);
        mFontColor = fontColour ? fontColour->asColor() : Color(255, 255, 255, 255);
    }

    unsigned int Transition::update(float)
    {
        return PHASE_DONE;
    }

    void Transition::draw()
    {
    }

    void Transition::_drawFont()
    {
        if (!mFont)
            return;
        mSpriteBatch.drawString(mFont, mFontText, mFontPosition, 0.0f, mFontScale, mCaptionColor,
                                static_cast<SpriteBatch::Justification>(mFontJustification));
    }

    Color Transition::lerpColor(const Color& a, const Color& b, float f)
    {
        // The difference is a signed int, so a channel can fall as well as rise, and the product
        // is cut towards zero: at f 0.5, 0 to 255 gives 127 and 255 to 0 gives 128. f has to lie
        // in 0 to 1 to keep the channel between its two ends.
        auto channel = [f](unsigned char from, unsigned char to) {
            return static_cast<int>(from) + static_cast<int>(f * static_cast<float>(static_cast<int>(to) - from));
        };
        return Color(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
    }

    float Transition::unitFraction(float x)
    {
        // The negated test also sends NaN to 0.
        if (!(x > 0.0f))
            return 0.0f;
        return x < 1.0f ? x : 1.0f;
    }

    float Transition::easeInOut(float x)
    {
        // Half a cosine wave, slow at both ends: 0, 0.25, 0.5 and 1 give 0, about 0.146, 0.5 and
        // 1.
        return 0.5f - 0.5f * std::cos(MathConstants::PI * x);
    }

    // Reads mElapsed but does not advance it. With a duration of 2 and a pause of 1, covering
    // lasts until 1, uncovering runs from 2 to 3 and PHASE_DONE comes at 3. PHASE_MIDPOINT is
    // returned by one step only, and on it ScreenManager opens its queue.
    unsigned int Transition::_stepCommonTimeline()
    {
        const float half = mDuration / 2.0f;
        if (!mMidpointPassed)
        {
            if (mElapsed < half)
            {
                _showCovering(unitFraction(mElapsed / half));
                return PHASE_COVERING;
            }
            _showFullCover();
            // The first step at or past the half still returns PHASE_COVERING and the next one the
            // midpoint, even if mElapsed has jumped far ahead.
            if (!mCovered)
            {
                // One frame is drawn fully covered before the screens change under it.
                mCovered = true;
                return PHASE_COVERING;
            }
            mMidpointPassed = true;
            return PHASE_MIDPOINT;
        }
        if (mElapsed >= mDuration + mPauseLength)
        {
            _showDone();
            return PHASE_DONE;
        }
        // During the pause the numerator is negative and the fraction stays 0, so the cover stays
        // closed. With duration 2 and pause 1, an elapsed time of 2.5 gives (2.5 - 1 - 1) / 1 =
        // 0.5.
        _showUncovering(unitFraction((mElapsed - mPauseLength - half) / half));
        return PHASE_UNCOVERING;
    }

    void Transition::_resetTimeline(float duration)
    {
        mElapsed = 0.0f;
        mMidpointPassed = false;
        mPauseLength = 0.0f;
        mCovered = false;
        mDuration = duration;
    }

    void Transition::_showCovering(float)
    {
    }

    void Transition::_showFullCover()
    {
    }

    void Transition::_showUncovering(float)
    {
    }

    void Transition::_showDone()
    {
    }

    void Transition::_beginDraw()
    {
        mSpriteBatch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        _loadScreenProjection();
    }

    void Transition::_endDraw()
    {
        _drawFont();
        mSpriteBatch.flush();
    }

    // Replaces the current projection without saving it, and leaves the model-view matrix selected
    // and reset.
    void Transition::_loadScreenProjection()
    {
        const float width = std::trunc(ScreenCoord::sScreenSize.x);
        const float height = std::trunc(ScreenCoord::sScreenSize.y);
        gl().MatrixMode(GL_PROJECTION);
        gl().LoadIdentity();
        // Bottom and top are swapped, so y runs downwards from the upper left corner, and visible
        // depths lie between -0.1 and -1.
        gl().Orthof(0.0f, width, height, 0.0f, 0.1f, 1.0f);
        gl().MatrixMode(GL_MODELVIEW);
        gl().LoadIdentity();
    }
}
