/*
 * Keeps a pool of particles addressed by index, and moves, ages and draws the live ones. A free
 * list hands out dead slots, while mHighestIndex bounds the update and draw loops so that they
 * skip the unused tail of the pool. Updating returns expired slots to the list and then runs an
 * optional callback. Drawing derives tint and size from the remaining lifetime and queues quads on
 * a batch that must already be started.
 */
#include <Kelvane/Graphics/Particles/ParticleSet.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/Assert.h>

namespace Kelvane
{
    namespace
    {
        const float SET_DEGREES_TO_RADIANS = 0.017453292f;

        // A channel value truncated and held to 0..255; anything that is not a positive number gives 0.
        int particleChannel(float v)
        {
            if (!(v > 0.0f))
                return 0;
            if (v > 255.0f)
                return 255;
            return static_cast<int>(v);
        }

        // trunc(factor x channel) kept to its low eight bits, as endless particles are tinted.
        unsigned char particleWrappedChannel(float factor, unsigned char channel)
        {
            float v = factor * static_cast<float>(channel);
            // Only absurd factors leave the int range; hold them inside it rather than convert out of range.
            v = std::max(-1.0e9f, std::min(v, 1.0e9f));
            // The mask wraps instead of saturating: factor 1.5 on channel 200 gives 300, which
            // becomes 44.
            return static_cast<unsigned char>(static_cast<int>(v) & 0xFF);
        }
    }

    BaseParticle::~BaseParticle() = default;
    Particle::~Particle() = default;

    ParticleSet::ParticleSet(unsigned n)
        : mParticles(n), mHighestIndex(-1), mLiveCount(0), mPoolSize(static_cast<int>(n)), mRotationDamping(1.0f)
    {
        for (unsigned i = 0; i < n; ++i)
            mFreeList.push_back(static_cast<int>(i));
    }

    void ParticleSet::initParticles(unsigned n)
    {
        // On an empty set this is exactly "n new particles, free list 0 .. n - 1". On a used one, adding indices
        // in front would shift live particles and list free indices twice, so the pool starts over instead.
        mParticles.assign(n, Particle());
        mFreeList.clear();
        for (unsigned i = 0; i < n; ++i)
            mFreeList.push_back(static_cast<int>(i));
        mHighestIndex = -1;
        mLiveCount = 0;
        mPoolSize = static_cast<int>(n);
    }

    // Returns -1 when the pool is used up. Only mAlive is set here, so a reused slot still holds
    // its former position and lifetime until the caller sets them.
    int ParticleSet::takeParticle()
    {
        if (mFreeList.empty())
            return -1;
        const int i = mFreeList.front();
        mFreeList.pop_front();
        mParticles[static_cast<size_t>(i)].mAlive = true;
        ++mLiveCount;
        mHighestIndex = std::max(mHighestIndex, i);
        return i;
    }

    // Removing a dead particle does nothing, which keeps its index from entering the free list
    // twice. The freed slot goes to the front and is the next one taken.
    void ParticleSet::removeParticle(int i)
    {
        KELVANE_ASSERT_MSG(i >= 0 && static_cast<size_t>(i) < mParticles.size(), "particle index out of range");
        Particle& particle = mParticles[static_cast<size_t>(i)];
        if (!particle.mAlive)
            return;
        particle.mAlive = false;
        --mLiveCount;
        mFreeList.push_front(i);
        // The bound drops to the next live index: with 0, 2 and 5 alive, removing 5 walks past 4
        // and 3 to 2. It stops at 0 even if that slot is dead, so the loops still need their
        // mAlive test.
        if (i != 0 && i == mHighestIndex)
        {
            int j = i - 1;
            while (j > 0 && !mParticles[static_cast<size_t>(j)].mAlive)
                --j;
            mHighestIndex = j;
        }
    }

    void ParticleSet::updateParticles(float dt)
    {
        const float keep = 1.0f - mIntegrator.mFriction;
        for (int i = 0; i <= mHighestIndex; ++i)
        {
            Particle& p = mParticles[static_cast<size_t>(i)];
            if (!p.mAlive)
                continue;
            // Only a positive lifetime counts down; the -1 of an endless particle stays exact, as
            // the comparison in drawParticles needs.
            if (p.mLifetime > 0.0f)
            {
                p.mLifetime -= dt;
                if (p.mLifetime <= 0.0f)
                {
                    // Removal may lower mHighestIndex, which the loop condition reads afresh; the
                    // vector is not resized, so p stays valid.
                    removeParticle(i);
                    continue;
                }
            }
            if (p.mOmega != 0.0f)
            {
                p.mOmega *= mRotationDamping;
                p.mAngle += p.mOmega;
            }
            p.mAcceleration *= p.mInverseMass;

            const Vector2 old = p.mPosition;
            // Verlet step: the last two positions imply the speed, and mVelocity is only an output
            // here. From position 10, previous 8, friction 0.1, acceleration 100 and dt 0.1, the
            // particle goes to 10 + 1.8 + 1 = 12.8 and mVelocity becomes 28.
            p.mPosition += (p.mPosition - p.mPreviousPosition) * keep;
            p.mPreviousPosition = old;
            p.mPosition += p.mAcceleration * (dt * dt);
            // A paused frame (dt 0) has no velocity to measure; the last one stands.
            if (dt != 0.0f)
                p.mVelocity = (p.mPosition - p.mPreviousPosition) / dt;
            // Acceleration lasts for one update; a steady pull has to be set again before each
            // call.
            p.mAcceleration = Vector2(0.0f, 0.0f);
        }
        if (mUpdateCallback)
        {
            UpdateCallbackParameters params{this};
            mUpdateCallback->invoke(&params);
        }
    }

