/*
 * Checks the progress figures of GameSettings: stars and levels per storyline and chapter, scores,
 * hints, and challenge look-ups. One set of rows, opened before each test, mixes normal, bonus,
 * tablet and uncounted entries, so a wrong filter changes a sum. Storyline figures also depend on
 * the device type held by the platform singleton, which the fixture saves and restores. Challenge
 * look-ups can change the current challenge ID, so the tests reset it and check it between calls.
 */
#include <gtest/gtest.h>

#include <Kelvane/Utilities/PlatformManager.h>

#include <Pondle/Core/GameSettings.h>

#include "SaveDataFixture.h"

namespace
{
    using Pondle::GameSettings;
    using namespace PondleConstants;

    // Stars of the main storyline: LP_A 3 + 2 (a3 is left out of every count), LP_B 1, the bonus pack 2, the
    // pack of ID 9999 3, the tablet pack 13 2, and a pack that is no level pack 3. Tarbo: 1.
    const char* const kProgressRows = R"SQL(
        INSERT INTO LevelPackInfo (ID, Storyline, PackName, IsLevelPack) VALUES
            (0, 1000, 'LP_A', 1), (1, 1000, 'LP_B', 1), (-1, 1000, 'LP_BONUS', 1), (9999, 1000, 'LP_NINES', 1),
            (13, 1000, 'LP_TAB', 1), (2, 1000, 'LP_NOTPACK', 0), (0, 1001, 'LP_T''Q', 1);
        INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, IgnoreInStarCount, HintsUnlocked) VALUES
            (1, 'a1', '/Pondle/Levels/a1', 'LP_A', 3, 0, 1),
            (2, 'a2', '/Pondle/Levels/a2', 'LP_A', 2, 0, 0),
            (3, 'a3', '/Pondle/Levels/a3', 'LP_A', 3, 1, 0),
            (1, 'b1', '/Pondle/Levels/b1', 'LP_B', 1, 0, 0),
            (1, 'x1', '/Pondle/Levels/x1', 'LP_BONUS', 2, 0, 0),
            (1, 'n1', '/Pondle/Levels/n1', 'LP_NINES', 3, 0, 0),
            (1, 't1', '/Pondle/Levels/t1', 'LP_TAB', 2, 0, 0),
            (1, 'p1', '/Pondle/Levels/p1', 'LP_NOTPACK', 3, 0, 0),
            (1, 'it''s', '/Pondle/Levels/it''s', 'LP_T''Q', 1, 0, 1);
        INSERT INTO VexoChallengeInfo (ID, Available, LevelName, LevelRequirements, Desc) VALUES
            (1, 1, '/Pondle/Levels/a1', 'NoDigging', 'DESC_1'),
            (2, 0, '/Pondle/Levels/it''s', 'TimeLimit:30', 'DESC_2');
    )SQL";
}

class GameSettingsProgressTest : public PondleTest::SaveDataFixture
{
protected:
    void SetUp() override
    {
        SaveDataFixture::SetUp();
        openSchemaWith(kProgressRows);
        // Saved before a test can change it, because the platform manager is shared by the whole
        // program.
        mDeviceType = Kelvane::PlatformManager::getInstancePtr()->mDeviceType;
    }
    void TearDown() override
    {
        // Restored before the base teardown, so a tablet setting does not leak into other tests.
        Kelvane::PlatformManager::getInstancePtr()->mDeviceType = mDeviceType;
        SaveDataFixture::TearDown();
    }
    void setTablet(bool tablet)
    {
        Kelvane::PlatformManager::getInstancePtr()->mDeviceType =
            tablet ? Kelvane::PlatformManager::DEVICE_TYPE_TABLET : Kelvane::PlatformManager::DEVICE_TYPE_PHONE;
    }

    int mDeviceType = 0;
};

