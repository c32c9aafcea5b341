// Spouts: emission with a seeded random generator, the rate, blocked mouths, the intake's windows and where
// its particles go, drains, touch spouts, the particlinator, bad settings, and the whole goal chain from an
// open spout through an intake and a generator into a door on a test world.

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Pondle/Interactive/Door.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/Spout.h>

#include "GoalScreenDouble.h"
#include "LogCapture.h"
#include "ObjectTestSupport.h"
#include "TestObjectWorld.h"

using Kelvane::Vector2;
using Pondle::Generator;
using Pondle::Spout;
using PondleConstants::FluidType;

namespace
{
    const float STEP = 1.0f / 60.0f;
    // The key "vudad" in the settings below gives this type, as "water" does.
    const FluidType WATER = PondleConstants::FT_Water;

    // Every report a spout made.
    struct SpoutReports
    {
        std::vector<Pondle::SpoutStateChangeParameters> records;
        // The parameters are copied, so a record stays valid after the call that delivered it.
        void changed(void* params) { records.push_back(*static_cast<Pondle::SpoutStateChangeParameters*>(params)); }
    };

    // The world is given plain pointers while the tests own the spouts. A test that lets a spout
    // go and then steps the world again must clear world.objects first.
    class SpoutTest : public ObjectTest::ObjectTestBase
    {
    protected:
        std::unique_ptr<Spout> spout(const std::vector<std::pair<std::string, std::string>>& keys,
                                     const Vector2& position = Vector2::Zero)
        {
            // The callback is set before the keys are applied, so a report made while they are
            // read is recorded too.
            std::unique_ptr<Spout> made(new Spout(position, 0.0f, Vector2::One, world.fluidSimulation()));
            made->setStateChangeCallback(Kelvane::CreateMemberCallbackPtr(reports, &SpoutReports::changed));
            made->setProperties(ObjectTest::properties(keys));
            world.add(made.get());
            return made;
        }

        // A spout loaded from a description with a box shape and three sprites.
        std::unique_ptr<Spout> loadedSpout(const std::vector<std::pair<std::string, std::string>>& keys)
        {
            // Goes through init rather than setProperties, because sprite indices can be checked
            // only against loaded sprites. The order in the description gives the indices: red 0,
            // green 1, blue 2. The box is 4 by 4, which the particlinator test uses as its blast
            // radius. No state callback is set, so these spouts add nothing to reports.
            std::unique_ptr<Spout> made(new Spout(Vector2::Zero, 0.0f, Vector2::One, world.fluidSimulation()));
            ObjectTest::LoadRecord record;
            made->init(writeDescription("spout.hs", "<Shapes>" +
                                                        ObjectTest::shapeXml({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}) +
                                                        "</Shapes><Sprites>" +
                                                        ObjectTest::spriteXml("red", "0 0", "1 1") +
                                                        ObjectTest::spriteXml("green", "1 0", "1 1") +
                                                        ObjectTest::spriteXml("blue", "0 1", "1 1") + "</Sprites>"),
                       ObjectTest::properties(keys), record.callback());
            EXPECT_EQ(record.results, std::vector<int>{1});
            world.add(made.get());
            return made;
        }

        std::vector<Vector2> positionsOf(int type)
        {
            std::vector<Vector2> positions;
            world.forEachParticle([&](Pondle::FluidParticle& p) {
                if (p.mFluidType == type)
                    positions.push_back(p.mPosition);
            });
            return positions;
        }

        // Plays the collision step by hand: a particle is put at the position, contains may set
        // the shape index, and the target decides whether to consume it. The answer of contains is
        // ignored, so even a spout without a shape is asked. The particle is removed whatever the
        // outcome, so offers don't pile up in the simulation.
        bool offer(Spout& target, int type, const Vector2& position)
        {
            Pondle::FluidParticle* particle =
                world.simulation.addParticle(type, 1.0f, position, position + Vector2(0.0f, 0.2f), 1.5f);
            bool consumed = false;
            int shape = 0;
            target.contains(position, shape);
            target.particleHasCollided(world.simulation, *particle, shape, consumed);
            // Copied before the removal below, since the particle goes back to the simulation
            // there.
            last = *particle;
            world.simulation.removeParticle(*particle);
            return consumed;
        }

        ObjectTest::TestObjectWorld world;
        SpoutReports reports;
        // The particle as the latest offer left it. Its position tells whether the target pushed
        // it out.
        Pondle::FluidParticle last;
    };

