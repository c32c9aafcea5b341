// The reset-game screen on the generated content: the tap orders (a table over the lock, with and without the
// debug order), the seeds it stands up and bounces, the confirmation and its answers, and the reset itself: a
// save database equal to the initial one but for the settings kept, the verified downloaded scripts applied
// again (and no other), and the way back to the settings screen.
#include <Pondle/Screens/Screen_SettingsReset.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/VerifiedScripts.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Screens/ResetTapLock.h>
#include <Pondle/Screens/ScreenNavigation.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "HubTestSupport.h"

using Kelvane::DatabaseManager;
using Kelvane::ScreenManager;
using Pondle::GameSettings;
using Pondle::ResetTapLock;
using Pondle::Screen_SettingsReset;

namespace PondleTest
{
    namespace
    {
        Pondle::ScreenNavigation sResetNavigation;
    }

    // Each tap of a sequence: whether it broke an order (the error sound; otherwise the tap sound), then what the
    // last tap completed and where the lock stands.
    TEST(ResetTapLockTest, FollowsTheResetAndDebugOrders)
    {
        struct Case
        {
            std::vector<int> taps;
            bool withDebugOrder;
            std::string broken; // one character a tap
            ResetTapLock::TapMode completed;
            ResetTapLock::TapMode mode;
            int progress;
        };
        const Case cases[] = {
            {{0, 2, 1, 1}, true, "0000", ResetTapLock::TM_Reset, ResetTapLock::TM_None, 0},
            // 2 breaks the order at its third tap and starts neither order.
            {{0, 2, 2}, true, "001", ResetTapLock::TM_None, ResetTapLock::TM_None, 0},
            // A wrong first tap is an ordinary tap.
            {{1}, true, "0", ResetTapLock::TM_None, ResetTapLock::TM_None, 0},
            {{2, 2}, true, "00", ResetTapLock::TM_None, ResetTapLock::TM_None, 0},
            // After a broken sequence seed 0 counts at once as the order's first tap.
            {{0, 1, 0, 2, 1, 1}, true, "010000", ResetTapLock::TM_Reset, ResetTapLock::TM_None, 0},
            {{0, 2, 1, 0}, true, "0001", ResetTapLock::TM_None, ResetTapLock::TM_Reset, 1},
            {{3, 2, 2}, true, "000", ResetTapLock::TM_Debug, ResetTapLock::TM_None, 0},
            {{0, 3, 2, 2}, true, "0100", ResetTapLock::TM_Debug, ResetTapLock::TM_None, 0},
            {{3, 2, 1}, true, "001", ResetTapLock::TM_None, ResetTapLock::TM_None, 0},
            // Without the debug order its taps are ordinary taps.
            {{3, 2, 2}, false, "000", ResetTapLock::TM_None, ResetTapLock::TM_None, 0},
            {{0, 3, 2, 2}, false, "0100", ResetTapLock::TM_None, ResetTapLock::TM_None, 0},
        };
        for (const Case& c : cases)
        {
            std::string trace;
            for (int tap : c.taps)
                trace += std::to_string(tap);
            SCOPED_TRACE(trace + (c.withDebugOrder ? " with the debug order" : ""));
            ResetTapLock lock(Screen_SettingsReset::RESET_ORDER,
                              c.withDebugOrder ? Screen_SettingsReset::VERSION_ORDER : std::vector<int>());
            std::string broken;
            ResetTapLock::TapResult last;
            for (int tap : c.taps)
            {
                last = lock.tap(tap);
                broken += last.broken ? "1" : "0";
            }
            EXPECT_EQ(broken, c.broken);
            EXPECT_EQ(last.completed, c.completed);
            EXPECT_EQ(lock.mode(), c.mode);
            EXPECT_EQ(lock.progress(), c.progress);
        }
    }

    class SettingsResetTest : public HubContentFixture
    {
    protected:
        void SetUp() override
        {
            HubContentFixture::SetUp();
            GameSettings::setNavigation(&sResetNavigation);
            mGame.setDatabaseName("brisko.db");
            mGame.setDatabasePaths(mFolder.path() + "/", PONDLE_CONTENT_DIR, "/Pondle/Data/", mFolder.path());
            GameSettings::UserStoreBasePath = mFolder.path();
            mSaved = {GameSettings::musicOn, GameSettings::soundOn, GameSettings::currentAge};
        }
        void TearDown() override
        {
            GameSettings::setNavigation(nullptr);
            GameSettings::UserStoreBasePath.clear();
            GameSettings::LOTWVANTUpdateScriptPath.clear();
            GameSettings::IAPVANTUpdateScriptPath.clear();
            GameSettings::musicOn = mSaved.music;
            GameSettings::soundOn = mSaved.sound;
            GameSettings::currentAge = mSaved.age;
            HubContentFixture::TearDown();
        }

