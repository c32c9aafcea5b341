// The goal: generators accepting, ignoring or breaking by fluid and temperature and emitting what they took,
// doors counting their inputs' quotas into the results meter, portals making their doors and completing.

#include <memory>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Interactive/Door.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/Portal.h>

#include "GoalScreenDouble.h"
#include "ObjectTestSupport.h"
#include "TestObjectWorld.h"

using Kelvane::Vector2;
using Pondle::Door;
using Pondle::Generator;
using Pondle::Portal;
using PondleConstants::FluidType;

namespace
{
    const float STEP = 1.0f / 60.0f;
    const FluidType STEAM = PondleConstants::FT_Steam;
    const FluidType WATER = PondleConstants::FT_Water;
    const FluidType ACID = PondleConstants::FT_AcidWater;

    // Generators are built from properties alone, and screens are stood in for by recorders. The
    // goal objects find those through the global screen stack, so what a test stacks decides whom
    // they report to.
    class GoalObjectsTest : public ObjectTest::ObjectTestBase
    {
    protected:
        // Both the screen stack and the storyline are static and outlive a test. Clearing stacked
        // destroys the screens, whose destructors take them off the stack; the storyline goes back
        // to 1000 because one test changes it.
        void TearDown() override
        {
            stacked.clear();
            Pondle::GameSettings::currentStoryline = 1000;
            ObjectTest::ObjectTestBase::TearDown();
        }

        // Constructing the screen puts it on the stack. The fixture owns it, so the returned
        // pointer is good until stacked is cleared. The tests use 518 for the gameplay screen and
        // 531 for the results.
        ObjectTest::GoalRecordingScreen* stackScreen(unsigned int id)
        {
            stacked.emplace_back(new ObjectTest::GoalRecordingScreen(id));
            return stacked.back().get();
        }

        // Skips init, so the generator has no sprites or shapes; tests that look at sprites load a
        // description instead.
        static std::unique_ptr<Generator> generator(const std::vector<std::pair<std::string, std::string>>& keys)
        {
            std::unique_ptr<Generator> made(new Generator(Vector2::Zero, 0.0f, Vector2::One));
            made->setProperties(ObjectTest::properties(keys));
            return made;
        }

        std::vector<std::unique_ptr<ObjectTest::GoalRecordingScreen>> stacked;
    };

    TEST_F(GoalObjectsTest, GeneratorsAcceptOrBreakByFluidAndTemperature)
    {
        // For steam, mode 0 accepts exactly zero, mode 1 hot, mode 2 cold and mode 3 any
        // temperature, as far as the rows go. Water passes at 5 even in mode 0. The kill
        // temperature keeps the sign rather than the size: 3 gives 1, and -1 gives -1.
        const struct
        {
            const char* name;
            const char* allowed;  // null: no AllowedFluids
            int mode;
            FluidType fluid;
            float temperature;
            // True in each row, as a generator also swallows the fluid that breaks it. A false
            // return means the fluid was left alone, which the next test covers.
            bool taken;
            int counted;
            int killed;
            float killTemperature;
        } cases[] = {
            {"water ignores the mode", "vudad", 0, WATER, 5.0f, true, 1, 0, 0.0f},
            {"steam at exactly 0, mode 0", "steam", 0, STEAM, 0.0f, true, 1, 0, 0.0f},
            {"hot steam, mode 0", "steam", 0, STEAM, 3.0f, true, 0, 1, 1.0f},
            {"cold steam, mode 2", "steam", 2, STEAM, -2.0f, true, 1, 0, 0.0f},
            {"neutral steam, mode 2", "steam", 2, STEAM, 0.0f, true, 0, 1, 0.0f},
            {"hot steam, mode 1", "steam", 1, STEAM, 4.0f, true, 1, 0, 0.0f},
            {"any temperature, mode 3", "steam vudad", 3, STEAM, -9.0f, true, 1, 0, 0.0f},
            {"acid on a water generator", "vudad", 3, ACID, 0.0f, true, 0, 1, 0.0f},
            {"cold acid on a water generator", "vudad", 3, ACID, -1.0f, true, 0, 1, -1.0f},
            {"nothing allowed", nullptr, 3, WATER, 0.0f, true, 0, 1, 0.0f},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A null entry leaves the key out altogether, which differs from passing an empty list
            // of fluids.
            std::unique_ptr<Generator> g = c.allowed ? generator({{"AllowedFluids", c.allowed}}) : generator({});
            g->mTemperatureMode = c.mode;
            EXPECT_EQ(g->addParticles(c.fluid, 1, c.temperature), c.taken);
            EXPECT_EQ(g->mKilled, c.killed);
            EXPECT_EQ(g->mKillTemperature, c.killTemperature);
            // Reading hands over the count and clears it, so the order of these two lines matters:
            // the first sees the fluid, the second must see zero.
            EXPECT_EQ(g->getParticleData(), c.counted);
            EXPECT_EQ(g->getParticleData(), 0) << "reset when read";
            EXPECT_EQ(g->mIsOn, c.counted > 0) << "the gear spins for accepted fluid";
        }
    }

