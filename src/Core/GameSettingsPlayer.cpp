/*
 * Reads and writes the player's stored preferences through SaveKeys, and applies the language and
 * the sound switches to the running engine. Yes/no choices are stored as 1 or 0. A language change
 * goes through setCurrentLanguage, which updates the text manager, broadcasts a message so that
 * listeners can reload, and stores the choice. The sound flags and volumes are taken from the
 * stored switches once the sound manager has initialised.
 */
#include <Pondle/Core/GameSettings.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>

#include <Pondle/Core/SaveKeys.h>

namespace Pondle
{
    using namespace PondleConstants;

    namespace
    {
        const int kReloadLocalizationMessageID = 1081;
        const int kLocalizedVoiceFolderMessageID = 1121;
        const char* kSoundList = "/Pondle/Audio/sounds.xml";
        const unsigned kSoundSampleRate = 16000;

        void broadcast(int id)
        {
            Kelvane::BroadcastManager::getInstancePtr()->messageTx(Kelvane::Message(Kelvane::MC_Game, id));
        }

        /// Applies one stored switch to its volume and flag; a missing row leaves the volume as the sound manager
        /// set it and the flag on.
        void applySoundSwitch(SettingName name, bool& flag, void (Kelvane::SoundManager::*setVolume)(float))
        {
            flag = true;
            if (!SaveKeys::hasSetting(name))
                return;
            // The volume is all or nothing: a stored 0 gives 0.0 and any other number gives 1.0.
            flag = SaveKeys::getSetting(name, 1) != 0;
            (Kelvane::SoundManager::getInstancePtr()->*setVolume)(flag ? 1.0f : 0.0f);
        }
    }

    bool GameSettings::getCloudSyncSetting()
    {
        return SaveKeys::getSetting(SN_CloudSync, 0) != 0;
    }

    void GameSettings::setCloudSyncSetting(bool on)
    {
        SaveKeys::setSetting(SN_CloudSync, on ? 1 : 0);
    }

    bool GameSettings::hasPromptedForCloudSync()
    {
        return SaveKeys::getEventValue(PDE_CloudSyncPrompted, 0) != 0;
    }

    void GameSettings::setPromptedForCloudSync(bool prompted)
    {
        SaveKeys::setEventValue(PDE_CloudSyncPrompted, prompted ? 1 : 0);
    }

    bool GameSettings::languageIsSupported(Kelvane::Language& language)
    {
        for (int i = 0; i < mLanguageCount; ++i)
        {
            if (mLanguageList[i] == language)
                return true;
        }
        return false;
    }

    void GameSettings::nextLanguage()
    {
        // Index 0 stays in use when the current language is not in the list. Otherwise the modulo
        // wraps past the end: of three languages, index 2 is followed by (2 + 1) % 3 = 0.
        int next = 0;
        for (int i = 0; i < mLanguageCount; ++i)
        {
            if (mLanguageList[i] == Kelvane::TextManager::mCurrentLanguage)
            {
                next = (i + 1) % mLanguageCount;
                break;
            }
        }
        const Kelvane::Language language = mLanguageList[next];
        Kelvane::Logger::printf("GameSettings", Kelvane::Logger::INFO, "Country Code:%s\n",
                                Kelvane::TextManager::getISOCodeForLanguage(language).c_str());
        setCurrentLanguage(language);
    }

    void GameSettings::setCurrentLanguage(Kelvane::Language language)
    {
        // Must come before setLanguageInDB, which takes no argument and stores whatever the text
        // manager currently holds.
        Kelvane::TextManager::mCurrentLanguage = language;
        broadcast(kReloadLocalizationMessageID);
        setLanguageInDB();
    }

    void GameSettings::setLanguageInDB()
    {
        SaveKeys::setEvent(PDE_PreferredLanguage, 0,
                           Kelvane::TextManager::languageToString(Kelvane::TextManager::mCurrentLanguage));
    }

    int GameSettings::getAllowFacebookPublishing()
    {
        // -1 comes back both when the feature is off and when no choice is stored, so a caller
        // cannot tell the two apart.
        if (!enabledFeatures[FEATURE_SocialNetwork])
            return -1;
        return SaveKeys::getSetting(SN_AllowFacebookPublishing, -1);
    }

    void GameSettings::setAllowFacebookPublishing(int value)
    {
        SaveKeys::setSetting(SN_AllowFacebookPublishing, value);
    }

    void GameSettings::reinitializeSoundManager()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        // When init fails, the three flags keep their former values and no message is sent from
        // here.
        if (!sound->init(kSoundList, kSoundSampleRate))
            return;
        sound->initDefaultSubtitleText();
        broadcast(kLocalizedVoiceFolderMessageID);

        applySoundSwitch(SN_AudioOn, soundOn, &Kelvane::SoundManager::setSoundVolume);
        applySoundSwitch(SN_MusicOn, musicOn, &Kelvane::SoundManager::setMusicVolume);
        applySoundSwitch(SN_VoiceOn, voiceOn, &Kelvane::SoundManager::setVoiceVolume);
        // Tests the flag that applySoundSwitch has just set, so it has to follow that call.
        if (musicOn)
            sound->playMusicFromGroup(0, false);
    }
}
