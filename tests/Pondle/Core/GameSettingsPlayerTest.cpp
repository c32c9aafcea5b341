/*
 * Checks the player-side settings of GameSettings: cloud sync, social posting, language and the
 * sound switches. The tests write through the setters and then read back through the getters or
 * directly with SQL, which shows both the stored row and the value seen by the game. Where a
 * change must be announced, a message receiver counts the broadcasts by ID. Language and feature
 * flags are static state, so the order of assignments before a call matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>

#include <Pondle/Core/GameSettings.h>

#include "SaveDataFixture.h"
#include "TempDir.h"
#include "WavBuilder.h"

namespace
{
    using Kelvane::Language;
    using Kelvane::TextManager;
    using Pondle::GameSettings;

    // Counts the messages of the MC_Game category by ID while it exists. An ID that never arrived
    // reads as 0 through the map's operator[], so a missing broadcast shows up as a plain
    // mismatch.
    class BroadcastCounter : public Kelvane::MessageReceiver
    {
    public:
        BroadcastCounter() : Kelvane::MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            ++counts[message.mID];
            return false;
        }
        std::map<int, int> counts;
    };

    /// A content folder with the game's sound list: one music group, made once for the test program.
    void makeSoundContent()
    {
        // Static, so the folder outlives the test that made it; the file manager singleton keeps
        // its path.
        static PondleTest::TempDir dir;
        static bool made = false;
        // A second call would otherwise register the same folder with the file manager again.
        if (made)
            return;
        made = true;
        dir.write("Pondle/Music/theme.wav", PondleTest::makeWav(48000, 1, 4800, [](int, int) { return 0.1f; }));
        // The track name is the path of the file written above, seen from the content folder, so
        // the two must change together.
        dir.write("Pondle/Audio/sounds.xml", "<?xml version=\"1.0\"?>\n<SoundList><Music>"
                                             "<Group id=\"0\"><Track filename=\"/Pondle/Music/theme.wav\"/></Group>"
                                             "</Music></SoundList>\n");
        Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        files->mDefaultHandler->addBasePath(dir.path(), 60);
        files->mFileMapper.discoverFilesOnDisk(dir.path());
    }
}

class GameSettingsPlayerTest : public PondleTest::SaveDataFixture
{
protected:
    // The current language is static and would carry over into the next test, so it is put back
    // before the base fixture is torn down.
    void TearDown() override
    {
        TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
        SaveDataFixture::TearDown();
    }
};

TEST_F(GameSettingsPlayerTest, CloudSyncSwitchAndQuestionFlagLiveInTheirRows)
{
    openShippedDatabase();
    EXPECT_FALSE(GameSettings::getCloudSyncSetting());
    EXPECT_FALSE(GameSettings::hasPromptedForCloudSync());
    GameSettings::setCloudSyncSetting(true);
    GameSettings::setPromptedForCloudSync(true);
    EXPECT_TRUE(GameSettings::getCloudSyncSetting());
    EXPECT_TRUE(GameSettings::hasPromptedForCloudSync());
    EXPECT_EQ("1", query("SELECT Value FROM Settings WHERE Name = 'CloudSync'"));
    GameSettings::setCloudSyncSetting(false);
    EXPECT_FALSE(GameSettings::getCloudSyncSetting());
}

TEST_F(GameSettingsPlayerTest, MissingRowsReadAsOffAndAreNeverCreated)
{
    // The tables exist but hold no rows. The setters run first, so a setter that inserted a row
    // would be caught both by the getters and by the final count.
    openSchemaWith("");
    GameSettings::setCloudSyncSetting(true);
    GameSettings::setPromptedForCloudSync(true);
    GameSettings::setAllowFacebookPublishing(1);
    GameSettings::setLanguageInDB();
    EXPECT_FALSE(GameSettings::getCloudSyncSetting());
    EXPECT_FALSE(GameSettings::hasPromptedForCloudSync());
    // With the feature off the getter returns -1 anyway; switching it on makes the -1 below come
    // from the missing row.
    GameSettings::enabledFeatures[GameSettings::FEATURE_SocialNetwork] = true;
    EXPECT_EQ(-1, GameSettings::getAllowFacebookPublishing());
    // Adds the row counts of both tables, so "0" means that neither gained a row.
    EXPECT_EQ("0", query("SELECT (SELECT COUNT(*) FROM Settings) + (SELECT COUNT(*) FROM PlayerData)"));
}

TEST_F(GameSettingsPlayerTest, SocialPostingNeedsTheFeature)
{
    openShippedDatabase();
    // The setter stores the value even while the feature is off: the 1 becomes readable as soon as
    // the feature is switched on.
    GameSettings::setAllowFacebookPublishing(1);
    EXPECT_EQ(-1, GameSettings::getAllowFacebookPublishing()) << "feature off";
    GameSettings::enabledFeatures[GameSettings::FEATURE_SocialNetwork] = true;
    EXPECT_EQ(1, GameSettings::getAllowFacebookPublishing());
    GameSettings::setAllowFacebookPublishing(0);
    EXPECT_EQ(0, GameSettings::getAllowFacebookPublishing());
}

TEST_F(GameSettingsPlayerTest, LanguagesCycleInMenuOrderAndEachChangeIsBroadcastAndStoredOnce)
{
    openShippedDatabase();
    // The pairs are start and successor. Brazilian Portuguese closes the cycle and leads back to
    // English, and Castilian Spanish, which is not a menu language, also continues with English.
    const std::pair<Language, Language> cases[] = {
        {Kelvane::PORTUGUESE_BRAZILIAN, Kelvane::ENGLISH_NTSC}, {Kelvane::KOREAN, Kelvane::PORTUGUESE_BRAZILIAN},
        {Kelvane::RUSSIAN, Kelvane::KOREAN},                    {Kelvane::CASTILIANSPANISH, Kelvane::ENGLISH_NTSC},
        {Kelvane::ENGLISH_NTSC, Kelvane::FRENCH_NTSC},          {Kelvane::SPANISH_NTSC, Kelvane::JAPANESE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(TextManager::languageToString(c.first));
        // Made anew for each case, so the count of 1 covers a single language change.
        BroadcastCounter counter;
        TextManager::mCurrentLanguage = c.first;
        // Puts values in the row that no expected result has, so what is read back must have been
        // written by nextLanguage.
        exec("UPDATE PlayerData SET EventValue = -1, EventStringValue = '' WHERE EventName = 'PreferredLanguage'");
        GameSettings::nextLanguage();
        EXPECT_EQ(c.second, TextManager::mCurrentLanguage);
        EXPECT_EQ(1, counter.counts[1081]);
        EXPECT_EQ("0 " + TextManager::languageToString(c.second),
                  query("SELECT EventValue || ' ' || EventStringValue FROM PlayerData WHERE EventName = 'PreferredLanguage'"));
    }

    BroadcastCounter counter;
    // Choosing a language directly has to broadcast once and store its name just as cycling does.
    GameSettings::setCurrentLanguage(Kelvane::CHINESE_SIMPLIFIED);
    EXPECT_EQ(1, counter.counts[1081]);
    EXPECT_EQ(TextManager::languageToString(Kelvane::CHINESE_SIMPLIFIED),
              query("SELECT EventStringValue FROM PlayerData WHERE EventName = 'PreferredLanguage'"));
}

TEST_F(GameSettingsPlayerTest, OnlyTheElevenMenuLanguagesAreSupported)
{
    int supported = 0;
    // Walks through the enum values below UNKNOWN_LANGUAGE, so supporting one more language
    // changes the total even if it is not named below.
    for (int value = 0; value < Kelvane::UNKNOWN_LANGUAGE; ++value)
    {
        Language language = static_cast<Language>(value);
        supported += GameSettings::languageIsSupported(language) ? 1 : 0;
    }
    EXPECT_EQ(11, supported);
    for (Language language : {Kelvane::ENGLISH_PAL, Kelvane::FRENCH_PAL, Kelvane::CASTILIANSPANISH, Kelvane::AMERICAN,
                              Kelvane::DUTCH, Kelvane::CZECH, Kelvane::POLISH})
        EXPECT_FALSE(GameSettings::languageIsSupported(language)) << TextManager::languageToString(language);
}

TEST_F(GameSettingsPlayerTest, ReinitialisingSoundAppliesTheStoredSwitches)
{
    // Stored switches and the state expected after the sound manager is started again.
    struct Case
    {
        const char* rows; ///< Settings rows of the case
        bool sound, music, voice;
        // A negative value means that the volume is not compared, as in the case without a MusicOn
        // row.
        float musicVolume;
        bool musicPlays;
    };
    const Case cases[] = {
        {"('AudioOn', 1), ('MusicOn', 0), ('VoiceOn', 1)", true, false, true, 0.0f, false},
        {"('AudioOn', 0), ('MusicOn', 1), ('VoiceOn', 0)", false, true, false, 1.0f, true},
        // Without a row the switch counts as on and the volume stays as the sound manager set it.
        {"('AudioOn', 1)", true, true, true, -1.0f, true},
    };
    makeSoundContent();
    // Both variables are set before the first case starts the sound manager and removed after the
    // last teardown, so later tests in the process don't inherit them.
    setenv("AUDIOKIT_OUTPUT", "silent", 1);
    setenv("AUDIOKIT_CLOCK", "manual", 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rows);
        openSchemaWith(std::string("INSERT INTO Settings (Name, Value) VALUES ") + c.rows + ";");
        // The music flag starts as the opposite of the expected value, so it has to be changed by
        // the call. In the last case this sets all three to false, and the missing rows must turn
        // them on.
        GameSettings::soundOn = GameSettings::musicOn = GameSettings::voiceOn = !c.music;
        BroadcastCounter counter;
        GameSettings::reinitializeSoundManager();
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        EXPECT_EQ(c.sound, GameSettings::soundOn);
        EXPECT_EQ(c.music, GameSettings::musicOn);
        EXPECT_EQ(c.voice, GameSettings::voiceOn);
        EXPECT_EQ(c.sound ? 1.0f : 0.0f, sound->mSoundVolume);
        if (c.musicVolume >= 0.0f)
        {
            EXPECT_EQ(c.musicVolume, sound->mMusicVolume);
        }
        EXPECT_EQ(c.musicPlays, sound->isMusicPlaying());
        EXPECT_EQ(1, counter.counts[1121]);
        // Each case ends without a sound manager, so the next one starts from new rows and a new
        // instance. The pointer taken above must not be used after this.
        Kelvane::SoundManager::teardown();
    }
    unsetenv("AUDIOKIT_OUTPUT");
    unsetenv("AUDIOKIT_CLOCK");
}
