#pragma once

#include <string>

#include <Kelvane/Containers/SharedPtr.h>
#include <Pondle/Screens/Story/ParallaxPuppetShow.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class SoundEffectInstance;
}

namespace Pondle
{
    /// Plays one puppet show full screen (id 532) with an optional soundtrack of a sound group and an optional
    /// title that fades in and out. It holds the screen transition that brings it until the show has loaded; two
    /// taps skip; at the end (or on a skip) it moves on once, into the level waiting behind a pack intro or to the
    /// chapter select. A show that cannot be played ends the screen the same way. Main thread only.
    class Screen_PuppetShow : public RWScreen
    {
    public:
        /// The layout's widgets the screen addresses.
        enum WidgetId : int
        {
            W_TAP_AREA = 0,
            W_REPLAY = 1,
            W_TITLE = 2,
            W_SKIP_HINT = 3
        };

        /// The tap area's event value for a tap.
        static constexpr int TAP_EVENT = 3;
        /// Seconds the skip hint stays up, waiting for the second tap.
        static constexpr float SKIP_WINDOW = 2.0f;
        /// Seconds a title stays up when the properties give no "TitleDuration".
        static constexpr float DEFAULT_TITLE_DURATION = 3.0f;
        /// Seconds of the title's fade in and of its fade out.
        static constexpr float TITLE_FADE = 0.5f;
        /// The share of the frame time the show runs at while a screen transition runs.
        static constexpr float TRANSITION_TIME_SCALE = 0.01f;
        /// The show the replay button starts afresh.
        static const char* const REPLAY_SHOW;

        Screen_PuppetShow();
        ~Screen_PuppetShow() override;

        /// "PuppetShowFile", "SoundtrackID", "TitleText", "TitleDuration"; checks the file and holds the transition.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// The layout, the show's start and the music stopped.
        void enter() override;
        /// Stops and frees the soundtrack.
        void exit() override;
        /// Widgets, the show (slowed while a transition runs), the end of the show, the title and the skip hint.
        void update(float dt, bool isTop) override;
        /// The show, then the widgets, in every pass but 0.
        void draw(int layer) override;
        /// Pauses the soundtrack.
        void beingStacked() override;
        /// Resumes the soundtrack.
        void regainedTop() override;
        /// To the level select, once.
        void backKeyPressed() override;
        /// Rebuilds the show's render buffer.
        void recreateGraphicsContext() override;
        /// Taps arm the skip and skip; the replay button starts the default show afresh.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        ParallaxPuppetShow& getShow() { return mShow; }
        bool hasFinished() const { return mFinished; }
        bool playsLevelAfter() const { return mPlayLevelAfter; }
        float getTitleDuration() const { return mTitleDuration; }

    private:
        void _fileExists(void* params);
        void _gotSoundtrack(void* params);
        void _buildUI();
        /// Leaves for the waiting level or the chapter select, once.
        void _moveOn();
        void _updateTitle();
        void _updateSkipHint(float dt);
        void _showWidget(int id, bool visible);

        ParallaxPuppetShow mShow;
        float mSkipCountdown = -1.0f;
        bool mFinished = false;
        int mSoundtrackGroup = -1;
        Kelvane::SharedPtr<Kelvane::SoundEffectInstance> mSoundtrack;
        std::string mTitleText;
        float mTitleDuration = 0.0f;
        bool mPlayLevelAfter = false;
        std::string mLevelAfter;
    };
}
