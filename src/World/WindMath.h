#pragma once

// Small vector helpers the wind's particles, simulation and terrain steering share.

#include <cmath>
#include <cstdint>
#include <cstring>

#include <Kelvane/Core/Vector2.h>
#include <Pondle/Interactive/FastMath.h>

namespace Pondle
{
    namespace WindMath
    {
        /// v scaled to length 1 when longer than 1e-8, else v unchanged.
        inline Kelvane::Vector2 unit(const Kelvane::Vector2& v)
        {
            const float length = v.length();
            return length > 1e-8f ? v / length : v;
        }

        /// The approximate distance a particle moved in its last integration.
        inline float speedOf(const Kelvane::Vector2& position, const Kelvane::Vector2& previous)
        {
            return FastMath::quickSqrt((position - previous).lengthSquared());
        }

        /// 0 up to a speed of 0.05, 1 from 0.6, linear between.
        inline float speedRamp(float s)
        {
            if (s <= 0.05f)
                return 0.0f;
            if (s >= 0.6f)
                return 1.0f;
            return (s - 0.05f) / 0.55f;
        }

        /// The float's bits as a sign-and-magnitude integer, so nearby floats have nearby values and -0 is 0.
        inline int32_t ordered(float x)
        {
            int32_t bits;
            std::memcpy(&bits, &x, sizeof bits);
            const int32_t magnitude = bits & 0x7FFFFFFF;
            return bits < 0 ? -magnitude : magnitude;
        }

        /// Whether a is at most b, allowing ten steps of the last place.
        inline bool atMostWithinTenSteps(float a, float b) { return ordered(a) <= ordered(b) + 10; }

        inline float clampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    }
}