        /// The reset screen over the settings backdrop, as the settings screen opens it.
        Screen_SettingsReset& enterReset()
        {
            enterScreen(Pondle::ST_SETTINGS_BACKGROUND);
            ScreenManager::pushScreen(Pondle::ST_SETTINGS_RESET);
            ScreenManager::commitScreenChanges();
            ScreenManager::update(0.016f);
            ScreenManager::mPrepList.clear();
            mReset = dynamic_cast<Screen_SettingsReset*>(ScreenManager::peekTop());
            EXPECT_NE(mReset, nullptr);
            return *mReset;
        }
        void tap(int id)
        {
            Kelvane::Widget::WidgetActionRet ret;
            mReset->handleEvent(id, ret, mReset->mWidgetManager->getWidget(id));
        }
        static Kelvane::Message answer(int id, int dialogue)
        {
            Kelvane::Message message(16, id);
            message.setValueForKey("ID", Kelvane::Property(dialogue));
            return message;
        }
        static int value(const std::string& query)
        {
            return DatabaseManager::sumColAsInt(1000, query);
        }
        /// The names of `table`'s rows (by `nameColumn`) that differ from the initial database's; every other
        /// table of the initial database must hold exactly its rows.
        std::set<std::string> differencesFromInitial(const std::string& table, const std::string& nameColumn)
        {
            std::set<std::string> names;
            Kelvane::DatabaseIterator rows(1000, "SELECT " + nameColumn + " FROM (SELECT * FROM main." + table +
                                                     " EXCEPT SELECT * FROM initial." + table + ")");
            while (rows.next())
                names.insert(rows.getStringAtIndex(0));
            return names;
        }
        void attachInitial()
        {
            ASSERT_TRUE(DatabaseManager::queryDatabase(1000, "ATTACH DATABASE ? AS initial",
                                                       {Kelvane::DatabaseValue(std::string(PONDLE_CONTENT_DIR) +
                                                                               "/Pondle/Data/brisko.db")}));
        }
        void expectOtherTablesAsInitial()
        {
            Kelvane::DatabaseIterator tables(1000, "SELECT name FROM initial.sqlite_master WHERE type = 'table'");
            int count = 0;
            while (tables.next())
            {
                const std::string table = tables.getStringAtIndex(0);
                ++count;
                if (table == "Settings" || table == "PlayerData")
                    continue;
                EXPECT_EQ(value("SELECT COUNT(*) FROM (SELECT * FROM main." + table + " EXCEPT SELECT * FROM initial." +
                                table + ")"),
                          0)
                    << table;
                EXPECT_EQ(value("SELECT COUNT(*) FROM (SELECT * FROM initial." + table + " EXCEPT SELECT * FROM main." +
                                table + ")"),
                          0)
                    << table;
            }
            EXPECT_GT(count, 10);
        }

        struct Saved
        {
            bool music = true;
            bool sound = true;
            int age = 0;
        } mSaved;
        Screen_SettingsReset* mReset = nullptr;
    };

    // Three decorative seeds stand on buttons 110-112, each 0.2 of the screen wide; the warning takes the
    // instructions' text scale; the seedless button is there only in a developer build.
    TEST_F(SettingsResetTest, StandsThreeSeedsOnTheButtons)
    {
        Screen_SettingsReset& reset = enterReset();
        ASSERT_EQ(reset.getStarSeeds().size(), 3u);
        for (size_t i = 0; i < 3; ++i)
        {
            Pondle::StarSeed* seed = reset.getStarSeeds()[i];
            EXPECT_TRUE(seed->mDecorative);
            EXPECT_NEAR(seed->getSpriteWorldSizeAt(0).x, 0.2f * WIDTH, 0.5f) << i;
            EXPECT_NEAR(seed->getLocalPosition2D().x,
                        reset.mWidgetManager->getWidget(110 + int(i))->getLocalPosition2D().x, 0.01f);
            EXPECT_EQ(reset.getSeedBaseScales()[i], seed->getLocalScale2D());
        }
        auto* text = dynamic_cast<Kelvane::Widget_Label*>(reset.mWidgetManager->getWidget(200));
        auto* warning = dynamic_cast<Kelvane::Widget_Label*>(reset.mWidgetManager->getWidget(201));
        ASSERT_TRUE(text && warning);
        EXPECT_EQ(warning->mTextScale, text->mTextScale);
        EXPECT_EQ(reset.mWidgetManager->getWidget(113) != nullptr, Screen_SettingsReset::hasDebugOrder());
    }

