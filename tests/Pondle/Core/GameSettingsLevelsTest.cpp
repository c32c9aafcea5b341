/*
 * Checks how GameSettings turns level packs, level files and indices into labels, analytics names,
 * chapter titles, content pack choices and path decisions. The fixture opens a database schema
 * filled with the rows below and installs a small set of texts, so an expected string can be
 * traced back to a row and a text. The functions are static and some also depend on static fields
 * such as currentLevelPackName, which the tests set just before the call. Names with a quote and a
 * level without a pack row go through the look-ups to pin down the edge cases.
 */
#include <gtest/gtest.h>

#include <Kelvane/Text/TextManager.h>

#include <Pondle/Core/GameSettings.h>

#include "LogCapture.h"
#include "SaveDataFixture.h"

namespace
{
    using Pondle::GameSettings;

    // Six level packs of the main storyline in ID order, a bonus pack, a secret pack, a Tarbo pack whose name
    // holds a quote, and a level whose pack has no row.
    const char* const kLevelRows = R"SQL(
        INSERT INTO LevelPackInfo (ID, Storyline, PackName, IsLevelPack, FB_AlbumName, TitleText, SubtitleText) VALUES
            (1, 1000, 'LP_B', 1, 'Beta', 'T_B', 'S_B'),
            (0, 1000, 'LP_A', 1, 'Alpha', 'T_A', 'S_A'),
            (2, 1000, 'LP_C', 1, '', '', ''), (3, 1000, 'LP_D', 1, '', '', ''),
            (4, 1000, 'LP_E', 1, '', '', ''), (5, 1000, 'LP_F', 1, 'Foxtrot', '', ''),
            (-1, 1000, 'LP_BONUS', 0, 'Bonus', '', ''),
            (9999, 1000, 'LP_SECRET', 0, 'Secret', '', ''),
            (0, 1001, 'LP_T''Q', 1, 'Tarbo''s', 'T_Q', 'S_Q');
        INSERT INTO LevelInfo (ID, Name, Filename, PackName, Unlocked, IsBonus) VALUES
            (2, 'a2', '/Pondle/Levels/a2', 'LP_A', 0, 0),
            (1, 'a1', '/Pondle/Levels/a1', 'LP_A', 1, 0),
            (3, 'a3', '/Pondle/Levels/a3', 'LP_A', 0, 0),
            (1, 'f1', '/Pondle/Levels/f1', 'LP_F', 1, 0),
            (1, 'x1', '/Pondle/Levels/x1', 'LP_BONUS', 1, 1),
            (1, 's1', '/Pondle/Levels/s1', 'LP_SECRET', 1, 0),
            (1, 'it''s', '/Pondle/Levels/it''s', 'LP_T''Q', 1, 0),
            (1, 'orphan', '/Pondle/Levels/orphan', 'LP_GONE', 1, 1);
        INSERT INTO CollectibleInfo (ID, BaseName) VALUES (1, 'shell'), (4, 'o''clock');
        INSERT INTO IAPInfo (ID, Internal, Downloaded) VALUES (0, 'CP_ARTIST_DUNMARROW', 1), (1, 'CP_GOAT_ORSOLO', 0);
    )SQL";

    // The bonus text ends in two spaces while the expected label is "Bonus 7", so the label only
    // comes out right if surplus spaces are reduced to one.
    const std::map<std::string, std::string> kTexts = {
        {"CHARACTER_PONDLE", "Pondle"}, {"CHARACTER_TARBO", "Tarbo"}, {"ZR", "ZR"},   {"DASH", "-"},
        {"BONUS_LEVEL_ABR", "Bonus  "}, {"LEVEL", "Level"},           {"T_A", "Dawn"}, {"S_A", "First Light"}};
}

class GameSettingsLevelsTest : public PondleTest::SaveDataFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the rows and texts go in through the helpers of the
        // base fixture.
        SaveDataFixture::SetUp();
        openSchemaWith(kLevelRows);
        useTexts(kTexts);
    }
};

// One call of levelShorthand with its label. Indices count from 0 and the level number from 1, so
// level index 2 is shown as 3.
struct ShorthandCase
{
    // Stored in GameSettings::currentLevelPackName before the call. With LP_ZR there, the
    // character and pack number give way to "ZR", so level index 4 reads "ZR 5" in both storylines
    // tried.
    const char* currentPack;
    int packIndex;
    int levelIndex;
    int storyline;
    bool isBonus;
    bool withWord;
    const char* expected;
};

