#pragma once

#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/RWScreen.h>

namespace Kelvane
{
    class Callback;
    class Widget_ProgressBar;
}

namespace Pondle
{
    /// The first screen of every run: one loading step per frame behind a progress bar (the save database's
    /// upgrade and opening, texture atlases, achievements, notifications, the preferred language, fonts, fluid
    /// textures, sounds, a short fade of the bar), then the age gate on a first start or the main hub. A step
    /// that fails is logged by the service it uses and the boot goes on. Main thread only.
    class Screen_Loading : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// What a step is called with: the progress count going in (the step adds its units) and whether the
        /// step has finished (a step not done is called again next frame).
        struct StepRecord
        {
            int progress = 0;
            bool done = false;
        };

        /// An atlas of the boot and whether its page texture is asked for as soon as the atlas is in.
        struct AtlasEntry
        {
            const char* imageList;
            bool loadPage;
        };

        static const AtlasEntry mAtlasesToLoad[];
        static const int mAtlasesToLoadCount;
        /// How much the bar's colour falls per frame of the outro.
        static constexpr int OUTRO_FADE_STEP = 32;

        Screen_Loading();

        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Sends the page view, builds the steps, reads the promotion suffixes and loads the layout.
        void enter() override;
        void exit() override;
        /// One step (until all are done), then the bar; after the last step only the widgets.
        void update(float dt, bool isTop) override;
        /// The layout in layers above 0, blended as premultiplied.
        void draw(int layer) override;
        /// On the root menu, once booted and with no transition running: MID_BackKeyOnRootScreen.
        void backKeyPressed() override;

        /// The bar's value: progress / total, limited to 0 .. 1.
        float getProgressFraction() const;
        int getProgress() const { return mProgress; }
        int getProgressTotal() const { return mProgressTotal; }
        int getLoadingAlpha() const { return mLoadingAlpha; }
        bool isFinished() const { return mFinished; }
        /// The index of the step the next update runs.
        int getStepIndex() const { return mStepIndex; }

    private:
        void _finishedLoadingWidgets(void* result);
        void _atlasLoaded(void* parameters);
        void _readPromotionSuffixes();
        void _leave();
        /// The layout's widgets take the fonts registered now, and the caption its text in the current language.
        void _refreshCaption();

        void _stepDatabase(void* record);
        void _stepAtlases(void* record);
        void _stepAchievements(void* record);
        void _stepNotifications(void* record);
        void _stepLanguage(void* record);
        void _stepFonts(void* record);
        void _stepFluidTextures(void* record);
        void _stepSounds(void* record);
        void _stepOutro(void* record);

        std::vector<Kelvane::SharedPtr<Kelvane::Callback>> mSteps;
        int mStepIndex = 0;
        int mProgress = 0;
        int mProgressTotal = 0;
        bool mFinished = false;
        int mCurrentAtlas = 0;
        bool mGotNumUpdateSteps = false;
        int mNumUpdateSteps = 0;
        bool mFontsReloaded = false;
        int mLoadingAlpha = 255;
        Kelvane::Widget_ProgressBar* mProgressBar = nullptr; ///< widget 1 of the layout, once it has loaded
    };
}
