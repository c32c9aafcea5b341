// The settings file under the environment: the file fills in, the environment wins, a bad file applies nothing.
#include <Pondle/Platform/Shell/ShellSettings.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"

namespace PondleTest
{
    // The tests change the environment of the whole process, so each name they may set is removed
    // after every test.
    class ShellSettingsTest : public ::testing::Test
    {
    protected:
        // Runs after a failed ASSERT too, so a test that stops halfway leaves nothing behind.
        // Unsetting a name that was not set is harmless.
        void TearDown() override
        {
            for (const char* name : {"PONDLE_TEST_FROM_FILE", "PONDLE_TEST_FROM_ENV", "PONDLE_TEST_BAD"})
                ::unsetenv(name);
        }
        TempDir mFolder;
    };
}

using PondleTest::ShellSettingsTest;

TEST_F(ShellSettingsTest, TheFileFillsInWhatTheEnvironmentLeavesUnsetAndIgnoresOtherNames)
{
    ::setenv("PONDLE_TEST_FROM_ENV", "environment", 1);
    // One name per rule: the first is unset and gets filled in, the second is already set and
    // keeps its value, and HOME lacks the PONDLE_ prefix and is ignored.
    const std::string path = mFolder.write("settings.json", R"({"PONDLE_TEST_FROM_FILE": "http://127.0.0.1:1",
        "PONDLE_TEST_FROM_ENV": "file", "HOME": "/elsewhere"})");
    const char* home = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may become invalid once the environment
    // changes. HOME can be unset, and a string must not be built from null.
    const std::string before = home ? home : "";
    ASSERT_TRUE(Pondle::ShellSettings::applyFile(path));
    EXPECT_EQ(Pondle::ShellSettings::get("PONDLE_TEST_FROM_FILE"), "http://127.0.0.1:1");
    EXPECT_EQ(Pondle::ShellSettings::get("PONDLE_TEST_FROM_ENV"), "environment");
    EXPECT_EQ(std::string(std::getenv("HOME") ? std::getenv("HOME") : ""), before) << "only PONDLE_ names";
    EXPECT_TRUE(Pondle::ShellSettings::applyFile(mFolder.file("missing.json"))) << "no file, no settings";
    EXPECT_EQ(Pondle::ShellSettings::get("PONDLE_TEST_UNSET"), "");
}

TEST_F(ShellSettingsTest, AMalformedFileOrAValueThatIsNotTextAppliesNothing)
{
    // An object that is never closed, an array at the top level, and a number as a value. In the
    // third the text entry is valid by itself, yet it must not be applied either: the file counts
    // as a whole or not at all.
    for (const char* text : {"{\"PONDLE_TEST_BAD\": \"x\"", "[1, 2]", "{\"PONDLE_TEST_BAD\": \"x\", \"PONDLE_TEST_N\": 3}"})
    {
        EXPECT_FALSE(Pondle::ShellSettings::applyFile(mFolder.write("bad.json", text))) << text;
        EXPECT_EQ(Pondle::ShellSettings::get("PONDLE_TEST_BAD"), "") << text;
    }
}

TEST_F(ShellSettingsTest, TheFilesPlaceFollowsTheEnvironment)
{
    // Each map is a small environment with the wanted path stored under "expect". From row to row
    // the strongest name is dropped: PONDLE_SETTINGS_FILE is taken as it stands, XDG_CONFIG_HOME
    // gets /pondle/settings.json added, HOME gets /.config/pondle/settings.json, and with none the
    // path is empty.
    const std::map<std::string, std::string> cases[] = {
        {{"PONDLE_SETTINGS_FILE", "/a/s.json"}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}, {"expect", "/a/s.json"}},
        {{"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}, {"expect", "/x/pondle/settings.json"}},
        {{"HOME", "/h"}, {"expect", "/h/.config/pondle/settings.json"}},
        {{"expect", ""}},
    };
    for (const auto& environment : cases)
    {
        // Behaves like getenv, with null for a missing name. The pointer it returns belongs to the
        // map's string, which outlives the call.
        const auto lookup = [&environment](const char* name) -> const char* {
            auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(Pondle::ShellSettings::defaultPath(lookup), environment.at("expect"));
    }
}