    // The warning is drawn at the instructions' size without wrapping, so its text must fit its label as written,
    // in every language the game speaks.
    TEST_F(SettingsResetTest, TheInstructionsAndTheWarningFitTheirLabelsInEveryLanguage)
    {
        for (int n = 0; n < GameSettings::mLanguageCount; ++n)
        {
            const Kelvane::Language language = GameSettings::mLanguageList[n];
            Kelvane::TextManager::mCurrentLanguage = language;
            Pondle::GameFonts::reloadGameFonts();
            Screen_SettingsReset& reset = enterReset();
            for (int id : {200, 201})
            {
                auto* label = dynamic_cast<Kelvane::Widget_Label*>(reset.mWidgetManager->getWidget(id));
                ASSERT_TRUE(label);
                // Word wrapping leaves a blank at each line's end, which the measure counts.
                EXPECT_LE(label->mTextSize.x * label->mTextScale, label->getSize().x * 1.05f)
                    << "language " << language << ", label " << id << ": " << label->mText;
            }
        }
    }

    // A seed's tap bounces it to 1.2 times its size and back in 0.2 s; the seedless button does not bounce.
    // The reset order asks "are you sure?"; the debug order opens the debug menu only in a developer build.
    TEST_F(SettingsResetTest, TapOrdersAskForConfirmationOrOpenTheDebugMenu)
    {
        Screen_SettingsReset& reset = enterReset();
        const Kelvane::Vector2 base = reset.getSeedBaseScales()[0];
        tap(110);
        reset.update(0.1f, true);
        reset.update(0.0001f, true);
        EXPECT_NEAR(reset.getStarSeeds()[0]->getLocalScale2D().x, 1.2f * base.x, 0.01f * base.x);
        reset.update(0.1f, true);
        reset.update(0.1f, true);
        EXPECT_NEAR(reset.getStarSeeds()[0]->getLocalScale2D().x, base.x, 0.001f * base.x);
        tap(112);
        tap(111);
        tap(111);
        ASSERT_EQ(pushes(), "509");
        const Kelvane::PropertyList& confirmation = ScreenManager::mPrepList.back().properties;
        EXPECT_EQ(confirmation.getValueForKey("DialogueType")->asInt(), 2);
        EXPECT_EQ(confirmation.getValueForKey("ID")->asInt(), 0);
        EXPECT_EQ(confirmation.getValueForKey("Header")->asString(), Kelvane::TextManager::getString("ARE_YOU_SURE"));
        EXPECT_EQ(confirmation.getValueForKey("Body")->asString(), Kelvane::TextManager::getString("CANNOT_BE_UNDONE"));
        ScreenManager::mPrepList.clear();
        reset.update(0.3f, true);
        reset.update(0.3f, true);

        tap(113);
        EXPECT_EQ(reset.mTimeline.getActionUnitsForTrack(0), 0) << "no seed to bounce";
        tap(112);
        tap(112);
        EXPECT_EQ(pushes(), Screen_SettingsReset::hasDebugOrder() ? "506" : "");
    }

    // "No" and other dialogues' answers change nothing; "yes" swells and fades the seeds out, after which
    // taps and a second "yes" do nothing.
    TEST_F(SettingsResetTest, OnlyTheConfirmationsYesStartsTheReset)
    {
        Screen_SettingsReset& reset = enterReset();
        EXPECT_FALSE(reset.messageRx(answer(Pondle::MID_DialogueDeclined, 0)));
        EXPECT_FALSE(reset.messageRx(answer(Pondle::MID_DialogueAccepted, 4)));
        EXPECT_FALSE(reset.isResetting());
        EXPECT_TRUE(reset.messageRx(answer(Pondle::MID_DialogueAccepted, 0)));
        EXPECT_TRUE(reset.isResetting());
        EXPECT_FALSE(reset.messageRx(answer(Pondle::MID_DialogueAccepted, 0)));
        const Kelvane::Vector2 start = reset.getStarSeeds()[1]->getLocalScale2D();
        for (int frame = 0; frame < 20; ++frame)
            reset.update(0.02f, true);
        EXPECT_NEAR(reset.getStarSeeds()[1]->getLocalScale2D().x, 10.0f * start.x, 0.01f * start.x);
        EXPECT_EQ(reset.getFadeFactor(), 0.0f);
        for (Pondle::StarSeed* seed : reset.getStarSeeds())
            EXPECT_EQ(seed->mColor, Kelvane::Color(0, 0, 0, 0));
        ScreenManager::mPrepList.clear();
        for (int id : {110, 112, 111, 111})
            tap(id);
        EXPECT_EQ(pushes(), "");
    }

