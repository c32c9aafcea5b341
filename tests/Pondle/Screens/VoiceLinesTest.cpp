// Voice lines picked from the voice table, heard on the audio kit's test clock, with their subtitles timed and
// in the player's language.
#include <Pondle/Screens/NotificationSingleton.h>
#include <Pondle/Screens/VoiceController.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include <AudioKit/AudioKit.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveDatabaseBuilder.h>

#include "ContentFolder.h"
#include "DatabaseBuilder.h"
#include "GLTestFixture.h"
#include "MemoryFileHandler.h"
#include "MixedAudio.h"
#include "NotificationOverlayState.h"
#include "ScreenManagerState.h"
#include "TempDir.h"
#include "WavBuilder.h"

using Pondle::GameSettings;
using Pondle::NotificationSingleton;
using Pondle::VoiceController;

namespace PondleTest
{
    // Runs the voice controller against a small temporary table and generated sound files, then
    // judges it by the samples mixed, the files requested and its own counters. A test opens a
    // table, serves its lines from memory and fires events by type number; frames() then moves the
    // overlay and the mixer on together, which brings start delays, follow-ups and subtitles to
    // their moment. Controller, overlay, sound manager, settings and language are shared by the
    // whole process, so SetUp puts them into a known state and TearDown undoes it. The column
    // defaults let a row name just the columns its test is about.
    const char* const kVoiceTableSchema =
        "CREATE TABLE VoiceInfo (ID INTEGER NOT NULL, Filename TEXT NOT NULL, Character TEXT NOT NULL DEFAULT '', "
        "LineType TEXT NOT NULL, Location TEXT, Animation TEXT, NextLine TEXT, IsReply INTEGER NOT NULL DEFAULT 0, "
        "AppearFromPack INTEGER NOT NULL DEFAULT 0, NextLineDelay REAL NOT NULL DEFAULT 0)";

    // The sound manager on the silent output with the test clock, and a clean controller and overlay.
    class VoiceLinesFixture : public GLTestFixture
    {
    protected:
        // The order matters: the two environment variables and the sound list are in place before
        // the sound manager starts, and the overlay is emptied and run for 0.2 s before the voice
        // controller gets its table name. The history and the thresholds are set anew because the
        // controller outlives a single test.
        void SetUp() override
        {
            GLTestFixture::SetUp();
            Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(WIDTH, HEIGHT);
            resetScreenManagerState();
            setenv("AUDIOKIT_OUTPUT", "silent", 1);
            setenv("AUDIOKIT_CLOCK", "manual", 1);
            AudioKit::setOtherAudioPlaying(false);
            mFiles.add("/Pondle/Audio/test_sounds.xml", "<SoundList/>");
            ASSERT_TRUE(Kelvane::SoundManager::getInstancePtr()->init("/Pondle/Audio/test_sounds.xml", 16000));
            overlay = NotificationSingleton::getInstancePtr();
            overlay->clearNotifications();
            overlay->registerForSubtitles();
            overlay->hideSubtitle();
            frames(0.2f);
            voice = VoiceController::getInstancePtr();
            voice->init("VoiceInfo");
            voice->clearHistory();
            // A range of 1 to 1 leaves the threshold draw no choice, so a test that cares about
            // waiting sets its own range for its type.
            for (int type = 0; type < VoiceController::LOCATION_TYPE_COUNT; ++type)
                voice->setEventThresholdRange(type, 1, 1);
            GameSettings::subtitlesOn = true;
            GameSettings::currentLevelPackIndex = 0;
            GameSettings::currentStoryline = 1000;
        }

