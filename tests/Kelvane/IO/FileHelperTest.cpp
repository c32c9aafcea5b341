/*
 * Exercises existence checks, deletion, copying and whole-file writing against real files in a
 * temporary folder. Each test builds its own folder and looks at the disk after the call, so a
 * correct return value alone is not enough to pass. The failing cases count as much as the good
 * ones: after a refused copy or write the old content must stand and the folder must hold no extra
 * entry.
 */
#include <Kelvane/IO/FileHelper.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "ZipBuilder.h"

using Kelvane::FileHelper;

TEST(FileHelper, ExistsForFilesAndFoldersAndDeletes)
{
    PondleTest::TempDir dir;
    const std::string file = dir.write("f.txt", "f");
    EXPECT_TRUE(FileHelper::fileExists(file));
    EXPECT_TRUE(FileHelper::fileExists(dir.path()));
    EXPECT_FALSE(FileHelper::fileExists(dir.path() + "/missing"));

    EXPECT_TRUE(FileHelper::deleteFile(file));
    EXPECT_FALSE(FileHelper::fileExists(file));
    // A second delete of the same path finds nothing to remove and reports false.
    EXPECT_FALSE(FileHelper::deleteFile(file));
}

TEST(FileHelper, CopiesWholeFilesAndLeavesNoTraceWhenItCannot)
{
    PondleTest::TempDir dir;
    std::string payload;
    // 4500 bytes make four full chunks (4096) and a rest of 404. Because 1024 % 251 is 20, each
    // chunk starts with a different value, so a swapped or repeated chunk would show.
    for (int i = 0; i < 4500; ++i) // several 1024-byte chunks and a partial one
        payload += static_cast<char>(i % 251);
    const std::string source = dir.write("src.bin", payload);
    const std::string destination = dir.write("dst/dst.bin", "old");

    EXPECT_TRUE(FileHelper::copyFile(source, destination));
    EXPECT_EQ(PondleTest::readFileBytes(destination), payload);

    EXPECT_FALSE(FileHelper::copyFile(dir.path() + "/missing", dir.path() + "/dst/never.bin"));
    EXPECT_FALSE(FileHelper::fileExists(dir.path() + "/dst/never.bin"));

    EXPECT_FALSE(FileHelper::copyFile(source, dir.path() + "/no/folder/x.bin"));
    EXPECT_FALSE(FileHelper::fileExists(dir.path() + "/no"));

    // Reading a folder fails part-way: the destination keeps what it had.
    EXPECT_FALSE(FileHelper::copyFile(dir.path(), destination));
    EXPECT_EQ(PondleTest::readFileBytes(destination), payload);

    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/dst"))
    {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "no temporary file left beside the destination";
}

TEST(FileHelper, WritesWholeFilesIntoNewFoldersAndKeepsTheOldOneWhenItCannot)
{
    PondleTest::TempDir dir;
    const std::string path = dir.path() + "/made/here/level.xml";
    ASSERT_TRUE(FileHelper::writeFile(path, "first", 5));
    EXPECT_EQ(PondleTest::readFileBytes(path), "first");
    ASSERT_TRUE(FileHelper::writeFile(path, "second!", 7));
    EXPECT_EQ(PondleTest::readFileBytes(path), "second!");

    // A folder in the way of the name: nothing written, nothing left beside it.
    const std::string blocked = dir.write("blocked/level.xml/keep", "x");
    // The file keep makes level.xml a folder, so the write cannot put a file under that name.
    EXPECT_FALSE(FileHelper::writeFile(dir.path() + "/blocked/level.xml", "new", 3));
    EXPECT_EQ(PondleTest::readFileBytes(blocked), "x");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/blocked"))
    {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}
