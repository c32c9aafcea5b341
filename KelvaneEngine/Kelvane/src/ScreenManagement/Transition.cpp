#include <Kelvane/ScreenManagement/Transition.h>

namespace Kelvane
{
    Transition::~Transition() = default;

    void Transition::setup(float)
    {
    }

    void Transition::setup(float duration, const PropertyList&)
    {
        setup(duration);
    }

    unsigned int Transition::update(float)
    {
        return PHASE_DONE;
    }

    void Transition::draw()
    {
    }
}
