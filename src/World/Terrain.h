#pragma once

#include <bitset>
#include <map>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/AABB.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/PositionTwoTextureColorVert.h>
#include <Pondle/Core/Grid.h>
#include <Pondle/Core/IndexGrid.h>
#include <Pondle/World/TerrainCells.h>

namespace Kelvane
{
    class RenderTexture2D;
    class Texture;
}

namespace Pondle
{
    class FluidParticle;

    /// The level's ground: the material grid read from the grid image and the cloud collision grid around it,
    /// the cells' decorations, digging, the collision grid's erosion and edge masks, the boundary strips that
    /// smooth the cells' staircase, and the material polygons and GL buffers of every 32 x 32-cell drawing block
    /// together with the rock silhouette they are drawn through. Owned by the world; needs no world itself, so a
    /// terrain can be built, dug and read back on its own. Main thread; the buffers need the GL context.
    class Terrain
    {
    public:
        /// One record of the strip walk's table: the directions and signs a walk takes from a neighbour mask.
        struct StripRecord
        {
            int codes[2];
            int integers[2];
            int signs1[2];
            int signs2[2];
            int nextCodes[4];
        };

        /// One cell of a boundary strip being walked, in the terrain's pool of STRIP_POOL_SIZE.
        struct StripEntry
        {
            GridCell cell;          ///< the boundary cell
            GridCell referenceCell; ///< the cell its collision segment is written around
            int code = 0;           ///< the cell's edge mask of the pass, or an end cap's code
            int cornerState = 2;    ///< SC_Recorded, SC_Corner or SC_InnerCorner
            bool aValid = false;
            bool bValid = false;
            Kelvane::Vector2 a;     ///< points of the smoothed boundary this cell contributes, a before b
            Kelvane::Vector2 b;
        };

        enum StripCornerState
        {
            SC_InnerCorner = 0,
            SC_Corner = 1,
            SC_Recorded = 2
        };

        /// Which of a cell's edge masks a strips pass follows.
        enum EdgeTypeFlag
        {
            ET_Smoothing = 0,
            ET_Outline = 1,
            ET_Collision = 2
        };

        /// What a strips pass makes, as bits.
        enum StripPassFlags
        {
            SP_Triangles = 1, ///< fill triangles that cut the staircase corners
            SP_Outline = 2,   ///< the textured band along the smoothed boundary
            SP_Collision = 4  ///< collision segments in the cells (and no end caps)
        };

        /// Which cells belong to the region a strips pass walks.
        struct ConsiderSameDefault   ///< the cells of the pass material
        {
        };
        struct ConsiderSameRockOutline ///< rock when the pass material is rock, anything else otherwise
        {
        };
        struct ConsiderSameAll       ///< all solids but algae together (or, for a non-solid pass material, the rest)
        {
        };

        /// The four neighbour directions, also the bits of the edge masks.
        enum Direction
        {
            D_Up = 1,    ///< the row above (y - 1)
            D_Right = 2,
            D_Down = 4,
            D_Left = 8
        };

        using Vertex = Kelvane::PositionTwoTextureColorVert;

        /// Records and points one boundary strip may hold; a longer boundary is cut there.
        static const int STRIP_POOL_SIZE = 1024;

        /// Terrain of cells cellSize world units wide; textures repeat over gridWidth + 1 cells.
        Terrain(float cellSize, int gridWidth);
        ~Terrain();
        Terrain(const Terrain&) = delete;
        Terrain& operator=(const Terrain&) = delete;

        // ---- the grids ----

        /// Makes the grids of a level of columns x rows cells centred on the origin, with the cloud grid
        /// GAME_BOUNDS_ADDED_CELLS larger each way, every cell empty and no decorations; the old grids go first.
        void createGrids(int columns, int rows);
        /// Sets the cell's material as the grid image gives it: filled or open, still to be processed; one dirt
        /// or ice cell in three (every third diagonal) enters its map.
        void readCell(const GridCell& cell, PondleConstants::MaterialType material);
        /// Frees the grids and their drawing buffers.
        void release();

