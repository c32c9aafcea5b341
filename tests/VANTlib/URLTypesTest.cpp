#include <VANTlib/URLTypes.h>

#include <utility>

#include <gtest/gtest.h>

TEST(URLTypes, AnOriginIsTheSchemeHostAndPortAndNothingThatHidesAnotherServer)
{
    const std::pair<const char*, const char*> cases[] = {
        {"HTTP://Config.Example/path?q=1", "http://config.example:80"},
        {"https://config.example", "https://config.example:443"},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080"},
        {"http://[::1]:8080/a", "http://[::1]:8080"},
        {"http://[::1]/a", "http://[::1]:80"},
        {"http://config.example:443@elsewhere.example/", ""},
        {"http://config.example:80x/", ""},
        {"http://config.example:/", ""},
        {"http:///path", ""},
        {"config.example/path", ""},
        {"://config.example", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VANT::originOfURL(c.first), c.second) << c.first;
}
