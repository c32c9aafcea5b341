/*
 * Checks how a World frame is put together from preUpdate, fixed steps and postUpdate, and which
 * work is settled in which part. The fixture loads a small water level and sends the world's phase
 * trace and the objects' own calls into one log, so a test can compare the whole order at once.
 * Frame time goes through an accumulator that the caller owns and passes to updateFrame, while
 * tests that need a single step call update directly. The last two tests use bare worlds without a
 * level to check what can be produced and when an achievement counts.
 */
#include <gtest/gtest.h>

#include <GLTestFixture.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>

#include "WorldTestSupport.h"

using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::World;
using namespace PondleConstants;
using namespace WorldTest;

namespace
{
    // A loaded 12 x 12 level of empty cells with water on its diagonals, without the texture manager.
    class WorldFrameFixture : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            PondleTest::GLTestFixture::SetUp();
            const std::vector<Color> image = paintedImage(12, 12, PE_Water);
            ASSERT_TRUE(mWorld.createGridFromPixels(image.data(), 12, 12, 12));
            mWorld.loadLevelPart2();
            // The trace is connected last, so loading the level leaves no phases in the log.
            mWorld.setFrameTrace(Kelvane::CreateMemberCallbackPtr(mRecorder, &WorldRecorder::phase));
        }

        // Adds an object that writes to the same log as the phases, each entry prefixed with its
        // name, so its calls can be placed among them.
        RecordingObject* addObject(const std::string& name)
        {
            auto* object = new RecordingObject(name, mRecorder.phases);
            mWorld.levelObjects().mObjects.push_back(object);
            return object;
        }

        World mWorld{0.8f, 90};
        WorldRecorder mRecorder;
    };
}

TEST_F(WorldFrameFixture, OneFrameRunsItsPhasesInOrder)
{
    addObject("a");
    addObject("b");
    float accumulator = 0.0f;
    // 0.02 s of frame time puts 0.03 s on the accumulator, enough for one step of 1/60 s.
    EXPECT_EQ(mWorld.updateFrame(0.02f, accumulator), 1);
    // Constraints and terrain collisions stand in the step twice, and each object's call follows
    // the phase that makes it, in list order. The comparison is exact, so a phase added or moved
    // in the world has to be entered here too.
    const CallLog expected = {
        // preUpdate
        "soundTimeline", "fluidsPerFrame", "clearRedrawMarks", "touches", "objectsPreUpdate", "a.preUpdate",
        "b.preUpdate",
        // one fixed step
        "worldTimeline", "fluids", "clouds", "wind", "constraints", "terrainCollisions", "constraints",
        "terrainCollisions", "objectCollisions", "fansAndBreezes", "objects", "a.update", "b.update", "effects", "rules",
        // postUpdate
        "cloudGrid", "deleteParticles", "windGenerators", "windParticles", "iceSparkles", "polygons"};
    EXPECT_EQ(mRecorder.phases, expected);
}

TEST_F(WorldFrameFixture, TheAccumulatorRunsOneAndAHalfStepsPerFrameOfClockTime)
{
    struct FrameCase
    {
        float dt;
        int steps;
    };
    // 0.02 s adds 0.03: one step and 0.0133 left; the next such frame runs two. A frame of 0 runs none.
    const FrameCase frames[] = {{0.02f, 1}, {0.02f, 2}, {0.0f, 0}, {1.0f / 90.0f, 1}, {0.1f, 9}};
    // The accumulator carries over between frames. After the second it holds 0.01, the frame of
    // 1/90 s adds 1/60 and runs one step, and 0.1 s adds 0.15, making 0.16 and nine steps.
    float accumulator = 0.0f;
    for (const FrameCase& frame : frames)
    {
        // Emptied for each frame, so that front and back belong to this frame alone.
        mRecorder.phases.clear();
        EXPECT_EQ(mWorld.updateFrame(frame.dt, accumulator), frame.steps) << frame.dt;
        EXPECT_EQ(mRecorder.phases.front(), "soundTimeline") << "preUpdate runs on every frame";
        EXPECT_EQ(mRecorder.phases.back(), "polygons") << "postUpdate runs on every frame";
        EXPECT_GE(accumulator, 0.0f);
        // A remainder of a whole step or more would mean that a step was left out.
        EXPECT_LT(accumulator, PhysicsUpdateRate);
    }
    // The frames ran 1 + 2 + 0 + 1 + 9 = 13 steps of 1/60 s.
    EXPECT_NEAR(mWorld.getLevelClock(), 13.0f / 60.0f, 1e-5f) << "the level clock counts simulated time";
}

