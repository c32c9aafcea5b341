// Reading the memory figures out of the kernel's /proc texts.
#include <Pondle/Platform/Shell/ProcessMemory.h>

#include <gtest/gtest.h>

using Pondle::ProcessMemory;

// The line counts only with a plain number followed by kB: 2048 kB gives 2048 * 1024 = 2097152
// bytes. MemAvailable does not stand in for it, and the twenty-digit figure fails because it
// doesn't fit in 64 bits.
TEST(ProcessMemoryTest, FreeMemoryIsTheMemFreeLineInKilobytes)
{
    const struct
    {
        const char* text;
        bool found;
        std::uint64_t bytes;
    } cases[] = {
        {"MemTotal:       16000000 kB\nMemFree:         2048 kB\nMemAvailable: 9 kB\n", true, 2048u * 1024u},
        {"MemFree: 0 kB\n", true, 0},
        {"MemTotal: 5 kB\nMemAvailable: 9 kB\n", false, 0},
        {"MemFree: lots kB\n", false, 0},
        {"MemFree: 12 MB\n", false, 0},
        {"MemFree: 99999999999999999999 kB\n", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases)
    {
        std::uint64_t bytes = 0;
        EXPECT_EQ(ProcessMemory::parseFreeBytes(c.text, bytes), c.found) << c.text;
        if (c.found)
        {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
}

// 250 pages of 4096 bytes make 1024000. Parsing fails without a second figure, with a page size of
// zero, and when pages times size would overflow 64 bits, as the last line does.
TEST(ProcessMemoryTest, ResidentMemoryIsTheSecondStatmFigureInPages)
{
    std::uint64_t bytes = 0;
    EXPECT_TRUE(ProcessMemory::parseResidentBytes("1000 250 30 4 0 60 0\n", 4096, bytes));
    EXPECT_EQ(bytes, 250u * 4096u);
    EXPECT_FALSE(ProcessMemory::parseResidentBytes("1000\n", 4096, bytes));
    EXPECT_FALSE(ProcessMemory::parseResidentBytes("1000 250", 0, bytes));
    EXPECT_FALSE(ProcessMemory::parseResidentBytes("1 18446744073709551615", 4096, bytes));
}

// 1 << 40 doesn't fit in 32 bits and becomes the largest value that does, instead of wrapping
// round to 0.
TEST(ProcessMemoryTest, FiguresBeyondThirtyTwoBitsAreClampedAndMissingFilesFail)
{
    EXPECT_EQ(ProcessMemory::clampToUnsigned(123), 123u);
    EXPECT_EQ(ProcessMemory::clampToUnsigned(std::uint64_t(1) << 40), 0xFFFFFFFFu);
    std::string text;
    EXPECT_FALSE(ProcessMemory::readProcText("/proc/no-such-file", text));
    EXPECT_TRUE(ProcessMemory::readProcText("/proc/self/statm", text));
}
