#pragma once

#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class RenderTexture2D;
}

namespace Pondle
{
    /// Keeps the picture of a world's terrain and background, which change only when the camera moves or the
    /// terrain is rebuilt, so that a steady frame copies it instead of shading both again. Each frame the
    /// renderer describes what it would draw (a Key). Once the same key comes twice in a row, that frame draws
    /// the layer to the screen as always and then keeps a copy of the screen's own pixels of it; the frames after
    /// draw the copy back texel for pixel, until the key changes. A frame whose key is new just draws, so while
    /// the player digs or the camera moves nothing more is done. Only on a screen of eight bits a channel, which
    /// an RGBA texture holds exactly. Main thread, with the world's GL context current and the screen bound.
    class TerrainLayerCache
    {
    public:
        /// Everything the terrain's and background's pixels depend on besides their fixed content.
        struct Key
        {
            Kelvane::Vector2 cameraPosition;
            Kelvane::Vector2 parallaxOrigin;
            Kelvane::Vector2 cameraSize;
            int viewport[4] = {};
            float projection[16] = {}; ///< GL's projection and model-view matrices, column-major
            float modelView[16] = {};
            unsigned terrainRevision = 0;  ///< the world's count of terrain and silhouette rebuilds
            std::vector<unsigned> textures; ///< the GL names of the background's and the terrain's textures

            bool operator==(const Key& other) const;
            /// Whether the matrices put the camera rectangle's corners on the viewport's, so that the kept
            /// pixels land where they came from.
            bool cameraFillsViewport() const;
        };

        /// What a frame with `key` does with the layer.
        enum Use
        {
            TLC_DrawDirectly, ///< draw terrain and background to the screen as always
            TLC_DrawAndKeep,  ///< draw them, then keep()
            TLC_Copy          ///< drawCopy() in their place
        };

        TerrainLayerCache() = default;
        TerrainLayerCache(const TerrainLayerCache&) = delete;
        TerrainLayerCache& operator=(const TerrainLayerCache&) = delete;

        /// Decides the frame's use of the layer for `key`; `eligible` is false where the layer cannot be kept
        /// (it does not cover the camera opaquely, or it blends with what lies under it on the screen). The
        /// layer is drawn as always where the camera rectangle does not fill the viewport.
        Use use(const Key& key, bool eligible);

        /// Copies the key's viewport of the screen, just drawn, into the cache's texture.
        void keep();
        /// Draws the kept pixels over the camera rectangle under the current matrices: each texel onto the pixel
        /// it came from, no blending, no depth test (the caller enables its depth test again).
        void drawCopy() const;

        /// Forgets the texture without deleting its GL objects: the GL context they lived in is gone.
        void contextLost();

    private:
        /// Whether the screen is bound and stores eight bits a colour channel, which an RGBA texture copies exactly.
        static bool screenTakesExactCopies();
        /// Makes the texture for the key's viewport when there is none of that size; false when none can be had.
        bool _ensureTexture();

        Kelvane::SharedPtr<Kelvane::RenderTexture2D> mTexture;
        Key mLastKey;
        bool mHaveLastKey = false;
        bool mHolds = false; ///< the texture holds the picture of mLastKey
    };
}