TEST_F(WorldFrameFixture, ObjectsLeaveAfterTheObjectLoopTheLastFirst)
{
    RecordingObject* first = addObject("first");
    addObject("keeper");
    RecordingObject* second = addObject("second");
    // The two leavers also stand in lists of their own kind, which shows that leaving clears those
    // as well as mObjects.
    mWorld.levelObjects().mStarSeeds.push_back(second);
    mWorld.levelObjects().mSpouts.push_back(first);
    first->mLeaveOnUpdate = true;
    second->mLeaveOnUpdate = true;
    mRecorder.phases.clear();
    // An empty callback switches the phase names off and leaves the objects' own entries in the
    // log.
    mWorld.setFrameTrace(Kelvane::SharedPtr<Kelvane::Callback>());
    mWorld.update(PhysicsUpdateRate);
    // Removal waits for the loop, so second still gets its update after first has asked to leave.
    // Then it works from the back: first and keeper hear of second, and keeper alone hears of
    // first.
    const CallLog expected = {"first.update",      "keeper.update",      "second.update",
                              "first.told:second", "keeper.told:second", "keeper.told:first"};
    EXPECT_EQ(mRecorder.phases, expected);
    ASSERT_EQ(mWorld.levelObjects().mObjects.size(), 1u);
    EXPECT_EQ(static_cast<RecordingObject*>(mWorld.levelObjects().mObjects[0])->mLabel, "keeper");
    EXPECT_TRUE(mWorld.levelObjects().mStarSeeds.empty());
    EXPECT_TRUE(mWorld.levelObjects().mSpouts.empty());
}

TEST_F(WorldFrameFixture, ParkedParticlesLeaveOnceAFrameAfterTheSteps)
{
    Pondle::FluidParticleSet& water = mWorld.getFluidSimulation()->getParticlesForFluid(FT_Water);
    const int before = water.mCount;
    // Two particles are parked below, so slots 0 and 1 have to be filled.
    ASSERT_GT(before, 2);
    Pondle::FluidParticle* parked = &water.at(0);
    mWorld.addParticleToDeleteList(parked);
    mWorld.addParticleToDeleteList(&water.at(1));
    // Parking marks the particle and moves it with its whole trail far outside the level, but
    // leaves it in the set.
    EXPECT_TRUE(parked->mPendingDelete);
    EXPECT_EQ(parked->mPosition, Vector2(1000.0f, 1000.0f));
    for (const Vector2& trail : parked->mTrail)
        EXPECT_EQ(trail, Vector2(1000.0f, 1000.0f));
    mWorld.update(PhysicsUpdateRate);
    EXPECT_EQ(water.mCount, before) << "still there during the steps";
    EXPECT_EQ(parked->mPosition, Vector2(1000.0f, 1000.0f)) << "the solver does not move it";
    // The fixed step left the count alone. postUpdate takes out the two parked particles.
    mWorld.postUpdate(PhysicsUpdateRate);
    EXPECT_EQ(water.mCount, before - 2);
    EXPECT_FALSE(parked->mAlive);
}

