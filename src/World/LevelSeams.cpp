/*
 * Defines the interface's virtual destructor, through which implementations can be deleted.
 */
#include <Pondle/World/LevelSeams.h>

namespace Pondle
{
    LevelSeams::~LevelSeams() = default;
}
