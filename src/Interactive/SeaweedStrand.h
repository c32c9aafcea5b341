#pragma once

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>

namespace Kelvane
{
    class Texture;
}

namespace Pondle
{
    /// A decorative rope of particles pinned at its root: it sways in a slow current, settles under a steady
    /// drift and is pushed aside by a finger sliding through it. Its creator sets the fields; positions are in
    /// the strand's own coordinates, times in seconds.
    class SeaweedStrand
    {
    public:
        /// A strand of `linkCount` links (at least 2: the current moves particles 1 and 2) of `linkLength`, hanging
        /// straight down from `root` at rest.
        SeaweedStrand(int linkCount, float linkLength, const Kelvane::Vector2& root);
        /// Releases the texture and the particle pool.
        ~SeaweedStrand();
        SeaweedStrand(const SeaweedStrand&) = delete;
        SeaweedStrand& operator=(const SeaweedStrand&) = delete;

        /// Advances the strand by `dt`: forces, `mSubsteps` Verlet steps each followed by the link constraints,
        /// then the root back in place.
        void update(float dt);
        /// A finger moved from `prevPos` to `pos`: particles within two link lengths of `pos` gain part of its motion.
        void handleTouchMoved(const Kelvane::Vector2& pos, const Kelvane::Vector2& prevPos);

        /// Particle `i` (0 the root, up to mLinkCount).
        const Kelvane::Vector2& position(int i) const;

        int mLinkCount;
        float mLinkLength;
        float mSwayAmplitude;
        float mClock;
        Kelvane::Vector2 mRootPosition;
        Kelvane::ParticleSet mParticles;
        float mDrift;
        float mDriftRatio;
        float mDamping;
        Kelvane::SharedPtr<Kelvane::Texture> mTexture;
        int mConstraintIterations;
        int mSubsteps;
        float mStiffness;

    private:
        Kelvane::Particle& _particle(int i);
        void _applyForces();
        void _applyLinks();
    };
}
