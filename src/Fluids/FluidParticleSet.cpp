/*
 * Keeps a fixed pool of particle slots and moves the live ones with a damped Verlet step. Adding
 * takes an index from the back of mFreeList and removing pushes it back there, so the slot freed
 * last is the next one used. mHighestIndex bounds the scans, and mAlive tells the gaps among the
 * slots. initParticles must run first, since the free list is empty until then and adding returns
 * null.
 */
#include <Pondle/Fluids/FluidParticleSet.h>

#include <Kelvane/Containers/Callback.h>

namespace Pondle
{
    using Kelvane::Vector2;

    FluidParticleSet::FluidParticleSet() = default;

    void FluidParticleSet::initParticles(unsigned n)
    {
        mParticles.assign(n, FluidParticle());
        mFreeList.clear();
        mFreeList.reserve(n);
        // Pushed in reverse because slots are taken from the back: for n = 3 the list is 2, 1, 0
        // and slot 0 goes first.
        for (unsigned i = n; i > 0; --i)
            mFreeList.push_back(static_cast<int>(i - 1));
        mHighestIndex = 0;
        mCount = 0;
        mCapacity = static_cast<int>(n);
    }

    FluidParticle* FluidParticleSet::addParticle(int type, float mass, const Vector2& pos, const Vector2& scale)
    {
        return addParticle(type, mass, pos, pos, scale, Vector2(), Vector2());
    }

    FluidParticle* FluidParticleSet::addParticle(int type, float mass, const Vector2& pos, const Vector2& previousPos,
                                                 const Vector2& scale, const Vector2& velocity, const Vector2& force)
    {
        if (mFreeList.empty())
            return nullptr;
        const int index = mFreeList.back();
        mFreeList.pop_back();

        FluidParticle& p = at(index);
        p.mId = index;
        p.mFluidType = type;
        p.mMass = mass;
        // The mass must not be 0, as the step multiplies forces by this inverse.
        p.mInverseMass = 1.0f / mass;
        p.mPosition = pos;
        p.mPreviousPosition = previousPos;
        // The step never reads this: motion comes from the gap between mPosition and
        // mPreviousPosition.
        p.mVelocity = velocity;
        p.mAcceleration = force;
        p.scale() = scale;
        p.mLifetime = -1.0f;
        p.mDensity = 0.0f;
        p.mNearDensity = 0.0f;
        p.mTemperature = 0.0f;
        p.mGridCellIndex = 0;
        p.mRained = false;
        p.mAcidHits = 0;
        // The flags of the slot's last particle (deleted, swallowed, burnt) are not this one's.
        p.mPendingDelete = false;
        p.mKilledByAcid = false;
        p.mVacuumed = false;
        for (Vector2& trail : p.mTrail)
            trail = pos;
        p.mAlive = true;
        p.mGravity = true;
        p.mUserFlag = true;

        ++mCount;
        if (index > mHighestIndex)
            mHighestIndex = index;
        return &p;
    }

    void FluidParticleSet::removeParticle(FluidParticle& particle)
    {
        // The address is checked before an index is taken from it, because subtracting pointers is
        // defined only within one array.
        if (mParticles.empty() || &particle < &mParticles.front() || &particle > &at(mHighestIndex))
            return;
        if (!particle.mAlive)
            return;
        const int index = static_cast<int>(&particle - &mParticles.front());
        particle.mAlive = false;
        --mCount;
        mFreeList.push_back(index);
        if (index != 0 && index == mHighestIndex)
        {
            // With slots 0, 2 and 5 alive, removing 5 walks down to 2; an emptied pool stops at 0.
            int highest = index - 1;
            while (highest > 0 && !at(highest).mAlive)
                --highest;
            mHighestIndex = highest;
        }
    }

    void FluidParticleSet::updateParticles(float dt)
    {
        const float keep = 1.0f - mIntegrator.mFriction;
        const float dt2 = dt * dt;
        for (int i = 0; i <= mHighestIndex && !mParticles.empty(); ++i)
        {
            FluidParticle& p = at(i);
            if (!p.mAlive || p.mPendingDelete)
                continue;
            p.update(dt);
            const Vector2 acceleration = p.mAcceleration * p.mInverseMass;
            const Vector2 old = p.mPosition;
            // With a friction of 0.1, nine tenths of the last step's displacement carries over.
            const Vector2 next = old + (old - p.mPreviousPosition) * keep + acceleration * dt2;
            p.mPreviousPosition = old;
            p.mPosition = next;
            // A paused step (dt 0) has no velocity to measure; the last one stands.
            if (dt != 0.0f)
                p.mVelocity = (next - old) / dt;
            p.mAcceleration = Vector2();
        }
        if (mStepCallback)
        {
            StepCallbackParameters params{this};
            mStepCallback->invoke(&params);
        }
    }
}
