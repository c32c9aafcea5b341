// Star seeds: absorbing poured water at one particle per cool-down, temperature and cloud rules, death, the
// sponge, mega and baby seeds, teleport cycles, refused descriptions, the mood timeline, the look and the fades.

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/StarSeed.h>

#include "LogCapture.h"
#include "ObjectTestSupport.h"
#include "StarSeedFixture.h"
#include "TestObjectWorld.h"

using Kelvane::Vector2;
using Pondle::Spout;
using Pondle::StarSeed;
using PondleConstants::FluidType;

namespace
{
    // At this step the 0.15 s cool-down lasts 9 updates and a 0.1 s animation lasts 6, so the
    // margins in the tests below are best read in steps of about 0.0167 s.
    const float STEP = 1.0f / 60.0f;
    const FluidType STEAM = PondleConstants::FT_Steam;
    const FluidType CLOUDWATER = PondleConstants::FT_CloudWater;
    const FluidType WATER = PondleConstants::FT_Water;
    const FluidType ACID = PondleConstants::FT_AcidWater;
    const FluidType CLOUD = PondleConstants::FT_Cloud;

    class StarSeedTest : public ObjectTest::ObjectTestBase
    {
    protected:
        // Builds a loaded seed whose reports go to `reports`. The description file supplies
        // GnomeType "vudad", and `keys` are the instance's own properties, handed to init on top
        // of it. The same star_test.hs is written again on each call.
        std::unique_ptr<StarSeed> seed(const std::vector<std::pair<std::string, std::string>>& keys,
                                       const Vector2& position = Vector2::Zero)
        {
            const std::string sprite = ObjectTest::seedSpriteFile("plain", Kelvane::Color::White);
            const std::string path = ObjectTest::seedDescription(
                "star_test.hs", std::vector<std::string>(6, sprite), {{"GnomeType", "vudad"}});
            std::unique_ptr<StarSeed> made(new StarSeed(position, 0.0f, Vector2::One));
            // Attached before init, so a report sent while loading would be recorded too, and
            // tests that expect an empty list would notice it.
            reports.attach(*made);
            ObjectTest::LoadRecord record;
            made->init(path, ObjectTest::properties(keys), record.callback());
            // The load callback must have run exactly once, with the value 1; a second call or
            // another result fails here. Since this is an EXPECT, the seed is returned even then.
            EXPECT_EQ(record.results, std::vector<int>{1});
            return made;
        }

        /// A particle of `type` and `temperature` inside the body is offered; true when the seed took it.
        bool offer(StarSeed& target, int type, float temperature = 0.0f)
        {
            // (0.2, 0.1) lies within both squares of a seed at the origin: half side 1 for the
            // body, 4 for the outer shape. A test that offers to a seed standing elsewhere would
            // need another position.
            Pondle::FluidParticle* particle = world.simulation.addParticle(type, 1.0f, Vector2(0.2f, 0.1f), temperature);
            bool consumed = false;
            // Same order as in offerAll: the outer radius hears of the particle before the body
            // does, so one offer can stir the faces as well as be absorbed.
            target.particleHasCollidedWithOuterRadius(world.simulation, *particle, 1);
            target.particleHasCollided(*particle, consumed);
            // Removed whether or not it was taken, so a refused particle doesn't linger in the
            // world and influence the next offer.
            world.simulation.removeParticle(*particle);
            return consumed;
        }

        /// The world's collision pass for one seed: the outer radius, then the body, consumed particles deleted.
        void offerAll(StarSeed& target)
        {
            std::vector<Pondle::FluidParticle*> taken;
            world.forEachParticle([&](Pondle::FluidParticle& particle) {
                // The two tests aren't exclusive: a particle inside the body also lies inside the
                // outer square, so it is passed to both methods, the outer one first.
                if (target.shapeContains(particle.mPosition, 1))
                    target.particleHasCollidedWithOuterRadius(world.simulation, particle, 1);
                if (!target.shapeContains(particle.mPosition, 0))
                    return;
                bool consumed = false;
                target.particleHasCollided(particle, consumed);
                if (consumed)
                {
                    // The particle is flagged here but removed after the walk, because removing it
                    // inside the callback would change the collection being iterated.
                    particle.mPendingDelete = true;
                    taken.push_back(&particle);
                }
            });
            for (Pondle::FluidParticle* particle : taken)
                world.simulation.removeParticle(*particle);
        }

