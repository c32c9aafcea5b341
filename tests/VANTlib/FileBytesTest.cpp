#include <VANTlib/FileBytes.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "ZipBuilder.h"

namespace
{
    // While it lives, no file of this process grows past `bytes`: a write past it fails as on a full disk
    // (the signal the kernel would send instead is ignored).
    class FileSizeLimit
    {
    public:
        explicit FileSizeLimit(rlim_t bytes)
        {
            getrlimit(RLIMIT_FSIZE, &mOld);
            mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{bytes, mOld.rlim_max};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~FileSizeLimit()
        {
            setrlimit(RLIMIT_FSIZE, &mOld);
            std::signal(SIGXFSZ, mOldHandler);
        }

    private:
        rlimit mOld{};
        void (*mOldHandler)(int) = SIG_DFL;
    };

    TEST(FileBytesTest, AFailedAtomicWriteLeavesTheOldFileAndNoTemporaryFile)
    {
        PondleTest::TempDir dir;
        const std::string old(100, 'o');
        const std::string bytes(4096, 'n');

        // The write itself fails part-way.
        const std::string file = dir.write("catalogue.plist", old);
        {
            FileSizeLimit limit(1024);
            EXPECT_FALSE(VANT::writeFileAtomically(file, bytes.data(), bytes.size()));
        }
        EXPECT_EQ(PondleTest::readFileBytes(file), old);

        // The write succeeds, but the rename into place does not: a folder holding a file stands there.
        const std::string folder = dir.file("folder");
        dir.write("folder/inside", old);
        EXPECT_FALSE(VANT::writeFileAtomically(folder, bytes.data(), bytes.size()));
        EXPECT_EQ(PondleTest::readFileBytes(folder + "/inside"), old);

        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"catalogue.plist", "folder"})) << "no temporary file stays";

        EXPECT_TRUE(VANT::writeFileAtomically(file, bytes.data(), bytes.size()));
        EXPECT_EQ(PondleTest::readFileBytes(file), bytes);
    }
}
