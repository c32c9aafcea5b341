// The downloadable content packs as a player gets them: the pack server on a free loopback port, the program run
// headless against it, a pack's card tapped on the episode select. The "LP_GOAT" card opens the download screen,
// the pack arrives (its item downloaded, its files in the data folder), its level select opens over its live level,
// and a level of the pack loads from the installed files and is won by its script through the view. With the
// server stopped the same tap shows the no-internet dialogue and the save stays as it was. A second run on the
// same data folder downloads nothing, and the sandbox pack's card opens its goal-less live level, where a dig
// earns the sandbox achievement.
#include <Pondle/Platform/Shell/ShellApplication.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>
#include <Pondle/Screens/Boot/ScreenSettings.h>
#include <Pondle/Screens/Boot/Screen_AgeGate.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Gameplay/Screen_Game.h>
#include <Pondle/Screens/LevelSelect/Screen_WorldSelect_v2.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/World.h>
#include <PackServer.h>

#include "AgeGateAnswer.h"
#include "ShellFixture.h"
#include "TouchScript.h"

namespace PondleTest
{
    namespace
    {
        const char* const kGoatLevel = "/Pondle/Levels/Packs/goat_01";
        const char* const kSandboxLevel = "/Pondle/Levels/Packs/artist_canvas";
        /// The view's size in points, as a headless run has it.
        const float kViewWidth = 320.0f;
        const float kViewHeight = 480.0f;

        /// Every row of `query`'s `columns` columns, each value followed by "|".
        std::string rowsOf(const std::string& query, int columns = 1)
        {
            Kelvane::DatabaseIterator rows(Pondle::PondleGame::SAVE_DATABASE_KEY, query);
            std::string text;
            while (rows.next())
                for (int column = 0; column < columns; ++column)
                    text += rows.getStringAtIndex(column) + "|";
            return text;
        }

        bool settledOn(unsigned int screen)
        {
            const Kelvane::GameScreen* top = Kelvane::ScreenManager::peekTop();
            return top && top->mName == screen && !Kelvane::ScreenManager::isTransitioning() &&
                   Kelvane::ScreenManager::mPrepList.empty();
        }
    }

    class ContentPackDownloadTest : public ShellFixture
    {
    protected:
        /// One wait of a run: asked at every refresh until it answers true.
        using Step = std::function<bool(long long refresh)>;

        /// Runs the program headless on `dataDir` with `script`, the asset server set to `server`, taking `steps`
        /// in turn; the run ends once the last has passed. Whether every step passed.
        bool play(const std::string& dataDir, const std::string& script, const std::string& server,
                  std::vector<Step> steps, long long frames = 9000)
        {
            ::setenv("PONDLE_ASSET_SERVER", server.c_str(), 1);
            Pondle::ShellOptions options;
            options.mode = Pondle::ShellOptions::MODE_HEADLESS;
            options.bundleDir = std::filesystem::path(PONDLE_CONTENT_DIR).parent_path().string();
            options.dataDir = dataDir;
            options.scriptPath = mLibrary.write("script-" + std::to_string(++mRuns) + ".txt", script);
            options.frames = frames;
            Pondle::ShellApplication application(options);
            mApplication = &application;
            mAgeAnswered = false;
            size_t next = 0;
            application.setRefreshObserver([&](long long refresh, Pondle::BriskoGameViewController& controller) {
                mController = &controller;
                while (next < steps.size() && steps[next](refresh))
                    ++next;
                if (next == steps.size())
                    application.quit();
            });
            const int status = application.run();
            mApplication = nullptr;
            mController = nullptr;
            ::unsetenv("PONDLE_ASSET_SERVER");
            EXPECT_EQ(status, Pondle::ShellApplication::EXIT_OK);
            EXPECT_EQ(next, steps.size()) << "the run ended at step " << next << " of " << steps.size();
            return next == steps.size();
        }

        /// A finger down and up at (x, y), points of the view, on this refresh.
        void tap(float x, float y)
        {
            Pondle::EAGLView::Touch touch;
            touch.identity = 7;
            touch.location = touch.previousLocation = Kelvane::Vector2(x, y);
            mController->getView().touchesBegan({touch});
            mController->getView().touchesEnded({touch});
        }

