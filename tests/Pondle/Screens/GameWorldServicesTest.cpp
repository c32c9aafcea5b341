// The gameplay screen's seams to the level's world, each through the real world: the services answer the level
// tag and whether a finger has acted from the world itself, the level's requirement tokens reach the world before
// its level file is read, a level started as the performance test opens that test over it, and after a lost GL
// context the screen has the world build its terrain again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <GLES/gl.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/GUI/Widget.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Screens/Gameplay/GameWorldServices.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/World.h>

#include "GameplayScreenTestSupport.h"
#include "ScreenManagerState.h"
#include "StandInScreen.h"

using Kelvane::ScreenManager;
using Kelvane::Vector2;
using PondleTest::GameplayScreenFixture;

namespace
{
    const char* const LEVEL_TAG = "<Properties><Property name=\"LevelTag\" value=\"LP_SEAMS\"/></Properties>";

    /// The screens the screen manager was asked to build, each answered by a stand-in.
    std::vector<unsigned int> gBuilt;

    void buildStandIn(void* parameters)
    {
        auto* request = static_cast<ScreenManager::ScreenLoaderParameters*>(parameters);
        gBuilt.push_back(request->name);
        request->screen = new PondleTest::StandInScreen(request->name);
    }
}

TEST_F(GameplayScreenFixture, TheServicesAnswerTheLevelTagAndWhetherAFingerHasActedFromTheWorld)
{
    serveLevel(80, 120, 30, LEVEL, LEVEL_TAG);
    ASSERT_NE(nullptr, openLevel());
    Pondle::World& world = *screen->getWorld();
    const Pondle::GameWorldServices services;
    EXPECT_EQ(services.locationTag(world), "LP_SEAMS");
    EXPECT_FALSE(services.objectTouched(world));

    playUntilTouchable();
    // A finger down in the dirt digs, which counts as acting on the level.
    const Vector2 dirt = world.getGrid()->getCellPos(Pondle::GridCell(40, 110));
    world.handleTouchDown(1, dirt);
    frame();
    EXPECT_TRUE(services.objectTouched(world));

    serveLevel(80, 120, 30);
    ASSERT_NE(nullptr, openLevel());
    EXPECT_EQ(services.locationTag(*screen->getWorld()), "") << "a level file without a tag";
}

TEST_F(GameplayScreenFixture, TheLevelsRequirementTokensReachTheWorldBeforeItsLevelFileIsRead)
{
    const std::string seed = "<Object name=\"Seed\"><GridLocation value=\"20,60\"/><Properties>"
                             "<Property name=\"Type\" value=\"star\"/>"
                             "<Property name=\"Filename\" value=\"/Pondle/Objects/star.hs\"/></Properties></Object>";
    for (const char* requirements : {"", "flippedgnomes"})
    {
        SCOPED_TRACE(requirements);
        serveLevel(80, 120, 30, LEVEL, seed);
        Kelvane::PropertyList properties;
        if (*requirements)
            properties.setValueForKey("LevelRequirements", Kelvane::Property(std::string(requirements)));
        ASSERT_NE(nullptr, openLevel(properties));
        const std::vector<Pondle::InteractiveObject*>& seeds = screen->getWorld()->levelObjects().mStarSeeds;
        ASSERT_EQ(seeds.size(), 1u);
        EXPECT_EQ(seeds[0]->mFilename, *requirements ? "/Pondle/Objects/star_steam.hs" : "/Pondle/Objects/star.hs");
    }
}

TEST_F(GameplayScreenFixture, ALevelStartedAsThePerformanceTestOpensItOverTheLevelWithoutTheLevelsControls)
{
    for (const bool test : {true, false})
    {
        SCOPED_TRACE(test ? "the performance test" : "a level played");
        PondleTest::resetScreenManagerState();
        gBuilt.clear();
        ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&buildStandIn), 10);
        serveLevel(80, 120, 30);
        Kelvane::PropertyList properties;
        if (test)
            properties.setValueForKey("PerformanceTest", Kelvane::Property(1));
        ASSERT_NE(nullptr, openLevel(properties));
        ScreenManager::update(0.0f); // the screen changes the level committed
        EXPECT_EQ(gBuilt, test ? std::vector<unsigned int>{Pondle::ST_PERFORMANCE_TEST} : std::vector<unsigned int>{});
        for (int id : {200, 210, 100, 101, 102})
        {
            Kelvane::Widget* control = screen->_widget(id);
            ASSERT_NE(control, nullptr) << id;
            EXPECT_EQ(control->isVisible(), !test) << id;
        }
    }
    PondleTest::resetScreenManagerState();
}

TEST_F(GameplayScreenFixture, AfterALostContextTheScreenHasTheWorldBuildItsTerrainAgain)
{
    const Kelvane::Color dirtColour(150, 90, 40, 255);
    files.addTexture("/Pondle/Textures/materials_dirt.webp",
                     PondleTest::encodeWebP(8, 8, std::vector<Kelvane::Color>(64, dirtColour)));
    serveLevel(80, 120, 30);
    ASSERT_NE(nullptr, openLevel());
    frame();
    const auto dirtShown = [this, &dirtColour] {
        clear(Kelvane::Color(0, 0, 0, 255));
        Kelvane::gl().Clear(GL_DEPTH_BUFFER_BIT);
        screen->draw(0);
        screen->draw(1);
        const Kelvane::Color at = pixelAt(20, 470);
        return std::abs(at.r - dirtColour.r) < 30 && std::abs(at.g - dirtColour.g) < 30;
    };
    ASSERT_TRUE(dirtShown());

    // The context goes, and every buffer the terrain was drawn from with it.
    Pondle::World& world = *screen->getWorld();
    for (Pondle::IndexGrid<Pondle::MaterialBuffers>* blocks : {world.terrain().getFillBuffers(), world.terrain().getOutlineBuffers()})
        for (int i = 0; i < blocks->getCount(); ++i)
            for (const auto& material : (*blocks)[i])
                Kelvane::gl().DeleteBuffers(1, &material.second.buffer);
    ASSERT_FALSE(dirtShown()) << "the terrain drew from buffers of the lost context";
    screen->recreateGraphicsContext();
    EXPECT_TRUE(dirtShown());
}