        // Voices and callbacks are let go while the sound manager still exists, and the database
        // is closed while the temporary folder, a member of the fixture, is still there. The
        // language goes back to English here for the content tests, which switch it to French.
        void TearDown() override
        {
            voice->cleanupSounds();
            voice->mVoiceStateCallback = Kelvane::SharedPtr<Kelvane::Callback>();
            voice->mVoiceWillPlayCallback = Kelvane::SharedPtr<Kelvane::Callback>();
            resetNotificationOverlay();
            Kelvane::SoundManager::teardown();
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
            unsetenv("AUDIOKIT_OUTPUT");
            unsetenv("AUDIOKIT_CLOCK");
            GLTestFixture::TearDown();
        }

        // The rows are SQL run right after the schema. The table is opened under the save
        // database's key, the same key under which VoiceContentTest opens the full save database.
        void openVoiceTable(const std::string& rows)
        {
            ASSERT_TRUE(makeDatabase(mDir.file("voice.db"), std::string(kVoiceTableSchema) + ";" + rows));
            ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(mDir.file("voice.db"),
                                                               Pondle::PondleGame::SAVE_DATABASE_KEY));
        }

        // A voice file of `seconds` of a constant level, served under the voice folder.
        void serveLine(const std::string& name, double seconds, float level = 0.5f)
        {
            // The frame count is cut to a whole number: 0.5 s gives 11025 frames. The constant
            // level lets a test tell two lines apart by their peak alone, such as 0.5 against
            // 0.25.
            mFiles.add("/Pondle/Audio/VO/" + name + ".wav",
                       makeWav(22050, 1, int(seconds * 22050), [level](int, int) { return level; }));
        }

        // The overlay's frames (which drive the voice lines) with the mixer kept in step; what was mixed.
        std::vector<float> frames(float seconds, float dt = 0.05f)
        {
            std::vector<float> mixed;
            // The small margin keeps rounding in the summed t from adding a step: 0.2 s at 0.05 s
            // is four steps, even if the sum ends just below 0.2. A length that is no multiple of
            // dt is rounded up to a whole step.
            for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            {
                // The update comes before the mix, so a line started in this step is already heard
                // in this step's samples.
                overlay->update(&dt);
                const std::vector<float> part = mixLeftChannel(dt);
                mixed.insert(mixed.end(), part.begin(), part.end());
            }
            return mixed;
        }

        // The end is clamped to the samples there are; an empty range gives 0, so a check for
        // silence also passes on a window that lies past the end.
        static float loudest(const std::vector<float>& samples, std::size_t from, std::size_t to)
        {
            float peak = 0.0f;
            for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
                peak = std::max(peak, std::fabs(samples[i]));
            return peak;
        }

        // The voice files requested since the last call, by base name.
        std::vector<std::string> takeRequests()
        {
            // The folder prefix is 17 characters and ".wav" another 4, so
            // "/Pondle/Audio/VO/hot.wav", 24 long, yields the 3 characters "hot". Asking for more
            // than 21 leaves at least one character of name.
            std::vector<std::string> names;
            for (const std::string& path : mFiles.mRequests)
                if (path.compare(0, 17, "/Pondle/Audio/VO/") == 0 && path.size() > 21)
                    names.push_back(path.substr(17, path.size() - 21));
            mFiles.mRequests.clear();
            // Only neighbours fold: a, a, b, a becomes a, b, a. One line played twice running
            // therefore shows up once.
            names.erase(std::unique(names.begin(), names.end()), names.end());
            return names;
        }

        // Serves the files added to it and keeps the requested paths in mRequests, which
        // takeRequests() reads and empties.
        MemoryFileHandler mFiles;
        TempDir mDir;
        // Both pointers are to singletons which the fixture does not own; SetUp fetches them.
        NotificationSingleton* overlay = nullptr;
        VoiceController* voice = nullptr;
    };
}

using PondleTest::VoiceLinesFixture;

