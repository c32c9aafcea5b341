// The default answer of a level object to a fluid particle inside one of its shapes: the particle bounces.

#include <Pondle/Interactive/InteractiveObject.h>

#include <Pondle/Fluids/FluidParticle.h>

namespace Pondle
{
    void InteractiveObject::particleHasCollided(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex,
                                                bool& consumed)
    {
        consumed = false;
        _handleCollision(simulation, particle, shapeIndex);
    }

    void InteractiveObject::_handleCollision(FluidSimulation&, FluidParticle& particle, int shapeIndex)
    {
        bounceOffShape(shapeIndex, particle.mPosition, particle.mPreviousPosition);
    }
}
