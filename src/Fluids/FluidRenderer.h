#pragma once

#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/AABB.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Graphics/GLTypes.h>
#include <Kelvane/Graphics/PositionTextureColorVert2D.h>
#include <Pondle/Core/GameConstants.h>

namespace Kelvane
{
    class ParticleSet;
    class RenderTexture2D;
    class SpriteBatch;
}

namespace Pondle
{
    class FluidSimulation;

    /// Draws a fluid simulation's particles as soft blobs: one vertex buffer per fluid refilled from the particles
    /// every pass, an enlarged outline pass behind a fill pass, then the fluids' decorations. Devices of memory
    /// class 128 and above draw the liquids and clouds into an off-screen target, brighten and wobble the level
    /// background seen through dense liquid with a refraction grid, and composite the target over the scene;
    /// smaller devices draw the same passes straight to the screen. Nothing is allocated per frame.
    /// Main thread, with the GL context current from construction to destruction.
    class FluidRenderer
    {
    public:
        /// What the simulation's background callback receives while the renderer fills its background target;
        /// lives only for the call.
        struct BackgroundParameters
        {
            Kelvane::SpriteBatch* batch;
            Kelvane::Vector2 cameraCentre; ///< world units
            Kelvane::Vector2 cameraSize;
        };

        /// From this memory class on, fluids are drawn through render targets; from the second at full size.
        static constexpr int RENDER_TARGET_MEMORY_CLASS = 128;
        static constexpr int FULL_SIZE_TARGET_MEMORY_CLASS = 256;
        /// The refraction grid's cells across and down the camera rectangle.
        static constexpr int REFRACTION_COLUMNS = 15;
        static constexpr int REFRACTION_ROWS = 24;
        /// Vertices of the refraction grid: a strip per row of cells, joined by repeated ends.
        static constexpr int REFRACTION_VERTICES = REFRACTION_ROWS * (2 * (REFRACTION_COLUMNS + 1) + 2);
        /// Added to the shared refraction phase by every refraction build.
        static constexpr float REFRACTION_PHASE_STEP = 0.05f;

        /// Makes the vertex buffers and, by the platform's memory class, the render targets of `simulation`
        /// (not owned, outlives the renderer).
        explicit FluidRenderer(FluidSimulation& simulation);
        /// Deletes the vertex buffers (the render targets go with their last holder).
        ~FluidRenderer();
        FluidRenderer(const FluidRenderer&) = delete;
        FluidRenderer& operator=(const FluidRenderer&) = delete;

        /// Water, steam and acid water, then their bubbles and acid decorations, over the camera rectangle
        /// (centre and size in world units); `batch` must be closed and is closed again afterwards.
        void draw(Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraCentre, const Kelvane::Vector2& cameraSize);
        /// Clouds and cloud water, then the cloud decorations; as draw().
        void drawClouds(Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraCentre,
                        const Kelvane::Vector2& cameraSize);
        /// After the GL context was lost: forgets the old GL objects and makes the targets and buffers again.
        void recreateGraphicsContext();

        /// Whether the passes go through the off-screen targets.
        bool usesRenderTargets() const;
        /// The client copy of the vertices the last fill of a fluid wrote.
        const Kelvane::PositionTextureColorVert2D* getVertices(int type) const { return mBuffers[type].vertices.data(); }
        /// The targets; empty below RENDER_TARGET_MEMORY_CLASS.
        const Kelvane::SharedPtr<Kelvane::RenderTexture2D>& getFluidTarget() const { return mFluidTarget; }
        const Kelvane::SharedPtr<Kelvane::RenderTexture2D>& getBackgroundTarget() const { return mBackgroundTarget; }
        /// The refraction grid of the last liquid draw through the targets.
        const std::vector<Kelvane::PositionTextureColorVert2D>& getRefractionVertices() const
        {
            return mRefractionVertices;
        }
        /// The refraction phase in radians, shared by every renderer.
        static float getRefractionPhase() { return sRefractionPhase; }
        /// Puts the refraction phase back to 0, where it starts.
        static void resetRefractionPhase() { sRefractionPhase = 0.0f; }

    private:
        /// One fluid's GL objects and the client copy of its vertices, sized for its whole pool.
        struct DrawBuffer
        {
            GLuint buffer = 0;
            std::vector<Kelvane::PositionTextureColorVert2D> vertices;
            unsigned count = 0;
        };

        void _setupRenderTextureBuffer();
        void _initVertexBuffers();
        void _deleteVertexBuffers();
        /// Fills one fluid's vertices (outline or fill colour, teardrops or octagons) and uploads them.
        void _updateDrawBufferSubData(int type, float extraRadius, bool outline, bool teardrop);
        unsigned _fillVertBuffer(int type, float extraRadius, bool outline, bool teardrop);
        /// Draws one fluid's buffer as it was last uploaded.
        void renderOffscreenTargets(int type);
        /// Uploads and draws each fluid of `types` in turn: the outline pass or the fill pass.
        void _drawPass(const int* types, int typeCount, bool outline, bool teardrop);
        void _buildRefractionGrid(const Kelvane::Vector2& cameraCentre, const Kelvane::Vector2& cameraSize);
        /// The triangles of the grid's cells that are not black at every corner, for _drawRefractionGrid.
        void _listBrightRefractionCells();
        void _drawRefractionGrid();
        /// Binds the fluid target and clears to transparent what was drawn on it since its last clear.
        void _beginFluidTarget();
        /// Notes a world rectangle drawn on the fluid target, for its next clear.
        void _markFluidTargetDrawn(const Kelvane::AABB& world, const Kelvane::Vector2& cameraCentre,
                                   const Kelvane::Vector2& cameraSize);
        /// Unbinds the fluid target and draws it over the camera rectangle.
        void _compositeFluidTarget(const Kelvane::Vector2& cameraCentre, const Kelvane::Vector2& cameraSize);
        /// The world rectangle of the fluid target that the passes since it was cleared drew on; false when they
        /// drew nothing within the camera rectangle.
        bool _drawnPartOfTarget(const Kelvane::Vector2& cameraCentre, const Kelvane::Vector2& cameraSize,
                                Kelvane::Vector2& low, Kelvane::Vector2& high) const;
        /// Draws the background on its target where the refraction's bright cells read it.
        void _fillBackgroundTarget(Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraCentre,
                                   const Kelvane::Vector2& cameraSize);
        void _drawDecorations(Kelvane::SpriteBatch& batch, Kelvane::ParticleSet* first, Kelvane::ParticleSet* second);
        int _trailIndex() const;

        FluidSimulation& mSimulation;
        int mMemoryClass = 0;
        DrawBuffer mBuffers[PondleConstants::FT_Count];
        Kelvane::SharedPtr<Kelvane::RenderTexture2D> mFluidTarget;
        Kelvane::SharedPtr<Kelvane::RenderTexture2D> mBackgroundTarget;
        std::vector<Kelvane::PositionTextureColorVert2D> mRefractionVertices;
        std::vector<GLushort> mRefractionIndices;
        /// What the passes drew on the fluid target since it was last cleared, in world units.
        Kelvane::AABB mTargetBounds;
        /// The fluid target's pixels drawn on since its last clear: all of them before its first.
        Kelvane::AABB mFluidTargetDirty;
        /// What the grid's bright cells cover, in world units.
        Kelvane::AABB mRefractionBounds;
        /// The texture coordinates of the background target those cells read.
        Kelvane::AABB mRefractionSampled;
        static float sRefractionPhase;
    };
}
