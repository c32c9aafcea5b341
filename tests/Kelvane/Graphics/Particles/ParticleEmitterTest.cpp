// Emitters with a seeded rand(): spawn counts, zones and rings, gravity, full pools, the emitter file and its
// failures, and destruction inside a node tree.

#include <Kelvane/Graphics/Particles/ParticleEmitter.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EmitterFiles.h"
#include "GLTestFixture.h"
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Core/Logger.h>

using Kelvane::Logger;
using Kelvane::Particle;
using Kelvane::ParticleEmitter;
using Kelvane::Vector2;

namespace
{
    const float EMITTER_KEEP = 1.0f - 0.0001f; // what the step's friction leaves of a particle's motion

    // An active emitter that spawns `events` events at once on its first update(1.0): a fixed rate of events
    // per second, a long life, nothing random left but what a test sets.
    void makeEmitterBurst(ParticleEmitter& emitter, int events)
    {
        emitter.mActive = true;
        // Equal bounds fix the interval at 1 / events, so an update of 1.0 s makes exactly this
        // many events due.
        emitter.setParticlesPerSecond(static_cast<float>(events), static_cast<float>(events));
        // The limit counts events, not particles. Once the burst has used it up, later updates
        // only move the particles and add none.
        emitter.mRemainingParticleCount = events;
        // Ten seconds outlast the updates of the tests that use this, so no particle dies and the
        // live count equals the number spawned.
        emitter.setLifeTimeRange(10.0f, 10.0f);
    }

    // Returns the live particles in index order, which for a new pool is also the order of
    // spawning. The pointers lead into the emitter's own pool, so they must not be used after the
    // emitter is gone or its pool is resized.
    std::vector<const Particle*> aliveEmitterParticles(const ParticleEmitter& emitter)
    {
        std::vector<const Particle*> result;
        // The highest index is inclusive and is -1 for an untouched pool, in which case the loop
        // does not run. Dead slots may lie below it, hence the check on each one.
        for (int i = 0; i <= emitter.mParticleSet.mHighestIndex; ++i)
            if (emitter.mParticleSet.mParticles[static_cast<size_t>(i)].mAlive)
                result.push_back(&emitter.mParticleSet.mParticles[static_cast<size_t>(i)]);
        return result;
    }

    // Leaves position, radius and jitter at their defaults, so the ring alone moves a particle
    // away from the emitter's origin.
    ParticleEmitter::EmitterZone emitterRing(int particles, float radius)
    {
        ParticleEmitter::EmitterZone zone;
        zone.mRingParticles = particles;
        zone.mRingRadius = radius;
        return zone;
    }

    // Receives the int result of a load.
    struct EmitterLoadReceiver
    {
        int result = 0;
        // Counted so that a test can tell one report from none or from several.
        int calls = 0;
        void loaded(void* params)
        {
            // Copies the value out during the call, so the receiver keeps no pointer to the
            // loader's result.
            result = *static_cast<int*>(params);
            ++calls;
        }
    };
}

// Reseeds before each test, so the random draws of one test do not depend on which tests ran
// before it.
class ParticleEmitterSeeded : public testing::Test
{
protected:
    void SetUp() override { std::srand(20240611u); }
};

TEST_F(ParticleEmitterSeeded, SpawnsWholeEventsAndCarriesTheRest)
{
    ParticleEmitter emitter(32);
    emitter.mActive = true;
    emitter.setParticlesPerSecond(10.0f, 10.0f);
    emitter.setLifeTimeRange(10.0f, 10.0f);
    ASSERT_FLOAT_EQ(emitter.mSpawnInterval, 0.1f);

    // 0.25 s at one event per 0.1 s gives two whole events. The remaining 0.05 s is kept for the
    // next update rather than dropped, so the average rate holds whatever the frame times are.
    emitter.update(0.25f);
    EXPECT_EQ(emitter.mParticleSet.mLiveCount, 2);
    EXPECT_NEAR(emitter.mSpawnAccumulator, 0.05f, 1e-6f);
    emitter.update(0.1f); // 0.15 s due: one more
    EXPECT_EQ(emitter.mParticleSet.mLiveCount, 3);
    EXPECT_NEAR(emitter.mSpawnAccumulator, 0.05f, 1e-6f);

    // Switched off it spawns nothing, while its particles go on living; an emitter with no rate never spawns.
    emitter.mActive = false;
    // The particles have lived at most 1.35 s of their 10 s by now, so all three must still be
    // there.
    emitter.update(1.0f);
    EXPECT_EQ(emitter.mParticleSet.mLiveCount, 3);
    ParticleEmitter idle(8);
    idle.mActive = true;
    // Without a rate the spawn interval stays 0. That has to mean no events at all, not an endless
    // number of them due at once.
    idle.update(1.0f);
    EXPECT_EQ(idle.mParticleSet.mLiveCount, 0);
}

