// Material polygons: each drawing block's cells of dirt, rock and ice are covered with greedy axis-aligned
// quads, the staircase corners of their boundaries are smoothed with the strips' triangles and bands, and the
// result goes into the block's GL buffers. A block's rebuild refreshes its collision data in the same pass, so
// what particles meet always matches what is drawn.

#include <Pondle/World/Terrain.h>

#include <algorithm>

#include <GLES/gl.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/Graphics/Textures/TextureSettings.h>
#include <Pondle/Core/GameConstants.h>

namespace Pondle
{
    using Kelvane::gl;
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const int BLOCK_CELLS = 1 << VIS_BLOCK_SHIFT_SIZE;
        // How far the strips of a block reach into the blocks to its right and below, so that a boundary that
        // continues there is smoothed the same way on both sides of the seam.
        const int STRIP_OVERLAP = 5;
        const int STRIDE = static_cast<int>(sizeof(Terrain::Vertex));
        const MaterialType DRAWN_MATERIALS[] = {MT_Dirt, MT_Rock, MT_Ice};

        // While a buffer is bound, GL's pointer calls take their address argument as a byte offset
        // into that buffer; this puts such an offset in the pointer type they expect.
        const void* offsetOf(int bytes) { return reinterpret_cast<const void*>(static_cast<intptr_t>(bytes)); }

        // Rounds up to a power of two, from 2 at the least to 1024 at the most: 240 gives 256, 400
        // gives 512, and 1200 stops at 1024.
        int powerOfTwoWithin(int n)
        {
            int p = 2;
            while (p < n && p < 1024)
                p *= 2;
            return p;
        }

        // Copies the list into the start of the entry's buffer, at most capacity vertices.
        void upload(VBOData& entry, const std::vector<Terrain::Vertex>& vertices, int capacity)
        {
            // Set for an empty list too. A block whose last cell of a material was dug away gets a
            // count of 0 here, although nothing is written to its buffer below.
            entry.vertexCount = static_cast<int>(vertices.size());
            gl().BindBuffer(GL_ARRAY_BUFFER, entry.buffer);
            const int count = std::min(entry.vertexCount, capacity);
            entry.silhouetteWindows.clear();
            // Splits the vertices into pieces and records the box of each piece's first texture
            // coordinates. A piece reaches two vertices into the next, because in a triangle strip
            // the triangles that start at its last two vertices need them. Fewer than three
            // remaining vertices form no triangle and get no window.
            for (int first = 0; first + 2 < count; first += VBOData::PIECE_VERTICES)
            {
                Kelvane::AABB window;
                for (int i = first; i < std::min(count, first + VBOData::PIECE_VERTICES + 2); ++i)
                    window.expandToInclude(Vector2(vertices[static_cast<size_t>(i)].u0,
                                                   vertices[static_cast<size_t>(i)].v0));
                entry.silhouetteWindows.push_back(window);
            }
            if (count > 0)
                gl().BufferSubData(GL_ARRAY_BUFFER, 0, count * STRIDE, vertices.data());
        }

