/*
 * Manages a fixed pool of particles and moves them by Verlet integration, where the velocity is
 * the step from mPreviousPosition to mPosition. Flocking and curling therefore turn a particle by
 * rewriting mPreviousPosition, and the next integration carries the new direction on.
 * updateParticles ages, flocks and integrates; updateWindParticles calls it and then applies sway,
 * trail, curl and fade. Loops run up to mHighestIndex and skip dead slots, so that index must stay
 * at or above every live slot.
 */
#include <Pondle/World/WindParticleSet.h>

#include <cmath>

#include <Kelvane/Core/MathConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/World/WindMath.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace WindMath;

    namespace
    {
        // Neighbours within this distance steer a turning particle; closer than SEPARATION they push it away.
        constexpr float FLOCK_RADIUS_SQUARED = 12.25f;
        constexpr float SEPARATION_RADIUS_SQUARED = 4.0f;
        constexpr float SEPARATION_STEP = 0.05f;
    }

    WindParticleSet::WindParticleSet(unsigned count, World* world)
        : mParticles(count), mCapacity(static_cast<int>(count)), mWorld(world)
    {
        for (unsigned i = 0; i < count; ++i)
            mFreeList.push_back(static_cast<int>(i));
    }

    WindParticleSet::~WindParticleSet() = default;

    // Only the alive flag and the counters change here; the slot keeps the values of its last use,
    // which the caller has to overwrite.
    int WindParticleSet::takeParticle()
    {
        if (mFreeList.empty())
            return -1;
        const int index = mFreeList.front();
        mFreeList.pop_front();
        at(index).mAlive = true;
        ++mLiveCount;
        if (index > mHighestIndex)
            mHighestIndex = index;
        return index;
    }

    void WindParticleSet::removeParticle(int index)
    {
        WindParticle& p = at(index);
        if (!p.mAlive)
            return;
        p.mAlive = false;
        --mLiveCount;
        mFreeList.push_front(index);
        // With slots 0, 3 and 5 alive, removing 5 walks down to 3. The index rests at 0 even when
        // slot 0 is dead, so loops must still test mAlive.
        if (index != 0 && index == mHighestIndex)
        {
            int highest = index - 1;
            while (highest > 0 && !at(highest).mAlive)
                --highest;
            mHighestIndex = highest;
        }
    }

    void WindParticleSet::_separate(WindParticle& p, const WindParticle& q, const Vector2& step)
    {
        // Both points shift by the same amount, so the step and with it the speed stay as they
        // were. For p against itself unit returns the zero vector and nothing moves.
        const Vector2 np = p.mPosition - unit(q.mPosition - p.mPosition) * SEPARATION_STEP;
        const Vector2 nprev = np - step;
        IndexGrid<World::MaterialInfo>* materials = mWorld ? mWorld->getMaterialGrid() : nullptr;
        // Separation never pushes a particle into terrain.
        if (materials && (mWorld->getMaterialForPosition(*materials, np) != PondleConstants::MT_Empty ||
                          mWorld->getMaterialForPosition(*materials, nprev) != PondleConstants::MT_Empty))
            return;
        p.mPosition = np;
        p.mPreviousPosition = nprev;
    }

    void WindParticleSet::_flock(WindParticle& p)
    {
        // Every live particle is visited in slot order (p itself included), as positions change on the way.
        const Vector2 v = p.mPosition - p.mPreviousPosition;
        bool turned = p.mTurned;
        Vector2 sum = v;
        float n = 1.0f;
        for (int j = 0; j <= mHighestIndex; ++j)
        {
            const WindParticle& q = at(j);
            if (!q.mAlive || q.mDying || (!p.mOwner && q.mOwner))
                continue;
            // Read before the distance test: one steered particle anywhere among those not skipped
            // is enough for p to align.
            turned = turned || q.mTurned;
            const float t = (q.mPosition - p.mPosition).lengthSquared();
            if (t >= FLOCK_RADIUS_SQUARED)
                continue;
            n += 1.0f;
            sum += q.mPosition - q.mPreviousPosition;
            if (t < SEPARATION_RADIUS_SQUARED)
                _separate(p, q, v);
        }
        if (!turned || p.mDying)
            return;
        // p counts twice, as the start value and as its own neighbour: with one neighbour of step
        // w the mean is (2v + w) / 3. Its unit vector is added to the raw step, so slow particles
        // follow the flock more; the length of v is kept.
        const Vector2 a = unit(sum / n);
        const Vector2 h = unit(v + a);
        p.mPreviousPosition = p.mPosition - h * v.length();
    }

    void WindParticleSet::updateParticles(float dt)
    {
        const float keep = 1.0f - mIntegrator.mFriction;
        for (int i = 0; i <= mHighestIndex; ++i)
        {
            WindParticle& p = at(i);
            if (!p.mAlive)
                continue;
            // Zero or a negative lifetime means no ageing; only a positive one counts down to
            // removal.
            if (p.mLifetime > 0.0f)
            {
                p.mLifetime -= dt;
                if (p.mLifetime <= 0.0f)
                {
                    removeParticle(i);
                    continue;
                }
            }
            if (!GameSettings::currentLevelIsBonus)
                _flock(p);
            if (p.mOmega != 0.0f)
            {
                p.mOmega *= mRotationDamping;
                p.mAngle += p.mOmega;
            }
            p.mAcceleration *= p.mInverseMass;
            const Vector2 old = p.mPosition;
            const Vector2 next = p.mPosition + (p.mPosition - p.mPreviousPosition) * keep + p.mAcceleration * (dt * dt);
            p.mPreviousPosition = old;
            p.mPosition = next;
            if (dt != 0.0f)
                p.mVelocity = (next - old) / dt;
            p.mAcceleration = Vector2(0.0f, 0.0f);
        }
        // Cleared only after the whole pass, since _flock reads the flags of other slots.
        for (int i = 0; i <= mHighestIndex; ++i)
            at(i).mTurned = false;
        if (mUpdateCallback)
        {
            UpdateCallbackParameters parameters{this};
            mUpdateCallback->invoke(&parameters);
        }
    }

    void WindParticleSet::updateWindParticles(float dt)
    {
        updateParticles(dt);
        if (mLiveCount == 0)
            return;
        for (int i = 0; i <= mHighestIndex; ++i)
        {
            WindParticle& p = at(i);
            if (!p.mAlive)
                continue;
            const float s = speedOf(p.mPosition, p.mPreviousPosition);
            const Vector2 u = unit(p.mPosition - p.mPreviousPosition);

            // Slow particles sway wider: with amplitude 1 a step of 0.2 gives 0.8, one of 0.1
            // gives 1 and one of 0.05 gives 1.5.
            float sway = 0.0f;
            if (!p.mCurling || p.mSlowCurl)
                sway = std::sin(p.mSwayPhase * 0.5f + p.mDistance * 0.05f * p.mSwayFrequency * Kelvane::MathConstants::PI) *
                       clampTo(0.1f / s * p.mSwayAmplitude, 0.8f, 1.5f);
            p.mHead = p.mPosition + Vector2(-u.y, u.x) * sway;

            // Read before the shift, so the distance covers the movement since the last frame,
            // fixed steps included. Copying runs from the back so that no entry is overwritten
            // before it moves on.
            const Vector2 newest = p.mOldPositions.front().position;
            for (size_t k = p.mOldPositions.size() - 1; k > 0; --k)
                p.mOldPositions[k] = p.mOldPositions[k - 1];
            p.mDistance += FastMath::quickSqrt((p.mPosition - newest).lengthSquared());
            p.mOldPositions.front() = WindParticle::PrevPosition{p.mPosition, p.mHead};

            if (p.mStartCurl)
            {
                const float w = p.mSlowCurl ? clampTo(s * 0.07f, 0.022f, 0.12f) : 0.2f;
                p.mCurlRate = p.mCurlSide == 0 ? -w : (p.mCurlSide == 2 ? w : 0.0f);
                p.mStartCurl = false;
                p.mCurling = true;
            }
            if (p.mCurling)
            {
                // At a step of 0.325 rho is 0.5: a fast curl keeps its rate and its alpha is
                // multiplied by 0.9225. Below that step it tightens, above it unwinds; a slow curl
                // tightens by 10 percent a frame at any speed.
                const float rho = speedRamp(s);
                float fade;
                if (p.mSlowCurl)
                {
                    p.mCurlRate *= 1.1f;
                    fade = 0.95f - 0.25f * rho;
                }
                else
                {
                    p.mCurlRate *= 1.1f - 0.2f * rho;
                    fade = 0.965f - 0.085f * rho;
                }
                p.mAlpha *= fade;
            }
            const Vector2 d = p.mPosition - p.mPreviousPosition;
            const float c = std::cos(p.mCurlRate);
            const float sn = std::sin(p.mCurlRate);
            p.mPreviousPosition = p.mPosition - Vector2(d.x * c - d.y * sn, d.x * sn + d.y * c);
        }
    }
}
