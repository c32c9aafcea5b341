// What a run is told from outside: its options and environment, and its script of events.
#include <Pondle/Platform/Shell/ShellOptions.h>

#include <map>

#include <Pondle/Platform/Shell/ScriptCursor.h>
#include <Pondle/Platform/Shell/ShellScript.h>

#include <gtest/gtest.h>

namespace
{
    // The lambda keeps its own copy of the map, so a returned pointer stays good as long as the
    // function object that gave it, even when the map passed in was a temporary. As with getenv,
    // an unset variable gives null and one set to nothing gives an empty string.
    Pondle::ShellOptions::Environment environmentOf(const std::map<std::string, std::string>& variables)
    {
        return [variables](const char* name) -> const char* {
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        };
    }
}

// Size is given both ways and the argument's 640x960 beats the environment's 100x100; the scale
// has no argument here, so the environment's 2 stands.
TEST(ShellOptionsTest, ArgumentsOverTheEnvironmentGiveTheRunItsModeFoldersDeviceAndLanguage)
{
    Pondle::ShellOptions options;
    std::string error;
    ASSERT_TRUE(options.parse({"--headless", "--frames", "90", "--png", "out.png", "--png-every", "30", "--size",
                               "640x960", "--phone", "--model", "iPad3,1"},
                              environmentOf({{"HOME", "/home/p"},
                                             {"LANG", "es_ES.UTF-8"},
                                             {"PONDLE_SCREEN_SCALE", "2"},
                                             {"PONDLE_VIEW_SIZE", "100x100"}}),
                              error))
        << error;
    EXPECT_EQ(options.mode, Pondle::ShellOptions::MODE_HEADLESS);
    EXPECT_EQ(options.frames, 90);
    EXPECT_EQ(options.pngPath, "out.png");
    EXPECT_EQ(options.pngEvery, 30);
    // With neither PONDLE_DATA_DIR nor XDG_DATA_HOME set, the folder is built from HOME.
    EXPECT_EQ(options.dataDir, "/home/p/.local/share/pondle");
    EXPECT_EQ(options.device.viewWidth, 640) << "the argument wins over the environment";
    EXPECT_EQ(options.device.viewHeight, 960);
    EXPECT_FLOAT_EQ(options.device.screenScale, 2.0f);
    // The phone argument decides this even beside an iPad model name, which is kept unchanged as
    // the hardware model.
    EXPECT_FALSE(options.device.tablet);
    EXPECT_EQ(options.device.hardwareModel, "iPad3,1");
    // From es_ES.UTF-8 the language is the part before the underscore, and the locale identifier
    // is the whole without its encoding.
    EXPECT_EQ(options.language, "es");
    EXPECT_EQ(options.localeIdentifier, "es_ES");

    // An absolute XDG_DATA_HOME gets /pondle added, while a relative one is passed over for HOME.
    // PONDLE_DATA_DIR is taken as it stands, with nothing added. LANGUAGE is a list of which the
    // first entry counts, so fr_CA:en gives fr; the C locale gives en, as does no language
    // variable at all.
    const struct
    {
        std::map<std::string, std::string> environment;
        const char* dataDir;
        const char* language;
    } folders[] = {
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", "/x"}}, "/x/pondle", "en"},
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", "relative"}}, "/h/.local/share/pondle", "en"},
        {{{"HOME", "/h"}, {"PONDLE_DATA_DIR", "/own"}, {"LANGUAGE", "fr_CA:en"}}, "/own", "fr"},
        {{{"HOME", "/h"}, {"LANG", "C"}}, "/h/.local/share/pondle", "en"},
    };
    for (const auto& c : folders)
    {
        Pondle::ShellOptions fromEnvironment;
        ASSERT_TRUE(fromEnvironment.parse({}, environmentOf(c.environment), error)) << error;
        EXPECT_EQ(fromEnvironment.dataDir, c.dataDir);
        EXPECT_EQ(fromEnvironment.language, c.language);
    }
}

