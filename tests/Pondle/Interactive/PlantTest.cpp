// Plants: growing a segment per drop of water at the step interval with the grow loop and its tail heard on
// the test clock, dying and shrinking under acid until destroyed, the start and length limits, refused
// plants, achievements, and the foliage: leaves and flowers placed for a length, the sway limits, the wind
// and the fall.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <AudioKit/AudioKit.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Interactive/Plant.h>

#include "DatabaseBuilder.h"
#include "LogCapture.h"
#include "ObjectTestSupport.h"
#include "TempDir.h"
#include "TestObjectWorld.h"

using Kelvane::Vector2;
using Pondle::Plant;

namespace ObjectTest
{
    /// The plant's own sprite files under /Pondle/Sprites/ (IDLE, DEATH and WIND, one frame each, `colour`), and
    /// a plant description with a box shape and its two foreground sprites (hidden one, tip).
    inline std::string plantDescription(const std::string& colour)
    {
        const Kelvane::Color values[] = {Kelvane::Color(255, 0, 0, 255), Kelvane::Color(0, 255, 0, 255),
                                         Kelvane::Color(0, 0, 255, 255)};
        // Any name other than "red" or "green" selects blue.
        const int c = colour == "red" ? 0 : colour == "green" ? 1 : 2;
        const std::string image = contentDir().write("plant_" + colour + ".png",
                                                     PondleTest::encodePNG(8, 8, std::vector<Kelvane::Color>(64, values[c])));
        std::string animations;
        for (const char* name : {"IDLE", "DEATH", "WIND"})
            animations += std::string("<Animation name=\"") + name +
                          "\" playbackMode=\"loop\" fps=\"10\" loopCount=\"0\" texture=\"" + image +
                          "\" textureBasePath=\"\"><Frame name=\"" + image + "\"/></Animation>";
        // Leaf, flower and ribbon share the same animations and image. These paths do not depend
        // on the colour, so a later call with another colour replaces the files of an earlier one.
        for (const char* file : {"plant_leaf", "plant_flower", "plant_ribbon"})
            contentDir().write(std::string("Pondle/Sprites/") + file + ".sprite", "<Sprite>" + animations + "</Sprite>");
        // Files under the content folder are found by game paths through the file manager's index of it.
        Kelvane::FileManager::getInstancePtr()->mFileMapper.discoverFilesOnDisk(contentDir().path());
        const std::string sprite = contentDir().write("plant_" + colour + ".sprite", "<Sprite>" + animations + "</Sprite>");
        return contentDir().write(
            "plant_" + colour + ".hs",
            description("<Shapes>" + shapeXml({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}) + "</Shapes><Sprites>" +
                        "<Sprite filename=\"" + sprite + "\" pos=\"0 0\" angle=\"0\" gridSize=\"1 1\"/>" +
                        "<Sprite filename=\"" + sprite + "\" pos=\"0 0\" angle=\"0\" gridSize=\"1 1\"/></Sprites>"));
    }
}

namespace
{
    const float STEP = 1.0f / 60.0f;
    const int WATER = PondleConstants::FT_Water;
    const int ACID = PondleConstants::FT_AcidWater;

    // Drives plants without a running simulation. offer() hands a plant single drops, run() lets
    // time pass in fixed steps, and the tests then read the plant's members and what the test
    // world recorded about its ribbon. Growth and shrinking need both: a drop only queues or
    // starts a step, and updates carry it out.
    class PlantTest : public ObjectTest::ObjectTestBase
    {
    protected:
        void TearDown() override
        {
            // The sandbox flag is static and would carry over into the next test.
            Pondle::GameSettings::currentLevelIsSandbox = false;
            Kelvane::DatabaseManager::closeDatabase(1000);
            // Plants are deleted here because the fixture's members would otherwise outlive the
            // base class's TearDown.
            plants.clear();
            ObjectTest::ObjectTestBase::TearDown();
        }

        // The returned pointer is owned by the plants list and stays valid until TearDown, also
        // when further plants are added, because the list holds pointers and not the plants
        // themselves.
        Plant* plant(const std::vector<std::pair<std::string, std::string>>& keys, float angle = 0.0f)
        {
            plants.emplace_back(new Plant(Vector2::Zero, angle, Vector2(3.0f, 3.0f)));
            plants.back()->init(ObjectTest::plantDescription("green"), ObjectTest::properties(keys),
                                Kelvane::SharedPtr<Kelvane::Callback>());
            return plants.back().get();
        }

