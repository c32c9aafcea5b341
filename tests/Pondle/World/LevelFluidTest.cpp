// What fluid a level still holds and what can still come into it: every source the rules count, the particles
// that have left the level, and a level whose fluid is all gone, lost once its grace is over.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include <Pondle/Fluids/FluidDescription.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidParticleSet.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/World/GameState.h>

#include "LevelTestSupport.h"

using Kelvane::Vector2;
using Pondle::GameState;
using Pondle::World;
using namespace LevelTest;
using namespace PondleConstants;

namespace
{
    const float STEP = PhysicsUpdateRate;
    const int COLUMNS = 20;
    const int ROWS = 20;

    // Twenty empty rows of twenty cells, with `rows` drawn over them from `top` on.
    std::vector<std::string> drawn(const std::vector<std::string>& rows, int top)
    {
        std::vector<std::string> all(ROWS, std::string(COLUMNS, '.'));
        for (size_t i = 0; i < rows.size(); ++i)
            all[static_cast<size_t>(top) + i].replace(0, rows[i].size(), rows[i]);
        return all;
    }

    // A pit of rock with water standing on its floor of `floor` cells.
    std::vector<std::string> pit(char floor)
    {
        return drawn({"......rwwwwwwr......", "......rwwwwwwr......", "......rwwwwwwr......",
                      "......r......r......", "......r......r......", "......r......r......",
                      "......r......r......", "......r......r......", "rrrrrr" + std::string(8, floor) + "rrrrrr",
                      "rrrrrrrrrrrrrrrrrrrr"},
                     10);
    }

    class LevelFluidTest : public LevelFixture
    {
    protected:
        void SetUp() override
        {
            LevelFixture::SetUp();
            mFiles.add("/Pondle/Objects/bare.hs", squareDescription(0.0f));
            mFiles.add("/Pondle/Objects/spout.hs",
                       squareDescription(0.5f, {{"SpoutType", "openspout"}, {"OffsetToMouth", "0 -1"},
                                                {"ParticlesPerSecond", "30"}}));
            mFiles.add("/Pondle/Objects/drain.hs", squareDescription(3.0f, {{"SpoutType", "drain"}}));
            mFiles.add("/Pondle/Objects/toadstool.hs", squareDescription(1.0f));
        }

        // The goal in the top left corner: a portal whose door takes water from a generator.
        static std::string goal()
        {
            return objectXml("goal", at(1, 1),
                             {{"Type", "portal"}, {"Filename", "/Pondle/Objects/bare.hs"}, {"NumberDoors", "1"}}) +
                   objectXml("machine", at(3, 1),
                             {{"Type", "generator"},
                              {"Filename", "/Pondle/Objects/bare.hs"},
                              {"AllowedFluids", "water"},
                              {"ConnectedDoor0", "PORTAL_DOOR_0"}});
        }

        // A spout of five units of water (a supply is read with its fluid, in one call).
        static std::string spout(int column, int row, const std::vector<std::pair<std::string, std::string>>& more)
        {
            std::vector<std::pair<std::string, std::string>> properties = {{"Type", "spout"},
                                                                          {"Filename", "/Pondle/Objects/spout.hs"},
                                                                          {"FluidType", "water"},
                                                                          {"NumberParticles", "5"}};
            properties.insert(properties.end(), more.begin(), more.end());
            return objectXml("spout", at(column, row), properties);
        }

        // A new world on the drawn level, with the goal and `objects` in its level file.
        World& loadLevel(const std::vector<std::string>& rows, const std::string& objects)
        {
            mWorld.reset(); // the world that goes clears the current-world pointer the new one sets
            mWorld.reset(new World(0.8f, 90));
            EXPECT_EQ(load(*mWorld, levelXml(goal() + objects), WorldTest::drawnImage(rows), COLUMNS, ROWS),
                      Pondle::LevelLoad::LR_Loaded);
            return *mWorld;
        }

        // One frame of one fixed step, as the gameplay screen runs it.
        void step()
        {
            mWorld->preUpdate(STEP);
            mWorld->update(STEP);
            mWorld->postUpdate(STEP);
        }

        void run(float seconds)
        {
            for (float t = 0.0f; t < seconds; t += STEP)
                step();
        }

        void TearDown() override
        {
            mWorld.reset();
            LevelFixture::TearDown();
        }

        std::unique_ptr<World> mWorld;
    };
}