// Type 2 is looked up as LevelFail here. The row has no location, so the "hot_ooze" losses find it
// through the fallback, the fourth argument.
TEST_F(VoiceLinesFixture, TheFirstLossSpeaksAtOnceAndThenTheTypeWaitsForItsDrawnNumberOfLosses)
{
    openVoiceTable("INSERT INTO VoiceInfo (ID, Filename, LineType) VALUES (1, 'fail_a', 'LevelFail')");
    serveLine("fail_a", 0.5);
    voice->setEventThresholdRange(2, 4, 8);
    std::srand(7);
    ASSERT_TRUE(voice->notifyEvent(2, "hot_ooze", false, true, 0.0f));
    // Mixed without an overlay update in between, so the sound can only come from notifyEvent
    // itself having started the line.
    const std::vector<float> heard = PondleTest::mixLeftChannel(0.1);
    EXPECT_GT(loudest(heard, 0, heard.size()), 0.1f) << "the line is heard at once";
    EXPECT_TRUE(voice->voiceIsPlaying());
    const int threshold = voice->getThreshold(2);
    EXPECT_GE(threshold, 4);
    EXPECT_LE(threshold, 8);
    EXPECT_EQ(voice->getEventCount(2), 0);
    // With a threshold of 5, losses 1 to 4 return false and the fifth, after the loop, speaks.
    for (int loss = 1; loss < threshold; ++loss)
        EXPECT_FALSE(voice->notifyEvent(2, "hot_ooze", false, true, 0.0f)) << loss;
    EXPECT_TRUE(voice->notifyEvent(2, "hot_ooze", false, true, 0.0f)) << "the drawn number of losses reached";
    EXPECT_FALSE(voice->notifyEvent(1, std::string(), false, true, 0.0f)) << "no line of that type: nothing plays";
    EXPECT_EQ(voice->getEventCount(1), 0) << "the count restarts even when nothing is found";
    // The count has just restarted and the threshold is at least 4, so nothing but the forcing can
    // make this event speak.
    EXPECT_TRUE(voice->notifyEvent(2, std::string(), true, false, 0.0f)) << "forced";
    EXPECT_EQ(voice->getEventCount(2), 0);
}