    TEST_F(SpoutTest, AnOpenSpoutSpawnsWithinItsSpreadAndRepeatsWithTheSeed)
    {
        const std::vector<std::pair<std::string, std::string>> keys = {
            {"FluidType", "vudad"}, {"ParticlesPerSecond", "60"}, {"OffsetToMouth", "0 2"},
            {"OffsetVariation", "1"}, {"ExpulsionAngle", "90"}, {"ExpulsionAngleVariation", "10"},
            {"ParticleSpeed", "6"}};
        std::vector<Vector2> runs[2];
        for (auto& positions : runs)
        {
            // Seeding the C generator alike before both runs is what makes their spawn points
            // comparable.
            std::srand(1234);
            reports = SpoutReports();
            std::unique_ptr<Spout> open = spout(keys, Vector2(0.0f, 10.0f));
            // Each new particle where it was spawned, before the next one clears the mouth of it.
            for (int i = 0; i < 5; ++i)
            {
                world.step(STEP, false);
                positions.push_back(open->mRecentParticles[open->mRecentHead]->mPosition);
            }
            // The second run must start as the first did, so the particles are taken out. The
            // object list is emptied while the spout still lives, as it is freed at the end of
            // this pass.
            world.forEachParticle([&](Pondle::FluidParticle& p) { world.simulation.removeParticle(p); });
            world.objects.clear();
        }
        ASSERT_EQ(runs[0].size(), 5u) << "one a step at 60 a second";
        EXPECT_EQ(runs[0], runs[1]) << "the seed repeats the spawn points";
        // Without this flag a spout that ignored its variation would pass too, since x = 0 is
        // within the limit of 1.
        bool spread = false;
        for (const Vector2& p : runs[0])
        {
            // The mouth is at (0, 12); the side direction of a spout aimed up (+y) is -x.
            EXPECT_EQ(p.y, 12.0f);
            EXPECT_LE(std::fabs(p.x), 1.0f);
            spread = spread || std::fabs(p.x) > 0.01f;
        }
        EXPECT_TRUE(spread);
        // The reports were reset at the start of each run, so these five belong to the second run:
        // one for each particle.
        ASSERT_EQ(reports.records.size(), 5u);
        EXPECT_EQ(reports.records[0].event, 1);
        EXPECT_EQ(reports.records[0].x, 0.0f) << "the report names the mouth without jitter";
        EXPECT_EQ(reports.records[0].y, 12.0f);
        EXPECT_EQ(reports.records[0].fluidType, WATER);
    }

    // At 30 a second and 60 steps a second, a step earns half a particle, so the first comes out
    // on step 2 and then one on each even step.
    TEST_F(SpoutTest, ThirtyAParticleSecondEmitsEverySecondStep)
    {
        std::unique_ptr<Spout> open = spout({{"FluidType", "vudad"}, {"ParticlesPerSecond", "30"},
                                             {"ExpulsionAngle", "-90"}, {"ParticleSpeed", "20"}});
        std::vector<int> emittedAt;
        for (int step = 1; step <= 10; ++step)
        {
            const int before = world.liveParticles(WATER);
            open->update(STEP);
            if (world.liveParticles(WATER) > before)
                emittedAt.push_back(step);
            // Only the spout is updated here, so nothing moves the particles. They are shifted 5
            // down by hand to keep them from crowding the mouth.
            world.forEachParticle([](Pondle::FluidParticle& p) { p.mPosition.y -= 5.0f; });
        }
        EXPECT_EQ(emittedAt, (std::vector<int>{2, 4, 6, 8, 10}));
        EXPECT_TRUE(open->mInfinite) << "an infinite supply is never used up";
        // The one entry for the endless supply is still queued after five emissions.
        EXPECT_EQ(open->mQueue.size(), 1u);
    }