        // Calls the collision handler directly, with no simulation step. The drop is removed
        // whether or not it was consumed; the result only reports the plant's answer.
        bool offer(Plant& target, int type)
        {
            Pondle::FluidParticle* particle = world.simulation.addParticle(type, 1.0f, Vector2(0.0f, 1.0f), 0.0f);
            // Starts as false, so a handler that leaves it alone counts as letting the drop bounce
            // off.
            bool consumed = false;
            target.particleHasCollided(world.simulation, *particle, 0, consumed);
            world.simulation.removeParticle(*particle);
            return consumed;
        }

        static void run(Plant& target, float seconds)
        {
            // Adding up float steps can end just below the wanted time. The small margin prevents
            // an extra step then: 0.3 s should be 18 steps, not 19.
            for (float t = 0.0f; t < seconds - 1e-4f; t += STEP)
                target.update(STEP);
        }

        /// The mix's level after `seconds` more on the manual clock.
        static float mixLevel()
        {
            AudioKit::System* system = Kelvane::SoundManager::getInstancePtr()->mSystem;
            system->advanceClock(0.02);
            std::vector<float> mixed;
            system->takeMixedAudio(mixed);
            // Only the last sample counts, so sound from earlier in the same stretch does not
            // affect the level. An empty mix counts as silence.
            return mixed.empty() ? 0.0f : mixed.back();
        }

        /// The tip's height above the foot, in segments beyond the first offset.
        static float segmentsUp(const Plant& p)
        {
            // The stem has a first offset and then equal segments, so a stem 7.5 long with both
            // lengths at 1.5 gives (7.5 - 1.5) / 1.5 = 4.
            return ((p.mStemTop - p.mStemFoot).length() - p.mStartSegmentLength) / p.mSegmentLength;
        }

        // Declared before the plants, so even without TearDown the plants would be destroyed
        // first.
        ObjectTest::TestObjectWorld world;
        std::vector<std::unique_ptr<Plant>> plants;
    };

    TEST_F(PlantTest, WaterGrowsTheStemOneSegmentPerDropAtTheStepIntervalWithItsLoop)
    {
        Plant* grower = plant({{"MaxLength", "10"}, {"StartLength", "2"}});
        ASSERT_TRUE(grower->mUsable);
        EXPECT_EQ(grower->mStemFoot, Vector2(0.0f, -3.6f));
        EXPECT_FLOAT_EQ(segmentsUp(*grower), 2.0f);
        ASSERT_EQ(world.ribbons.size(), 1u);
        EXPECT_EQ(world.ribbons[0]->points.size(), 2u);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(offer(*grower, WATER));
        // Each drop adds to the length at once, 2 + 3 = 5, while the tip has not moved yet. The
        // queued steps bring it there one after another.
        EXPECT_EQ(grower->mPendingGrowthSteps, 3);
        EXPECT_EQ(grower->mLength, 5);
        ASSERT_TRUE(grower->mGrowSound);
        // The level is not used; the call takes what has been mixed so far, before the growing
        // starts.
        mixLevel();
        // One segment every 0.12 s.
        const float expected[] = {3.0f, 4.0f, 5.0f};
        for (float segments : expected)
        {
            // This comes to nine updates, 0.15 s, so each round lasts a little longer than one
            // segment takes. The tolerance below allows for a tip that is not exactly on a whole
            // segment.
            run(*grower, 0.12f + STEP);
            EXPECT_NEAR(segmentsUp(*grower), segments, 0.15f);
            EXPECT_EQ(grower->mGrowSound->getState(), Kelvane::SoundEffectInstance::STATE_PLAYING);
        }
        EXPECT_NEAR(mixLevel(), ObjectTest::LOOP_LEVEL, 0.01f) << "the grow loop is heard";
        run(*grower, 0.3f);
        EXPECT_FLOAT_EQ(segmentsUp(*grower), 5.0f);
        EXPECT_EQ(grower->mGrowSound->getState(), Kelvane::SoundEffectInstance::STATE_PLAYING) << "its tail";
        // The loop outlasts the growth: it still plays after the first 0.3 s and is paused, not
        // stopped, by the end of this further 0.4 s.
        run(*grower, 0.4f);
        EXPECT_EQ(grower->mGrowSound->getState(), Kelvane::SoundEffectInstance::STATE_PAUSED);
        // The first reading may still hold sound from before the pause, so only the second one has
        // to be silent.
        mixLevel();
        EXPECT_FLOAT_EQ(mixLevel(), 0.0f);
        EXPECT_EQ(world.ribbons[0]->points.back(), grower->mStemTop) << "the ribbon follows the tip";
        // The ribbon's range is the stem's share of the longest possible plant, 63 segments, and
        // not of this plant's own maximum of 10.
        EXPECT_NEAR(world.ribbons[0]->range.y, 5.0f / 63.0f, 1e-4f);
        // The stem's quad reaches 2.5 past the tip.
        const std::vector<Vector2>& quad = grower->mGlobalShapes[static_cast<size_t>(grower->mStemShapeIndex)];
        EXPECT_NEAR(quad[1].y, grower->mStemTop.y + 2.5f, 1e-4f);
    }