    TEST_F(GoalObjectsTest, ABrokenGeneratorDeclinesWhatItAllowsAndIgnoredFluidIsNeverTaken)
    {
        // Stacked before any fluid arrives, since the break looks for this screen to switch its
        // buttons off.
        ObjectTest::GoalRecordingScreen* game = stackScreen(518);
        std::unique_ptr<Generator> g = generator({{"AllowedFluids", "vudad"}});
        // Set directly on the member. The high temperature below shows that ignoring a fluid comes
        // before any judgement of its heat.
        g->mIgnoredFluids = {STEAM};
        EXPECT_FALSE(g->addParticles(STEAM, 1, 9.0f)) << "ignored, not harmful";
        EXPECT_EQ(g->mKilled, 0);
        EXPECT_TRUE(game->buttonsEnabled);

        // Acid isn't on the allowed list and isn't ignored either, so it breaks the generator, and
        // 2 degrees is stored as 1.
        EXPECT_TRUE(g->addParticles(ACID, 1, 2.0f));
        EXPECT_EQ(g->mKilled, 1);
        EXPECT_EQ(g->mKillTemperature, 1.0f);
        EXPECT_FALSE(game->buttonsEnabled) << "the gameplay screen's pause and reset go";
        EXPECT_FALSE(g->addParticles(WATER, 1, 0.0f)) << "broken: allowed fluid is declined";
        EXPECT_TRUE(g->addParticles(ACID, 1, 0.0f)) << "wrong fluid is swallowed silently";
        // The second dose of acid came at 0, yet the stored value is still that of the first: only
        // the break itself records a temperature.
        EXPECT_EQ(g->mKillTemperature, 1.0f);
        // Neither the acid nor the declined water was counted.
        EXPECT_EQ(g->getParticleData(), 0);

        std::unique_ptr<Generator> empty = generator({});
        empty->mIgnoredFluids = {WATER};
        EXPECT_FALSE(empty->addParticles(WATER, 1, 0.0f)) << "ignored even with nothing allowed";
        EXPECT_EQ(empty->mKilled, 0);
    }

    TEST_F(GoalObjectsTest, KillSpritesPlayTheAnimationOfTheTemperature)
    {
        ObjectTest::LoadRecord record;
        const std::string path = writeDescription(
            "generator.hs", "<Sprites>" + ObjectTest::spriteXml("red", "0 0", "1 1") +
                                ObjectTest::spriteXml("green", "0 0", "1 1") + "</Sprites>");
        Generator g(Vector2::Zero, 0.0f, Vector2::One);
        // The index list is read with C-style prefixes, so 0x5 becomes 5. No sprite has that
        // index, and the kill below must pass over it.
        g.init(path, ObjectTest::properties({{"AllowedFluids", "steam"}, {"GeneratorSprites", "1 0x5"}}),
               record.callback());
        EXPECT_EQ(g.mKillSprites, (std::set<int>{1, 5}));
        // Mode 2 wants cold steam, so the steam at 1 breaks the generator as hot and picks
        // HEAT_KILL. Sprite 0 isn't listed and keeps its own animation.
        g.mTemperatureMode = 2;
        g.addParticles(STEAM, 1, 1.0f);
        EXPECT_EQ(g.mForegroundSprites[1].sprite->getCurrentAnimation()->getName(), "HEAT_KILL");
        EXPECT_NE(g.mForegroundSprites[0].sprite->getCurrentAnimation()->getName(), "HEAT_KILL");
    }

