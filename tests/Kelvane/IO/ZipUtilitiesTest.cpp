/*
 * Applies archive descriptions, small XML files that delete files of a content store and run SQL
 * scripts on the save database, and checks which files and rows are left. The fixture lays out a
 * store, a folder outside it and an open save database in a temporary folder; apply then writes a
 * description and loads it with the store as base. That base is kept in the static
 * mUserStoreBasePath, so direct calls of isInsideUserStore are judged against the store of the
 * last apply.
 */
#include <Kelvane/IO/ZipUtilities.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DatabaseBuilder.h"
#include <Kelvane/IO/DatabaseManager.h>
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>

using Kelvane::DatabaseManager;
using Kelvane::ZipUtilities;
namespace fs = std::filesystem;

namespace
{
    // The descriptions below repeat this value as the text databaseKey="1000", and kOtherKey as
    // "7". Change them together.
    const int kSaveKey = 1000;
    const int kOtherKey = 7;
}

// Open databases and the log level are static state that outlives a test, so the fixture sets both
// up anew and undoes them afterwards.
class ZipUtilitiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Many tests provoke warnings and errors on purpose; this level keeps them out of the
        // output. A test that checks the log lowers it itself.
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
        mStore = mDir.file("store/Content");
        fs::create_directories(mStore);
        fs::create_directories(mDir.file("outside"));
        mSave = mDir.file("save.db");
        ASSERT_TRUE(PondleTest::makeDatabase(mSave, "CREATE TABLE Packs (Name TEXT)"));
        ASSERT_TRUE(DatabaseManager::openDatabase(mSave, kSaveKey));
    }

    void TearDown() override
    {
        DatabaseManager::closeDatabase(kSaveKey);
        // Most tests don't open this key. Closing it here covers a test that stops at a failed
        // assertion before its own close.
        DatabaseManager::closeDatabase(kOtherKey);
        Kelvane::Logger::mMinimalSeverityToLog = 0;
    }

    /// Writes a description beside the store and applies it with the store as base.
    void apply(const std::string& body, bool deleteDescription = false)
    {
        // The path is kept in mDescription so that a test can check afterwards whether the
        // description was deleted.
        mDescription = mDir.write("description.xml", body);
        ZipUtilities::LoadArchiveDescription(mDescription, mStore, deleteDescription);
    }

    // Writes under store/Content whatever mStore holds at the time, and returns the full path. The
    // default content is for files of which only the existence matters.
    std::string inStore(const std::string& name, const std::string& bytes = "x") { return mDir.write("store/Content/" + name, bytes); }

    int packs(const std::string& path) { return std::stoi(PondleTest::queryText(path, "SELECT count(*) FROM Packs")); }

    PondleTest::TempDir mDir;
    std::string mStore;
    std::string mSave;
    std::string mDescription;
};

TEST_F(ZipUtilitiesTest, DeletesFilesOfTheStoreAsTheirVersionFilesSay)
{
    const std::string relative = inStore("a.txt");
    const std::string relativeZero = inStore("b.txt");
    const std::string absolute = inStore("sub/c.txt");
    // The installed version of d.png is read from d.ver beside it, under the same base name.
    const std::string sameVersion = inStore("d.png");
    inStore("d.ver", "<Version number=\"3\"/>");
    const std::string olderVersion = inStore("e.png");
    inStore("e.ver", "<Version number=\"2\"/>");
    const std::string noVersionFile = inStore("f.png");
    const std::string badVersionFile = inStore("g.png");
    inStore("g.ver", "<Other number=\"9\"/>");

    // An entry with a version deletes the file only if the installed version is lower or can't be
    // told. For version 3, d.png at 3 stays and e.png at 2 goes; f.png has no version file and
    // g.png one with another root element, so both go. The last entry has no path and deletes
    // nothing.
    apply("<ArchiveDescription><DeleteFiles>"
          "<DeleteFile relative=\"1\" path=\"/a.txt\"/>"
          "<DeleteFile relative=\"0\" path=\"/b.txt\"/>"
          "<DeleteFile path=\"" + absolute + "\"/>"
          "<DeleteFile relative=\"\" path=\"/d.png\" version=\"3\"/>"
          "<DeleteFile relative=\"\" path=\"/e.png\" version=\"3\"/>"
          "<DeleteFile relative=\"\" path=\"/f.png\" version=\"3\"/>"
          "<DeleteFile relative=\"\" path=\"/g.png\" version=\"3\"/>"
          "<DeleteFile relative=\"\"/>"
          "</DeleteFiles></ArchiveDescription>");

    EXPECT_EQ(ZipUtilities::mUserStoreBasePath, mStore);
    EXPECT_FALSE(fs::exists(relative));
    EXPECT_FALSE(fs::exists(relativeZero)) << "any \"relative\" attribute counts, 0 included";
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_TRUE(fs::exists(sameVersion)) << "installed version 3 is not older than 3";
    EXPECT_FALSE(fs::exists(olderVersion));
    EXPECT_FALSE(fs::exists(noVersionFile));
    EXPECT_FALSE(fs::exists(badVersionFile));
    EXPECT_TRUE(fs::exists(mStore + "/d.ver"));
    EXPECT_TRUE(fs::exists(mStore + "/e.ver")) << "version files stay";
    EXPECT_TRUE(fs::exists(mDescription));
}