    Color ParticleSet::_getParticleColor(const Particle* particle, const Color& colour) const
    {
        const float age = particle->mTotalLifetime - particle->mLifetime;
        // A fade-in time of 0 gives infinity for a positive age, which skips the fade-in, and NaN
        // at age 0, which the negated test below turns into 0.
        float h = age / particle->mFadeInTime;
        if (h >= 1.0f)
        {
            if (particle->mFadeOutTime == 0.0f)
                return colour;
            // Lifetime left over the fade-out time: above 255 the channels saturate until the last seconds.
            const float left = particle->mLifetime;
            const float fade = particle->mFadeOutTime;
            auto channel = [&](unsigned char c) {
                const int tinted = particleChannel(static_cast<float>(c) * particle->mAlphaFactor);
                return particleChannel(static_cast<float>(tinted) * left / fade);
            };
            return Color(channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a));
        }
        if (!(h > 0.0f))
            h = 0.0f;
        auto channel = [&](unsigned char c) {
            const int faded = particleChannel(static_cast<float>(c) * h);
            return particleChannel(static_cast<float>(faded) * particle->mAlphaFactor);
        };
        return Color(channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a));
    }

    // The size runs from mStartSize to mSize until mApexStart, holds until mApexEnd, then runs to
    // mGrowToSize by the end of life. With a lifetime of 4 and an apex from 1 to 3, t is 0.5 at
    // age 0.5 and again at age 3.5, before any easing.
    Vector2 ParticleSet::getParticleSize(int i) const
    {
        KELVANE_ASSERT_MSG(i >= 0 && static_cast<size_t>(i) < mParticles.size(), "particle index out of range");
        const Particle& p = mParticles[static_cast<size_t>(i)];
        const float age = p.mTotalLifetime - p.mLifetime;
        if (age < p.mApexStart)
        {
            float t = age / p.mApexStart;
            if (p.mEaseIntoApex)
                t = std::sin(t * MathConstants::HALF_PI);
            return p.mStartSize + (p.mSize - p.mStartSize) * t;
        }
        if (age < p.mApexEnd)
            return p.mSize;
        // A life that ends at the apex end leaves no time to grow over: the particle is at its grow-to size.
        const float span = p.mTotalLifetime - p.mApexEnd;
        float t = span > 0.0f ? (age - p.mApexEnd) / span : 1.0f;
        if (p.mEaseOutOfApex)
            t = 1.0f - std::cos(t * MathConstants::HALF_PI);
        return p.mSize + (p.mGrowToSize - p.mSize) * t;
    }

    void ParticleSet::drawParticles(SpriteBatch& batch, const std::vector<SharedPtr<Texture>>& textures,
                                    const Color& colour, int layer)
    {
        for (int i = 0; i <= mHighestIndex; ++i)
        {
            const Particle& p = mParticles[static_cast<size_t>(i)];
            if (!p.mAlive)
                continue;
            if (p.mTextureIndex < 0 || static_cast<size_t>(p.mTextureIndex) >= textures.size())
                continue;
            Color tint;
            Vector2 size;
            // An endless particle has no age to fade or grow by, so it keeps mSize.
            if (p.mLifetime != -1.0f)
            {
                tint = _getParticleColor(&p, colour);
                size = getParticleSize(i);
            }
            else
            {
                tint.r = particleWrappedChannel(p.mAlphaFactor, colour.r);
                tint.g = particleWrappedChannel(p.mAlphaFactor, colour.g);
                tint.b = particleWrappedChannel(p.mAlphaFactor, colour.b);
                tint.a = particleWrappedChannel(p.mAlphaFactor, colour.a);
                size = p.mSize;
            }
            const float a = p.mAngle * SET_DEGREES_TO_RADIANS;
            const float c = std::cos(a), s = std::sin(a);
            const Vector2& o = p.mDrawOffset;
            // The offset turns with the particle: (10, 0) at 90 degrees becomes (0, 10).
            const Vector2 centre = p.mPosition + Vector2(c * o.x - s * o.y, s * o.x + c * o.y);
            batch.drawQuad(layer, textures[static_cast<size_t>(p.mTextureIndex)], centre, a, size, tint,
                           VCBM_MODULATE);
        }
    }
}
