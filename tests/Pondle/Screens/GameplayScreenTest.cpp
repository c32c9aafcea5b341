// The gameplay screen: its load chain, the fixed-step world, the finger path through the camera, the camera's
// fit and clip, the HUD's timelines and a frame drawn for real.
#include "GameplayScreenTestSupport.h"
#include <Pondle/World/GameState.h>
#include "ScreenManagerState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/CameraController.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_Slider.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <GLES/gl.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Screens/Action_WaitForWorldLoad.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>

using Kelvane::Vector2;
using Pondle::Screen_Game;
using PondleTest::GameplayScreenFixture;

// The expected widths fit 120 times width over height, rounded and held between 80 and 90: 600 /
// 850 x 120 is 84.7, so 85, while 1024 / 768 x 120 is 160 and is cut to 90. A 2:3 screen lands on
// 80 exactly.
TEST(GameplayScreenRules, GridWidthFollowsTheScreenShapeWithinEightyToNinety)
{
    const struct
    {
        Vector2 screen;
        int cells;
    } table[] = {{Vector2(1024, 768), 90}, {Vector2(320, 480), 80}, {Vector2(768, 1024), 90},
                 {Vector2(600, 850), 85}, {Vector2(480, 720), 80}};
    for (const auto& row : table)
        EXPECT_EQ(row.cells, Screen_Game::gridWidthFor(row.screen)) << row.screen.x << " x " << row.screen.y;
}

TEST(GameplayScreenRules, BonusStarsAndTheClockText)
{
    // Requirement 20 s: three stars up to 20, two up to 30, one up to 40, none after.
    const struct
    {
        int seconds;
        int stars;
    } stars[] = {{0, 3}, {20, 3}, {21, 2}, {30, 2}, {31, 1}, {40, 1}, {41, 0}};
    // Each limit is paired with the second after it (20 and 21, 30 and 31, 40 and 41), so turning
    // "up to" into "below" fails a row.
    for (const auto& row : stars)
        EXPECT_EQ(row.stars, Screen_Game::bonusStarsFor(row.seconds, 20.0f)) << row.seconds;
    // Fractions of a second are cut, not rounded: 59.99 has to stay 0:59, where rounding would
    // show 1:00.
    EXPECT_EQ("0:07", Screen_Game::clockText(7.9f));
    EXPECT_EQ("1:05", Screen_Game::clockText(65.0f));
    EXPECT_EQ("0:59", Screen_Game::clockText(59.99f));
    // Minutes never carry into hours, so 60000 s reads as 1000 minutes.
    EXPECT_EQ("1000:00", Screen_Game::clockText(60000.0f));
}

TEST(GameplayScreenRules, TheScreenLoaderBuildsTheStorylineScreenForTheGameId)
{
    Kelvane::GameScreen* screen = Pondle::ScreenLoader::createScreen(Pondle::ST_GAME);
    // A dynamic_cast of null is null, so this check is fine before the assertion below, which
    // stops the test before the pointer is dereferenced.
    EXPECT_NE(nullptr, dynamic_cast<Pondle::Screen_Game_PondleStory*>(screen));
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(static_cast<unsigned>(Pondle::ST_GAME), screen->mName);
    // The loader hands over a raw pointer, and nothing else in this test owns the screen.
    delete screen;
}

TEST_F(GameplayScreenFixture, TheFinalLoadStepRunsOnceWhateverOrderTheLoadsFinishIn)
{
    serveLevel(80, 120, 20);
    ASSERT_NE(nullptr, openLevel());
    // The count comes from the test screen's own override of the final step, which counts and then
    // runs the real one.
    EXPECT_EQ(1, screen->finalSteps);
    // Any later report of a part that was already loaded changes nothing.
    screen->_onHintsLoaded(nullptr);
    int built = 1;
    screen->_finishedLoadingWidgets(&built);
    EXPECT_EQ(1, screen->finalSteps);
    EXPECT_TRUE(screen->finishedLoading());

    // A replay runs the chain again: exactly one more final step.
    screen->replayLevel(false);
    // The counter is never reset and the replay works on the same screen object, so one more step
    // makes 2 in total.
    EXPECT_EQ(2, screen->finalSteps);
}