TEST_F(ParticleEmitterSeeded, ALimitOfOneEventWithARingOfFourMakesFourParticlesOnce)
{
    ParticleEmitter emitter(16);
    makeEmitterBurst(emitter, 10);
    // Must follow the helper, which has just set the limit to ten.
    emitter.mRemainingParticleCount = 1;
    // A radius of 0 puts all four particles on one point, which is enough here because only their
    // number is checked.
    emitter.mZones.push_back(emitterRing(4, 0.0f));
    emitter.update(1.0f); // ten events due, but only one allowed
    EXPECT_EQ(emitter.mParticleSet.mLiveCount, 4);
    EXPECT_EQ(emitter.mRemainingParticleCount, 0);
    // A count of 0 ends spawning for good, although ten more events are due. It differs from the
    // -1 of a new emitter, which sets no limit.
    emitter.update(1.0f);
    EXPECT_EQ(emitter.mParticleSet.mLiveCount, 4);
}

TEST_F(ParticleEmitterSeeded, ARingOfEightLiesFortyFiveDegreesApartAndMovesOutwards)
{
    ParticleEmitter emitter(16);
    makeEmitterBurst(emitter, 1);
    emitter.setSpeedRange(3.0f, 3.0f);
    emitter.mZones.push_back(emitterRing(8, 20.0f));
    // Position and scale are set before the update because particles are placed by the emitter's
    // transform at the moment they are born.
    emitter.setLocalPosition2D(Vector2(50.0f, 60.0f));
    emitter.setLocalScale2D(Vector2(2.0f, 2.0f));
    // One update both spawns and steps: afterwards the previous position holds the birth point and
    // the current position lies one step further on.
    emitter.update(1.0f);

    const std::vector<const Particle*> particles = aliveEmitterParticles(emitter);
    ASSERT_EQ(particles.size(), 8u);
    const Vector2 centre(50.0f, 60.0f);
    for (size_t j = 0; j < particles.size(); ++j)
    {
        // Index j is the place on the ring, counted from angle 0. For j = 1, phi is 0.7854, radial
        // is (0.7071, 0.7071) and the birth point is about (78.28, 88.28).
        const float phi = static_cast<float>(j) * 6.2831855f / 8.0f;
        const Vector2 radial(std::cos(phi), std::sin(phi));
        // Born on the ring (radius 20 times the world scale 2), then stepped once by its speed, outwards.
        const Vector2 born = particles[j]->mPreviousPosition;
        EXPECT_NEAR(born.x, centre.x + 40.0f * radial.x, 1e-3f) << "particle " << j;
        EXPECT_NEAR(born.y, centre.y + 40.0f * radial.y, 1e-3f) << "particle " << j;
        const Vector2 moved = particles[j]->mPosition - born;
        // The emitter's scale stretches the ring but not the speed: each particle moves 3 x 0.9999
        // = 2.9997, not twice that.
        EXPECT_NEAR(moved.x, 3.0f * EMITTER_KEEP * radial.x, 1e-4f) << "particle " << j;
        EXPECT_NEAR(moved.y, 3.0f * EMITTER_KEEP * radial.y, 1e-4f) << "particle " << j;
    }
}

