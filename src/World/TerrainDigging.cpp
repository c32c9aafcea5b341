// Digging: the cells of allowed materials inside a capsule around a finger's stroke are cleared and their drawing
// blocks are marked for the frame's rebuild. What the stroke throws and sounds like is the world's business; the
// dig hands it the cleared cells in the order they went.

#include <Pondle/World/Terrain.h>

#include <algorithm>
#include <cmath>

#include <Pondle/Core/GameConstants.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const int BLOCK_CELLS = 1 << VIS_BLOCK_SHIFT_SIZE;
        // Cells this close to a block's left or top border (or, for the right and bottom, at most this close)
        // change the look of the block beside it as well.
        const int NEAR_LOW_BORDER = 11;
        const int NEAR_HIGH_BORDER = 10;
    }

    Terrain::Dig Terrain::clearMaterialInCapsule(IndexGrid<MaterialInfo>& grid, const Vector2& p0, const Vector2& p1,
                                                 float radius, const std::vector<int>& materials)
    {
        Dig dig;
        const Grid& geometry = *mMaterialGeometry;
        const int cellRadius = static_cast<int>(
            std::ceil(radius / std::max(geometry.getAbsCellWidth(), geometry.getAbsCellHeight())));
        const GridCell c0 = geometry.getCellForPos(p0);
        const GridCell c1 = geometry.getCellForPos(p1);
        // Positions outside the level land on its border cells, and the scan never leaves the grid.
        const GridCell low = geometry.clampCell(
            GridCell(std::min(c0.x, c1.x) - cellRadius, std::min(c0.y, c1.y) - cellRadius));
        const GridCell high = geometry.clampCell(
            GridCell(std::max(c0.x, c1.x) + cellRadius, std::max(c0.y, c1.y) + cellRadius));

        Vector2 direction = p1 - p0;
        const float length = direction.length();
        if (length > 1e-8f)
            direction /= length;
        const float radiusSquared = radius * radius;
        bool seen[256] = {};
        for (int x = low.x; x <= high.x; ++x)
            for (int y = low.y; y <= high.y; ++y)
            {
                const GridCell cell(x, y);
                const Vector2 centre = geometry.getCellPos(cell);
                const float t = std::max(0.0f, std::min(length, direction.dot(centre - p0)));
                if ((centre - (p0 + direction * t)).lengthSquared() >= radiusSquared)
                    continue;
                const MaterialType material = grid.at(cell).material;
                if (std::find(materials.begin(), materials.end(), static_cast<int>(material)) == materials.end())
                    continue;
                if (!seen[material])
                {
                    seen[material] = true;
                    dig.materials.push_back(material);
                }
                flagCellForRedraw(cell);
                dig.cells.push_back(DugCell{centre, material});
                clearCell(grid, cell);
            }
        const Vector2 corner0 = geometry.getCellPos(low), corner1 = geometry.getCellPos(high);
        dig.box = Kelvane::AABB(Vector2(std::min(corner0.x, corner1.x), std::min(corner0.y, corner1.y)),
                                Vector2(std::max(corner0.x, corner1.x), std::max(corner0.y, corner1.y)));
        return dig;
    }

    void Terrain::clearCell(IndexGrid<MaterialInfo>& grid, const GridCell& cell)
    {
        MaterialInfo& info = grid.at(cell);
        if (&grid == mMaterialGrid)
            switch (info.material)
            {
            case MT_Dirt:
                mDirtCells.erase(cell);
                break;
            case MT_Ice:
                mIceCells.erase(cell);
                break;
            case MT_Algae:
                mAlgaeDots.erase(cell);
                break;
            case MT_Coal:
                mCoalDots.erase(cell);
                break;
            default:
                break;
            }
        info.material = MT_Empty;
        info.collisionStatus = CS_Open;
        info.smoothingEdges = info.outlineEdges = info.collisionEdges = 0;
        if (&grid == mMaterialGrid)
            flagCellForRedraw(cell);
    }

    void Terrain::flagCellForRedraw(GridCell cell)
    {
        IndexGrid<int>& marks = *mBlockRedrawMarks;
        const int bx = cell.x >> VIS_BLOCK_SHIFT_SIZE;
        const int by = cell.y >> VIS_BLOCK_SHIFT_SIZE;
        const bool nearLeft = bx > 0 && cell.x - BLOCK_CELLS * bx < NEAR_LOW_BORDER;
        const bool nearRight = bx < marks.getColumns() - 1 && BLOCK_CELLS * (bx + 1) - cell.x <= NEAR_HIGH_BORDER;
        const bool nearTop = by > 0 && cell.y - BLOCK_CELLS * by < NEAR_LOW_BORDER;
        const bool nearBottom = by < marks.getRows() - 1 && BLOCK_CELLS * (by + 1) - cell.y <= NEAR_HIGH_BORDER;
        marks.at(bx, by) = 1;
        for (int dy : {-1, 1})
        {
            if (!(dy < 0 ? nearTop : nearBottom))
                continue;
            marks.at(bx, by + dy) = 1;
            if (nearLeft)
                marks.at(bx - 1, by + dy) = 1;
            if (nearRight)
                marks.at(bx + 1, by + dy) = 1;
        }
        if (nearLeft)
            marks.at(bx - 1, by) = 1;
        if (nearRight)
            marks.at(bx + 1, by) = 1;
    }
}
