// The menu's boot: the game's loading steps, one invocation per frame, the progress bar, the holiday loading
// picture and the hand-over to the menu.
#include <Pondle/Screens/Screen_MainMenu.h>

#include <algorithm>

#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/BootSteps.h>
#include <Pondle/Screens/FluidTextures.h>
#include <Pondle/Screens/Notification.h>
#include <Pondle/Screens/NotificationSingleton.h>

namespace Pondle
{
    namespace
    {
        const char* const kStandardKind = "standard";
        const char* const kStandardLayout = "/Pondle/Data/Notifications/Standard_Notification.xml";
        const char* const kBounceCurve = "/Pondle/Curves/zero_to_one_with_bounce.xml";
        const char* const kFadeCurve = "/Pondle/Curves/ease_in_out.xml";
        const float kBannerSpeed = 2.0f;
        const float kBootMusicVolume = 0.5f;
        const float kBootVoiceVolume = 1.0f;
        const float kBootSoundVolume = 2.0f;

        Screen_MainMenu::StepRecord& stepRecord(void* record)
        {
            // The pointer must be the StepRecord that _updateBoot() passes to invoke(); the cast
            // is unchecked.
            return *static_cast<Screen_MainMenu::StepRecord*>(record);
        }

        /// The holiday cross-fade's channel value for a progress `v`: 255 before it starts, 0 once complete.
        unsigned char fadeValue(float v)
        {
            if (v <= 0.0f)
                return 255;
            if (v >= 1.0f)
                return 0;
            // The cast to int drops the fraction, so 0.25 gives 255 - 63 = 192 and 0.5 gives 255 -
            // 127 = 128. The checks above keep the result inside a byte.
            return static_cast<unsigned char>(255 + static_cast<int>(v * -255.0f));
        }

        // Sets all four channels to one value, which fades a label under the menu's premultiplied
        // blending. A null widget or one that is not a label is ignored.
        void tint(Kelvane::Widget* widget, unsigned char value)
        {
            if (auto* label = dynamic_cast<Kelvane::Widget_Label*>(widget))
                label->mBGColor = Kelvane::Color(value, value, value, value);
        }
    }

    // The flag asks _atlasLoaded() to fetch the atlas texture as soon as the atlas has been read.
    // The number of entries also sets the progress total, so adding an atlas lengthens the bar.
    const Screen_MainMenu::AtlasEntry Screen_MainMenu::mAtlasesToLoad[] = {
        {"/Pondle/Textures/credits.imagelist", false},
        {"/Pondle/Textures/stars.imagelist", false},
        {"/Pondle/Textures/objects.imagelist", false},
        {"/Pondle/Textures/particles.imagelist", true},
        {"/Pondle/Textures/collectibles.imagelist", false},
        {"/Pondle/Textures/world_select_atlas.imagelist", false},
        {"/Pondle/Textures/achievements.imagelist", false},
        {"/Pondle/Textures/vexo_ui_atlas.imagelist", false},
        {"/Pondle/Textures/vexo_ui_atlas_in_game.imagelist", false},
    };
    const int Screen_MainMenu::mAtlasesToLoadCount =
        static_cast<int>(sizeof(Screen_MainMenu::mAtlasesToLoad) / sizeof(Screen_MainMenu::mAtlasesToLoad[0]));
    // These statics are shared by all instances of the screen. loadPropertyList() resets the atlas
    // index and the first-load flag, but not the two database upgrade values.
    int Screen_MainMenu::mCurrentAtlas = 0;
    int Screen_MainMenu::mNumUpdateSteps = 0;
    bool Screen_MainMenu::mGotNumUpdateSteps = false;
    bool Screen_MainMenu::mFirstLoadWidgets = false;
    int Screen_MainMenu::mLoadingAlpha = 255;

    void Screen_MainMenu::_queueBootSteps()
    {
        using Step = void (Screen_MainMenu::*)(void*);
        // The order matters: the database upgrade comes first because the event lookup in the
        // second step and the achievement load in the third read from the database afterwards. The
        // outro comes last since its end starts the menu.
        const Step steps[] = {&Screen_MainMenu::_updateDatabase,   &Screen_MainMenu::_loadAtlases,
                              &Screen_MainMenu::_loadAchievementsFromDB, &Screen_MainMenu::_loadAchievements,
                              &Screen_MainMenu::_loadFonts,        &Screen_MainMenu::_loadFluidTextures,
                              &Screen_MainMenu::_loadSounds,       &Screen_MainMenu::_loadOutro};
        mSteps.clear();
        for (Step step : steps)
            mSteps.push_back(Kelvane::CreateMemberCallbackPtr(*this, step));
        mCurrentStep = 0;
        mLoadingAlpha = 255;
        // Saved before the first step announces the database, because that message can replace the
        // current language with the player's stored choice.
        GameSettings::systemLanguage = Kelvane::TextManager::mCurrentLanguage;
    }