// Every refusal must return false and also leave a message, since that text is all a user gets to
// find the mistake by.
TEST(ShellOptionsTest, UnknownArgumentsMissingValuesAndValuesOutOfRangeAreRefused)
{
    // The rows cover a number with text after it (12x), a size with a zero side, with no height or
    // with a side too large, and a scale that is not a number or too small. HOME is set for each
    // of them, so a missing data folder cannot be what fails.
    const std::vector<std::vector<std::string>> refused = {
        {"--bogus"}, {"--frames"}, {"--frames", "-3"}, {"--frames", "12x"}, {"--png-every", "0"},
        {"--size", "0x480"}, {"--size", "320"}, {"--size", "99999x10"}, {"--scale", "nan"}, {"--scale", "0.5"},
        {"stray"}};
    for (const auto& arguments : refused)
    {
        Pondle::ShellOptions options;
        std::string error;
        EXPECT_FALSE(options.parse(arguments, environmentOf({{"HOME", "/h"}}), error)) << arguments[0];
        EXPECT_FALSE(error.empty()) << arguments[0];
    }
    Pondle::ShellOptions noHome;
    std::string error;
    EXPECT_FALSE(noHome.parse({}, environmentOf({}), error)) << "nowhere to keep the player's data";
    Pondle::ShellOptions badIdiom;
    // A bad value from the environment is refused like a bad argument, and the message names the
    // variable it came from.
    EXPECT_FALSE(badIdiom.parse({}, environmentOf({{"HOME", "/h"}, {"PONDLE_DEVICE_IDIOM", "watch"}}), error));
    EXPECT_NE(error.find("PONDLE_DEVICE_IDIOM"), std::string::npos) << error;

    EXPECT_TRUE(Pondle::ShellOptions::displayNamed(environmentOf({{"WAYLAND_DISPLAY", "wayland-0"}})));
    // A variable that is set but empty counts as naming no display.
    EXPECT_FALSE(Pondle::ShellOptions::displayNamed(environmentOf({{"DISPLAY", ""}})));
}

// The events keep the order of their lines: 0 to 3 are the touches and the acceleration, 4 to 10
// the seven single-word events, 11 the alert, 12 the playable marker and 13 the line after it.
TEST(ShellScriptTest, EventsAreReadByRefreshWithTheirFingersPositionsAndAccelerations)
{
    Pondle::ShellScript script;
    std::string error;
    ASSERT_TRUE(script.parse("# a tap and a trip away\n"
                             "10 down 1 160 240\n"
                             "11 move 1 161.5 250   # dragging\n"
                             "\n"
                             "12 up 1 162 251\n"
                             "12 accel 0.5 -1 0\n"
                             "20 resign\n20 background\n30 foreground\n30 active\n31 back\n32 memory\n40 quit\n"
                             "41 alert 1\n42 playable\n0 back\n",
                             error))
        << error;
    const auto& events = script.getEvents();
    ASSERT_EQ(events.size(), 14u);
    EXPECT_EQ(events[11].kind, Pondle::ScriptEvent::AnswerAlert);
    EXPECT_EQ(events[11].button, 1);
    EXPECT_EQ(events[12].kind, Pondle::ScriptEvent::WaitForPlayableLevel);
    EXPECT_EQ(events[13].frame, 0) << "counted from the level's first playable refresh";
    EXPECT_EQ(events[0].frame, 10);
    EXPECT_EQ(events[0].kind, Pondle::ScriptEvent::TouchDown);
    EXPECT_EQ(events[0].touchId, 1);
    EXPECT_EQ(events[1].position, Kelvane::Vector2(161.5f, 250.0f));
    EXPECT_EQ(events[1].line, 3);
    EXPECT_EQ(events[3].kind, Pondle::ScriptEvent::Accelerometer);
    EXPECT_FLOAT_EQ(events[3].acceleration[1], -1.0f);
    const Pondle::ScriptEvent::Kind lifecycle[] = {
        Pondle::ScriptEvent::ResignActive, Pondle::ScriptEvent::EnterBackground, Pondle::ScriptEvent::EnterForeground,
        Pondle::ScriptEvent::BecomeActive, Pondle::ScriptEvent::BackKey,         Pondle::ScriptEvent::MemoryWarning,
        Pondle::ScriptEvent::Terminate};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(events[4 + i].kind, lifecycle[i]) << i;
}

