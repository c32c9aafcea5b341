// The tuning values the fluid simulation binds at start-up, at the values it would use without the file; a
// designer changes them here without a rebuild of the game.
#include "ContentKind.h"
#include "ContentTree.h"

namespace PondleContent
{
    namespace
    {
        bool generateTweakables(GenerationContext& context)
        {
            const char* const table = "name;datatype;value\n"
                                      "GRAVITY;vector2;-10 -10\n"
                                      "COLLISION_DISTANCE;float;2.25\n"
                                      "PARTICLE_SIZE_DENSITY_MIN;float;0\n"
                                      "PARTICLE_SIZE_DENSITY_MAX;float;1\n";
            return context.tree.write("/Pondle/Data/tweakables.csv", table);
        }
    } // namespace

    PONDLE_CONTENT_KIND("tweakable values", ORDER_ASSETS, generateTweakables);
} // namespace PondleContent