TEST_F(LevelFluidTest, EverySourceOfFluidCountsWhileItCanStillDeliver)
{
    struct SourceCase
    {
        const char* name;
        std::vector<std::string> rows;
        std::string objects;
        int fluid;
        bool before;                                   // after loading and one step
        std::function<void()> then;                    // may be empty
        bool after;
    };
    const std::vector<std::string> open = drawn({}, 0);
    // A lump of coal (ice) in a bottom corner, away from the fluid it would change.
    std::vector<std::string> pitAndCoal = pit('r'), steamAndIce = drawn({"......vvvvvv", "......vvvvvv"}, 10),
                             steamAlone = steamAndIce;
    pitAndCoal[17].replace(0, 3, "ccc");
    steamAndIce[18].replace(0, 3, "iii");
    steamAndIce[19].replace(0, 3, "iii");
    const auto removeAll = [this](int fluid) {
        Pondle::FluidParticleSet& set = mWorld->getFluidSimulation()->getParticlesForFluid(fluid);
        for (int i = 0; i <= set.mHighestIndex; ++i)
            if (set.at(i).mAlive)
                mWorld->getFluidSimulation()->removeParticle(set.at(i));
    };
    const SourceCase cases[] = {
        {"a spout holding water, until it runs dry", open, spout(10, 5, {}), FT_Water, true,
         [this] { run(3.0f); }, false},
        {"a spout whose mouth is sealed in rock", drawn({"rrrrr", "rrrrr", "rrrrr", "rrrrr", "rrrrr"}, 8),
         spout(2, 10, {}), FT_Water, false, nullptr, false},
        {"a spout under dirt, which a finger digs away", drawn({"ddddd", "ddddd", "ddddd", "ddddd", "ddddd"}, 8),
         spout(2, 10, {{"NoCutHole", "1"}}), FT_Water, true, nullptr, true},
        // The kind read after the timers leaves the spout on while it takes its supply; the timers rule it
        // from its first step.
        {"a spout turned off for good", open, spout(10, 5, {{"Timer0", "0 1"}, {"SpoutType", "openspout"}}), FT_Water,
         false, nullptr, false},
        {"a spout its timers turn on again", open,
         spout(10, 5, {{"Timer0", "0 1"}, {"Timer1", "1 1"}, {"SpoutType", "openspout"}}), FT_Water, true, nullptr,
         true},
        {"a spout gives only its own fluid", open, spout(10, 5, {}), FT_Steam, false, nullptr, false},
        {"a generator giving back what it took", open, "", FT_Water, false,
         [this] { static_cast<Pondle::Generator*>(named(*mWorld, "machine"))->mQueue.push_back(FT_Water); },
         true},
        {"a cloud holding water that rain can take", drawn({"OOOOOOOO", "OOOOOOOO", "OOOOOOOO"}, 8), "", FT_Water,
         true, nullptr, true},
        {"a cloud without water", drawn({"oooooooo", "oooooooo", "oooooooo"}, 8), "", FT_Water, false, nullptr, false},
        {"a toadstool with water to turn", pit('r'),
         objectXml("shroom", at(16, 4), {{"Type", "toadstool"}, {"Filename", "/Pondle/Objects/toadstool.hs"}}),
         FT_AcidWater, true, nullptr, true},
        {"a toadstool without water", open,
         objectXml("shroom", at(16, 4), {{"Type", "toadstool"}, {"Filename", "/Pondle/Objects/toadstool.hs"}}),
         FT_AcidWater, false, nullptr, false},
        {"water without a toadstool", pit('r'), "", FT_AcidWater, false, nullptr, false},
        {"water that can boil on the level's coal, until it is gone", pitAndCoal, "", FT_Steam, true,
         [&] { removeAll(FT_Water); }, false},
        {"water without coal", pit('r'), "", FT_Steam, false, nullptr, false},
        {"steam that can condense on the level's ice, until it is gone", steamAndIce, "", FT_Water, true,
         [&] { removeAll(FT_Steam); }, false},
        {"steam without ice", steamAlone, "", FT_Water, false, nullptr, false},
    };
    for (const SourceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        World& world = loadLevel(c.rows, c.objects);
        step();
        EXPECT_EQ(world.canProduce(c.fluid), c.before);
        if (c.before)
        {
            EXPECT_TRUE(world.canProduce(-1)) << "any fluid";
        }
        if (c.then)
            c.then();
        EXPECT_EQ(world.canProduce(c.fluid), c.after);
    }
}

