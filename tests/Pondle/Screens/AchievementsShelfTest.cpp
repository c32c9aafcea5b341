// The achievements shelf on the generated content with a table of achievements of the test's own: rows and
// planks per count, each button's column and row, the darkened open ones, the dialogue a tap opens, the pulse,
// back, and its drawing; and the shipped table, on which every achievement the game reports can be earned and
// every row is reported by some code.
#include <Pondle/Screens/Menus/Screen_Achievements.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>

#include "MenuScreenBench.h"

using Kelvane::ScreenManager;
using Pondle::Screen_Achievements;

namespace PondleTest
{
    /// Takes a file manager's answer to whether a file exists.
    struct PictureCheck
    {
        bool exists = false;
        void answer(void* parameters)
        {
            exists = static_cast<Kelvane::FileManager::FileExistsCallbackParameters*>(parameters)->exists;
        }
    };

    class AchievementsShelfTest : public MenuScreenFixture
    {
    protected:
        /// Achievements with RowID 1 to `count`; the first `complete` of them at `percent`.
        void setAchievements(int count, int complete, float percent = 100.0f)
        {
            execute("DELETE FROM Achievements");
            for (int row = 1; row <= count; ++row)
                execute("INSERT INTO Achievements (RowID, ID, PercentComplete) VALUES (" + std::to_string(row) +
                        ", 'ACH_T" + std::to_string(row) + "', " + std::to_string(row <= complete ? percent : 10.0f) + ")");
        }
        Screen_Achievements* open() { return static_cast<Screen_Achievements*>(push(Pondle::ST_ACHIEVEMENTS)); }
        static void tap(Screen_Achievements* shelf, int id)
        {
            Kelvane::Widget::WidgetActionRet ret;
            ret.valBool = true;
            shelf->handleEvent(id, ret, nullptr);
        }
    };
}

using PondleTest::AchievementsShelfTest;

