#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace PondleContent
{
    class ContentTree;

    /// Packs named images onto one page and writes the page with its image list, the atlas file the texture
    /// manager reads: the page at `pagePath`, every image named `textureBasePath` + its name.
    class Atlas
    {
    public:
        /// An atlas whose list is `listPath` (e.g. "/Pondle/Textures/stars.imagelist") and whose page image is
        /// `pagePath`; images are named under `textureBasePath`.
        Atlas(std::string listPath, std::string pagePath, std::string textureBasePath = "/Pondle/Textures/");

        /// Adds an image under `name` (e.g. "star_full.png").
        void add(const std::string& name, Canvas image);
        /// Packs the images on the smallest power-of-two page that holds them and writes page and list; false
        /// when they do not fit 2048 x 2048 or a write failed.
        bool write(ContentTree& tree) const;

        /// The names added so far.
        std::vector<std::string> names() const;

    private:
        std::string mListPath;
        std::string mPagePath;
        std::string mBasePath;
        std::vector<std::pair<std::string, Canvas>> mImages;
    };
} // namespace PondleContent