    TEST_F(PlantTest, AtFullLengthItBloomsAndWaterBouncesOff)
    {
        Plant* grower = plant({{"MaxLength", "3"}, {"StartLength", "2"}});
        EXPECT_TRUE(offer(*grower, WATER));
        EXPECT_TRUE(offer(*grower, WATER)) << "consumed, but the length stays at its maximum";
        // The first drop takes the length from 2 to 3, the maximum, so the second one is consumed
        // without queueing a step.
        EXPECT_EQ(grower->mPendingGrowthSteps, 1);
        run(*grower, 0.3f);
        // The plant counts as fully grown only when the last step has been carried out. That is
        // why the second drop was still consumed and the next one is not.
        EXPECT_TRUE(grower->mFullyGrown);
        EXPECT_FALSE(grower->mFlowers.empty());
        EXPECT_FALSE(offer(*grower, WATER));

        // Both lengths are above the limit of 63 and are cut down to it. At the other end, a start
        // length of 0 is raised to 1.
        Plant* grown = plant({{"MaxLength", "70"}, {"StartLength", "80"}});
        EXPECT_EQ(grown->mMaxLength, 63);
        EXPECT_EQ(grown->mStartLength, 63);
        EXPECT_TRUE(grown->mFullyGrown);
        EXPECT_EQ(grown->mFlowers.size(), 12u) << "at once";
        Plant* small = plant({{"MaxLength", "10"}, {"StartLength", "0"}});
        EXPECT_EQ(small->mStartLength, 1);
    }

    TEST_F(PlantTest, AcidKillsShrinksAndFinallyDestroysThePlant)
    {
        Plant* grower = plant({{"MaxLength", "10"}, {"StartLength", "4"}});
        const Vector2 before = grower->mStemTop;
        EXPECT_TRUE(offer(*grower, WATER));
        // Shorter than the 0.12 s a segment takes, so the acid arrives while the tip is between
        // two positions.
        run(*grower, 0.05f);
        ASSERT_NE(grower->mStemTop, before) << "a step is running";
        // The first acid drop only kills the plant and undoes the growth step under way. Shrinking
        // starts with the next one.
        EXPECT_TRUE(offer(*grower, ACID));
        EXPECT_TRUE(grower->mIsDead);
        EXPECT_EQ(grower->mStemTop, grower->mStemTarget) << "the tip jumps to the step's target";
        EXPECT_EQ(world.ribbons[0]->animation, "DEATH");
        for (const Pondle::LeafInfo& leaf : grower->mLeaves)
            EXPECT_TRUE(leaf.isDying);
        EXPECT_FALSE(offer(*grower, WATER)) << "a dead plant lets water bounce off";
        // The restoring step brings the tip back to where the growth step began.
        run(*grower, 0.1f);
        EXPECT_EQ(grower->mStemTop, before);
        // The width goes back as well, to that of the four segments the plant had before the
        // water.
        EXPECT_NEAR(grower->mStemWidth, grower->mMinWidth + 4.0f * grower->mWidthStep, 1e-4f);
        // 4 segments: 1.5 + 6 = 7.5 long; one shrink makes it 6.0 (approximately 6.25): it stays.
        EXPECT_TRUE(offer(*grower, ACID));
        run(*grower, 0.1f);
        EXPECT_FLOAT_EQ((grower->mStemTarget - grower->mStemFoot).length(), 6.0f);
        EXPECT_FALSE(grower->mDestroyed);
        EXPECT_FALSE(grower->mGlobalShapes.empty());
        // Each further drop takes off one segment of 1.5, so the target length goes from 7.5 to
        // 6.0 and now to 4.5, which is too short to survive. The drop is consumed because the
        // plant is destroyed only when the shrinking has run.
        EXPECT_TRUE(offer(*grower, ACID));
        run(*grower, 0.1f);
        EXPECT_TRUE(grower->mDestroyed) << "at 4.5";
        EXPECT_TRUE(grower->mGlobalShapes.empty()) << "fluid passes where the stem was";
        EXPECT_FALSE(world.ribbons[0]->visible);
        EXPECT_GT(grower->mParticles->mLiveCount, 20) << "the death burst";

        // An acid drop on a stem that is already that short destroys it without being consumed.
        Plant* stub = plant({{"MaxLength", "10"}, {"StartLength", "2"}});
        EXPECT_FALSE(offer(*stub, ACID));
        EXPECT_TRUE(stub->mDestroyed);
    }

