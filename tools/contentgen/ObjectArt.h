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
        std::string name; ///< image name, e.g. "obj_spout.png"
        std::function<Canvas()> paint;
    };

    /// Every object picture, in atlas order.
    const std::vector<ObjectFrame>& objectFrames();

    /// The picture of the collectible `baseName`, drawn from its name so that every collectible looks its own.
    Canvas collectiblePicture(const std::string& baseName, const Rgba& tint);
} // namespace PondleContent