    TEST_F(GoalObjectsTest, AcceptedFluidIsEmittedAgainAtTheGeneratorsRate)
    {
        ObjectTest::TestObjectWorld world;
        std::unique_ptr<Generator> g = generator({{"AllowedFluids", "vudad"}, {"SpawnOffset", "2 0"},
                                                  {"SpawnDirection", "0 -2"}, {"ParticleSpeed", "3"},
                                                  {"ParticlesPerSecond", "10.7"}});
        // The fraction is cut off: 10.7 becomes 10 a second, which at 60 steps a second is one
        // emission every 6 steps.
        EXPECT_EQ(g->mParticlesPerSecond, 10);
        // Moved after the properties were read, so the spawn point has to be worked out from the
        // current position: (5, 5) + (2, 0) = (7, 5).
        g->setLocalPosition2D(Vector2(5.0f, 5.0f));
        Pondle::GameSettings::currentStoryline = 1002;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(g->addParticles(WATER, 1, 0.0f));
        EXPECT_TRUE(world.generatorFlag);
        // Looking at the queue removes nothing; all three drops still come out below.
        EXPECT_EQ(g->nextFluidInQueue(), WATER);

        // Step numbers are recorded rather than a total, so that a drop emitted early or two in
        // one step would show.
        std::vector<int> emittedAt;
        for (int step = 1; step <= 30; ++step)
        {
            const int before = world.liveParticles(WATER);
            g->update(STEP);
            if (world.liveParticles(WATER) > before)
                emittedAt.push_back(step);
        }
        // Due every sixth step; the first due emission only fetches the simulation.
        EXPECT_EQ(emittedAt, (std::vector<int>{12, 18, 24}));
        // -1 marks an empty queue. The emission due at step 30 therefore adds no particle.
        EXPECT_EQ(g->nextFluidInQueue(), -1);
        world.forEachParticle([](Pondle::FluidParticle& p) {
            EXPECT_EQ(p.mPosition, Vector2(7.0f, 5.0f));
            // The particle's speed lies in the gap between its two positions. The direction isn't
            // normalized: 3 x -2 = -6 a second, or -0.1 in one step.
            EXPECT_NEAR((p.mPosition - p.mPreviousPosition).y, -6.0f * STEP, 1e-5f) << "speed x direction";
            EXPECT_EQ(p.mTemperature, 0.0f);
        });

        // Accepted fluid is queued only when there is somewhere to put it. Without SpawnOffset the
        // generator merely counts for its doors, and the queue doesn't grow.
        std::unique_ptr<Generator> counting = generator({{"AllowedFluids", "vudad"}});
        counting->addParticles(WATER, 1, 0.0f);
        EXPECT_EQ(counting->nextFluidInQueue(), -1) << "without a spawn point nothing is queued";
    }

    TEST_F(GoalObjectsTest, TheGearTurnsFastForASecondThenSlowsToAStop)
    {
        ObjectTest::LoadRecord record;
        Generator g(Vector2::Zero, 0.0f, Vector2::One);
        g.init(writeDescription("gear.hs", "<Sprites>" + ObjectTest::spriteXml("red", "0 0", "1 1") + "</Sprites>"),
               ObjectTest::properties({{"AllowedFluids", "vudad"}, {"GearSpriteIndex", "0"}}), record.callback());
        Kelvane::Sprite* gear = g.mForegroundSprites[0].sprite;
        // Accepting fluid sets the gear timer to 2 s.
        g.addParticles(WATER, 1, 0.0f);
        // The timer drops first and the speed is taken from what is left. Above 1 s the speed is
        // the full 5 a second, so 0.5 s turns the gear by 2.5.
        g.update(0.5f);
        EXPECT_NEAR(gear->getLocalAngleZ(), 2.5f, 1e-5f) << "timer 1.5: speed 5";
        // In the last second the speed shrinks with the timer: 5 x 0.4 = 2, and 2 x 1.1 = 2.2
        // more. The uneven step is chosen to leave exactly that 0.4.
        g.update(1.1f);
        EXPECT_NEAR(gear->getLocalAngleZ() - 2.5f, 5.0f * 0.4f * 1.1f, 1e-4f) << "timer 0.4: speed 2";
        // Takes the timer from 0.4 to below zero, which switches the gear off.
        g.update(0.5f);
        EXPECT_FALSE(g.mIsOn);
    }

