#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace PondleContent
{
    /// One picture of a level object, an image of the objects atlas ("/Pondle/Textures/objects.imagelist").
    struct ObjectFrame
    {
        std::string name;               ///< image name, e.g. "obj_spout.png"
        std::function<Canvas()> paint;
    };

    /// Every object picture, in atlas order.
    const std::vector<ObjectFrame>& objectFrames();

    /// The image name of collectible number `n` (1-based) in the collectibles atlas, without extension.
    std::string collectibleFrame(int n);
    /// How many collectibles the collectibles atlas holds.
    const int kCollectibleCount = 10;
}
