/*
 * Constructs a particle group whose bounding box starts out cleared.
 */
#include <Pondle/Fluids/FluidPool.h>

namespace Pondle
{
    FluidPool::FluidPool()
    {
        mBounds.clear();
    }

    FluidPool::~FluidPool() = default;
}
