// The shared levels' cache over its own SQLite file: albums and photos from replies, likes kept in place, and
// the "contains, ignoring case" look-ups the likes flow uses.
#include <Pondle/Platform/Services/PackageLevelHandler.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LogCapture.h"
#include "TempDir.h"

using nlohmann::json;
using Pondle::PackageLevelHandler;

namespace PondleTest
{
    // googletest makes a new fixture for each test, so each one starts with an empty folder and no
    // store file.
    class PackageLevelHandlerTest : public ::testing::Test
    {
    protected:
        /// Albums 112 "Beach", 12 "Snow 12" and 7 "Paris"; photos of levels 5 and 15 in album 12 and level 5 in
        /// album 7, with numbers as the network sends them.
        static void fill(PackageLevelHandler& store)
        {
            // Albums arrive as an array of pages, each with its own "data" list.
            store.saveLevelPackages(json::parse(R"([{"data": [{"id": "112", "name": "Beach"},
                                                              {"id": "12", "name": "Snow 12"},
                                                              {"id": "7", "name": "Paris"}]}])"));
            // The photos differ on purpose: the album id comes as a number or as text, the photo
            // id as "object_id" or "id", and the like flag as 1, 0 or true. The spaces inside and
            // at the end of the captions matter, since the look-ups search for " 05 " and " 15 ".
            for (const char* photo : {R"({"object_id": "9005", "caption": "Snow 05 fun", "album_object_id": 12,
                                          "like_info": {"like_count": 4, "user_likes": 1}})",
                                      R"({"object_id": "9015", "caption": "Snow 15 ", "album_object_id": "12",
                                          "like_info": {"like_count": 0, "user_likes": 0}})",
                                      R"({"id": "7005", "caption": "Paris 05 ", "album_object_id": "7",
                                          "like_info": {"like_count": 2, "user_likes": true}})"})
                store.saveLevel(json::parse(photo));
        }
        TempDir folder;
    };

    // The expected results depend on the exact ids and captions in fill(), so a change there has
    // to be traced through both tables.
    TEST_F(PackageLevelHandlerTest, LookUpsMatchContainedTextIgnoringCase)
    {
        PackageLevelHandler store(folder.file(PackageLevelHandler::STORE_FILE));
        ASSERT_TRUE(store.isOpen());
        fill(store);
        struct PackCase
        {
            const char* text;
            const char* packageId;
        };
        // "12" is contained in the id 112 as well as in 12, and 112 wins, being first both as
        // saved and in text order. Empty text finds nothing although every text contains it. "%"
        // and the quoted text are looked for as they stand and do not act as a wildcard or as SQL.
        const PackCase packs[] = {{"12", "112"}, {"snow", "12"}, {"PARIS", "7"}, {"1", "112"},
                                  {"Lake", ""},  {"", ""},       {"%", ""},      {"' OR 1=1 --", ""}};
        for (const PackCase& c : packs)
            EXPECT_EQ(store.getLevelPackageIDWithIdOrName(c.text), c.packageId) << c.text;

        struct LevelCase
        {
            const char* levelName;
            const char* packageId;
            const char* levelId;
        };
        // "5" is contained in both captions of album 12 and gives 9005, the lower id. " 5 " finds
        // nothing because a digit stands before each 5. The same " 05 " gives 9005 or 7005
        // depending on the album, and an empty album id matches none.
        const LevelCase levels[] = {{" 05 ", "12", "9005"}, {" 15 ", "12", "9015"}, {" 05 ", "7", "7005"},
                                    {"5", "12", "9005"},    {" 5 ", "12", ""},      {" 05 ", "3", ""},
                                    {" 05 ", "", ""}};
        for (const LevelCase& c : levels)
            EXPECT_EQ(store.getLevelIDWithLevelName(c.levelName, c.packageId), c.levelId)
                << "'" << c.levelName << "' in " << c.packageId;

        EXPECT_TRUE(store.existLevelsWithLevelPackageId("12"));
        EXPECT_TRUE(store.existLevelsWithLevelPackageId("1")) << "contained in 12";
        // Album 112 exists but holds no photos, and containment works one way only: the stored id
        // 12 does not contain "112".
        EXPECT_FALSE(store.existLevelsWithLevelPackageId("112"));
        EXPECT_TRUE(store.existLevelIDWithLevelId("900"));
        EXPECT_FALSE(store.existLevelIDWithLevelId("9999"));

        Pondle::LevelPackageStore::LevelLikes likes;
        ASSERT_TRUE(store.getLevelObjectWithLevelName(" 05 ", "12", likes));
        // Counts are kept as text, so the number 4 from the reply comes back as "4".
        EXPECT_EQ(likes.numberOfLikes, "4");
        EXPECT_EQ(likes.userLikes, "1");
        PackageLevelHandler::Level level;
        ASSERT_TRUE(store.getLevelObjectWithLevelId("7005", level));
        EXPECT_EQ(level.userLikes, "true") << "kept as the network sent it";
        EXPECT_EQ(level.packageId, "7");
        EXPECT_EQ(store.fetchLevelsWithPackageIdOrName("12").size(), 2u);
        EXPECT_EQ(store.fetchLevelsWithLevelIdOrName("90").front().levelId, "9005") << "sorted by levelId";
        const std::vector<PackageLevelHandler::LevelPackage> packages = store.fetchLevelPackages();
        ASSERT_EQ(packages.size(), 3u);
        // As text "112" sorts before "12" and "7"; sorted as numbers, 7 would come first.
        EXPECT_EQ(packages.front().packageId, "112") << "text order";
    }

    // Packages are replaced as a set, while a known photo keeps its row and only its likes change.
    TEST_F(PackageLevelHandlerTest, RepliesReplacePackagesAndRefreshLevelsInPlace)
    {
        {
            PackageLevelHandler store(folder.file(PackageLevelHandler::STORE_FILE));
            fill(store);
            store.saveLevelPackages(json::array());
            EXPECT_EQ(store.fetchLevelPackages().size(), 3u) << "an empty reply leaves the packages";
            // The id is a number here and is still kept as the text "44". The three earlier albums
            // are gone.
            store.saveLevelPackages(json::parse(R"([{"data": [{"id": 44, "name": "Tarbo"}]}])"));
            ASSERT_EQ(store.fetchLevelPackages().size(), 1u);
            EXPECT_EQ(store.fetchLevelPackages()[0].packageId, "44");

            // A photo seen again only refreshes its likes.
            store.saveLevel(json::parse(R"({"object_id": "9005", "caption": "changed", "album_object_id": "99",
                                            "like_info": {"like_count": 10, "user_likes": 0}})"));
            PackageLevelHandler::Level level;
            ASSERT_TRUE(store.getLevelObjectWithLevelId("9005", level));
            // The second reply also carried another caption and album, and the caption must not be
            // taken over.
            EXPECT_EQ(level.levelName, "Snow 05 fun");
            EXPECT_EQ(level.numberOfLikes, "10");
            EXPECT_EQ(level.userLikes, "0");
            EXPECT_EQ(store.fetchLevelsWithLevelIdOrName("9005").size(), 1u);

            // The photo id can be given as a JSON value, as here, or as a plain string, as in the
            // next call.
            store.updateLevelInfo(json::parse(R"({"like_count": 3, "user_likes": 1})"), json("9015"));
            store.updateLevelWithLevelID("7005", json::parse(R"({"like_count": 8})"));
            // Comes after the updates on purpose: photo 9015 has just got a user like of 1, which
            // must read "0" below, while its count of 3 stays.
            store.resetUserLikes();
        }
        // The cache outlives the handler.
        PackageLevelHandler store(folder.file(PackageLevelHandler::STORE_FILE));
        PackageLevelHandler::Level level;
        // The first handler went out of scope with the block above, so these values can only come
        // from the file.
        ASSERT_TRUE(store.getLevelObjectWithLevelId("9015", level));
        EXPECT_EQ(level.numberOfLikes, "3");
        EXPECT_EQ(level.userLikes, "0") << "the likes were reset";
        ASSERT_TRUE(store.getLevelObjectWithLevelId("7005", level));
        EXPECT_EQ(level.numberOfLikes, "8");
        store.clearLevels();
        // "9" is contained in both 9005 and 9015, so one look-up covers the two.
        EXPECT_FALSE(store.existLevelIDWithLevelId("9"));
        store.clearLevelPackages();
        EXPECT_TRUE(store.fetchLevelPackages().empty());
    }

    // Missing values are kept empty, malformed replies change nothing, and a store that cannot be opened is an
    // empty cache that says why.
    TEST_F(PackageLevelHandlerTest, BadRepliesAndAnUnopenableStoreFailCleanly)
    {
        PackageLevelHandler store(folder.file(PackageLevelHandler::STORE_FILE));
        fill(store);
        // Each reply has a different wrong shape: an object instead of an array, pages that are
        // not objects, "data" that is not a list, and a page without "data". None may throw or add
        // a package.
        for (const char* reply : {"{}", "[1, 2]", R"([{"data": "x"}])", R"([{"nodata": []}])"})
            store.saveLevelPackages(json::parse(reply));
        EXPECT_TRUE(store.fetchLevelPackages().empty()) << "a non-empty reply still replaces the packages";
        // A photo with nothing but an id is still stored.
        store.saveLevel(json::parse(R"({"object_id": "8001"})"));
        PackageLevelHandler::Level level;
        ASSERT_TRUE(store.getLevelObjectWithLevelId("8001", level));
        EXPECT_EQ(level.numberOfLikes, "");
        store.saveLevel(json::parse("[]"));

        const std::string log = loggedDuring([this] {
            // SQLite creates a missing file but not its folders, so opening this path fails.
            PackageLevelHandler broken(folder.file("missing/folder/Rillwork.sqlite"));
            EXPECT_FALSE(broken.isOpen());
            // Saving into the unopened store must do no harm, and the look-ups after it find
            // nothing.
            fill(broken);
            EXPECT_EQ(broken.getLevelPackageIDWithIdOrName("12"), "");
            EXPECT_FALSE(broken.existLevelIDWithLevelId("9005"));
        });
        EXPECT_NE(log.find("Unresolved error"), std::string::npos);
    }
}
