#pragma once

#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>
#include <Pondle/Fluids/FluidPool.h>

namespace Kelvane
{
    class Curve;
}

namespace Pondle
{
    /// One connected group of cloud particles in the current fixed step, with the cloud water it holds (at most
    /// one drop per cloud particle). A pool owns none of its particles: both lists point into the fluid
    /// simulation's slots. Pools are handed out and refilled every step by the cloud tracker.
    class Cloud : public FluidPool
    {
    public:
        /// An empty, inactive pool; asks the curve manager for the bounce curve.
        Cloud();
        ~Cloud() override;
        // Out of line: copies share the bounce curve, whose type only the source file knows.
        Cloud(const Cloud& other);
        Cloud& operator=(const Cloud& other);

        /// Empties both lists, clears the flags and the bounds.
        void reset();
        /// Appends p, makes this its pool and grows the bounds by p's drawn rectangle.
        void addCloudParticle(FluidParticle* p);
        /// Holds cloud water p unless p is null or the pool is full; makes this p's pool.
        void addVudadToCloud(FluidParticle* p);
        /// True when the pool holds as many drops as it has cloud particles.
        bool isFull() const { return mVudad.size() >= mParticles.size(); }
        /// Cloud particles minus held drops.
        int capcityRemaining() const { return static_cast<int>(mParticles.size()) - static_cast<int>(mVudad.size()); }
        /// Held drops over cloud particles; only asked of pools with particles.
        float percentageFull() const
        {
            return static_cast<float>(mVudad.size()) / static_cast<float>(mParticles.size());
        }
        bool hasVudad() const { return mHasVudad; }
        /// Whether rain can still take a drop: a live held drop not yet given away.
        bool canRain() const;
        bool isBurning() const { return mBurning; }
        void setBurning(bool burning) { mBurning = burning; }
        /// The lowest live held drop not yet given away, marked rained; null (and no water left) when none.
        FluidParticle* consumeLowestVudadParticle();
        /// Pulls every live held drop within radius (world units) of point toward it with a damped spring.
        void magnetFluidsToPosition(Kelvane::Vector2 point, float radius);
        /// Starts a squash-and-spring on every particle not already bouncing.
        void bounceCloud();
        /// Advances the bounces by dt seconds of fixed-step time.
        void updateCloudBounce(float dt);
        /// One fixed step of dt seconds: the bounces.
        void update(float dt) { updateCloudBounce(dt); }

        bool mActive = false;   ///< handed out in the current step and not absorbed
        bool mHasVudad = false; ///< may still hold water to take
        bool mBurning = false;  ///< acid touched the cloud in this step
        Kelvane::SharedPtr<Kelvane::Curve> mBounceCurve;
        std::vector<FluidParticle*> mVudad; ///< held cloud-water particles, not owned
    };
}