    TEST_F(GoalObjectsTest, ADoorFillsTheMeterAndStartsTheSuccessOnceAtItsQuota)
    {
        ObjectTest::GoalRecordingScreen* results = stackScreen(531);
        std::unique_ptr<Generator> g = generator({{"AllowedFluids", "vudad"}});
        Door door(Vector2::Zero, 0.0f, Vector2::One);
        door.addGenerator(g.get());
        // A door needs 20 drops, and a single input has to bring all of them.
        EXPECT_EQ(door.mInputs[0].required, 20);
        // The link is made on both sides, so a generator knows its doors as well.
        EXPECT_EQ(g->mDoors, std::vector<Door*>{&door});

        // A drop counts once the door's own update has fetched it from the generator, so the door
        // is updated after each one.
        for (int i = 0; i < 19; ++i)
        {
            g->addParticles(WATER, 1, 0.0f);
            door.update(STEP);
        }
        EXPECT_FALSE(door.mIsOn);
        EXPECT_EQ(results->drops, 19);
        g->addParticles(WATER, 1, 0.0f);
        door.update(STEP);
        EXPECT_TRUE(door.mIsOn);
        EXPECT_EQ(results->drops, 20);
        // The success is reported by one call of gameEnded with 0, in the same step that fills the
        // door.
        EXPECT_EQ(results->endStates, std::vector<int>{0});

        // A full door goes on collecting. The 25 drops less the quota of 20 give the overflow of
        // 5, and the meter receives the extra ones too.
        for (int i = 0; i < 5; ++i)
            g->addParticles(WATER, 1, 0.0f);
        door.update(STEP);
        EXPECT_EQ(results->drops, 25) << "five in one step, past full";
        EXPECT_EQ(results->endStates, std::vector<int>{0}) << "once";
        EXPECT_EQ(door.getOverflow(), 5);
        EXPECT_EQ(door.getAcceptableFluids(), std::set<FluidType>{WATER});
    }

    TEST_F(GoalObjectsTest, InputsShareTheQuotaAndTheMeterShowsTheBestInput)
    {
        ObjectTest::GoalRecordingScreen* results = stackScreen(531);
        std::unique_ptr<Generator> a = generator({{"AllowedFluids", "vudad"}});
        std::unique_ptr<Generator> b = generator({{"AllowedFluids", "steam"}});
        Door door(Vector2::Zero, 0.0f, Vector2::One);
        door.addGenerator(a.get());
        door.addGenerator(b.get());
        // The 20 drops are split evenly: 20 / 2 = 10 for each input.
        EXPECT_EQ(door.mInputs[0].required, 10);
        a->addParticles(WATER, 9, 0.0f);
        b->addParticles(STEAM, 4, 0.0f);
        door.update(STEP);
        EXPECT_FALSE(door.mIsOn);
        // The meter follows the fullest input. With 9 and 4 it stands at 9, where a sum would show
        // 13 and would already pass the quota of one input.
        EXPECT_EQ(results->drops, 9);
        a->addParticles(WATER, 1, 0.0f);
        door.update(STEP);
        // One full input opens the door, although the other stands at 4 of its 10.
        EXPECT_TRUE(door.mIsOn);
        EXPECT_EQ(results->drops, 10) << "not the sum of both inputs";
        EXPECT_EQ(door.getAcceptableFluids(), (std::set<FluidType>{STEAM, WATER}));

        // The first call unlinks both sides; the second finds nothing to remove and says so.
        EXPECT_TRUE(door.removeGenerator(b.get()));
        EXPECT_FALSE(door.removeGenerator(b.get()));
        EXPECT_TRUE(b->mDoors.empty());
        EXPECT_EQ(door.mInputs[0].required, 10) << "quotas are not recomputed";
        EXPECT_FALSE(door.hasGenerator(b.get()));
        EXPECT_EQ(door.getGenerators(), std::vector<Generator*>{a.get()});
    }

