/*
 * Builds a small two-colour atlas on disk, a PNG page and the list that cuts it into two images,
 * and returns the names a test needs to use it.
 */
#include "SpriteFiles.h"

#include <vector>

#include <Kelvane/Core/Color.h>
#include "ImageFiles.h"

namespace PondleTest
{
    RedGreenAtlas writeRedGreenAtlas(const TempDir& dir)
    {
        static int atlasCount = 0;
        // The count runs over the whole program: the first atlas has spriteatlas1_red.png, the
        // second spriteatlas2_red.png, even in different folders.
        const std::string prefix = "spriteatlas" + std::to_string(++atlasCount) + "_";
        std::vector<Kelvane::Color> pixels(8 * 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                pixels[y * 8 + x] = x < 4 ? Kelvane::Color(255, 0, 0, 255) : Kelvane::Color(0, 255, 0, 255);
        const std::string page = dir.write(prefix + "page.png", encodePNG(8, 4, pixels));
        RedGreenAtlas atlas;
        atlas.red = prefix + "red.png";
        atlas.green = prefix + "green.png";
        // The rectangles must match the pixels above: green starts at x = 4.
        atlas.listPath = dir.write(prefix + "atlas.imagelist",
                                   "<ImageList imgSize=\"8 4\" file=\"" + page + "\" textureBasePath=\"\">"
                                   "<Image name=\"" + atlas.red + "\" rect=\"0 0 4 4\" offset=\"1 2\"/>"
                                   "<Image name=\"" + atlas.green + "\" rect=\"4 0 4 4\" offset=\"0 0\"/>"
                                   "</ImageList>");
        return atlas;
    }
}
