// The object collision pass of every fixed step: the level objects are offered the fluid (LevelObjects); what they
// consume is deleted together at the end, with the effects that go with it.

#include <Pondle/World/World.h>

#include <cmath>
#include <cstdlib>

#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/ObjectSounds.h>
#include <Pondle/Interactive/ObjectWorld.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/World/LevelRandom.h>
#include <Pondle/World/LevelSeams.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const Vector2 EFFECT_SIZE(3.0f, 3.0f);
        const float VACUUM_SPRAY_SPREAD = 0.61086524f; // 35 degrees either way
        const float VACUUM_SPRAY_SPEED = 0.2f;

        // Whether a star seed that took `particle` shows acid: anything but its own and its ignored fluid, and
        // a cloud still holding water when the seed drinks acid.
        bool seedShowsAcid(const StarSeed& seed, FluidParticle& particle, int fluid)
        {
            if (fluid != seed.mAllowedFluid && fluid != seed.mIgnoredFluid)
                return true;
            ObjectWorld* world = ObjectWorld::current();
            return fluid == FT_Cloud && seed.mAllowedFluid == FT_AcidWater && world && world->cloudHoldsWater(particle);
        }
    }

    void World::_resolveObjectCollisions()
    {
        if (!mFluidSimulation)
            return;
        // What the objects take leaves with the pass; what others parked waits for the frame's deletion.
        const size_t parkedBefore = mParticleDeleteList.size();
        mLevelObjects.collideWithFluid(*mFluidSimulation, [this](const LevelObjects::Offer& offer) {
            if (offer.contaminated && mLevelSeams)
                mLevelSeams->spawnAcidContamination(mEffects.mSpraySet, offer.position, Vector2(3.5f, 3.5f));
            if (offer.consumed)
            {
                _consumedEffects(offer.object, offer.particle, offer.position, offer.fluid);
                addParticleToDeleteList(&offer.particle);
            }
            else if (offer.cloudAtVacuum)
                mWorldSounds.mCollisionSoundWanted = true;
        });
        while (mParticleDeleteList.size() > parkedBefore)
        {
            FluidParticle* last = mParticleDeleteList.back();
            mParticleDeleteList.pop_back();
            mFluidSimulation->removeParticle(*last);
        }
    }

    void World::_consumedEffects(InteractiveObject& object, FluidParticle& particle, const Vector2& p, int fluid)
    {
        LevelSeams* seams = mLevelSeams;
        switch (object.mInteractiveType)
        {
        case IT_Star:
            if (!seedShowsAcid(static_cast<const StarSeed&>(object), particle, fluid))
                return;
            for (int i = 0; i < ACID_STARKILL_PARTICLES; ++i)
            {
                const Vector2 at = p + LevelRandom::jitter(3.0f);
                if (!seams)
                    continue;
                seams->spawnAcidSmoke(mEffects.mSpraySet, at, 3.0f, 4.0f, EFFECT_SIZE);
                if (i % 2 == 0)
                    seams->spawnAcidCrackle(mEffects.mSpraySet, at, EFFECT_SIZE);
            }
            return;
        case IT_WindGenerator:
            if (fluid == FT_Water)
            {
                const float phi =
                    object.getLocalAngleZ() + LevelRandom::uniform(-VACUUM_SPRAY_SPREAD, VACUUM_SPRAY_SPREAD);
                for (int i = 0; i < 3 && seams; ++i)
                    seams->spawnVudadSpray(p, Vector2(std::cos(phi), std::sin(phi)) * VACUUM_SPRAY_SPEED);
            }
            mWorldSounds.mVacuumConsumeSoundWanted = true;
            return;
        case IT_Switch:
            if (fluid == FT_Water)
                for (int i = 0; i < VUDAD_SWITCH_PARTICLES; ++i)
                {
                    const Vector2 at = p + LevelRandom::jitter(3.0f);
                    if (seams)
                        seams->spawnVudadSpray(at, Vector2());
                }
            else if (fluid == FT_AcidWater)
                _switchKill(object, p);
            return;
        case IT_Plant:
            if (!seams)
                return;
            if (fluid == FT_Water)
                seams->spawnVudadSpray(p, Vector2());
            else if (fluid == FT_AcidWater)
            {
                seams->spawnAcidCrackle(mEffects.mSpraySet, p, EFFECT_SIZE);
                seams->spawnAcidSmoke(mEffects.mSmokeSet, p, 3.0f, 4.0f, EFFECT_SIZE);
            }
            return;
        default:
            return;
        }
    }

    void World::_switchKill(InteractiveObject& object, const Vector2& position)
    {
        const std::set<InteractiveObject*> connected = static_cast<Switch&>(object).mConnectedObjects;
        for (int i = 0; i < ACID_SWITCHKILL_PARTICLES; ++i)
        {
            const Vector2 offset = LevelRandom::jitter(3.0f);
            if (!mLevelSeams)
                continue;
            mLevelSeams->spawnAcidSmoke(mEffects.mSmokeSet, position + offset, 3.0f, 4.0f, EFFECT_SIZE);
            for (InteractiveObject* driven : connected)
            {
                const Vector2 at = driven->getLocalPosition2D() + offset;
                mLevelSeams->spawnAcidSmoke(mEffects.mSmokeSet, at, 3.0f, 4.0f, EFFECT_SIZE);
                if (i % 2 == 0)
                    mLevelSeams->spawnAcidCrackle(mEffects.mSpraySet, at, EFFECT_SIZE);
            }
            if (i % 2 == 0)
                mLevelSeams->spawnAcidCrackle(mEffects.mSpraySet, position + offset, EFFECT_SIZE);
        }
        ObjectSounds::playOnce(102);
        ObjectSounds::playOnce(50);
    }
}