    TEST_F(GoalObjectsTest, DoorsWithoutInputsOrWithManyNeverWinWithoutFluid)
    {
        Door empty(Vector2::Zero, 0.0f, Vector2::One);
        // With no inputs there is no quota to meet, which must not be taken for a goal already
        // met.
        empty.update(STEP);
        EXPECT_FALSE(empty.mIsOn);
        EXPECT_EQ(empty.getOverflow(), 0);
        EXPECT_TRUE(empty.getAcceptableFluids().empty());

        // Declared before the door so that it is destroyed after it: the door keeps plain pointers
        // to these generators.
        std::vector<std::unique_ptr<Generator>> generators;
        Door crowded(Vector2::Zero, 0.0f, Vector2::One);
        for (int i = 0; i < 21; ++i)
        {
            generators.emplace_back(generator({{"AllowedFluids", "vudad"}}));
            crowded.addGenerator(generators.back().get());
        }
        // 20 / 21 is 0 in whole numbers. The quota is held at 1 or more, or an input with no fluid
        // would count as full.
        EXPECT_EQ(crowded.mInputs[0].required, 1);
        crowded.update(STEP);
        EXPECT_FALSE(crowded.mIsOn) << "more inputs than the quota: not won at once";
        // The last of the 21 inputs is used, and its single drop meets the quota of 1.
        generators[20]->addParticles(WATER, 1, 0.0f);
        crowded.update(STEP);
        EXPECT_TRUE(crowded.mIsOn);
    }

    TEST_F(GoalObjectsTest, WithoutTheResultsScreenADoorCompletesAndItsMeterCatchesUpLater)
    {
        std::unique_ptr<Generator> g = generator({{"AllowedFluids", "vudad"}});
        Door door(Vector2::Zero, 0.0f, Vector2::One);
        door.addGenerator(g.get());
        g->addParticles(WATER, 20, 0.0f);
        door.update(STEP);
        EXPECT_TRUE(door.mIsOn);
        // The door is on, but its drops and the end of the game are still marked as undelivered
        // because there was no screen to tell. These two members let it catch up.
        EXPECT_EQ(door.mMeterCount, 0);
        EXPECT_FALSE(door.mGameEndSent);

        // The screen appears only after the door is full. No new fluid is added, so the 20 drops
        // and the one report come from what the door remembered.
        ObjectTest::GoalRecordingScreen* results = stackScreen(531);
        door.update(STEP);
        EXPECT_EQ(results->drops, 20);
        EXPECT_EQ(results->endStates, std::vector<int>{0});
    }