        /// `touch` of a level's script given to the view, whose phone-sized view shows the whole level.
        void feed(const ScriptedTouch& touch)
        {
            Pondle::EAGLView::Touch finger;
            finger.identity = 100 + touch.finger;
            finger.location = Kelvane::Vector2(touch.fraction.x * kViewWidth, touch.fraction.y * kViewHeight);
            const auto last = mLastPlace.find(touch.finger);
            finger.previousLocation = last != mLastPlace.end() ? last->second : finger.location;
            mLastPlace[touch.finger] = finger.location;
            if (touch.phase == 'd')
                mController->getView().touchesBegan({finger});
            else if (touch.phase == 'm')
                mController->getView().touchesMoved({finger});
            else
                mController->getView().touchesEnded({finger});
        }

        /// One finger at (0.75, y) of the view: going down (phase 0), moving (1) or lifting (2). One a refresh, so
        /// that the game sees each: a step that comes later in the same refresh waits for the next.
        bool finger(long long refresh, int phase, float y)
        {
            if (refresh == mFingerRefresh)
                return false;
            mFingerRefresh = refresh;
            Pondle::EAGLView::Touch touch;
            touch.identity = 9;
            touch.location = Kelvane::Vector2(0.75f * kViewWidth, y * kViewHeight);
            touch.previousLocation = phase == 1 ? Kelvane::Vector2(0.75f * kViewWidth, (y - 0.01f) * kViewHeight)
                                                : touch.location;
            if (phase == 0)
                mController->getView().touchesBegan({touch});
            else if (phase == 1)
                mController->getView().touchesMoved({touch});
            else
                mController->getView().touchesEnded({touch});
            return true;
        }

        /// The saved percent of `achievement`, followed by "|" (nothing when it has no row).
        static std::string savedPercentOf(const std::string& achievement)
        {
            return rowsOf("SELECT CAST(PercentComplete AS INTEGER) FROM Achievements WHERE ID = '" + achievement + "'");
        }

        /// The steps into the episode select with `pack`'s page in view, and the tap on its card.
        std::vector<Step> tapCardOf(const std::string& pack)
        {
            // A first start asks the player's age before the hub.
            return {[this](long long) {
                        auto* gate = dynamic_cast<Pondle::Screen_AgeGate*>(Kelvane::ScreenManager::peekTop());
                        if (gate && !mAgeAnswered && settledOn(Pondle::ST_AGE_GATE) && gate->wheel())
                        {
                            answerAgeGate(*gate, 13);
                            mAgeAnswered = true;
                        }
                        return settledOn(Pondle::ST_MAIN_MENU_V2);
                    },
                    [pack](long long) {
                        Kelvane::PropertyList properties;
                        properties.setValueForKey("EpisodeToDisplay", Kelvane::Property(pack));
                        Pondle::ScreenSettings::goChapterSelect_v2(properties);
                        return true;
                    },
                    [this, pack](long long refresh) {
                        auto* select = dynamic_cast<Pondle::Screen_WorldSelect_v2*>(Kelvane::ScreenManager::peekTop());
                        if (!select || !settledOn(Pondle::ST_WORLD_SELECT_V2) || !select->widgetsLoaded())
                            return false;
                        // The page in view is the pack's: the card in the middle of the view is its card.
                        for (const auto& entry : select->buttonInfos())
                        {
                            if (entry.second.packName == pack)
                            {
                                EXPECT_EQ(entry.second.pageIndex, select->currentPage());
                            }
                        }
                        if (mSettleUntil < 0)
                            mSettleUntil = refresh + 30;
                        if (refresh < mSettleUntil)
                            return false;
                        mSettleUntil = -1;
                        mSaveBeforeTap = save();
                        tap(0.5f * kViewWidth, 0.45f * kViewHeight);
                        return true;
                    }};
        }

        /// What the save says of the packs and levels.
        static std::string save()
        {
            return rowsOf("SELECT Internal, Downloaded FROM IAPInfo ORDER BY ID", 2) +
                   rowsOf("SELECT Name, Unlocked, Stars, TimesPlayed FROM LevelInfo ORDER BY PackName, ID", 4) +
                   rowsOf("SELECT PackName, Unlocked FROM LevelPackInfo ORDER BY ID", 2);
        }