// With one ring particle, the drawn direction sets both where on the ring it is born and which way
// it moves. With the emitter turned a quarter, 90 + 90 = 180 degrees, giving birth at (-10, 0) and
// a step of (-2, 0).
TEST_F(ParticleEmitterSeeded, DirectionsTurnWithTheEmitterAndASingleRingParticleLeadsWithItsSpeed)
{
    struct Case
    {
        const char* what;
        float emitterAngle; // radians
        bool screenSpace;
        Vector2 step;       // expected first step, before friction
        Vector2 bornOffset; // expected birth point relative to the emitter
    };
    const float quarter = 1.5707964f;
    // Both speed ranges are set in each case, so the length of the step, 2 or 5, shows which of
    // them was used.
    const Case cases[] = {
        {"unrotated, world speed", 0.0f, false, Vector2(0, 2), Vector2(0, 10)},
        {"turned a quarter, world speed", quarter, false, Vector2(-2, 0), Vector2(-10, 0)},
        {"unrotated, screen speed", 0.0f, true, Vector2(0, 5), Vector2(0, 10)},
    };
    for (const Case& c : cases)
    {
        ParticleEmitter emitter(4);
        makeEmitterBurst(emitter, 1);
        // Equal bounds take the chance out of the direction. This call takes degrees, while the
        // emitter's own angle below is in radians.
        emitter.addDirectionRangeDegrees(90.0f, 90.0f);
        emitter.setSpeedRange(2.0f, 2.0f);
        emitter.setScreenSpeedRange(5.0f, 5.0f);
        emitter.mScreenSpace = c.screenSpace;
        emitter.mZones.push_back(emitterRing(1, 10.0f));
        emitter.setLocalAngleZ(c.emitterAngle);
        emitter.update(1.0f);
        const std::vector<const Particle*> particles = aliveEmitterParticles(emitter);
        ASSERT_EQ(particles.size(), 1u) << c.what;
        const Vector2 born = particles[0]->mPreviousPosition;
        const Vector2 moved = particles[0]->mPosition - born;
        EXPECT_NEAR(born.x, c.bornOffset.x, 1e-4f) << c.what;
        EXPECT_NEAR(born.y, c.bornOffset.y, 1e-4f) << c.what;
        EXPECT_NEAR(moved.x, c.step.x * EMITTER_KEEP, 1e-4f) << c.what;
        EXPECT_NEAR(moved.y, c.step.y * EMITTER_KEEP, 1e-4f) << c.what;
    }
}

TEST_F(ParticleEmitterSeeded, ZoneSpawnsStayInsideTheDiscAndJitterAndRepeatWithTheSeed)
{
    // Reseeds, builds a new emitter and returns the birth points of 50 events, so that two calls
    // with one seed can be compared point by point.
    auto spawnPoints = [](unsigned seed) {
        std::srand(seed);
        ParticleEmitter emitter(64);
        makeEmitterBurst(emitter, 50);
        ParticleEmitter::EmitterZone zone;
        zone.mPosition = Vector2(100.0f, 0.0f);
        zone.mRadius = 5.0f;
        // The jitter rectangle is centred on the point, so a size of (4, 2) shifts it by at most 2
        // in x and 1 in y.
        zone.mRect = Vector2(4.0f, 2.0f);
        emitter.mZones.push_back(zone);
        // Each event picks one of the two zones. They lie on opposite sides of x = 0, so the sign
        // of x tells which one a particle came from.
        ParticleEmitter::EmitterZone far;
        far.mPosition = Vector2(-100.0f, 0.0f);
        emitter.mZones.push_back(far);
        // The scale applies to zone positions as well as to radius and jitter, so the zone centres
        // end up at x = 200 and x = -200.
        emitter.setLocalScale2D(Vector2(2.0f, 2.0f));
        emitter.update(1.0f);
        std::vector<Vector2> points;
        // The birth points are copied because the emitter, and the pool the pointers lead into,
        // end with this function.
        for (const Particle* p : aliveEmitterParticles(emitter))
            points.push_back(p->mPreviousPosition);
        return points;
    };

    const std::vector<Vector2> points = spawnPoints(5u);
    ASSERT_EQ(points.size(), 50u);
    int nearZone = 0, farZone = 0;
    for (const Vector2& p : points)
    {
        if (p.x > 0.0f)
        {
            // Within (radius 5 + jitter up to (2, 1)) x scale 2 of the zone centre (200, 0).
            ++nearZone;
            EXPECT_LE(std::fabs(p.x - 200.0f), 14.0f + 1e-3f);
            EXPECT_LE(std::fabs(p.y), 12.0f + 1e-3f);
            // This is tighter than the two checks above at the corners. The longest jitter is the
            // root of 2 x 2 + 1 x 1, about 2.236, so the limit is about 14.47, while the corner
            // (14, 12) of the box lies about 18.4 away.
            EXPECT_LE(Vector2::distance(p, Vector2(200.0f, 0.0f)), 2.0f * (5.0f + std::sqrt(5.0f)) + 1e-3f);
        }
        else
        {
            ++farZone;
            EXPECT_EQ(p, Vector2(-200.0f, 0.0f)); // a bare point: no radius, no jitter
        }
    }
    // An even choice would give about 25 each. The loose bound of 10 only has to show that both
    // zones are really used.
    EXPECT_GT(nearZone, 10);
    EXPECT_GT(farZone, 10);
    const std::vector<Vector2> again = spawnPoints(5u);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(again[i], points[i]) << "spawn " << i << " differs under the same seed";
}

