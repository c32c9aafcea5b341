#pragma once

#include <string>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Graphics/SpriteBatch.h>

namespace Kelvane
{
    class BitmapFont;
    class PropertyList;

    /// A screen transition: it covers the screen, holds it covered while the screen stack changes underneath, and
    /// uncovers the new screen. The screen manager (or another owner) sets it up once, then updates and draws it
    /// once per frame until it reports phase 4, and deletes it. The base keeps the timing, a cover colour, the in
    /// and out flags and an optional caption drawn over the cover; the kinds add their cover.
    class Transition
    {
    public:
        /// The phases that update reports.
        enum Phase : unsigned int
        {
            PHASE_SETUP = 0,      ///< committed, not updated yet (the screen manager's own value)
            PHASE_COVERING = 1,   ///< covering, and the first fully covered frame
            PHASE_MIDPOINT = 2,   ///< reported on one update only: the screens may change now
            PHASE_UNCOVERING = 3, ///< held covered, then uncovering
            PHASE_DONE = 4        ///< finished; the owner deletes the transition
        };

        // Keys of the property list a transition is set up with; every key is optional.
        static const char* const tk_pauseLength;       ///< float seconds held covered (all but the slide)
        static const char* const tk_color;             ///< Color of the cover
        static const char* const tk_fontName;          ///< caption font; the other caption keys need it
        static const char* const tk_fontText;          ///< caption text
        static const char* const tk_fontPosition;      ///< Vector2, fractions of the screen
        static const char* const tk_fontScale;         ///< float
        static const char* const tk_fontColor;         ///< Color at full cover
        static const char* const tk_fontJustification; ///< "left", "right", anything else centre
        static const char* const tk_blockDimensions;   ///< Vector2 columns, rows
        static const char* const tk_irisBladeCount;    ///< int
        static const char* const tk_irisTextureName;   ///< text
        static const char* const tk_irisMaxAngle;      ///< float degrees
        static const char* const tk_slideMaskTexture;  ///< text
        static const char* const tk_slideMaskSize;     ///< Vector2 points
        static const char* const tk_slideDirection;    ///< int (slide) or Vector2 (widget slide)
        static const char* const tk_slideDirectionIn;  ///< Vector2, widget slide's in direction alone
        static const char* const tk_slideDirectionOut; ///< Vector2, widget slide's out direction alone
        static const char* const tk_wipeDirection;     ///< int 0-3
        static const char* const tk_wipeDirectionIn;   ///< int 0-3
        static const char* const tk_wipeDirectionOut;  ///< int 0-3
        static const char* const tk_highestWidgetIndex; ///< int
        static const char* const tk_numScreensInStack; ///< int
        static const char* const tk_slideStagger;      ///< int, 1 = on
        static const char* const tk_blockIn;
        static const char* const tk_blockOut;
        static const char* const tk_fadeIn;
        static const char* const tk_fadeOut;
        static const char* const tk_irisIn;
        static const char* const tk_irisOut;
        static const char* const tk_slideIn;
        static const char* const tk_slideOut;
        static const char* const tk_wipeIn;
        static const char* const tk_wipeOut;
        static const char* const tk_widgetSlideIn;
        static const char* const tk_widgetSlideOut;

        Transition() = default;
        /// Deleting a transition frees its resources.
        virtual ~Transition();
        Transition(const Transition&) = delete;
        Transition& operator=(const Transition&) = delete;

        /// Starts the transition over `duration` seconds; the base does nothing, each kind resets its timing.
        virtual void setup(float duration);
        /// Starts it with settings: setup(duration), then "pauseLength", "color" and the caption keys.
        virtual void setup(float duration, const PropertyList& properties);
        /// Advances by `dt` seconds and returns the phase; the base is done at once (4).
        virtual unsigned int update(float dt);
        /// Draws over everything in screen coordinates; the base draws nothing.
        virtual void draw();

        /// Takes the caption away for the rest of the transition.
        void dropCaption() { mFont = nullptr; }
        /// Queues the caption through mSpriteBatch (started) when a caption font is set.
        void _drawFont();

        /// a + f x (b - a) per channel, each product truncated toward zero.
        static Color lerpColor(const Color& a, const Color& b, float f);
        /// x limited to [0, 1] (NaN and values at or below 0 give 0).
        static float unitFraction(float x);
        /// 0.5 - 0.5 cos(pi x): an ease in and out.
        static float easeInOut(float x);

        SpriteBatch mSpriteBatch;
        float mElapsed = 0.0f;     ///< seconds since the set-up
        float mDuration = 0.0f;    ///< seconds of covering plus uncovering
        float mPauseLength = 0.0f; ///< seconds held covered between the halves
        bool mCovered = false;     ///< one fully covered frame has been shown
        Color mColor = Color(0, 0, 0, 255);
        bool mIn = true;
        bool mOut = true;
        Color mCaptionStartColor = Color(0, 0, 0, 255); ///< caption colour at the uncovered ends
        Color mFontColor = Color(0, 0, 0, 255);         ///< caption colour at full cover
        BitmapFont* mFont = nullptr;                    ///< owned by the font registry; no caption while null
        std::string mFontText;
        Vector2 mFontPosition = Vector2(0.0f, 0.0f); ///< caption anchor, points
        float mFontScale = 1.0f;
        int mFontJustification = 0;                  ///< SpriteBatch::Justification
        Color mCaptionColor = Color(0, 0, 0, 255);   ///< caption colour of the current frame

    protected:
        /// The schedule the fade, block, wipe and iris share, on mElapsed (already advanced): covering until half
        /// the duration, one fully covered frame, the midpoint, the pause, uncovering until duration plus pause.
        /// Calls the show hooks below and returns the phase.
        unsigned int _stepCommonTimeline();
        /// Covering by `t` in [0, 1].
        virtual void _showCovering(float t);
        /// Fully covered.
        virtual void _showFullCover();
        /// Holding (u = 0) and uncovering by `u` in [0, 1].
        virtual void _showUncovering(float u);
        /// Finished: nothing covered.
        virtual void _showDone();

        /// Back to the start of the schedule: nothing elapsed, no pause, no covered frame, midpoint not passed.
        void _resetTimeline(float duration);
        /// Starts mSpriteBatch in BM_OPTIMAL_LAYERED under the screen projection (whole points, y downward).
        void _beginDraw();
        /// Queues the caption and flushes the batch.
        void _endDraw();
        /// Loads the orthographic screen projection: (0, W, H, 0, 0.1, 1) with W, H the screen size truncated.
        static void _loadScreenProjection();

        /// Cleared by the kinds' setup(duration); set once phase 2 has been returned.
        bool mMidpointPassed = false;
    };
}
