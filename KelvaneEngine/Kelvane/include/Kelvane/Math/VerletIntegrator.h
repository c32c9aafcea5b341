#pragma once

namespace Kelvane
{
    /// Holds the friction (damping) of a Verlet particle step.
    struct VerletIntegrator
    {
        float mFriction = 0.0001f;
    };
}
