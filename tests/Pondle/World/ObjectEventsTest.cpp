// What the world does with the objects' reports (splashes, rings, bursts, running switches, the collectible
// notice, a destroyed fan) and with the particles the objects take in the collision pass, through a world and
// without one.

#include <gtest/gtest.h>

#include <cmath>

#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/World/GameState.h>

#include "LevelTestSupport.h"

using Kelvane::Vector2;
using Pondle::GridCell;
using Pondle::InteractiveObject;
using Pondle::World;
using namespace LevelTest;
using namespace PondleConstants;

namespace
{
    const char* const BOX = "/Pondle/Objects/box.hs";

    // Each test loads a level into mWorld, then either reports an event as an object would or runs
    // an update, and reads the result from the world's effect sets, lists and rules or from the
    // recorded seams. The load must come first, because the helpers reach into the grid, the
    // simulation and the particle sets.
    class ObjectEventsTest : public LevelFixture
    {
    protected:
        // Live particles of the general set.
        int generalParticles() const
        {
            const Kelvane::ParticleSet* general = mWorld.effects().mGeneralSet;
            // A missing set gives -1, so it cannot pass for an empty one in checks that expect 0.
            return general ? general->mLiveCount : -1;
        }

        Pondle::FluidParticle* pour(int fluid, const Vector2& at)
        {
            Pondle::FluidSimulation& sim = *mWorld.getFluidSimulation();
            // Water's mass is used whatever the fluid, so the poured particles differ in type and
            // place alone. A test that goes on to use the returned particle checks it for null
            // first.
            return sim.addParticle(fluid, sim.getDescription(FT_Water).mMass, at, 0.0f);
        }

        Vector2 cell(int x, int y) { return mWorld.getGrid()->getCellPos(GridCell(x, y)); }

        World mWorld{0.8f, 90};
    };
}

TEST_F(ObjectEventsTest, SpoutsSplashAndCountAsUsedOnlyOnceTheLevelHasLoaded)
{
    ASSERT_EQ(load(mWorld, levelXml(objectXml("S", at(5, 5), {{"Type", "spout"}, {"Filename", BOX}}))),
              Pondle::LevelLoad::LR_Loaded);
    auto* spout = static_cast<Pondle::Spout*>(named(mWorld, "S"));
    Pondle::SpoutStateChangeParameters report{spout, 1, 1.0f, 2.0f, FT_Water, 0.0f, false};
    Pondle::GameState& rules = *mWorld.getGameState();

    // A pending load makes the world treat the report as part of loading; back at 0 the same
    // report counts.
    mWorld.levelObjects().mPendingLoads = 1;
    mWorld._spoutStateChangeCallback(&report);
    EXPECT_EQ(generalParticles(), 0);
    EXPECT_TRUE(rules.mUsedSpouts.empty()) << "pouring while loading is not play";

    mWorld.levelObjects().mPendingLoads = 0;
    mWorld._spoutStateChangeCallback(&report);
    ASSERT_EQ(generalParticles(), 1);
    const Kelvane::Particle& splash = mWorld.effects().mGeneralSet->mParticles[0];
    EXPECT_EQ(splash.mPosition, Vector2(1.0f, 2.0f));
    // The previous position may lie up to 0.1 to either side of the present one; the 1e-6 absorbs
    // float rounding.
    EXPECT_LE(std::fabs(splash.mPreviousPosition.x - 1.0f), 0.1f + 1e-6f);
    EXPECT_GE(splash.mTextureIndex, 38);
    EXPECT_LE(splash.mTextureIndex, 46);
    EXPECT_TRUE(splash.mGravity);
    EXPECT_EQ(rules.mUsedSpouts, std::set<std::string>{"S"});

    report.mute = true;
    report.fluidType = -1;
    mWorld._spoutStateChangeCallback(&report);
    EXPECT_EQ(generalParticles(), 2) << "muted and drain-fed spouts still splash";
}

