/*
 * Places single fluid particles, or a whole pour of them, in small drawn levels and checks where
 * the collision pass leaves them. A level is loaded to its end first; then a particle is added,
 * resolve() is called directly, and the position, speed or life flag is read back through the
 * reference that was kept. The pouring test runs whole world steps instead. Temperature contacts
 * arrive through a handler and are collected in order, so the ice test can count them.
 */
#include <gtest/gtest.h>

#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <GLTestFixture.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>

#include "WorldTestSupport.h"

using Kelvane::Vector2;
using Pondle::FluidParticle;
using Pondle::GridCell;
using Pondle::World;
using TemperatureContact = Pondle::FluidReactions::TemperatureContact;
using namespace PondleConstants;
using namespace WorldTest;

namespace
{
    // A level loaded to its end (collision segments built), with its particles removed.
    class CollisionLevel : public DrawnLevel
    {
    public:
        explicit CollisionLevel(const std::vector<std::string>& rows) : DrawnLevel(rows)
        {
            world.loadLevelPart2();
            // The handler is bound to this very object, so a CollisionLevel has to stay where it
            // was built for as long as its world runs.
            world.fluidReactions().setTemperatureHandler(Kelvane::CreateMemberCallbackPtr(*this, &CollisionLevel::contact));
        }

        // The velocity is given per step. It is stored twice and both must agree: as the gap to
        // the previous position, and times 60 in mVelocity, so (0.2, -0.5) becomes (12, -30)
        // there.
        FluidParticle& add(int type, const Vector2& position, const Vector2& velocity = Vector2())
        {
            Pondle::FluidSimulation& sim = *world.getFluidSimulation();
            FluidParticle* particle = sim.addParticle(type, sim.getDescription(type).mMass, position, 0.0f);
            EXPECT_NE(particle, nullptr);
            particle->mPreviousPosition = position - velocity;
            particle->mVelocity = velocity * 60.0f;
            // The whole trail starts at the new position, so no point of it lies elsewhere.
            for (Vector2& h : particle->mTrail)
                h = position;
            return *particle;
        }
        int count(int type) { return world.getFluidSimulation()->getParticlesForFluid(type).mCount; }
        // Copies the contact, so the record does not depend on the caller's object after the
        // callback returns.
        void contact(void* parameters) { contacts.push_back(*static_cast<TemperatureContact*>(parameters)); }

        std::vector<TemperatureContact> contacts;
    };

    // Rock at the bottom and up both sides, one cell thick; the grid border keeps it from eroding.
    std::vector<std::string> basin(int width, int height)
    {
        // Needs a width of at least 2 and a height of at least 1. basin(30, 8) gives seven rows of
        // rock, 28 open cells and rock, then a solid bottom row.
        std::vector<std::string> rows(static_cast<size_t>(height), "r" + std::string(static_cast<size_t>(width - 2), '.') + "r");
        rows.back() = std::string(static_cast<size_t>(width), 'r');
        return rows;
    }

    class WorldParticleCollisionsFixture : public PondleTest::GLTestFixture
    {
    };
}

TEST_F(WorldParticleCollisionsFixture, ABounceKeepsTheTangentAndAFifthOfTheSpeedIntoTheSurface)
{
    struct BounceCase
    {
        const char* name;
        Vector2 velocity; // per step
        // The speed per step expected after the pass. Falling at -0.5 comes back as +0.1, a fifth
        // of it reversed, while a particle already rising keeps its 0.3.
        Vector2 after;
    };
    // The floor's top lies at y = -3 (8 rows of 1 centred on 0, the last of them rock), flat in the middle where
    // the cuts of its corners do not reach; particles at y = -3.05.
    const BounceCase cases[] = {
        {"falling", Vector2(0.2f, -0.5f), Vector2(0.2f, 0.1f)},
        {"rising out of it", Vector2(0.2f, 0.3f), Vector2(0.2f, 0.3f)},
    };
    for (const BounceCase& c : cases)
    {
        CollisionLevel level(basin(30, 8));
        // Starts 0.05 below the floor's top, so the pass has to push it out in both cases,
        // whichever way it moves.
        FluidParticle& drop = level.add(FT_Water, Vector2(0.0f, -3.05f), c.velocity);
        level.world.particleCollisions().resolve();
        EXPECT_NEAR(drop.mPosition.y, -2.9f, 1e-5f) << c.name << ": put on the surface plus the collision radius";
        // Measures the speed as the gap between the two positions, which the pass must therefore
        // adjust together when it moves the particle.
        const Vector2 v = drop.mPosition - drop.mPreviousPosition;
        EXPECT_NEAR(v.x, c.after.x, 1e-5f) << c.name;
        EXPECT_NEAR(v.y, c.after.y, 1e-5f) << c.name;
    }
}

