#pragma once

#include <cstdint>
#include <cstring>

namespace Pondle
{
    /// The game's quick length estimates. Thresholds tuned against them depend on their exact values.
    class FastMath
    {
    public:
        /// Square root by halving the float's exponent: q = 36 gives 6.25, q = 32 gives 6.0.
        static float quickSqrt(float q)
        {
            const int32_t one = 0x3F800000;
            int32_t bits;
            std::memcpy(&bits, &q, sizeof bits);
            bits = one + ((bits - one) >> 1);
            float root;
            std::memcpy(&root, &bits, sizeof root);
            return root;
        }

        /// 1 / sqrt(x) from the 0x5F3759DF estimate refined by one Newton step.
        static float fastInverseSqrt(float x)
        {
            int32_t bits;
            std::memcpy(&bits, &x, sizeof bits);
            bits = 0x5F3759DF - (bits >> 1);
            float y;
            std::memcpy(&y, &bits, sizeof y);
            return y * (1.5f - 0.5f * x * y * y);
        }
    };
}
