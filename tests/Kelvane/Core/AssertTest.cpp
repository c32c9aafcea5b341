/*
 * Checks what happens when an assertion holds or fails, under a replaced handler and under the
 * default one. Tests that must survive a failure use the catcher, which hands back the failure
 * text; those that end the program use death tests.
 */
#include <Kelvane/Core/Assert.h>

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AssertionCatcher.h"

using ::testing::HasSubstr;

namespace
{
    int sHandledFailures = 0;
    std::string sLastExpression;

    void countAndReturn(const Kelvane::AssertionFailure& failure)
    {
        ++sHandledFailures;
        sLastExpression = failure.expression;
    }
}

TEST(AssertTest, AHeldAssertionCallsNoHandler)
{
    EXPECT_EQ(PondleTest::assertionFailedDuring([] { KELVANE_ASSERT(1 + 1 == 2); }), "");
}

TEST(AssertTest, AReplacedHandlerSeesTheFailureWithItsMessageAndPlace)
{
    const std::string text = PondleTest::assertionFailedDuring([] { KELVANE_ASSERT_MSG(2 < 1, "two is not below one"); });
    // The assertion sits in a lambda, so the reported function is operator().
    EXPECT_THAT(text, HasSubstr("Assertion failed: (2 < 1), two is not below one, function operator()"));
    EXPECT_THAT(text, HasSubstr("AssertTest.cpp, line"));
}

TEST(AssertTest, TheCatcherPutsThePreviousHandlerBack)
{
    // Installed as a marker: the second setAssertionHandler call returns the handler it replaces,
    // which must be this one again after the catcher is done.
    const Kelvane::AssertionHandler original = Kelvane::setAssertionHandler(&countAndReturn);
    EXPECT_THAT(PondleTest::assertionFailedDuring([] { KELVANE_ASSERT(false); }), HasSubstr("(false)"));
    EXPECT_EQ(Kelvane::setAssertionHandler(original), &countAndReturn);
    EXPECT_EQ(sHandledFailures, 0);
}

TEST(AssertDeathTest, AHandlerThatReturnsStillStopsTheProgram)
{
    // The statement runs in a child process, so its handler and raised counter do not reach this
    // one.
    EXPECT_DEATH(
        {
            Kelvane::setAssertionHandler(&countAndReturn);
            KELVANE_ASSERT(sHandledFailures < 0);
        },
        "Assertion failed: \\(sHandledFailures < 0\\)");
}

TEST(AssertDeathTest, TheDefaultHandlerWritesTheFailureAndAborts)
{
    Kelvane::setAssertionHandler(nullptr);
    EXPECT_DEATH(KELVANE_ASSERT_MSG(false, "kept"), "Assertion failed: \\(false\\), kept, function");
}
