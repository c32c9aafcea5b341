#pragma once

#include <string>

#include "TempDir.h"

namespace PondleTest
{
    /// A texture atlas written for sprite tests: one 8 x 4 PNG page, red on its left half and green on its right,
    /// listed as two 4 x 4 images. The texture manager keeps images by name for the whole program, so every atlas
    /// gets image names of its own.
    struct RedGreenAtlas
    {
        std::string listPath; ///< the image list (what sprite files name as "atlas")
        std::string red;      ///< image name of the left half; its offset is (1, 2)
        std::string green;    ///< image name of the right half; its offset is (0, 0)
    };

    /// Writes the page and the image list into `dir`.
    RedGreenAtlas writeRedGreenAtlas(const TempDir& dir);
}
