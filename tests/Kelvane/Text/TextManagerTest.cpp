/*
 * Loads tab-separated tables from a temporary directory into the text manager and reads them back
 * by key and language. The header row decides which language each column belongs to, and the rows
 * end up in mDictionary for strings or in mSubtitles for subtitles. A lookup that finds nothing
 * returns the key with a marker that tells what was missing. The tables and the current language
 * are static, so the fixture resets them before each test that loads a file.
 */
#include <Kelvane/Text/TextManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Kelvane/IO/FileManager.h>
#include "TempDir.h"

using namespace Kelvane;

// Gives each test empty tables, English as the current language and plain file names. The platform
// tags are also reset afterwards because the file manager is shared with tests that do not use
// this fixture.
class TextManagerTest : public ::testing::Test
{
protected:
    PondleTest::TempDir dir;
    // Stays empty, and an empty filter makes the loader keep the columns of every language.
    std::vector<Language> all;

    void SetUp() override
    {
        TextManager::mDictionary.clear();
        TextManager::mSubtitles.clear();
        TextManager::mCurrentLanguage = ENGLISH_NTSC;
        FileManager::getInstancePtr()->setPlatformTags({""}, {});
    }
    void TearDown() override { FileManager::getInstancePtr()->setPlatformTags({""}, {}); }
};

TEST_F(TextManagerTest, ReadsTwoLanguagesFromATableWithAByteOrderMarkAndWindowsLineEnds)
{
    // The three bytes in front of TEXT_ID are the UTF-8 byte-order mark. Each row closes its last
    // field with a tab before the line end, while the header does not.
    const std::string table = dir.write("text.txt",
                                        "\xEF\xBB\xBFTEXT_ID\tENGLISH\tFRENCH\r\n"
                                        "HELLO\tHello\tBonjour\t\r\n"
                                        "BYE\tBye\tAu revoir\t\r\n");
    TextManager::loadScriptFromTSV(table, all);

    EXPECT_EQ(TextManager::getString("BYE", FRENCH_NTSC), "Au revoir");
    EXPECT_EQ(TextManager::getString("HELLO", ENGLISH_NTSC), "Hello");
    // Without a language argument the lookup uses mCurrentLanguage, here ENGLISH_NTSC.
    EXPECT_EQ(TextManager::getString("HELLO"), "Hello");
    EXPECT_EQ(TextManager::mDictionary.size(), 2u) << "the byte-order mark must not make a column unknown";
    // The list of wanted languages is emptied after a load, so it cannot filter the next one.
    EXPECT_TRUE(TextManager::mLanguagesToLoad.empty());
}

TEST_F(TextManagerTest, AFieldMaySpanLinesAndLaterRowsReplaceEarlierOnes)
{
    // Only a tab ends a text, so the line break inside TWO belongs to the text, and the last row,
    // which lacks the tab, is not stored.
    const std::string table = dir.write("text.txt",
                                        "TEXT_ID\tEnglish\n"
                                        "TWO\tLine one\nLine two\t\n"
                                        "DUP\tfirst\t\n"
                                        "DUP\tsecond\t\n"
                                        "TAIL\tnot ended by a tab");
    TextManager::loadScriptFromTSV(table, all);
    EXPECT_EQ(TextManager::getString("TWO"), "Line one\nLine two");
    EXPECT_EQ(TextManager::getString("DUP"), "second");
    // The language is loaded but the key is not in it, hence the marker *S*.
    EXPECT_EQ(TextManager::getString("TAIL"), "TAIL*S*");
}

TEST_F(TextManagerTest, MissingTextsShowTheirMarkers)
{
    // *L* means that nothing is loaded for the language at all. Once English has a table, the same
    // key gives *S* instead.
    EXPECT_EQ(TextManager::getString("X"), "X*L*");
    // An empty key gives an empty text without a marker.
    EXPECT_EQ(TextManager::getString(""), "");

    TextManager::loadScriptFromTSV(dir.write("t.txt", "TEXT_ID\tENGLISH\nA\ta\t\n"), all);
    EXPECT_EQ(TextManager::getString("X"), "X*S*");
    EXPECT_EQ(TextManager::getString("A", GERMAN), "A*L*");

    // A missing table changes nothing.
    TextManager::loadScriptFromTSV(dir.path() + "/missing.txt", all);
    EXPECT_EQ(TextManager::getString("A"), "a");
}

TEST_F(TextManagerTest, ALanguageFilterStoresOnlyThatLanguageAndMakesItCurrent)
{
    std::vector<Language> german{GERMAN};
    // LATIN is not a language the manager knows. With a filter such a column is dropped, so only
    // the German texts remain.
    TextManager::loadScriptFromTSV(dir.write("t.txt", "TEXT_ID\tENGLISH\tGERMAN\tLATIN\nA\tyes\tja\tita\t\n"), german);
    EXPECT_EQ(TextManager::mCurrentLanguage, GERMAN);
    // The load made German current, so the lookup without a language finds "ja".
    EXPECT_EQ(TextManager::getString("A"), "ja");
    EXPECT_EQ(TextManager::getString("A", ENGLISH_NTSC), "A*L*");
    EXPECT_EQ(TextManager::mDictionary.count(UNKNOWN_LANGUAGE), 0u);
    EXPECT_TRUE(TextManager::mLanguagesToLoad.empty());

    // Without a filter an unknown column is kept under UNKNOWN_LANGUAGE.
    TextManager::loadScriptFromTSV(dir.write("u.txt", "TEXT_ID\tLATIN\nA\tita\t\n"), all);
    EXPECT_EQ(TextManager::getString("A", UNKNOWN_LANGUAGE), "ita");
}