    TEST_F(GoalObjectsTest, TheSuccessStartsOnceTheLastDoorOfTheLastPortalIsFull)
    {
        // A goal of two doors and a second goal of one: the results portal ends the level on the first success,
        // so a full door must not report it until the rules count every goal complete (the test world answers
        // for them once every door is full), and doors filled in one step report it once.
        const struct
        {
            const char* name;
            // Indices 0 and 1 are the doors of the first portal, 2 that of the second. An empty
            // step adds no fluid and gives a door the chance to report late or twice.
            std::vector<std::vector<int>> fills; ///< per step, the doors given their quota in it
        } cases[] = {
            {"one door after another", {{0}, {2}, {}, {1}, {}}},
            {"all in one step", {{0, 1, 2}, {}, {}}},
            {"the first two together, the last alone", {{1, 0}, {}, {2}, {}}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            ObjectTest::TestObjectWorld world;
            ObjectTest::GoalRecordingScreen* results = stackScreen(531);
            ObjectTest::LoadRecord record;
            Portal pair(Vector2::Zero, 0.0f, Vector2::One);
            pair.init(writeDescription("pair.hs", "<Sprites/>"), ObjectTest::properties({{"NumberDoors", "2"}}),
                      record.callback());
            Portal single(Vector2::Zero, 0.0f, Vector2::One);
            // Without NumberDoors a portal makes one door.
            single.init(writeDescription("single.hs", "<Sprites/>"), ObjectTest::properties({}), record.callback());
            // The portals create the doors but hold them as plain pointers, so the test takes
            // ownership here. Being declared later, the doors are destroyed before the portals.
            std::vector<std::unique_ptr<Door>> doors(pair.mDoors.begin(), pair.mDoors.end());
            doors.emplace_back(single.mDoors[0]);
            world.add(&pair);
            world.add(&single);
            std::vector<std::unique_ptr<Generator>> inputs;
            for (const std::unique_ptr<Door>& door : doors)
            {
                inputs.emplace_back(generator({{"AllowedFluids", "vudad"}}));
                // One input for each door, so each needs the full 20 drops.
                door->addGenerator(inputs.back().get());
                world.add(door.get());
            }

            size_t full = 0;
            for (size_t step = 0; step < c.fills.size(); ++step)
            {
                for (int door : c.fills[step])
                    inputs[door]->addParticles(WATER, 20, 0.0f);
                full += c.fills[step].size();
                // Has to be set before the doors are updated, since they ask the world in that
                // same update. The step that fills the last door must already find the goals done.
                world.goalsDone = full == doors.size();
                for (const std::unique_ptr<Door>& door : doors)
                    door->update(STEP);
                // Compared after each step: a report before the last door would show at once, and
                // a repeated one in the steps that follow.
                EXPECT_EQ(results->endStates, full == doors.size() ? std::vector<int>{0} : std::vector<int>{})
                    << "step " << step;
            }
            // Takes this case's results screen off the stack, so that the next case's doors find
            // only their own. The results pointer is dead from here on.
            stacked.clear();
        }
    }

    TEST_F(GoalObjectsTest, PortalsMakeTheirDoorsAtTheGuideAndCompleteWithTheLast)
    {
        // The guide is sprite 1, 3 to the right of a portal at (10, 20), so the doors stand at
        // (13, 20). Without a guide they stay at zero and don't take the portal's position.
        const struct
        {
            const char* name;
            std::vector<std::pair<std::string, std::string>> keys;
            size_t doors;
            Vector2 at;
        } cases[] = {
            {"two doors at the guide", {{"NumberDoors", "2"}, {"DoorGuideSpriteIndex", "1"}, {"BeamSpriteIndex", "0"}},
             2, Vector2(13.0f, 20.0f)},
            {"zero keeps one door, at the origin", {{"NumberDoors", "0"}}, 1, Vector2::Zero},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            ObjectTest::LoadRecord record;
            Portal portal(Vector2(10.0f, 20.0f), 0.0f, Vector2::One);
            portal.init(writeDescription("portal.hs", "<Sprites>" + ObjectTest::spriteXml("red", "0 0", "1 1") +
                                                          ObjectTest::spriteXml("green", "3 0", "1 1") + "</Sprites>"),
                        ObjectTest::properties(c.keys), record.callback());
            // Must stop the test on failure, because the lines below index the doors.
            ASSERT_EQ(portal.mDoors.size(), c.doors);
            std::vector<std::unique_ptr<Door>> owned(portal.mDoors.begin(), portal.mDoors.end());
            EXPECT_EQ(portal.mInteractiveType, Pondle::IT_Portal);
            EXPECT_EQ(owned[0]->mInteractiveType, Pondle::IT_Door);
            EXPECT_EQ(owned[0]->getLocalPosition2D(), c.at);
            if (c.doors == 2)
            {
                EXPECT_FALSE(portal.mForegroundSprites[1].sprite->isVisible()) << "the guide is hidden";
                // The flag is set by hand, without fluid or a door update: the portal looks only
                // at its doors' state, and needs it from both.
                owned[0]->mIsOn = true;
                portal.update(STEP);
                EXPECT_FALSE(portal.mIsOn) << "one door of two";
                owned[1]->mIsOn = true;
                portal.update(STEP);
                EXPECT_TRUE(portal.mIsOn);
            }
        }
    }

    TEST_F(GoalObjectsTest, PortalsSumTheirDoorsFluidsAndOverflow)
    {
        ObjectTest::LoadRecord record;
        Portal portal(Vector2::Zero, 0.0f, Vector2::One);
        portal.init(writeDescription("portal2.hs", "<Sprites/>"), ObjectTest::properties({{"NumberDoors", "2"}}),
                    record.callback());
        std::vector<std::unique_ptr<Door>> owned(portal.mDoors.begin(), portal.mDoors.end());
        std::unique_ptr<Generator> water = generator({{"AllowedFluids", "vudad"}});
        std::unique_ptr<Generator> steam = generator({{"AllowedFluids", "steam"}});
        owned[0]->addGenerator(water.get());
        owned[1]->addGenerator(steam.get());
        // The first door has one input and a quota of 20, so 23 drops leave 3 over. The second
        // gets 4 of 20 and adds nothing, which makes the portal's sum 3.
        water->addParticles(WATER, 23, 0.0f);
        // Mode 3 takes steam at any temperature, so this doesn't depend on the mode a new
        // generator starts with.
        steam->mTemperatureMode = 3;
        steam->addParticles(STEAM, 4, 0.0f);
        // The doors fetch the counts in their update; the portal only adds up what they hold, so
        // they have to go first.
        owned[0]->update(STEP);
        owned[1]->update(STEP);
        EXPECT_EQ(portal.getAcceptableFluids(), (std::set<FluidType>{STEAM, WATER}));
        EXPECT_EQ(portal.getOverflow(), 3);
    }
}