        // Only reserves the storage, with undefined content, which upload() later overwrites from
        // the start. The capacity given here has to match the one passed to upload() for the same
        // entry, since BufferSubData cannot enlarge a buffer. The new buffer is left bound.
        VBOData makeBuffer(int capacity)
        {
            VBOData entry;
            gl().GenBuffers(1, &entry.buffer);
            gl().BindBuffer(GL_ARRAY_BUFFER, entry.buffer);
            gl().BufferData(GL_ARRAY_BUFFER, capacity * STRIDE, nullptr, GL_DYNAMIC_DRAW);
            return entry;
        }
    }

    Vector2 Terrain::rockRenderTextureSize(int columns, int rows)
    {
        // Four texels a cell along each axis, before rounding and the limit: a grid of 100 by 60
        // cells asks for 400 by 240 and gets 512 by 256.
        return Vector2(static_cast<float>(powerOfTwoWithin(4 * columns)),
                       static_cast<float>(powerOfTwoWithin(4 * rows)));
    }

    Kelvane::SharedPtr<Kelvane::RenderTexture2D> Terrain::getRockRenderTexture() const { return mRockRenderTexture; }

    void Terrain::setupRenderTextureBuffer()
    {
        if (!mMaterialGeometry)
            return;
        const Vector2 size = rockRenderTextureSize(mMaterialGeometry->getColumns(), mMaterialGeometry->getRows());
        Kelvane::TextureSettings settings(6);
        settings.wrapU = settings.wrapV = GL_CLAMP_TO_EDGE;
        mRockRenderTexture = Kelvane::createRenderTexture2D(static_cast<unsigned>(size.x),
                                                            static_cast<unsigned>(size.y), settings,
                                                            Kelvane::TIMC_R4G4B4A4);
    }

    void Terrain::bindMaterialBuffer(const VBOData& entry)
    {
        // Bound before the pointer calls, since each of them latches the buffer bound at that
        // moment. The offsets follow Terrain::Vertex: position at 0, the texture coordinates of
        // units 0 and 1 at 8 and 16, four colour bytes at 24. A change to that struct has to be
        // repeated here.
        gl().BindBuffer(GL_ARRAY_BUFFER, entry.buffer);
        Kelvane::GraphicsGL::enableVertexClientState();
        gl().VertexPointer(2, GL_FLOAT, STRIDE, offsetOf(0));
        Kelvane::GraphicsGL::setActiveTexture(0);
        Kelvane::GraphicsGL::enableTextureClientState();
        gl().TexCoordPointer(2, GL_FLOAT, STRIDE, offsetOf(8));
        Kelvane::GraphicsGL::setActiveTexture(1);
        Kelvane::GraphicsGL::enableTextureClientState();
        gl().TexCoordPointer(2, GL_FLOAT, STRIDE, offsetOf(16));
        // Back to unit 0, so that texture calls made after this do not land on unit 1.
        Kelvane::GraphicsGL::setActiveTexture(0);
        Kelvane::GraphicsGL::enableColorClientState();
        gl().ColorPointer(4, GL_UNSIGNED_BYTE, STRIDE, offsetOf(24));
    }

    // Code that draws from arrays in client memory needs this first, or its addresses would be
    // taken as buffer offsets.
    void Terrain::unbindMaterialBuffer() { gl().BindBuffer(GL_ARRAY_BUFFER, 0); }

    void Terrain::initializeMaterialVBOs()
    {
        if (!mFillBuffers)
            return;
        // Frees the buffers of an earlier call before their entries are overwritten below;
        // otherwise their GL names would be lost and the memory with them.
        cleanupVboVao();
        for (int by = 0; by < mFillBuffers->getRows(); ++by)
            for (int bx = 0; bx < mFillBuffers->getColumns(); ++bx)
                for (MaterialType material : DRAWN_MATERIALS)
                {
                    mFillBuffers->at(bx, by)[material] = makeBuffer(MATERIAL_FILL_MAX_VERTS);
                    mOutlineBuffers->at(bx, by)[material] = makeBuffer(MATERIAL_EDGE_MAX_VERTS);
                }
        unbindMaterialBuffer();
    }

    void Terrain::cleanupVboVao()
    {
        for (IndexGrid<MaterialBuffers>* buffers : {mFillBuffers, mOutlineBuffers})
        {
            if (!buffers)
                continue;
            // Deletes GL names, so the context that made them must be current. Clearing the maps
            // afterwards makes a second call harmless, and upload finds no entry to write to until
            // the buffers are made again.
            for (int i = 0; i < buffers->getCount(); ++i)
            {
                for (auto& entry : (*buffers)[i])
                    if (entry.second.buffer != 0)
                        gl().DeleteBuffers(1, &entry.second.buffer);
                (*buffers)[i].clear();
            }
        }
    }

    void Terrain::recreateGraphics()
    {
        if (!mMaterialGrid)
            return;
        // The old GL names died with the context: forget them rather than delete someone else's.
        for (IndexGrid<MaterialBuffers>* buffers : {mFillBuffers, mOutlineBuffers})
            for (int i = 0; i < buffers->getCount(); ++i)
                (*buffers)[i].clear();
        if (mRockRenderTexture)
            mRockRenderTexture->invalidate();
        setupRenderTextureBuffer();
        // Runs its own cleanup first, which finds nothing to delete because the maps were emptied
        // above. The buffers must exist before the polygons are rebuilt, since the rebuild only
        // fills entries it finds.
        initializeMaterialVBOs();
        rebuildPolygonsForGrid();
        mRockRenderTextureDirty = true;
    }

    void Terrain::rebuildPolygonsForGrid()
    {
        createPolygonsForGrid(mMaterialGrid, std::vector<MaterialType>(std::begin(DRAWN_MATERIALS),
                                                                       std::end(DRAWN_MATERIALS)));
    }

    void Terrain::createPolygonsForGrid(IndexGrid<MaterialInfo>* grid, const std::vector<MaterialType>& materials)
    {
        _rebuildBlocks(*grid, materials, false);
    }

    void Terrain::createPolygonsForGrid(IndexGrid<MaterialInfo>* grid)
    {
        _rebuildBlocks(*grid, std::vector<MaterialType>(std::begin(DRAWN_MATERIALS), std::end(DRAWN_MATERIALS)),
                       true);
    }

    // Rebuilds either every block or just the marked ones. The materials limit which polygons are
    // made; the collision stages cover all the cells of the chosen blocks whatever the list says.
    void Terrain::_rebuildBlocks(IndexGrid<MaterialInfo>& grid, const std::vector<MaterialType>& materials,
                               bool onlyMarked)
    {
        if (!mBlockRedrawMarks)
            return;
        std::vector<GridCell> blocks;
        for (int by = 0; by < mBlockRedrawMarks->getRows(); ++by)
            for (int bx = 0; bx < mBlockRedrawMarks->getColumns(); ++bx)
                if (!onlyMarked || mBlockRedrawMarks->at(bx, by) != 0)
                    blocks.emplace_back(bx, by);
        if (blocks.empty())
            return;
        mFillVertices.clear();
        mEdgeVertices.clear();
        // Each stage runs over every block before the next starts: erosion in one block may open the boundary
        // that the next block's collision pass walks.
        for (const GridCell& block : blocks)
        {
            // The last column and row of blocks may hang over the grid's edge, so their ends are
            // cut to the grid.
            const int x1 = std::min(grid.getColumns(), (block.x + 1) * BLOCK_CELLS);
            const int y1 = std::min(grid.getRows(), (block.y + 1) * BLOCK_CELLS);
            for (int y = block.y * BLOCK_CELLS; y < y1; ++y)
                for (int x = block.x * BLOCK_CELLS; x < x1; ++x)
                {
                    // Collision status starts again from the material alone, so nothing an earlier
                    // rebuild worked out for these cells survives into the next stages.
                    MaterialInfo& info = grid.at(x, y);
                    info.collisionStatus = info.material != MT_Empty ? CS_Filled : CS_Open;
                    info.edgeMaterial = 0;
                }
        }
        for (const GridCell& block : blocks)
            calculateCollisionForGrid(grid, block);
        for (const GridCell& block : blocks)
            createCollisionForGrid(grid, block);
        for (const GridCell& block : blocks)
        {
            for (MaterialType material : materials)
            {
                mFillVertices.clear();
                mEdgeVertices.clear();
                createPolygonsForGrid(&grid, mFillVertices, mEdgeVertices, block, material);
            }
            calculateClosestEdgeCellsForVisBlock(grid, block);
        }
        unbindMaterialBuffer();
        // Goes up once per rebuild, however many blocks took part, so a picture made from the
        // older polygons can be recognised as stale. With no blocks to rebuild the early return
        // leaves it unchanged.
        ++mTerrainRevision;
    }

    void Terrain::createPolygonsForGrid(IndexGrid<MaterialInfo>* gridPointer, std::vector<Vertex>& fill,
                                      std::vector<Vertex>& edge, GridCell block, MaterialType material)
    {
        IndexGrid<MaterialInfo>& grid = *gridPointer;
        const int x0 = block.x * BLOCK_CELLS;
        const int y0 = block.y * BLOCK_CELLS;
        const int x1 = std::min(grid.getColumns(), x0 + BLOCK_CELLS);
        const int y1 = std::min(grid.getRows(), y0 + BLOCK_CELLS);
        // The second corner is inclusive, hence the minus one. Marks left from an earlier pass
        // would make the scan below skip cells that still need a quad.
        _clearUsedCells(GridCell(x0, y0), GridCell(x1 - 1, y1 - 1));
        const Kelvane::SharedPtr<Kelvane::Texture> texture = _materialTexture(material);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                if (grid.at(x, y).material != material || mUsedGrid->at(x, y) != 0)
                    continue;
                int width = 1;
                int height = 1;
                _findLargestQuadFromStartingGridCell(grid, *mUsedGrid, GridCell(x, y), material, width, height, x1,
                                                     y1);
                _createPolyWithGridCells(material, texture, fill, GridCell(x, y),
                                         GridCell(x + width - 1, y + height - 1));
                // Skips the rest of the quad's top row. A quad at x = 4 with width 3 covers 4 to
                // 6; x becomes 6 and the loop's step goes on to 7. Its lower rows are skipped
                // through mUsedGrid when the scan reaches them.
                x += width - 1;
            }

        const GridCell stripsEnd(std::min(grid.getColumns(), x1 + STRIP_OVERLAP),
                                 std::min(grid.getRows(), y1 + STRIP_OVERLAP));
        MaterialBuffers& outlines = mOutlineBuffers->at(block);
        const auto outline = outlines.find(material);
        // Rock needs two passes because its outline judges which neighbours count as the same by
        // another rule than its smoothing does. The other materials use one rule for both and get
        // triangles and outline from a single pass. The fill is uploaded after the strips, as they
        // are handed that list as well.
        if (material == MT_Rock)
        {
            processSmoothingStrips(grid, GridCell(x0, y0), stripsEnd, material, ConsiderSameDefault(), ET_Smoothing,
                                    fill, edge, SP_Triangles, -1);
            if (outline != outlines.end())
            {
                processSmoothingStrips(grid, GridCell(x0, y0), stripsEnd, material, ConsiderSameRockOutline(),
                                        ET_Outline, fill, edge, SP_Outline, -1);
                upload(outline->second, edge, MATERIAL_EDGE_MAX_VERTS);
            }
        }
        else
        {
            // initializeMaterialVBOs makes a material's outline and fill buffers together, so
            // without the one there is no other to fill.
            if (outline == outlines.end())
                return;
            processSmoothingStrips(grid, GridCell(x0, y0), stripsEnd, material, ConsiderSameDefault(), ET_Smoothing,
                                    fill, edge, SP_Triangles | SP_Outline, -1);
            upload(outline->second, edge, MATERIAL_EDGE_MAX_VERTS);
        }
        MaterialBuffers& fills = mFillBuffers->at(block);
        const auto fillEntry = fills.find(material);
        if (fillEntry != fills.end())
            upload(fillEntry->second, fill, MATERIAL_FILL_MAX_VERTS);
    }

    // Grows from a single cell, for example 1x1, 2x1, 2x2, 3x2, 3x3, until both directions are
    // blocked. A direction that failed is not tried again: a longer row or column would still
    // contain the cell that stopped it. The starting cell is never marked as used, which does no
    // harm, because later quads start after it in the scan and grow only right and down.
    void Terrain::_findLargestQuadFromStartingGridCell(IndexGrid<MaterialInfo>& grid, IndexGrid<int>& used,
                                                     const GridCell& start, int material, int& width, int& height,
                                                     int maxX, int maxY)
    {
        width = height = 1;
        bool right = true;
        bool down = true;
        // One column, then one row, while either still grows: the quad stays close to square.
        while (right || down)
        {
            if (right)
                right = _searchRightWithHeight(grid, used, start, material, height, width, maxX);
            if (down)
                down = _searchDownWithWidth(grid, used, start, material, width, height, maxY);
        }
    }

    bool Terrain::_searchRightWithHeight(IndexGrid<MaterialInfo>& grid, IndexGrid<int>& used, const GridCell& start,
                                       int material, int height, int& width, int maxX)
    {
        const int x = start.x + width;
        if (x >= maxX)
            return false;
        // The whole column is tested before any of it is marked, so a failed attempt leaves no
        // marks behind. Otherwise cells would count as covered without belonging to a quad.
        for (int y = start.y; y < start.y + height; ++y)
            if (grid.at(x, y).material != material || used.at(x, y) != 0)
                return false;
        for (int y = start.y; y < start.y + height; ++y)
            used.at(x, y) = 1;
        ++width;
        return true;
    }

    bool Terrain::_searchDownWithWidth(IndexGrid<MaterialInfo>& grid, IndexGrid<int>& used, const GridCell& start,
                                     int material, int width, int& height, int maxY)
    {
        const int y = start.y + height;
        if (y >= maxY)
            return false;
        // Same test-then-mark order as for columns. The width passed in already includes a column
        // added in the same round, so the new row spans the full quad.
        for (int x = start.x; x < start.x + width; ++x)
            if (grid.at(x, y).material != material || used.at(x, y) != 0)
                return false;
        for (int x = start.x; x < start.x + width; ++x)
            used.at(x, y) = 1;
        ++height;
        return true;
    }

    void Terrain::_createPolyWithGridCells(MaterialType material, const Kelvane::SharedPtr<Kelvane::Texture>& texture,
                                         std::vector<Vertex>& fill, const GridCell& first, const GridCell& last)
    {
        const Grid& geometry = *mMaterialGeometry;
        // Cell positions are centres, so half a cell is added on each side. Rows run downwards
        // while y runs upwards: the first cell gives the top edge and the last one the bottom.
        const Vector2 a = geometry.getCellPos(first);
        const Vector2 b = geometry.getCellPos(last);
        const float hx = geometry.getAbsCellWidth() / 2.0f;
        const float hy = geometry.getAbsCellHeight() / 2.0f;
        const Vector2 topLeft(a.x - hx, a.y + hy);
        const Vector2 bottomLeft(a.x - hx, b.y - hy);
        const Vector2 topRight(b.x + hx, a.y + hy);
        const Vector2 bottomRight(b.x + hx, b.y - hy);
        const Vector2 origin(mLevelBounds.min.x, mLevelBounds.max.y);
        // Materials with a value above 3 share entry 3 of the offset and colour tables.
        const int m = std::min<int>(material, 3);
        // Triangle strip order with the first and last corner doubled. Between two quads the
        // repeated corners give triangles without area, so separate quads can follow one another
        // in a single strip. Six vertices, an even number, keep the winding the same for every
        // quad.
        for (const Vector2* p : {&topLeft, &topLeft, &bottomLeft, &topRight, &bottomRight, &bottomRight})
            fill.push_back(_materialVertex(*p, material, texture, origin, mOutlineTextureOffsets[m], mMaterialColors[m]));
    }

    Kelvane::SharedPtr<Kelvane::Texture> Terrain::_materialTexture(int material) const
    {
        // Material 1 uses texture 0. A value below 1 wraps to a huge index, but the test on
        // material comes first, and such a value gets a null pointer, as does one beyond the list.
        const size_t index = static_cast<size_t>(material - 1);
        return material >= 1 && index < mMaterialTextures.size() ? mMaterialTextures[index]
                                                                 : Kelvane::SharedPtr<Kelvane::Texture>();
    }
}
