#pragma once

#include <list>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/Particles/Particle.h>
#include <Kelvane/Math/VerletIntegrator.h>

namespace Kelvane
{
    class SpriteBatch;
    class Texture;

    /// A fixed pool of particles with a list of free indices. Particles are taken from the free list, moved by a
    /// Verlet step with friction, aged, and drawn as rotated textured quads; indices never move, and loops stop
    /// at the highest index in use. The fields are public: owners of their own sets fill particles directly.
    class ParticleSet
    {
    public:
        /// What the update callback receives; lives only for the call.
        struct UpdateCallbackParameters
        {
            ParticleSet* set;
        };

        /// A pool of `n` dead particles, free list 0 .. n - 1 ascending.
        explicit ParticleSet(unsigned n);

        /// Makes the pool `n` new particles with free list 0 .. n - 1 (meant for empty sets; a used set starts
        /// over with every particle dead).
        void initParticles(unsigned n);

        /// Takes the front free index, marks that particle alive and counts it; -1 (nothing taken) when the pool
        /// is full. The caller fills the particle's fields.
        int takeParticle();
        /// Returns particle `i` to the front of the free list; nothing when it is dead.
        void removeParticle(int i);

        /// Ages every live particle by `dt` seconds, removes those whose life ran out, turns and moves the rest,
        /// then invokes the update callback.
        void updateParticles(float dt);
        /// Queues every live particle into the open `batch` on `layer`, tinted by `colour` and its fade, with the
        /// texture at its texture index (a particle whose index lies outside `textures` is not drawn).
        void drawParticles(SpriteBatch& batch, const std::vector<SharedPtr<Texture>>& textures, const Color& colour,
                           int layer);

        /// `colour` faded in and out by the particle's age, lifetime left and alpha factor.
        Color _getParticleColor(const Particle* particle, const Color& colour) const;
        /// Particle `i`'s size for its age: start size, up to the apex size, then on to the grow-to size.
        Vector2 getParticleSize(int i) const;

        std::vector<Particle> mParticles;   ///< the pool; indices never move
        std::list<int> mFreeList;           ///< dead indices; taken from and returned to the front
        int mHighestIndex;                  ///< no live particle has a larger index
        int mLiveCount;
        int mPoolSize;
        float mRotationDamping;             ///< omega is multiplied by it every step
        VerletIntegrator mIntegrator;       ///< its friction damps every step
        SharedPtr<Callback> mUpdateCallback; ///< invoked with UpdateCallbackParameters after every step
    };
}