TEST_F(ObjectEventsTest, StarSeedsGetRingsWhenTheyChangeAndABurstWhenKilled)
{
    ASSERT_EQ(load(mWorld, levelXml("")), Pondle::LevelLoad::LR_Loaded);
    const Vector2 seed(2.0f, 3.0f);
    // Event 4 gives the full ring of ten. The seed itself may be null, as the position comes with
    // the call.
    mWorld.objectEvents().starSeedChanged(nullptr, 4, seed, 0);
    ASSERT_EQ(generalParticles(), 10);
    for (int i = 0; i < 10; ++i)
    {
        const Kelvane::Particle& p = mWorld.effects().mGeneralSet->mParticles[static_cast<size_t>(i)];
        const Vector2 flight = p.mPosition - p.mPreviousPosition;
        EXPECT_NEAR(std::sqrt(flight.x * flight.x + flight.y * flight.y), 0.8f, 1e-5f) << i;
        EXPECT_EQ(p.mTextureIndex, 36);
    }
    mWorld.objectEvents().starSeedChanged(nullptr, 1, seed, 0);
    EXPECT_EQ(generalParticles(), 13) << "any other change: three at 0.5";
    EXPECT_FALSE(mWorld.levelObjects().mStarseedDead);

    // Event 5 kills: 13 + 1 burst + 5 debris = 19. The burst therefore sits at index 13 and the
    // debris at 14 to 18, which the checks below rely on.
    mWorld.objectEvents().starSeedChanged(nullptr, 5, seed, 2);
    EXPECT_EQ(generalParticles(), 19) << "a burst and five pieces of debris, no ring";
    EXPECT_TRUE(mWorld.levelObjects().mStarseedDead);
    const Kelvane::Particle& burst = mWorld.effects().mGeneralSet->mParticles[13];
    // Chosen by the last argument, 2 here and 0 in the calls above.
    EXPECT_EQ(burst.mTextureIndex, 52) << "the tarbo gnome's own";
    EXPECT_GT(burst.mGrowToSize.x, burst.mStartSize.x);
    EXPECT_FALSE(burst.mGravity);
    for (size_t i = 14; i < 19; ++i)
        EXPECT_EQ(mWorld.effects().mGeneralSet->mParticles[i].mTextureIndex, 53);
}

TEST_F(ObjectEventsTest, ATeleportSeedShowsItsJumpsButNotEachStepOfItsGlide)
{
    ASSERT_EQ(load(mWorld, levelXml("")), Pondle::LevelLoad::LR_Loaded);
    // {seed, event, position, state report, radius, blast power, cuts rock, position before, fluid, gnome}
    Pondle::StarSeedStateChangeParameters glide{nullptr, 0, 2.0f, 3.0f, false, 4.0f, 2000.0f, false,
                                                1.9f, 3.0f, FT_Water, 0};
    // Each copy changes one field of the glide, so a different outcome can be put down to that
    // field alone: the radius, the event or the state report.
    Pondle::StarSeedStateChangeParameters cut = glide;
    cut.radius = 1.5f;
    Pondle::StarSeedStateChangeParameters jump = glide;
    jump.event = 3;
    Pondle::StarSeedStateChangeParameters absorbed = glide;
    absorbed.stateReport = true;
    mWorld._starSeedStateChangeCallback(&glide);
    mWorld._starSeedStateChangeCallback(&cut);
    EXPECT_EQ(generalParticles(), 0) << "gliding and cutting leave no smoke";
    mWorld._starSeedStateChangeCallback(&jump);
    EXPECT_EQ(generalParticles(), 3) << "a ring where it jumps";
    // The event is still 0, as in the glide; the state report flag alone makes the ring, taking
    // the count from 3 to 6.
    mWorld._starSeedStateChangeCallback(&absorbed);
    EXPECT_EQ(generalParticles(), 6) << "and one for each drop it drinks";
}