TEST(ShellScriptTest, ABadLineFailsTheWholeScriptNamingTheLine)
{
    const struct
    {
        const char* text;
        const char* line;
    } bad[] = {
        {"1 down 1 10 10\n2 jump\n", "line 2"},
        {"5 down 1 10 10\n4 up 1 10 10\n", "line 2"},
        {"1 down 1 10\n", "line 1"},
        {"1 down 1 nan 10\n", "line 1"},
        {"1 down 1 1e9 10\n", "line 1"},
        {"1 accel 0 0\n", "line 1"},
        {"-1 back\n", "line 1"},
        {"x back\n", "line 1"},
        {"1 back now\n", "line 1"},
        {"1 alert\n", "line 1"},
        {"1 alert 10\n", "line 1"},
        {"5 playable\n0 back\n9 back\n8 back\n", "line 4"},
        {"5 back\n4 playable\n", "line 2"},
    };
    for (const auto& c : bad)
    {
        Pondle::ShellScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " -> " << error;
        // Parsing is all or nothing: even when the first line was good, none of its events remain.
        EXPECT_TRUE(script.getEvents().empty()) << c.text;
    }
    Pondle::ShellScript huge;
    std::string error;
    // Spaces alone would be a valid blank script, so only the size can be the reason for the
    // refusal.
    EXPECT_FALSE(huge.parse(std::string(Pondle::ShellScript::MAXIMUM_BYTES + 1, ' '), error));
    std::string tooMany;
    // Counting up to and including the maximum gives one event too many.
    for (size_t i = 0; i <= Pondle::ShellScript::MAXIMUM_EVENTS; ++i)
        tooMany += "1 back\n";
    EXPECT_FALSE(huge.parse(tooMany, error));
    EXPECT_FALSE(huge.load("/nonexistent/script.txt", error));
}

namespace
{
    /// The refresh each event of `text` is handed out at, over `refreshes` refreshes, with the level play `play`
    /// gives for each refresh playable (-1: none is); -1 for an event never handed out.
    std::vector<long long> handedOut(const std::string& text, long long refreshes,
                                     const std::function<long long(long long)>& play)
    {
        Pondle::ShellScript script;
        std::string error;
        // An ASSERT cannot be used in a function that returns a value, so a parse failure is
        // reported here and the run goes on.
        EXPECT_TRUE(script.parse(text, error)) << error;
        Pondle::ScriptCursor cursor(script);
        std::vector<long long> at;
        // Several events can share a refresh, so the cursor is asked again until it gives null.
        // The marker itself is not handed out, and an event that never comes due adds no entry, so
        // the result can be shorter than the script.
        for (long long refresh = 0; refresh < refreshes; ++refresh)
            while (cursor.next(refresh, [&] { return play(refresh); }))
                at.push_back(refresh);
        return at;
    }
}

