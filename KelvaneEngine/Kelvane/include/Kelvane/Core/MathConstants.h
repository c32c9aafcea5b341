#pragma once

namespace Kelvane
{
    /// Single-precision angle constants shared by the drawing and motion code. A namespace of their own keeps
    /// them from colliding with file-local names when sources are compiled together.
    namespace MathConstants
    {
        constexpr float PI = 3.14159265358979f;
        constexpr float TWO_PI = 2.0f * PI;
        constexpr float HALF_PI = 0.5f * PI;
        /// Multiply degrees by this to get radians.
        constexpr float DEG_TO_RAD = PI / 180.0f;
    }
}