    // Drawn for real: each seed shows on its button over the cleared screen, and once faded out none does.
    TEST_F(SettingsResetTest, DrawsTheSeedsUntilTheyFadeOut)
    {
        Screen_SettingsReset& reset = enterReset();
        auto inked = [&](size_t seed) {
            const Kelvane::Vector2 at = reset.getStarSeeds()[seed]->getWorldPosition2D();
            int count = 0;
            for (int dy = -20; dy <= 20; dy += 4)
                for (int dx = -20; dx <= 20; dx += 4)
                {
                    const Kelvane::Color pixel = pixelAt(int(at.x) + dx, int(at.y) + dy);
                    count += pixel.r + pixel.g + pixel.b > 60;
                }
            return count;
        };
        clear(Kelvane::Color(0, 0, 0, 255));
        reset.draw(0);
        reset.draw(1);
        for (size_t seed = 0; seed < 3; ++seed)
            EXPECT_GT(inked(seed), 20) << seed;
        reset.messageRx(answer(Pondle::MID_DialogueAccepted, 0));
        for (int frame = 0; frame < 15; ++frame)
            reset.update(0.02f, true);
        clear(Kelvane::Color(0, 0, 0, 255));
        reset.draw(1);
        for (size_t seed = 0; seed < 3; ++seed)
            EXPECT_EQ(inked(seed), 0) << seed;
    }

    // The whole way: progress made, "yes", the reset, the notice, back at the settings screen. The save
    // database is the initial one except the sound switches and the age written back, the language written
    // when the notice closes, and the achievements are back at 0.
    TEST_F(SettingsResetTest, ResetLeavesTheInitialDatabaseButTheKeptSettings)
    {
        Kelvane::AchievementManager* achievements = Kelvane::AchievementManager::getInstancePtr();
        achievements->loadAchievements(1000, "Achievements");
        achievements->reportAchievement("ACH_STARTLED", -1, 100.0f, false);
        sql("UPDATE LevelInfo SET Stars = 3, Unlocked = 1");
        sql("UPDATE CollectibleInfo SET Unlocked = 1");
        sql("UPDATE PlayerData SET EventValue = 7 WHERE EventName = 'StarSeedsKilled'");
        sql("UPDATE Settings SET Value = 1 WHERE Name = 'CloudSync'");
        GameSettings::musicOn = false;
        GameSettings::soundOn = false;
        GameSettings::currentAge = 15;
        Kelvane::TextManager::mCurrentLanguage = Kelvane::FRENCH_NTSC;

        Screen_SettingsReset& reset = enterReset();
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(answer(Pondle::MID_DialogueAccepted, 0));
        mPlatform.mRequests.clear();
        for (int frame = 0; frame < 40 && pushes().empty(); ++frame)
            ScreenManager::update(1.0f / 60.0f);
        ASSERT_EQ(pushes(), "509") << "the notice";
        EXPECT_EQ(ScreenManager::mPrepList.back().properties.getValueForKey("ID")->asInt(), 1);
        EXPECT_EQ(ScreenManager::mPrepList.back().properties.getValueForKey("DialogueType")->asInt(), 0);
        EXPECT_EQ(mPlatform.requestIds(), (std::vector<int>{Pondle::MID_RequestFacebookLogout}));
        ASSERT_NE(achievements->getAchievement("ACH_STARTLED"), nullptr);
        EXPECT_EQ(achievements->getAchievement("ACH_STARTLED")->percentComplete, 0.0f);

        attachInitial();
        expectOtherTablesAsInitial();
        EXPECT_EQ(differencesFromInitial("Settings", "Name"), (std::set<std::string>{"AudioOn", "MusicOn"}));
        EXPECT_EQ(value("SELECT Value FROM Settings WHERE Name IN ('AudioOn', 'MusicOn')"), 0);
        EXPECT_EQ(differencesFromInitial("PlayerData", "EventName"), (std::set<std::string>{"EDOB"}));
        EXPECT_EQ(value("SELECT EventValue FROM PlayerData WHERE EventName = 'EDOB'"), 15);

        ScreenManager::update(1.0f / 60.0f); // the notice comes up
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(answer(Pondle::MID_DialogueThirdChoice, 1));
        EXPECT_EQ(reset.getCloseCountdown(), 3);
        EXPECT_EQ(differencesFromInitial("PlayerData", "EventName"),
                  (std::set<std::string>{"EDOB", "PreferredLanguage"}));
        reset.backKeyPressed();
        EXPECT_EQ(pushes(), "") << "the back key waits for the countdown";
        for (int frame = 0; frame < 120; ++frame)
            ScreenManager::update(1.0f / 60.0f);
        std::string stack;
        for (const Kelvane::GameScreen* screen : ScreenManager::mScreenStack)
            stack += (stack.empty() ? "" : " ") + std::to_string(screen->mName);
        EXPECT_EQ(stack, "535 534");
    }

