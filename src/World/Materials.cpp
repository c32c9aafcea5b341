/*
 * Defines the level palette, whose order carries the meaning: a colour's index is its PaletteEntry
 * value, so the light blue at index 3 makes ice and reordering would change levels.
 */
#include <Pondle/World/Materials.h>

namespace PondleConstants
{
    const Kelvane::Color LevelEditorPalette[NumColorsInLevelEditorPalette] = {
        Kelvane::Color(255, 255, 255, 255), Kelvane::Color(112, 91, 49, 255),  Kelvane::Color(71, 71, 71, 255),
        Kelvane::Color(64, 208, 255, 255),  Kelvane::Color(25, 139, 38, 255),  Kelvane::Color(178, 8, 21, 255),
        Kelvane::Color(255, 234, 0, 255),   Kelvane::Color(43, 33, 254, 255),  Kelvane::Color(20, 20, 20, 255),
        Kelvane::Color(0, 3, 143, 255),     Kelvane::Color(100, 100, 215, 255), Kelvane::Color(184, 222, 68, 255),
    };
}
