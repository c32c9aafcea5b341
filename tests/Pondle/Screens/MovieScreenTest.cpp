// The pack movie screen against a movie layer double that reports the end after the movie's length.
#include <Pondle/Screens/Screen_Video.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "GLTestFixture.h"
#include "NavigationRecorder.h"
#include "RecordingPondleGame.h"
#include "ScreenManagerState.h"
#include "TempDir.h"

using Kelvane::PropertyList;
using Kelvane::Vector2;

namespace PondleTest
{
    /// The movie layer: a requested movie plays for `movieSeconds` of ticks, then its end is broadcast; a stop
    /// ends it silently.
    class MovieLayerDouble : public Kelvane::MessageReceiver
    {
    public:
        // Listens on the game channel, the same one tick uses to announce the end.
        MovieLayerDouble() : Kelvane::MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            if (message.mID == Pondle::MID_RequestPlayMovie)
            {
                url = message.mProperties.getValueForKey("MovieURL")->asString();
                rect = message.mProperties.getValueForKey("Rect")->asRect();
                remaining = movieSeconds;
            }
            else if (message.mID == Pondle::MID_RequestStopMovie)
            {
                // With the clock at zero, tick returns early, so a stopped movie never announces
                // an end.
                remaining = 0.0f;
                ++stops;
            }
            else if (message.mID == Pondle::MID_RequestMovieFrame)
                shrink = message.mProperties.getValueForKey("ShrinkHeight")->asFloat();
            // Returning false leaves the message to the other receivers on the channel.
            return false;
        }
        // Counts the movie down and announces its end once: the clock is already at or below zero
        // when the message goes out, so later ticks return at the top until a new request sets it
        // again. A receiver that asks isVideoPlaying during the message is told no.
        void tick(float dt)
        {
            if (remaining <= 0.0f)
                return;
            remaining -= dt;
            if (remaining <= 0.0f)
                Kelvane::BroadcastManager::getInstancePtr()->messageTx(
                    Kelvane::Message(Kelvane::MC_Game, Pondle::MID_NotifyMovieFinished));
        }

        float movieSeconds = 3.0f;
        float remaining = 0.0f;
        std::string url;
        Kelvane::Rect rect;
        // Starts at -1, which no test expects as a height, so a missing frame message cannot pass
        // for a shrink of 0.
        float shrink = -1.0f;
        int stops = 0;
    };

    /// The game object over the movie layer: a movie plays while the layer's clock runs.
    class MovieTestGame : public RecordingPondleGame
    {
    public:
        bool isVideoPlaying() override { return layer.remaining > 0.0f; }

        MovieLayerDouble layer;
    };

    // Drives one movie screen by hand: the screen is never pushed, so operations it queues on the
    // screen manager stay in the queue, where queued() can read them.
    class MovieScreenTest : public GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            resetScreenManagerState();
            Pondle::ScreenLoader::registerWithScreenManager();
            Kelvane::ScreenCoord::sScreenSize = Vector2(WIDTH, HEIGHT);
            const std::string database = mFolder.file("brisko.db");
            std::filesystem::copy_file(std::string(PONDLE_CONTENT_DIR) + "/Pondle/Data/brisko.db", database);
            ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(database, Pondle::PondleGame::SAVE_DATABASE_KEY));
            Pondle::GameSettings::setNavigation(&navigation);
        }
        void TearDown() override
        {
            // The screen is destroyed while the navigation, the database and the GL context it was
            // opened with are still there.
            screen.reset();
            Pondle::GameSettings::setNavigation(nullptr);
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            resetScreenManagerState();
            GLTestFixture::TearDown();
        }

        // Stands in for a push: the properties are loaded before enter, which asks for the movie
        // named in them. Opening again replaces the previous screen.
        void open(const PropertyList& properties)
        {
            screen.reset(new Pondle::Screen_Video());
            screen->loadPropertyList(properties);
            screen->enter();
        }
        void frames(float seconds, float dt = 0.05f)
        {
            // The small slack keeps rounding in the summed time from adding a step: 0.2 seconds at
            // 0.05 gives four steps, not five.
            for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            {
                // The layer ticks before the screen updates, so an end announced in a frame is
                // known to the screen's update of that same frame.
                game.layer.tick(dt);
                screen->update(dt, true);
            }
        }
        // Calls the screen's event handler directly with the tap area's id, so no touch position
        // or hit test is involved.
        void tap()
        {
            Kelvane::Widget::WidgetActionRet ret;
            ret.valInt = 3;
            screen->handleEvent(Pondle::Screen_Video::W_TAP_AREA, ret, nullptr);
        }
        // Each entry carries a leading space, which the checks rely on: " pop" is four characters.
        // Anything that is not a push is written as a pop.
        std::string queued() const
        {
            std::string text;
            for (const auto& operation : Kelvane::ScreenManager::mPrepList)
                text += operation.operation == Kelvane::ScreenManager::SO_Push
                            ? " push " + std::to_string(operation.screenName)
                            : std::string(" pop");
            return text;
        }

        TempDir mFolder;
        MovieTestGame game;
        NavigationRecorder navigation;
        std::unique_ptr<Pondle::Screen_Video> screen;
    };

    // An empty level leaves the NextLevelName key out altogether instead of storing an empty name;
    // that is the case where no level waits behind the movie.
    PropertyList introOf(const std::string& level)
    {
        PropertyList properties;
        properties.setValueForKey("MovieURL", Kelvane::Property(std::string("/Pondle/Movies/LP_VARORE_pack_intro.mp4")));
        properties.setValueForKey("PackIndex", Kelvane::Property(0));
        properties.setValueForKey("Intro", Kelvane::Property(true));
        if (!level.empty())
            properties.setValueForKey("NextLevelName", Kelvane::Property(level));
        return properties;
    }
}