TEST_F(GameSettingsLevelsTest, ShortLabelFromIndices)
{
    // Pack index 3 is shown as 4, but index 4 is also shown as 4 and index 5 as 5: the shift by
    // one ends after index 3. A storyline without a character name keeps the separating space, as
    // in " 1-2". A negative pack or level index gives an empty label, and the word "Level" is then
    // dropped too.
    const ShorthandCase cases[] = {
        {"", 5, 0, 1000, false, false, "Pondle 5-1"},
        {"", 3, 2, 1000, false, false, "Pondle 4-3"},
        {"", 4, 2, 1000, false, false, "Pondle 4-3"},
        {"", 0, 0, 1001, false, false, "Tarbo 1-1"},
        {"", 0, 1, 1002, false, false, " 1-2"},
        {"LP_ZR", 2, 4, 1001, false, false, "ZR 5"},
        {"LP_ZR", 2, 4, 1000, false, true, "Level ZR 5"},
        {"", 0, 6, 1000, true, false, "Bonus 7"},
        {"", 0, 0, 1000, false, true, "Level Pondle 1-1"},
        {"", -1, 0, 1000, false, true, ""},
        {"", 0, -1, 1000, false, false, ""},
    };
    for (const ShorthandCase& c : cases)
    {
        GameSettings::currentLevelPackName = c.currentPack;
        EXPECT_EQ(c.expected, GameSettings::levelShorthand(c.packIndex, c.levelIndex, c.storyline, c.isBonus, c.withWord))
            << c.currentPack << " " << c.packIndex << " " << c.levelIndex << " " << c.storyline;
    }

    // A text of nothing but spaces shrinks to the single separating space, after which level index
    // 2 follows as 3.
    useTexts({{"BONUS_LEVEL_ABR", "   "}});
    EXPECT_EQ(" 3", GameSettings::levelShorthand(0, 2, 1000, true, false));
}