TEST_F(ObjectEventsTest, RunningSwitchesAreListedOnceAndBrokenOnesAreIgnored)
{
    // Added before the load, which reads the files by name. The switch type comes from the
    // description's default properties, not from the level file.
    mFiles.add("/Pondle/Objects/lever.hs", squareDescription(0.5f, {{"SwitchType", "flip"}}));
    mFiles.add("/Pondle/Objects/button.hs", squareDescription(0.5f, {{"SwitchType", "momentary"}}));
    ASSERT_EQ(
        load(mWorld,
             levelXml(objectXml("flip", at(3, 3), {{"Type", "switch"}, {"Filename", "/Pondle/Objects/lever.hs"}}) +
                      objectXml("push", at(9, 3), {{"Type", "switch"}, {"Filename", "/Pondle/Objects/button.hs"}}))),
        Pondle::LevelLoad::LR_Loaded);
    auto* flip = static_cast<Pondle::Switch*>(named(mWorld, "flip"));
    auto* push = static_cast<Pondle::Switch*>(named(mWorld, "push"));
    // The number is the switch's new state: 0 puts it on the list of running switches and 1 takes
    // it off.
    Pondle::SwitchStateChangeParameters flipOn{flip, 0}, pushOn{push, 0}, flipOff{flip, 1};
    mWorld._switchStateChangeCallback(&flipOn);
    // A time other than 0 is planted here so that the reset by the second report can be seen.
    mWorld.levelObjects().mSwitchPulses[flip].time = 1.0f;
    mWorld._switchStateChangeCallback(&flipOn);
    mWorld._switchStateChangeCallback(&pushOn);
    EXPECT_EQ(mWorld.levelObjects().mSwitchesOn, (std::vector<InteractiveObject*>{flip, push}));
    EXPECT_EQ(mWorld.levelObjects().mSwitchPulses[flip].time, 0.0f) << "thrown again, its pulses start again";
    // count is used because indexing the map would itself add an entry for the switch.
    EXPECT_EQ(mWorld.levelObjects().mSwitchPulses.count(push), 0u) << "momentary switches do not pulse";
    mWorld._switchStateChangeCallback(&flipOff);
    // The second report finds the switch already off the list and must change nothing; push stays.
    mWorld._switchStateChangeCallback(&flipOff);
    EXPECT_EQ(mWorld.levelObjects().mSwitchesOn, std::vector<InteractiveObject*>{push});
    EXPECT_EQ(mWorld.getGameState()->mUsedSwitches, (std::set<std::string>{"flip", "push"}));

    Pondle::SwitchStateChangeParameters brokenReport{push, 0};
    push->mSwitchBroken = true;
    // push was recorded by its earlier report, so the set has to be emptied for a new entry to
    // show.
    mWorld.getGameState()->mUsedSwitches.clear();
    mWorld._switchStateChangeCallback(&brokenReport);
    EXPECT_TRUE(mWorld.getGameState()->mUsedSwitches.empty()) << "a broken switch's reports reach nothing";
}

TEST_F(ObjectEventsTest, CollectiblesRingAndNoticeTheScreenAndDestroyedFansSmoke)
{
    ASSERT_EQ(load(mWorld, levelXml(objectXml("gem", at(4, 4), {{"Filename", BOX}}) +
                                    objectXml("fan", at(12, 12), {{"Type", "windgenerator"}, {"Filename", BOX}}))),
              Pondle::LevelLoad::LR_Loaded);
    struct Screen
    {
        std::vector<std::string> ids;
        // The callback hands over an untyped pointer, so the cast holds only while the world
        // passes a CollectibleNotice. The id is copied, so the list does not depend on the notice
        // staying alive.
        void notice(void* parameters)
        {
            ids.push_back(static_cast<World::CollectibleNotice*>(parameters)->collectibleId);
        }
    } screen;
    World::CollectibleNotice notice{"col_shell", Vector2(), Vector2(1, 1), Kelvane::Color(255, 255, 255, 255)};
    // No callback is set yet: the ring has to start all the same, and the screen must hear
    // nothing.
    mWorld.objectEvents().collectibleCollected(named(mWorld, "gem"), notice);
    EXPECT_EQ(mWorld.levelObjects().mCollectibleRingCountdown, 2.0f);
    EXPECT_EQ(mWorld.levelObjects().mCollectibleRingPosition, cell(4, 4));
    EXPECT_TRUE(screen.ids.empty());
    mWorld.levelObjects().mCollectibleCallback = Kelvane::CreateMemberCallbackPtr(screen, &Screen::notice);
    mWorld.objectEvents().collectibleCollected(named(mWorld, "gem"), notice);
    EXPECT_EQ(screen.ids, std::vector<std::string>{"col_shell"});

    mWorld.objectEvents().windGeneratorChanged(named(mWorld, "fan"), 2, false);
    EXPECT_TRUE(mSeams.mEffects.empty()) << "only destruction shows";
    mWorld.objectEvents().windGeneratorChanged(named(mWorld, "fan"), 3, false);
    EXPECT_EQ(mSeams.count("smoke"), 35);
    EXPECT_EQ(mSeams.count("crackle"), 18);
    for (const RecordingSeams::Effect& effect : mSeams.mEffects)
    {
        EXPECT_EQ(effect.set, effect.kind == "smoke" ? mWorld.effects().mSmokeSet : mWorld.effects().mSpraySet);
        EXPECT_LE(std::fabs(effect.position.x - cell(12, 12).x), 4.0f + 1e-4f);
    }
}

