#include <Pondle/Fluids/FluidParticle.h>

#include <Pondle/Fluids/FluidDescription.h>

namespace Pondle
{
    namespace
    {
        constexpr float SIZE_EASE_PER_SECOND = 1.8f;
        constexpr float SCALE_EASE_PER_SECOND = 0.8f;

        // `value` moved toward `target` by at most `step`, never past it.
        float approach(float value, float target, float step)
        {
            if (value < target)
                return value + step < target ? value + step : target;
            return value - step > target ? value - step : target;
        }
    }

    FluidParticle::FluidParticle()
    {
        mGravity = false;
        mUserFlag = true;
    }

    FluidParticle::~FluidParticle() = default;

    void FluidParticle::update(float dt)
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

    Kelvane::Color FluidParticle::getColor() const
    {
        return PondleConstants::FluidDescriptions[mFluidType].mColor;
    }
}