        Grid* getGrid() { return mMaterialGeometry; }
        const Grid* getGrid() const { return mMaterialGeometry; }
        Grid* getCloudGrid() { return mCloudGeometry; }
        IndexGrid<MaterialInfo>* getMaterialGrid() { return mMaterialGrid; }
        const IndexGrid<MaterialInfo>* getMaterialGrid() const { return mMaterialGrid; }
        IndexGrid<MaterialInfo>* getCloudCollisionGrid() { return mCloudCollisionGrid; }
        IndexGrid<int>* getBlockRedrawMarks() { return mBlockRedrawMarks; }
        Grid* getBlockGrid() { return mBlockGeometry; }
        const Kelvane::AABB& getLevelBounds() const { return mLevelBounds; }
        const Kelvane::AABB& getSimulationBounds() const { return mSimulationBounds; }
        /// The material of the cell under a world position, clamped into the grid.
        PondleConstants::MaterialType getMaterialForPosition(const IndexGrid<MaterialInfo>& grid,
                                                             const Kelvane::Vector2& position) const;
        /// Whether candidate lies within sqrt(radiusSquared) of a live member with open ground between them
        /// (always within two cells).
        bool isParticleNeighboring(const IndexGrid<MaterialInfo>& materials, const FluidParticle& candidate,
                                   const FluidParticle& member, float radiusSquared) const;

        // ---- digging ----

        /// A cell a dig cleared: its centre and the material it held.
        struct DugCell
        {
            Kelvane::Vector2 centre;
            PondleConstants::MaterialType material;
        };

        /// What one dig did.
        struct Dig
        {
            std::vector<PondleConstants::MaterialType> materials; ///< cleared, each once, in first-cleared order
            std::vector<DugCell> cells;                          ///< in the order they were cleared
            Kelvane::AABB box;                                    ///< the centres of the cells the scan covered
        };

        /// Clears every cell of `materials` whose centre lies closer than radius to the segment p0 -> p1, and
        /// marks their drawing blocks for rebuilding.
        Dig clearMaterialInCapsule(IndexGrid<MaterialInfo>& grid, const Kelvane::Vector2& p0,
                                   const Kelvane::Vector2& p1, float radius, const std::vector<int>& materials);
        /// Marks the cell's drawing block for rebuilding, and its neighbours when the cell lies near their border.
        void flagCellForRedraw(GridCell cell);
        /// Empties a cell: out of its material's collection, material empty, open, no edges; marked for redraw.
        void clearCell(IndexGrid<MaterialInfo>& grid, const GridCell& cell);

        // ---- the collision grid ----

        /// Erodes ragged and thin material and widens one-cell tunnels over the dirty cells of a rectangle (both
        /// corners inclusive, clamped into the grid), then fills its edge masks.
        void calculateCollisionGrid(IndexGrid<MaterialInfo>& grid, GridCell min, GridCell max);
        /// The three 4-bit edge masks of every cell of the rectangle (both corners inclusive).
        void fillCollisionEdgeTypes(IndexGrid<MaterialInfo>& grid, const GridCell& min, const GridCell& max);
        /// The nearest cell with `status` in the square rings within radius - 1 around the cell; the cell itself
        /// when none is (and for a radius below 2).
        GridCell getClosestGridCellFromColStatus(IndexGrid<MaterialInfo>& grid, const GridCell& cell, int radius,
                                                 CollisionStatus status);
        /// Erosion and edge masks over the 32 x 32 cells of one drawing block.
        void calculateCollisionForGrid(IndexGrid<MaterialInfo>& grid, const GridCell& block);
        /// The collision segments of one drawing block, from its smoothed boundaries.
        void createCollisionForGrid(IndexGrid<MaterialInfo>& grid, const GridCell& block);
        /// Gives every filled cell of the block the index of an edge cell among its eight neighbours, -1 none.
        void calculateClosestEdgeCellsForVisBlock(IndexGrid<MaterialInfo>& grid, const GridCell& block);
        /// Turns the region (grown by 5 cells on every side, clamped) of the cloud collision grid into rock.
        void resetCollisionCloudGrid(IndexGrid<MaterialInfo>& grid, GridCell min, GridCell max);
        /// Erosion and edge masks of the cloud collision grid over the grown region, row by row.
        void calculateCollisionCloudGrid(IndexGrid<MaterialInfo>& grid, GridCell min, GridCell max);
        /// The cloud grid's edge masks: rock facing open cells; the region's last row and column and the grid
        /// border are left alone.
        void fillCloudCollisionEdgeTypes(IndexGrid<MaterialInfo>& grid, const GridCell& min, const GridCell& max);