        // Runs whole steps until their sum reaches `seconds`, so it may overshoot by up to one
        // step: 0.16 s takes 10 updates, about 0.167 s. Expectations on timing have to leave room
        // for that.
        static void run(StarSeed& target, float seconds)
        {
            for (float t = 0.0f; t < seconds; t += STEP)
                target.update(STEP);
        }

        static std::string faceAnimation(Kelvane::Sprite* face)
        {
            // A sprite with no current animation gives an empty string, so a comparison fails with
            // a readable message instead of dereferencing null.
            return face->getCurrentAnimation() ? face->getCurrentAnimation()->getName() : std::string();
        }

        // Both members outlive the seeds, which are locals of the test bodies. The attached
        // callbacks refer to `reports`, so tests clear it by assigning a fresh value to the same
        // object rather than by replacing the object.
        ObjectTest::TestObjectWorld world;
        ObjectTest::SeedReports reports;
    };

    TEST_F(StarSeedTest, PouredWaterIsAbsorbedOncePerCoolDownUntilTheSeedIsFull)
    {
        std::unique_ptr<StarSeed> star = seed({});
        std::unique_ptr<Spout> spout(new Spout(Vector2(0.0f, 0.5f), 0.0f, Vector2::One, world.fluidSimulation()));
        // At 60 particles a second and 60 steps a second, about one particle arrives per step, far
        // more than a seed with a cool-down can take. That surplus is what makes the spacing check
        // below meaningful.
        spout->setProperties(ObjectTest::properties({{"FluidType", "vudad"}, {"ParticlesPerSecond", "60"}}));
        // The world gets a plain pointer while the unique_ptr keeps ownership, so the spout has to
        // stay alive for as long as the world is stepped.
        world.add(spout.get());
        // Let the first cool-down pass, then pour one particle a step onto the seed.
        run(*star, 0.2f);
        std::vector<int> absorbedAt;
        // Five absorptions at least 9 steps apart span at least 36 steps, so 90 leaves ample time,
        // and the limit ends the loop even if the seed never fills.
        for (int step = 0; step < 90 && star->mState == StarSeed::SS_Collecting; ++step)
        {
            world.step(STEP, false);
            // The count is taken just before the offers, so growth means that this step's offers
            // caused a report. Updating the seed afterwards lets the cool-down run on for the next
            // step.
            const size_t before = reports.states.size();
            offerAll(*star);
            if (reports.states.size() > before || star->mState == StarSeed::SS_Full)
                absorbedAt.push_back(step);
            star->update(STEP);
        }
        ASSERT_EQ(absorbedAt.size(), 5u) << "the default count";
        for (size_t i = 1; i < absorbedAt.size(); ++i)
            EXPECT_GE(absorbedAt[i] - absorbedAt[i - 1], 9) << "at most one per 0.15 s";
        // Each of the first four drops reports event 0. The fifth completes the seed and reports
        // event 4 in place of another 0, so there are five reports and not six.
        EXPECT_EQ(reports.events(), (std::vector<int>{0, 0, 0, 0, 4}));
        ASSERT_EQ(reports.goals.size(), 1u);
        EXPECT_TRUE(reports.goals[0].succeeded);
        EXPECT_FALSE(reports.goals[0].failed);
        EXPECT_GT(world.liveParticles(WATER), 20) << "the water in between stays in the level";
        EXPECT_TRUE(star->mGlobalShapes.empty()) << "nothing touches a full seed again";
        EXPECT_EQ(faceAnimation(star->mForegroundSprites[2].sprite), "FULL");
        // Filling up doesn't remove the seed at once. The mark comes when the fade has run out,
        // which the 0.3 s below outlasts.
        EXPECT_FALSE(star->mMarkedForRemoval);
        run(*star, 0.3f);
        EXPECT_TRUE(star->mMarkedForRemoval) << "after its fade";
    }