        /// The file at `gamePath` of the installed content packs under `dataDir`.
        static std::filesystem::path installed(const std::string& dataDir, const std::string& gamePath)
        {
            return std::filesystem::path(dataDir) / ("VANT/iapassets/Content" + gamePath);
        }

        static std::string serverUrl(const PondleTools::PackServer& server)
        {
            return "http://127.0.0.1:" + std::to_string(server.port()) + "/vant/api/";
        }

        Pondle::ShellApplication* mApplication = nullptr;
        Pondle::BriskoGameViewController* mController = nullptr;
        std::string mSaveBeforeTap;
        long long mSettleUntil = -1;
        long long mFingerRefresh = -1;
        bool mAgeAnswered = false;
        std::map<int, Kelvane::Vector2> mLastPlace;
        int mRuns = 0;
    };
}

namespace PondleTest
{

TEST_F(ContentPackDownloadTest, TheGoatCardDownloadsAndOpensThePackWhoseLevelItsScriptWinsAndASecondRunFetchesNothing)
{
    std::ostringstream log;
    PondleTools::PackServer server(PONDLE_PACKS_DIR, log);
    ASSERT_TRUE(server.start(0));
    const std::string data = mLibrary.file("player");

    bool downloadScreenSeen = false;
    std::vector<Step> steps = tapCardOf("LP_GOAT");
    steps.push_back([&](long long) {
        downloadScreenSeen = downloadScreenSeen || Kelvane::ScreenManager::getScreenWithName(Pondle::ST_IAP_PROCESSING);
        return settledOn(Pondle::ST_LEVEL_SELECT_SANDBOX);
    });
    steps.push_back([&](long long) {
        EXPECT_TRUE(downloadScreenSeen) << "the download screen came before the pack";
        EXPECT_EQ(Pondle::GameSettings::currentLevelPackName, "LP_GOAT");
        EXPECT_EQ(rowsOf("SELECT Downloaded FROM IAPInfo WHERE Internal = 'CP_GOAT_ORSOLO'"), "1|");
        EXPECT_TRUE(std::filesystem::exists(installed(data, std::string(kGoatLevel) + ".png")));
        EXPECT_TRUE(std::filesystem::exists(installed(data, std::string(kGoatLevel) + ".xml")));
        auto* live = dynamic_cast<Pondle::Screen_Game*>(Kelvane::ScreenManager::getScreenWithName(Pondle::ST_GAME));
        EXPECT_TRUE(live && live->mLevelPath.find("goat_01") != std::string::npos) << "the pack's live level";
        // As the level grid starts a level.
        Pondle::GameSettings::goPlayLevel(kGoatLevel, true, -1, true, false);
        return true;
    });
    // The level loads from the installed files, and its winning script, given to the view from the level's first
    // playable refresh, wins it with every star.
    const std::vector<ScriptedTouch> script =
        readTouchScript(std::string(PONDLE_PACKS_DIR) + "/stage/CP_GOAT_ORSOLO" + kGoatLevel + "_win.touches");
    ASSERT_FALSE(script.empty());
    long long playableAt = -1;
    size_t nextTouch = 0;
    steps.push_back([&](long long refresh) {
        auto* game = dynamic_cast<Pondle::Screen_Game*>(Kelvane::ScreenManager::getScreenWithName(Pondle::ST_GAME));
        playableAt = refresh;
        return mController->isLevelPlayable() && game && game->mLevelPath.find("goat_01") != std::string::npos;
    });
    steps.push_back([&](long long refresh) {
        for (; nextTouch < script.size() && script[nextTouch].frame <= refresh - playableAt; ++nextTouch)
            feed(script[nextTouch]);
        return nextTouch == script.size();
    });
    steps.push_back([](long long) { return rowsOf("SELECT Stars FROM LevelInfo WHERE Name = 'goat_01'") != "0|"; });
    steps.push_back([](long long) {
        EXPECT_EQ(rowsOf("SELECT Stars FROM LevelInfo WHERE Name = 'goat_01'"), "3|") << "won with every star";
        return true;
    });
    ASSERT_TRUE(play(data, "", serverUrl(server), steps));
    const std::string served = log.str();
    EXPECT_NE(served.find("listassets/pqx-quartfull-orsolo-iap"), std::string::npos) << served;
    EXPECT_NE(served.find("downloadasset/pqx-quartfull-orsolo-iap/CP_GOAT_ORSOLO"), std::string::npos) << served;

    // Again on the same data folder: the installed pack opens at once, and the server hears nothing.
    log.str("");
    steps = tapCardOf("LP_GOAT");
    steps.push_back([](long long) { return settledOn(Pondle::ST_LEVEL_SELECT_SANDBOX); });
    ASSERT_TRUE(play(data, "", serverUrl(server), steps));
    EXPECT_EQ(log.str().find("downloadasset"), std::string::npos) << "nothing is downloaded again: " << log.str();
}

TEST_F(ContentPackDownloadTest, WithTheServerStoppedTheCardShowsTheNoInternetDialogueAndTheSaveStaysAsItWas)
{
    int port = 0;
    {
        std::ostringstream log;
        PondleTools::PackServer stopped(PONDLE_PACKS_DIR, log);
        ASSERT_TRUE(stopped.start(0));
        port = stopped.port();
    }
    const std::string data = mLibrary.file("offline");
    std::vector<Step> steps = tapCardOf("LP_GOAT");
    steps.push_back([](long long) { return settledOn(Pondle::ST_DIALOGUE); });
    steps.push_back([&](long long) {
        EXPECT_EQ(Kelvane::ScreenManager::getScreenWithName(Pondle::ST_IAP_PROCESSING), nullptr);
        EXPECT_EQ(save(), mSaveBeforeTap);
        return true;
    });
    ASSERT_TRUE(play(data, "", "http://127.0.0.1:" + std::to_string(port) + "/vant/api/", steps));
    EXPECT_FALSE(std::filesystem::exists(installed(data, "")));
}

TEST_F(ContentPackDownloadTest, TheSandboxPackOpensItsGoallessLevelUnderItsLevelSelectWhereADigEarnsTheAchievement)
{
    std::ostringstream log;
    PondleTools::PackServer server(PONDLE_PACKS_DIR, log);
    ASSERT_TRUE(server.start(0));
    const std::string data = mLibrary.file("artist");
    std::vector<Step> steps = tapCardOf("LP_ARTIST");
    steps.push_back([](long long) { return settledOn(Pondle::ST_LEVEL_SELECT_SANDBOX); });
    steps.push_back([](long long) {
        EXPECT_EQ(Pondle::GameSettings::currentLevelPackName, "LP_ARTIST");
        EXPECT_TRUE(Pondle::GameSettings::mPlaySandbox);
        EXPECT_EQ(rowsOf("SELECT Downloaded FROM IAPInfo WHERE Internal = 'CP_ARTIST_DUNMARROW'"), "1|");
        auto* live = dynamic_cast<Pondle::Screen_Game*>(Kelvane::ScreenManager::getScreenWithName(Pondle::ST_GAME));
        EXPECT_TRUE(live && live->mLevelPath.find(kSandboxLevel) != std::string::npos) << "the yard under the grid";
        EXPECT_TRUE(live && live->isGamePreset(Pondle::GameState::SP_Bonus)) << "a level without a goal";
        EXPECT_EQ(savedPercentOf("ACH_SANDBOX"), "0|");
        return true;
    });
    // Once the yard takes fingers (a moment after it opens), a finger digs through its ground beside the grid's
    // buttons, and the sandbox achievement is earned.
    steps.push_back([](long long) { return Pondle::World::mInstance && Pondle::World::mInstance->touchInput().acceptsTouches(); });
    steps.push_back([this](long long refresh) { return finger(refresh, 0, 0.80f); });
    for (int move = 1; move <= 12; ++move)
        steps.push_back([this, move](long long refresh) { return finger(refresh, 1, 0.80f + 0.01f * move); });
    steps.push_back([this](long long refresh) { return finger(refresh, 2, 0.92f); });
    steps.push_back([](long long) { return savedPercentOf("ACH_SANDBOX") == "100|"; });
    steps.push_back([](long long) {
        EXPECT_FALSE(Pondle::GameSettings::mPlaySandbox) << "earned once";
        return true;
    });
    ASSERT_TRUE(play(data, "", serverUrl(server), steps));
}
}
