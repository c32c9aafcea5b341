#pragma once

#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// The first-run frame-rate benchmark (screen 530), pushed over a live level by the gameplay screen. It lets
    /// the level run, measures the frame rate in 4-second windows after a 1-second warm-up, lowers the graphics
    /// level (4, then 2, then 1) while a window's rate is 25 frames a second or less, writes the chosen level and
    /// frame-rate target to the Settings rows "Graphics" and "TargetFramerate", then plays the first pack. Each
    /// level brings its memory class (512, 128, 64) into the platform constants and the level is rebuilt with
    /// them. Main thread only.
    class Screen_PerformanceTest : public RWScreen
    {
    public:
        static const char* const LAYOUT;
        /// The pack played once the test is done.
        static const char* const FIRST_PACK;

        /// The widgets of the layout.
        enum Widgets
        {
            PROGRESS_BAR = 0,
            LABEL_STATUS = 1,
            LABEL_FRAME_RATE = 2
        };
        /// Graphics levels, best first; LEVEL_NONE is written when even the lowest is too slow.
        enum GraphicsLevel
        {
            LEVEL_BEST = 4,
            LEVEL_MEDIUM = 2,
            LEVEL_LOW = 1,
            LEVEL_NONE = 0
        };
        /// Seconds run before measuring starts.
        static constexpr float WARM_UP_TIME = 1.0f;
        /// Seconds of one measuring window.
        static constexpr float WINDOW_TIME = 4.0f;
        /// A window's trimmed rate must be above this many frames a second to keep its level.
        static constexpr float ACCEPTED_RATE = 25.0f;
        /// Above this trimmed rate the higher frame-rate target is chosen.
        static constexpr float HIGH_TARGET_RATE = 35.0f;
        /// Above this running average the display shows the higher target.
        static constexpr float HIGH_TARGET_DISPLAY_RATE = 45.0f;

        /// The memory class that goes with graphics level `level`.
        static int memoryClassFor(int level);
        /// Frames a second of a window of `frameCount` frames over `measuredTime` seconds, leaving out the two
        /// longest frames seen (seconds; loading hitches, mostly); the plain average when they do not fit.
        static float trimmedRate(float measuredTime, int frameCount, float longest, float secondLongest);

        Screen_PerformanceTest();
        ~Screen_PerformanceTest() override;

        /// Picks the starting level by the GL driver's render-to-texture support, brings its memory class into
        /// the platform constants, rebuilds the level and loads the layout.
        void enter() override;
        /// Quietens the music and the voices.
        void exit() override;
        /// Measures and judges; does nothing until the layout has loaded, nor when not the top screen.
        void update(float dt, bool isTop) override;
        /// Layers above 0: the widgets in the three blending bands.
        void draw(int layer) override;
        /// Only sets the leaving guard: the test cannot be left early.
        void backKeyPressed() override;
        void recreateGraphicsContext() override;
        void beingStacked() override;
        void regainedTop() override;
        void loadPropertyList(const Kelvane::PropertyList& properties) override;

        /// With `announce`, tells the game (1080 with "percent"), the notification overlay and the debug-info
        /// overlay that the graphics settings changed and fits this screen's widgets to the screen; always has
        /// the gameplay screen, when there is one, rebuild itself with the new constants.
        void reconfigureAppForRevisedGraphicSettings(bool announce, float percent);
        /// Plays the first pack, once; then the test is finished.
        void headToMainGame();

        int graphicsLevel() const { return mGraphicsLevel; }
        bool isFinished() const { return mFinished; }
        bool warmUpDone() const { return mWarmUpDone; }
        /// The longest and second longest frame seen since the warm-up, seconds.
        float longestFrame() const { return mLongestFrame; }
        float secondLongestFrame() const { return mSecondLongestFrame; }

    protected:
        /// Whether the GL driver can render to textures; the best level needs it.
        virtual bool _renderToTextureSupported() const;

    private:
        void _loadLayout();
        void _finishedLoadingWidgets(void* result);
        void _noteFrame(float dt);
        void _showProgress();
        void _judgeWindow();
        void _lowerGraphicsLevel();
        void _applyMemoryClass(int memoryClass);
        void _shushAudio();

        float mMeasuredTime;
        int mFrameCount;
        int mGraphicsLevel;
        bool mWarmUpDone;
        bool mFinished;
        bool mWidgetsLoaded;
        bool mHeadedToGame;
        float mLongestFrame;
        float mSecondLongestFrame;
    };
}
