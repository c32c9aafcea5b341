#include <Pondle/Interactive/ObjectWind.h>

namespace Pondle
{
    BandRibbon::~BandRibbon() = default;

    ObjectWind::~ObjectWind() = default;
}