    TEST_F(SpoutTest, TheSprinklerSweepsAcrossItsWidth)
    {
        // With the default of five steps, the plain sweep divides by four and reaches both ends:
        // -0.5, -0.25 and so on to 0.5. The legacy sweep divides by five, so it moves by 0.2 and
        // stops at 0.3. The sixth value in both rows shows the wrap back to the start.
        const struct
        {
            const char* legacy;
            std::vector<float> offsets;
        } cases[] = {
            {"0", {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f, -0.5f}},
            {"1", {-0.5f, -0.3f, -0.1f, 0.1f, 0.3f, -0.5f}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.legacy);
            std::unique_ptr<Spout> sprinkler =
                spout({{"FluidType", "vudad"}, {"ParticlesPerSecond", "60"}, {"SprinklerWidth", "10"},
                       {"LegacySprinkler", c.legacy}, {"ExpulsionAngle", "90"}});
            std::vector<float> xs;
            for (size_t i = 0; i < c.offsets.size(); ++i)
            {
                sprinkler->update(STEP);
                xs.push_back(sprinkler->mRecentParticles[sprinkler->mRecentHead]->mPosition.x);
                world.forEachParticle([](Pondle::FluidParticle& p) { p.mPosition.y += 5.0f; });
            }
            // With a width of 10, the first offset of -0.5 lands at x = 5, and the last legacy
            // one, 0.3, at x = -3.
            for (size_t i = 0; i < xs.size(); ++i)
                EXPECT_NEAR(xs[i], -10.0f * c.offsets[i], 1e-4f) << i;  // the side of an upward spout is -x
            // The sprinkler is freed at the end of this pass, so the world must drop its pointer
            // first.
            world.objects.clear();
        }
    }

    TEST_F(SpoutTest, ABlockedMouthStopsEmissionAndOffersAndChangesOnlyItsAvailabilityTable)
    {
        std::unique_ptr<Spout> open = spout({{"FluidType", "steam"}, {"ParticlesPerSecond", "60"}});
        world.step(STEP, false);
        EXPECT_EQ(world.liveParticles(PondleConstants::FT_Steam), 1);

        world.solid.push_back(Kelvane::AABB(Vector2(0.5f, 0.5f), Vector2(2.0f, 2.0f)));  // within a cell of the mouth
        // The mouth is looked at again during a step, so a new obstacle has no effect on the spout
        // until the world has stepped.
        world.step(STEP, false);
        EXPECT_TRUE(open->mMouthBlocked);
        EXPECT_EQ(world.liveParticles(PondleConstants::FT_Steam), 1) << "nothing more";
        EXPECT_FALSE(open->addParticles(WATER, 1, 0.0f));
        EXPECT_FALSE(world.infiniteFluids[PondleConstants::FT_Steam]) << "the table was rebuilt without it";

        // Clearing the obstacle takes one step to show, and that same step already emits: one
        // particle from before the block and one now make two. The fluid returns to the infinite
        // table and not to the touch table, as this is an open spout.
        world.solid.clear();
        world.step(STEP, false);
        EXPECT_FALSE(open->mMouthBlocked);
        EXPECT_TRUE(world.infiniteFluids[PondleConstants::FT_Steam]);
        EXPECT_FALSE(world.touchFluids[PondleConstants::FT_Steam]);
        EXPECT_EQ(world.liveParticles(PondleConstants::FT_Steam), 2);
    }

