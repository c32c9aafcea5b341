// The program's main loop, headless: a scripted run from start to its pictures, focus lost in a level, a hint
// opened under the level's title, a level tapped on the grid loading on the loading screen under a caption that
// stands still, a script's "playable" lines after a level's results and after its restart, a script's answer to an
// alert, and the causes that stop a start with one clear line.
#include <Pondle/Platform/Shell/ShellApplication.h>

#include <algorithm>
#include <fstream>
#include <ostream>

#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/KelvaneGame.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Platform/Downloads/ShellAlerts.h>
#include <Pondle/Platform/Shell/FrameCapture.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_ResultsPortal.h>
#include <Pondle/Screens/Screen_VisualHints.h>

#include "LogCapture.h"
#include "TouchScript.h"
#include "ShellFixture.h"

namespace PondleTest
{
    class ShellApplicationTest : public ShellFixture
    {
    protected:
        Pondle::ShellOptions headlessOptions()
        {
            Pondle::ShellOptions options;
            options.mode = Pondle::ShellOptions::MODE_HEADLESS;
            options.bundleDir = std::filesystem::path(PONDLE_CONTENT_DIR).parent_path().string();
            options.dataDir = mLibrary.file("data");
            return options;
        }

        /// A first start's touches (the file tests/CMakeLists.txt writes): the age question answered, then the
        /// hub's play button at refresh 300, which opens level 1-1 for a player without a star.
        static std::string firstStartTouches()
        {
            std::ifstream file(PONDLE_INTO_LEVEL_ONE_SCRIPT);
            const std::string touches((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_FALSE(touches.empty()) << PONDLE_INTO_LEVEL_ONE_SCRIPT;
            return touches;
        }

        /// The touches into level 1-1, then a "playable" line and `inTheLevel`, whose frames count from the
        /// level's first playable refresh.
        static std::string intoLevelOne(const std::string& inTheLevel)
        {
            return firstStartTouches() + "303 playable\n" + inTheLevel;
        }

        /// Level 1-1's winning touches as script lines, their frames `from` on.
        static std::string levelOneWin(int from)
        {
            std::string lines;
            const char* phases[] = {"down", "move", "up"};
            for (const ScriptedTouch& touch :
                 readTouchScript(std::string(PONDLE_CONTENT_DIR) + "/Pondle/Levels/Pondle/varore_01_win.touches"))
                lines += std::to_string(from + touch.frame) + " " + phases[std::string("dmu").find(touch.phase)] + " " +
                         std::to_string(touch.finger) + " " + std::to_string(touch.fraction.x * 320.0f) + " " +
                         std::to_string(touch.fraction.y * 480.0f) + "\n";
            return lines;
        }

        /// Where a caption in white ink stands in a 320 x 480 frame (RGBA, top row first): the bounds of its
        /// near-white pixels in the band around four fifths of the height, where the loading captions stand.
        struct CaptionBox
        {
            int left = 320, top = 480, right = -1, bottom = -1;
            bool empty() const { return right < left; }
            bool operator==(const CaptionBox& o) const
            {
                return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
            }
            friend std::ostream& operator<<(std::ostream& out, const CaptionBox& box)
            {
                return out << "columns " << box.left << "-" << box.right << ", rows " << box.top << "-" << box.bottom;
            }
        };
        static CaptionBox whiteCaption(const std::vector<unsigned char>& pixels)
        {
            CaptionBox box;
            for (int y = 360; y < 408; ++y)
                for (int x = 0; x < 320; ++x)
                {
                    const unsigned char* p = &pixels[static_cast<size_t>(y * 320 + x) * 4];
                    if (std::min({p[0], p[1], p[2]}) > 235)
                        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                               std::max(box.bottom, y)};
                }
            return box;
        }
        /// The pixels in `box` (and two around it) that show a white caption, whole or fading: grey, not dark.
        static size_t captionInk(const std::vector<unsigned char>& pixels, const CaptionBox& box)
        {
            size_t ink = 0;
            for (int y = std::max(box.top - 2, 0); y <= std::min(box.bottom + 2, 479); ++y)
                for (int x = std::max(box.left - 2, 0); x <= std::min(box.right + 2, 319); ++x)
                {
                    const unsigned char* p = &pixels[static_cast<size_t>(y * 320 + x) * 4];
                    const int low = std::min({p[0], p[1], p[2]});
                    ink += low > 100 && std::max({p[0], p[1], p[2]}) - low < 12;
                }
            return ink;
        }

        /// Width and height from a PNG file's header; (0, 0) when it is not one.
        static std::pair<int, int> pngSize(const std::string& path)
        {
            std::ifstream file(path, std::ios::binary);
            unsigned char header[24] = {};
            if (!file.read(reinterpret_cast<char*>(header), sizeof(header)) || header[1] != 'P' || header[12] != 'I')
                return {0, 0};
            const auto bigEndian = [&](int at) {
                return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
            };
            return {bigEndian(16), bigEndian(20)};
        }
    };
}

using PondleTest::ShellApplicationTest;

TEST_F(ShellApplicationTest, AScriptedHeadlessRunBootsFollowsItsScriptAndWritesItsPictures)
{
    Pondle::ShellOptions options = headlessOptions();
    options.scriptPath = mLibrary.write("script.txt", "40 down 1 160 240\n41 up 1 160 240\n"
                                                      "45 resign\n50 active\n60 quit\n");
    options.frames = 1000;
    options.pngPath = mLibrary.file("shot.png");
    options.pngEvery = 30;
    int code = -1;
    {
        Pondle::ShellApplication application(options);
        code = application.run();
    }
    EXPECT_EQ(code, Pondle::ShellApplication::EXIT_OK);
    EXPECT_EQ(pngSize(mLibrary.file("shot.png")), std::make_pair(320, 480));
    EXPECT_EQ(pngSize(mLibrary.file("shot-000030.png")), std::make_pair(320, 480));
    EXPECT_EQ(pngSize(mLibrary.file("shot-000060.png")), std::make_pair(320, 480));
    EXPECT_FALSE(std::filesystem::exists(mLibrary.file("shot-000090.png"))) << "the script quit at refresh 60";
    EXPECT_TRUE(std::filesystem::exists(mLibrary.file("data/brisko.db")));

    std::ifstream analytics(mLibrary.file("data/analytics.jsonl"));
    const std::string lines((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
    EXPECT_NE(lines.find("\"player_info\""), std::string::npos);
    EXPECT_NE(lines.find("\"user_info\""), std::string::npos);
    EXPECT_TRUE(Kelvane::ScreenManager::mScreenStack.empty()) << "the game closed its screens at the end";
}

TEST_F(ShellApplicationTest, MissingContentAnUnwritableFolderOrABadScriptStopTheStartWithOneLine)
{
    const std::string aFile = mLibrary.write("a-file", "not a folder");
    const struct
    {
        const char* bundle;
        std::string dataDir;
        std::string script;
        const char* message;
    } cases[] = {
        {"/nonexistent", "", "", "no game content at /nonexistent/Content"},
        {nullptr, aFile + "/data", "", "cannot be written"},
        {nullptr, "", "1 dance\n", "script line 1: unknown event"},
    };
    for (const auto& c : cases)
    {
        Pondle::ShellOptions options = headlessOptions();
        if (c.bundle)
            options.bundleDir = c.bundle;
        if (!c.dataDir.empty())
            options.dataDir = c.dataDir;
        if (!c.script.empty())
            options.scriptPath = mLibrary.write("bad-script.txt", c.script);
        int code = -1;
        const std::string log = PondleTest::loggedDuring([&] {
            Pondle::ShellApplication application(options);
            code = application.run();
        });
        EXPECT_EQ(code, Pondle::ShellApplication::EXIT_FAILURE_TO_START) << c.message;
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_NE(log.find("FATAL"), std::string::npos) << log;
    }
}

TEST_F(ShellApplicationTest, FocusLostInALevelPutsUpThePauseOverlayWhichStaysUntilResume)
{
    Pondle::ShellOptions options = headlessOptions();
    options.scriptPath = mLibrary.write("focus-script.txt", intoLevelOne("20 resign\n40 active\n"
                                                                         "80 down 1 160 230\n82 up 1 160 230\n"
                                                                         "140 quit\n"));
    options.frames = 4000;
    Pondle::ShellApplication application(options);
    std::vector<bool> overlay; // by refresh of the level's play
    application.setRefreshObserver([&](long long, Pondle::BriskoGameViewController&) {
        if (application.getScriptCursor().markerLine() != 0 && !application.getScriptCursor().isWaitingForLevel())
            // While focus is away the frame loop stands, so the overlay waits in the queue until it is back.
            overlay.push_back(Kelvane::ScreenManager::isScreenInQueue(Pondle::ST_MENU_OVERLAY) ||
                              Kelvane::ScreenManager::getScreenWithName(Pondle::ST_MENU_OVERLAY));
    });
    ASSERT_EQ(application.run(), Pondle::ShellApplication::EXIT_OK);
    ASSERT_FALSE(application.getScriptCursor().isWaitingForLevel()) << "level 1-1 never became playable";
    ASSERT_EQ(overlay.size(), 140u);
    EXPECT_FALSE(overlay[19]) << "the level runs until focus goes";
    EXPECT_TRUE(overlay[20]) << "losing focus pauses the level under its overlay";
    EXPECT_TRUE(overlay[79]) << "regaining focus leaves the overlay up";
    EXPECT_FALSE(overlay[139]) << "Resume takes it away";
}

// The hint button tapped while the level's title stands over it: the hint's steps open over the level, and the
// title has gone, so that the first step's marker does not stand on it.
TEST_F(ShellApplicationTest, AHintOpenedUnderTheLevelsTitleTakesTheTitleAway)
{
    Pondle::ShellOptions options = headlessOptions();
    options.scriptPath = mLibrary.write("hint-script.txt", intoLevelOne("30 down 1 19 24\n32 up 1 19 24\n"
                                                                        "60 quit\n"));
    options.frames = 4000;
    Pondle::ShellApplication application(options);
    int levelFrame = 0;
    std::vector<size_t> title; // the title's light pixels, as indices into the frame
    size_t titleLeft = 0;      // of those, the ones still light with the hint open
    bool hintShown = false;
    application.setRefreshObserver([&](long long frame, Pondle::BriskoGameViewController&) {
        if (frame == 200)
            Kelvane::DatabaseManager::queryDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                                    "UPDATE LevelInfo SET HintsUnlocked = 1 WHERE Name = 'varore_01'");
        if (application.getScriptCursor().markerLine() == 0 || application.getScriptCursor().isWaitingForLevel())
            return;
        ++levelFrame;
        if (levelFrame != 25 && levelFrame != 59)
            return;
        std::vector<unsigned char> pixels;
        ASSERT_TRUE(Pondle::FrameCapture::readTopRowFirst(320, 480, pixels));
        const auto light = [&](size_t i) { return std::min({pixels[i], pixels[i + 1], pixels[i + 2]}) > 200; };
        if (levelFrame == 25)
        {
            // The title's panel: light, across the middle of the upper half.
            for (size_t i = 4 * 320 * 100; i < 4 * 320 * 190; i += 4)
                if (light(i))
                    title.push_back(i);
            return;
        }
        auto* hints = dynamic_cast<Pondle::Screen_VisualHints*>(
            Kelvane::ScreenManager::getScreenWithName(Pondle::ST_VISUAL_HINTS));
        hintShown = hints && hints->consumesInput() && hints->showingHints();
        titleLeft = static_cast<size_t>(std::count_if(title.begin(), title.end(), light));
    });
    ASSERT_EQ(application.run(), Pondle::ShellApplication::EXIT_OK);
    ASSERT_GT(title.size(), 2000u) << "the level's title was up when the hint button was tapped";
    ASSERT_TRUE(hintShown) << "the hint opened";
    EXPECT_LT(titleLeft * 50, title.size()) << titleLeft << " of the title's " << title.size() << " pixels";
}

// A player with a star goes from the hub's play button to the episode select, into the first pack's level grid
// and taps level 1: the grid fades, and from the first frame the level loads on the loading thread until it
// plays, the loading screen shows (the menus' sky with the character), not the fade's black. The fade's LOADING
// stays where it stood while the sky comes in behind it, and goes with the overlay: the level shows without it.
TEST_F(ShellApplicationTest, ALevelTappedOnTheGridLoadsOnTheLoadingScreen)
{
    Pondle::ShellOptions options = headlessOptions();
    options.scriptPath = mLibrary.write("grid-script.txt", firstStartTouches() + "500 down 1 160 372\n503 up 1 160 372\n"
                                                                           "700 down 1 63 105\n703 up 1 63 105\n"
                                                                           "703 playable\n30 quit\n");
    options.frames = 4000;
    Pondle::ShellApplication application(options);
    int nearBlack = 0;         // frames from the tap on the tile until the level plays
    std::vector<bool> skyShown; // by frame drawn while the level loads
    CaptionBox fadeCaption;     // the fade's caption, as it stood when the loading began
    std::vector<CaptionBox> loadingCaptions;
    bool overlaySeen = false;
    size_t captionInkAfterOverlay = 0; // over the frames after the overlay went, until the quit
    application.setRefreshObserver([&](long long frame, Pondle::BriskoGameViewController&) {
        if (frame == 200)
            Kelvane::DatabaseManager::queryDatabase(
                Pondle::PondleGame::SAVE_DATABASE_KEY,
                "UPDATE LevelInfo SET Unlocked = 1, Stars = 3 WHERE Name IN ('varore_01', 'varore_02')");
        if (frame < 703)
            return;
        std::vector<unsigned char> pixels;
        ASSERT_TRUE(Pondle::FrameCapture::readTopRowFirst(320, 480, pixels));
        const bool loading = Kelvane::KelvaneGame::mLoadingThreadIsRunning;
        overlaySeen = overlaySeen || loading;
        if (loading)
            loadingCaptions.push_back(whiteCaption(pixels));
        else if (!overlaySeen)
            fadeCaption = whiteCaption(pixels);
        else if (!Kelvane::ScreenManager::mLoadingOverlay)
            captionInkAfterOverlay += captionInk(pixels, fadeCaption);
        if (!application.getScriptCursor().isWaitingForLevel())
            return;
        size_t dark = 0;
        size_t sky = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
        {
            dark += pixels[i] + pixels[i + 1] + pixels[i + 2] < 30;
            sky += pixels[i + 2] > 200 && pixels[i + 2] > pixels[i] + 40;
        }
        const size_t count = pixels.size() / 4;
        nearBlack += dark * 100 > count * 95;
        if (loading)
            skyShown.push_back(sky * 100 > count * 80);
    });
    ASSERT_EQ(application.run(), Pondle::ShellApplication::EXIT_OK);
    ASSERT_FALSE(application.getScriptCursor().isWaitingForLevel()) << "level 1-1 never became playable";
    ASSERT_FALSE(skyShown.empty()) << "the level loaded on the loading thread";
    EXPECT_EQ(std::count(skyShown.begin(), skyShown.end(), false), 0) << skyShown.size() << " frames of loading";
    EXPECT_LE(nearBlack, 2) << "the fade's covered frame and its midpoint, and no more";

    ASSERT_FALSE(fadeCaption.empty()) << "the fade covered the grid with its caption";
    for (size_t i = 0; i < loadingCaptions.size(); ++i)
        EXPECT_EQ(loadingCaptions[i], fadeCaption) << "loading frame " << i << " moved the caption";
    EXPECT_EQ(captionInkAfterOverlay, 0u) << "the caption stayed over the level";
}

// Level 1-1 won by its touches, replayed from its results, then restarted by the level's retry button: each
// "playable" line holds the script until the level plays again, the results screen over it as much as after the
// retry, and the lines after it count from there.
TEST_F(ShellApplicationTest, APlayableLineWaitsForTheLevelAgainAfterItsResultsAndAfterARestart)
{
    // A tap shows the results' score at once, then their Replay (bottom left); in the level again, once its
    // title has gone and its buttons take fingers, its retry button (top right, left of the pause button).
    const std::string replayed = "1500 down 1 160 240\n1502 up 1 160 240\n1560 down 1 45 442\n1562 up 1 45 442\n"
                                 "1562 playable\n";
    const std::string retried = "400 down 1 250 24\n402 up 1 250 24\n402 playable\n30 quit\n";
    Pondle::ShellOptions options = headlessOptions();
    options.scriptPath = mLibrary.write("replay-script.txt", intoLevelOne(levelOneWin(0) + replayed + retried));
    options.frames = 8000;
    Pondle::ShellApplication application(options);
    std::vector<int> linesPlayed;    // the "playable" lines, as each let the script go on
    bool scoreShownAtReplay = false;
    bool waiting = false;
    application.setRefreshObserver([&](long long, Pondle::BriskoGameViewController&) {
        const Pondle::ScriptCursor& cursor = application.getScriptCursor();
        if (waiting && !cursor.isWaitingForLevel())
            linesPlayed.push_back(cursor.markerLine());
        if (!waiting && cursor.isWaitingForLevel() && linesPlayed.size() == 1)
        {
            auto* results = dynamic_cast<Pondle::Screen_ResultsPortal*>(
                Kelvane::ScreenManager::getScreenWithName(Pondle::ST_RESULTS_PORTAL));
            scoreShownAtReplay = results && results->mScoreShown;
        }
        waiting = cursor.isWaitingForLevel();
    });
    ASSERT_EQ(application.run(), Pondle::ShellApplication::EXIT_OK);
    EXPECT_TRUE(scoreShownAtReplay) << "the touches won the level, and its results were up at the replay";
    EXPECT_FALSE(application.getScriptCursor().isWaitingForLevel());
    ASSERT_EQ(linesPlayed.size(), 3u);
    EXPECT_LT(linesPlayed[0], linesPlayed[1]);
    EXPECT_LT(linesPlayed[1], linesPlayed[2]);
}

TEST_F(ShellApplicationTest, AScriptLineAnswersThePlatformsAlert)
{
    Pondle::ShellOptions options = headlessOptions();
    options.scriptPath = mLibrary.write("alert-script.txt", "20 alert 1\n21 alert 1\n30 quit\n");
    options.verbose = true;
    Pondle::ShellApplication application(options);
    int pressed = -1;
    application.setRefreshObserver([&](long long refresh, Pondle::BriskoGameViewController& controller) {
        if (refresh != 10)
            return;
        Pondle::ShellAlerts::Alert alert;
        alert.title = "HD_ASSETS";
        alert.buttons = {"RATE_LATER", "DOWNLOAD"};
        alert.answered = [&](int button) { pressed = button; };
        controller.getAlerts().show(alert);
    });
    const std::string log = PondleTest::loggedDuring([&] { EXPECT_EQ(application.run(), 0); });
    EXPECT_EQ(pressed, 1);
    EXPECT_NE(log.find("script line 2: no alert with a button 1 on show"), std::string::npos) << log;
}
