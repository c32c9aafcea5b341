#pragma once

#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Math/VerletIntegrator.h>
#include <Pondle/Fluids/FluidParticle.h>

namespace Kelvane
{
    struct PositionTextureColorVert2D;
}

namespace Pondle
{
    /// The fixed pool of one fluid's particles. Slots are made once by initParticles and never move; freed slots
    /// are handed out again first. Nothing allocates after initParticles.
    class FluidParticleSet
    {
    public:
        /// What the step callback receives; lives only for the call.
        struct StepCallbackParameters
        {
            FluidParticleSet* set;
        };

        FluidParticleSet();

        /// Makes n default slots, all free, handed out from 0 upward.
        void initParticles(unsigned n);

        /// Takes the front free slot for a particle at rest at pos; null when the pool is full.
        FluidParticle* addParticle(int type, float mass, const Kelvane::Vector2& pos, const Kelvane::Vector2& scale);
        /// Takes the front free slot for a moving particle; null when the pool is full.
        FluidParticle* addParticle(int type, float mass, const Kelvane::Vector2& pos,
                                   const Kelvane::Vector2& previousPos, const Kelvane::Vector2& scale,
                                   const Kelvane::Vector2& velocity, const Kelvane::Vector2& force);
        /// Frees the particle's slot; nothing for a particle that is not alive or not of this pool's used range.
        void removeParticle(FluidParticle& particle);
        /// The damped Verlet step of every live particle not parked for deletion; dt in seconds.
        void updateParticles(float dt);

        // ---- drawing (FluidParticleSetDrawing.cpp) ----

        /// Strip vertices written for each drawn particle: an octagon with a doubled first and last vertex.
        static constexpr unsigned VERTICES_PER_PARTICLE = 10;

        /// Appends every drawn particle (alive, not parked, not burnt by acid) to `vertices` from index `count`
        /// on, as a teardrop from its position back to trail entry `trailIndex` (0 .. TRAIL_LENGTH - 1);
        /// `count` advances. An extraRadius above 0 (world units) widens it and draws it in the fluid's outline
        /// colour. `vertices` must hold VERTICES_PER_PARTICLE per slot of the pool.
        void drawIntoVertBuffer(Kelvane::PositionTextureColorVert2D* vertices, unsigned& count, int trailIndex,
                                float extraRadius) const;
        /// The same as round octagons coloured from lowColor to highColor by density (densityMin .. densityMax);
        /// clouds deepen toward their deep colour as they fill, and outlines (extraRadius not 0) bounce.
        void drawIntoVertBufferNoTearDrop(Kelvane::PositionTextureColorVert2D* vertices, unsigned& count,
                                          const Kelvane::Color& lowColor, const Kelvane::Color& highColor,
                                          float densityMin, float densityMax, float extraRadius) const;

        /// Slot i (i below the capacity).
        FluidParticle& at(int i) { return mParticles[static_cast<size_t>(i)]; }
        const FluidParticle& at(int i) const { return mParticles[static_cast<size_t>(i)]; }

        std::vector<FluidParticle> mParticles;
        /// Free slot indices; the front of the free list is the back of this vector.
        std::vector<int> mFreeList;
        int mHighestIndex = 0;
        int mCount = 0;
        int mCapacity = 0;
        Kelvane::VerletIntegrator mIntegrator;
        Kelvane::SharedPtr<Kelvane::Callback> mStepCallback; ///< invoked after each step with StepCallbackParameters
    };
}