    void Screen_MainMenu::_updateBoot(float dt)
    {
        StepRecord record;
        // The record carries the running count into the step, which adds its own progress, and the
        // new total is copied back after the call. A step that leaves finished unset is invoked
        // again next frame.
        record.count = mStepsDone;
        mSteps[static_cast<std::size_t>(mCurrentStep)]->invoke(&record);
        mStepsDone = record.count;

        // The layout is read once, in the first step's first frame: the first-load build and the full build
        // then both work on the same widgets.
        if (mCurrentStep == 0 && !mLayoutRequested)
        {
            // The first step can take several frames, so this flag keeps the layout from being
            // requested again in each of them.
            mLayoutRequested = true;
            _buildUI();
            // The layout callback reads this flag to decide on the first-load build, so it may be
            // cleared only after _buildUI().
            mFirstLoadWidgets = false;
        }
        // The event table is queried during the atlas step, when the upgrade step before it has
        // finished.
        if (mCurrentStep == 1)
            GameSettings::mChristmasTheme = isTimebasedEvent("Christmas");
        if (GameSettings::mChristmasTheme)
            _showHolidayLoading();

        // The index moves on only when the step reports that it is done. After the last step
        // _finishBoot() sets mBootDone, which keeps update() from coming back here with an index
        // past the end of mSteps.
        if (record.finished && ++mCurrentStep == static_cast<int>(mSteps.size()))
            _finishBoot();

        // Steps other than the atlas loads add to the count too, so it can pass the total; 12 of 9
        // is clamped to a full bar.
        if (auto* bar = dynamic_cast<Kelvane::Widget_ProgressBar*>(mWidgetManager->getWidget(W_PROGRESS_BAR)))
            bar->updateValue(std::min(1.0f, std::max(0.0f, float(mStepsDone) / float(mProgressTotal))));
        // _finishBoot() may have set the length a few lines above, in which case the slide takes
        // its first step in this same frame.
        if (mSlideLength > 0.0f)
            _updateSlide(dt);
    }

    void Screen_MainMenu::_showHolidayLoading()
    {
        const float progress = float(mStepsDone) / float(mProgressTotal);
        if (mStepsDone < mProgressTotal)
        {
            // A picture created in this frame is not tinted yet; the cross-fade picks it up on the
            // next call.
            if (!_ensureHolidayPicture())
                return;
            // The two pictures fade in opposite directions. At a progress of 0.25 the loading
            // picture gets 192 and the holiday picture 64.
            tint(mWidgetManager->getWidget(W_LOADING_PICTURE), fadeValue(progress));
            tint(mWidgetManager->getWidget(W_HOLIDAY_PICTURE), fadeValue(1.0f - progress));
            return;
        }
        Kelvane::Widget* holiday = mWidgetManager->getWidget(W_HOLIDAY_PICTURE);
        if (mStepsDone != mProgressTotal || !holiday)
            return;
        for (int id : {W_LOADING_PICTURE, W_LOADING_OVERLAY})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(false);
        // Progress is exactly 1 here, so the holiday picture gets the full 255 while the pictures
        // it replaces are hidden.
        tint(holiday, fadeValue(1.0f - progress));
        _dressHolidayButton();
    }

    // The slide starts at the first-load offset, where the widgets already stand, and ends at the
    // offset that a later entry applies directly. Both offsets come from the layout build, so that
    // must have completed.
    void Screen_MainMenu::_finishBoot()
    {
        mBootDone = true;
        _goEnter();
        mSlideStart = Kelvane::Vector2(mFirstLoadOffset, 0.0f);
        mSlideEnd = Kelvane::Vector2(mSlideEndOffset, 0.0f);
        mSlideTime = 0.0f;
        mSlideLength = SLIDE_LENGTH;
        broadcastMessage(MID_NotifyGameLoaded);
    }

    // ---- the steps ----

    void Screen_MainMenu::_updateDatabase(void* record)
    {
        StepRecord& step = stepRecord(record);
        // The upgrade is spread over frames: until the helper returns true the step stays
        // unfinished, and the two statics keep its state between calls.
        if (!BootSteps::upgradeDatabase(mGotNumUpdateSteps, mNumUpdateSteps, step.count))
            return;
        broadcastMessage(MID_RequestSetupAssetManager);
        // This screen listens to this message itself and answers it on a first load by switching
        // to the stored language.
        broadcastMessage(MID_NotifyDatabaseReady);
        step.finished = true;
    }

