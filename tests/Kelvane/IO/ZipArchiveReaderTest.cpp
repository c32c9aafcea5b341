/*
 * Exercises the zip reader on archives that each test writes into its own temporary folder, some
 * with their claimed sizes altered afterwards. Entries are read in two steps, openFile and then
 * readCurrentFile into a buffer of getCurrentFileSize bytes, or written to disk in one step by
 * extractFile. Many checks are about which of the steps refuses a bad entry, and about what is
 * left on disk after a refusal.
 */
#include <Kelvane/IO/ZipArchiveReader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <Kelvane/IO/FileHelper.h>
#include "TempDir.h"
#include "ZipBuilder.h"

using Kelvane::ZipArchiveReader;

namespace
{
    // Sorted because a directory iterator gives its entries in no specified order.
    std::vector<std::string> folderListing(const std::string& dir)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Returns a marker that names the step that failed, so a test can tell an entry refused on
    // opening from one whose data proved wrong. An empty entry gives an empty string and not a
    // marker.
    std::string read(ZipArchiveReader& zip, const std::string& name)
    {
        if (!zip.openFile(name))
            return "<not opened>";
        std::string bytes(zip.getCurrentFileSize(), '\0');
        if (!zip.readCurrentFile(&bytes[0]))
            return "<not read>";
        return bytes;
    }
}

TEST(ZipArchiveReader, ListsEntriesInNameOrderAndOpensAnyOfThemDirectly)
{
    PondleTest::TempDir dir;
    const std::string archive = dir.path() + "/three.zip";
    // Written out of name order on purpose, so the sorted list below can't come from the order in
    // the archive.
    ASSERT_TRUE(PondleTest::writeZip(archive, {{"zeta.txt", "zz"}, {"alpha/one.txt", "first entry"}, {"mid", ""}}));

    ZipArchiveReader zip(archive);
    EXPECT_EQ(zip.getFilenames(), (std::vector<std::string>{"alpha/one.txt", "mid", "zeta.txt"}));
    EXPECT_EQ(zip.getCurrentFileSize(), 0u);

    // Opening a second entry without reading the first is allowed, and the size then belongs to
    // the second: "first entry" has 11 characters, "zz" only 2.
    ASSERT_TRUE(zip.openFile("zeta.txt"));
    ASSERT_TRUE(zip.openFile("alpha/one.txt"));
    EXPECT_EQ(zip.getCurrentFileSize(), 11u) << "the size follows the entry opened last";
    EXPECT_EQ(read(zip, "zeta.txt"), "zz");
    EXPECT_EQ(read(zip, "mid"), "");
    EXPECT_EQ(read(zip, "alpha/one.txt"), "first entry");

    EXPECT_FALSE(zip.openFile("missing.txt"));
    EXPECT_FALSE(zip.extractFile("missing.txt", dir.path() + "/out.txt"));
    EXPECT_FALSE(Kelvane::FileHelper::fileExists(dir.path() + "/out.txt"));
}

TEST(ZipArchiveReader, StoredEntriesReadAsWellAsDeflatedOnes)
{
    PondleTest::TempDir dir;
    const std::string archive = dir.path() + "/stored.zip";
    // The final false stores the entry uncompressed. The length 9 is given because the content
    // starts with a zero byte: three control bytes and the six letters of "stored".
    ASSERT_TRUE(PondleTest::writeZip(archive, {{"s.bin", std::string("\0\1\2stored", 9)}}, false));
    ZipArchiveReader zip(archive);
    EXPECT_EQ(read(zip, "s.bin"), std::string("\0\1\2stored", 9));
}

TEST(ZipArchiveReader, AnUnreadableArchiveListsNothing)
{
    PondleTest::TempDir dir;
    // Three kinds of unusable path: no file, a file that is no archive, and a folder. Construction
    // gives no error in any of them; the empty list is the only sign.
    for (const std::string& path : {dir.path() + "/missing.zip", dir.write("junk.zip", "PK\x05\x06 junk"),
                                    dir.path()})
    {
        ZipArchiveReader zip(path);
        EXPECT_TRUE(zip.getFilenames().empty()) << path;
        EXPECT_FALSE(zip.openFile("anything"));
        EXPECT_FALSE(zip.extractFile("anything", dir.path() + "/out"));
    }
}

TEST(ZipArchiveReader, EntryNamesThatCouldEscapeAFolderAreNotListed)
{
    PondleTest::TempDir dir;
    const std::string archive = dir.path() + "/slip.zip";
    // The first three names are absolute or climb out with a ".." component. In the last one the
    // dots are merely part of a file name, so a plain search for ".." would drop it wrongly.
    ASSERT_TRUE(PondleTest::writeZip(
        archive, {{"../evil.txt", "e"}, {"/abs.txt", "a"}, {"a/../../evil2.txt", "e"}, {"ok/..name.txt", "ok"}}));
    ZipArchiveReader zip(archive);
    EXPECT_EQ(zip.getFilenames(), std::vector<std::string>{"ok/..name.txt"});
    EXPECT_FALSE(zip.openFile("../evil.txt"));
}