    TEST_F(SpoutTest, ConnectionWindowsCoverTheDrawsByProbability)
    {
        // Both ends of a window belong to it: {0, 49} and {50, 100} share out the draws 0 to 100.
        // Where the first probability is zero the window is {0, -1}, which no draw can hit.
        const struct
        {
            const char* name;
            std::vector<float> probabilities;
            std::vector<std::pair<int, int>> windows;
        } cases[] = {
            {"halves", {0.5f, 0.5f}, {{0, 49}, {50, 100}}},
            {"thirds", {1.0f / 3, 1.0f / 3, 1.0f / 3}, {{0, 32}, {33, 66}, {67, 100}}},
            {"zero first", {0.0f, 1.0f}, {{0, -1}, {0, 100}}},
            {"zero later", {0.5f, 0.0f}, {{0, 49}, {50, 50}}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            std::unique_ptr<Spout> intake = spout({{"SpoutType", "intake"}});
            std::vector<std::unique_ptr<Spout>> targets;
            for (float p : c.probabilities)
            {
                targets.emplace_back(spout({{"SpoutType", "drain"}}));
                intake->addConnectedSpout(targets.back().get(), p);
            }
            EXPECT_EQ(intake->mConnectedSpoutWindows, c.windows);
            // The spout and its window leave together, and the others are not worked out again.
            // With the halves, {50, 100} remains and the draws 0 to 49 belong to nobody.
            intake->notifyObjectDestroyed(targets[0].get());
            EXPECT_EQ(intake->mConnectedSpouts.size(), c.windows.size() - 1);
            EXPECT_EQ(intake->mConnectedSpoutWindows.front(), c.windows[1]) << "later windows keep their ranges";
        }
    }

    TEST_F(SpoutTest, AnIntakeHandsEachParticleToASpoutOrItsGeneratorNeverBoth)
    {
        // Shared by all the cases, so its count adds up over them. The row where it takes a
        // particle comes last.
        Generator generator(Vector2::Zero, 0.0f, Vector2::One);
        generator.setProperties(ObjectTest::properties({{"AllowedFluids", "vudad"}}));
        // The draw is random, but the probabilities leave no doubt: 1 gives the window {0, 100},
        // which holds any draw, and 0 gives an empty one. Once a window holds the draw, that
        // connection alone decides. If its spout is off, the particle is not passed on to the
        // generator.
        const struct
        {
            const char* name;
            float probability;     // of the one connection
            bool targetOn;
            bool consumed;
            size_t targetUnits;
            int generatorCount;
        } cases[] = {
            {"the connection takes it", 1.0f, true, true, 1, 0},
            {"the connection refuses: nobody takes it", 1.0f, false, false, 0, 0},
            {"no window holds the draw: the generator", 0.0f, true, true, 0, 1},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            reports = SpoutReports();
            // Written with a capital here and without one elsewhere: the type is read regardless
            // of case.
            std::unique_ptr<Spout> intake = spout({{"SpoutType", "Intake"}});
            intake->addShape({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
            std::unique_ptr<Spout> target = spout({{"SpoutType", "drain"}});
            target->mIsOn = c.targetOn;
            intake->addConnectedSpout(target.get(), c.probability);
            intake->addGenerator(&generator, false);
            EXPECT_EQ(offer(*intake, WATER, Vector2(0.5f, 0.5f)), c.consumed);
            EXPECT_EQ(target->mQueue.size(), c.targetUnits);
            EXPECT_EQ(generator.getParticleData(), c.generatorCount);
            // A report is made only when the particle is taken, and an intake's report carries -1
            // in place of a fluid type.
            EXPECT_EQ(reports.records.size(), c.consumed ? 1u : 0u);
            if (c.consumed)
            {
                EXPECT_EQ(reports.records[0].fluidType, -1);
            }
            EXPECT_EQ(last.mPosition, Vector2(0.5f, 0.5f)) << "an intake never pushes a particle out";
        }

        std::unique_ptr<Spout> lonely = spout({{"SpoutType", "intake"}});
        EXPECT_FALSE(offer(*lonely, WATER, Vector2::Zero)) << "nothing linked: the particle passes";
    }

    TEST_F(SpoutTest, DrainsSwallowUnlessOffAndCloudsPassEverySpout)
    {
        std::unique_ptr<Spout> drain = spout({{"SpoutType", "drain"}});
        drain->addShape({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
        EXPECT_TRUE(offer(*drain, WATER, Vector2(0.5f, 0.8f)));
        EXPECT_FALSE(offer(*drain, PondleConstants::FT_Cloud, Vector2(0.5f, 0.8f)));
        EXPECT_EQ(last.mPosition, Vector2(0.5f, 0.8f)) << "a cloud is left alone";
        // An idle drain pushes the particle out through the nearest side. From (0.5, 0.8) the top
        // of the box is 0.2 away and the right side 0.5, so it ends at y = 1.
        drain->mIsOn = false;
        EXPECT_FALSE(offer(*drain, WATER, Vector2(0.5f, 0.8f)));
        EXPECT_EQ(last.mPosition, Vector2(0.5f, 1.0f)) << "an idle drain is solid";
    }

    TEST_F(SpoutTest, TouchSpoutsPourWhileHeldAndStartAsTheirSupplySays)
    {
        // A touch spout starts switched off, and a spout that is off refuses a counted supply, so
        // the five particles never reach the queue.
        std::unique_ptr<Spout> finite = spout({{"SpoutType", "TouchSpout"}, {"FluidType", "acidwater"},
                                               {"NumberParticles", "5"}});
        EXPECT_TRUE(finite->mIsInteractive);
        EXPECT_FALSE(finite->mIsOn);
        EXPECT_TRUE(finite->mQueue.empty()) << "off when its supply was offered";

        // With no NumberParticles the supply is endless, and that is queued even while the spout
        // is off. The second value of the entry is the temperature, 4 for "hot".
        std::unique_ptr<Spout> touch = spout({{"SpoutType", "touchspout"}, {"FluidType", "steam"},
                                              {"FluidTemperature", "hot"}, {"ParticlesPerSecond", "60"}});
        EXPECT_EQ(touch->getTouchSpoutFluidType(), PondleConstants::FT_Steam);
        EXPECT_EQ(touch->mQueue.front().second, 4.0f);
        // Asking a touch spout for its infinite fluid is answered with -1 and a debug line, not a
        // failure.
        std::string log = PondleTest::loggedDuring([&] { EXPECT_EQ(touch->getInfiniteSpoutFluidType(), -1); });
        EXPECT_NE(log.find("DEBUG"), std::string::npos) << log;
        EXPECT_NE(log.find("OPEN[ Infinite ]"), std::string::npos) << log;

        touch->handleTouchDown(Vector2::Zero);
        EXPECT_TRUE(touch->mIsOn);
        touch->update(STEP);
        EXPECT_EQ(world.liveParticles(PondleConstants::FT_Steam), 1);
        // Losing the touch is acknowledged here; the test still sends the touch up before it
        // expects the spout to be off.
        EXPECT_TRUE(touch->handleLostTouch());
        touch->handleTouchUp(Vector2::Zero);
        EXPECT_FALSE(touch->mIsOn);
        touch->update(STEP);
        EXPECT_EQ(world.liveParticles(PondleConstants::FT_Steam), 1);
    }

    // A finger held still reaches the world as a new touch every frame, the one before ended first: the spout
    // sounds when it is touched and when it is let go, not once a frame in between.
    TEST_F(SpoutTest, ATouchSpoutHeldStillSoundsOnceWhenTouchedAndOnceWhenLetGo)
    {
        std::unique_ptr<Spout> touch = spout({{"SpoutType", "touchspout"}, {"FluidType", "water"},
                                              {"ParticlesPerSecond", "60"}});
        // The count covers the sounds started since the previous call, so this call throws away
        // whatever came before the touch.
        oneShotsStarted();
        touch->handleTouchDown(Vector2::Zero);
        touch->update(STEP);
        EXPECT_EQ(oneShotsStarted(), 1) << "touched";
        // The up and down of one frame both arrive before the update, so the spout is on again by
        // the time it runs. Thirty such frames at one particle each, plus the first, make the 31
        // below.
        for (int frame = 0; frame < 30; ++frame)
        {
            touch->handleTouchUp(Vector2::Zero);
            touch->handleTouchDown(Vector2::Zero);
            touch->update(STEP);
        }
        EXPECT_EQ(oneShotsStarted(), 0) << "held";
        EXPECT_EQ(world.liveParticles(PondleConstants::FT_Water), 31) << "pouring all along";
        // This time no new touch follows before the update, which is what tells letting go from
        // holding still. The particle count stays at 31.
        touch->handleTouchUp(Vector2::Zero);
        touch->update(STEP);
        EXPECT_EQ(oneShotsStarted(), 1) << "let go";
        EXPECT_EQ(world.liveParticles(PondleConstants::FT_Water), 31);
    }

    TEST_F(SpoutTest, BadSettingsAreRefusedWithALine)
    {
        // Each row holds one bad setting and a piece of the line it must log. A plain sweep
        // divides by the steps less one, so a single step is refused as well as none. Sprites 9
        // and 7 do not exist, as the description has three. The last row is one past the limit, to
        // pin the boundary itself.
        const struct
        {
            const char* name;
            std::vector<std::pair<std::string, std::string>> keys;
            const char* logged;
        } cases[] = {
            {"no steps", {{"SprinklerSteps", "0"}}, "sprinkler steps"},
            {"one step", {{"SprinklerSteps", "1"}}, "sprinkler steps"},
            {"negative threshold", {{"ParticleQueueThreshold", "-3"}}, "queue threshold"},
            {"drain sprite", {{"DrainSprite", "9"}}, "DrainSprite 9"},
            {"particlinator piece", {{"ParticlinatorSprites", "0 7"}}, "particlinator sprite 7"},
            {"supply of gigabytes", {{"FluidType", "water"}, {"NumberParticles", "2000000000"}}, "NumberParticles"},
            {"supply past the most",
             {{"FluidType", "water"}, {"NumberParticles", std::to_string(Spout::MOST_SUPPLY + 1)}},
             "NumberParticles"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Declared outside the capture so that the spout is still there to inspect after
            // loading.
            std::unique_ptr<Spout> bad;
            const std::string log = PondleTest::loggedDuring([&] { bad = loadedSpout(c.keys); });
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
            // The same checks run for every row: a refused value leaves the default in place. For
            // the particlinator row one piece may remain, since sprite 0 is valid. A supply that
            // is too large is dropped whole, not cut down to the limit, so the queue stays empty.
            EXPECT_EQ(bad->mSprinklerSteps, 5);
            EXPECT_EQ(bad->mParticleQueueThreshold, 1000000);
            EXPECT_EQ(bad->mDrainSpriteIndex, -1);
            EXPECT_LE(bad->mParticlinatorPieces.size(), 1u);
            EXPECT_TRUE(bad->mQueue.empty());
        }
        // A legacy sweep of one step divides by one: allowed.
        std::unique_ptr<Spout> legacy = spout({{"SprinklerSteps", "1"}, {"LegacySprinkler", "1"}});
        EXPECT_EQ(legacy->mSprinklerSteps, 1);
    }

    TEST_F(SpoutTest, GeneratorsLinkedToASpoutAreConfiguredByItsFluids)
    {
        Generator steam(Vector2::Zero, 0.0f, Vector2::One);
        steam.setProperties(ObjectTest::properties({{"AllowedFluids", "steam"}}));
        std::unique_ptr<Spout> intake = spout({{"SpoutType", "intake"}, {"FluidTemperature", "cold"},
                                               {"AllowedFluids", "steam cloud"}});
        // Linking hands the spout's settings to the generator: the allowed fluids replace its own
        // steam by steam and cloud, "cold" becomes mode 2, and what the spout blocks becomes what
        // the generator ignores.
        intake->addGenerator(&steam, true);
        EXPECT_EQ(intake->mBlockedFluids, std::set<FluidType>{WATER}) << "steam taken: water blocked";
        EXPECT_EQ(steam.mAllowedFluids, (std::set<FluidType>{PondleConstants::FT_Steam, PondleConstants::FT_Cloud}));
        EXPECT_EQ(steam.mTemperatureMode, 2);
        EXPECT_EQ(steam.mIgnoredFluids, std::set<FluidType>{WATER});
        EXPECT_TRUE(intake->hasGenerator(&steam));
        // The notice of destruction already unlinks the generator, so a later removal finds
        // nothing and returns false.
        intake->notifyObjectDestroyed(&steam);
        EXPECT_FALSE(intake->hasGenerator(&steam));
        EXPECT_FALSE(intake->removeGenerator(&steam));
    }

    TEST_F(SpoutTest, TheValveTurnsOpenWhileOnAndShutWhileOff)
    {
        std::unique_ptr<Spout> open = loadedSpout({{"ValveIndex", "1"}});
        Kelvane::Sprite* valve = open->mForegroundSprites[1].sprite;
        // The valve turns 1.5 pi radians a second and is fully open at 0.75 pi. A quarter second
        // gives about 1.18. Another half second would bring it to 3.53, so it is held at 2.356.
        // Closing runs at most 4.71 in one second, more than enough to reach 0, where it stops.
        open->update(0.25f);
        EXPECT_NEAR(valve->getLocalAngleZ(), 4.712389f * 0.25f, 1e-5f);
        open->update(0.5f);
        EXPECT_NEAR(valve->getLocalAngleZ(), 2.356194f, 1e-5f) << "never past open";
        open->mIsOn = false;
        open->update(1.0f);
        EXPECT_EQ(valve->getLocalAngleZ(), 0.0f);
    }

    TEST_F(SpoutTest, AParticlinatorShootsWhileFedAndExplodesWhenItsBreakEnds)
    {
        // The animation lists are split at spaces and matched to the sprites in order. "BREAK" is
        // a single name, so sprite 0 gets it and the second piece, sprite 2, has no break
        // animation.
        std::unique_ptr<Spout> particlinator = loadedSpout(
            {{"SpoutType", "particlinator"}, {"ParticlinatorSprites", "0 2"}, {"IdleAnimation", "IDLE IDLE"},
             {"ShootAnimation", "SHOOT SHOOT"}, {"BreakAnimation", "BREAK"}});
        ASSERT_EQ(particlinator->mParticlinatorPieces.size(), 2u);
        EXPECT_TRUE(particlinator->mParticlinatorPieces[1].breakAnimation.empty());

        EXPECT_TRUE(particlinator->addParticles(WATER, 2, 0.0f));
        EXPECT_EQ(oneShotsStarted(), 0) << "group 350 is not in the test sound list";
        particlinator->update(STEP);
        EXPECT_EQ(particlinator->mForegroundSprites[0].sprite->getCurrentAnimation()->getName(), "SHOOT");
        // Forty steps are two thirds of a second without new fluid, long enough for the shooting
        // to end and the pieces to return to idle.
        for (int i = 0; i < 40; ++i)
            particlinator->update(STEP);
        EXPECT_EQ(particlinator->mForegroundSprites[2].sprite->getCurrentAnimation()->getName(), "IDLE");
        EXPECT_EQ(world.liveParticles(WATER), 0) << "a particlinator emits nothing itself";

        // Water near the mouth, then the break animation runs out.
        Pondle::FluidParticle* near = world.simulation.addParticle(WATER, 1.0f, Vector2(1.0f, 0.0f), 0.0f);
        Pondle::FluidParticle* far = world.simulation.addParticle(WATER, 1.0f, Vector2(30.0f, 0.0f), 0.0f);
        // The break is started by hand, and the 0.2 seconds below carry it past its end. The
        // second piece, which has no break animation, does not hold up the explosion.
        particlinator->mForegroundSprites[0].sprite->playAnimation("BREAK");
        particlinator->update(0.2f);
        EXPECT_TRUE(particlinator->mMarkedForRemoval);
        ASSERT_EQ(world.explosions.size(), 1u);
        // The box is 4 by 4 and the mouth is at the origin, so the blast reaches x = 4. The
        // particle at 1 is inside it and the one at 30 is not.
        EXPECT_EQ(world.explosions[0].max.x, 4.0f) << "radius: the larger side of the bounds";
        EXPECT_GT(near->mAcceleration.x, 0.0f) << "pushed away from the mouth";
        EXPECT_EQ(far->mAcceleration, Vector2::Zero);
        EXPECT_FALSE(particlinator->addParticles(WATER, 1, 0.0f)) << "a spout on its way out takes nothing";
    }

    TEST_F(SpoutTest, AnOpenSpoutFillsADoorThroughAnIntakeAndAGenerator)
    {
        ObjectTest::GoalRecordingScreen results(531);

        // The source sits 20 above the intake and aims straight down, so its particles fall into
        // the intake's box, which spans y -14 to -6. With no spout connected, the intake passes
        // them to the generator, and the door counts what the generator receives.
        std::unique_ptr<Spout> source = spout({{"FluidType", "vudad"}, {"ParticlesPerSecond", "30"},
                                               {"ExpulsionAngle", "-90"}, {"ParticleSpeed", "10"}},
                                              Vector2(0.0f, 10.0f));
        std::unique_ptr<Spout> intake = spout({{"SpoutType", "intake"}}, Vector2(0.0f, -10.0f));
        intake->addShape({{-6, -4}, {6, -4}, {6, 4}, {-6, 4}});
        Generator generator(Vector2(20.0f, -10.0f), 0.0f, Vector2::One);
        generator.setProperties(ObjectTest::properties({{"AllowedFluids", "vudad"}}));
        world.add(&generator);
        intake->addGenerator(&generator, false);
        Pondle::Door door(Vector2(20.0f, -20.0f), 0.0f, Vector2::One);
        door.addGenerator(&generator);
        world.add(&door);

        // The cap of 1200 steps, 20 seconds, keeps a broken chain from looping forever. The loop
        // ends on the step in which the door opens, so the count can be checked as exactly 20.
        int steps = 0;
        for (; steps < 1200 && !door.mIsOn; ++steps)
            world.step(STEP);
        EXPECT_TRUE(door.mIsOn);
        EXPECT_EQ(door.mInputs[0].received, 20);
        EXPECT_EQ(results.drops, 20);
        EXPECT_EQ(results.endStates, std::vector<int>{0});
        // Two more seconds of flow after the door has opened: it goes on counting and each drop is
        // still reported, but the end state must not be entered a second time.
        for (int i = 0; i < 120; ++i)
            world.step(STEP);
        EXPECT_GT(door.mInputs[0].received, 20) << "fluid keeps coming";
        EXPECT_EQ(results.endStates, std::vector<int>{0}) << "success starts once";
        EXPECT_EQ(results.drops, door.mInputs[0].received);
    }
}
