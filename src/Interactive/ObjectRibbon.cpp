/*
 * Gives the abstract ribbon's virtual destructor its one out-of-line definition.
 */
#include <Pondle/Interactive/ObjectRibbon.h>

namespace Pondle
{
    ObjectRibbon::~ObjectRibbon() = default;
}
