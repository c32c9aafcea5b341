#pragma once

#include <string>
#include <vector>

namespace PondleTest
{
    /// Loads the atlas image list `list` afresh, first dropping `images` (game paths): the texture manager keeps
    /// every texture by name for the whole program, so an image an earlier test asked for before its atlas was
    /// there would otherwise stay the missing-texture picture.
    void loadAtlasAfresh(const std::string& list, const std::vector<std::string>& images);
}