TEST_F(WorldFrameFixture, GravityFollowsTheAccelerometerAndFluidsFall)
{
    // The drop nearest the middle, which stays inside the level (the edges' drops leave it) while it moves.
    Pondle::FluidParticleSet& water = mWorld.getFluidSimulation()->getParticlesForFluid(FT_Water);
    // The search compares squared lengths, which order the drops by distance from the origin
    // without taking a root.
    Pondle::FluidParticle* middle = &water.at(0);
    for (int i = 0; i < water.mCount; ++i)
        if (water.at(i).mPosition.lengthSquared() < middle->mPosition.lengthSquared())
            middle = &water.at(i);
    Pondle::FluidParticle& drop = *middle;
    // A copy, since drop refers to the live particle and changes as it moves.
    const Vector2 start = drop.mPosition;
    mWorld.setAccelerometer(Vector2(-1.0f, 0.0f));
    float accumulator = 0.0f;
    // Ten frames of 1/60 s add 0.25 s to the accumulator, which is about fifteen fixed steps.
    for (int i = 0; i < 10; ++i)
        mWorld.updateFrame(1.0f / 60.0f, accumulator);
    // The direction scales the default gravity (-10, -10) component by component: (-1, 0) pulls toward -x only.
    EXPECT_LT(drop.mPosition.x, start.x - 0.3f);
}

TEST(WorldServicesTest, TouchAndInfiniteSpoutsDecideWhatCanStillBeProduced)
{
    // In the first two fields -1 means that no fluid is flagged. In asked it means any fluid at
    // all.
    struct ProduceCase
    {
        int touchFluid;
        int infiniteFluid;
        int asked;
        bool can;
    };
    const ProduceCase cases[] = {
        {-1, -1, -1, false}, {-1, -1, FT_Water, false}, {FT_Water, -1, FT_Water, true}, {FT_Water, -1, FT_Steam, false},
        {-1, FT_Steam, FT_Steam, true}, {-1, FT_Steam, -1, true},
    };
    for (const ProduceCase& c : cases)
    {
        // A new world for each case, so no flag carries over from the one before.
        World world(0.8f, 90);
        // The check keeps -1 from being used as an array index.
        if (c.touchFluid >= 0)
            world.levelObjects().mTouchSpoutFluids[c.touchFluid] = true;
        if (c.infiniteFluid >= 0)
            world.levelObjects().mInfiniteSpoutFluids[c.infiniteFluid] = true;
        EXPECT_EQ(world.canProduce(c.asked), c.can) << c.touchFluid << " " << c.infiniteFluid << " " << c.asked;
    }
}

TEST(WorldServicesTest, TheOneStrokeAchievementNeedsExactlyOneCutOnItsLevelAndIsReportedOnce)
{
    struct StrokeCase
    {
        int storyline;
        int pack;
        int level;
        int cuts;
        bool reported;
    };
    // The first row meets every condition. Each of the others changes just one of them: the cuts,
    // the storyline, the pack or the level.
    const StrokeCase cases[] = {
        {ST_Pondle, 0, 9, 1, true}, {ST_Pondle, 0, 9, 0, false}, {ST_Pondle, 0, 9, 2, false},
        {ST_Tarbo, 0, 9, 1, false}, {ST_Pondle, 1, 9, 1, false}, {ST_Pondle, 0, 8, 1, false},
    };
    // These settings are static and outlive the test, so they are saved here and put back at the
    // end. The loop uses EXPECT, which carries on after a failed check, so the restore is still
    // reached.
    const int storyline = Pondle::GameSettings::currentStoryline;
    const int pack = Pondle::GameSettings::currentLevelPackIndex;
    const int level = Pondle::GameSettings::currentLevelIndex;
    for (const StrokeCase& c : cases)
    {
        Pondle::GameSettings::currentStoryline = c.storyline;
        Pondle::GameSettings::currentLevelPackIndex = c.pack;
        Pondle::GameSettings::currentLevelIndex = c.level;
        World world(0.8f, 90);
        world.mCutCount = c.cuts;
        world.checkOneTimeAchievements();
        EXPECT_EQ(world.mOneStrokeAchievementReported, c.reported) << c.storyline << " " << c.pack << " " << c.level
                                                                   << " " << c.cuts;
    }
    Pondle::GameSettings::currentStoryline = storyline;
    Pondle::GameSettings::currentLevelPackIndex = pack;
    Pondle::GameSettings::currentLevelIndex = level;
}
