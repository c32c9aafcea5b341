/*
 * Gives the abstract wind interface's virtual destructor its one out-of-line definition.
 */
#include <Pondle/Interactive/ObjectWind.h>

namespace Pondle
{
    ObjectWind::~ObjectWind() = default;
}