    TEST_F(PlantTest, APlantWithoutAMaximumLengthIsRefused)
    {
        Plant* bare = nullptr;
        // The plant is created inside the call so that what init logs is captured. The pointer is
        // handed out through the captured variable, since the call itself returns the log text.
        const std::string log = PondleTest::loggedDuring([&] { bare = plant({}); });
        EXPECT_NE(log.find("MaxLength"), std::string::npos) << log;
        EXPECT_FALSE(bare->mUsable);
        EXPECT_TRUE(bare->mMarkedForRemoval);
        EXPECT_TRUE(bare->mGlobalShapes.empty());
        // Updating a refused plant must do nothing; in particular it must not start placing
        // leaves.
        run(*bare, 0.5f);
        EXPECT_TRUE(bare->mLeaves.empty());
    }

    TEST_F(PlantTest, GrowingAndDestroyingCountTowardsTheirAchievements)
    {
        PondleTest::TempDir dir;
        const std::string db = dir.file("save.db");
        // The achievements start at 18 and 19, so two counted plants complete the first and a
        // single destroyed one completes the second at 20.
        ASSERT_TRUE(ObjectTest::openAchievements(db, {{"ACH_GREEN_THUMBS", 18}, {"ACH_DEFORESTATION", 19}}));
        Kelvane::AchievementManager* achievements = Kelvane::AchievementManager::getInstancePtr();
        // The rows depend on their order, as they share one database: 18 goes to 19, the sandbox
        // plant leaves it at 19, and the third plant makes it 20. The percentage stays at 0 until
        // the goal is reached.
        const struct
        {
            bool sandbox;
            const char* progress;
            float percent;
        } grown[] = {{false, "19", 0.0f}, {true, "19", 0.0f}, {false, "20", 100.0f}};
        for (const auto& g : grown)
        {
            SCOPED_TRACE(g.progress);
            Pondle::GameSettings::currentLevelIsSandbox = g.sandbox;
            // One segment short of the maximum, so a single drop and its growth step finish the
            // plant.
            Plant* grower = plant({{"MaxLength", "2"}, {"StartLength", "1"}});
            offer(*grower, WATER);
            run(*grower, 0.3f);
            ASSERT_TRUE(grower->mFullyGrown);
            // The progress is read from the database, which shows that it was saved, while the
            // percentage comes from the manager's own record.
            EXPECT_EQ(PondleTest::queryText(db, "SELECT Progress FROM Achievements WHERE ID = 'ACH_GREEN_THUMBS'"),
                      g.progress);
            EXPECT_EQ(achievements->getAchievement("ACH_GREEN_THUMBS")->percentComplete, g.percent);
        }
        Pondle::GameSettings::currentLevelIsSandbox = false;
        plant({{"MaxLength", "5"}, {"StartLength", "5"}});
        EXPECT_EQ(PondleTest::queryText(db, "SELECT Progress FROM Achievements WHERE ID = 'ACH_GREEN_THUMBS'"), "20")
            << "a plant that starts grown counts nothing";
        // One segment makes a stem 3.0 long, already too short, so the drop destroys it during the
        // collision and the achievement can be checked without an update.
        Plant* stub = plant({{"MaxLength", "10"}, {"StartLength", "1"}});
        offer(*stub, ACID);
        EXPECT_EQ(achievements->getAchievement("ACH_DEFORESTATION")->percentComplete, 100.0f);
    }

