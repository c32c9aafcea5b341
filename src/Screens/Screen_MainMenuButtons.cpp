// The menu once it is up: the entry that applies the stored audio switches and checks for voice-over content,
// the per-frame work, the buttons and the messages the menu answers.
#include <Pondle/Screens/Screen_MainMenu.h>

#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Screens/HubQueries.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const char* const kFromLocation = "screen_main_menu";
        // Devices above this class can hold the voice-over packs.
        const int kVoiceOverDeviceClass = 128;
        const float kMenuSoundVolume = 1.0f;
        const float kMenuMusicVolume = 0.5f;
        const float kMenuVoiceVolume = 2.0f;
        const int kSocialPage = 0;
        const int kMicroBlogPage = 1;

        bool voiceOverDevice()
        {
            // The comparison is strict: a device of class 128 itself does not qualify.
            return Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass > kVoiceOverDeviceClass;
        }

        int intOf(const Kelvane::Message& message, const char* key, int fallback)
        {
            // A message without the key gives the fallback, so callers need not check for it
            // first.
            const Kelvane::Property* value = message.mProperties.getValueForKey(key);
            return value ? value->asInt() : fallback;
        }

        std::string textOf(const Kelvane::Message& message, const char* key)
        {
            const Kelvane::Property* value = message.mProperties.getValueForKey(key);
            return value ? value->asString() : std::string();
        }

        void navigation(const std::string& button)
        {
            AnalyticsEvents::send(AnalyticsEvents::navigationAction(button, kFromLocation));
        }

        /// Applies the Settings switch `name` when it has a row: `apply` gets its value; false without a row.
        template <typename Apply>
        bool applySwitch(const char* name, Apply apply)
        {
            int value = 0;
            // Without a row, apply is not called, so volumes and flags stay as the caller left
            // them. Any value other than 0 counts as on.
            if (!HubQueries::settingValue(name, value))
                return false;
            apply(value != 0);
            return true;
        }

        /// Commits the queued developer screen behind the game's usual fade.
        void commitWithFade()
        {
            // The screen change must have been queued before this call; nothing is pushed here.
            Kelvane::PropertyList transition;
            transition.setValueForKey(Kelvane::Transition::tk_pauseLength,
                                      Kelvane::Property(PondleConstants::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
            Kelvane::ScreenManager::commitScreenChanges(ScreenSettings::TRANSITION_FADE,
                                                        PondleConstants::DEFAULT_TRANSITION_FADE_LENGTH, transition);
        }
    }

    // ---- the menu entry ----

    void Screen_MainMenu::_goEnter()
    {
        // The loading caption and the bar belong to the boot: the menu keeps only the picture behind them.
        for (int id : {W_LOADING_OVERLAY, W_PROGRESS_BAR})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(false);
        // Runs on both ways into the menu, after a boot and on a later entry, so fonts and audio
        // settings are refreshed each time.
        mWidgetManager->reloadFonts();
        _applyAudioSettings();
        Kelvane::AchievementManager::getInstancePtr()->sendAchievementsToPlatform();
        _checkVoiceOver();
    }

    // The music, voice and subtitle flags are set to on first, so a missing row means on. The
    // sound flag has no such default and keeps its current value. Volumes change only when a row
    // exists, so the boot's levels can stay in force.
    void Screen_MainMenu::_applyAudioSettings()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        applySwitch("AudioOn", [sound](bool on) {
            // Switching off sets the volume to 0 and does not stop playback.
            sound->setSoundVolume(on ? kMenuSoundVolume : 0.0f);
            GameSettings::soundOn = on;
        });
        GameSettings::musicOn = true;
        applySwitch("MusicOn", [sound](bool on) {
            sound->setMusicVolume(on ? kMenuMusicVolume : 0.0f);
            GameSettings::musicOn = on;
        });
        GameSettings::voiceOn = true;
        applySwitch("VoiceOn", [sound](bool on) {
            sound->setVoiceVolume(on ? kMenuVoiceVolume : 0.0f);
            GameSettings::voiceOn = on;
        });
        GameSettings::subtitlesOn = true;
        applySwitch("SubtitlesOn", [](bool on) { GameSettings::subtitlesOn = on; });
    }

    // On capable devices, Language(0) stops any voice-over download, while another supported
    // language starts a connection test. The catalogue is requested later, in
    // _answerConnectionTest(), and only over wifi. An unsupported language does nothing further.
    void Screen_MainMenu::_checkVoiceOver()
    {
        if (!voiceOverDevice())
            return;
        GameSettings::checkForVANTVO = false;
        Kelvane::Language language = Kelvane::TextManager::mCurrentLanguage;
        if (language == Kelvane::Language(0))
            broadcastMessage(MID_RequestStopVoiceOverDownload);
        else if (GameSettings::languageIsSupported(language))
            broadcastMessage(MID_RequestConnectionTest);
    }

    // ---- the menu's frame ----

    void Screen_MainMenu::_updateMenu(float dt)
    {
        // Sign-in, the catalogue check and the currency set-up run once per screen object, on the
        // first menu frame and not during the boot.
        if (!mSignInSent)
        {
            mSignInSent = true;
            if (PondleGame* game = PondleGame::getInstance())
                game->authenticatePlayerWithPlatform();
            broadcastMessage(MID_RequestAssetCatalogCheck);
            GameSettings::currency.init();
        }
        // Widgets are updated here but not in _updateBoot(), so their own updates begin once the
        // menu is up.
        mWidgetManager->update(dt);
        if (GameSettings::mChristmasTheme)
        {
            if (_ensureHolidayPicture())
            {
                Kelvane::Widget* picture = mWidgetManager->getWidget(W_LOADING_PICTURE);
                // The holiday picture is added after the home positions were recorded, so the
                // slide does not move it. It copies the loading picture's position instead; as
                // this happens before the slide step below, it trails by one frame and catches up
                // once the slide has ended.
                if (picture)
                    mWidgetManager->getWidget(W_HOLIDAY_PICTURE)->setLocalPosition2D(picture->getLocalPosition2D());
                _dressHolidayButton();
            }
            else
            {
                // Reached on the frame that creates the holiday picture, or when it cannot be
                // created. The loading picture is hidden but still moves with the slide, so it can
                // keep serving as the position to follow.
                for (int id : {W_LOADING_PICTURE, W_LOADING_OVERLAY})
                    if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                        widget->setVisible(false);
            }
        }
        // The button slide must wait for the main one, because _offsetWidgets() puts the buttons
        // back at their starting y on each step. It runs only after a first load, since other
        // entries leave the buttons at rest.
        if (mSlideLength > 0.0f)
            _updateSlide(dt);
        else if (mFirstLoad && mSlideFinished)
            _updateButtonSlide(dt);
    }

    // ---- the buttons ----

    void Screen_MainMenu::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        switch (widgetId)
        {
        case W_PLAY:
            GameSettings::isFennick = true;
            Kelvane::SoundManager::getInstancePtr()->playMusicFromGroup(0, false);
            ScreenSettings::goHub(true, Kelvane::PropertyList());
            return;
        case W_REFERRAL_STORE:
            navigation("referral_store");
            // The voice-over check sends the same connection request, so this flag marks that the
            // answer should also open the store. It is set before the request goes out, in case
            // the answer arrives at once.
            mReferralPending = true;
            broadcastMessage(MID_RequestConnectionTest);
            return;
        case W_SETTINGS:
            ScreenSettings::goSettings(true, Kelvane::PropertyList());
            // The stored date is cleared before the catalogue check is requested, so the check
            // does not see the old one.
            HubQueries::setPlayerEventValue("DateOfNextVANTCheck", 0);
            broadcastMessage(MID_RequestAssetCatalogCheck);
            broadcastMessage(MID_RequestDownloadAvailability);
            return;
        case W_SOCIAL_PAGE:
            navigation("facebook");
            broadcastMessage(MID_RequestOpenPage, "URLName", Kelvane::Property(kSocialPage));
            return;
        case W_MICRO_BLOG_PAGE:
            navigation("twitter");
            broadcastMessage(MID_RequestOpenPage, "URLName", Kelvane::Property(kMicroBlogPage));
            return;
        case W_ANIMATION_TEST:
        {
            // Unlike the achievements test, which is pushed on top of the menu, this one empties
            // the stack first, so the menu is gone once the change is committed.
            Kelvane::ScreenManager::popAllScreens();
            Kelvane::PropertyList properties;
            properties.setValueForKey("CameraSize", Kelvane::Property(Kelvane::Vector2(64.0f, 96.0f)));
            properties.setValueForKey("CameraPos", Kelvane::Property(Kelvane::Vector2(0.0f, 0.0f)));
            Kelvane::ScreenManager::pushScreen(ST_ANIMATION_TEST, properties);
            commitWithFade();
            return;
        }
        case W_ACHIEVEMENTS_TEST:
            Kelvane::ScreenManager::pushScreen(ST_ACHIEVEMENTS_TEST, Kelvane::PropertyList());
            commitWithFade();
            return;
        default:
            return;
        }
    }

    // ---- the messages ----

    bool Screen_MainMenu::messageRx(const Kelvane::Message& message)
    {
        // Messages handled here return true, even the push registration, which needs no action.
        // The database message returns false although the menu acts on it, the same answer as for
        // a message it does not know.
        switch (message.mID)
        {
        case MID_NotifyBuildInfo:
            _showBuildInfo(message);
            return true;
        case MID_NotifyPlayerAuthenticated:
            broadcastMessage(MID_RequestRegisterPush);
            return true;
        case MID_NotifyPushRegistered:
            return true;
        case MID_NotifyDatabaseReady:
            // The stored language is applied only during a first load; a later database message
            // leaves the current language alone.
            if (mFirstLoad)
                _loadPreferredLanguage();
            return false;
        case MID_NotifyConnectionTest:
            _answerConnectionTest(message);
            return true;
        default:
            return false;
        }
    }

    void Screen_MainMenu::_loadPreferredLanguage()
    {
        // -1 stands for no stored choice, in which case the language found at start-up stays.
        if (SaveKeys::getEventValue(PondleConstants::PDE_PreferredLanguage, -1) == -1)
            return;
        Kelvane::Language language = Kelvane::TextManager::mCurrentLanguage;
        const std::string name = SaveKeys::getEventString(PondleConstants::PDE_PreferredLanguage, std::string());
        // An unknown name or the language already in use ends here, which spares a needless reload
        // of texts and fonts.
        if (!Kelvane::TextManager::stringToLanguage(name, language) || language == Kelvane::TextManager::mCurrentLanguage)
            return;
        // The language must change before the two reloads, because they are meant to pick up the
        // new one.
        Kelvane::TextManager::mCurrentLanguage = language;
        broadcastMessage(MID_RequestReloadLocalization);
        GameFonts::reloadGameFonts();
    }

    // Answers the version request that _fullBuild() sends, or any other sender's, with a dialogue
    // that has the build as its header and three lines below it: version, chapter count and
    // database version.
    void Screen_MainMenu::_showBuildInfo(const Kelvane::Message& message)
    {
        // Counts the level packs of one storyline with a positive ID, so rows with ID 0 or below
        // are left out.
        const int chapters = Kelvane::DatabaseManager::numResults(
            PondleGame::SAVE_DATABASE_KEY, "ID", "LevelPackInfo", "ID > 0 AND IsLevelPack = 1 AND Storyline = ?",
            {Kelvane::DatabaseValue(static_cast<int>(PondleConstants::ST_Pondle))});
        int databaseVersion = -1;
        // The result is not checked, so the variable needs its -1 beforehand to have something to
        // show if the setting has no row.
        HubQueries::settingValue("DatabaseVersion", databaseVersion);
        Kelvane::PropertyList dialogue;
        dialogue.setValueForKey("DialogueType", Kelvane::Property(0));
        dialogue.setValueForKey("Header", Kelvane::Property(textOf(message, "buildInfo")));
        dialogue.setValueForKey("Body", Kelvane::Property(textOf(message, "version") + "\n" + std::to_string(chapters) +
                                                          " Gullo Chapters\nDB Version: " +
                                                          std::to_string(databaseVersion)));
        ScreenSettings::goDialogue(dialogue);
    }

    // One answer can serve two askers: it requests the voice-over catalogue on a capable device
    // and also settles a pending store press. Only the value 1 counts as wifi; a message without
    // the property is taken as not connected.
    void Screen_MainMenu::_answerConnectionTest(const Kelvane::Message& message)
    {
        const bool wifi = intOf(message, "IsConnectedToWifi", 0) == 1;
        if (wifi && voiceOverDevice())
            broadcastMessage(MID_RequestVoiceOverCatalog);
        if (mReferralPending)
        {
            if (wifi)
            {
                broadcastMessage(MID_RequestReferralStore);
            }
            else
            {
                Kelvane::PropertyList dialogue;
                dialogue.setValueForKey("DialogueType", Kelvane::Property(0));
                dialogue.setValueForKey("Header", Kelvane::Property(Kelvane::TextManager::getString("WHOOPS")));
                dialogue.setValueForKey("Body", Kelvane::Property(Kelvane::TextManager::getString("ERROR_NETWORK")));
                // The ID lets the dialogue's outcome be told apart from that of other dialogues.
                dialogue.setValueForKey("ID", Kelvane::Property(NETWORK_ERROR_DIALOGUE));
                Kelvane::ScreenManager::pushScreen(ST_DIALOGUE, dialogue);
                Kelvane::ScreenManager::commitScreenChanges();
            }
        }
        // Cleared whatever the result, so a later voice-over test does not open the store or show
        // the network error again. The first answer after the press settles it.
        mReferralPending = false;
    }
}