TEST_F(ParticleEmitterSeeded, GravityActsInTheNextStepDividedByTheMass)
{
    // Both signs are run because the vertical sign mirrors gravity: the same (0, -10) pulls
    // towards negative y with 1 and towards positive y with -1.
    for (float sign : {1.0f, -1.0f})
    {
        ParticleEmitter emitter(4);
        makeEmitterBurst(emitter, 1);
        emitter.setGravity(Vector2(0.0f, -10.0f));
        emitter.setMassRange(2.0f, 2.0f);
        emitter.mVerticalSign = sign;
        emitter.update(1.0f); // the spawn: the particle is still, then gravity is added
        const std::vector<const Particle*> particles = aliveEmitterParticles(emitter);
        ASSERT_EQ(particles.size(), 1u);
        EXPECT_TRUE(particles[0]->mGravity);
        // The acceleration still holds the full force here. The mass is applied only when the next
        // step uses it, so the value is -10 and not -5.
        EXPECT_EQ(particles[0]->mAcceleration, Vector2(0.0f, -10.0f * sign));

        const float before = particles[0]->mPosition.y;
        // The event limit is used up and the particle was still, so gravity is the only thing that
        // moves it: -5 x 0.1 x 0.1 = -0.05 for sign 1.
        emitter.update(0.1f);
        // (0, -10) / mass 2 = (0, -5) over dt squared.
        EXPECT_NEAR(particles[0]->mPosition.y - before, -5.0f * sign * 0.01f, 1e-6f) << "sign " << sign;
    }
}

// Three events of four ring particles ask for twelve. A pool of 2 must drop ten of them yet use up
// rand() as if it had made them, so that the pool size does not change later random results.
TEST_F(ParticleEmitterSeeded, AFullPoolMakesFewerParticlesButTakesTheSameDraws)
{
    auto run = [](unsigned poolSize, int& live) {
        std::srand(99u);
        ParticleEmitter emitter(static_cast<int>(poolSize));
        makeEmitterBurst(emitter, 3);
        // Real ranges for speed and angle, and a zone radius below, make the spawning depend on
        // random draws. With fixed values the comparison would show less.
        emitter.setSpeedRange(1.0f, 4.0f);
        emitter.setAngleRange(0.0f, 359.0f);
        ParticleEmitter::EmitterZone zone = emitterRing(4, 2.0f);
        zone.mRadius = 3.0f;
        emitter.mZones.push_back(zone);
        emitter.update(1.0f);
        live = emitter.mParticleSet.mLiveCount;
        // The next value of the sequence stands for how many draws the update made: after the same
        // seed, equal values mean the same number was taken.
        return std::rand();
    };
    int small = 0, large = 0;
    const int nextAfterSmall = run(2, small);
    const int nextAfterLarge = run(32, large);
    EXPECT_EQ(small, 2);
    EXPECT_EQ(large, 12);
    EXPECT_EQ(nextAfterSmall, nextAfterLarge);
}