TEST_F(VoiceLinesFixture, TheRepeatRuleAvoidsTheRecentLinesForUpToTenTries)
{
    // For each seed, the lines picked over a run of forced events are replayed against the rule with the same
    // random sequence: the threshold draw takes one number, then each try one more.
    const struct
    {
        // The first `lines` IDs share the event's type, `events` are fired, and `seed` starts both
        // the real run and its replay.
        int lines;
        int events;
        unsigned seed;
    } cases[] = {{3, 10, 1}, {3, 10, 2}, {4, 10, 3}, {2, 10, 4}, {16, 10, 5}, {1, 10, 6}, {3, 10, 7}, {5, 10, 8},
                 {3, 10, 9}, {6, 10, 10}};
    std::string rows = "INSERT INTO VoiceInfo (ID, Filename, LineType) VALUES ";
    for (int id = 1; id <= 16; ++id)
    {
        // Builds one INSERT: "(1, 'line_1', 'T1')", then ", (2, 'line_2', 'T2')" and so on. The T
        // types are placeholders which each case overwrites.
        rows += (id > 1 ? ", (" : "(") + std::to_string(id) + ", 'line_" + std::to_string(id) + "', 'T" +
                std::to_string(id) + "')";
        serveLine("line_" + std::to_string(id), 0.1);
    }
    openVoiceTable(rows);
    int tenthPicksForced = 0;
    for (const auto& c : cases)
    {
        // The lines of the case share one type: retag them.
        ASSERT_TRUE(Kelvane::DatabaseManager::updateEntry(Pondle::PondleGame::SAVE_DATABASE_KEY, "VoiceInfo",
                                                          "LineType = CASE WHEN ID <= " + std::to_string(c.lines) +
                                                              " THEN 'LevelIntro' ELSE 'unused' END",
                                                          "1 = 1"));
        // The replay below starts with no recent lines, so the controller must too, and requests
        // left from the previous case must not count as picks.
        voice->clearHistory();
        takeRequests();
        std::srand(c.seed);
        for (int e = 0; e < c.events; ++e)
            ASSERT_TRUE(voice->notifyEvent(0, std::string(), true, false, 0.0f));
        const std::vector<std::string> picked = takeRequests();

        // The same seed again gives the same numbers, provided the replay draws exactly as often
        // and in the same order as the controller did.
        std::srand(c.seed);
        std::vector<int> recent;
        std::vector<std::string> expected;
        for (int e = 0; e < c.events; ++e)
        {
            // Forced events with a range of 1 to 1 still use up a number here; leaving this out
            // would shift every later pick.
            std::rand(); // the threshold draw
            int pick = 0;
            // A single line needs no draw, so pick stays 0 and no number is used up.
            if (c.lines > 1)
                for (int attempt = 0; attempt < VoiceController::PICK_TRIES; ++attempt)
                {
                    // The draw counts rows from 0 and the IDs from 1, hence the pick + 1 below.
                    pick = std::rand() % c.lines;
                    if (std::find(recent.begin(), recent.end(), pick + 1) == recent.end())
                        break;
                    // The last try was recent as well, and its pick stands. With three lines this
                    // happens at every event once all three have been heard.
                    if (attempt == VoiceController::PICK_TRIES - 1)
                        ++tenthPicksForced;
                }
            recent.push_back(pick + 1);
            // Sixteen lines are remembered; the oldest drops out first.
            if (recent.size() > 16)
                recent.erase(recent.begin());
            expected.push_back("line_" + std::to_string(pick + 1));
        }
        // Consecutive requests of one file fold into one read; compare the runs.
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(picked, expected) << "seed " << c.seed;
        // Only the case of 16 lines and 10 events gets here. At most 9 of the 16 are recent at any
        // pick, so ten tries practically always find a fresh one, and the fixed seed keeps the
        // outcome the same from run to run.
        if (c.lines >= c.events)
        {
            const std::set<std::string> distinct(picked.begin(), picked.end());
            EXPECT_EQ(distinct.size(), picked.size()) << "enough lines: no repeats, seed " << c.seed;
        }
    }
    // Guards the test itself: without a forced pick the seeds would never have reached the end of
    // the tries.
    EXPECT_GT(tenthPicksForced, 0) << "with three lines all recent the tenth pick plays anyway";
}

TEST_F(VoiceLinesFixture, AFailReasonWithoutALineOfItsOwnFallsBackAndTheLocationIsBound)
{
    // The doubled quote is SQL's way to write one, so the stored location is it's.
    openVoiceTable("INSERT INTO VoiceInfo (ID, Filename, LineType, Location) VALUES "
                   "(1, 'hot', 'LevelFail', 'hot_ooze'), (2, 'any', 'LevelWin', NULL), "
                   "(3, 'quote', 'LevelWin', 'it''s')");
    for (const char* name : {"hot", "any", "quote"})
        serveLine(name, 0.1);
    takeRequests();
    EXPECT_TRUE(voice->notifyEvent(2, "hot_ooze", true, false, 0.0f));
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"hot"});
    // No LevelWin row has this location. The retry must land on the row without a location, not on
    // 'quote', which has the same type.
    EXPECT_TRUE(voice->notifyEvent(1, "black_ooze", true, true, 0.0f)) << "retried without the location";
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"any"});
    EXPECT_FALSE(voice->notifyEvent(1, "black_ooze", true, false, 0.0f)) << "no fallback asked for";
    EXPECT_TRUE(voice->notifyEvent(1, "it's", true, false, 0.0f)) << "a quote in the location is data";
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"quote"});
    // Pasted into the query text, this would make the condition true for every row and a line
    // would play. Bound as a value it is just a location that no row has.
    EXPECT_FALSE(voice->notifyEvent(1, "x' OR '1'='1", true, false, 0.0f));
}