// The marker is reached at refresh 3. With the level loaded at 9, the line for 0 comes at 9 + 0
// and the line for 10 at 9 + 10 = 19; the first line still counts from the program's start and
// stays at 2.
TEST(ScriptCursorTest, LinesAfterAPlayableLineCountFromTheLevelsFirstPlayableRefresh)
{
    const std::string text = "2 back\n3 playable\n0 back\n10 back\n";
    // However long the level takes to load, the lines after the marker meet it at the same refresh of its play.
    for (long long loaded : {4, 9, 40})
    {
        const auto at = handedOut(text, 100, [&](long long refresh) { return refresh >= loaded ? 1 : -1; });
        EXPECT_EQ(at, (std::vector<long long>{2, loaded, loaded + 10})) << "loaded at " << loaded;
    }
    // A level already playable at the marker is not the one it waits for: the next one is (a retry, the next level).
    const auto next = handedOut(text, 100, [](long long refresh) { return refresh < 20 ? 1 : refresh >= 30 ? 2 : -1; });
    // The marker meets play 1 at refresh 3 and passes it over. No level is there from 20 to 29,
    // and play 2 begins at 30, which gives 30 and 30 + 10.
    EXPECT_EQ(next, (std::vector<long long>{2, 30, 40}));
    // A restart that loads the level again within a refresh leaves no refresh without a level: its new play is
    // the one the marker waits for; the play the marker met, playing on, never is.
    const auto restarted = handedOut(text, 100, [](long long refresh) { return refresh < 20 ? 1 : 2; });
    // The play number changes from 1 to 2 at refresh 20 with no gap between, and the change of
    // number alone is enough to start the count.
    EXPECT_EQ(restarted, (std::vector<long long>{2, 20, 30}));
    EXPECT_EQ(handedOut(text, 100, [](long long) { return 1; }), std::vector<long long>{2});
    // Without a level the script waits to the end.
    EXPECT_EQ(handedOut(text, 100, [](long long) { return -1; }), std::vector<long long>{2});
    // Scripts without the marker count from the program's first refresh, as they always did.
    EXPECT_EQ(handedOut("0 back\n5 back\n5 back\n", 10, [](long long) { return 1; }),
              (std::vector<long long>{0, 5, 5}));
}

// The tap and the marker share refresh 5, and their order in the script decides: the tap is handed
// out first, and the marker looks at the level only on the following call.
TEST(ScriptCursorTest, AnEventThatMakesALevelPlayableComesBeforeTheMarkerLooks)
{
    Pondle::ShellScript script;
    std::string error;
    ASSERT_TRUE(script.parse("5 up 1 10 10\n5 playable\n2 quit\n", error)) << error;
    Pondle::ScriptCursor cursor(script);
    // The level is up from the start, so the marker meets a play already under way and has to wait
    // for another.
    bool levelUp = true;
    int asked = 0;
    const auto playable = [&] {
        ++asked;
        return levelUp ? 1LL : -1LL;
    };
    for (long long refresh = 0; refresh < 5; ++refresh)
        EXPECT_EQ(cursor.next(refresh, playable), nullptr);
    EXPECT_EQ(asked, 0) << "nothing asks before the marker";
    const Pondle::ScriptEvent* tap = cursor.next(5, playable);
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->kind, Pondle::ScriptEvent::TouchUp);
    // Null here does not mean that nothing happened: this call reached the marker, which noted the
    // current play and began to wait.
    EXPECT_EQ(cursor.next(5, playable), nullptr);
    EXPECT_TRUE(cursor.isWaitingForLevel());
    EXPECT_EQ(cursor.markerLine(), 2);
    levelUp = false; // the tap left the level
    EXPECT_EQ(cursor.next(6, playable), nullptr);
    // The play number is 1 again, the same as the marker met. It counts as a new play because
    // refresh 6 had no level.
    levelUp = true;
    EXPECT_EQ(cursor.next(7, playable), nullptr);
    EXPECT_EQ(cursor.origin(), 7);
    // The quit line's 2 is counted from the origin, so it comes due at 7 + 2 = 9.
    const Pondle::ScriptEvent* quit = cursor.next(9, playable);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->kind, Pondle::ScriptEvent::Terminate);
    EXPECT_EQ(quit->line, 3);
}

// With no event left to hand out, the cursor must still be asked at each refresh and still look at
// the level, or it would wait for ever and its origin would never be set.
TEST(ScriptCursorTest, AMarkerOnTheLastLineStillMeetsItsLevel)
{
    Pondle::ShellScript script;
    std::string error;
    ASSERT_TRUE(script.parse("3 playable\n", error)) << error;
    Pondle::ScriptCursor cursor(script);
    const auto playable = [](long long refresh) { return refresh >= 8 ? 1LL : -1LL; };
    for (long long refresh = 0; refresh < 12; ++refresh)
        EXPECT_EQ(cursor.next(refresh, [&] { return playable(refresh); }), nullptr);
    EXPECT_FALSE(cursor.isWaitingForLevel());
    // The marker was reached at 3 with no level there, so the first playable refresh, 8, is taken
    // as the origin.
    EXPECT_EQ(cursor.origin(), 8);
}
