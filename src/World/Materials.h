#pragma once

#include <Kelvane/Core/Color.h>

namespace PondleConstants
{
    /// What one cell of the material grid holds.
    enum MaterialType : unsigned char
    {
        MT_Empty = 0,          ///< nothing (also the cells that start with fluid)
        MT_Dirt = 1,           ///< the material digging removes
        MT_Rock = 2,
        MT_Ice = 3,
        MT_Algae = 4,          ///< with a decoration dot
        MT_Coal = 5,           ///< with a decoration dot
        MT_InvisibleSolid = 6, ///< filled but never drawn
        MT_Count = 7
    };

    /// The colours a level's grid image is painted in; each pixel takes the closest entry.
    const int NumColorsInLevelEditorPalette = 12;
    extern const Kelvane::Color LevelEditorPalette[NumColorsInLevelEditorPalette];

    /// What each palette entry makes of its cell.
    enum PaletteEntry
    {
        PE_Empty = 0,
        PE_Dirt = 1,
        PE_Rock = 2,
        PE_Ice = 3,
        PE_Algae = 4,
        PE_Coal = 5,
        PE_InvisibleSolid = 6,
        PE_Water = 7,
        PE_Steam = 8,
        PE_Cloud = 9,
        PE_CloudWithWater = 10,
        PE_AcidWater = 11
    };
}
