// The first-generation pack select: its property tokens, its entry move at both speeds and the cross-fade as
// tables, and on the generated content a pack unlocked by its stars, scrolled to, faded in and opened.
#include <gtest/gtest.h>

#include <memory>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableSet.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveDatabaseBuilder.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_WorldSelect.h>

#include "ContentFolder.h"
#include "DatabaseBuilder.h"
#include "GLTestFixture.h"
#include "ScreenManagerState.h"
#include "TempDir.h"

using Kelvane::ScreenManager;
using Pondle::GameSettings;
using Pondle::Screen_WorldSelect;
using Plan = Pondle::Screen_WorldSelect::UnlockPlan;

namespace PondleTest
{
    // Pins how a pack list is read from property text. The text is cut into tokens at spaces and
    // the final token is thrown away, so a list must carry one more token than it has packs.
    TEST(PackSelectRules, EveryTokenButTheLastIsAPack)
    {
        // A trailing space opens no further token: "2 5 " holds 2 and 5, and 5 is dropped as the
        // last. A token that is not a number still takes its place and reads as 0, so "x 4 1"
        // gives 0 and 4. One token or empty text gives an empty list.
        const std::pair<const char*, std::vector<int>> cases[] = {
            {"2 5 0", {2, 5}}, {"3", {}}, {"", {}}, {"2 5 ", {2}}, {"x 4 1", {0, 4}}};
        for (const auto& c : cases)
            EXPECT_EQ(Screen_WorldSelect::packTokens(c.first), c.second) << c.first;
    }

    TEST(PackSelectRules, TheEntryMoveAtBothSpeeds)
    {
        // The first four fields are the arguments of planUnlock in call order, the others the plan
        // expected back. Each unlocking pair holds the pack's position in the scrollable set, then
        // its ID.
        struct Case
        {
            int dolly;
            std::vector<std::pair<int, int>> unlocking;
            int current, lastPlayed;
            Plan::Move move;
            int index;
            float seconds;
            bool settle;
            float delay;
        };
        // In the inputs, -1 means there is no such pack. The delay depends on whether the target
        // is already the current pack: 0.0015 s if so, 3 s if the set has to travel. The scroll
        // time follows another rule: a dolly from the property keeps 2 s either way, while one to
        // an unlocked pack shrinks to 0.001 s when that pack is current.
        const Case cases[] = {
            {-1, {}, 2, 4, Plan::MOVE_JUMP, 2, 0.0f, true, 0.0f},            // back to the current pack
            {-1, {}, -1, 4, Plan::MOVE_JUMP, 4, 0.0f, true, 0.0f},           // else the last one played
            {-1, {}, -1, -1, Plan::MOVE_NONE, -1, 0.0f, false, 0.0f},
            {3, {}, 3, -1, Plan::MOVE_DOLLY, 3, 2.0f, true, 0.0015f},        // dolly to the current pack: fast
            {3, {}, 1, -1, Plan::MOVE_DOLLY, 3, 2.0f, true, 3.0f},
            {-1, {{1, 21}, {4, 24}}, 0, -1, Plan::MOVE_DOLLY, 4, 2.0f, false, 3.0f}, // slow to the last unlock
            {-1, {{1, 21}, {4, 24}}, 4, -1, Plan::MOVE_DOLLY, 4, 0.001f, true, 0.0015f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.dolly << " " << c.unlocking.size() << " " << c.current);
            const Plan plan = Screen_WorldSelect::planUnlock(c.dolly, c.unlocking, c.current, c.lastPlayed);
            EXPECT_EQ(plan.move, c.move);
            EXPECT_EQ(plan.index, c.index);
            EXPECT_FLOAT_EQ(plan.seconds, c.seconds);
            EXPECT_EQ(plan.settleAtOnce, c.settle);
            EXPECT_FLOAT_EQ(plan.delay, c.delay);
        }
    }

