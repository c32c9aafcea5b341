#pragma once

namespace Kelvane
{
    /// The texture lists of archive descriptions.
    class ZipUtilitiesTextures
    {
    public:
        /// Has ZipUtilities apply "Textures" and "Atlases" lists; the texture manager calls it once, when created.
        static void install();
    };
}