        // ---- boundary strips ----

        /// One strips pass over a rectangle of the material grid (both corners inclusive, clamped into the
        /// grid): every boundary of the policy's region whose `edges` mask is set is walked once. Appends fill
        /// triangles and outline band vertices (flags SP_*) to the lists; span -1 takes the material's own.
        template <typename Policy>
        void processSmoothingStrips(IndexGrid<MaterialInfo>& grid, GridCell min, GridCell max, int material,
                                    Policy policy, EdgeTypeFlag edges, std::vector<Vertex>& fill,
                                    std::vector<Vertex>& edge, int flags, int span);
        /// The same over the cloud collision grid, for the rectangle grown by 5 cells on every side.
        template <typename Policy>
        void processSmoothingStripsForCloudGrid(IndexGrid<MaterialInfo>& grid, GridCell min, GridCell max,
                                                int material, Policy policy, EdgeTypeFlag edges,
                                                std::vector<Vertex>& fill, std::vector<Vertex>& edge, int flags,
                                                int span);
        /// Appends one fill triangle a, b, c (as five strip vertices a, a, b, c, c) in the material's colour.
        void addSmoothingTriangle(const Kelvane::SharedPtr<Kelvane::Texture>& texture, std::vector<Vertex>& fill,
                                  const Kelvane::Vector2& origin, const Kelvane::Vector2& a,
                                  const Kelvane::Vector2& b, const Kelvane::Vector2& c, const Kelvane::Color& colour,
                                  const Kelvane::Vector2& outlineOffset, PondleConstants::MaterialType material);
        /// The records of the last strip walked, in their order along the boundary (for inspection).
        std::vector<StripEntry> lastStrip() const;
        /// The smoothed polyline of the last strip walked (for inspection).
        std::vector<Kelvane::Vector2> lastStripPoints() const;
        /// The vertex lists shared by the block rebuilds and the cloud outline.
        std::vector<Vertex>& fillVertices() { return mFillVertices; }
        std::vector<Vertex>& edgeVertices() { return mEdgeVertices; }

        // ---- material polygons and vertex buffers ----
        //
        // Dirt, rock and ice are drawn from GL buffers, one fill and one outline buffer per material in every
        // 32 x 32-cell drawing block. Each buffer holds one triangle strip of Vertex (position in world units,
        // unit 0 and unit 1 texture coordinates, colour); degenerate vertices join its quads, triangles and
        // bands. For dirt and rock unit 0 carries the rock render texture's coordinates and unit 1 the material
        // texture's; for ice the reverse. Outline buffers carry the outline texture's coordinates on unit 0 and
        // (0.5, 0.5) on unit 1. Draw min(vertexCount, capacity) vertices, the capacity being
        // MATERIAL_FILL_MAX_VERTS for fills and MATERIAL_EDGE_MAX_VERTS for outlines.

