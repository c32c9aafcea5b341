// Screens by id: every id the loader knows gives a screen carrying its id, every other id is logged and skipped.
#include <Pondle/Screens/Boot/ScreenLoader.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Screens/Developer/DeveloperScreenLoader.h>
#include <Pondle/Screens/Common/RWScreen.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>

#include "ContentSave.h"
#include "GLTestFixture.h"
#include "LogCapture.h"
#include "ScreenManagerState.h"

using Kelvane::ScreenManager;
using Pondle::ScreenLoader;

namespace PondleTest
{
    const std::set<unsigned int> kIdsWithoutScreen = {503, 520, 522, 538, 539, 553};
    /// Built only by the developer loader, which a developer build registers beside the game's own.
    const std::set<unsigned int> kDeveloperIds = {501, 502, 506, 507, 513, 514, 515, 516, 527, 530};

    /// The id a loaded screen carries: its loader id, except for the two that share another's.
    unsigned int carriedId(unsigned int loaderId)
    {
        if (loaderId == Pondle::ST_GAME_SANDBOX)
            return Pondle::ST_GAME;
        if (loaderId == Pondle::ST_GAME_TRANSITION)
            return Pondle::ST_GAME_TRANSITION_SCREEN;
        return loaderId;
    }

    /// The screens are built on the game's content: what they read in their constructors (curves, layouts) is
    /// kept by the engine's caches, and a miss kept there would stay a miss for every later test. They run on the
    /// program's GL context, since a picture cached without one would draw as nothing in later drawing tests.
    class ScreenLoaderTest : public GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            useGameContent();
        }
    };
}

using PondleTest::ScreenLoaderTest;

TEST_F(ScreenLoaderTest, EveryKnownIdGivesAGameScreenCarryingItsId)
{
    for (unsigned int id = 500; id <= 554; ++id)
    {
        if (PondleTest::kIdsWithoutScreen.count(id))
            continue;
        Kelvane::ScreenManager::ScreenLoaderParameters request{id, nullptr};
        if (PondleTest::kDeveloperIds.count(id))
            Pondle::DeveloperScreenLoader::screenFromName(&request);
        else
            ScreenLoader::screenFromName(&request);
        std::unique_ptr<Kelvane::GameScreen> screen(request.screen);
        ASSERT_NE(screen, nullptr) << id;
        EXPECT_NE(dynamic_cast<Pondle::RWScreen*>(screen.get()), nullptr) << id;
        EXPECT_EQ(screen->mName, PondleTest::carriedId(id)) << id;
    }
}

TEST_F(ScreenLoaderTest, AnIdWithoutAScreenIsLoggedAndLeavesTheStackAsItWas)
{
    PondleTest::resetScreenManagerState();
    ScreenLoader::registerWithScreenManager();
    ASSERT_EQ(ScreenManager::mLoaderFunctions.count(ScreenLoader::PRIORITY), 1u);
    ScreenManager::pushScreen(Pondle::ST_HUB);
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0.0f);
    ASSERT_EQ(ScreenManager::mScreenStack.size(), 1u);

    for (unsigned int id : {499u, 503u, 520u, 538u, 539u, 553u, 555u})
    {
        const std::string log = PondleTest::loggedDuring([&] {
            ScreenManager::pushScreen(id);
            ScreenManager::commitScreenChanges();
            ScreenManager::update(0.0f);
        });
        const std::string line = "Cannot load screen with id " + std::to_string(id) +
                                 ", it has not been implemented in ScreenLoader";
        EXPECT_NE(log.find("[TRV] FATAL:" + line), std::string::npos) << log;
        EXPECT_EQ(ScreenManager::mScreenStack.size(), 1u) << id;
    }
    EXPECT_EQ(ScreenManager::peekTop()->mName, static_cast<unsigned int>(Pondle::ST_HUB));
    PondleTest::resetScreenManagerState();
}

TEST_F(ScreenLoaderTest, TheLoaderClearsTheOutPointerBeforeItAnswers)
{
    Kelvane::GameScreen* stale = reinterpret_cast<Kelvane::GameScreen*>(0x1);
    Kelvane::ScreenManager::ScreenLoaderParameters request{555, stale};
    PondleTest::loggedDuring([&] { ScreenLoader::screenFromName(&request); });
    EXPECT_EQ(request.screen, nullptr);
}
