#pragma once

#include <list>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Math/VerletIntegrator.h>
#include <Pondle/World/WindParticle.h>

namespace Pondle
{
    class World;

    /// The fixed pool of wind particles with a free list: slots never move and nothing allocates after
    /// construction. Integrates and flocks the live particles, and once a frame sways, trails and curls them.
    class WindParticleSet
    {
    public:
        /// What the update callback receives; lives for the call only.
        struct UpdateCallbackParameters
        {
            WindParticleSet* set;
        };

        /// count dead particles, free list 0 .. count - 1; world (not owned) answers material lookups.
        WindParticleSet(unsigned count, World* world);
        ~WindParticleSet();

        /// Takes the front free slot and marks it alive; -1 when all are in use.
        int takeParticle();
        /// Frees slot index; nothing for a dead one.
        void removeParticle(int index);
        /// Ages, flocks (not in bonus levels), turns and Verlet-steps every live particle; dt in seconds.
        void updateParticles(float dt);
        /// Once a frame: a second integration, then sway, trail, curl and fade; dt in seconds.
        void updateWindParticles(float dt);

        WindParticle& at(int i) { return mParticles[static_cast<size_t>(i)]; }
        const WindParticle& at(int i) const { return mParticles[static_cast<size_t>(i)]; }

        std::vector<WindParticle> mParticles;
        std::list<int> mFreeList;
        int mHighestIndex = -1;
        int mLiveCount = 0;
        int mCapacity = 0;
        float mRotationDamping = 1.0f;
        Kelvane::VerletIntegrator mIntegrator;
        Kelvane::SharedPtr<Kelvane::Callback> mUpdateCallback; ///< receives UpdateCallbackParameters
        World* mWorld;

    private:
        void _flock(WindParticle& p);
        void _separate(WindParticle& p, const WindParticle& q, const Kelvane::Vector2& step);
    };
}
