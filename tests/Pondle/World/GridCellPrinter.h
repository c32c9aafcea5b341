#pragma once

#include <ostream>

#include <Pondle/Core/Grid.h>

namespace Pondle
{
    /// Lets test failures print cells as (x, y).
    inline void PrintTo(const GridCell& cell, std::ostream* os) { *os << "(" << cell.x << ", " << cell.y << ")"; }
}