TEST_F(ZipUtilitiesTest, RefusesToDeleteAnythingOutsideTheStore)
{
    const std::string victim = mDir.write("outside/victim.txt", "keep me");
    // Its path is the store's path plus the letter x. It catches a check that compares only the
    // beginning of the text, and the relative entry with path "x", which lacks a slash, joins up
    // to exactly this file.
    const std::string beside = mDir.write("store/Contentx", "keep me too");
    // A path through this link looks as if it lay in the store, but resolves to the outside
    // folder.
    fs::create_directory_symlink(mDir.file("outside"), mStore + "/link");

    testing::internal::CaptureStderr();
    // The refusal is logged below FATAL, so the level set in SetUp would swallow the message this
    // test looks for.
    Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::WARN;
    // The first two entries climb from store/Content up to the temporary folder and down to the
    // same victim file, the third names it in full. The last one adds a version, to show that the
    // version rule doesn't get round the location check.
    apply("<ArchiveDescription><DeleteFiles>"
          "<DeleteFile relative=\"1\" path=\"/../../outside/victim.txt\"/>"
          "<DeleteFile relative=\"1\" path=\"/sub/../../../outside/victim.txt\"/>"
          "<DeleteFile path=\"" + victim + "\"/>"
          "<DeleteFile path=\"outside/victim.txt\"/>"
          "<DeleteFile relative=\"1\" path=\"x\"/>"
          "<DeleteFile relative=\"1\" path=\"/link/victim.txt\"/>"
          "<DeleteFile relative=\"1\" path=\"/link/victim.txt\" version=\"9\"/>"
          "</DeleteFiles></ArchiveDescription>");
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(fs::exists(victim));
    EXPECT_TRUE(fs::exists(beside));
    EXPECT_NE(log.find("refused to delete"), std::string::npos) << log;

    struct Case
    {
        std::string path;
        bool inside;
    };
    // The store itself doesn't count as inside, with or without a final slash, and neither does a
    // relative path. The files named need not exist: nothing was created under deep/er.
    const Case cases[] = {
        {mStore + "/a.txt", true},
        {mStore + "/deep/er/a.txt", true},
        {mStore, false},
        {mStore + "/", false},
        {mStore + "/../a.txt", false},
        {mStore + "x/a.txt", false},
        {"relative/a.txt", false},
        {mStore + "/link/victim.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZipUtilities::isInsideUserStore(c.path), c.inside) << c.path;
}

TEST_F(ZipUtilitiesTest, AStoreGivenWithAFinalSlashStillDeletesItsOwnFilesAndNothingElse)
{
    const std::string relative = inStore("a.txt");
    const std::string absolute = inStore("sub/c.txt");
    const std::string beside = mDir.write("store/Contentx", "keep me");
    // With the slash added, joining the base and "/a.txt" gives a double slash, and the inside
    // check has to cope with a base that already ends in one.
    mStore += "/";
    apply("<ArchiveDescription><DeleteFiles>"
          "<DeleteFile relative=\"1\" path=\"/a.txt\"/>"
          "<DeleteFile path=\"" + absolute + "\"/>"
          "<DeleteFile path=\"" + beside + "\"/>"
          "</DeleteFiles></ArchiveDescription>");
    EXPECT_FALSE(fs::exists(relative));
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_TRUE(fs::exists(beside));
    EXPECT_FALSE(ZipUtilities::isInsideUserStore(mStore));
    EXPECT_TRUE(ZipUtilities::isInsideUserStore(mStore + "deep/a.txt"));
}

TEST_F(ZipUtilitiesTest, ScriptsRunOnTheSaveDatabaseOnlyAndCannotAttach)
{
    const std::string other = mDir.file("other.db");
    // Has the same Packs table as the save database, so a script that did reach it would succeed
    // and show up in the count.
    ASSERT_TRUE(PondleTest::makeDatabase(other, "CREATE TABLE Packs (Name TEXT)"));
    ASSERT_TRUE(DatabaseManager::openDatabase(other, kOtherKey));

    const std::string clean = inStore("clean.sql", "INSERT INTO Packs VALUES ('one');\nINSERT INTO Packs VALUES ('two');\n");
    // The statements are not undone as a group: "three" stays although the second statement fails,
    // and the third is not run after it.
    const std::string failing = inStore("failing.sql", "INSERT INTO Packs VALUES ('three');\nINSERT INTO Nowhere VALUES (1);\n"
                                                       "INSERT INTO Packs VALUES ('never')");
    const std::string elsewhere = inStore("elsewhere.sql", "INSERT INTO Packs VALUES ('wrong database')");
    const std::string attaching = inStore("attaching.sql", "ATTACH DATABASE '" + other +
                                                               "' AS other;\nINSERT INTO other.Packs VALUES ('escaped')");
    const std::string extension = inStore("extension.sql", "SELECT load_extension('/nonexistent/evil.so')");
    // Lies outside the store, which doesn't stop the script from running; it only keeps the file
    // from being removed afterwards.
    const std::string bundled = mDir.write("bundle/clean.sql", "INSERT INTO Packs VALUES ('bundled')");

    // The database under key 7 is open at this moment, so its script is turned down because of the
    // key and not for want of a connection.
    apply("<ArchiveDescription><Files><SQLScripts>"
          "<Script databaseKey=\"1000\" path=\"" + clean + "\"/>"
          "<Script databaseKey=\"1000\" path=\"" + failing + "\"/>"
          "<Script databaseKey=\"7\" path=\"" + elsewhere + "\"/>"
          "<Script databaseKey=\"1000\" path=\"" + attaching + "\"/>"
          "<Script databaseKey=\"1000\" path=\"" + extension + "\"/>"
          "<Script databaseKey=\"1000\" path=\"" + bundled + "\"/>"
          "<Script path=\"" + clean + "\"/>"
          "</SQLScripts></Files></ArchiveDescription>");

    DatabaseManager::closeDatabase(kOtherKey);
    EXPECT_EQ(packs(other), 0) << "nothing reached the other database";
    // The order of the names shows that the scripts run in the order of the description, and that
    // a failed one doesn't stop those after it.
    EXPECT_EQ(PondleTest::queryText(mSave, "SELECT group_concat(Name) FROM Packs"), "one,two,three,bundled");
    EXPECT_FALSE(fs::exists(clean));
    EXPECT_TRUE(fs::exists(failing)) << "kept for a later attempt";
    EXPECT_TRUE(fs::exists(elsewhere));
    EXPECT_TRUE(fs::exists(attaching));
    EXPECT_TRUE(fs::exists(extension));
    EXPECT_TRUE(fs::exists(bundled)) << "only files of the store are removed";
    EXPECT_EQ(DatabaseManager::getStatementGuard(kSaveKey), DatabaseManager::SG_None) << "the guard ends with the scripts";
}

TEST_F(ZipUtilitiesTest, TheDescriptionItself)
{
    // Missing: nothing happens.
    ZipUtilities::LoadArchiveDescription(mDir.file("absent.xml"), mStore, true);

    // A "Files" element below another element is still found.
    const std::string nested = inStore("nested.sql", "INSERT INTO Packs VALUES ('nested')");
    apply("<ArchiveDescription><Pack><Files><SQLScripts><Script databaseKey=\"1000\" path=\"" + nested +
              "\"/></SQLScripts></Files></Pack></ArchiveDescription>",
          true);
    EXPECT_EQ(packs(mSave), 1);
    EXPECT_FALSE(fs::exists(mDescription)) << "deleted once applied, as asked";

    // Another root: nothing is applied, but the description is still deleted when asked.
    const std::string untouched = inStore("untouched.txt");
    testing::internal::CaptureStdout();
    apply("<Widgets><DeleteFiles><DeleteFile relative=\"1\" path=\"/untouched.txt\"/></DeleteFiles></Widgets>", true);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(fs::exists(untouched));
    // Deletion follows the flag alone and not whether the description could be applied, so a file
    // with a wrong root isn't met again on a later run.
    EXPECT_FALSE(fs::exists(mDescription));

    apply("<Widgets/>", false);
    EXPECT_TRUE(fs::exists(mDescription));
}