    TEST(PackSelectRules, TheFacesCrossFade)
    {
        // The locked face has alpha 255 * left / 1.5, cut to a whole number and held within 0 to
        // 255; the unlocked face gets the rest. With 0.75 s left that is 127.5, cut to 127, and
        // 255 - 127 = 128, so the two add up to 255 in each row.
        const struct
        {
            float left;
            int locked, unlocked;
        } cases[] = {{1.5f, 255, 0}, {2.0f, 255, 0}, {0.75f, 127, 128}, {0.3f, 51, 204}, {0.0f, 0, 255}, {-0.1f, 0, 255}};
        for (const auto& c : cases)
        {
            EXPECT_EQ(Screen_WorldSelect::lockedFaceAlpha(c.left), c.locked) << c.left;
            EXPECT_EQ(Screen_WorldSelect::unlockedFaceAlpha(c.left), c.unlocked) << c.left;
        }
    }

    // Gives each test its own save database file. A test first edits that file if it needs to,
    // then calls enterSelect, and afterwards drives the screen by hand through handleEvent and
    // update.
    class PackSelectTest : public GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            // The screen manager's lists are static, so they are emptied before and after each
            // test to keep queued screens from leaking between tests.
            resetScreenManagerState();
            registerContentFolder(PONDLE_CONTENT_DIR);
            mDatabase = mFolder.file("save.db");
            ASSERT_TRUE(Pondle::SaveDatabaseBuilder::buildFromFolder(PONDLE_SAVE_SQL_DIR, mDatabase));
            Pondle::ScreenLoader::registerWithScreenManager();
            mSavedSeverity = Kelvane::Logger::mMinimalSeverityToLog;
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
            GameSettings::currentStoryline = 1000;
            GameSettings::currentLevelPackIndex = 0;
        }
        void TearDown() override
        {
            // The screen is destroyed first, while the database, the screen manager and the
            // graphics fixture it was used with are still in place.
            mScreen.reset();
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            resetScreenManagerState();
            Kelvane::Logger::mMinimalSeverityToLog = mSavedSeverity;
            GLTestFixture::TearDown();
        }
        // Replaces the screen held by the fixture, so a reference returned by an earlier call is
        // dead after the next one. Properties are loaded before enter() because the unlocks are
        // already settled when enter() returns.
        Screen_WorldSelect& enterSelect(const Kelvane::PropertyList& properties = Kelvane::PropertyList())
        {
            EXPECT_TRUE(Kelvane::DatabaseManager::openDatabase(mDatabase, Pondle::PondleGame::SAVE_DATABASE_KEY));
            mScreen.reset(static_cast<Screen_WorldSelect*>(Pondle::ScreenLoader::createScreen(Pondle::ST_WORLD_SELECT)));
            mScreen->loadPropertyList(properties);
            mScreen->enter();
            // Drops whatever entering has queued, so that the tests find in the list just what
            // their own events put there.
            ScreenManager::mPrepList.clear();
            return *mScreen;
        }
        // Returns null when there is no widget with that ID, which the tests use to show that a
        // pack has no fading face.
        Kelvane::Widget* widget(int id) const { return mScreen->mWidgetManager->getWidget(id); }

        TempDir mFolder;
        std::string mDatabase;
        std::unique_ptr<Screen_WorldSelect> mScreen;
        int mSavedSeverity = 0;
    };

    // The second pack of the first storyline needs twelve stars; with twelve collected it unlocks in this visit.
    TEST_F(PackSelectTest, APackWhoseStarsAreCollectedScrollsIntoViewAndFadesOpen)
    {
        // Four levels with three stars give exactly the twelve needed. The rows must be written
        // before the screen is entered, since entry is when the stars are counted.
        ASSERT_TRUE(runStatements(
            mDatabase, "UPDATE LevelInfo SET Stars = 3 WHERE Name IN ('varore_01', 'varore_02', 'varore_03', 'varore_04')"));
        Screen_WorldSelect& select = enterSelect();
        ASSERT_NE(select.scrollableSet(), nullptr);
        // This is the pack's ID, while its position is 1. Widget IDs are a base plus the pack's
        // ID, so 1000 + 21 is its button.
        const int flames = 21;
        ASSERT_EQ(select.buttonInfos().count(flames), 1u);
        EXPECT_EQ(select.unlockPacks(), (std::vector<std::pair<int, int>>{{1, flames}}));
        EXPECT_EQ(queryText(mDatabase, "SELECT Unlocked FROM LevelPackInfo WHERE ID = 21"), "1");
        EXPECT_EQ(select.plan().move, Plan::MOVE_DOLLY);
        EXPECT_FLOAT_EQ(select.unlockDelay(), 3.0f);
        EXPECT_TRUE(select.inputBlocked());
        ASSERT_NE(widget(12000 + flames), nullptr);
        ASSERT_NE(widget(13000 + flames), nullptr);
        EXPECT_FALSE(widget(12000 + 20)); // the first pack was open already
        // The row in the database is already 1, but the button counts as locked until the fade has
        // ended.
        EXPECT_FALSE(select.buttonInfos().at(flames).unlocked);

        // Blocked while the set scrolls; a tap on the pack does nothing.
        Kelvane::Widget::WidgetActionRet ret;
        select.handleEvent(1000 + flames, ret, widget(1000 + flames));
        EXPECT_TRUE(ScreenManager::mPrepList.empty());
        // 225 steps are 3.75 s: the 3 s delay and then half of the 1.5 s cross-fade, so the fade
        // value must lie strictly between its ends.
        for (int i = 0; i < 3 * 60 + 45; ++i)
            select.update(1.0f / 60.0f, true);
        EXPECT_EQ(select.scrollableSet()->mIndex, 1);
        EXPECT_GT(select.unlockFade(), 0.0f);
        EXPECT_LT(select.unlockFade(), 1.0f);
        // One more second reaches 4.75 s, past the 4.5 s at which delay and fade are both over.
        for (int i = 0; i < 60; ++i)
            select.update(1.0f / 60.0f, true);
        EXPECT_FALSE(select.inputBlocked());
        EXPECT_FALSE(widget(12000 + flames)->isVisible());
        EXPECT_TRUE(select.buttonInfos().at(flames).unlocked);

        select.handleEvent(1000 + flames, ret, widget(1000 + flames));
        EXPECT_EQ(GameSettings::currentLevelPackName, "LP_FLAMES");
        EXPECT_EQ(GameSettings::currentLevelPackIndex, 1);
        EXPECT_FALSE(ScreenManager::mPrepList.empty());
    }

    TEST_F(PackSelectTest, ALockedPackExplainsItselfAndThePackIndexPropertyUnlocksByPosition)
    {
        Kelvane::PropertyList properties;
        // The final token is dropped, so "1 0" names the single position 1, which is the pack with
        // ID 21.
        properties.setValueForKey("UnlockPacksByPackIndex", Kelvane::Property("1 0"));
        Screen_WorldSelect& select = enterSelect(properties);
        // The property names the second level pack; it is not stored unlocked, only faded in this visit.
        ASSERT_EQ(select.unlockPacks().size(), 1u);
        EXPECT_EQ(select.unlockPacks().front().first, 1);
        EXPECT_EQ(queryText(mDatabase, "SELECT Unlocked FROM LevelPackInfo WHERE ID = 21"), "0");

        // Entering again without the property finds the pack locked, as nothing was stored. With
        // nothing to unlock, input is open from the start; otherwise the tap below would be
        // swallowed.
        Screen_WorldSelect& again = enterSelect();
        ASSERT_FALSE(again.inputBlocked());
        Kelvane::Widget::WidgetActionRet ret;
        again.handleEvent(10000 + 21, ret, widget(10000 + 21));
        ASSERT_EQ(ScreenManager::mPrepList.size(), 1u);
        EXPECT_EQ(ScreenManager::mPrepList.front().screenName, static_cast<unsigned>(Pondle::ST_DIALOGUE));
        // The tap on a locked pack records it as the selected pack, a setting apart from the
        // current pack that opening one changes.
        EXPECT_EQ(GameSettings::selectedLevelPackName, "LP_FLAMES");
    }
}