    TEST_F(StarSeedTest, FluidTemperatureCloudAndIgnoredFluidDecideWhatASeedDoes)
    {
        // Each row gives the seed's two rules, the particle offered and the outcome. The rows show
        // three outcomes: absorbed, left alone (cloud water, a dry cloud) or killed by the wrong
        // fluid or temperature. A killing particle is consumed without being counted, while a wet
        // cloud that is drunk from counts as one drop and isn't consumed itself.
        const struct
        {
            const char* keyTemperature;
            const char* allowed;
            int type;
            float temperature;
            bool cloudHoldsWater;
            int state;      // after the offer
            int absorbed;
            bool consumed;
        } cases[] = {
            {"any", "vudad", WATER, 4.0f, false, StarSeed::SS_Collecting, 1, true},
            {"normal", "vudad", WATER, 4.0f, false, StarSeed::SS_Dead, 0, true},
            {"normal", "vudad", WATER, 0.0f, false, StarSeed::SS_Collecting, 1, true},
            {"hot", "vudad", WATER, 4.0f, false, StarSeed::SS_Collecting, 1, true},
            {"hot", "vudad", WATER, 0.0f, false, StarSeed::SS_Dead, 0, true},
            {"cold", "vudad", WATER, -4.0f, false, StarSeed::SS_Collecting, 1, true},
            {"any", "vudad", CLOUDWATER, 0.0f, false, StarSeed::SS_Collecting, 0, false},
            {"any", "vudad", ACID, 0.0f, false, StarSeed::SS_Dead, 0, true},
            {"any", "vudad", STEAM, 0.0f, false, StarSeed::SS_Dead, 0, true},
            {"any", "steam", STEAM, 0.0f, false, StarSeed::SS_Collecting, 1, true},
            {"any", "vudad", CLOUD, 0.0f, false, StarSeed::SS_Collecting, 0, false},
            {"any", "vudad", CLOUD, 0.0f, true, StarSeed::SS_Collecting, 1, false},
            {"any", "acidwater", CLOUD, 0.0f, true, StarSeed::SS_Dead, 0, true},
            {"normal", "vudad", CLOUD, 4.0f, true, StarSeed::SS_Dead, 0, true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.keyTemperature) + " " + c.allowed + " fluid " + std::to_string(c.type) +
                         " at " + std::to_string(c.temperature) + (c.cloudHoldsWater ? " wet cloud" : ""));
            // The recorder and the world are shared by all rows, so both are reset here; otherwise
            // a report or a cloud pull from an earlier row would count against this one.
            reports = ObjectTest::SeedReports();
            world.cloudWater = c.cloudHoldsWater;
            world.cloudPulls = world.cloudWaterTaken = 0;
            std::unique_ptr<StarSeed> star = seed({{"FluidTemperature", c.keyTemperature}, {"AllowedFluid", c.allowed}});
            // A new seed starts in its cool-down, during which offers are ignored. Without this
            // run the rows that expect absorption or death would see no reaction.
            run(*star, 0.2f);
            EXPECT_EQ(offer(*star, c.type, c.temperature), c.consumed);
            EXPECT_EQ(star->mState, c.state);
            EXPECT_EQ(star->mNumAbsorbed, c.absorbed);
            // Water is drawn from the cloud just in the row where a wet cloud suits the seed. The
            // two wet rows that kill it must leave both counters at 0.
            const bool drank = c.type == CLOUD && c.absorbed == 1;
            EXPECT_EQ(world.cloudWaterTaken, drank ? 1 : 0) << "a wet cloud gives its lowest water";
            EXPECT_EQ(world.cloudPulls, drank ? 1 : 0);
            if (c.state == StarSeed::SS_Dead)
            {
                EXPECT_EQ(reports.events(), std::vector<int>{5});
                ASSERT_EQ(reports.goals.size(), 1u);
                EXPECT_TRUE(reports.goals[0].failed);
            }
            else
            {
                // Builds as many zeros as drops absorbed: {0} for one drop, an empty list for
                // none. The round brackets matter, since braces would ask for a list of two
                // elements.
                EXPECT_EQ(reports.events(), std::vector<int>(static_cast<size_t>(c.absorbed), 0));
                EXPECT_TRUE(reports.goals.empty());
            }
        }
    }

    TEST_F(StarSeedTest, DuringTheCoolDownNothingHappensAndForeignFluidDoesNoHarm)
    {
        std::unique_ptr<StarSeed> star = seed({});
        run(*star, 0.2f);
        ASSERT_TRUE(offer(*star, WATER));
        EXPECT_FALSE(offer(*star, WATER)) << "cool-down";
        EXPECT_FALSE(offer(*star, ACID)) << "even acid is left alone in the cool-down";
        EXPECT_EQ(star->mState, StarSeed::SS_Collecting);
        EXPECT_EQ(star->mNumAbsorbed, 1);
    }

    // Hatching at 3, the seed absorbs the first drop and stores the next two. Counted plus stored
    // is then 1 + 2 = 3, so a fourth is refused. Each cool-down period moves one stored unit over:
    // 2 counted and 1 stored, then 3 counted and full.
    TEST_F(StarSeedTest, ASpongeSoaksFastReleasesOnePerPeriodAndDiesOfAForeignDrop)
    {
        std::unique_ptr<StarSeed> star = seed({{"IsSponge", "1"}, {"NumParticlesToHatch", "3"}});
        run(*star, 0.2f);
        ASSERT_TRUE(offer(*star, WATER)) << "absorbed, the cool-down starts";
        EXPECT_TRUE(offer(*star, WATER)) << "soaked during the cool-down";
        EXPECT_TRUE(offer(*star, WATER));
        EXPECT_FALSE(offer(*star, WATER)) << "store and count reach the hatch count";
        EXPECT_FALSE(offer(*star, CLOUDWATER));
        EXPECT_EQ(star->mSpongeCount, 2);
        // 0.16 s is just over one 0.15 s period, so exactly one unit is released. A longer run
        // could release the second one and blur the two stages.
        run(*star, 0.16f);
        EXPECT_EQ(star->mNumAbsorbed, 2) << "one unit a period";
        EXPECT_EQ(star->mSpongeCount, 1);
        run(*star, 0.16f);
        EXPECT_EQ(star->mState, StarSeed::SS_Full);
        EXPECT_EQ(reports.events(), (std::vector<int>{0, 0, 4}));
        EXPECT_FALSE(star->mGlobalShapes.empty()) << "a sponge keeps its shapes";

        reports = ObjectTest::SeedReports();
        std::unique_ptr<StarSeed> spoiled = seed({{"IsSponge", "1"}});
        run(*spoiled, 0.2f);
        ASSERT_TRUE(offer(*spoiled, WATER));
        // The sponge takes the acid although it is cooling down, where an ordinary seed would
        // leave it. The harm is delayed: the seed goes on collecting until the period ends, then
        // dies and stops being a sponge.
        EXPECT_TRUE(offer(*spoiled, ACID)) << "soaked once";
        EXPECT_FALSE(offer(*spoiled, ACID)) << "and then left";
        EXPECT_EQ(spoiled->mState, StarSeed::SS_Collecting);
        run(*spoiled, 0.16f);
        EXPECT_EQ(spoiled->mState, StarSeed::SS_Dead) << "at the end of the cool-down";
        EXPECT_FALSE(spoiled->mIsSponge);
        EXPECT_EQ(reports.events(), (std::vector<int>{0, 5}));
    }

    TEST_F(StarSeedTest, MegaAndBabySeedsCollectAndDigestBetweenDrops)
    {
        // After a drop a baby seed is ready again once its cool-down is over; a mega seed digests for 0.75 s and
        // reports its waking.
        const struct
        {
            const char* type;
            bool readyAfterCoolDown;
            size_t reportsWhenReady;
        } cases[] = {{"mega", false, 2}, {"baby", true, 1}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.type);
            reports = ObjectTest::SeedReports();
            std::unique_ptr<StarSeed> star = seed({{"StarType", c.type}, {"NumParticlesToHatch", "2"}});
            EXPECT_EQ(star->mState, StarSeed::SS_Collecting) << "awake from the start";
            run(*star, 0.2f);
            ASSERT_TRUE(offer(*star, WATER));
            EXPECT_EQ(star->mState, StarSeed::SS_Digesting);
            // 0.2 s outlasts the 0.15 s cool-down but not the 0.75 s digestion, which is the
            // moment when the two kinds differ.
            run(*star, 0.2f);
            EXPECT_EQ(star->mState == StarSeed::SS_Collecting, c.readyAfterCoolDown);
            EXPECT_EQ(offer(*star, WATER), c.readyAfterCoolDown);
            if (c.readyAfterCoolDown)
                continue;
            // Together with the 0.2 s above this makes 0.8 s, just past the 0.75 s. The two
            // reports by then are the drop and the waking, and the next drop is the second of two,
            // so it fills the seed.
            run(*star, 0.6f);
            EXPECT_EQ(star->mState, StarSeed::SS_Collecting);
            EXPECT_EQ(reports.states.size(), c.reportsWhenReady);
            EXPECT_TRUE(offer(*star, WATER));
            EXPECT_EQ(star->mState, StarSeed::SS_Full);
        }
    }

    TEST_F(StarSeedTest, ATeleportSeedCutsItsWayAndJumpsAlongItsWaypoints)
    {
        // One listed position gives two waypoints, because the place where the seed was made is
        // put in front. TeleportPos0 is therefore waypoint 1.
        std::unique_ptr<StarSeed> star = seed({{"StarType", "teleport"},
                                               {"TeleportWaitTime", "1"},
                                               {"CutRadius", "4"},
                                               {"TeleportPos0", "10 0"},
                                               {"CutsRock0", "1"}});
        ASSERT_EQ(star->mWaypoints.size(), 2u);
        EXPECT_EQ(star->mWaypoints[0].position, Vector2::Zero) << "the start comes first";
        EXPECT_FLOAT_EQ(star->mTeleportTimer, 1.0f);
        run(*star, 0.5f);
        EXPECT_TRUE(reports.states.empty()) << "waiting";
        run(*star, 0.52f);
        ASSERT_FALSE(reports.states.empty());
        // The growing cut reports radii at least 0.25 apart, then the jump itself (event 3, full radius).
        float last = 0.0f;
        // The last report is left out because it is the jump itself. `last` starts at 0, so the
        // first radius must also be at least 0.25.
        for (size_t i = 0; i + 1 < reports.states.size(); ++i)
        {
            EXPECT_FALSE(reports.states[i].stateReport);
            EXPECT_TRUE(reports.states[i].cutsRock) << "the next waypoint's flag";
            EXPECT_GE(reports.states[i].radius - last, 0.25f);
            last = reports.states[i].radius;
        }
        EXPECT_EQ(reports.states.back().event, 3);
        EXPECT_FLOAT_EQ(reports.states.back().radius, 4.0f);
        EXPECT_EQ(star->mWaypointIndex, 1);
        EXPECT_EQ(star->getWorldPosition2D(), Vector2(10.0f, 0.0f));
        EXPECT_EQ(star->getPreviousTeleportPos(), Vector2::Zero);

        reports = ObjectTest::SeedReports();
        std::unique_ptr<StarSeed> glider = seed({{"StarType", "teleport"},
                                                 {"TeleportWaitTime", "0.5"},
                                                 {"TeleportPos0", "8 0"},
                                                 {"TeleportMoveTime0", "1"}});
        // The 0.5 s wait ends inside this run, so the index already names the target while the
        // seed is still on its way there.
        run(*glider, 0.55f);
        EXPECT_EQ(glider->mWaypointIndex, 1);
        run(*glider, 0.5f);
        // The tolerance of 0.4 equals three steps of 8/60, which allows for the few steps of the
        // glide that fall within the first run.
        EXPECT_NEAR(glider->getWorldPosition2D().x, 4.0f, 0.4f) << "half way, linear";
        // Every step of the glide reports where the seed came from, so the level can cut along its path.
        ASSERT_GT(reports.states.size(), 25u);
        const Pondle::StarSeedStateChangeParameters& glide = reports.states.back();
        EXPECT_FALSE(glide.stateReport);
        EXPECT_LT(glide.x2, glide.x);
        // Eight units in one second make 8/60, about 0.133 a step, so x2 must be the position one
        // step back and not the start of the glide.
        EXPECT_NEAR(glide.x - glide.x2, 8.0f / 60.0f, 0.02f);
        run(*glider, 0.6f);
        EXPECT_NEAR(glider->getWorldPosition2D().x, 8.0f, 1e-4f);
    }

    TEST_F(StarSeedTest, ADescriptionWithoutItsKindOrFacesIsRefusedWithALine)
    {
        const std::string sprite = ObjectTest::seedSpriteFile("plain", Kelvane::Color::White);
        const struct
        {
            const char* name;
            int sprites;
            std::vector<std::pair<std::string, std::string>> defaults;
        } cases[] = {{"no GnomeType", 6, {}}, {"five sprites", 5, {{"GnomeType", "vudad"}}}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            const std::string path = ObjectTest::seedDescription(
                "star_refused.hs", std::vector<std::string>(static_cast<size_t>(c.sprites), sprite), c.defaults);
            std::unique_ptr<StarSeed> star(new StarSeed(Vector2::Zero, 0.0f, Vector2::One));
            // init gets a null callback here, so refusing a description has to work without anyone
            // to tell. The log line must name the file.
            const std::string log = PondleTest::loggedDuring(
                [&] { star->init(path, Kelvane::PropertyList(), Kelvane::SharedPtr<Kelvane::Callback>()); });
            EXPECT_NE(log.find("star_refused.hs"), std::string::npos) << log;
            EXPECT_TRUE(star->mMarkedForRemoval);
            EXPECT_FALSE(star->mVisible);
            // A refused seed may still be updated and offered water before it is removed, and must
            // survive both without absorbing.
            run(*star, 0.3f);
            EXPECT_FALSE(offer(*star, WATER));
        }
        // The six sprites have indices 0 to 5, so 9 is out of range. Unlike the cases above this
        // doesn't refuse the load: the index falls back to -1 and seed() still expects success.
        std::unique_ptr<StarSeed> star = seed({{"VortexSpriteIndex", "9"}});
        EXPECT_EQ(star->mVortexSpriteIndex, -1) << "a vortex index that names no sprite";
    }

    TEST_F(StarSeedTest, PropertiesSetTheSeedsKindAndSpriteIndices)
    {
        EXPECT_EQ(StarSeed::strToStarType("MEGA"), StarSeed::STT_Mega);
        EXPECT_EQ(StarSeed::strToStarType("Baby"), StarSeed::STT_Baby);
        EXPECT_EQ(StarSeed::strToStarType("teleport"), StarSeed::STT_Teleport);
        EXPECT_EQ(StarSeed::strToStarType("giant"), StarSeed::STT_Ordinary);
        EXPECT_EQ(StarSeed::strToGnomeType("Steam"), StarSeed::GT_Steam);
        EXPECT_EQ(StarSeed::strToGnomeType("tarbo"), StarSeed::GT_Tarbo);
        EXPECT_EQ(StarSeed::strToGnomeType("sludge"), StarSeed::GT_Water);

        // This seed is never initialised: setProperties has to work on its own, before any
        // description or sprite is loaded.
        StarSeed star(Vector2::Zero, 0.0f, Vector2::One);
        star.setProperties(ObjectTest::properties({{"GnomeType", "sludge"}, {"FillDirection", "DOWN"},
                                                   {"IgnoreFluid", "steam"}, {"TeleportMoveEase", "both"},
                                                   {"CutsRock", "2"}, {"FluidTemperature", "warm"}}));
        EXPECT_EQ(star.mFillSpriteIndex, 4);
        EXPECT_EQ(star.mOverlaySpriteIndex, 5);
        EXPECT_EQ(star.mFillDirection, 1);
        EXPECT_EQ(star.mIgnoredFluid, STEAM);
        EXPECT_EQ(star.mTeleportMoveEase, Pondle::ME_Both);
        EXPECT_TRUE(star.mCutsRock);
        EXPECT_EQ(star.mTemperatureMode, 3) << "an unknown mode changes nothing";
        // Star types, gnome types and "DOWN" are matched without regard to case, but the sprite
        // indices move to 4 and 5 for lower-case "sludge" alone. Setting another spelling brings
        // the fill back to 2.
        star.setProperties(ObjectTest::properties({{"GnomeType", "Sludge"}}));
        EXPECT_EQ(star.mFillSpriteIndex, 2) << "only the exact word";
    }

    TEST_F(StarSeedTest, TheFacesFollowTheMoodTimeline)
    {
        std::unique_ptr<StarSeed> star = seed({});
        Kelvane::Sprite* faceA = star->mFaceSpriteA;
        Kelvane::Sprite* faceB = star->mFaceSpriteB;
        ASSERT_EQ(faceA, star->mForegroundSprites[5].sprite);
        EXPECT_EQ(faceAnimation(faceA), "Idle");

        // Acid arrives: afraid at once; the faces play on the next step's timeline.
        Pondle::FluidParticle* acid = world.simulation.addParticle(ACID, 1.0f, Vector2(3.0f, 0.0f), 0.0f);
        star->particleHasCollidedWithOuterRadius(world.simulation, *acid, 1);
        EXPECT_TRUE(star->mLooking);
        star->update(STEP);
        EXPECT_EQ(star->mMood, 5);
        star->update(STEP);
        EXPECT_EQ(faceAnimation(faceA), "Acid Nearby");
        EXPECT_EQ(faceAnimation(faceB), "Vudad Nearby");

        // It leaves (seen a step later): "Acid to Idle" waits until the afraid animation has ended.
        world.simulation.removeParticle(*acid);
        // These two steps take about 0.033 s, less than the 0.1 s of the afraid animation. The
        // mood has changed already while the face still plays the old one.
        star->update(STEP);
        star->update(STEP);
        EXPECT_EQ(star->mMood, 4);
        EXPECT_FALSE(star->mLooking);
        EXPECT_EQ(faceAnimation(faceA), "Acid Nearby");
        run(*star, 0.15f);
        EXPECT_EQ(faceAnimation(faceA), "Acid to Idle");

        // Water arriving while afraid clears the acid actions.
        acid = world.simulation.addParticle(ACID, 1.0f, Vector2(3.0f, 0.0f), 0.0f);
        star->particleHasCollidedWithOuterRadius(world.simulation, *acid, 1);
        star->update(STEP);
        ASSERT_EQ(star->mMood, 5);
        world.simulation.removeParticle(*acid);
        Pondle::FluidParticle* water = world.simulation.addParticle(WATER, 1.0f, Vector2(3.0f, 0.0f), 0.0f);
        star->particleHasCollidedWithOuterRadius(world.simulation, *water, 1);
        star->update(STEP);
        star->update(STEP);
        EXPECT_EQ(star->mMood, 2);
        star->update(STEP);
        EXPECT_EQ(faceAnimation(faceA), "Vudad Nearby");
        world.simulation.removeParticle(*water);

        // Absorbing starts the collecting sequence; nearby acid changes nothing until it has ended.
        run(*star, 0.2f);
        ASSERT_TRUE(offer(*star, WATER));
        EXPECT_TRUE(star->mCollecting);
        star->update(STEP);
        EXPECT_EQ(faceAnimation(faceA), "Collecting (transition from Vudad Nearby)");
        EXPECT_EQ(faceAnimation(faceB), "Collecting (Transition from Vudad Nearby)");
        acid = world.simulation.addParticle(ACID, 1.0f, Vector2(3.0f, 0.0f), 0.0f);
        star->particleHasCollidedWithOuterRadius(world.simulation, *acid, 1);
        // Collecting plays for 0.1 s and is followed by a 2 s delay, so the disappointed animation
        // begins at about 2.1 s, shortly before this run ends.
        run(*star, 2.2f);
        EXPECT_EQ(faceAnimation(faceA), "Disappointed (Transition from Collecting)");
        EXPECT_EQ(star->mMood, 4) << "no reaction while collecting";
        // Counting goes on from the 2.2 s just run. The single step before it isn't included, and
        // the tolerance of 0.1 s, six steps, covers that. The limit of 6 s turns a sequence that
        // never ends into a failed check instead of a hang.
        float seconds = 2.2f;
        for (; star->mCollecting && seconds < 6.0f; seconds += STEP)
            star->update(STEP);
        EXPECT_NEAR(seconds, 4.25f, 0.1f) << "two animations of 0.1 s and two delays of 2 s";
        EXPECT_EQ(faceAnimation(faceA), "Disappointed to Idle");
        EXPECT_EQ(faceAnimation(faceB), "Disappointed to Idle");
        star->update(STEP);
        // The acid was reported to the outer radius a single time, early in the sequence, and is
        // still in the world. The seed is expected to act on it now, more than four seconds later.
        EXPECT_EQ(star->mMood, 5) << "the acid is seen once the sequence has ended";
        world.simulation.removeParticle(*acid);

        star->wasAbandoned();
        EXPECT_EQ(star->mMood, 7);
        star->update(STEP);
        EXPECT_EQ(faceAnimation(faceA), "Abandoned");
        run(*star, 1.0f);
        EXPECT_EQ(star->mMood, 7) << "for good";
    }

    TEST_F(StarSeedTest, TheLookMovesTheFacesTowardAnArrivingDropAndRearms)
    {
        std::unique_ptr<StarSeed> star = seed({});
        const Vector2 before = star->mFaceSpriteA->getLocalPosition2D();
        Pondle::FluidParticle* water = world.simulation.addParticle(WATER, 1.0f, Vector2(3.0f, 0.0f), 0.0f);
        star->particleHasCollidedWithOuterRadius(world.simulation, *water, 1);
        EXPECT_FALSE(star->mReactionArmed);
        EXPECT_EQ(star->mLookTarget, Vector2(3.0f, 0.0f));
        // The threshold is 0.4 rather than 0.45 so that the sideways part of the bobbing can't
        // fail the check.
        star->update(STEP);
        // Bobbing sets the base position; the look moves it 0.45 toward the drop.
        EXPECT_GT(star->mFaceSpriteA->getLocalPosition2D().x, before.x + 0.4f);
        run(*star, 2.6f);
        EXPECT_TRUE(star->mReactionArmed) << "after 2 s";
        Pondle::FluidParticle* dry = world.simulation.addParticle(CLOUD, 1.0f, Vector2(-3.0f, 0.0f), 0.0f);
        world.simulation.removeParticle(*water);
        star->update(STEP);
        star->particleHasCollidedWithOuterRadius(world.simulation, *dry, 1);
        EXPECT_TRUE(star->mReactionArmed) << "a dry cloud is not looked at";
        world.simulation.removeParticle(*dry);
    }

    TEST_F(StarSeedTest, FullAndDeadSeedsFadeTheirSpritesAndVanish)
    {
        std::unique_ptr<StarSeed> star = seed({{"NumParticlesToHatch", "1"}});
        run(*star, 0.2f);
        ASSERT_TRUE(offer(*star, WATER));
        ASSERT_EQ(star->mState, StarSeed::SS_Full);
        // Half of a 0.25 s fade: opacity falls from 255 to about 127, and the fill, growing from
        // one to three times its size, stands at about two. The run takes 8 steps, 0.133 s, hence
        // the tolerances.
        run(*star, 0.125f);
        const Kelvane::Vector2 grown = star->mForegroundSprites[2].sprite->getLocalScale2D();
        EXPECT_NEAR(grown.x, 2.0f * star->mFillBaseScale.x, 0.15f) << "the fill grows toward three times";
        EXPECT_NEAR(star->mColor.a, 127, 10);
        EXPECT_LT(star->mForegroundSprites[5].sprite->getColor().a, 140);
        EXPECT_FALSE(star->mMarkedForRemoval);

        std::unique_ptr<StarSeed> dead = seed({});
        run(*dead, 0.2f);
        ASSERT_TRUE(offer(*dead, ACID));
        run(*dead, 0.125f);
        EXPECT_NEAR(dead->mColor.r, 127, 10) << "dead seeds darken as they fade";
        // In a dead seed red falls together with alpha, so it darkens while turning transparent,
        // and its fill shrinks where that of a full seed grows.
        EXPECT_EQ(dead->mColor.r, dead->mColor.a);
        EXPECT_LT(dead->mForegroundSprites[2].sprite->getLocalScale2D().x, dead->mFillBaseScale.x);
        run(*dead, 0.2f);
        EXPECT_TRUE(dead->mMarkedForRemoval);
        EXPECT_EQ(dead->mColor.a, 0);
    }
}