    TEST_F(PlantTest, LeavesAndFlowersArePlacedForTheLength)
    {
        // Fixes the sequence of std::rand, so that each run of this test draws the same numbers.
        std::srand(11);
        Plant* tall = plant({{"MaxLength", "63"}, {"StartLength", "20"}});
        // Seven side leaves stand at every eighth segment, 8 to 56, and the eighth leaf belongs to
        // the top at segment 63.
        ASSERT_EQ(tall->mLeaves.size(), 8u);
        for (size_t i = 0; i < 8; ++i)
        {
            SCOPED_TRACE(i);
            const Pondle::LeafInfo& leaf = tall->mLeaves[i];
            // Types 0 and 1 alternate as left and right; type 2 is the top leaf.
            EXPECT_EQ(leaf.type, i == 7 ? 2 : static_cast<int>(i % 2));
            EXPECT_EQ(leaf.sprite->isVisible(), i != 7) << "the top leaf is hidden";
            const int segment = i == 7 ? 63 : 8 * static_cast<int>(i + 1);
            // With 20 segments the leaves at 8 and 16 are unfolded. The one at 24 still has 24 -
            // 20 = 4 steps to go, and the top one 43.
            EXPECT_EQ(leaf.isGrown, segment <= 20);
            EXPECT_EQ(leaf.growSteps, segment <= 20 ? 0 : segment - 20);
            if (leaf.isGrown)
            {
                // Unfolded at its segment, beside the stem, at its rest angle.
                EXPECT_FLOAT_EQ(leaf.restAngle, leaf.targetAngle);
                // For the leaf at segment 8 this is 1.5 + 12 + 0.4 = 13.9 above the foot.
                EXPECT_NEAR(leaf.sprite->getLocalPosition2D().y,
                            tall->mStemFoot.y + 1.5f + 1.5f * static_cast<float>(segment) + 0.4f, 1e-3f);
                EXPECT_NEAR(std::fabs(leaf.sprite->getLocalPosition2D().x), 0.7f, 1e-4f);
                EXPECT_EQ(leaf.sprite->getLocalPosition2D().x < 0.0f, leaf.type == 0) << "left is -x for a plant standing up";
            }
            else if (leaf.type != 2)
            {
                // A leaf whose segment has not been reached waits at the tip, with the same 0.4
                // above it.
                EXPECT_NEAR(leaf.sprite->getLocalPosition2D().y, tall->mStemTop.y + 0.4f, 1e-3f) << "near the tip";
            }
        }
        EXPECT_LT(tall->mLeaves[1].sprite->getLocalScale2D().x, 0.0f) << "right leaves are mirrored";
        // Flowers wait for full growth, which this plant is far from.
        EXPECT_TRUE(tall->mFlowers.empty());

        Plant* grown = plant({{"MaxLength", "63"}, {"StartLength", "63"}});
        // The full stem is 1.5 + 63 x 1.5 = 96 long. Twelve flowers 7.7 apart reach 92.4, and a
        // thirteenth at 100.1 would be past the tip.
        ASSERT_EQ(grown->mFlowers.size(), 12u);
        for (size_t i = 0; i < grown->mFlowers.size(); ++i)
        {
            const Vector2 p = grown->mFlowers[i].sprite->getLocalPosition2D();
            const float along = p.y - grown->mStemFoot.y;
            // Half a unit either way is allowed round the regular spacing.
            EXPECT_NEAR(along, static_cast<float>(i + 1) * 7.7f, 0.51f) << i;
            EXPECT_FLOAT_EQ(p.x, i % 2 == 0 ? 1.0f : -1.0f) << "alternately right and left";
            EXPECT_EQ(grown->mFlowers[i].sprite->getLocalScale2D(), Vector2(0.14f, -0.14f));
        }
    }

    TEST_F(PlantTest, UnfoldingLeavesFollowTheGrowingTip)
    {
        Plant* grower = plant({{"MaxLength", "16"}, {"StartLength", "6"}});
        ASSERT_EQ(grower->mLeaves.size(), 3u);
        Pondle::LeafInfo& leaf = grower->mLeaves[0];
        ASSERT_FALSE(leaf.isGrown);
        // The first leaf belongs to segment 8 and the stem has 6, which leaves two steps.
        EXPECT_EQ(leaf.growSteps, 2);
        const Vector2 start = leaf.sprite->getLocalPosition2D();
        offer(*grower, WATER);
        offer(*grower, WATER);
        run(*grower, 0.6f);
        EXPECT_EQ(grower->mLeaves[0].growStepsDone, 2);
        EXPECT_NEAR(grower->mLeaves[0].sprite->getLocalPosition2D().y, start.y + 3.0f, 1e-3f) << "two segments up";
        // The leaf is a left one, so while it rises 2 x 1.5 = 3.0 it also moves 0.7 towards -x,
        // its place beside the stem.
        EXPECT_NEAR(grower->mLeaves[0].sprite->getLocalPosition2D().x, start.x - 0.7f, 1e-3f) << "and out";
        // The leaf is checked for being grown only after this third drop, once its own two steps
        // are done.
        offer(*grower, WATER);
        run(*grower, 0.3f);
        EXPECT_TRUE(grower->mLeaves[0].isGrown);
    }

