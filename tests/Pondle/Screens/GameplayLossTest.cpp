// A level whose water all drains away, played on the gameplay screen under the results portal by the level's own
// rules: lost for want of fluid once the grace is over, and the loss shown as the player sees it, until the
// level is played again.
#include "ResultsPortalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <ImageFiles.h>
#include <MemoryFileHandler.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Pondle/Screens/GameWorldServices.h>
#include <Pondle/Screens/Screen_Game_PondleStory.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/Materials.h>
#include <Pondle/World/World.h>

using Pondle::FloatingPortal;
using Pondle::GameState;
using Pondle::Screen_ResultsPortal;
using namespace PondleConstants;

namespace
{
    const char* const LEVEL = "/Pondle/Levels/drained_pit.png";

    /// The storyline gameplay screen judged by the level's own rules, with its portal placement opened.
    class RulesGameScreen : public Pondle::Screen_Game_PondleStory
    {
    public:
        RulesGameScreen() : Screen_Game_PondleStory(new Pondle::GameWorldServices()) { mResultsPortalWanted = false; }
        using Screen_Game::_onSetPortalPositions;
        using Screen_Game::_widget;
    };

    class GameplayLossTest : public PondleTest::ResultsPortalFixture
    {
    protected:
        /// An 80 x 120 level: a pool of water in a narrow rock pit whose floor is a drain, and the goal high above
        /// it, its generator taking water.
        void serveDrainingLevel()
        {
            const int columns = 80, rows = 120;
            std::vector<Kelvane::Color> pixels(static_cast<size_t>(columns * rows), LevelEditorPalette[PE_Empty]);
            const auto paint = [&](int x0, int y0, int x1, int y1, int entry) {
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        pixels[static_cast<size_t>(y * columns + x)] = LevelEditorPalette[entry];
            };
            paint(0, 110, columns - 1, rows - 1, PE_Rock);
            paint(36, 92, 36, 109, PE_Rock);
            paint(43, 92, 43, 109, PE_Rock);
            paint(37, 92, 42, 97, PE_Water);
            mFiles.addTexture(LEVEL, PondleTest::encodePNG(columns, rows, pixels));
            const auto object = [](const std::string& name, const std::string& at, const std::string& type,
                                   const std::string& file, const std::string& more) {
                return "<Object name=\"" + name + "\"><GridLocation value=\"" + at +
                       "\"/><Properties><Property name=\"Type\" value=\"" + type +
                       "\"/><Property name=\"Filename\" value=\"/Pondle/Objects/" + file + "\"/>" + more +
                       "</Properties></Object>";
            };
            mFiles.add("/Pondle/Levels/drained_pit.xml",
                       "<?xml version=\"1.0\"?>\n<Objects>" + object("GoalPortal", "12,20", "portal", "portal.hs", "") +
                           object("GoalGenerator", "28,20", "generator", "generator.hs",
                                  "<Property name=\"ConnectedDoor0\" value=\"PORTAL_DOOR_0\"/>") +
                           object("Drain", "40,107", "spout", "drain.hs", "") + "</Objects>\n");
        }

        PondleTest::MemoryFileHandler mFiles;
    };
}

TEST_F(GameplayLossTest, ALevelThatRunsDryIsLostAfterItsGraceAndTheResultsPortalShowsTheLoss)
{
    serveDrainingLevel();
    auto* game = new RulesGameScreen();
    Kelvane::PropertyList properties;
    properties.setValueForKey("Level", Kelvane::Property(LEVEL));
    game->loadPropertyList(properties);
    game->enter();
    ASSERT_TRUE(game->finishedLoading());
    Kelvane::ScreenManager::mScreenStack.push_back(game);
    Screen_ResultsPortal& results = openResults();
    game->mResultsPortalWanted = true;
    game->_onSetPortalPositions();
    FloatingPortal& portal = *results.getPortal();
    ASSERT_FLOAT_EQ(portal.mWorldScreenScale, portal.getScale()) << "over the goal";
    Kelvane::SkeletonActor* character = results.mResultsAnimation ? results.mResultsAnimation->mActor : nullptr;
    ASSERT_NE(character, nullptr);
    const int failing = character->mAnimationIndices.at("failNoLiquid");

    // What the player sees, in the order it first happens.
    std::vector<std::string> seen;
    const auto note = [&seen](bool happened, const std::string& what) {
        if (happened && std::find(seen.begin(), seen.end(), what) == seen.end())
            seen.push_back(what);
    };
    float dryAt = -1.0f, lostAt = -1.0f;
    for (int frame = 0; frame < 60 * 12; ++frame)
    {
        run(results, 1.0f / 60.0f);
        Pondle::World* world = game->getWorld();
        if (game->mReloading) // the replay the results portal asks for after the loss
        {
            note(world && world->hasFluidInLevel(FT_Water) && !game->mGameEnded, "played again");
            continue;
        }
        ASSERT_NE(world, nullptr);
        const float worldTime = world->getLevelClock();
        if (dryAt < 0.0f && !world->hasFluidInLevel(FT_Water))
            dryAt = worldTime;
        if (lostAt < 0.0f && game->mGameEnded)
        {
            lostAt = worldTime;
            EXPECT_EQ(GameState::RC_OutOfFluid, world->getGameState()->mResultCode);
        }
        note(game->mGameEnded, "lost");
        note(game->mGameEnded && !game->_widget(200)->mEnabled && !game->_widget(210)->mEnabled,
             "pause and retry off");
        note(character->mCurrentAnimationIndex == failing, "the character fails for want of water");
        note(std::fabs(portal.getScale() - 0.35f) < 0.01f, "the portal comes forward");
    }
    ASSERT_GE(dryAt, 0.0f) << "the water never drained away";
    ASSERT_GE(lostAt, 0.0f) << "the level was never lost";
    // Times are the world's, read between frames of one or two fixed steps.
    EXPECT_GE(lostAt - dryAt, GameState::OUT_OF_FLUID_GRACE - 2.0f * PhysicsUpdateRate) << "not before the grace";
    EXPECT_LE(lostAt - dryAt, GameState::OUT_OF_FLUID_GRACE + 0.1f) << "and then at once";
    EXPECT_EQ((std::vector<std::string>{"lost", "pause and retry off", "the character fails for want of water",
                                        "the portal comes forward", "played again"}),
              seen);
}