// Both rows are LevelIntro, but IsReply keeps 'reply' out of the pick, so the event has to start
// with 'intro'.
TEST_F(VoiceLinesFixture, AFollowUpPlaysItsDelayAfterTheLineAndStopCancelsIt)
{
    openVoiceTable("INSERT INTO VoiceInfo (ID, Filename, Character, LineType, NextLine, NextLineDelay, IsReply) "
                   "VALUES (1, 'intro', 'Major Harrowby', 'LevelIntro', 'reply', 0.3, 0), "
                   "(2, 'reply', 'Tobin', 'LevelIntro', NULL, 0, 1)");
    serveLine("intro", 1.0, 0.5f);
    serveLine("reply", 0.5, 0.25f);
    ASSERT_TRUE(voice->notifyEvent(0, std::string(), false, false, 0.0f));
    EXPECT_EQ(voice->getCharacter(), "Major Harrowby");
    // The countdown covers the line and the pause: 1.0 s of sound plus a NextLineDelay of 0.3 s.
    EXPECT_NEAR(voice->getFollowUpCountdown(), 1.3f, 1e-4f);
    const std::vector<float> heard = frames(2.0f);
    // Two seconds were mixed, so half the samples are one second. The windows below are hundredths
    // of a second: the line ends at 1.0 and the reply runs from 1.3 to 1.8, and each window keeps
    // clear of those edges because events fall on 0.05 s steps.
    const std::size_t rate = heard.size() / 2;
    EXPECT_NEAR(loudest(heard, 0, rate * 9 / 10), 0.5f, 0.05f) << "the line";
    EXPECT_LT(loudest(heard, rate * 105 / 100, rate * 125 / 100), 0.01f) << "the pause between them";
    EXPECT_NEAR(loudest(heard, rate * 140 / 100, rate * 175 / 100), 0.25f, 0.05f) << "the reply";
    EXPECT_EQ(voice->getCharacter(), "Tobin");

    // A reply is never picked for an event; stopping cancels a pending follow-up even with nothing playing.
    ASSERT_TRUE(voice->notifyEvent(0, std::string(), true, false, 0.0f));
    frames(0.1f);
    // The sound is stopped first, which leaves stopVoices() with only the pending follow-up to
    // cancel.
    voice->getCurrentVoice()->stop();
    voice->stopVoices();
    EXPECT_EQ(voice->getFollowUpCountdown(), 0.0f);
    takeRequests();
    // Well past the 1.3 s after which the reply would have been requested.
    frames(2.0f);
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(VoiceLinesFixture, APausedLineHoldsItsStartDelayAndAMissingFileIsSkipped)
{
    openVoiceTable("INSERT INTO VoiceInfo (ID, Filename, LineType, NextLine, NextLineDelay) VALUES "
                   "(1, 'first', 'LevelWin', 'second', 0.2), (2, 'second', 'LevelEvent', NULL, 0), "
                   "(3, 'absent', 'IdleBark', NULL, 0)");
    serveLine("first", 0.5);
    serveLine("second", 0.5);
    // The last argument is the start delay. The frames below bring the time to 0.25 s, still
    // silent, and then to 0.55 s, just past the 0.5 s.
    ASSERT_TRUE(voice->notifyEvent(1, std::string(), true, false, 0.5f));
    EXPECT_FALSE(voice->voiceIsPlaying()) << "held back by its start delay";
    frames(0.25f);
    EXPECT_FALSE(voice->voiceIsPlaying());
    frames(0.3f);
    ASSERT_TRUE(voice->voiceIsPlaying());
    voice->getCurrentVoice()->pause();
    // Taken after the pause; a full second of frames must leave it unchanged although the
    // follow-up was due in less than that.
    const float countdown = voice->getFollowUpCountdown();
    frames(1.0f);
    EXPECT_TRUE(voice->voicesArePaused());
    EXPECT_FLOAT_EQ(voice->getFollowUpCountdown(), countdown) << "nothing advances while paused";

    voice->getCurrentVoice()->resume();
    // The missing file is expected, so messages below FATAL are held back for this one call and
    // the old severity is put back straight after.
    const int saved = Kelvane::Logger::mMinimalSeverityToLog;
    Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
    // The row exists, so the event counts as answered although no file is served for it.
    EXPECT_TRUE(voice->notifyEvent(3, std::string(), true, false, 0.0f));
    Kelvane::Logger::mMinimalSeverityToLog = saved;
    EXPECT_TRUE(voice->voiceIsPlaying()) << "the previous line plays on";
}

// The shipped content: a lost level's line, heard, with its subtitle in French for as long as the rule says.
class VoiceContentTest : public VoiceLinesFixture
{
protected:
    // The base comes first, since it starts the sound and the controller on which the content is
    // then used. The language is chosen before the fonts are reloaded.
    void SetUp() override
    {
        VoiceLinesFixture::SetUp();
        PondleTest::registerContentFolder(PONDLE_CONTENT_DIR);
        ASSERT_TRUE(Pondle::SaveDatabaseBuilder::buildFromFolder(PONDLE_SAVE_SQL_DIR, mDir.file("save.db")));
        ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(mDir.file("save.db"), Pondle::PondleGame::SAVE_DATABASE_KEY));
        std::vector<Kelvane::Language> languages;
        Kelvane::TextManager::loadSubtitlesFromTSV("/Pondle/Script/VO.txt", languages);
        Kelvane::TextManager::mCurrentLanguage = Kelvane::FRENCH_NTSC;
        Pondle::GameFonts::reloadGameFonts();
    }
    void TearDown() override
    {
        // A later test's labels would write their text in these fonts and its subtitles in these tables.
        Kelvane::FontManager::getInstancePtr()->removeAllFonts();
        Kelvane::TextManager::mSubtitles.clear();
        VoiceLinesFixture::TearDown();
    }
};