TEST_F(GameplayScreenFixture, ALevelThatCannotBePlayedTellsThePlayerAndLeaves)
{
    // No grid image, a level file that is no level, a level with nothing to win: the screen is never ready, and
    // the player goes back to the menu with the dialogue of a level that did not load.
    const struct
    {
        const char* name;
        const char* image;
        const char* levelFile; // null: the served level's own
    } cases[] = {
        {"no grid image", "/Pondle/Levels/missing.png", nullptr},
        {"a level file that is no level", LEVEL, "<Level><<<"},
        {"a level file without a goal", LEVEL, "<?xml version=\"1.0\"?>\n<Objects/>\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts with an emptied queue; otherwise the menu and dialogue queued by the
        // case before would satisfy the checks of this one. The loader is registered after the
        // reset so that it is in place when the level opens.
        PondleTest::resetScreenManagerState();
        Pondle::ScreenLoader::registerWithScreenManager();
        serveLevel(80, 120, 20);
        // serveLevel has already put a playable level file at this path, so the case's text has to
        // be added after it to take its place.
        if (c.levelFile)
            files.add("/Pondle/Levels/unit_level.xml", c.levelFile);
        Kelvane::PropertyList properties;
        // openLevel keeps a "Level" it is given and only fills in the default when there is none,
        // which is how the path of the image that was never served gets through.
        properties.setValueForKey("Level", Kelvane::Property(c.image));
        // Null only says that the screen is not ready. The fixture still holds the screen, so its
        // members can be read below.
        EXPECT_EQ(nullptr, openLevel(properties));
        EXPECT_FALSE(screen->mWorldLoaded);
        EXPECT_TRUE(Kelvane::ScreenManager::isScreenInQueue(Pondle::ST_MAIN_MENU_V2));
        // The body stays empty when no dialogue with a "Body" was queued, so a missing dialogue
        // fails the comparison below instead of breaking the search.
        std::string body;
        for (const auto& queued : Kelvane::ScreenManager::mPrepList)
            if (queued.screenName == Pondle::ST_DIALOGUE && queued.properties.keyExists("Body"))
                body = queued.properties.getValueForKey("Body")->asString();
        EXPECT_EQ("ERROR_LEVEL_LOAD", body);
    }
    // The queue is static and outlives the test, so the entries of the last case are removed here.
    PondleTest::resetScreenManagerState();
}

TEST_F(GameplayScreenFixture, FramesRunTheWorldInFixedStepsOfASixtiethAtOneAndAHalfTimesTheClock)
{
    serveLevel(80, 120, 20);
    ASSERT_NE(nullptr, openLevel());
    screen->mPhysicsAccumulator = 0.0f;
    // 0.1 s at one and a half times the clock is 0.15 s, which is nine steps of 1/60 s with
    // nothing left over.
    EXPECT_EQ(9, screen->updateWorld(0.1f));
    EXPECT_NEAR(0.0f, screen->mPhysicsAccumulator, 1e-4f);
    screen->mPhysicsAccumulator = 0.0f;
    // 0.005 s becomes 0.0075 s, less than a step of 0.0167 s: no step runs, and the time is kept
    // for the next frame instead of being lost.
    EXPECT_EQ(0, screen->updateWorld(0.005f));
    EXPECT_NEAR(0.0075f, screen->mPhysicsAccumulator, 1e-6f);
    screen->mPhysicsAccumulator = 0.0f;
    std::string steps;
    // The accumulator is carried from frame to frame here. Each frame adds 0.025 s, a step and a
    // half, so the first runs one step and keeps half, the second runs two and keeps none, and the
    // pattern repeats.
    for (int i = 0; i < 6; ++i)
        steps += std::to_string(screen->updateWorld(1.0f / 60.0f));
    EXPECT_EQ("121212", steps);
}

TEST_F(GameplayScreenFixture, AFingerReachesTheWorldWhereTheCameraShowsIt)
{
    serveLevel(80, 120, 20);
    ASSERT_NE(nullptr, openLevel());
    playUntilTouchable();
    ASSERT_TRUE(rules->acceptsTouches(*screen->getWorld()));
    // The log is emptied once the world takes touches, so the three entries checked below can only
    // come from this finger.
    rules->touches.clear();
    // Camera: 64 x 96 units over 320 x 480 points, centred on the level (its bounds are +-32, +-48).
    const Vector2 camera = screen->mCamera->getPosition();
    // The view has 5 points to a unit. (80, 120) is therefore 16 units right of its left edge and
    // 24 below its top; screen y grows downwards and world y upwards, hence the + 48 - 24 expected
    // below.
    screen->touchDown(3, Vector2(80.0f, 120.0f));
    frame();
    // (160, 240) is the middle of the screen, so the world position has to be the camera's own.
    screen->touchMoved(3, Vector2(160.0f, 240.0f), Vector2(80.0f, 120.0f));
    frame();
    screen->touchUp(3, Vector2(160.0f, 240.0f));
    frame();
    // This one is fatal because the checks below index the three entries.
    ASSERT_EQ(3u, rules->touches.size());
    EXPECT_EQ('d', rules->touches[0].kind);
    EXPECT_NEAR(camera.x - 32.0f + 16.0f, rules->touches[0].position.x, 1e-4f);
    EXPECT_NEAR(camera.y + 48.0f - 24.0f, rules->touches[0].position.y, 1e-4f);
    EXPECT_EQ('m', rules->touches[1].kind);
    EXPECT_NEAR(camera.x, rules->touches[1].position.x, 1e-4f);
    EXPECT_NEAR(camera.y, rules->touches[1].position.y, 1e-4f);
    EXPECT_EQ('u', rules->touches[2].kind);
    EXPECT_EQ(3, rules->touches[2].id);
}

TEST_F(GameplayScreenFixture, AFingerDragDigsTheTerrainUnderIt)
{
    // A cell is 0.8 units (96 units over 120 rows), so 60 rows of dirt fill the lower half of the
    // level, from y = -48 up to 0. The probe at y = -30 lies well inside it.
    serveLevel(80, 120, 60);
    ASSERT_NE(nullptr, openLevel());
    playUntilTouchable();
    Pondle::World& world = *screen->getWorld();
    const Vector2 inDirt(0.0f, -30.0f);
    // The grid is asked again on every call, so the same point can be compared before and after
    // the drag.
    const auto cellAt = [&world](const Vector2& p) { return world.getMaterialForPosition(*world.getMaterialGrid(), p); };
    ASSERT_EQ(PondleConstants::MT_Dirt, cellAt(inDirt));
    // Screen point of world (0, -30): x = 160, y = (48 + 30) / 96 x 480 = 390.
    screen->touchDown(1, Vector2(150.0f, 390.0f));
    frame();
    // The finger goes from x = 150 to 170, which is world x from -2 to 2, so the probe at x = 0
    // lies on the middle of the stroke and not at one of its ends.
    screen->touchMoved(1, Vector2(170.0f, 390.0f), Vector2(150.0f, 390.0f));
    frame();
    frame();
    EXPECT_EQ(PondleConstants::MT_Empty, cellAt(inDirt));
}

TEST_F(GameplayScreenFixture, TheCameraFitsTheLevelAndShowsTheSliderOnlyForTallLevels)
{
    // 126 rows: 4.8 units taller than the view, no slider, the view starts at the bounds' bottom left.
    serveLevel(80, 126, 20);
    ASSERT_NE(nullptr, openLevel());
    const Kelvane::AABB& bounds = screen->getWorld()->getLevelBounds();
    EXPECT_FALSE(screen->mSliderShown);
    EXPECT_NEAR(bounds.min.x + 32.0f, screen->mCamera->getPosition().x, 1e-4f);
    EXPECT_NEAR(bounds.min.y + 48.0f, screen->mCamera->getPosition().y, 1e-4f);

    // 160 rows are 128 units, 32 more than the view shows. openLevel builds a new screen and drops
    // the old one, so the bounds taken above belong to the first level and are not for use from
    // here on.
    serveLevel(80, 160, 20);
    ASSERT_NE(nullptr, openLevel());
    EXPECT_TRUE(screen->mSliderShown);
    ASSERT_NE(nullptr, screen->mSlider);
    EXPECT_TRUE(screen->mSlider->isVisible());
}

TEST_F(GameplayScreenFixture, AViewWiderThanTheLevelShowsItCentredAndKeepsItThere)
{
    // 70 columns are 56 units under a 64-unit view: the level stands in the middle, not against the left edge.
    serveLevel(70, 120, 20);
    ASSERT_NE(nullptr, openLevel());
    const Kelvane::AABB& bounds = screen->getWorld()->getLevelBounds();
    const float centre = (bounds.min.x + bounds.max.x) / 2.0f;
    EXPECT_NEAR(centre, screen->mCamera->getPosition().x, 1e-4f);
    // The camera is put 6 units off by hand. With half the distance taken back on each call and
    // the last quarter unit in one go, six calls are enough: 3, 1.5, 0.75, 0.375, 0.1875, 0. The
    // 30 calls leave ample room.
    screen->mCamera->setPosition(Vector2(centre - 6.0f, screen->mCamera->getPosition().y));
    for (int i = 0; i < 30; ++i)
        screen->_clipCameraToWorld();
    EXPECT_NEAR(centre, screen->mCamera->getPosition().x, 1e-3f);
    // A focus on the level's left edge pulls the camera away from the middle, and after 60 frames,
    // one second, it must be back there.
    screen->_focusOnPosition(Vector2(bounds.min.x, 0.0f), 1.0f, 0.5f, 0.0f, true);
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_NEAR(centre, screen->mCamera->getPosition().x, 1e-3f);
}

TEST_F(GameplayScreenFixture, TheCameraIsPulledHalfwayBackAndSnapsTheLastQuarterUnit)
{
    serveLevel(80, 160, 20);
    ASSERT_NE(nullptr, openLevel());
    const Kelvane::AABB& bounds = screen->getWorld()->getLevelBounds();
    // The lowest position allowed is 48 units, half the view's height, above the bottom of the
    // bounds. The camera starts 1 unit below that.
    screen->mCamera->setPosition(Vector2(0.0f, bounds.min.y + 48.0f - 1.0f));
    // The distance left goes 1, 0.5, 0.25, 0. The third call would move only 0.125 by halves, but
    // at a quarter unit it closes the whole gap, so the fourth has nothing to do.
    const float moves[] = {0.5f, 0.25f, 0.25f, 0.0f};
    for (float expected : moves)
    {
        // The position is read anew before each call because the table holds the move of a single
        // call, not the sum.
        const float before = screen->mCamera->getPosition().y;
        screen->_clipCameraToWorld();
        EXPECT_NEAR(expected, screen->mCamera->getPosition().y - before, 1e-4f);
    }
}

TEST_F(GameplayScreenFixture, ATitleFadesInAndOutAndASixSecondTitleWaitsThreeSecondsInvisible)
{
    serveLevel(80, 120, 20);
    ASSERT_NE(nullptr, openLevel());
    auto* title = dynamic_cast<Kelvane::Widget_Label*>(screen->_widget(Screen_Game::W_TITLE));
    ASSERT_NE(nullptr, title);
    const struct
    {
        float start;
        float elapsed;
        // The fade lasts 0.15 s at either end: 0.075 s in, or 0.075 s before the end of a 3 s
        // title, is half of 255. For a 6 s title the fade starts at 3 s, so at 3.1 s it is two
        // thirds done and gives 170.
        int alpha;
    } table[] = {{3.0f, 0.075f, 127}, {3.0f, 0.15f, 255}, {3.0f, 1.5f, 255}, {3.0f, 2.925f, 127},
                 {6.0f, 1.0f, 0},     {6.0f, 2.9f, 0},    {6.0f, 3.1f, 170}, {6.0f, 3.2f, 255}};
    for (const auto& row : table)
    {
        // Setting the timer restarts the timeline, so the rows do not depend on each other.
        screen->mTitleTimer = row.start;
        // The elapsed time is split into frames of about 0.025 s, 3 for 0.075 s and 128 for 3.2 s.
        // The step is then the elapsed time over that count, so the frames add up to the row's
        // time.
        const int frames = static_cast<int>(std::round(row.elapsed / 0.025f));
        for (int i = 0; i < frames; ++i)
            screen->_updateTitleWidgets(row.elapsed / static_cast<float>(frames));
        EXPECT_NEAR(row.alpha, title->mTextColor.a, 2) << row.start << " s title after " << row.elapsed;
    }
    // The last step is longer than the time left, so the title has to hide even when a frame jumps
    // past its end.
    screen->mTitleTimer = 0.1f;
    screen->_updateTitleWidgets(0.2f);
    EXPECT_FALSE(title->isVisible());
}

TEST_F(GameplayScreenFixture, BonusIconsPulseBeforeEachThresholdAndEndAsSkulls)
{
    serveLevel(80, 120, 20);
    ASSERT_NE(nullptr, openLevel());
    screen->getWorld()->mIsBonusLevel = true;
    // The thresholds follow from this value: three stars up to 20 s, two up to 30, one up to 40.
    // Icon 102 pulses ahead of the first, 101 ahead of the second and 100 ahead of the third.
    rules->tristar = 20.0f;
    const struct
    {
        float time;
        int pulsing; ///< the icon 100 + k that pulses, -1 none
        int stars;
    } table[] = {{10.0f, -1, 3}, {18.0f, 2, 3}, {20.0f, 2, 3}, {25.0f, -1, 2}, {28.0f, 1, 2},
                 {38.0f, 0, 1},  {40.0f, 0, 1}, {41.0f, -1, 0}};
    for (const auto& row : table)
    {
        // The extra tenth shows that whole seconds count: 20.1 s still has three stars and a
        // pulsing icon, and only the row at 41 s has lost the last one.
        screen->mPlayTime = row.time + 0.1f;
        screen->_updateStarCounterBonus();
        EXPECT_EQ(row.stars, screen->mStars) << row.time;
        for (int k = 0; k < 3; ++k)
        {
            const Kelvane::Widget* icon = screen->_widget(100 + k);
            // A pulse is recognised by a transparency below one. The comparison runs for all three
            // icons, so an icon that pulses out of turn fails as well as one that stays still.
            EXPECT_EQ(k == row.pulsing, icon->mTransparency < 0.999f) << row.time << " icon " << k;
        }
    }
}

TEST_F(GameplayScreenFixture, AFrameDrawnHeadlessShowsTheLevelsTerrainAndFluid)
{
    const Kelvane::Color dirtColour(150, 90, 40, 255);
    const auto solid = [this](const std::string& path, const Kelvane::Color& colour) {
        files.addTexture(path, PondleTest::encodeWebP(8, 8, std::vector<Kelvane::Color>(64, colour)));
    };
    // The textures are served before the level opens, so that they are there when it loads. The
    // black background gives the fluid an even colour to stand out from.
    solid("/Pondle/Textures/materials_dirt.webp", dirtColour);
    solid("/Pondle/Textures/materials_bg_beach_pondle.webp", Kelvane::Color(0, 0, 0, 255));
    serveLevel(80, 120, 30);
    ASSERT_NE(nullptr, openLevel());
    frame();
    clear(Kelvane::Color(0, 0, 0, 255));
    Kelvane::gl().Clear(GL_DEPTH_BUFFER_BIT);
    screen->draw(0);
    // Both passes are drawn before any pixel is read.
    screen->draw(1);
    // Dirt fills the bottom quarter of the view in its texture's colour; the water above it shows.
    const Kelvane::Color dirt = pixelAt(20, 470);
    EXPECT_NEAR(dirtColour.r, dirt.r, 30);
    EXPECT_NEAR(dirtColour.g, dirt.g, 30);
    // The reference is taken high in the middle, away from the pool, the dirt and the goal in the
    // top right corner.
    const Kelvane::Color sky = pixelAt(160, 100);
    int differentFromSky = 0;
    // The pool is served as rows 84 to 89 and columns 34 to 45, which is y 336 to 360 and x 136 to
    // 184. The scan allows a margin around it but stops at 357, above the dirt, so that dirt is
    // not counted as fluid.
    for (int y = 300; y < 358; ++y)
        for (int x = 130; x < 190; ++x)
        {
            const Kelvane::Color c = pixelAt(x, y);
            differentFromSky += c.r != sky.r || c.g != sky.g || c.b != sky.b;
        }
    EXPECT_GT(differentFromSky, 100) << "no fluid drawn where the water stands";
}

TEST_F(GameplayScreenFixture, ADrawnLevelCoversTheViewSoWhatTheViewHeldNeverShows)
{
    const auto solid = [this](const std::string& path, const Kelvane::Color& colour) {
        files.addTexture(path, PondleTest::encodeWebP(8, 8, std::vector<Kelvane::Color>(64, colour)));
    };
    solid("/Pondle/Textures/materials_dirt.webp", Kelvane::Color(150, 90, 40, 255));
    solid("/Pondle/Textures/materials_bg_beach_pondle.webp", Kelvane::Color(40, 120, 200, 255));
    serveLevel(80, 120, 30, LEVEL);
    ASSERT_NE(nullptr, openLevel());
    frame();
    EXPECT_FALSE(screen->coversView()) << "a level without a background";

    // Only the level's properties differ from the level above; the textures were already served
    // there. It is therefore the environment type that gives the level its background.
    serveLevel(80, 120, 30, LEVEL, "<Properties><Property name=\"EnvironmentType\" value=\"Beach\"/></Properties>");
    ASSERT_NE(nullptr, openLevel());
    frame();
    ASSERT_TRUE(screen->coversView());
    // The frame over black and over magenta, only depth cleared, as the frame loop draws a covering screen.
    const auto frameOver = [this](const Kelvane::Color& colour) {
        clear(colour);
        Kelvane::gl().Clear(GL_DEPTH_BUFFER_BIT);
        screen->draw(0);
        screen->draw(1);
        return readPixels();
    };
    // No update runs between the two drawings, so the world stands still and only the colour
    // underneath can make them differ.
    const std::vector<Kelvane::Color> overBlack = frameOver(Kelvane::Color(0, 0, 0, 255));
    const std::vector<Kelvane::Color> overMagenta = frameOver(Kelvane::Color(255, 0, 255, 255));
    int differing = 0;
    for (size_t i = 0; i < overBlack.size(); ++i)
        differing += !(overBlack[i] == overMagenta[i]);
    EXPECT_EQ(0, differing) << "pixels where what the view held shows through";

    screen->setIsDrawPause(true);
    EXPECT_FALSE(screen->coversView()) << "a paused drawing draws no world";
}

TEST(GameplayScreenRules, ALostLevelIsReportedWithTheReasonItsGeneratorGives)
{
    using Pondle::Screen_Game_PondleStory;
    Pondle::Generator generator(Vector2(0, 0), 0.0f, Vector2(1, 1));
    const struct
    {
        int lossReason;
        float killTemperature;
        std::vector<PondleConstants::FluidType> accepts;
        const char* reason;
    } table[] = {{2, 1.0f, {}, "hot_ooze"},
                 {2, -1.0f, {}, "cold_ooze"},
                 {2, 0.0f, {}, "black_ooze"},
                 {1, 0.0f, {PondleConstants::FT_Water}, "out_of_vudad"},
                 {1, 0.0f, {PondleConstants::FT_Steam}, "out_of_steam"},
                 {1, 0.0f, {PondleConstants::FT_AcidWater}, "unknown_failure"},
                 {6, 0.0f, {PondleConstants::FT_Water}, "unknown_failure"}};
    for (const auto& row : table)
    {
        // One generator serves all rows, so both fields are written each time. With loss reason 2
        // the sign of the kill temperature picks the ooze; with reason 1 the accepted fluid picks
        // the text, and acid water has none of its own.
        generator.mKillTemperature = row.killTemperature;
        generator.mAllowedFluids = std::set<PondleConstants::FluidType>(row.accepts.begin(), row.accepts.end());
        EXPECT_EQ(row.reason, Screen_Game_PondleStory::failureReason(row.lossReason, &generator)) << row.reason;
    }
    // Without a generator even reason 2 has no temperature to go by. The voice test relies on this
    // answer for its level, which has no generator.
    EXPECT_EQ("unknown_failure", Screen_Game_PondleStory::failureReason(2, nullptr));
}

TEST_F(GameplayScreenFixture, ALevelWithoutACollectibleHidesTheSlotAndTheWaitEndsWhenTheLevelIsPlayable)
{
    serveLevel(80, 120, 20);
    ASSERT_NE(nullptr, openLevel());
    // The served level file holds a goal and nothing else, so there is no collectible to show.
    EXPECT_FALSE(screen->_widget(Screen_Game::W_COLLECTIBLE_SLOT)->isVisible());
    EXPECT_FALSE(screen->_widget(Screen_Game::W_COLLECTIBLE_ICON)->isVisible());

    Pondle::Action_WaitForWorldLoad wait(*screen);
    // The action reports that it is done on its first call, since the level is already playable.
    EXPECT_TRUE(wait.execute(0.016f));
    screen->replayLevel(false); // a replay keeps touches off until its next load has finished
    screen->unloadLevel();
    EXPECT_FALSE(wait.execute(0.016f));
}

TEST_F(GameplayScreenFixture, TheDefaultServicesReadTheGameStateFromTheLevelsRules)
{
    serveLevel(80, 120, 20);
    ASSERT_NE(nullptr, openLevel());
    Pondle::World& world = *screen->getWorld();
    ASSERT_NE(nullptr, world.getGameState());
    // A plain services object is used because the fixture's double answers gameState with whatever
    // the test has set and would never look at the world.
    const Pondle::GameStateView view = Pondle::GameWorldServices().gameState(world);
    EXPECT_TRUE(view.exists);
    EXPECT_EQ(world.getGameState()->isGameWon(), view.gameWon);
    EXPECT_EQ(world.getGameState()->isGameOver(), view.gameOver);
    // The result code counts as a loss reason only once the game is over; until then the view has
    // to say 0.
    EXPECT_EQ(view.gameOver ? world.getGameState()->mResultCode : 0, view.lossReason);
    EXPECT_EQ(world.getGameState()->mPreset, view.preset);
}
