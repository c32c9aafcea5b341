#pragma once

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>
#include <Pondle/Core/Grid.h>
#include <Pondle/World/SilhouetteCoverage.h>
#include <Pondle/World/TerrainLayerCache.h>

namespace Kelvane
{
    class ParticleSet;
    class RenderTexture2D;
    class SpriteBatch;
}

namespace Pondle
{
    class World;

    /// Draws a world: the terrain from its per-block buffers shaded by a rock silhouette rendered once into a
    /// texture, the parallax background, the level objects in their layers, the effect particles, the fluids and
    /// clouds through the fluid renderer, wind, the algae and coal decorations, and the rock ceiling of levels
    /// closed at the top. Layers are ordered by depth offsets under the depth test, so nothing is sorted.
    /// Main thread, with the world's GL context current.
    class WorldRenderer
    {
    public:
        /// The effect texture a coal halo is drawn with: the first sparkle, a soft round glow.
        static constexpr int HALO_TEXTURE = 77;

        /// The renderer of `world` (not owned; it owns the renderer).
        explicit WorldRenderer(World& world);
        WorldRenderer(const WorldRenderer&) = delete;
        WorldRenderer& operator=(const WorldRenderer&) = delete;

        /// See World::draw.
        void draw(Kelvane::SpriteBatch& batch, Kelvane::Vector2 cameraPosition, Kelvane::Vector2 parallaxOrigin,
                  Kelvane::Vector2 cameraSize, int modes);

        /// Renders the rock silhouette, white on black with the rock texture's alpha, into the world's rock render
        /// texture, and reads back where it is plain black or white; the caller sets the camera's projection
        /// again afterwards.
        void _renderRockRTT();
        /// The terrain of the blocks under the camera rectangle, then the rock ceiling (queued in the open batch).
        void _drawGrid(Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraPosition,
                       const Kelvane::Vector2& cameraSize);
        /// One material's outline or fill buffers of the blocks firstBlock .. lastBlock (both inclusive), with the
        /// silhouette shading when `shaded`.
        void _drawGridMaterialOutline(int material, const GridCell& firstBlock, const GridCell& lastBlock, bool shaded);
        void _drawGridMaterialFill(int material, const GridCell& firstBlock, const GridCell& lastBlock, bool shaded);
        /// Algae dots, coal dots and coal halos, queued in the open batch.
        void _drawGridSprites(Kelvane::SpriteBatch& batch);
        /// The fluid renderer's background handler: the water background and the objects' backgrounds, queued in
        /// the batch of the FluidRenderer::BackgroundParameters it receives.
        void _drawVudadBG(void* parameters);

        /// Forgets the GL objects of the renderer's own that died with the GL context.
        void contextLost();

        /// The coal halo's colour for a glow phase.
        static Kelvane::Color haloColour(float glowPhase);
        /// The blocks under the camera rectangle, clamped into the block grid.
        void visibleBlocks(const Kelvane::Vector2& cameraPosition, const Kelvane::Vector2& cameraSize,
                           GridCell& firstBlock, GridCell& lastBlock);

    private:
        /// Queues every object's background of every layer (wind decay zones only when `withDecayZones`).
        void _drawObjectBackgrounds(Kelvane::SpriteBatch& batch, bool withDecayZones, int onlyType);
        void _drawObjects(Kelvane::SpriteBatch& batch);
        void _drawFrontObjects(Kelvane::SpriteBatch& batch);
        /// The parallax background over the camera rectangle; with `behindTerrain`, not where the terrain
        /// drawn before it hides it.
        void _drawBackground(Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraPosition,
                             const Kelvane::Vector2& parallaxOrigin, const Kelvane::Vector2& cameraSize,
                             bool behindTerrain);
        /// Whether the terrain draws an opaque fill for cells of `material`.
        bool _drawsFill(int material) const;
        /// Whether the terrain's fill hides the square of tile cells whose top left cell is (column, row).
        bool _tileIsCovered(int column, int row) const;
        /// Calls drawPart(bottomLeft, topRight) for each run of tiles along a row, within the camera rectangle,
        /// that the terrain does not hide.
        template <typename DrawPart>
        void _forEachUncoveredRun(const Kelvane::Vector2& cameraPosition, const Kelvane::Vector2& cameraSize,
                                  const DrawPart& drawPart) const;
        /// The terrain (with `terrain`) and the background behind it, straight or through the layer cache.
        void _drawTerrainAndBackground(Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraPosition,
                                       const Kelvane::Vector2& parallaxOrigin, const Kelvane::Vector2& cameraSize,
                                       bool terrain);
        /// _drawGrid in a batch of its own.
        void _drawTerrain(Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraPosition,
                          const Kelvane::Vector2& cameraSize);
        /// Fills key with what the terrain's and background's pixels depend on this frame.
        void _describeTerrainLayer(TerrainLayerCache::Key& key, const Kelvane::Vector2& cameraPosition,
                                   const Kelvane::Vector2& parallaxOrigin, const Kelvane::Vector2& cameraSize) const;
        /// Whether terrain and background may come from the layer cache: they cover the camera opaquely and
        /// nothing in them blends with what lies under it.
        bool _layerCacheable() const;
        bool _drawsRockCeiling() const;
        void _drawRockCeiling(Kelvane::SpriteBatch& batch);
        void _drawEffects(Kelvane::SpriteBatch& batch, Kelvane::ParticleSet* set, int layer);
        /// Reads the silhouette just rendered into `target`, which is bound, into mSilhouette.
        void _readSilhouette(const Kelvane::RenderTexture2D& target);
        /// Hands the background handler to the world's current fluid simulation.
        void _lendBackgroundHandler();

        World& mWorld;
        Kelvane::SharedPtr<Kelvane::Callback> mBackgroundHandler;
        /// Where the rock silhouette last rendered is plain black or white.
        SilhouetteCoverage mSilhouette;
        TerrainLayerCache mTerrainCache;
        TerrainLayerCache::Key mTerrainLayerKey; ///< this frame's, kept to reuse its storage
    };
}