    TEST_F(PlantTest, LeavesSwayWithinTheirLimitsAndFlapInTheWind)
    {
        std::srand(5);
        Plant* tall = plant({{"MaxLength", "24"}, {"StartLength", "24"}});
        const Pondle::LeafInfo& leaf = tall->mLeaves[0];
        float widest = 0.0f;
        float fastest = 0.0f;
        // Ten seconds without wind, in which the sway speed must stay within the leaf's own limit.
        for (int i = 0; i < 600; ++i)
        {
            tall->update(STEP);
            widest = std::max(widest, std::fabs(leaf.sprite->getLocalAngleZ() - leaf.restAngle));
            fastest = std::max(fastest, std::fabs(tall->mLeaves[0].swaySpeed));
        }
        EXPECT_LE(fastest, leaf.maxSwaySpeed + 1e-6f) << "a gentle sway";
        EXPECT_GT(widest, 0.0f);
        float windWidest = 0.0f;
        for (int i = 0; i < 600; ++i)
        {
            // The direction along the leaf's x axis as it is turned now. It is worked out again on
            // each step because the leaf keeps moving.
            const Vector2 across(std::cos(leaf.sprite->getLocalAngleZ()), std::sin(leaf.sprite->getLocalAngleZ()));
            // The wind changes sides every 60 steps, one second, to push the leaf towards both of
            // its limits.
            tall->windHitLeaf(0, i % 120 < 60 ? across : -across);
            tall->update(STEP);
            windWidest = std::max(windWidest, std::fabs(leaf.sprite->getLocalAngleZ() - leaf.restAngle));
            fastest = std::max(fastest, std::fabs(tall->mLeaves[0].swaySpeed));
        }
        EXPECT_LE(windWidest, 0.72f + 1e-5f) << "never beyond 0.72 from rest";
        // The fastest speed is carried over from the calm stretch, where it was at most the leaf's
        // limit, so anything above twice that limit comes from the wind. Wind may raise the speed
        // up to ten times the limit.
        EXPECT_GT(fastest, 2.0f * leaf.maxSwaySpeed) << "wind makes it flap";
        EXPECT_LE(fastest, 10.0f * leaf.maxSwaySpeed + 1e-5f);
        // The last step, 599, falls in the second half of its period (599 % 120 = 119), so the
        // latest wind blew against the leaf's axis.
        EXPECT_TRUE(leaf.windFromBack);
        // The plant has far fewer leaves than this index. The call has to return without touching
        // any, and reaching the end of the test is the check.
        tall->windHitLeaf(99, Vector2(1.0f, 0.0f));
    }

    TEST_F(PlantTest, FallingLeavesAndFlowersFadeAwayAfterTheirTime)
    {
        Plant* grown = plant({{"MaxLength", "16"}, {"StartLength", "16"}});
        const size_t leaves = grown->mLeaves.size();
        ASSERT_EQ(leaves, 3u);
        float slowest = 0.0f;
        // Fading from an alpha of 255 down to 35 takes 220 / fadeSpeed seconds. The longest of
        // these times tells how long the test must wait for all leaves to go.
        for (const Pondle::LeafInfo& leaf : grown->mLeaves)
            slowest = std::max(slowest, (255.0f - 35.0f) / leaf.fadeSpeed);
        offer(*grown, ACID);
        const Vector2 start = grown->mLeaves[0].sprite->getLocalPosition2D();
        run(*grown, 1.0f);
        ASSERT_EQ(grown->mLeaves.size(), leaves);
        EXPECT_LT(grown->mLeaves[0].sprite->getLocalPosition2D().y, start.y - 1.0f) << "falling";
        // The longest fade allowed below is 3.7 s, a speed of at least 220 / 3.7 = 59 a second, so
        // after one second the alpha is at most about 196.
        EXPECT_LT(grown->mLeaves[0].sprite->getColor().a, 200);
        run(*grown, slowest + 0.2f);
        // Faded leaves and flowers are taken out of their lists and do not merely become
        // invisible.
        EXPECT_TRUE(grown->mLeaves.empty());
        EXPECT_TRUE(grown->mFlowers.empty());
        EXPECT_GE(slowest, 2.7f);
        EXPECT_LE(slowest, 3.7f);
    }
}