TEST_F(TextManagerTest, TablesAreReadThroughThePlatformTags)
{
    dir.write("t.txt", "TEXT_ID\tENGLISH\nA\tplain\t\n");
    dir.write("t-HD.txt", "TEXT_ID\tENGLISH\nA\thigh density\t\n");
    // The tag goes in front of the extension, so a request for t.txt reads t-HD.txt. The plain
    // file exists too, which shows that the tagged one is preferred.
    FileManager::getInstancePtr()->setPlatformTags({"-HD"}, {});
    TextManager::loadScriptFromTSV(dir.path() + "/t.txt", all);
    EXPECT_EQ(TextManager::getString("A"), "high density");
}

TEST_F(TextManagerTest, SubtitlesCarryTheirSpeaker)
{
    // Two columns come before the languages: the key and the speaker. The speaker belongs to the
    // row, so each language of that row shares it.
    const std::string table = dir.write("subs.txt",
                                        "SOUND_FILE_REFERENCE\tCharacter_Name\tENGLISH\tFRENCH\n"
                                        "vo_01\tNarrator\tOnce upon a time\tIl etait une fois\t\n"
                                        "vo_02\tFrog\tRibbit\tCoa\t\n");
    TextManager::loadSubtitlesFromTSV(table, all);

    const TextManager::SubtitleInfo one = TextManager::getSubtitle("vo_01", FRENCH_NTSC);
    EXPECT_EQ(one.text, "Il etait une fois");
    EXPECT_EQ(one.speaker, "Narrator");
    EXPECT_EQ(TextManager::getSubtitle("vo_02").speaker, "Frog");
    EXPECT_TRUE(TextManager::subtitleExists("vo_02"));
    EXPECT_FALSE(TextManager::subtitleExists(""));
    EXPECT_FALSE(TextManager::subtitleExists("vo_02", GERMAN));
    EXPECT_TRUE(TextManager::mDictionary.empty()) << "subtitles are not strings";

    // A missing subtitle uses the same two markers as strings: the text shows the key with the
    // marker, the speaker shows ERR with it.
    const TextManager::SubtitleInfo missingKey = TextManager::getSubtitle("vo_99");
    EXPECT_EQ(missingKey.text, "vo_99*S*");
    EXPECT_EQ(missingKey.speaker, "ERR *S*");
    const TextManager::SubtitleInfo missingLanguage = TextManager::getSubtitle("vo_01", GERMAN);
    EXPECT_EQ(missingLanguage.text, "vo_01*L*");
    EXPECT_EQ(missingLanguage.speaker, "ERR *L*");
    const TextManager::SubtitleInfo empty = TextManager::getSubtitle("");
    EXPECT_TRUE(empty.text.empty() && empty.speaker.empty());
}

TEST_F(TextManagerTest, AnEmptyHeaderStoresNothing)
{
    // The first line is empty and names no language, so the row below it has no column to go to.
    TextManager::loadScriptFromTSV(dir.write("e.txt", "\nA\ta\t\n"), all);
    TextManager::loadScriptFromTSV(dir.write("z.txt", ""), all);
    EXPECT_TRUE(TextManager::mDictionary.empty());
}

TEST(TextManagerLanguages, NamesAndCodes)
{
    Language out = ENGLISH_NTSC;
    EXPECT_TRUE(TextManager::stringToLanguage("French", out));
    EXPECT_EQ(out, FRENCH_NTSC);
    // On failure the output is overwritten: it held FRENCH_NTSC from the call above and becomes
    // UNKNOWN_LANGUAGE.
    EXPECT_FALSE(TextManager::stringToLanguage("latin", out));
    EXPECT_EQ(out, UNKNOWN_LANGUAGE);
    EXPECT_TRUE(TextManager::stringToLanguage("Chinese - Traditional", out));
    EXPECT_EQ(out, CHINESE_TRADITIONAL);
    // Names in the style of the constants are accepted as well as display names, and this one
    // leads to CASTILIANSPANISH.
    EXPECT_TRUE(TextManager::stringToLanguage("SPANISH_PAL", out));
    EXPECT_EQ(out, CASTILIANSPANISH);

    EXPECT_EQ(TextManager::languageToString(CHINESE_SIMPLIFIED), "CHINESE - SIMPLIFIED");
    // A number without a name gives a fixed text.
    EXPECT_EQ(TextManager::languageToString(static_cast<Language>(42)), "UNKNOWN LANGUAGE");

    EXPECT_EQ(TextManager::CountryInfoToLanguage("zh-Hans"), CHINESE_SIMPLIFIED);
    EXPECT_EQ(TextManager::CountryInfoToLanguage("ES-SP"), CASTILIANSPANISH);
    // The region is not told apart here: en-GB leads to the same language as the other English
    // tables use.
    EXPECT_EQ(TextManager::CountryInfoToLanguage("en-GB"), ENGLISH_NTSC);

    EXPECT_EQ(TextManager::getISOCodeForLanguage(FRENCH_PAL), "fr");
    EXPECT_EQ(TextManager::getISOCodeForLanguage(CHINESE_TRADITIONAL), "zh-Hant");
    EXPECT_EQ(TextManager::getISOCodeForLanguage(AMERICAN), "en");
    // The fallback is written with a hyphen, whereas the known languages below use an underscore.
    EXPECT_EQ(TextManager::getISOLanguageCountryCodeForLanguage(UNKNOWN_LANGUAGE), "en-US");
    EXPECT_EQ(TextManager::getISOLanguageCountryCodeForLanguage(AMERICAN), "en_US");
    EXPECT_EQ(TextManager::getISOLanguageCountryCodeForLanguage(PORTUGUESE_BRAZILIAN), "pt_BR");
}
