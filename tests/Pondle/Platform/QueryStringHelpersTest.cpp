// The shell's URL text helpers: escaping, query strings both ways and HTML entities, as tables of cases.
#include <Pondle/Platform/Shell/QueryStringHelpers.h>

#include <gtest/gtest.h>

// The strict form decodes before it escapes, so text that is already escaped comes out unchanged:
// a%20b turns into "a b" and back into a%20b. The plain form escapes the percent sign itself and
// gives a%2520b. A lone percent sign, as in 100%, is no escape and gives %25 in both.
TEST(QueryStringHelpers, EscapingKeepsURLCharactersAndEscapesTheRestAndTheChosenSets)
{
    struct Case
    {
        std::string text;
        std::string escaped;
        std::string strictlyEscaped;
    };
    const Case cases[] = {
        {"plain-text_1.2~", "plain-text_1.2~", "plain-text_1.2~"},
        {"a b", "a%20b", "a%20b"},
        {"caf\xC3\xA9", "caf%C3%A9", "caf%C3%A9"},
        {"http://h/p?q=1&r=2", "http://h/p?q=1&r=2", "http://h/p?q=1&r=2"},
        {"100%", "100%25", "100%25"},
        // An escape already there is escaped again, unless decoded first.
        {"a%20b", "a%2520b", "a%20b"},
        {"<\">", "%3C%22%3E", "%3C%22%3E"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Pondle::encodePercentEscapesPerRFC2396(c.text), c.escaped) << c.text;
        EXPECT_EQ(Pondle::encodePercentEscapesStrictlyPerRFC2396(c.text), c.strictlyEscaped) << c.text;
    }
    // The second argument lists characters to leave alone, the third further ones to escape. The
    // space stays, while + and = are escaped although the plain form lets = through.
    EXPECT_EQ(Pondle::encodePercentEscapesPerRFC2396ButNot("a b+c=d", " ", "+="), "a b%2Bc%3Dd");
    EXPECT_EQ(Pondle::encodePercentEscapesPerRFC2396ButNot("x+y", "+", "+"), "x+y") << "leaving alone wins";
}

// An escape needs two hex digits after the percent sign. In 50%%20 the first sign is followed by
// another one and stays; the second starts %20, which becomes a space.
TEST(QueryStringHelpers, DecodingReplacesEveryWellFormedEscapeAndLeavesBrokenOnes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a%20b%2Fc", "a b/c"}, {"%41%42", "AB"}, {"%", "%"}, {"%4", "%4"}, {"%zz1", "%zz1"},
        {"50%%20", "50% "},     {"%C3%A9", "\xC3\xA9"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pondle::decodeAllPercentEscapes(c.first), c.second) << c.first;
}

// Writing keeps the given order, b before a, and escapes the separators inside names and values.
// Reading splits at both & and ; and skips empty pieces. A piece without exactly one equals sign
// is dropped, so c and a=b=c vanish while d= keeps an empty value. Of two equal names the later
// one wins.
TEST(QueryStringHelpers, QueryStringsAreWrittenInOrderAndReadWithTheirSeparatorsAndDuplicates)
{
    EXPECT_EQ(Pondle::stringWithQueryDictionary({{"b", "2"}, {"a", "x y"}, {"k+=;", "v+=;"}}),
              "b=2&a=x%20y&k%2B%3D%3B=v%2B%3D%3B");
    EXPECT_EQ(Pondle::stringWithQueryDictionary({}), "");

    struct Case
    {
        std::string query;
        std::map<std::string, std::string> pairs;
    };
    const Case cases[] = {
        {"a=1&b=2;c", {{"a", "1"}, {"b", "2"}}},
        {"&&a=1;;;b=2&", {{"a", "1"}, {"b", "2"}}},
        {"a=1&a=3", {{"a", "3"}}},
        {"a=b=c&d=", {{"d", ""}}},
        {"k%20ey=v%2Fal", {{"k ey", "v/al"}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pondle::queryDictionaryUsingEncoding(c.query), c.pairs) << c.query;
    // What is written reads back.
    EXPECT_EQ(Pondle::queryDictionaryUsingEncoding(Pondle::stringWithQueryDictionary({{"n=1", "a;b&c"}})),
              (std::map<std::string, std::string>{{"n=1", "a;b&c"}}));
}

// The ampersand is replaced before the angle brackets, so &amp;lt; first becomes &lt; and then <.
// Each entity gets a single pass, so &amp;amp; stops at &amp;.
TEST(QueryStringHelpers, HTMLEntitiesAreReplacedInTheirOrderSoAnEscapedAmpersandFormsAnotherEntity)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&amp;lt;", "<"},
        {"it&apos;s &quot;x&quot; &lt;b&gt;", "it's \"x\" <b>"},
        {"&amp;amp;", "&amp;"},
        {"&unknown;", "&unknown;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pondle::stringByReplacingHTMLEntities(c.first), c.second) << c.first;
}
