/*
 * Converts water to acid water in two stages. particleHasCollided notes the slot and position of
 * each water particle it meets, and update later looks the slots up again and changes those that
 * still match. The two pending lists are parallel, so they are filled and cleared together.
 */
#include <Pondle/Interactive/Toadstool.h>

#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidParticleSet.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/ObjectAchievements.h>
#include <Pondle/Interactive/ObjectWorld.h>

using Kelvane::Vector2;

namespace Pondle
{
    // The simulation may be null. particleHasCollided then marks nothing, the pending list stays
    // empty, and update returns before it would use the pointer.
    Toadstool::Toadstool(const Vector2& position, float angle, const Vector2& scale, FluidSimulation* simulation)
        : InteractiveObject(position, angle, scale, true, false), mFluidSimulation(simulation), mJustConverted(false)
    {
        mInteractiveType = IT_Toadstool;
    }

    Toadstool::Toadstool(const Vector2& position, float angle, const Vector2& scale)
        : Toadstool(position, angle, scale, nullptr)
    {
    }

    void Toadstool::particleHasCollided(FluidSimulation&, FluidParticle& particle, int, bool& consumed)
    {
        consumed = false;
        if (particle.mFluidType != PondleConstants::FT_Water || !mFluidSimulation)
            return;
        mPendingParticles.push_back(particle.mId);
        mPendingPositions.push_back(particle.mPosition);
        // Set when a particle is marked, so it can be true before update has converted anything,
        // or when the particle is later skipped.
        mJustConverted = true;
        ObjectWorld* world = ObjectWorld::current();
        // In a sandbox level the pending flag is left set, because the return comes before it is
        // cleared.
        if (!world || !world->toadstoolAchievementPending() || GameSettings::currentLevelIsSandbox)
            return;
        ObjectAchievements::advance(PondleConstants::AchievementNames[PondleConstants::AN_MushroomSoup],
                                    PondleConstants::MIN_REQUIRED_VUDAD_CONVERSIONS_FOR_SOUP_ACH);
        // Clearing the flag keeps later contacts from advancing the achievement again while it
        // stays cleared.
        world->clearToadstoolAchievementPending();
    }

    void Toadstool::update(float dt)
    {
        InteractiveObject::update(dt);
        if (mPendingParticles.empty())
            return;
        FluidParticleSet& water = mFluidSimulation->getParticlesForFluid(PondleConstants::FT_Water);
        for (size_t i = 0; i < mPendingParticles.size(); ++i)
        {
            const int slot = mPendingParticles[i];
            // A remembered slot is only a number, so it is checked against the set as it is now
            // before being used.
            if (slot < 0 || slot > water.mHighestIndex || slot >= static_cast<int>(water.mParticles.size()))
                continue;
            FluidParticle& particle = water.at(slot);
            // Another owner (a drain, another toadstool) may have taken it since it was marked.
            if (!particle.mAlive || particle.mPendingDelete || particle.mFluidType != PondleConstants::FT_Water ||
                particle.mPosition != mPendingPositions[i])
                continue;
            mFluidSimulation->changeParticleToFluidType(particle, PondleConstants::FT_AcidWater);
        }
        // Skipped entries are dropped too; a particle still in contact is marked afresh by its
        // next collision.
        mPendingParticles.clear();
        mPendingPositions.clear();
    }
}