    // After the reset the downloaded scripts that ran cleanly at install are applied again, a failing
    // statement passed over; a script never recorded, one changed since, and anything but ".sql" are not run,
    // nor may a recorded script reach another database file.
    TEST_F(SettingsResetTest, ReappliesOnlyTheVerifiedDownloadedScripts)
    {
        const std::string weekly = mFolder.path() + "/LevelOfTheWeek/Content/Pondle/Data/";
        auto script = [&](const std::string& name, const std::string& sql, bool verified) {
            const std::string path = mFolder.write("LevelOfTheWeek/Content/Pondle/Data/" + name, sql);
            if (verified)
            {
                EXPECT_TRUE(Pondle::VerifiedScripts::record(path)) << name;
            }
            return path;
        };
        script("updateScript_1.sql",
               "UPDATE LevelInfo SET Stars = 1 WHERE Name = 'varore_01';\n"
               "UPDATE NoSuchTable SET X = 1;\n"
               "UPDATE LevelInfo SET Stars = 1 WHERE Name = 'varore_02';\n",
               true);
        script("updateScript_2.sql", "UPDATE LevelInfo SET Stars = 2 WHERE Name = 'flames_01';\n", false);
        const std::string changed =
            script("updateScript_3.sql", "UPDATE LevelInfo SET Stars = 1 WHERE Name = 'flames_02';\n", true);
        mFolder.write("LevelOfTheWeek/Content/Pondle/Data/updateScript_3.sql",
                      "UPDATE LevelInfo SET Stars = 3 WHERE Name = 'flames_02';\n");
        (void)changed;
        script("notes.txt", "UPDATE LevelInfo SET Stars = 3 WHERE Name = 'flames_03';\n", true);
        script("updateScript_4.sql",
               "ATTACH DATABASE '" + mFolder.file("stolen.db") + "' AS stolen;\n"
               "UPDATE LevelInfo SET Stars = 1 WHERE Name = 'growing_01';\n",
               true);
        const std::string pack = mFolder.write("iapassets/Content/Pondle/Data/updateScript.sql",
                                               "UPDATE LevelInfo SET Stars = 2 WHERE Name = 'mire_01';\n");
        ASSERT_TRUE(Pondle::VerifiedScripts::record(pack));
        GameSettings::LOTWVANTUpdateScriptPath = weekly;
        GameSettings::IAPVANTUpdateScriptPath = pack;

        Screen_SettingsReset& reset = enterReset();
        reset._resetGame();
        auto stars = [](const char* level) {
            return value(std::string("SELECT Stars FROM LevelInfo WHERE Name = '") + level + "'");
        };
        EXPECT_EQ(stars("varore_01"), 1);
        EXPECT_EQ(stars("varore_02"), 1) << "past the failing statement";
        EXPECT_EQ(stars("flames_01"), 0) << "never recorded";
        EXPECT_EQ(stars("flames_02"), 0) << "changed since it was recorded";
        EXPECT_EQ(stars("flames_03"), 0) << "not a script";
        EXPECT_EQ(stars("growing_01"), 1) << "the refused ATTACH is passed over";
        EXPECT_FALSE(std::ifstream(mFolder.file("stolen.db")).good());
        EXPECT_EQ(stars("mire_01"), 2);
    }
}
