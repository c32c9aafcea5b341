#pragma once

// The solver's scratch storage, shared by its two source files only.

#include <cstdint>
#include <cstring>
#include <vector>

#include <Pondle/Fluids/FluidSimulation.h>

namespace Pondle
{
    /// The IEEE single-precision bit pattern of value, read as a signed integer.
    inline int32_t floatBits(float value)
    {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    /// The bit-level square root: never below the true root, at most about 6 % above, exact at powers of four.
    inline float fastSqrt(float value)
    {
        constexpr int32_t ONE = 0x3F800000;
        const int32_t bits = ((floatBits(value) - ONE) >> 1) + ONE;
        float root;
        std::memcpy(&root, &bits, sizeof root);
        return root;
    }

    /// What the neighbour scan reads of a particle, packed so that one cell's particles lie side by side.
    struct StepCandidate
    {
        float x;
        float y;
        int type;
        int id;
    };

    /// One particle of a step per row, rows in the order of the neighbour grid's cells and their lists; the
    /// density, pressure and viscosity passes work on these rows and the results go back to the particles.
    struct FluidSimulation::StepParticles
    {
        StepParticles(int cellCount, int slotsPerFluid)
            : cellStart(static_cast<size_t>(cellCount) + 1), decorationVisited(DECORATION_SET_SIZE)
        {
            const size_t rows = static_cast<size_t>(slotsPerFluid) * PondleConstants::FT_Count;
            candidates.resize(rows);
            vx.resize(rows);
            vy.resize(rows);
            fx.resize(rows);
            fy.resize(rows);
            mass.resize(rows);
            radius.resize(rows);
            density.resize(rows);
            nearDensity.resize(rows);
            particle.resize(rows);
            for (std::vector<int>& slots : rowOfSlot)
                slots.assign(static_cast<size_t>(slotsPerFluid), -1);
        }

        int count = 0;
        std::vector<uint32_t> cellStart;    ///< rows of cell c: cellStart[c] .. cellStart[c + 1] - 1
        std::vector<StepCandidate> candidates;
        std::vector<float> vx, vy;
        std::vector<float> fx, fy;
        std::vector<float> mass;
        std::vector<float> radius; ///< kernel radii, gathered by the constraint pass
        std::vector<float> density, nearDensity;
        std::vector<FluidParticle*> particle;
        std::vector<int> rowOfSlot[PondleConstants::FT_Count];
        std::vector<char> decorationVisited;
    };

    /// A pair by step rows; the stiffness values come from the description of a's fluid.
    struct FluidSimulation::PackedPair
    {
        int a;
        int b;
        float distance;
        float weight;
        float nx;
        float ny;
    };
}
