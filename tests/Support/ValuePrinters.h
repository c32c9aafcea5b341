#pragma once

// Readable GoogleTest failure messages for the engine's value types: channels and
// coordinates as numbers. Found by argument-dependent lookup, so they live in Kelvane.

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/Vector2.h>

#include <ostream>

namespace Kelvane
{
    inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }

    inline void PrintTo(const Rect& r, std::ostream* os)
    {
        *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
    }

    inline void PrintTo(const Color& c, std::ostream* os)
    {
        *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
    }
}