TEST_F(AchievementsShelfTest, RowsForCounts)
{
    const int cases[][2] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {7, 3}, {9, 3}, {10, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(Screen_Achievements::rowsFor(c[0]), c[1]) << c[0];
    EXPECT_TRUE(Screen_Achievements::isComplete(99.995f));
    EXPECT_FALSE(Screen_Achievements::isComplete(99.98f));
}

TEST_F(AchievementsShelfTest, SevenAchievementsMakeThreeRowsInTheirColumns)
{
    setAchievements(7, 2);
    Screen_Achievements* shelf = open();
    ASSERT_EQ(shelf->buttonInfos().size(), 7u);
    const float rowHeight = widgetOf(shelf, 98)->getSize().y;
    const float y0 = widgetOf(shelf, 400)->getLocalPosition2D().y;
    for (int id : {401, 402})
        EXPECT_NEAR(widgetOf(shelf, id)->getLocalPosition2D().y, y0, 0.01f) << id;
    EXPECT_NEAR(widgetOf(shelf, 403)->getLocalPosition2D().y, y0 + rowHeight, 0.01f);
    EXPECT_NEAR(widgetOf(shelf, 406)->getLocalPosition2D().y, y0 + 2.0f * rowHeight, 0.01f);
    // Columns follow the order the rows come back in.
    EXPECT_LT(widgetOf(shelf, 400)->getLocalPosition2D().x, widgetOf(shelf, 401)->getLocalPosition2D().x);
    EXPECT_NEAR(widgetOf(shelf, 403)->getLocalPosition2D().x, widgetOf(shelf, 400)->getLocalPosition2D().x, 0.01f);
    EXPECT_NE(widgetOf(shelf, 2), nullptr) << "the scroller";
    EXPECT_FALSE(widgetOf(shelf, 397)->isVisible());

    const auto& infos = shelf->buttonInfos();
    EXPECT_TRUE(infos.at(400).complete);
    EXPECT_FALSE(infos.at(402).complete);
    EXPECT_EQ(infos.at(402).lockedTextKey, "ACH_T3_HOWTO");
    EXPECT_EQ(dynamic_cast<Kelvane::Widget_PushButton*>(widgetOf(shelf, 402))->mNormalColor.r, 25);
    EXPECT_NE(dynamic_cast<Kelvane::Widget_PushButton*>(widgetOf(shelf, 400))->mNormalColor.r, 25);
}

TEST_F(AchievementsShelfTest, ATapPulsesAndOpensTheDialogue)
{
    setAchievements(3, 1, 99.995f);
    Screen_Achievements* shelf = open();
    tap(shelf, 401);
    ASSERT_EQ(ScreenManager::mPrepList.size(), 1u);
    const Kelvane::PropertyList& locked = ScreenManager::mPrepList[0].properties;
    EXPECT_EQ(ScreenManager::mPrepList[0].screenName, unsigned(Pondle::ST_DIALOGUE));
    EXPECT_EQ(locked.getValueForKey("DialogueType")->asInt(), 1);
    EXPECT_EQ(locked.getValueForKey("Image")->asString(), "/Pondle/Textures/ACH_T2.png");
    EXPECT_EQ(locked.getValueForKey("Layout")->asString(), "/Pondle/Data/SN_Dialogue_Achievements.xml");
    EXPECT_TRUE(locked.keyExists("LockedImage"));
    frames(1, 0.1f);
    EXPECT_NE(widgetOf(shelf, 401)->getLocalScale2D().x, widgetOf(shelf, 401)->getLocalScale2D().y) << "squashed";
    tap(shelf, 401);
    EXPECT_FLOAT_EQ(shelf->buttonInfos().at(401).pulseTime, Screen_Achievements::PULSE_SECONDS);
    ScreenManager::mPrepList.clear();

    tap(shelf, 400);
    EXPECT_FALSE(ScreenManager::mPrepList[0].properties.keyExists("LockedImage")) << "99.995 counts as complete";
    ScreenManager::mPrepList.clear();
    tap(shelf, 450);
    EXPECT_TRUE(ScreenManager::mPrepList.empty()) << "no achievement behind that id";
    shelf->backKeyPressed();
    shelf->backKeyPressed();
    const std::string queued = queueText();
    EXPECT_EQ(queued.substr(queued.find("push")), "push 541") << "one way to the pack select: " << queued;
}

// Drawn headless: the shelf's pieces over its backdrop.
TEST_F(AchievementsShelfTest, DrawsTheShelf)
{
    setAchievements(4, 4);
    Screen_Achievements* shelf = open();
    frames(1);
    clear(Kelvane::Color(0, 0, 0, 255));
    shelf->draw(0);
    EXPECT_TRUE(PondleTest::sameColor(Kelvane::Color(0, 0, 0, 255), pixelAt(WIDTH / 2, HEIGHT / 2)));
    shelf->draw(1);
    const Kelvane::Color top = pixelAt(int(widgetOf(shelf, 8)->getWorldPosition2D().x) - 100,
                                       int(widgetOf(shelf, 8)->getWorldPosition2D().y));
    EXPECT_GT(top.r + top.g + top.b, 60) << "the shelf's top piece";
}

// Every achievement the game reports, from its own table of them and the pair of every pack whose levels reach
// the achievement checks, has its row in the shipped database, its texts in every language, its picture and its
// button on the shelf, and the engine's manager takes its report.
TEST_F(AchievementsShelfTest, EveryAchievementTheGameReportsIsOnTheShippedShelfAndCanBeEarned)
{
    std::vector<std::string> reported(PondleConstants::AchievementNames,
                                      PondleConstants::AchievementNames + PondleConstants::AN_Count);
    Kelvane::DatabaseIterator packs(
        Pondle::PondleGame::SAVE_DATABASE_KEY,
        "SELECT DISTINCT PackName FROM LevelInfo WHERE IsBonus = 0 AND PackName IN "
        "(SELECT PackName FROM LevelPackInfo WHERE Storyline IN (1000, 1001)) ORDER BY PackName");
    while (packs.next())
    {
        reported.push_back(PondleConstants::packFinishedAchievement(packs.getStringAtIndex(0)));
        reported.push_back(PondleConstants::packStarsAchievement(packs.getStringAtIndex(0)));
    }
    ASSERT_GT(reported.size(), size_t(PondleConstants::AN_Count)) << "the shipped packs";

    std::vector<Kelvane::Language> all;
    Kelvane::TextManager::mDictionary.clear();
    Kelvane::TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", all);
    Screen_Achievements* shelf = open();
    std::set<std::string> onShelf;
    for (const auto& button : shelf->buttonInfos())
        onShelf.insert(button.second.nameKey);
    Kelvane::AchievementManager* achievements = Kelvane::AchievementManager::getInstancePtr();
    achievements->loadAchievements(Pondle::PondleGame::SAVE_DATABASE_KEY, "Achievements");
    for (const std::string& id : reported)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(1, Kelvane::DatabaseManager::numResults(Pondle::PondleGame::SAVE_DATABASE_KEY, "ID", "Achievements",
                                                          "ID = ?", {Kelvane::DatabaseValue(id)}));
        for (const std::string& key : {id, id + "_PRE", id + "_EARNED", id + "_HOWTO"})
            for (const auto& language : Kelvane::TextManager::mDictionary)
            {
                const std::string text = Kelvane::TextManager::getString(key, language.first);
                EXPECT_FALSE(text.empty() || text.find("*S*") != std::string::npos ||
                             text.find("*L*") != std::string::npos)
                    << key << " in " << Kelvane::TextManager::languageToString(language.first);
            }
        PondleTest::PictureCheck picture;
        Kelvane::FileManager::getInstancePtr()->fileExists(
            "/Pondle/Textures/" + id + ".png", Kelvane::CreateMemberCallbackPtr(picture, &PondleTest::PictureCheck::answer),
            Kelvane::PropertyList(), Kelvane::FileManager::PP_ExactName);
        EXPECT_TRUE(picture.exists) << "its picture";
        EXPECT_EQ(1u, onShelf.count(id)) << "a button on the shelf";
        EXPECT_TRUE(achievements->reportAchievement(id, -1, 100.0f, false)) << "earned";
    }
    EXPECT_EQ(11u, Kelvane::TextManager::mDictionary.size()) << "every language";
    Kelvane::TextManager::mDictionary.clear();
}

