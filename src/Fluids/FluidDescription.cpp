/*
 * Holds the starting values of the five fluids as one table of plain data. Code elsewhere reads a
 * row by its fluid type, and each simulated fluid keeps its own copy of a row, so a later change
 * to the table does not reach copies already made. The texture handles must therefore be filled in
 * before a row is copied.
 */
#include <Pondle/Fluids/FluidDescription.h>

#include <Kelvane/Graphics/Textures/Texture.h>

namespace PondleConstants
{
    namespace
    {
        using Kelvane::Color;
        using Kelvane::SharedPtr;
        using Kelvane::Texture;

        // Switches the orphan rule off: it runs only for thresholds of at most 999.
        constexpr float NO_ORPHANS = 9999999.0f;
    }

    // Values are matched to fields by position alone, so a new field in the struct needs a value
    // at the same place in every row, and the rows must stay in FluidType order. The squared size
    // is written out by hand and must follow the size: 2.5 gives 6.25, 3.1622777 gives 10. Gravity
    // scale sets the drift: -0.65 makes steam rise, 0 leaves clouds without weight.
    FluidDescription FluidDescriptions[FT_Count] = {
        {FT_Steam, SharedPtr<Texture>(), SharedPtr<Texture>(), SharedPtr<Texture>(), Color(200, 214, 221, 255),
         Color(170, 187, 197, 255), Color(0, 0, 0, 255), 0.5f, 0.2f, 0.8f, 3.0f, 4.5f, 2.5f, 6.25f, -0.65f, 0.25f,
         1.0f, 100.0f, 1.0f, 0.4f, NO_ORPHANS, NO_ORPHANS, NO_ORPHANS, false, 0.0f, 0.0f, 0, 0, 0.0f, 0.0f, 0.0f,
         true, 0.0f, 0.0f, 0, 0, 4, 0, 0, 0.0f, 0.0f},
        {FT_CloudWater, SharedPtr<Texture>(), SharedPtr<Texture>(), SharedPtr<Texture>(), Color(1, 122, 144, 255),
         Color(0, 0, 0, 255), Color(1, 122, 144, 255), 0.7f, 0.5f, 999999.0f, 0.1f, 7.0f, 3.1622777f, 10.0f, 0.5f,
         1.0f, 30.0f, 1000.0f, 4.2f, 0.2f, NO_ORPHANS, NO_ORPHANS, NO_ORPHANS, false, 36.0f, 0.1f, 0, 2, 0.6f, 2.0f,
         0.04f, false, 8.0f, 6.0f, 1, 2, 15, 3, 4, 2.0f, 3.0f},
        {FT_Water, SharedPtr<Texture>(), SharedPtr<Texture>(), SharedPtr<Texture>(), Color(0, 225, 217, 255),
         Color(178, 255, 249, 255), Color(0, 0, 0, 255), 0.5f, 0.5f, 3.0f, 0.2f, 6.0f, 2.5f, 6.25f, 1.0f, 1.0f,
         3.0f, 1000.0f, 16.0f, 0.2f, NO_ORPHANS, NO_ORPHANS, NO_ORPHANS, true, 36.0f, 0.1f, 0, 2, 0.6f, 2.0f, 0.04f,
         true, 8.0f, 6.0f, 1, 2, 4, 0, 0, 0.0f, 0.0f},
        {FT_AcidWater, SharedPtr<Texture>(), SharedPtr<Texture>(), SharedPtr<Texture>(), Color(241, 47, 47, 255),
         Color(247, 182, 211, 255), Color(0, 0, 0, 255), 0.5f, 0.5f, 3.0f, 0.2f, 6.0f, 2.5f, 6.25f, 1.0f, 1.0f,
         3.0f, 1000.0f, 16.0f, 0.2f, NO_ORPHANS, NO_ORPHANS, NO_ORPHANS, false, 36.0f, 0.1f, 0, 1, 1.0f, 1.5f, 0.1f,
         true, 8.0f, 6.5f, 0, 1, 4, 2, 3, 1.0f, 2.0f},
        {FT_Cloud, SharedPtr<Texture>(), SharedPtr<Texture>(), SharedPtr<Texture>(), Color(255, 255, 255, 255),
         Color(0, 0, 0, 255), Color(1, 122, 144, 255), 0.7f, 0.9f, 3.0f, 3.0f, 4.5f, 2.5f, 6.25f, 0.0f, 1.0f,
         325.0f, 550.0f, 2.5f, 0.7f, NO_ORPHANS, NO_ORPHANS, NO_ORPHANS, false, 0.0f, 0.0f, 0, 0, 0.0f, 0.0f, 0.0f,
         true, 0.0f, 0.0f, 0, 0, 30, 3, 4, 3.0f, 4.0f},
    };
}