        /// The fill buffers of every drawing block (indexed like getBlockGrid()); null before a level is read.
        IndexGrid<MaterialBuffers>* getFillBuffers() { return mFillBuffers; }
        /// The outline buffers of every drawing block; null before a level is read.
        IndexGrid<MaterialBuffers>* getOutlineBuffers() { return mOutlineBuffers; }
        /// Binds the entry's buffer and points GL's vertex, colour and both texture-coordinate arrays into it
        /// (enabling them); the caller draws a GL_TRIANGLE_STRIP and then calls unbindMaterialBuffer.
        static void bindMaterialBuffer(const VBOData& entry);
        /// Unbinds the array buffer, so client-side vertex arrays work again.
        static void unbindMaterialBuffer();
        /// The render texture the rock silhouette is drawn into (its drawing belongs to the world's drawing);
        /// made by setupRenderTextureBuffer, empty before.
        Kelvane::SharedPtr<Kelvane::RenderTexture2D> getRockRenderTexture() const;
        /// (Re)creates the rock render texture (see rockRenderTextureSize).
        void setupRenderTextureBuffer();
        /// The rock render texture's size in pixels for a grid: 4 pixels a cell, each side the smallest power of
        /// two not below that, within 2 .. 1024.
        static Kelvane::Vector2 rockRenderTextureSize(int columns, int rows);
        /// Makes the GL buffers of every block and material (the buffers are then empty).
        void initializeMaterialVBOs();
        /// Deletes every GL buffer of both buffer grids.
        void cleanupVboVao();
        /// Rebuilds collision data and polygons of every block for dirt, rock and ice.
        void rebuildPolygonsForGrid();
        /// Rebuilds collision data and polygons of every block for the materials, in order.
        void createPolygonsForGrid(IndexGrid<MaterialInfo>* grid,
                                   const std::vector<PondleConstants::MaterialType>& materials);
        /// Rebuilds the blocks marked for redraw (the marks stay), for dirt, rock and ice.
        void createPolygonsForGrid(IndexGrid<MaterialInfo>* grid);
        /// Builds one material's polygons of one block into fill and edge and uploads them.
        void createPolygonsForGrid(IndexGrid<MaterialInfo>* grid, std::vector<Vertex>& fill, std::vector<Vertex>& edge,
                                   GridCell block, PondleConstants::MaterialType material);
        /// Forgets the GL objects that died with the context and builds the silhouette texture, the buffers and
        /// every polygon again.
        void recreateGraphics();

        // ---- what the terrain's cells hold and how they are drawn ----

        std::map<GridCell, int> mIceCells;  ///< one in three ice cells: where ice sparkles
        std::map<GridCell, int> mDirtCells; ///< one in three dirt cells
        std::map<GridCell, AlgaeDot> mAlgaeDots;
        std::map<GridCell, CoalDot> mCoalDots;
        /// The materials a dig stroke removes.
        std::vector<int> mDiggableMaterials;
        std::vector<Kelvane::SharedPtr<Kelvane::Texture>> mMaterialTextures;
        Kelvane::SharedPtr<Kelvane::Texture> mOutlineTextures[4];
        Kelvane::Color mMaterialColors[4];
        float mMaterialTextureScale[2] = {};
        /// True while the rock silhouette has to be drawn into the render texture again (from construction and
        /// after a graphics-context recreation); the drawing clears it.
        bool mRockRenderTextureDirty = true;
        /// Counts the rebuilds of the terrain's buffers and renders of the silhouette: what was drawn of the
        /// terrain under an earlier count may differ from what would be drawn now.
        unsigned mTerrainRevision = 0;

    private:
        struct StripWalk; // one strips pass's arguments and progress (TerrainStrips.cpp)

        void _initLookupTables();
        int _neighborSum(IndexGrid<MaterialInfo>& grid, int x, int y) const;
        void _processCollisionFilledCell(IndexGrid<MaterialInfo>& grid, GridCell& cell);
        void _processCollisionHole(IndexGrid<MaterialInfo>& grid, GridCell& cell, const GridCell& min,
                                   const GridCell& max);
        bool _expandTunnel(IndexGrid<MaterialInfo>& grid, const GridCell& cell, int direction);
        void _erodeAndStepBack(IndexGrid<MaterialInfo>& grid, GridCell& cell);
        void _growCloudRegion(const IndexGrid<MaterialInfo>& grid, GridCell& min, GridCell& max) const;

