// Toadstools turning water into acid within the step, leaving other fluids and stale slots alone, and their
// achievement once per level; wind decay zones letting every fluid through.

#include <memory>

#include <gtest/gtest.h>

#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Interactive/Toadstool.h>
#include <Pondle/Interactive/WindDecayZone.h>

#include "DatabaseBuilder.h"
#include "ObjectTestSupport.h"
#include "TempDir.h"
#include "TestObjectWorld.h"

using Kelvane::Vector2;
using Pondle::Toadstool;

namespace
{
    // One frame at sixty a second, handed both to the world's step and to direct update calls, so
    // that the two ways of driving an object use the same time.
    const float STEP = 1.0f / 60.0f;
    const int WATER = PondleConstants::FT_Water;
    const int ACID = PondleConstants::FT_AcidWater;

    class ToadstoolTest : public ObjectTest::ObjectTestBase
    {
    protected:
        // The sandbox flag is static and outlives the test, so it is put back before the next one
        // runs. Database 1000 is closed here even though only the achievement test opens it.
        void TearDown() override
        {
            Pondle::GameSettings::currentLevelIsSandbox = false;
            Kelvane::DatabaseManager::closeDatabase(1000);
            ObjectTest::ObjectTestBase::TearDown();
        }

        /// An object with a 4 x 4 box shape, from a description.
        template <class T>
        std::unique_ptr<T> boxed(T* object)
        {
            // Ownership is taken before init, so the object is freed even if one of the later
            // calls throws.
            std::unique_ptr<T> made(object);
            made->init(writeDescription("box.hs", "<Shapes>" + ObjectTest::shapeXml({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}) +
                                                      "</Shapes>"),
                       Kelvane::PropertyList(), Kelvane::SharedPtr<Kelvane::Callback>());
            // The world is given a raw pointer, so the caller must keep the returned owner alive
            // for as long as it steps the world.
            world.add(made.get());
            return made;
        }

        Pondle::FluidParticle* add(int type, const Vector2& at)
        {
            // The previous position lies 0.1 above the current one, which gives the particle a
            // downward motion of 0.1 a step. The conversion test later looks for that same
            // difference in the acid.
            return world.simulation.addParticle(type, 1.0f, at, at + Vector2(0.0f, 0.1f), 0.0f);
        }

        ObjectTest::TestObjectWorld world;
    };

    TEST_F(ToadstoolTest, WaterTurnsToAcidInTheSameStepAndOtherFluidsPassUntouched)
    {
        std::unique_ptr<Toadstool> toadstool = boxed(new Toadstool(Vector2::Zero, 0.0f, Vector2::One, &world.simulation));
        // The box reaches 2 units from the origin each way, so the drops at x = -1, 0 and 1 with y
        // = 0.5 are all inside it.
        for (float x : {-1.0f, 0.0f, 1.0f})
            add(WATER, Vector2(x, 0.5f));
        Pondle::FluidParticle* steam = add(PondleConstants::FT_Steam, Vector2(0.5f, -0.5f));
        Pondle::FluidParticle* cloud = add(PondleConstants::FT_Cloud, Vector2(-0.5f, -0.5f));
        add(WATER, Vector2(10.0f, 10.0f));
        // A single step has to cover both the collision that queues a drop and the update that
        // converts it. A conversion put off to the next step would leave four waters here.
        world.step(STEP, false);
        EXPECT_EQ(world.liveParticles(WATER), 1) << "only the one outside stays water";
        EXPECT_EQ(world.liveParticles(ACID), 3);
        EXPECT_TRUE(toadstool->mJustConverted);
        EXPECT_TRUE(toadstool->mPendingParticles.empty());
        // The comparison is exact: a push out of the box, however small, would fail it.
        EXPECT_EQ(steam->mPosition, Vector2(0.5f, -0.5f)) << "not pushed out";
        EXPECT_EQ(cloud->mPosition, Vector2(-0.5f, -0.5f));
        // The acid keeps the water's place and motion.
        world.forEachParticle([&](Pondle::FluidParticle& p) {
            // The three converted drops are the only acid in the world. Each must have inherited
            // both positions, since a fresh particle at rest would show a difference of 0 instead
            // of 0.1.
            if (p.mFluidType == ACID)
            {
                EXPECT_NEAR(p.mPreviousPosition.y - p.mPosition.y, 0.1f, 1e-5f);
            }
        });
    }