TEST_F(GameSettingsLevelsTest, ShortLabelFromALevelFile)
{
    // The pack's position feeds the same numbering as above: f1 lies in the sixth pack, index 5,
    // and so reads 5-1. The orphan is marked as a bonus level and still gives ERR, because the
    // pack row is required. The last entry has to be compared as one literal name; it equals no
    // Filename and gives ERR as well.
    const std::pair<const char*, const char*> cases[] = {
        {"/Pondle/Levels/a1", "Pondle 1-1"},
        {"/Pondle/Levels/a2", "Pondle 1-2"},
        {"/Pondle/Levels/f1", "Pondle 5-1"},
        {"/Pondle/Levels/it's", "Tarbo 1-1"},
        {"/Pondle/Levels/x1", "Bonus 1"},
        // The secret pack is no level pack: its position is the count of the storyline's level packs.
        {"/Pondle/Levels/s1", "Pondle 6-1"},
        {"/Pondle/Levels/orphan", "ERR"},
        {"/Pondle/Levels/unknown", "ERR"},
        {"/Pondle/Levels/a1' OR '1'='1", "ERR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, GameSettings::levelShorthand(c.first, false)) << c.first;
}

TEST_F(GameSettingsLevelsTest, PackAndLevelOfALevelFile)
{
    // The outputs start with recognisable values, so a look-up that leaves one alone can be told
    // from one that writes it.
    std::string pack = "keep", album = "keep", name = "keep";
    int packIndex = 77, levelIndex = 77, storyline = 77;
    bool bonus = true, secret = true, unlocked = false;
    auto lookUp = [&](const std::string& file) {
        GameSettings::packAndLevelInfoFromLevelFilename(file, pack, packIndex, album, name, levelIndex, storyline, bonus,
                                                        secret, unlocked);
    };

    lookUp("/Pondle/Levels/unknown");
    EXPECT_EQ("keep", pack);
    EXPECT_EQ(77, packIndex);
    EXPECT_TRUE(bonus);
    EXPECT_FALSE(unlocked);

    // The level index is the ID minus one, here 3 - 1 = 2, although the rows were inserted in the
    // order a2, a1, a3.
    lookUp("/Pondle/Levels/a3");
    EXPECT_EQ("LP_A", pack);
    EXPECT_EQ(0, packIndex);
    EXPECT_EQ("Alpha", album);
    EXPECT_EQ("a3", name);
    EXPECT_EQ(2, levelIndex);
    EXPECT_EQ(1000, storyline);
    EXPECT_FALSE(bonus);
    EXPECT_FALSE(secret);
    EXPECT_FALSE(unlocked);

    lookUp("/Pondle/Levels/it's");
    EXPECT_EQ("LP_T'Q", pack);
    EXPECT_EQ("Tarbo's", album);
    EXPECT_EQ("it's", name);
    EXPECT_EQ(1001, storyline);
    EXPECT_EQ(0, packIndex);
    EXPECT_TRUE(unlocked);

    // The secret pack reports index -1 here, while the short label of the same file uses position
    // 6. The results also serve as the starting values for the orphan look-up, so the two calls
    // must stay in this order.
    lookUp("/Pondle/Levels/s1");
    EXPECT_EQ(-1, packIndex);
    EXPECT_TRUE(secret);

    // Without its pack row only the level's own columns are written.
    lookUp("/Pondle/Levels/orphan");
    EXPECT_EQ("LP_GONE", pack);
    EXPECT_TRUE(bonus);
    EXPECT_FALSE(secret);
    // Name, pack index and storyline are still those of s1, whereas the secret flag has gone back
    // to false.
    EXPECT_EQ("s1", name);
    EXPECT_EQ(-1, packIndex);
    EXPECT_EQ(1000, storyline);
}

TEST_F(GameSettingsLevelsTest, AnalyticsPackNames)
{
    struct Case
    {
        int contentPack, packIndex, storyline;
        bool bonus;
        const char* expected;
    };
    // Both numbers are shown one higher: content pack -1 and pack index 2 give 0 and Episode3. The
    // bonus flag or a pack index of -1 replaces the whole name.
    const Case cases[] = {
        {-1, 2, 1000, false, "Pondle0_Episode3"}, {0, 0, 1001, false, "Tarbo1_Episode1"},
        {1, 4, 1002, false, "2_Episode5"},        {1, 4, 1000, true, "Bonus"},
        {0, -1, 1000, false, "Secret"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GameSettings::levelPackNameForAnalytics(c.contentPack, c.packIndex, c.storyline, c.bonus));
}

TEST_F(GameSettingsLevelsTest, ChapterTitlesCollectiblesContentPacksAndPromotions)
{
    EXPECT_EQ("Dawn: First Light", GameSettings::getChapterTitle("LP_A"));
    EXPECT_EQ("First Light", GameSettings::getChapterTitleShort("LP_A"));
    EXPECT_EQ(": ", GameSettings::getChapterTitle("LP_NONE"));
    EXPECT_EQ("", GameSettings::getChapterTitleShort("LP_NONE"));
    // French puts a space before the colon. The row stores text IDs, so the same pack gives
    // another title once the language changes.
    Kelvane::TextManager::mDictionary[Kelvane::FRENCH_PAL] = {{"T_A", "Aube"}, {"S_A", "Lueur"}};
    Kelvane::TextManager::mCurrentLanguage = Kelvane::FRENCH_PAL;
    EXPECT_EQ("Aube : Lueur", GameSettings::getChapterTitle("LP_A"));

    // The texture index is the ID minus one: ID 4 gives 3. An unknown name gives -1.
    EXPECT_EQ(0, GameSettings::getCollectibleTextureIndex("shell"));
    EXPECT_EQ(3, GameSettings::getCollectibleTextureIndex("o'clock"));
    EXPECT_EQ(-1, GameSettings::getCollectibleTextureIndex("none"));

    // Two pack names share each content pack, and a pack outside them resets the index to -1 and
    // the name to empty.
    const std::pair<const char*, int> packs[] = {{"LP_ARTIST", 0}, {"LP_DUNMARROW", 0}, {"LP_GOAT", 1},
                                                 {"LP_ORSOLO", 1}, {"LP_A", -1},        {"", -1}};
    for (const auto& p : packs)
    {
        GameSettings::currentLevelPackName = p.first;
        GameSettings::setIAPNameForPack();
        EXPECT_EQ(p.second, GameSettings::currentIAPPackIndex) << p.first;
        EXPECT_EQ(p.second < 0 ? "" : PondleConstants::ContentPackItemNames[p.second], GameSettings::currentIAPName);
    }
    EXPECT_FALSE(GameSettings::isQuartfullOrsoloDownloaded());
    // The second answer must follow the changed row, so a remembered result would fail here.
    exec("UPDATE IAPInfo SET Downloaded = 1 WHERE ID = 1");
    EXPECT_TRUE(GameSettings::isQuartfullOrsoloDownloaded());

    EXPECT_EQ("meta", GameSettings::appendPromotion("meta"));
    GameSettings::promotionSuffix = "SPRING";
    EXPECT_EQ("meta_SPRING", GameSettings::appendPromotion("meta"));
}

TEST_F(GameSettingsLevelsTest, OnlyPathsInsideTheLevelFolderCountAsLevels)
{
    // A level path must start with the folder, name something below it, and contain neither ".."
    // nor an empty segment.
    const std::pair<const char*, bool> cases[] = {
        {"/Pondle/Levels/a1", true},         {"/Pondle/Levels/Tarbo/growing_01", true},
        {"/Pondle/Levels/../Data/brisko", false}, {"/Pondle/Levels/a/../../../../etc/passwd", false},
        {"/etc/passwd", false},              {"Pondle/Levels/a1", false},
        {"/Pondle/Levels/", false},          {"", false},
        {"/Pondle/Levels//a1", false},
    };
    for (const auto& c : cases)
    {
        // Starts as the opposite of the expected answer, so the check fails if the lambda is not
        // run.
        bool result = !c.second;
        PondleTest::loggedDuring([&] { result = GameSettings::isContentLevelPath(c.first); });
        EXPECT_EQ(c.second, result) << c.first;
    }
}