        void _runStripPass(StripWalk& walk);
        /// Clears the used grid over a rectangle (both corners inclusive, clamped into it).
        void _clearUsedCells(const GridCell& min, const GridCell& max);
        void _walkStrip(StripWalk& walk, const GridCell& start);
        int _traceStrip(StripWalk& walk, const GridCell& start, bool& closed);
        void _markStripCorners(StripWalk& walk, int n, bool closed);
        void _cutStripCorners(StripWalk& walk, int n, bool closed);
        void _cutStripCorner(StripWalk& walk, int i, int n, bool closed);
        void _buildStripPolyline(StripWalk& walk, int n, bool closed);
        void _addOutlineBand(StripWalk& walk, int count);
        void _writeCollisionSegment(StripWalk& walk, const StripEntry& from, const StripEntry& to,
                                    const Kelvane::Vector2& p, const Kelvane::Vector2& q);
        /// A vertex of material `material` at `position` with both texture coordinate sets.
        Vertex _materialVertex(const Kelvane::Vector2& position, PondleConstants::MaterialType material,
                               const Kelvane::SharedPtr<Kelvane::Texture>& texture, const Kelvane::Vector2& origin,
                               const Kelvane::Vector2& outlineOffset, const Kelvane::Color& colour) const;
        /// The overlay (rock render texture) coordinates of a position of the material.
        Kelvane::Vector2 _overlayCoordinates(const Kelvane::Vector2& position, PondleConstants::MaterialType material,
                                             const Kelvane::Vector2& origin,
                                             const Kelvane::Vector2& outlineOffset) const;

        void _rebuildBlocks(IndexGrid<MaterialInfo>& grid, const std::vector<PondleConstants::MaterialType>& materials,
                            bool onlyMarked);
        void _findLargestQuadFromStartingGridCell(IndexGrid<MaterialInfo>& grid, IndexGrid<int>& used,
                                                  const GridCell& start, int material, int& width, int& height,
                                                  int maxX, int maxY);
        bool _searchRightWithHeight(IndexGrid<MaterialInfo>& grid, IndexGrid<int>& used, const GridCell& start,
                                    int material, int height, int& width, int maxX);
        bool _searchDownWithWidth(IndexGrid<MaterialInfo>& grid, IndexGrid<int>& used, const GridCell& start,
                                  int material, int width, int& height, int maxY);
        void _createPolyWithGridCells(PondleConstants::MaterialType material,
                                      const Kelvane::SharedPtr<Kelvane::Texture>& texture, std::vector<Vertex>& fill,
                                      const GridCell& first, const GridCell& last);
        Kelvane::SharedPtr<Kelvane::Texture> _materialTexture(int material) const;

        float mCellSize;
        Grid* mMaterialGeometry = nullptr;
        Grid* mCloudGeometry = nullptr;
        IndexGrid<MaterialInfo>* mMaterialGrid = nullptr;
        IndexGrid<MaterialInfo>* mCloudCollisionGrid = nullptr;
        IndexGrid<int>* mUsedGrid = nullptr;        ///< cells already taken by a strip walk or a quad
        Grid* mBlockGeometry = nullptr;
        IndexGrid<int>* mBlockRedrawMarks = nullptr;
        Kelvane::AABB mLevelBounds;
        Kelvane::AABB mSimulationBounds;
        std::vector<StripEntry> mStripPool;          ///< forward records from the front, backward from the back
        std::vector<Kelvane::Vector2> mStripPoints;  ///< the smoothed polyline of the strip being built
        int mLastStripForward = 0;                   ///< records of the last strip, per direction
        int mLastStripBackward = 0;
        int mLastStripPointCount = 0;
        std::vector<Vertex> mFillVertices;
        std::vector<Vertex> mEdgeVertices;
        IndexGrid<MaterialBuffers>* mFillBuffers = nullptr;
        IndexGrid<MaterialBuffers>* mOutlineBuffers = nullptr;
        Kelvane::SharedPtr<Kelvane::RenderTexture2D> mRockRenderTexture;

        // The lookup tables of the collision and smoothing passes.
        int mNeighborWeights[9] = {};
        std::bitset<256> mErosionPatterns; ///< the neighbour sums at which a filled cell erodes, one bit each
        StripRecord mStripRecords[16] = {};
        int mSmoothingSpans[PondleConstants::MT_Count] = {};
        float mOutlineWidths[4] = {};
        Kelvane::Vector2 mOutlineTextureOffsets[4];
        float mOutlineTextureAngles[4] = {};
    };
}