TEST_F(ObjectEventsTest, TheCollisionPassHandsObjectsTheParticlesInTheirBoxAndRemovesWhatTheyTake)
{
    // Four objects for four outcomes: the plant takes water and acid, the deaf one has its fluid
    // collisions turned off, the door is passed over, and the vacuum takes water and sprays along
    // its angle.
    const std::string xml = levelXml(
        objectXml("plant", at(4, 4), {{"Type", "plant"}, {"Filename", BOX}}) +
        objectXml("deaf", at(10, 4), {{"Type", "plant"}, {"Filename", BOX}, {"FluidsCollide", "0"}}) +
        objectXml("door", at(16, 4), {{"Type", "door"}, {"Filename", BOX}}) +
        objectXml("vacuum", at(14, 14),
                  {{"Type", "windgenerator"}, {"Filename", BOX}, {"WindGeneratorType", "vacuum"}, {"Angle", "90"}}));
    ASSERT_EQ(load(mWorld, xml), Pondle::LevelLoad::LR_Loaded);
    mWorld.getFluidSimulation()->mGravity = Vector2(); // particles stay where they are put
    // Nor do they react with each other: water beside acid water would turn to acid before the objects see it.
    mWorld.getFluidSimulation()->mCollisionDistance = 0.0f;
    Pondle::FluidParticle* eaten = pour(FT_Water, cell(4, 4));
    Pondle::FluidParticle* burnt = pour(FT_AcidWater, cell(4, 4) + Vector2(0.2f, 0.0f));
    pour(FT_Water, cell(10, 4));
    pour(FT_Water, cell(16, 4));
    pour(FT_Water, cell(14, 14));
    ASSERT_TRUE(eaten && burnt);
    // Counted after pouring and before the step, so the difference is what the pass removed. The
    // burnt particle is acid water and does not enter into this count.
    const int before = mWorld.getFluidSimulation()->getParticlesForFluid(FT_Water).mCount;
    mWorld.update(PhysicsUpdateRate);

    EXPECT_FALSE(eaten->mAlive) << "taken particles leave within the step";
    EXPECT_FALSE(burnt->mAlive);
    // One entry for each of the two particles; both are 0 because the box description has a single
    // shape.
    EXPECT_EQ(static_cast<FakePlant*>(named(mWorld, "plant"))->mShapesHit, (std::vector<int>{0, 0}));
    EXPECT_TRUE(static_cast<FakePlant*>(named(mWorld, "deaf"))->mShapesHit.empty());
    EXPECT_EQ(mWorld.getFluidSimulation()->getParticlesForFluid(FT_Water).mCount, before - 2)
        << "the plant's and the vacuum's water; the door's and the deaf plant's stay";
    // The plant's acid: one crackle and one smoke; the plant's water one spray; the vacuum's water three sprays
    // along its angle.
    EXPECT_EQ(mSeams.count("smoke"), 1);
    EXPECT_EQ(mSeams.count("crackle"), 1);
    EXPECT_EQ(mSeams.count("spray"), 4);
    int alongVacuum = 0;
    // A spray of speed 0.2 within 0.61 radians (35 degrees) of straight along y has a y velocity
    // of at least 0.2 * 0.819 = 0.164; the 1e-5 absorbs rounding. Three of the four sprays must
    // pass, the vacuum's at angle 90.
    for (const RecordingSeams::Effect& effect : mSeams.mEffects)
        if (effect.kind == "spray" && effect.velocity.y > 0.2f * std::cos(0.61086524f) - 1e-5f)
            ++alongVacuum;
    EXPECT_EQ(alongVacuum, 3);
    EXPECT_TRUE(mWorld.sounds().mVacuumConsumeSoundWanted);
    EXPECT_EQ(static_cast<FakeFan*>(named(mWorld, "vacuum"))->mCollisionRounds, 1);

    static_cast<FakeFan*>(named(mWorld, "vacuum"))->mSwallows = false;
    pour(FT_Cloud, cell(14, 14));
    mWorld.update(PhysicsUpdateRate);
    EXPECT_TRUE(mWorld.sounds().mCollisionSoundWanted) << "a cloud the vacuum does not swallow";
}