TEST(ZipArchiveReader, SizesTheDataDoesNotBearOutFailTheRead)
{
    PondleTest::TempDir dir;
    const std::string content(3000, 'q');

    // Far beyond any sane bound: refused before anything is allocated.
    const std::string huge = dir.path() + "/huge.zip";
    ASSERT_TRUE(PondleTest::writeZip(huge, {{"e.txt", content}}));
    ASSERT_TRUE(PondleTest::patchClaimedSizes(huge, 0xFFFFFFF0u));
    ZipArchiveReader hugeZip(huge);
    // A bad size doesn't hide the entry: it is still listed and only refused on opening.
    EXPECT_EQ(hugeZip.getFilenames(), std::vector<std::string>{"e.txt"});
    EXPECT_FALSE(hugeZip.openFile("e.txt"));

    // Plausible, but the data inflates to less than claimed.
    const std::string longer = dir.path() + "/longer.zip";
    ASSERT_TRUE(PondleTest::writeZip(longer, {{"e.txt", content}}));
    ASSERT_TRUE(PondleTest::patchClaimedSizes(longer, 3100));
    ZipArchiveReader longerZip(longer);
    // The data holds 3000 bytes and the entry claims 3100. Opening succeeds, and the shortfall
    // shows only while inflating, hence "<not read>" and not "<not opened>".
    EXPECT_EQ(read(longerZip, "e.txt"), "<not read>");

    // Plausible, but the data inflates to more than claimed (the checksum no longer matches).
    const std::string shorter = dir.path() + "/shorter.zip";
    ASSERT_TRUE(PondleTest::writeZip(shorter, {{"e.txt", content}}));
    ASSERT_TRUE(PondleTest::patchClaimedSizes(shorter, 2000));
    ZipArchiveReader shorterZip(shorter);
    // With 2000 claimed, the buffer has no room for the remaining 1000 bytes, so the read has to
    // fail and not return a shortened entry.
    EXPECT_EQ(read(shorterZip, "e.txt"), "<not read>");

    // A stored entry must claim exactly its stored size.
    const std::string stored = dir.path() + "/stored.zip";
    ASSERT_TRUE(PondleTest::writeZip(stored, {{"e.txt", content}}, false));
    ASSERT_TRUE(PondleTest::patchClaimedSizes(stored, 5000));
    ZipArchiveReader storedZip(stored);
    // Without compression the two sizes can be compared before any data is read, 3000 against
    // 5000, so opening already fails.
    EXPECT_FALSE(storedZip.openFile("e.txt"));
}

TEST(ZipArchiveReader, ExtractionWritesTheWholeEntryOrLeavesTheDestinationAlone)
{
    PondleTest::TempDir dir;
    const std::string archive = dir.path() + "/db.zip";
    std::string payload;
    // Multiplying by 7 runs through all 256 byte values, zero included, before repeating, so the
    // payload would show any handling as text.
    for (int i = 0; i < 5000; ++i)
        payload += static_cast<char>(i * 7);
    ASSERT_TRUE(PondleTest::writeZip(archive, {{"save.db", payload}}));
    const std::string damaged = dir.path() + "/damaged.zip";
    ASSERT_TRUE(PondleTest::writeZip(damaged, {{"save.db", payload}}));
    // One byte less than the real 5000, so the failure comes at the very end of the data.
    ASSERT_TRUE(PondleTest::patchClaimedSizes(damaged, 4999));

    const std::string out = dir.write("out/save.db", "previous contents");
    ZipArchiveReader zip(archive);
    ASSERT_TRUE(zip.extractFile("save.db", out));
    EXPECT_EQ(PondleTest::readFileBytes(out), payload);

    ZipArchiveReader bad(damaged);
    // Puts the old contents back, since the successful extraction above has just replaced them.
    dir.write("out/save.db", "previous contents");
    EXPECT_FALSE(bad.extractFile("save.db", out));
    EXPECT_EQ(PondleTest::readFileBytes(out), "previous contents");
    EXPECT_EQ(folderListing(dir.path() + "/out"), std::vector<std::string>{"save.db"}) << "no temporary left";

    // Extraction doesn't create missing folders; it fails, and not even the first of them appears.
    EXPECT_FALSE(zip.extractFile("save.db", dir.path() + "/no/such/folder/save.db"));
    EXPECT_FALSE(Kelvane::FileHelper::fileExists(dir.path() + "/no"));
}