TEST_F(LevelFluidTest, FluidThatHasLeftTheLevelIsGone)
{
    World& world = loadLevel(drawn({}, 0), "");
    const Kelvane::AABB bounds = world.getLevelBounds();
    const Kelvane::AABB simulation = world.terrain().getSimulationBounds();
    Pondle::FluidSimulation& fluids = *world.getFluidSimulation();
    struct PlaceCase
    {
        const char* name;
        int fluid;
        Vector2 position;
        std::function<void(Pondle::FluidParticle&)> then; // may be empty
        bool inLevel;
    };
    const PlaceCase cases[] = {
        {"water in the level", FT_Water, Vector2(), nullptr, true},
        {"water thrown above an open level falls back", FT_Water, Vector2(0.0f, bounds.max.y + 5.0f), nullptr, true},
        {"steam above it rises away", FT_Steam, Vector2(0.0f, bounds.max.y + 5.0f), nullptr, false},
        {"water beyond a side", FT_Water, Vector2(bounds.min.x - 1.0f, 0.0f), nullptr, false},
        {"water below the bottom", FT_Water, Vector2(0.0f, bounds.min.y - 1.0f), nullptr, false},
        {"cloud water fallen out of the simulation", FT_CloudWater, Vector2(0.0f, simulation.min.y - 50.0f), nullptr,
         false},
        {"a drop parked for deletion", FT_Water, Vector2(),
         [&world](Pondle::FluidParticle& p) { world.addParticleToDeleteList(&p); }, false},
        {"a drop burnt by acid", FT_CloudWater, Vector2(), [](Pondle::FluidParticle& p) { p.mKilledByAcid = true; },
         false},
    };
    for (const PlaceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Pondle::FluidParticle* particle =
            fluids.addParticle(c.fluid, FluidDescriptions[c.fluid].mMass, c.position, 0.0f);
        ASSERT_NE(particle, nullptr);
        if (c.then)
            c.then(*particle);
        EXPECT_EQ(world.isParticleInLevel(*particle), c.inLevel);
        EXPECT_EQ(world.hasFluidInLevel(c.fluid), c.inLevel);
        if (!particle->mPendingDelete)
            fluids.removeParticle(*particle);
        world.deleteAllParticlesInDeleteList();
    }
}

// Drained into a drain, boiled away on coal, or fallen out of the level: the water the goal takes is all gone and
// none can come, so the level is lost in the first step after the grace.
TEST_F(LevelFluidTest, ALevelWhoseFluidIsAllGoneIsLostOnceItsGraceIsOver)
{
    const struct
    {
        const char* name;
        std::vector<std::string> rows;
        std::string objects;
    } cases[] = {
        {"drained", pit('r'), objectXml("drain", at(10, 16), {{"Type", "spout"}, {"Filename", "/Pondle/Objects/drain.hs"}})},
        {"boiled away", pit('c'), ""},
        {"fallen out of the bounds", drawn({"......wwwwww........", "......wwwwww........"}, 17), ""},
    };
    const int graceSteps = static_cast<int>(GameState::OUT_OF_FLUID_GRACE / STEP);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        World& world = loadLevel(c.rows, c.objects);
        GameState& rules = *world.getGameState();
        ASSERT_TRUE(world.hasFluidInLevel(FT_Water));
        int dry = -1;
        int lost = -1;
        for (int i = 0; i < 60 * 10 && lost < 0; ++i)
        {
            step();
            if (dry < 0 && !world.hasFluidInLevel(FT_Water) && !world.canProduce(FT_Water))
                dry = i;
            if (rules.isGameOver())
                lost = i;
        }
        ASSERT_GE(dry, 0) << "the water never went";
        ASSERT_GE(lost, 0) << "never lost";
        EXPECT_GE(lost - dry, graceSteps) << "lost within the grace";
        EXPECT_LE(lost - dry, graceSteps + 1);
        EXPECT_EQ(rules.mResultCode, GameState::RC_OutOfFluid);
        EXPECT_FALSE(rules.isGameWon());
    }
}

// Only a full cloud over a goal that takes water: the level goes on while the cloud holds rain, and is lost once
// the cloud's water is gone.
TEST_F(LevelFluidTest, ACloudHoldingRainKeepsTheLevelGoing)
{
    World& world = loadLevel(drawn({"......OOOOOOOO......", "......OOOOOOOO......", "......OOOOOOOO......",
                                    "......OOOOOOOO......", "......OOOOOOOO......", "......OOOOOOOO......",
                                    "......OOOOOOOO......", "......OOOOOOOO......"},
                                   4),
                             "");
    GameState& rules = *world.getGameState();
    ASSERT_EQ(rules.mAcceptableFluids, std::set<FluidType>{FT_Water});
    run(3.0f);
    EXPECT_FALSE(rules.isGameOver());
    EXPECT_TRUE(world.canProduce(FT_Water));

    Pondle::FluidParticleSet& held = world.getFluidSimulation()->getParticlesForFluid(FT_CloudWater);
    ASSERT_GT(held.mCount, 0);
    for (int i = 0; i <= held.mHighestIndex; ++i)
        if (held.at(i).mAlive)
            world.getFluidSimulation()->removeParticle(held.at(i));
    run(GameState::OUT_OF_FLUID_GRACE + 3.0f * STEP);
    EXPECT_TRUE(rules.isGameOver());
    EXPECT_EQ(rules.mResultCode, GameState::RC_OutOfFluid);
}