using PondleTest::MovieScreenTest;

TEST_F(MovieScreenTest, TheIntroMovieEndsAndTheWaitingLevelPlays)
{
    open(PondleTest::introOf("/Pondle/Levels/Pondle/varore_01"));
    EXPECT_EQ(game.layer.url, "/Pondle/Movies/LP_VARORE_pack_intro.mp4");
    // The movie's height is 45 percent of the screen's, cut to whole pixels.
    EXPECT_FLOAT_EQ(game.layer.rect.height, std::trunc(HEIGHT * 0.45f));
    EXPECT_EQ(screen->getAnalyticsLevel(), Pondle::Screen_Video::INTRO_LEVEL);
    // 2.9 seconds are 58 ticks, which leave about 0.1 of the 3 seconds; the next 0.2 seconds carry
    // the clock past the end.
    frames(2.9f);
    EXPECT_TRUE(navigation.went.empty()) << "still playing";
    EXPECT_FLOAT_EQ(game.layer.shrink, 1.0f) << "the frame message goes every frame";
    frames(0.2f);
    // The level was given without an extension; the navigation receives it with ".png" added.
    EXPECT_EQ(navigation.went, std::vector<std::string>{"game /Pondle/Levels/Pondle/varore_01.png"});
    EXPECT_EQ(queued().substr(0, 4), " pop");
    frames(5.0f);
    EXPECT_EQ(navigation.went.size(), 1u) << "the end leads on once";
    // The screen is left before the events are compared, so one sent on exit would be counted too.
    screen->exit();
    EXPECT_EQ(game.eventNames(), (std::vector<std::string>{"page_view", "game_action:gag_start", "game_action:gag_completed"}));
}

TEST_F(MovieScreenTest, ATapShowsTheSkipPromptASecondTapSkipsAndAnOutroReturnsToTheChapters)
{
    open(PondleTest::introOf(std::string()));
    tap();
    frames(0.05f);
    EXPECT_TRUE(screen->isSkipPromptShown());
    frames(0.4f);
    // The prompt slides in over several frames, so the shrink is measured after 0.4 seconds and
    // with half a pixel of tolerance.
    EXPECT_NEAR(game.layer.shrink, HEIGHT * 0.075f, 0.5f) << "the movie made room for the prompt";
    frames(2.5f);
    EXPECT_FALSE(screen->isSkipPromptShown()) << "hidden again after two seconds";
    EXPECT_NEAR(game.layer.shrink, 0.0f, 0.5f);
    tap();
    // The prompt appears in the update after a tap, so a frame has to pass before the second tap
    // can count as a skip.
    frames(0.05f);
    tap();
    // No level was waiting, so the way out is a push of the chapter selection. The whole queue is
    // searched because other operations may come before it.
    EXPECT_NE(queued().find(" push " + std::to_string(Pondle::ST_WORLD_SELECT_V2)), std::string::npos) << queued();
    screen->exit();
    EXPECT_EQ(game.eventNames().back(), "game_action:gag_skip") << "a skipped movie reports no completion";

    // With no movie playing a tap restarts it.
    game.layer.remaining = 0.0f;
    open(PondleTest::introOf(std::string()));
    // Opening the screen requested the movie and set the layer's clock running again, so it has to
    // be cleared once more for the tap to find nothing playing.
    game.layer.remaining = 0.0f;
    tap();
    EXPECT_EQ(game.mResumes, 1);
    screen->notifyTransitionPhaseChange(0);
    EXPECT_GE(game.layer.stops, 1);
}
