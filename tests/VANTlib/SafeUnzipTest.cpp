#include <VANTlib/SafeUnzip.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "ZipBuilder.h"

namespace
{
    // Unpacks the archive at `zip` into `folder` with `budget` bytes; the refusal's reason, or "" when it unpacked.
    std::string unpack(const std::string& zip, const std::string& folder, std::uint64_t budget)
    {
        std::string failure;
        if (VANT::unpackArchive(zip, folder, budget, failure))
            return "";
        return failure.empty() ? "refused without a reason" : failure;
    }

    TEST(SafeUnzipTest, TheByteBudgetRunsAcrossAllEntries)
    {
        PondleTest::TempDir dir;
        const std::string zip = dir.file("three.zip");
        ASSERT_TRUE(PondleTest::writeZip(zip, {{"a", std::string(40000, 'a')},
                                               {"b", std::string(40000, 'b')},
                                               {"c", std::string(40000, 'c')}}));
        const std::string tooMuch = "the archive unpacks to more than allowed";
        const struct
        {
            std::uint64_t budget;
            std::string failure;
        } cases[] = {
            {120000, ""},      // exactly the three entries
            {119999, tooMuch}, // each entry fits alone, the last one not after the other two
            {80000, tooMuch},
        };
        for (const auto& c : cases)
        {
            const std::string folder = dir.file(std::to_string(c.budget));
            EXPECT_EQ(unpack(zip, folder, c.budget), c.failure) << c.budget;
            if (c.failure.empty())
            {
                EXPECT_EQ(PondleTest::readFileBytes(folder + "/c"), std::string(40000, 'c'));
            }
        }
    }

    TEST(SafeUnzipTest, AnEntryOfAnotherSizeThanItClaimsIsRefusedAfterHonestOnes)
    {
        PondleTest::TempDir dir;
        const struct
        {
            const char* what;
            std::size_t secondSize; // the first entry, and every claim, is 1000 bytes
        } cases[] = {{"shorter", 600}, {"longer", 1400}};
        for (const auto& c : cases)
        {
            const std::string zip = dir.file(std::string(c.what) + ".zip");
            ASSERT_TRUE(PondleTest::writeZip(zip, {{"honest", std::string(1000, 'h')},
                                                   {"lying", std::string(c.secondSize, 'l')}}));
            ASSERT_TRUE(PondleTest::patchClaimedSizes(zip, 1000));
            EXPECT_EQ(unpack(zip, dir.file(c.what), 1u << 20), "an entry is damaged or not the size it claims")
                << c.what;
        }
    }
}
