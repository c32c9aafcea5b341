// GCC 12's optimiser loses track of the capacity across resize() calls and reports a copy into storage that
// is in fact large enough; AddressSanitizer runs these tests and checks the real thing.
#pragma GCC diagnostic ignored "-Wstringop-overflow"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Kelvane/Containers/DynamicArray.h>
#include "AssertionCatcher.h"

using ::testing::HasSubstr;

using Kelvane::DynamicArray;

TEST(DynamicArrayTest, AppendingDoublesTheCapacity)
{
    DynamicArray<int> array;
    EXPECT_EQ(0u, array.capacity());
    const size_t expectedCapacity[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i)
    {
        array.push_back(i * 10);
        EXPECT_EQ(expectedCapacity[i], array.capacity()) << "after " << i + 1;
    }
    ASSERT_EQ(9u, array.size());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(i * 10, array[i]);

    DynamicArray<int> copy(array);
    copy[0] = 99;
    EXPECT_EQ(0, array[0]);
    EXPECT_EQ(99, copy[0]);
    copy = copy;
    EXPECT_EQ(9u, copy.size());

    copy.resize(11, 7);
    EXPECT_EQ(7, copy[10]);
    copy.resize(2);
    EXPECT_EQ(2u, copy.size());
}

TEST(DynamicArrayAssertionTest, AccessOutsideTheElementsFailsAnAssertion)
{
    DynamicArray<int> empty;
    EXPECT_THAT(PondleTest::assertionFailedDuring([&] { (void)empty[0]; }), HasSubstr("mData"));
    DynamicArray<int> two(4);
    two.push_back(1);
    two.push_back(2);
    EXPECT_THAT(PondleTest::assertionFailedDuring([&] { (void)two[2]; }), HasSubstr("n < mSize"));
}