TEST_F(WorldParticleCollisionsFixture, PouredWaterRestsOnTheTerrainAndNeverTunnelsThroughIt)
{
    // Walls to the top of the level, which the splash does not reach; drops 1.5 apart, looser than at rest.
    CollisionLevel level(basin(30, 50));
    // Twelve columns from x = -9 to 7.5 and ten rows from y = -10 to 3.5, all inside the basin's
    // open part, which spans x = -14 to 14.
    for (int i = 0; i < 120; ++i)
        level.add(FT_Water, Vector2(-9.0f + 1.5f * static_cast<float>(i % 12), -10.0f + 1.5f * static_cast<float>(i / 12)));
    const int poured = level.count(FT_Water);
    for (int step = 0; step < 600; ++step)
        level.world.update(PhysicsUpdateRate);
    EXPECT_EQ(level.count(FT_Water), poured) << "nothing left through the one-cell walls";
    Pondle::FluidParticleSet& water = level.world.getFluidSimulation()->getParticlesForFluid(FT_Water);
    float lowest = 1e9f;
    float highest = -1e9f;
    // mHighestIndex is itself a valid slot, and slots below it may be dead, hence the inclusive
    // bound and the check for life.
    for (int i = 0; i <= water.mHighestIndex; ++i)
    {
        const FluidParticle& p = water.at(i);
        if (!p.mAlive)
            continue;
        const GridCell cell = level.world.getGrid()->getCellForPos(p.mPosition);
        // Only filled cells are ruled out. The surface runs through edge cells, so a resting drop
        // may well be in one.
        EXPECT_NE(level.grid().at(cell).collisionStatus, Pondle::CS_Filled) << "inside rock at " << cell.x << ", " << cell.y;
        lowest = std::min(lowest, p.mPosition.y);
        highest = std::max(highest, p.mPosition.y);
    }
    EXPECT_GE(lowest, -24.0f) << "on the floor, whose top is at -24";
    EXPECT_LT(highest, -13.0f) << "fallen from -10 and above into a pool on the floor";
}

TEST_F(WorldParticleCollisionsFixture, ParticlesLeavingTheLevelGoWithASprayButNotOverTheTop)
{
    struct ExitCase
    {
        const char* name;
        int type;
        Vector2 position;
        bool removed;
    };
    // The level is 10 by 8 cells centred on the origin, so it spans x = -5 to 5 and y = -4 to 4.
    // Each position lies one unit outside.
    const ExitCase cases[] = {
        {"water beyond the right side", FT_Water, Vector2(6.0f, 0.0f), true},
        {"steam beyond the left side", FT_Steam, Vector2(-6.0f, 0.0f), true},
        {"acid below the bottom", FT_AcidWater, Vector2(0.0f, -5.0f), true},
        {"water above the top of a normal level", FT_Water, Vector2(0.0f, 5.0f), false},
        {"a cloud beyond the side: clouds are not bounded here", FT_Cloud, Vector2(6.0f, 0.0f), false},
    };
    for (const ExitCase& c : cases)
    {
        // There is no terrain at all, so only the level's bounds can decide what happens to the
        // particle.
        CollisionLevel level(std::vector<std::string>(8, std::string(10, '.')));
        FluidParticle& particle = level.add(c.type, c.position);
        level.world.particleCollisions().resolve();
        EXPECT_EQ(!particle.mAlive, c.removed) << c.name;
    }
}

TEST_F(WorldParticleCollisionsFixture, SlowSteamAndWaterOnIceCoolTheirPool)
{
    // The ice's top lies at y = -0.5.
    CollisionLevel level({"..........", "..........", "..........", "iiiiiiiiii", "iiiiiiiiii"});
    FluidParticle& steam = level.add(FT_Steam, Vector2(0.0f, -0.55f), Vector2(0.0f, -0.01f));
    level.world.particleCollisions().resolve();
    ASSERT_EQ(level.contacts.size(), 1u);
    EXPECT_EQ(level.contacts[0].particle, &steam);
    EXPECT_EQ(level.contacts[0].change, 1);
    EXPECT_TRUE(level.contacts[0].changesPool) << "steam on ice turns at once";

    // The steam and its contact go first, otherwise the loop below would see a pool change at once
    // and never run.
    level.contacts.clear();
    level.world.getFluidSimulation()->removeParticle(steam);
    FluidParticle& water = level.add(FT_Water, Vector2(0.0f, -0.55f), Vector2(0.0f, -0.01f));
    int contactsToFreeze = 0;
    while (level.contacts.empty() || !level.contacts.back().changesPool)
    {
        // Puts the drop back into the ice at rest, because the pass moves it out to the surface.
        // Without this the following passes might make no contact.
        water.mPosition = water.mPreviousPosition = Vector2(0.0f, -0.55f);
        level.world.particleCollisions().resolve();
        // Ends the test if the drop never freezes, instead of looping for good.
        ASSERT_LT(++contactsToFreeze, 100);
    }
    // 20 contacts of 0.2 add up to the 4 degrees.
    EXPECT_EQ(contactsToFreeze, 20) << "water cools by 0.2 a contact down to -4";

    FluidParticle& fast = level.add(FT_Water, Vector2(2.0f, -0.55f), Vector2(0.0f, -0.2f));
    level.contacts.clear();
    level.world.particleCollisions().resolve();
    // The slow drop is still in the level and may add contacts of its own, so the list is searched
    // for the fast one instead of being expected empty.
    for (const TemperatureContact& contact : level.contacts)
        EXPECT_NE(contact.particle, &fast) << "a fast drop is neither cooled nor heated";
}
