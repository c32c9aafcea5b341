// The acid effects of a burning water meter: crackles that fall and smoke that drifts, spawned into a particle set
// the caller owns and drawn with the world's effect textures.

#include <Pondle/World/World.h>

#include <cmath>
#include <cstdlib>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>

namespace Pondle
{
    namespace
    {
        // Places in the world's effect texture list.
        const int ACID_SMOKE_FIRST_TEXTURE = 57;
        const int ACID_SMOKE_TEXTURES = 3;
        const int ACID_CRACKLE_TEXTURE = 60;

        // Both ends can come up: the remainder runs from 0 to 10000, so the result goes from 0.0
        // to 1.0 in steps of 0.0001.
        float randomUnit() { return static_cast<float>(std::rand() % 10001) / 10000.0f; }

        // Fills in what crackles and smoke have in common; size, lifetime, angle, texture and flag
        // are left to the caller. A null result means the set had no particle to give, and both
        // callers then stop before drawing a random number.
        Kelvane::Particle* spawn(Kelvane::ParticleSet& set, const Kelvane::Vector2& position)
        {
            const int index = set.takeParticle();
            if (index < 0)
                return nullptr;
            Kelvane::Particle& particle = set.mParticles[static_cast<size_t>(index)];
            particle.mPosition = position;
            particle.mPreviousPosition = position;
            particle.mAcceleration = Kelvane::Vector2(0.0f, 0.0f);
            particle.mMass = 1.0f;
            particle.mInverseMass = 1.0f;
            particle.mAlphaFactor = 1.0f;
            particle.mDrawOffset = Kelvane::Vector2(0.0f, 0.0f);
            return &particle;
        }
    }

    void World::spawnAcidCrackle(Kelvane::ParticleSet& set, const Kelvane::Vector2& position,
                                 const Kelvane::Vector2& size)
    {
        Kelvane::Particle* particle = spawn(set, position);
        if (!particle)
            return;
        // The previous position is put 0.5 to 1.5 units behind the particle, so the gap between
        // the two is its starting motion. With direction 0 and speed 1 it lies one unit to the
        // left, which makes the step (+1, 0).
        const float direction = randomUnit() * Kelvane::MathConstants::TWO_PI;
        const float speed = 0.5f + randomUnit();
        particle->mPreviousPosition =
            position - Kelvane::Vector2(std::cos(direction) * speed, std::sin(direction) * speed);
        // Start and target size are equal, so a crackle has nothing to grow to, unlike smoke.
        particle->mSize = particle->mStartSize = particle->mGrowToSize = size;
        particle->mAngle = randomUnit() * 360.0f;
        particle->mOmega = (randomUnit() - 0.5f) * 20.0f;
        particle->mLifetime = particle->mTotalLifetime = 1.0f + randomUnit();
        particle->mTextureIndex = ACID_CRACKLE_TEXTURE;
        particle->mUserFlag = true;
    }

    void World::spawnAcidSmoke(Kelvane::ParticleSet& set, const Kelvane::Vector2& position, float minLifetime,
                               float maxLifetime, const Kelvane::Vector2& size, bool)
    {
        Kelvane::Particle* particle = spawn(set, position);
        if (!particle)
            return;
        particle->mPreviousPosition =
            position - Kelvane::Vector2((randomUnit() - 0.5f) * 0.4f, (randomUnit() - 0.5f) * 0.4f);
        const float scale = 0.75f + 0.5f * randomUnit();
        // One scale from 0.75 to 1.25 serves both sizes, so a puff's target is 1.5 times its own
        // start: a size of 10 at scale 1 goes from 10 to 15.
        particle->mSize = particle->mStartSize = size * scale;
        particle->mGrowToSize = size * (scale * 1.5f);
        particle->mAngle = randomUnit() * 360.0f;
        particle->mLifetime = particle->mTotalLifetime = minLifetime + (maxLifetime - minLifetime) * randomUnit();
        particle->mFadeOutTime = 0.5f;
        // Picks 57, 58 or 59, which stops just short of the crackle's texture at 60.
        particle->mTextureIndex = ACID_SMOKE_FIRST_TEXTURE + std::rand() % ACID_SMOKE_TEXTURES;
        particle->mUserFlag = false;
    }
}
