#pragma once

#include <cstdint>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/Particles/Particle.h>

namespace Pondle
{
    class FluidPool;

    /// One drop of fluid. It lives in a slot of its fluid's FluidParticleSet and never moves in memory, so
    /// pointers to it stay valid until it is removed. The base's mAcceleration is the force accumulator and its
    /// Vector2 mSize the drawn scale; this record's float mSize is the kernel radius.
    class FluidParticle : public Kelvane::BaseParticle
    {
    public:
        static constexpr int TRAIL_LENGTH = 8;

        FluidParticle();
        ~FluidParticle() override;

        /// Eases the kernel radius toward its target (1.8 units a second) and the scale toward its target
        /// (0.8 a second); dt in seconds. Inline: the fluid step calls it for every particle.
        void update(float dt)
        {
            if (mSize != mTargetSize)
            {
                mSize = approach(mSize, mTargetSize, SIZE_EASE_PER_SECOND * dt);
                mInvSize = 1.0f / mSize;
            }
            const float scaleStep = SCALE_EASE_PER_SECOND * dt;
            scale().x = approach(scale().x, mTargetScale.x, scaleStep);
            scale().y = approach(scale().y, mTargetScale.y, scaleStep);
        }
        /// The fill colour of the particle's fluid.
        Kelvane::Color getColor() const;

        /// The drawn scale (the base particle's size).
        Kelvane::Vector2& scale() { return BaseParticle::mSize; }
        const Kelvane::Vector2& scale() const { return BaseParticle::mSize; }

        Kelvane::Vector2 mTargetScale = Kelvane::Vector2(1.0f, 1.0f);
        Kelvane::Vector2 mTrail[TRAIL_LENGTH]; ///< position history, entry 0 the newest
        float mDensity = 0.0f;
        float mNearDensity = 0.0f;
        float mTemperature = 0.0f;
        uint32_t mGridCellIndex = 0;           ///< the neighbour-grid cell whose list holds the particle
        float mBounceScale = 1.0f;
        float mBounceTime = 0.0f;
        bool mRained = false;
        int mId = -1;                          ///< slot index in its pool
        int mFluidType = 0;
        float mSize = 0.0f;                    ///< kernel radius h, world units
        float mInvSize = 0.0f;
        float mTargetSize = 0.0f;
        FluidPool* mPool = nullptr;            ///< the cloud holding it, not owned; null when none
        int mAcidHits = 0;
        bool mPendingDelete = false;           ///< parked for the world's once-a-frame deletion
        bool mKilledByAcid = false;
        bool mVacuumed = false;

    private:
        static constexpr float SIZE_EASE_PER_SECOND = 1.8f;
        static constexpr float SCALE_EASE_PER_SECOND = 0.8f;

        /// `value` moved toward `target` by at most `step`, never past it.
        static float approach(float value, float target, float step)
        {
            if (value < target)
                return value + step < target ? value + step : target;
            return value - step > target ? value - step : target;
        }
    };
}
