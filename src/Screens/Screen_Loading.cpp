/*
 * Boots the game one step per frame. enter() fills a list of callbacks, and update() invokes the
 * one at mStepIndex with a StepRecord until that step sets done, then moves to the next. The
 * progress count travels through the record, while what a step must remember between frames, such
 * as the current atlas or the bar's alpha, stays in the screen's fields. The order of the list
 * matters: the database step precedes the steps that read saved values, and the language step
 * precedes the fonts. When the list is used up, _leave() picks the next screen and later updates
 * only run the widgets.
 */
#include <Pondle/Screens/Screen_Loading.h>

#include <GLES/gl.h>

#include <algorithm>

#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Screens/BootSteps.h>
#include <Pondle/Screens/FluidTextures.h>
#include <Pondle/Screens/NotificationSingleton.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/VoiceController.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "PQX";
        const int kSaveKey = PondleGame::SAVE_DATABASE_KEY;
        const int kProgressBar = 1;
        const int kCaption = 3;

        // The callbacks take a void pointer, and update() passes the address of a StepRecord on
        // its own stack. A step must therefore not keep the reference after it returns.
        Screen_Loading::StepRecord& stepRecord(void* record)
        {
            return *static_cast<Screen_Loading::StepRecord*>(record);
        }

        /// Moves a language chosen in an old version, kept as an index in Settings, into PlayerData.
        void moveOldLanguagePreference()
        {
            using namespace PondleConstants;
            const std::string value = SettingsColumns[SC_Value];
            const std::string where = std::string(SettingsColumns[SC_Name]) + " = ?";
            const Kelvane::DatabaseValue name{std::string(PlayerDataEventNames[PDE_PreferredLanguage])};
            bool found = false;
            int index = -1;
            {
                // The block ends the iterator's life before the code below writes to and deletes
                // from the same database.
                Kelvane::DatabaseIterator row(kSaveKey, value, "Settings", where, {name});
                if (row.next())
                {
                    found = true;
                    index = row.getIntAtIndex(0);
                }
            }
            // Without an old row there is nothing to move or delete, which is the case on each run
            // after the move.
            if (!found)
                return;
            // An index of -1 means that no language was chosen: nothing is written to PlayerData,
            // but the old row is still deleted below.
            if (index != -1)
            {
                // Guards the array access below. With 10 languages, 0 to 9 pass, while 10 or -2 is
                // logged and replaced by 0.
                if (index < 0 || index >= GameSettings::mLanguageCount)
                {
                    Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN,
                                            "stored language index %d is not a language; English instead\n", index);
                    index = 0;
                }
                SaveKeys::setEvent(PDE_PreferredLanguage, 0,
                                   Kelvane::TextManager::languageToString(GameSettings::mLanguageList[index]));
            }
            // Deleting the row makes the move happen once. If it stayed, the next boot would write
            // the old index over a language chosen since.
            Kelvane::DatabaseManager::deleteEntry(kSaveKey, "Settings", where, Kelvane::DatabaseValues{name});
        }
    }

    // The atlases are loaded in this order. _atlasLoaded compares these paths with the path it is
    // told, so they have to match it exactly. A new entry also raises the progress total, through
    // the count below.
    const Screen_Loading::AtlasEntry Screen_Loading::mAtlasesToLoad[] = {
        {"/Pondle/Textures/ui_atlas.imagelist", false},
        {"/Pondle/Textures/credits.imagelist", false},
        {"/Pondle/Textures/stars.imagelist", false},
        {"/Pondle/Textures/objects.imagelist", false},
        {"/Pondle/Textures/particles.imagelist", true},
        {"/Pondle/Textures/Languages.imagelist", false},
        {"/Pondle/Textures/MainMenu_Hub_atlas.imagelist", false},
        {"/Pondle/Textures/collectibles.imagelist", false},
        {"/Pondle/Textures/world_select_atlas.imagelist", false},
        {"/Pondle/Textures/achievements.imagelist", false},
        {"/Pondle/Textures/bonus_tutorial.imagelist", false},
    };
    // The header declares the array without a size, so the count can only be worked out here,
    // after the definition.
    const int Screen_Loading::mAtlasesToLoadCount =
        static_cast<int>(sizeof(Screen_Loading::mAtlasesToLoad) / sizeof(Screen_Loading::mAtlasesToLoad[0]));

    Screen_Loading::Screen_Loading() : RWScreen(ST_LOADING), Kelvane::MessageReceiver(Kelvane::MC_Game)
    {
    }

    void Screen_Loading::loadPropertyList(const Kelvane::PropertyList&)
    {
        Kelvane::Logger::printf("Screen_Loading", Kelvane::Logger::DEBUG, "[Screen_Loading] loadPropertyList.\n");
    }

    void Screen_Loading::enter()
    {
        AnalyticsEvents::send(AnalyticsEvents::anonymousPageView("screen_loading"));
        Kelvane::CurveManager::getManager()->loadCurveCollection("/Pondle/Curves/GameCurves.bin",
                                                                 Kelvane::SharedPtr<Kelvane::Callback>());
        mStepIndex = 0;
        mLoadingAlpha = 255;
        using Step = void (Screen_Loading::*)(void*);
        // This is the run order. _stepLanguage has to come before _stepFonts, which skips its own
        // reload if the language step has already done one. _stepOutro has to stay last, because
        // the end of the last step leaves the screen.
        const Step steps[] = {&Screen_Loading::_stepDatabase,      &Screen_Loading::_stepAtlases,
                              &Screen_Loading::_stepAchievements,  &Screen_Loading::_stepNotifications,
                              &Screen_Loading::_stepLanguage,      &Screen_Loading::_stepFonts,
                              &Screen_Loading::_stepFluidTextures, &Screen_Loading::_stepSounds,
                              &Screen_Loading::_stepOutro};
        mSteps.clear();
        for (Step step : steps)
            mSteps.push_back(Kelvane::CreateMemberCallbackPtr(*this, step));
        _readPromotionSuffixes();
        // Kept now because _stepLanguage may replace mCurrentLanguage with the player's choice.
        GameSettings::systemLanguage = Kelvane::TextManager::mCurrentLanguage;
        // 9 steps and 11 atlases make a total of 20 units.
        mProgressTotal = static_cast<int>(mSteps.size()) + mAtlasesToLoadCount;
        // The caption is drawn from the first frame: the fonts of the system's language come before the layout
        // (the fonts step loads them again for the player's language).
        if (!Kelvane::FontManager::getInstancePtr()->getFont(GameFonts::OUTLINED))
            GameFonts::reloadGameFonts();
        Kelvane::WidgetHelper::loadWidgetsXML("/Pondle/Data/SN_Loading.xml", mWidgetManager,
                                              Kelvane::CreateMemberCallbackPtr(*this, &Screen_Loading::_finishedLoadingWidgets));
    }

    // If the layout fails, mProgressBar stays null. update() then skips the bar and the caption
    // but still runs the steps, so the boot does not depend on the layout.
    void Screen_Loading::_finishedLoadingWidgets(void* result)
    {
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        Kelvane::Logger::printf("Screen_Loading", Kelvane::Logger::DEBUG, "[Screen_Loading] finishedLoadingWidgets\n");
        mProgressBar = dynamic_cast<Kelvane::Widget_ProgressBar*>(mWidgetManager->getWidget(kProgressBar));
    }

    // A suffix that is missing or saved empty leaves the value in GameSettings as it was.
    void Screen_Loading::_readPromotionSuffixes()
    {
        const std::string promotion = SaveKeys::getEventString(PondleConstants::PDE_PromotionSuffix, std::string());
        if (!promotion.empty())
            GameSettings::promotionSuffix = promotion;
        const std::string theme = SaveKeys::getEventString(PondleConstants::PDE_ThemeSuffix, std::string());
        if (!theme.empty())
            GameSettings::themeSuffix = theme;
    }

    void Screen_Loading::exit()
    {
    }

    // 5 of 20 units gives 0.25 and 23 of 20 is cut to 1. A total of 0, as before enter(), gives 0
    // instead of a division by zero.
    float Screen_Loading::getProgressFraction() const
    {
        const float fraction = mProgressTotal > 0 ? static_cast<float>(mProgress) / static_cast<float>(mProgressTotal) : 0.0f;
        return fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;
    }

    void Screen_Loading::update(float dt, bool)
    {
        // Once finished, mStepIndex equals the size of mSteps, so going on would index past its
        // end.
        if (mFinished)
        {
            mWidgetManager->update(dt);
            return;
        }
        // A fresh record each frame starts with done false, so a step has to set it in the very
        // call that finishes it. The progress is copied in and back out, since the steps change
        // only the record.
        StepRecord record;
        record.progress = mProgress;
        mSteps[static_cast<std::size_t>(mStepIndex)]->invoke(&record);
        mProgress = record.progress;
        // The index moves on only when the step is done; otherwise the same step runs again next
        // frame. After the ninth step it goes from 8 to 9, which equals the size and ends the
        // boot.
        if (record.done && ++mStepIndex == static_cast<int>(mSteps.size()))
        {
            mFinished = true;
            _leave();
            // Sent after _leave(), so the next screen has already been asked for when the
            // receivers hear that the game is loaded.
            broadcastMessage(MID_NotifyGameLoaded);
        }
        if (mProgressBar)
        {
            mProgressBar->setVisible(true);
            mProgressBar->updateValue(getProgressFraction());
            const unsigned char alpha = static_cast<unsigned char>(mLoadingAlpha);
            // The alpha goes into all four channels because draw() blends with GL_ONE, which
            // expects colours already multiplied by their alpha. Lowering the alpha alone would
            // not dim the bar's own colour.
            mProgressBar->mColor = Kelvane::Color(alpha, alpha, alpha, alpha);
            // The caption fades out with the bar.
            if (auto* caption = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(kCaption)))
                caption->mTextColor = Kelvane::Color(alpha, alpha, alpha, alpha);
        }
    }

    void Screen_Loading::draw(int layer)
    {
        if (layer == 0)
            return;
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _drawWidgets();
    }

    void Screen_Loading::backKeyPressed()
    {
        // The test is on the screen at the top of the stack, not on this one: the key counts only
        // while the main menu is on top. An empty stack gives null and is ignored.
        const Kelvane::GameScreen* top = Kelvane::ScreenManager::peekTop();
        if (top && top->mName == ST_MAIN_MENU && mFinished && !Kelvane::ScreenManager::isTransitioning())
            broadcastMessage(MID_BackKeyOnRootScreen);
    }

    void Screen_Loading::_leave()
    {
        // A missing value reads as 0 and leads to the age gate below. A stored value above 0 skips
        // that screen: the gate is applied from what is saved and the main menu follows.
        if (SaveKeys::getEventValue(PondleConstants::PDE_EDOB, 0) > 0)
        {
            broadcastMessage(MID_RequestApplyAgeGate);
            ScreenSettings::goMainMenu(true);
            return;
        }
        Kelvane::PropertyList properties;
        properties.setValueForKey("BootSet", Kelvane::Property(1));
        Kelvane::ScreenManager::pushScreen(ST_AGE_GATE, properties);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    // ---- the steps ----

    void Screen_Loading::_stepDatabase(void* record)
    {
        StepRecord& step = stepRecord(record);
        // False means that the upgrade needs more frames. The step then returns without done and
        // is called again, with the two members carrying the upgrade's state across frames. The
        // messages below go out once, when the upgrade is through, so their receivers can rely on
        // the database.
        if (!BootSteps::upgradeDatabase(mGotNumUpdateSteps, mNumUpdateSteps, step.progress))
            return;
        broadcastMessage(MID_RequestSetupAssetManager);
        broadcastMessage(MID_NotifyDatabaseReady);
        broadcastMessage(MID_RequestApplyAgeGate);
        step.done = true;
    }

    void Screen_Loading::_stepAtlases(void* record)
    {
        StepRecord& step = stepRecord(record);
        // mCurrentAtlas keeps the place in the table between frames, and the step lasts until
        // loadAtlases returns true. The lambda turns an index into a path and needs no capture
        // because the table is static.
        step.done = BootSteps::loadAtlases(
            mCurrentAtlas, mAtlasesToLoadCount, [](int atlas) { return mAtlasesToLoad[atlas].imageList; },
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_Loading::_atlasLoaded), step.progress);
    }

    void Screen_Loading::_atlasLoaded(void* parameters)
    {
        const auto* loaded = static_cast<const Kelvane::TextureAtlasLoadedCallbackParameters*>(parameters);
        // Only entries marked loadPage pass, which is the particles atlas alone. The texture that
        // getTexture returns is dropped, as the call is made just to have the page requested
        // early. An atlas that arrives without a texture is skipped.
        for (const AtlasEntry& entry : mAtlasesToLoad)
            if (entry.loadPage && loaded->path == entry.imageList && loaded->texture)
                Kelvane::TextureManager::getManager()->getTexture(loaded->texture->getFileName());
    }

    void Screen_Loading::_stepAchievements(void* record)
    {
        StepRecord& step = stepRecord(record);
        BootSteps::loadAchievements();
        ++step.progress;
        step.done = true;
    }

    void Screen_Loading::_stepNotifications(void* record)
    {
        StepRecord& step = stepRecord(record);
        // The overlay is installed before the fonts step, which calls reloadFont() on this same
        // instance.
        NotificationSingleton* overlay = NotificationSingleton::getInstancePtr();
        overlay->install();
        overlay->registerBootKinds();
        ++step.progress;
        step.done = true;
    }

    void Screen_Loading::_stepLanguage(void* record)
    {
        StepRecord& step = stepRecord(record);
        moveOldLanguagePreference();
        // The default of -1 stands for no saved preference, and the system's language then stays.
        if (SaveKeys::getEventValue(PondleConstants::PDE_PreferredLanguage, -1) != -1)
        {
            Kelvane::Language language = Kelvane::UNKNOWN_LANGUAGE;
            const std::string name = SaveKeys::getEventString(PondleConstants::PDE_PreferredLanguage, std::string());
            // A name that stringToLanguage does not know leaves the current language in place. If
            // the saved language is already current, nothing is reloaded here and the fonts are
            // left to _stepFonts.
            if (Kelvane::TextManager::stringToLanguage(name, language) && language != Kelvane::TextManager::mCurrentLanguage)
            {
                // The language is set first because the texts and fonts reloaded next depend on
                // it. The caption comes last, as it needs both the new strings and the new fonts.
                Kelvane::TextManager::mCurrentLanguage = language;
                broadcastMessage(MID_RequestReloadLocalization);
                GameFonts::reloadGameFonts();
                mFontsReloaded = true;
                _refreshCaption();
            }
        }
        ++step.progress;
        step.done = true;
    }

    void Screen_Loading::_refreshCaption()
    {
        // A reload of the fonts frees the fonts the layout's widgets draw with.
        mWidgetManager->reloadFonts();
        if (auto* caption = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(kCaption)))
            caption->setText(Kelvane::TextManager::getString("LOADING"));
    }

    void Screen_Loading::_stepFonts(void* record)
    {
        StepRecord& step = stepRecord(record);
        // The flag saves a second reload when the language step has just done one. The overlay and
        // the caption are refreshed in both cases, since the language step does not touch the
        // overlay's font.
        if (!mFontsReloaded)
            GameFonts::reloadGameFonts();
        NotificationSingleton::getInstancePtr()->reloadFont();
        _refreshCaption();
        ++step.progress;
        step.done = true;
    }

    void Screen_Loading::_stepFluidTextures(void* record)
    {
        StepRecord& step = stepRecord(record);
        FluidTextures::loadFluidTextures();
        ++step.progress;
        step.done = true;
    }

    void Screen_Loading::_stepSounds(void* record)
    {
        StepRecord& step = stepRecord(record);
        BootSteps::startSounds();
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        sound->setMusicVolume(PondleConstants::MUSIC_VOL);
        sound->setSoundVolume(PondleConstants::SFX_VOL);
        sound->setVoiceVolume(PondleConstants::VOICE_VOL);
        ++step.progress;
        step.done = true;
    }

    // Fades by 32 a frame: 255, 223 and so on down to 31, then 0 after the eighth call, where max
    // stops it from going negative. The ninth call finds 0, starts the voice lines and ends the
    // step, so the bar has had a frame at full fade before the screen leaves. It adds no progress.
    void Screen_Loading::_stepOutro(void* record)
    {
        StepRecord& step = stepRecord(record);
        if (mLoadingAlpha == 0)
        {
            BootSteps::startVoiceLines();
            step.done = true;
            return;
        }
        mLoadingAlpha = std::max(mLoadingAlpha - OUTRO_FADE_STEP, 0);
    }
}