TEST_F(GameSettingsProgressTest, StorylineCountsByDevice)
{
    struct Case
    {
        bool tablet;
        StorylineType storyline;
        // The first two leave the bonus pack out; the third adds it.
        int stars, levels, levelsWithBonus;
    };
    // On a tablet the levels are a1, a2, b1 and t1, which makes 4, and x1 brings them to 5. A
    // phone loses t1 and its 2 stars, so 11 stars become 9.
    const Case cases[] = {
        // 9999 counts for stars only; 13 only on a tablet; bonus packs only when asked for.
        {true, ST_Pondle, 3 + 2 + 1 + 3 + 2, 4, 5},
        {false, ST_Pondle, 3 + 2 + 1 + 3, 3, 4},
        {true, ST_Tarbo, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tablet " << c.tablet << " storyline " << c.storyline);
        setTablet(c.tablet);
        EXPECT_EQ(c.stars, GameSettings::getStarCount(c.storyline));
        EXPECT_EQ(c.levels, GameSettings::getTotalLevelCount(c.storyline, false));
        EXPECT_EQ(c.levelsWithBonus, GameSettings::getTotalLevelCount(c.storyline, true));
        // A level is worth three stars and bonus levels are left out, so 4 levels give 12.
        EXPECT_EQ(3 * c.levels, GameSettings::getTotalStarCount(c.storyline));
    }
}

TEST_F(GameSettingsProgressTest, AStorylineWithoutLevelPacksCountsEveryCountedLevel)
{
    setTablet(true);
    exec("UPDATE LevelPackInfo SET IsLevelPack = 0");
    // With no level pack left, the pack filter falls away and the sum spans both storylines,
    // including the bonus level and p1. Only a3 stays out, which gives 17 stars over 8 levels.
    EXPECT_EQ(3 + 2 + 1 + 2 + 3 + 2 + 3 + 1, GameSettings::getStarCount(ST_Pondle));
    EXPECT_EQ(8, GameSettings::getTotalLevelCount(ST_Vexo, true));
}

TEST_F(GameSettingsProgressTest, ChapterCounts)
{
    // A chapter is chosen by its pack name alone, so LP_NOTPACK counts here although the storyline
    // totals skip it. LP_A has three levels but counts two, because a3 is ignored. An unknown pack
    // gives zeros.
    const std::tuple<const char*, int, int> cases[] = {
        {"LP_A", 5, 2}, {"LP_NINES", 3, 1}, {"LP_NOTPACK", 3, 1}, {"LP_T'Q", 1, 1}, {"LP_NONE", 0, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(std::get<1>(c), GameSettings::getStarCountForChapter(std::get<0>(c))) << std::get<0>(c);
        EXPECT_EQ(std::get<2>(c), GameSettings::getLevelCountForChapter(std::get<0>(c))) << std::get<0>(c);
        EXPECT_EQ(3 * std::get<2>(c), GameSettings::getTotalStarCountForChapter(std::get<0>(c)));
    }
}

TEST_F(GameSettingsProgressTest, Scores)
{
    struct Case
    {
        int playTime, parTime, stars, overflow;
        // In order: time score, star score, overflow score and their total.
        std::vector<int> expected;
    };
    // Each second under par is worth 100, up to 1000: 35 against 40 gives 500, while 20 against 40
    // is cut from 2000 to 1000, and time over par gives 0. A star is worth 1000. Overflow is worth
    // 100 apiece up to 1000, but a negative count is subtracted, so 1000 + 1000 - 300 = 1700.
    const Case cases[] = {
        {35, 40, 0, 0, {500, 0, 0, 500}},
        {45, 40, 0, 0, {0, 0, 0, 0}},
        {20, 40, 0, 0, {1000, 0, 0, 1000}},
        {40, 40, 3, 12, {0, 3000, 1000, 4000}},
        {39, 40, 2, 4, {100, 2000, 400, 2500}},
        {10, 40, 1, -3, {1000, 1000, -300, 1700}},
        {0, 100, 3, 10, {1000, 3000, 1000, MAX_TOTAL_SCORE}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GameSettings::calculateScores(c.playTime, c.parTime, c.stars, c.overflow))
            << c.playTime << " " << c.parTime << " " << c.stars << " " << c.overflow;
}

TEST_F(GameSettingsProgressTest, StarsAndHintsOfALevelByName)
{
    // A file extension is ignored, so "a1.png" finds the row of a1. A name that matches no row
    // gives 0 stars and locked hints, and a quote is part of the name.
    const std::tuple<std::string, int, bool> cases[] = {
        {"a1", 3, true}, {"a1.png", 3, true}, {"it's", 1, true}, {"it's.xml", 1, true}, {"a2", 2, false},
        {"none", 0, false}, {"a1' OR '1'='1", 0, false}};
    for (auto c : cases)
    {
        std::string name = std::get<0>(c);
        EXPECT_EQ(std::get<1>(c), GameSettings::getStarsEarnedForLevel(name)) << name;
        EXPECT_EQ(std::get<2>(c), GameSettings::hintsUnlockedOnLevel(name)) << name;
    }
}

TEST_F(GameSettingsProgressTest, ChallengeLookUps)
{
    struct Case
    {
        int id;
        const char* level;
        bool available;
        const char* requirements;
        int challengeIDAfter;
    };
    // An ID of -1 means that the challenge is sought by its level. Otherwise the ID decides and
    // the level is ignored: ID 2 with the level of challenge 1 still gives "TimeLimit:30", and the
    // current challenge ID stays as it was.
    const Case cases[] = {
        {-1, "", false, "", -1},
        {-1, "/Pondle/Levels/a1", true, "NoDigging", 1},
        // Found by its level, the challenge becomes the current one even though it is not available.
        {-1, "/Pondle/Levels/it's", false, "TimeLimit:30", 2},
        {-1, "/Pondle/Levels/b1", false, "", -1},
        {1, "", true, "NoDigging", -1},
        {2, "/Pondle/Levels/a1", false, "TimeLimit:30", -1},
        {7, "", false, "", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.level);
        // A look-up by level writes this field, so it is reset to keep one case from affecting the
        // next.
        GameSettings::currentLevelChallengeID = -1;
        EXPECT_EQ(c.available, GameSettings::getChallengeAvailability(c.id, c.level));
        // Checked before the requirements are fetched, so the change can only come from the
        // availability call.
        EXPECT_EQ(c.challengeIDAfter, GameSettings::currentLevelChallengeID);
        EXPECT_EQ(c.requirements, GameSettings::getChallengeRequirements(c.id, c.level));
    }

    bool available = false;
    std::string level = "keep", requirements = "keep";
    // No challenge has ID 9, so the outputs must keep their old contents.
    GameSettings::getChallengeInfo(9, available, level, requirements);
    EXPECT_EQ("keep", level);
    GameSettings::getChallengeInfo(2, available, level, requirements);
    EXPECT_FALSE(available);
    EXPECT_EQ("/Pondle/Levels/it's", level);
    EXPECT_EQ("TimeLimit:30", requirements);

    useTexts({{"DESC_1", "Dig nothing"}});
    available = false;
    EXPECT_EQ("Dig nothing", GameSettings::getChallengeDescription(1, available));
    EXPECT_TRUE(available);
    // An unknown ID gives "ERR" and leaves the flag at the true set by challenge 1. The last call
    // then has to turn it to false, so the order of these three calls matters.
    EXPECT_EQ("ERR", GameSettings::getChallengeDescription(9, available));
    EXPECT_TRUE(available);
    GameSettings::getChallengeDescription(2, available);
    EXPECT_FALSE(available);
}