TEST(ParticleEmitter, DestructionUnlinksItFromItsParentAndSurvivesTreeDeletion)
{
    Kelvane::Node parent("parent", 1);
    auto* before = new Kelvane::Node("before", 2);
    auto* emitter = new ParticleEmitter(4);
    auto* after = new Kelvane::Node("after", 3);
    parent.addChild(after);
    parent.addChild(emitter);
    parent.addChild(before); // children: before, emitter, after
    // Deletes the middle child directly, so its destructor has to join the siblings on either side
    // of it and leave the parent's list whole.
    delete emitter;
    EXPECT_EQ(parent.getFirstChild(), before);
    EXPECT_EQ(before->getNextSibling(), after);
    // These two are heap nodes still linked to a parent on the stack, so they are deleted before
    // the parent goes out of scope.
    Kelvane::PCSNode::deleteNodeAndChildrenFromTree(before);
    Kelvane::PCSNode::deleteNodeAndChildrenFromTree(after);

    // Deleting a subtree deletes parents before children: an emitter inside must not reach back into them.
    auto* root = new Kelvane::Node("root", 4);
    auto* holder = new Kelvane::Node("holder", 5);
    root->addChild(holder);
    // New children go to the front, so the finished list is emitter, leaf, emitter: one emitter at
    // each end and a plain node between them.
    holder->addChild(new ParticleEmitter(4));
    holder->addChild(new Kelvane::Node("leaf", 6));
    holder->addChild(new ParticleEmitter(4));
    // No expectation follows. The test passes if the deletion runs to its end without a crash.
    Kelvane::PCSNode::deleteNodeAndChildrenFromTree(root);
}

// ---- the emitter file ----------------------------------------------------------------------------------

using ParticleEmitterFile = PondleTest::GLTestFixture;