// ObjectEvents is built here from its parts, and each case hands it an offer with the outcome
// already filled in. No collision pass or kind is involved, which ties the effects and sounds to
// the offer's fields and the object.
TEST(ObjectEventsAlone, WhatAnObjectDidWithTheFluidItWasOfferedShowsWithoutAWorld)
{
    Pondle::LevelObjects objects;
    Pondle::Effects effects;
    effects.createSets();
    Pondle::WorldSounds sounds;
    RecordingSeams recording;
    Pondle::LevelSeams* seams = &recording;
    Pondle::ObjectEvents events(objects, effects, sounds, seams);
    FakePlant plant(Vector2(), 0.0f, Vector2(1.0f, 1.0f));
    FakeFan vacuum(Vector2(), 0.0f, Vector2(1.0f, 1.0f));
    Pondle::FluidParticle particle;
    struct OfferCase
    {
        InteractiveObject* object;
        int fluid;
        bool contaminated, consumed, cloudAtVacuum;
        std::vector<std::string> shown; ///< the seams' effects, in order
        bool consumeSound, collisionSound;
    };
    // The cases separate the flags: a contaminated offer shows even when nothing is consumed, acid
    // shows differently from water, the vacuum sprays three times where the plant sprays once, and
    // the last offer, with no flag set, must show nothing.
    const OfferCase cases[] = {
        {&plant, FT_Water, true, false, false, {"contamination"}, false, false},
        {&plant, FT_Water, false, true, false, {"spray"}, false, false},
        {&plant, FT_AcidWater, false, true, false, {"crackle", "smoke"}, false, false},
        {&vacuum, FT_Water, false, true, false, {"spray", "spray", "spray"}, true, false},
        {&vacuum, FT_Cloud, false, false, true, {}, false, true},
        {&plant, FT_Water, false, false, false, {}, false, false},
    };
    for (const OfferCase& c : cases)
    {
        // The recorded effects and both sound flags outlast a call, so without this reset one case
        // would show in the next.
        recording.mEffects.clear();
        sounds.mVacuumConsumeSoundWanted = sounds.mCollisionSoundWanted = false;
        events.fluidOffered({*c.object, particle, Vector2(1.0f, 2.0f), c.fluid, c.contaminated, c.consumed,
                             c.cloudAtVacuum});
        std::vector<std::string> shown;
        for (const RecordingSeams::Effect& effect : recording.mEffects)
            shown.push_back(effect.kind);
        EXPECT_EQ(shown, c.shown) << c.object->mInteractiveType << " fluid " << c.fluid;
        EXPECT_EQ(sounds.mVacuumConsumeSoundWanted, c.consumeSound);
        EXPECT_EQ(sounds.mCollisionSoundWanted, c.collisionSound);
    }
}
