/*
 * Pins down how StringHelper turns numbers into text, splits and trims strings, takes paths apart
 * and fills format placeholders. The tests call static functions with literal input and compare
 * the results, so they share no state and can run in any order. Where many inputs go through one
 * function, a local table drives a loop and the input is streamed into the failure message. The
 * assertion test instead reads the text of a failed assertion.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Property.h>
#include <Kelvane/Core/PropertyList.h>
#include "AssertionCatcher.h"

using ::testing::HasSubstr;

using Kelvane::Property;
using Kelvane::PropertyList;
using Kelvane::StringHelper;
using Kelvane::Vector2;
using Strings = std::vector<std::string>;

TEST(StringHelperTest, NumbersToText)
{
    EXPECT_EQ(StringHelper::intToStr(-42), "-42");
    EXPECT_EQ(StringHelper::intToStr(INT_MIN), "-2147483648");
    EXPECT_EQ(StringHelper::longToStr(1234567890123L), "1234567890123");
    EXPECT_EQ(StringHelper::uIntToStr(4294967295u), "4294967295");
    EXPECT_EQ(StringHelper::floatToStr(1.5f, 8), "1.50000000");
    EXPECT_EQ(StringHelper::floatToStr(-0.5f, 8), "-0.50000000");
    EXPECT_EQ(StringHelper::floatToStr(123456.0f, 8), "123456.00000000");
    EXPECT_EQ(StringHelper::floatToStr(2.25f, 0), "2");
    // 3.4e38 has 39 digits before the point; with the point and two decimals that makes 42
    // characters, so the text can be far longer than the precision suggests.
    EXPECT_EQ(StringHelper::floatToStr(3.4e38f, 2).size(), 42u);
    EXPECT_EQ(StringHelper::vector2ToStr(Vector2(1, 2.5f)), "1.00000000 2.50000000");
}

TEST(StringHelperTest, SplitLikeLineReading)
{
    struct Case
    {
        std::string text;
        Strings pieces;
    };
    // A delimiter ends a piece rather than standing between two, as with std::getline: "a,b,,"
    // gives "a", "b" and one empty piece, and an empty text gives no piece at all.
    const Case cases[] = {
        {"a,,b,", {"a", "", "b"}},
        {"", {}},
        {",", {""}},
        {",a", {"", "a"}},
        {"abc", {"abc"}},
        {"a,b,,", {"a", "b", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringHelper::split(c.text, ','), c.pieces) << "'" << c.text << "'";

    // The overload with an output vector appends to it and returns that same vector, so earlier
    // content stays.
    Strings out{"kept"};
    EXPECT_EQ(&StringHelper::split("x y", ' ', out), &out);
    EXPECT_EQ(out, (Strings{"kept", "x", "y"}));
}

TEST(StringHelperTest, LineEndingsAndExtensions)
{
    EXPECT_EQ(StringHelper::cleanLineEnding("abc\r"), "abc");
    // The final \r stays when another one stands earlier in the string; the strings that lose
    // theirs have it only at the end.
    EXPECT_EQ(StringHelper::cleanLineEnding("a\rb\r"), "a\rb\r");
    EXPECT_EQ(StringHelper::cleanLineEnding(""), "");
    EXPECT_EQ(StringHelper::cleanLineEnding("\r"), "");

    // Without a dot the whole name comes back, so a non-empty result does not prove that there is
    // an extension. With several dots the last one counts.
    EXPECT_EQ(StringHelper::getExtension("file"), "file");
    EXPECT_EQ(StringHelper::getExtension("a.b.png"), ".png");
    EXPECT_EQ(StringHelper::removeExtension("a.b.png"), "a.b");
    EXPECT_EQ(StringHelper::removeExtension("file"), "file");
    EXPECT_EQ(StringHelper::changeExtension("dir/tex.png", ".webp"), "dir/tex.webp");
    EXPECT_TRUE(StringHelper::stringContains("CREATE TABLE", "TABLE"));
    EXPECT_FALSE(StringHelper::stringContains("create", "CREATE"));
    // The last two bytes are a UTF-8 capital E with acute. They come back as they were: only the
    // ASCII letters are lowered.
    EXPECT_EQ(StringHelper::toLower("MiXeD-123\xC3\x89"), "mixed-123\xC3\x89");
}

TEST(StringHelperTest, Paths)
{
    EXPECT_EQ(StringHelper::getPath("/Pondle/Data/x.xml"), "/Pondle/Data/");
    EXPECT_EQ(StringHelper::getPath("x.xml"), "");
    EXPECT_EQ(StringHelper::removePath("/Pondle/Data/x.xml"), "x.xml");
    EXPECT_EQ(StringHelper::removePath("x.xml"), "x.xml");

    EXPECT_EQ(StringHelper::removeLastPathComponent("a/b/c"), "a/b/");
    // A slash at the end belongs to the last component, so "a/b/" loses "b/" as a whole. A text
    // without any slash comes back unchanged, not empty.
    EXPECT_EQ(StringHelper::removeLastPathComponent("a/b/"), "a/");
    EXPECT_EQ(StringHelper::removeLastPathComponent("/"), "");
    EXPECT_EQ(StringHelper::removeLastPathComponent("abc"), "abc");
    EXPECT_EQ(StringHelper::removeLastPathComponent(""), "");

    EXPECT_EQ(StringHelper::appendPath("a/", "/b"), "a/b");
    // An empty first part still gets the slash, which turns a relative name into a rooted one.
    EXPECT_EQ(StringHelper::appendPath("", "b"), "/b");
    // Only the slash at the joint is settled; a doubled one already in the input remains.
    EXPECT_EQ(StringHelper::appendPath("a//", "b"), "a//b");
    EXPECT_EQ(StringHelper::joinPath("a", "b"), "a/b");

    EXPECT_EQ(StringHelper::addPathComponent("a/", "/b"), "a/b");
    EXPECT_EQ(StringHelper::addPathComponent("a", "b"), "a/b");
    EXPECT_EQ(StringHelper::addPathComponent("a/", "b"), "a/b");
    EXPECT_EQ(StringHelper::addPathComponent("a", "/b"), "a/b");

    for (const char* climbing : {"..", "../a", "a/..", "a/../b", "a\\..\\b", "/a/b/.."})
        EXPECT_TRUE(StringHelper::hasParentStep(climbing)) << climbing;
    for (const char* staying : {"", "a", "/a/b", "a..b/c", "./a", "a/...", "..a"})
        EXPECT_FALSE(StringHelper::hasParentStep(staying)) << staying;
}

TEST(StringHelperAssertionTest, AddPathComponentNeedsBothParts)
{
    // Unlike appendPath, this function asserts on an empty part. The matched text names the size
    // check that failed, and so tells which argument was empty.
    EXPECT_THAT(PondleTest::assertionFailedDuring([] { StringHelper::addPathComponent("", "b"); }),
                HasSubstr("stringA.size()"));
    EXPECT_THAT(PondleTest::assertionFailedDuring([] { StringHelper::addPathComponent("a", ""); }),
                HasSubstr("stringB.size()"));
}

TEST(StringHelperTest, FormatStringFillsPlaceholders)
{
    PropertyList n;
    n.setValueForKey("n", Property("3"));
    PropertyList empty;
    PropertyList shadowed;
    shadowed.setValueForKey("name", Property("Ann"));
    shadowed.setValueForKey("num", Property(7));
    shadowed.setValueForKey("s", Property(2.5f));

    struct Case
    {
        std::string format;
        // Held by reference, so the lists have to be declared before the table and outlive it.
        const PropertyList& values;
        std::string expected;
    };
    // A placeholder is a percent sign and one letter, matched against the start of the keys: in
    // the shadowed list %n takes "Ann" from "name", and the 7 under "num" cannot be reached. An
    // unmatched letter stays as text without its percent sign. A percent sign before a space
    // survives with the filled list but goes with the empty one.
    const Case cases[] = {
        {"You have %n stars", n, "You have 3 stars"},
        {"50% off", n, "50% off"},
        {"%x", n, "x"},
        {"", n, ""},
        {"%%n", n, "3"},
        {" lead", n, " lead"},
        {"end%", n, "end"},
        {"You have %n stars", empty, "You have n stars"},
        {"50% off", empty, "50 off"},
        {"%n and %s", shadowed, "Ann and 2.5"},  // "name" sorts before "num" and shadows it
        {"%nX%n", shadowed, "AnnXAnn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringHelper::formatString(c.format, c.values), c.expected) << "'" << c.format << "'";
}