// The other way round: every row of the shipped shelf is reported by some code of the game, which the table
// below names and the test finds in it. A row that nothing reports (an achievement no one can earn) fails.
TEST_F(AchievementsShelfTest, EveryRowOfTheShippedShelfIsReportedBySomeCode)
{
    using namespace PondleConstants;
    const std::map<AchievementName, const char*> reporters = {
        {AN_AcidRain, "src/World/FluidReactions.cpp"},       // acid water rained on a cloud
        {AN_AcidWash, "src/Screens/Gameplay/Screen_GameProgress.cpp"}, // the twentieth loss to the wrong fluid
        {AN_BonusTime, "src/Screens/Gameplay/Screen_GameProgress.cpp"},
        {AN_CircuitBreaker, "src/Interactive/Switch.cpp"},    // the twentieth switch broken
        {AN_Cleanliness, "src/Screens/Gameplay/Screen_GameProgress.cpp"},
        {AN_Confidence, "src/World/World.cpp"},               // one dig on the first pack's tenth level
        {AN_DailyDose, "src/Screens/Menus/Screen_MainMenu_v2Props.cpp"},
        {AN_Deforestation, "src/Interactive/Plant.cpp"},
        {AN_EfficientCut, "src/World/TouchInput.cpp"},
        {AN_GreenThumbs, "src/Interactive/Plant.cpp"},
        {AN_HowdThatGetThere, "src/Screens/Gameplay/Screen_GameProgress.cpp"},
        {AN_MiningLaser, "src/Screens/Menus/Screen_Challenges.cpp"}, // the challenge list's extra level
        {AN_MushroomSoup, "src/Interactive/Toadstool.cpp"},
        {AN_NotADrop, "src/World/GameState.cpp"},
        {AN_NotAQuitter, "src/Screens/Gameplay/Screen_GameProgress.cpp"},
        {AN_QuickFinish, "src/Screens/Gameplay/Screen_GameProgress.cpp"},
        {AN_Sandbox, "src/Screens/Gameplay/Screen_GameProgress.cpp"},
        {AN_SpeedDemon, "src/Screens/Gameplay/Screen_GameProgress.cpp"},
        {AN_Startled, "src/World/ObjectEvents.cpp"},
        {AN_TreasureHunter, "src/Screens/Gameplay/Screen_GameProgress.cpp"},
        {AN_VudadUDoing, "src/Screens/Gameplay/Screen_GameProgress.cpp"},
        {AN_VudadWise, "src/Screens/Gameplay/Screen_GameProgress.cpp"},
    };
    const auto source = [](const std::string& path) {
        std::ifstream file(std::string(PONDLE_SOURCE_DIR) + "/" + path);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    // The names of the enumerators, as the reporting code indexes the names with them.
    const std::string header = source("src/Core/GameConstants.h");
    const size_t first = header.find("AN_AcidRain");
    ASSERT_NE(first, std::string::npos);
    std::map<std::string, std::string> reportedBy;
    size_t at = first;
    for (int name = 0; name < AN_Count; ++name)
    {
        const size_t end = header.find_first_of(", ", at);
        const std::string enumerator = header.substr(at, end - at);
        const auto reporter = reporters.find(static_cast<AchievementName>(name));
        ASSERT_NE(reporter, reporters.end()) << enumerator << " has no reporter named";
        EXPECT_NE(source(reporter->second).find(enumerator + "]"), std::string::npos)
            << reporter->second << " reports " << AchievementNames[name];
        reportedBy[AchievementNames[name]] = reporter->second;
        at = header.find("AN_", end);
    }
    // Each pack whose levels reach the level checks (the first two storylines, no bonus levels) has its pair.
    const std::string packPair = "src/Screens/Gameplay/Screen_GameProgress.cpp";
    EXPECT_NE(source(packPair).find("report(packFinishedAchievement(pack)"), std::string::npos);
    EXPECT_NE(source(packPair).find("report(packStarsAchievement(pack)"), std::string::npos);
    Kelvane::DatabaseIterator packs(
        Pondle::PondleGame::SAVE_DATABASE_KEY,
        "SELECT DISTINCT PackName FROM LevelInfo WHERE IsBonus = 0 AND PackName IN "
        "(SELECT PackName FROM LevelPackInfo WHERE Storyline IN (1000, 1001))");
    while (packs.next())
        for (const std::string& id : {PondleConstants::packFinishedAchievement(packs.getStringAtIndex(0)),
                                      PondleConstants::packStarsAchievement(packs.getStringAtIndex(0))})
            reportedBy[id] = packPair;

    Kelvane::DatabaseIterator shelf(Pondle::PondleGame::SAVE_DATABASE_KEY, "SELECT ID FROM Achievements");
    int rows = 0;
    while (shelf.next())
    {
        ++rows;
        EXPECT_EQ(1u, reportedBy.count(shelf.getStringAtIndex(0))) << shelf.getStringAtIndex(0) << " is reported by nothing";
    }
    EXPECT_EQ(static_cast<size_t>(rows), reportedBy.size()) << "every reported achievement has its row";
}