// Loads one file that uses every setting and checks each field it should reach. The file also
// holds an unknown element, an image that does not exist and a texture without a path, none of
// which may fail the load.
TEST_F(ParticleEmitterFile, ReadsEveryElementInDocumentOrder)
{
    const std::string path = ParticleTest::writeContent(
        "Particles/full.xml",
        "<?xml version=\"1.0\"?>\n"
        "<Emitter name=\"sparks\" maxParticles=\"12\" active=\"1\">\n"
        "  <EmitterZones>\n"
        "    <EmitterZone position=\"1 2\" radius=\"3\" rect=\"4 5\" ringparticles=\"6\" ringradius=\"7\"/>\n"
        "    <EmitterZone radius=\"8\"/>\n"
        "  </EmitterZones>\n"
        "  <Textures><Texture path=\"/Particles/missing.png\"/><Texture/></Textures>\n"
        "  <Gravity force=\"0 -9.5\"/>\n"
        "  <Unknown anything=\"1\"/>\n"
        "  <Particles number=\"40\">\n"
        "    <Size min=\"2 3\" max=\"4 5\"/>\n"
        "    <GrowToSize min=\"6 7\"/>\n"
        "    <StartSize min=\"0.5 0.5\" max=\"1 1\"/>\n"
        "    <Directions><Direction min=\"90\" max=\"180\"/><Direction min=\"270\"/></Directions>\n"
        "    <Speed min=\"1\" max=\"2\"/>\n"
        "    <ScreenSpeed min=\"3\"/>\n"
        "    <ParticlesPerSecond min=\"4\" max=\"4\"/>\n"
        "    <Mass min=\"0.5\" max=\"1.5\"/>\n"
        "    <Angle min=\"10\" max=\"20\"/>\n"
        "    <Omega min=\"-1\" max=\"1\"/>\n"
        "    <LifeTime min=\"2\" max=\"3\"/>\n"
        "    <FadeTime min=\"0.25\"/>\n"
        "    <Apex start=\"0.5\"/>\n"
        "    <SizeSlerp start=\"1\" end=\"0\"/>\n"
        "  </Particles>\n"
        "</Emitter>\n");

    ParticleEmitter emitter(0);
    EmitterLoadReceiver load;
    emitter.loadFromXML(path, Kelvane::CreateMemberCallbackPtr(load, &EmitterLoadReceiver::loaded));
    // Checked straight after the call: the load has finished and reported by the time loadFromXML
    // returns.
    ASSERT_EQ(load.calls, 1);
    EXPECT_EQ(load.result, ParticleEmitter::LR_Success);

    EXPECT_STREQ(emitter.getName(), "sparks");
    EXPECT_EQ(emitter.mParticleSet.mPoolSize, 12);
    // Resizing the pool must also refill the free list, since particles are taken from there.
    EXPECT_EQ(emitter.mParticleSet.mFreeList.size(), 12u);
    EXPECT_TRUE(emitter.mActive);
    ASSERT_EQ(emitter.mZones.size(), 2u);
    EXPECT_EQ(emitter.mZones[0].mPosition, Vector2(1, 2));
    EXPECT_FLOAT_EQ(emitter.mZones[0].mRadius, 3.0f);
    EXPECT_EQ(emitter.mZones[0].mRect, Vector2(4, 5));
    EXPECT_EQ(emitter.mZones[0].mRingParticles, 6);
    EXPECT_FLOAT_EQ(emitter.mZones[0].mRingRadius, 7.0f);
    EXPECT_EQ(emitter.mZones[1].mPosition, Vector2(0, 0)); // missing attributes keep the zone defaults
    EXPECT_FLOAT_EQ(emitter.mZones[1].mRadius, 8.0f);
    EXPECT_EQ(emitter.mZones[1].mRingParticles, 1);
    // A missing image becomes the error texture; an entry without a path is skipped.
    ASSERT_EQ(emitter.mTextures.size(), 1u);
    EXPECT_TRUE(emitter.mTextures[0]);
    EXPECT_TRUE(emitter.mHasGravity);
    EXPECT_EQ(emitter.mGravity, Vector2(0.0f, -9.5f));
    // The number attribute becomes the limit on events, so with a ring of six it allows far more
    // than 40 particles.
    EXPECT_EQ(emitter.mRemainingParticleCount, 40);

    // "Size" set the apex and grow-to ranges; the later "GrowToSize" replaced the latter (max from min).
    EXPECT_EQ(emitter.mApexSizeMin, Vector2(2, 3));
    EXPECT_EQ(emitter.mApexSizeMax, Vector2(4, 5));
    EXPECT_EQ(emitter.mGrowToSizeMin, Vector2(6, 7));
    EXPECT_EQ(emitter.mGrowToSizeMax, Vector2(6, 7));
    EXPECT_EQ(emitter.mStartSizeMin, Vector2(0.5f, 0.5f));
    EXPECT_EQ(emitter.mStartSizeMax, Vector2(1, 1));
    ASSERT_EQ(emitter.mDirectionRanges.size(), 2u);
    // Directions are given in degrees and stored in radians, so 90 becomes about 1.5708.
    EXPECT_FLOAT_EQ(emitter.mDirectionRanges[0].first, 90.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(emitter.mDirectionRanges[0].second, 180.0f * 0.017453292f);
    // A range with no max takes its min for both ends, here 270 degrees.
    EXPECT_FLOAT_EQ(emitter.mDirectionRanges[1].second, 270.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(emitter.mSpeedMin, 1.0f);
    EXPECT_FLOAT_EQ(emitter.mSpeedMax, 2.0f);
    EXPECT_FLOAT_EQ(emitter.mScreenSpeedMax, 3.0f);
    // The rate of 4 per second is stored as the time between events, 1 / 4 = 0.25 s.
    EXPECT_FLOAT_EQ(emitter.mSpawnInterval, 0.25f);
    EXPECT_FLOAT_EQ(emitter.mMassMax, 1.5f);
    // Unlike the directions, the particle angle stays in degrees.
    EXPECT_FLOAT_EQ(emitter.mAngleMin, 10.0f);
    EXPECT_FLOAT_EQ(emitter.mAngleMax, 20.0f);
    EXPECT_FLOAT_EQ(emitter.mOmegaMin, -1.0f);
    EXPECT_FLOAT_EQ(emitter.mLifeTimeMax, 3.0f);
    EXPECT_FLOAT_EQ(emitter.mFadeTimeMin, 0.25f);
    EXPECT_FLOAT_EQ(emitter.mFadeTimeMax, 0.25f);
    EXPECT_FLOAT_EQ(emitter.mApexStart, 0.5f);
    // The file gives only the start of the apex, and the end follows it, so the full size is held
    // for no time.
    EXPECT_FLOAT_EQ(emitter.mApexEnd, 0.5f);
    // The start and end values 1 and 0 become two separate switches: easing on the way to the apex
    // and none after it.
    EXPECT_TRUE(emitter.mEaseIntoApex);
    EXPECT_FALSE(emitter.mEaseOutOfApex);

    // It runs as read: one event of six ring particles after a quarter second (from the first zone alone, so
    // that the zone drawn does not matter).
    emitter.mZones.pop_back();
    std::srand(3u);
    // 0.25 s is exactly one interval, so one event is due, and its six particles fit in the pool
    // of twelve.
    emitter.update(0.25f);
    EXPECT_EQ(emitter.mParticleSet.mLiveCount, 6);
}

// Feeds the loader one broken file after another. Each must report once, log a line with the
// file's path and leave the emitter as it was built, even where the file opens with valid
// settings.
TEST_F(ParticleEmitterFile, ABadFileFailsWithALineNamingItAndLeavesTheEmitterAlone)
{
    struct Case
    {
        const char* name;
        const char* body; // null: no such file
        int result;
    };
    // Each broken file starts with valid settings, to show that none of them is applied.
    const std::string valid = "<EmitterZones><EmitterZone radius=\"4\"/></EmitterZones><Gravity force=\"0 1\"/>";
    // Puts the broken element after a valid zone, gravity and rate, so a loader that applied
    // settings while reading would leave traces. The second argument replaces the pool size when
    // the attributes are what is wrong.
    auto emitterFile = [&](const std::string& particles, const std::string& attributes = "maxParticles=\"8\"") {
        return "<Emitter " + attributes + " active=\"1\">" + valid + "<Particles number=\"3\">" +
               "<ParticlesPerSecond min=\"10\"/>" + particles + "</Particles></Emitter>";
    };
    // Each row is a name, also used as the file name, and the file's text. Some values parse as
    // numbers but do not fit: 1e40 is above the largest float, about 3.4e38, and 1e12 is above the
    // largest 32-bit int.
    const std::string cases[][2] = {
        {"missing", ""},
        {"not-xml", "<Emitter maxParticles=\"8\"><Particles>"},
        {"wrong-root", "<Emitters maxParticles=\"8\"/>"},
        {"speed-reversed", emitterFile("<Speed min=\"3\" max=\"1\"/>")},
        {"mass-reversed", emitterFile("<Mass min=\"2\" max=\"1\"/>")},
        {"fade-reversed", emitterFile("<FadeTime min=\"1\" max=\"0.5\"/>")},
        {"apex-reversed", emitterFile("<Apex start=\"2\" end=\"1\"/>")},
        {"angle-out-of-range", emitterFile("<Angle min=\"10\" max=\"400\"/>")},
        {"direction-full-turn", emitterFile("<Directions><Direction min=\"0\" max=\"360\"/></Directions>")},
        {"negative-pool", emitterFile("", "maxParticles=\"-5\"")},
        {"speed-beyond-float", emitterFile("<Speed min=\"1e40\" max=\"1e40\"/>")},
        {"lifetime-not-a-number", emitterFile("<LifeTime min=\"nan\" max=\"1\"/>")},
        {"infinite-rate", emitterFile("<ParticlesPerSecond min=\"1\" max=\"inf\"/>")},
        {"pool-beyond-int", emitterFile("", "maxParticles=\"1e12\"")},
        {"pool-of-700-MB", "<Emitter maxParticles=\"4000000\"/>"},
        {"pool-past-any-memory", emitterFile("", "maxParticles=\"55555555\"")},
        {"pool-past-the-largest",
         emitterFile("", "maxParticles=\"" + std::to_string(ParticleEmitter::MOST_PARTICLES + 1) + "\"")},
        {"ring-past-the-largest-pool", "<Emitter maxParticles=\"8\"><EmitterZones><EmitterZone ringparticles=\"" +
                                           std::to_string(ParticleEmitter::MOST_PARTICLES + 1) +
                                           "\"/></EmitterZones></Emitter>"},
    };
    for (const auto& c : cases)
    {
        const std::string name = c[0];
        // Nothing is written for this row, so the path leads to no file and its empty text is not
        // used.
        const std::string path = name == "missing"
                                     ? std::string("/Particles/absent.xml")
                                     : ParticleTest::writeContent("Particles/" + name + ".xml", c[1]);
        ParticleEmitter emitter(0);
        EmitterLoadReceiver load;
        // The log level is shared by the whole program. It is raised to errors for the load so
        // that the capture holds little else, and put back right afterwards.
        Logger::mMinimalSeverityToLog = Logger::ERROR;
        testing::internal::CaptureStderr();
        emitter.loadFromXML(path, Kelvane::CreateMemberCallbackPtr(load, &EmitterLoadReceiver::loaded));
        const std::string logged = testing::internal::GetCapturedStderr();
        Logger::mMinimalSeverityToLog = 0;

        EXPECT_EQ(load.calls, 1) << name;
        // Only an absent file counts as not found. Broken XML, bad ranges and sizes over the limit
        // all share the other result.
        EXPECT_EQ(load.result, name == "missing" ? ParticleEmitter::LR_NotFound : ParticleEmitter::LR_Unreadable)
            << name;
        EXPECT_NE(logged.find("ParticleEmitter: emitter file " + path), std::string::npos) << name << ": " << logged;
        EXPECT_TRUE(emitter.mZones.empty()) << name;
        EXPECT_FALSE(emitter.mHasGravity) << name;
        EXPECT_FALSE(emitter.mActive) << name;
        EXPECT_EQ(emitter.mSpawnInterval, 0.0f) << name;
        // The file asks for 3 events, but the count keeps its starting value of -1.
        EXPECT_EQ(emitter.mRemainingParticleCount, -1) << name;
        EXPECT_EQ(emitter.mParticleSet.mPoolSize, 0) << name;
        // Capacity is checked as well as size because a pool that was allocated and then emptied
        // would still show here.
        EXPECT_EQ(emitter.mParticleSet.mParticles.capacity(), 0u) << name << ": nothing allocated for the file";
        // Switched on by hand, the emitter still makes nothing: it has neither a rate nor a
        // particle in its pool.
        emitter.mActive = true;
        emitter.update(1.0f);
        EXPECT_EQ(emitter.mParticleSet.mLiveCount, 0) << name;
    }
}

// The counterpart of the two rows above that ask for one more than the limit and fail: exactly the
// limit is accepted, for the pool and for the ring alike.
TEST_F(ParticleEmitterFile, APoolAndARingAsLargeAsTheLargestPoolLoad)
{
    const std::string most = std::to_string(ParticleEmitter::MOST_PARTICLES);
    // Not marked active and given no rate, so the file tests the limits alone and no huge ring is
    // ever spawned.
    const std::string path = ParticleTest::writeContent(
        "Particles/largest.xml", "<Emitter maxParticles=\"" + most + "\"><EmitterZones><EmitterZone ringparticles=\"" +
                                     most + "\"/></EmitterZones></Emitter>");
    ParticleEmitter emitter(0);
    EmitterLoadReceiver load;
    emitter.loadFromXML(path, Kelvane::CreateMemberCallbackPtr(load, &EmitterLoadReceiver::loaded));
    EXPECT_EQ(load.result, ParticleEmitter::LR_Success);
    EXPECT_EQ(emitter.mParticleSet.mPoolSize, ParticleEmitter::MOST_PARTICLES);
    ASSERT_EQ(emitter.mZones.size(), 1u);
    EXPECT_EQ(emitter.mZones[0].mRingParticles, ParticleEmitter::MOST_PARTICLES);
}
