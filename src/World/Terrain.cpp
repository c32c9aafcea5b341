// The terrain's grids and the tables its passes read: made from the grid image's size, filled cell by cell as
// the image is read, and freed with the level.

#include <Pondle/World/Terrain.h>

#include <algorithm>
#include <iterator>

#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Core/GameConstants.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const int BLOCK_CELLS = 1 << VIS_BLOCK_SHIFT_SIZE;

        // Copied whole by _initLookupTables, so mStripRecords needs room for all 16 entries.
        const Terrain::StripRecord STRIP_RECORDS[16] = {
            {{1, 1}, {0, 1}, {1, 1}, {1, 1}, {-1, -1, 1, 1}},   {{2, 8}, {0, 1}, {-1, 1}, {1, 1}, {8, 1, 1, 1}},
            {{4, 1}, {0, 1}, {1, 1}, {1, -1}, {1, 2, 2, 2}},    {{4, 8}, {0, 1}, {1, 1}, {1, 1}, {1, -1, 2, 1}},
            {{8, 2}, {0, 1}, {1, -1}, {-1, -1}, {2, 4, 4, 4}},  {{2, 8}, {0, 1}, {-1, 1}, {1, 1}, {8, 1, 1, 1}},
            {{8, 1}, {0, 1}, {1, -1}, {1, -1}, {2, -1, 4, 2}},  {{8, 8}, {0, 1}, {1, -1}, {1, 1}, {2, -1, 4, 1}},
            {{1, 4}, {0, 1}, {-1, -1}, {-1, 1}, {4, 8, 8, 8}},  {{2, 4}, {0, 1}, {-1, 1}, {-1, 1}, {8, -1, 1, 8}},
            {{4, 1}, {0, 1}, {1, 1}, {1, -1}, {1, -1, 2, 2}},   {{4, 4}, {0, 1}, {1, 1}, {-1, 1}, {1, -1, 2, 8}},
            {{1, 2}, {0, 1}, {-1, -1}, {-1, -1}, {4, -1, 8, 4}}, {{2, 2}, {0, 1}, {-1, 1}, {-1, -1}, {8, -1, 1, 4}},
            {{1, 1}, {0, 1}, {-1, -1}, {1, -1}, {4, -1, 8, 2}}, {{1, 1}, {0, 1}, {1, 1}, {1, 1}, {-1, -1, 1, 1}},
        };

        // The values lie within 0 to 255, the range the eight neighbour weights can sum to; each
        // becomes one set bit in mErosionPatterns, so a lookup needs no search.
        const int EROSION_PATTERNS[] = {0,   1,   2,   3,   4,   5,   6,   8,   9,   10,  12,  13,  16,
                                        17,  18,  19,  20,  24,  30,  32,  33,  34,  36,  40,  42,  48,
                                        54,  57,  60,  62,  64,  65,  66,  68,  71,  72,  75,  80,  84,
                                        96,  102, 108, 110, 120, 126, 128, 129, 130, 132, 136, 139, 144,
                                        153, 156, 160, 189, 192, 195, 200, 203, 209, 210, 219, 226, 231};
    }

    Terrain::Terrain(float cellSize, int gridWidth) : mCellSize(cellSize)
    {
        _initLookupTables();
        mFillVertices.reserve(MATERIAL_FILL_MAX_VERTS);
        mEdgeVertices.reserve(MATERIAL_EDGE_MAX_VERTS);
        // Scales world distance so that three texture units span gridWidth + 1 cells: a cell size
        // of 2 and a width of 149 give 3 / 300 = 0.01. The second factor is negated, which flips
        // the vertical direction.
        const float k = 3.0f / (cellSize * static_cast<float>(gridWidth + 1));
        mMaterialTextureScale[0] = k;
        mMaterialTextureScale[1] = -k;
    }

    Terrain::~Terrain() { release(); }

    void Terrain::_initLookupTables()
    {
        // Eight distinct powers of two around a 0, so every set of neighbours has its own sum; 24,
        // for example, can only be 8 + 16.
        const int weights[9] = {1, 2, 4, 8, 0, 16, 32, 64, 128};
        std::copy(weights, weights + 9, mNeighborWeights);
        for (int sum : EROSION_PATTERNS)
            mErosionPatterns.set(static_cast<size_t>(sum));
        std::copy(std::begin(STRIP_RECORDS), std::end(STRIP_RECORDS), mStripRecords);

        // Indexed by MaterialType. Adding a material without extending this list silently gives it
        // a span of 0.
        const int spans[MT_Count] = {0, 5, 5, 1, 1, 1, 2};
        std::copy(spans, spans + MT_Count, mSmoothingSpans);
        const float widths[4] = {0.0f, 0.9f, 0.85f, 0.85f};
        std::copy(widths, widths + 4, mOutlineWidths);
        const Vector2 offsets[4] = {Vector2(0, 0), Vector2(-7.2f, 6.0f), Vector2(12.0f, -8.0f), Vector2(0, 0)};
        std::copy(offsets, offsets + 4, mOutlineTextureOffsets);
        const float angles[4] = {0.0f, 0.0087266f, -0.015708f, 0.0f};
        std::copy(angles, angles + 4, mOutlineTextureAngles);
        const Kelvane::Color colours[4] = {Kelvane::Color(255, 255, 255, 255), Kelvane::Color(140, 140, 140, 255),
                                           Kelvane::Color(200, 200, 200, 255), Kelvane::Color(255, 255, 255, 255)};
        std::copy(colours, colours + 4, mMaterialColors);
        // Entry 0 (empty) stays empty; the level file may replace the rock outline.
        const char* const outlines[4] = {nullptr, "/Pondle/Textures/material_outline_dirt.webp",
                                         "/Pondle/Textures/material_outline_rock_beach.webp",
                                         "/Pondle/Textures/material_outline_ice.webp"};
        // The names are indexed by material, so MT_Dirt to MT_Ice must stay within 1 to 3;
        // starting at MT_Dirt keeps the null name away from the texture manager.
        for (int m = MT_Dirt; m <= MT_Ice; ++m)
            mOutlineTextures[m] = Kelvane::TextureManager::getManager()->getTexture(outlines[m]);
    }

    // Both areas are centred on the origin, and the simulated one is larger by the added cells,
    // half on each side. With 100 columns of size 2 and 20 added, the half widths are 100 and 120,
    // so equal cell indices in the material and cloud grids mean different places.
    void Terrain::createGrids(int columns, int rows)
    {
        release();
        const int added = static_cast<int>(GAME_BOUNDS_ADDED_CELLS);
        const Vector2 half(static_cast<float>(columns) * mCellSize / 2.0f, static_cast<float>(rows) * mCellSize / 2.0f);
        const Vector2 simHalf(static_cast<float>(columns + added) * mCellSize / 2.0f,
                              static_cast<float>(rows + added) * mCellSize / 2.0f);
        mLevelBounds = Kelvane::AABB(-half, half);
        mSimulationBounds = Kelvane::AABB(-simHalf, simHalf);

        // Starts at the top left with a negative height, so row 0 is the top row and rows run
        // downwards.
        mMaterialGeometry = new Grid(Vector2(-half.x, half.y), half.x * 2.0f, -half.y * 2.0f, columns, rows);
        mMaterialGrid = new IndexGrid<MaterialInfo>(columns, rows);
        mCloudGeometry = new Grid(Vector2(-simHalf.x, simHalf.y), simHalf.x * 2.0f, -simHalf.y * 2.0f,
                                  columns + added, rows + added);
        mCloudCollisionGrid = new IndexGrid<MaterialInfo>(columns + added, rows + added);
        mUsedGrid = new IndexGrid<int>(columns + added, rows + added);
        // The extra block covers the cells left over by the shift. With a shift of 3, 100 columns
        // give 12 + 1 = 13 blocks, reaching 104 cells; 96 columns also give 13.
        const int blocksX = (columns >> VIS_BLOCK_SHIFT_SIZE) + 1;
        const int blocksY = (rows >> VIS_BLOCK_SHIFT_SIZE) + 1;
        // Sized from whole blocks rather than the level bounds, so block edges fall on cell edges
        // even where the last blocks reach past the level.
        mBlockGeometry = new Grid(Vector2(-half.x, half.y),
                                  static_cast<float>(blocksX * BLOCK_CELLS) * mMaterialGeometry->getAbsCellWidth(),
                                  -(static_cast<float>(blocksY * BLOCK_CELLS) * mMaterialGeometry->getAbsCellHeight()),
                                  blocksX, blocksY);
        mBlockRedrawMarks = new IndexGrid<int>(blocksX, blocksY);
        mFillBuffers = new IndexGrid<MaterialBuffers>(blocksX, blocksY);
        mOutlineBuffers = new IndexGrid<MaterialBuffers>(blocksX, blocksY);
        // release does not touch these containers, so the previous level's entries are dropped
        // here.
        mIceCells.clear();
        mDirtCells.clear();
        mAlgaeDots.clear();
        mCoalDots.clear();
    }

    void Terrain::readCell(const GridCell& cell, MaterialType material)
    {
        MaterialInfo& info = mMaterialGrid->at(cell);
        info = MaterialInfo();
        info.position = mMaterialGeometry->getCellPos(cell);
        info.dirty = true;
        // Each cell begins as its own closest edge, numbered row by row: with 100 columns, cell
        // (5, 2) is 205.
        info.closestEdgeCell = mMaterialGrid->getColumns() * cell.y + cell.x;
        info.material = material;
        info.collisionStatus = material == MT_Empty ? CS_Open : CS_Filled;
        // Only every third diagonal enters the dirt and ice maps: one in three cells.
        if (cell.x % 3 == cell.y % 3 && (material == MT_Dirt || material == MT_Ice))
            (material == MT_Dirt ? mDirtCells : mIceCells)[cell] = 1;
    }

    // Runs from the destructor and at the start of createGrids, so it must cope with nothing
    // allocated: deleting null does nothing, and the pointers are nulled for the next call. The
    // bounds and lookup tables are kept.
    void Terrain::release()
    {
        // Called while the buffer grids still exist, before they are deleted.
        cleanupVboVao();
        delete mFillBuffers;
        delete mOutlineBuffers;
        mFillBuffers = mOutlineBuffers = nullptr;
        mRockRenderTexture = Kelvane::SharedPtr<Kelvane::RenderTexture2D>();
        delete mMaterialGeometry;
        delete mCloudGeometry;
        delete mMaterialGrid;
        delete mUsedGrid;
        delete mCloudCollisionGrid;
        delete mBlockRedrawMarks;
        delete mBlockGeometry;
        mMaterialGeometry = mCloudGeometry = mBlockGeometry = nullptr;
        mMaterialGrid = mCloudCollisionGrid = nullptr;
        mUsedGrid = mBlockRedrawMarks = nullptr;
    }
}