TEST_F(VoiceContentTest, ALostLevelSpeaksWithItsSubtitleInThePlayersLanguageForTheRuleTime)
{
    // The seed fixes the pick, yet the test accepts any of the three French texts, so it does not
    // hang on which one is drawn.
    std::srand(3);
    ASSERT_TRUE(voice->notifyEvent(2, "hot_ooze", false, true, 0.0f));
    const std::vector<float> heard = frames(0.1f);
    EXPECT_GT(loudest(heard, 0, heard.size()), 0.1f);
    Kelvane::Widget_Label* bar = overlay->getSubtitleLabel();
    ASSERT_TRUE(bar->isVisible());
    const std::set<std::string> french = {"Attention, cette vase est brûlante !", "Raté ! On réessaie ?",
                                          "Presque ! L'eau doit passer ailleurs."};
    EXPECT_EQ(french.count(bar->mText), 1u) << bar->mText;
    // A line of a second or so stays the minimum 1.5 s (less the frames already run).
    EXPECT_NEAR(overlay->getSubtitleClock(), 1.5f - 0.05f, 0.06f);
    // Longer than the roughly 1.45 s left on the clock, so the bar has to be gone afterwards.
    frames(1.6f);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(overlay->mSubtitleFinished);

    // A long line is timed by its length and not by the minimum: a length of 10 times the factor
    // gives 9.5 s.
    overlay->showSubtitle("long", 10.0f * NotificationSingleton::SUBTITLE_LENGTH_FACTOR, Kelvane::Color());
    EXPECT_FLOAT_EQ(overlay->getSubtitleClock(), 9.5f);
    overlay->hideSubtitle();
    frames(0.2f);
    GameSettings::subtitlesOn = false;
    // With the setting off the subtitle must count as finished at once, without any frames being
    // run.
    overlay->showSubtitle("off", 3.0f, Kelvane::Color());
    EXPECT_TRUE(overlay->mSubtitleFinished) << "subtitles switched off show no bar";
    GameSettings::subtitlesOn = true;
}