    void Screen_MainMenu::_loadAtlases(void* record)
    {
        // The helper advances mCurrentAtlas and the count across frames and tells when the step is
        // over; the lambda gives it the path for an index.
        StepRecord& step = stepRecord(record);
        step.finished = BootSteps::loadAtlases(
            mCurrentAtlas, mAtlasesToLoadCount, [](int atlas) { return mAtlasesToLoad[atlas].path; },
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_MainMenu::_atlasLoaded), step.count);
    }

    void Screen_MainMenu::_atlasLoaded(void* parameters)
    {
        const auto* loaded = static_cast<const Kelvane::TextureAtlasLoadedCallbackParameters*>(parameters);
        if (!loaded || !loaded->texture)
            return;
        // Only entries flagged in the table cause a fetch. The returned texture is not kept here;
        // the request itself is the point.
        for (const AtlasEntry& entry : mAtlasesToLoad)
            if (entry.fetchTexture && loaded->path == entry.path)
                Kelvane::TextureManager::getManager()->getTexture(loaded->texture->getFileName());
    }

    void Screen_MainMenu::_loadAchievementsFromDB(void* record)
    {
        StepRecord& step = stepRecord(record);
        BootSteps::loadAchievements();
        ++step.count;
        step.finished = true;
    }

    void Screen_MainMenu::_loadAchievements(void* record)
    {
        StepRecord& step = stepRecord(record);
        NotificationSingleton* overlay = NotificationSingleton::getInstancePtr();
        overlay->install();
        // Cleared before the banner is added, so a repeated boot does not pile up notifications
        // from the one before.
        overlay->clearNotifications();
        // Only the plain banner: it grows from nothing with a bounce while its colours ramp up.
        Notification::NotificationTransitionBehavior popUp;
        Kelvane::CurveManager* curves = Kelvane::CurveManager::getManager();
        curves->getCurve(&popUp.xScaleCurve, kBounceCurve, Kelvane::SharedPtr<Kelvane::Callback>());
        curves->getCurve(&popUp.yScaleCurve, kBounceCurve, Kelvane::SharedPtr<Kelvane::Callback>());
        curves->getCurve(&popUp.colorCurve, kFadeCurve, Kelvane::SharedPtr<Kelvane::Callback>());
        popUp.startPosition = Kelvane::Vector2(0.0f, 0.0f);
        popUp.baseScale = Kelvane::Vector2(1.0f, 1.0f);
        popUp.backgroundColor = Kelvane::Color(255, 255, 255, 255);
        popUp.textColor = Kelvane::Color(255, 255, 255, 255);
        // Computed once the curves are in place, and before popUp is copied into the banner; later
        // changes to popUp would not reach it.
        popUp.calcTransitionLength();
        auto* banner = new Notification();
        banner->buildUI(kStandardLayout);
        banner->mInBehavior = popUp;
        banner->mSpeed = kBannerSpeed;
        // The banner is handed over as a raw pointer under its kind, fully set up by then; this
        // method does not touch it again.
        overlay->addNotification(kStandardKind, banner);
        ++step.count;
        step.finished = true;
    }

    void Screen_MainMenu::_loadFonts(void* record)
    {
        StepRecord& step = stepRecord(record);
        GameFonts::reloadGameFonts();
        ++step.count;
        step.finished = true;
    }

    void Screen_MainMenu::_loadFluidTextures(void* record)
    {
        StepRecord& step = stepRecord(record);
        FluidTextures::loadFluidTextures();
        ++step.count;
        step.finished = true;
    }

    void Screen_MainMenu::_loadSounds(void* record)
    {
        StepRecord& step = stepRecord(record);
        BootSteps::startSounds();
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        // Starting volumes for the boot. _applyAudioSettings() replaces each of them at the end of
        // the boot if the matching switch has a stored row.
        sound->setMusicVolume(kBootMusicVolume);
        sound->setVoiceVolume(kBootVoiceVolume);
        sound->setSoundVolume(kBootSoundVolume);
        ++step.count;
        step.finished = true;
    }

    // Counts the alpha down by one step per frame and adds nothing to the progress count.
    void Screen_MainMenu::_loadOutro(void* record)
    {
        StepRecord& step = stepRecord(record);
        const int alpha = mLoadingAlpha;
        mLoadingAlpha = std::max(0, alpha - OUTRO_FADE_STEP);
        BootSteps::startVoiceLines();
        // Tests the value from before the subtraction, so the step ends one frame after the alpha
        // reaches 0. With a step of 50 it runs 255, 205, 155, 105, 55, 5, 0 and finishes on the
        // seventh call.
        step.finished = alpha == 0;
    }
}