    // Collisions and updates are called by hand instead of through the world's step, because the
    // slot has to change hands between the moment a drop is queued and the moment it is converted.
    TEST_F(ToadstoolTest, ASlotTakenByAnotherOwnerIsNotConverted)
    {
        std::unique_ptr<Toadstool> first = boxed(new Toadstool(Vector2::Zero, 0.0f, Vector2::One, &world.simulation));
        Toadstool second(Vector2::Zero, 0.0f, Vector2::One, &world.simulation);
        Pondle::FluidParticle* water = add(WATER, Vector2(0.5f, 0.5f));
        // It starts as true so that the check below proves the toadstool writes false, and does
        // not merely leave the value alone.
        bool consumed = true;
        first->particleHasCollided(world.simulation, *water, 0, consumed);
        EXPECT_FALSE(consumed);
        second.particleHasCollided(world.simulation, *water, 0, consumed);
        // A drain takes it, and a new drop fills the slot elsewhere before the toadstools update.
        const int slot = water->mId;
        world.simulation.removeParticle(*water);
        Pondle::FluidParticle* newcomer = add(WATER, Vector2(9.0f, 9.0f));
        // Without the reused slot the checks below would pass without testing anything, so the
        // test stops here if the simulation hands out another one.
        ASSERT_EQ(newcomer->mId, slot);
        // Both toadstools still hold an entry for the removed drop. Going by the slot number
        // alone, they would turn the newcomer at (9, 9) into acid.
        first->update(STEP);
        second.update(STEP);
        EXPECT_EQ(world.liveParticles(WATER), 1);
        EXPECT_EQ(world.liveParticles(ACID), 0);

        // Two overlapping toadstools: the first converts, the second finds the slot empty.
        water = add(WATER, Vector2(0.5f, -0.5f));
        first->particleHasCollided(world.simulation, *water, 0, consumed);
        second.particleHasCollided(world.simulation, *water, 0, consumed);
        first->update(STEP);
        second.update(STEP);
        EXPECT_EQ(world.liveParticles(ACID), 1);
        // The newcomer at (9, 9) is still alive, so two waters became one water and one acid. A
        // second conversion of the same entry would upset these counts.
        EXPECT_EQ(world.liveParticles(WATER), 1);
    }

    TEST_F(ToadstoolTest, TheFirstConversionOfALevelAdvancesTheSoupAchievement)
    {
        PondleTest::TempDir dir;
        const std::string db = dir.file("save.db");
        // Progress starts at 48 and is carried from one level to the next: 49 after the first,
        // still 49 after the sandbox level, then 50, where the achievement completes. At 49 the
        // percentage is still 0, not 98.
        ASSERT_TRUE(ObjectTest::openAchievements(db, {{"ACH_MUSHROOM_SOUP", 48}}));
        Kelvane::AchievementManager* achievements = Kelvane::AchievementManager::getInstancePtr();
        const struct
        {
            bool sandbox;
            int conversions;
            int progress;
            float percent;
        } levels[] = {{false, 3, 49, 0.0f}, {true, 2, 49, 0.0f}, {false, 1, 50, 100.0f}};
        for (const auto& level : levels)
        {
            SCOPED_TRACE(level.progress);
            Pondle::GameSettings::currentLevelIsSandbox = level.sandbox;
            // Arming the flag again plays the start of a new level. The first conversion clears
            // it, which is why three conversions in the first level add only one.
            world.soupPending = true;
            Toadstool toadstool(Vector2::Zero, 0.0f, Vector2::One, &world.simulation);
            for (int i = 0; i < level.conversions; ++i)
            {
                // Each round needs a new drop, since the one before has already turned to acid.
                Pondle::FluidParticle* water = add(WATER, Vector2(0.1f * static_cast<float>(i), 0.0f));
                bool consumed = false;
                toadstool.particleHasCollided(world.simulation, *water, 0, consumed);
                toadstool.update(STEP);
            }
            // In a sandbox level the flag stays set and the stored progress does not move, so the
            // expected value is the sandbox setting itself.
            EXPECT_EQ(world.soupPending, level.sandbox) << "cleared once counted";
            EXPECT_EQ(PondleTest::queryText(db, "SELECT Progress FROM Achievements"), std::to_string(level.progress));
            EXPECT_EQ(achievements->getAchievement("ACH_MUSHROOM_SOUP")->percentComplete, level.percent);
        }
    }

    TEST_F(ToadstoolTest, WindDecayZonesLetEveryFluidThrough)
    {
        std::unique_ptr<Pondle::WindDecayZone> zone = boxed(new Pondle::WindDecayZone(Vector2::Zero, 0.0f, Vector2::One));
        zone->setProperties(ObjectTest::properties({{"DecayZoneShapeIndex", "2"}}));
        EXPECT_EQ(zone->mDecayZoneShapeIndex, 2);
        EXPECT_EQ(zone->mInteractiveType, Pondle::IT_WindDecayZone);
        std::vector<Pondle::FluidParticle*> particles;
        // The types stand 0.3 apart from x = -0.6, so type 8 would be at 1.8, still inside the box
        // that ends at 2.
        for (int type = 0; type < PondleConstants::FT_Count; ++type)
            particles.push_back(add(type, Vector2(0.3f * static_cast<float>(type) - 0.6f, 0.2f)));
        world.step(STEP, false);
        for (int type = 0; type < PondleConstants::FT_Count; ++type)
        {
            EXPECT_EQ(world.liveParticles(type), 1) << type;
            // The expected place is worked out again from the type, because the particle's own
            // position is what the zone might have changed.
            EXPECT_EQ(particles[static_cast<size_t>(type)]->mPosition, Vector2(0.3f * static_cast<float>(type) - 0.6f, 0.2f));
        }
    }
}
