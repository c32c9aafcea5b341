// The collision grid's erosion and edge masks: after a change, cells that would make a ragged or too thin
// surface are cleared and one-cell tunnels and holes in dirt are widened, so that particles pass where the
// player sees a passage; then every cell learns on which sides its material meets what. A drawing block's
// rebuild runs these passes over its cells and then writes its collision segments from the strips.

#include <Pondle/World/Terrain.h>

#include <algorithm>

#include <Pondle/Core/GameConstants.h>
#include <Pondle/Fluids/FluidParticle.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        // Algae and coal are not filled here: calculateCollisionGrid gives them a rule of their
        // own. Any material numbered after MT_Coal counts as filled, so where a new value stands
        // in the enum decides how it erodes.
        bool filledForErosion(int m) { return m == MT_Dirt || m == MT_Rock || m == MT_Ice || m > MT_Coal; }
        // Used for the depth test behind a convex corner, where algae and coal do not count as
        // backing although _neighborSum does count them.
        bool solid(int m) { return m != MT_Empty && m != MT_Algae && m != MT_Coal; }
        // Coal closes a hole but does not stop a tunnel walk (see openForTunnel), so an empty cell
        // with coal on all four sides is an enclosed hole.
        bool openForHole(int m) { return m == MT_Empty || m == MT_Algae; }
        bool openForTunnel(int m) { return m == MT_Empty || m == MT_Algae || m == MT_Coal; }
        bool solidTunnelSide(int m) { return m == MT_Dirt || m == MT_Rock || m == MT_Ice || m > MT_Coal; }

        const int BLOCK_CELLS = 1 << VIS_BLOCK_SHIFT_SIZE;
        // Cells a cloud region argument grows by, on every side.
        const int CLOUD_REGION_MARGIN = 5;

        // The cells of one drawing block, clamped into the grid (both corners inclusive).
        void blockRange(const IndexGrid<MaterialInfo>& grid, const GridCell& block, GridCell& low,
                        GridCell& high)
        {
            // With 32-cell blocks, block (1, 0) of a grid 50 columns wide runs from x = 32 to x =
            // 49, not 63. Only the upper end is clamped, so the block index itself has to lie in
            // the block grid.
            low = GridCell(block.x * BLOCK_CELLS, block.y * BLOCK_CELLS);
            high = GridCell(std::min(grid.getColumns(), low.x + BLOCK_CELLS) - 1,
                            std::min(grid.getRows(), low.y + BLOCK_CELLS) - 1);
        }

        // The four neighbours in mask-bit order, with their direction codes.
        struct Side
        {
            int dx;
            int dy;
            int code;
        };
        // The codes are 1, 2, 4 and 8 in this order. _processCollisionHole picks entries by index,
        // so reordering the table would change its walk order.
        const Side SIDES[4] = {{0, -1, Terrain::D_Up},
                               {1, 0, Terrain::D_Right},
                               {0, 1, Terrain::D_Down},
                               {-1, 0, Terrain::D_Left}};

        int materialAt(IndexGrid<MaterialInfo>& grid, int x, int y)
        {
            return grid.at(x, y).material;
        }

        bool inGrid(const IndexGrid<MaterialInfo>& grid, int x, int y)
        {
            return x >= 0 && y >= 0 && x < grid.getColumns() && y < grid.getRows();
        }

        // The bits of the in-grid neighbours whose material passes the test.
        template <typename Test>
        unsigned char edgeMask(IndexGrid<MaterialInfo>& grid, int x, int y, Test test)
        {
            // A neighbour outside the grid contributes no bit, so a cell on the grid border never
            // has an edge towards the outside. With open cells above and to the left the mask is 1
            // | 8 = 9.
            unsigned char mask = 0;
            for (const Side& side : SIDES)
                if (inGrid(grid, x + side.dx, y + side.dy) && test(materialAt(grid, x + side.dx, y + side.dy)))
                    mask = static_cast<unsigned char>(mask | side.code);
            return mask;
        }
    }

    // Encodes which of the eight neighbours hold anything at all as one number, the key for the
    // corner cases and for mErosionPatterns. Algae and coal count like solids, while cells outside
    // the grid count as empty.
    int Terrain::_neighborSum(IndexGrid<MaterialInfo>& grid, int x, int y) const
    {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx != 0 || dy != 0) && inGrid(grid, x + dx, y + dy) && materialAt(grid, x + dx, y + dy) != MT_Empty)
                    sum += mNeighborWeights[(dx + 1) + 3 * (dy + 1)];
        return sum;
    }

    // Scans column by column and changes the grid while scanning, so later cells see earlier
    // removals. Cells that are not dirty are skipped by the rules but can still be cleared as
    // neighbours of a dirty hole or tunnel.
    void Terrain::calculateCollisionGrid(IndexGrid<MaterialInfo>& grid, GridCell min, GridCell max)
    {
        const int columns = grid.getColumns();
        const int rows = grid.getRows();
        min = GridCell(std::max(0, min.x), std::max(0, min.y));
        max = GridCell(std::min(columns - 1, max.x), std::min(rows - 1, max.y));
        for (int x = min.x; x <= max.x; ++x)
            for (int y = min.y; y <= max.y; ++y)
            {
                MaterialInfo& info = grid.at(x, y);
                if (!info.dirty)
                    continue;
                // The rules get this copy by reference and move it to step the scan back; a rule
                // that leaves it alone lets the scan go on normally.
                GridCell cell(x, y);
                const int material = info.material;
                if (filledForErosion(material))
                {
                    // Filled cells on the grid's outermost rows and columns are kept from erosion
                    // here. The hole and tunnel rules have no such guard and may clear dirt there.
                    if (x != 0 && y != 0 && x != columns - 1 && y != rows - 1)
                        _processCollisionFilledCell(grid, cell);
                }
                else if (material == MT_Coal || material == MT_Algae)
                {
                    // Coal or algae survives if at least one of its eight neighbours, diagonals
                    // included, holds the same material. Clearing a lone cell does not step the
                    // scan back.
                    bool alone = true;
                    for (int dy = -1; dy <= 1 && alone; ++dy)
                        for (int dx = -1; dx <= 1 && alone; ++dx)
                            if ((dx != 0 || dy != 0) && inGrid(grid, x + dx, y + dy) &&
                                materialAt(grid, x + dx, y + dy) == material)
                                alone = false;
                    if (alone)
                        clearCell(grid, cell);
                }
                else if (material == MT_Empty)
                    _processCollisionHole(grid, cell, min, max);
                // The rules may step the scan back to look again at what a removal exposed.
                x = cell.x;
                // The loop still adds one to y, so a removal at (10, 10) moves the cell to (8, 8)
                // and the scan resumes at (8, 9). That may lie outside the rectangle, as only the
                // grid's edge limits the step. The scan ends because it steps back only after
                // material was removed.
                y = cell.y;
            }
        // The masks compare a cell with its neighbours' materials, so they are filled only when
        // erosion has finished, and for every cell of the rectangle, dirty or not.
        fillCollisionEdgeTypes(grid, min, max);
    }

    void Terrain::_erodeAndStepBack(IndexGrid<MaterialInfo>& grid, GridCell& cell)
    {
        // The emptied cell stays dirty, so the scan examines it as a hole when it comes past
        // again.
        grid.at(cell).dirty = true;
        clearCell(grid, cell);
        // Each axis steps back two cells on its own, or stays where it is if that would leave the
        // grid: (1, 7) becomes (1, 5).
        cell = GridCell(cell.x - 2 >= 0 ? cell.x - 2 : cell.x, cell.y - 2 >= 0 ? cell.y - 2 : cell.y);
    }

    // Decides from the neighbour sum whether a filled cell goes. Dirt, rock and ice get the corner
    // rules as well as the pattern table; other materials are judged by the table alone.
    void Terrain::_processCollisionFilledCell(IndexGrid<MaterialInfo>& grid, GridCell& cell)
    {
        const int columns = grid.getColumns();
        const int rows = grid.getRows();
        const int x = cell.x;
        const int y = cell.y;
        // Taken once, before anything is cleared, so the pattern test at the end still uses the
        // surroundings as they were on entry.
        const int sum = _neighborSum(grid, x, y);
        int material = materialAt(grid, x, y);
        bool erode = false;
        if (material == MT_Dirt || material == MT_Rock || material == MT_Ice)
        {
            // Convex corners of masses at least two cells thick go; the corners of one-cell walls stay.
            switch (sum)
            {
            // The lower-right corner of a mass: only the cells above, to the left and diagonally
            // between are filled. At (5, 5) it goes if (5, 3) or (3, 5) is solid as well, that is,
            // if the mass reaches a second cell behind the corner.
            case 11:
                erode = x >= 2 && y >= 2 && (solid(materialAt(grid, x, y - 2)) || solid(materialAt(grid, x - 2, y)));
                break;
            case 22:
                // The lower-left corner, mirrored: the mass has to reach two cells to the right or
                // two cells up.
                erode = x < columns - 2 && y >= 2 &&
                        (solid(materialAt(grid, x + 2, y)) || solid(materialAt(grid, x, y - 2)));
                break;
            case 104:
                // The upper-right corner: the mass has to reach two cells to the left or two cells
                // down.
                erode = x >= 2 && y < rows - 2 &&
                        (solid(materialAt(grid, x - 2, y)) || solid(materialAt(grid, x, y + 2)));
                break;
            case 208:
                // The upper-left corner goes without a depth test, unlike the other three.
                erode = true;
                // An isolated 2 x 2 block of dirt, of which this is the upper-left cell, goes entirely.
                if (x < columns - 2 && y < rows - 2 && material == MT_Dirt && _neighborSum(grid, x + 1, y) == 104 &&
                    _neighborSum(grid, x, y + 1) == 22 && _neighborSum(grid, x + 1, y + 1) == 11)
                {
                    for (const GridCell& block : {GridCell(x, y), GridCell(x + 1, y), GridCell(x, y + 1),
                                                  GridCell(x + 1, y + 1)})
                    {
                        grid.at(block).dirty = true;
                        clearCell(grid, block);
                    }
                    // Read again because the block was just emptied; with the old value the code
                    // below would go on judging a cell that no longer holds dirt.
                    material = materialAt(grid, x, y);
                }
                break;
            default:
                break;
            }
            if (material == MT_Rock)
            {
                // Only the four direct sides count, so a rock that touches others just at its
                // corners goes, even when it is embedded in dirt or ice.
                bool rockBeside = false;
                for (const Side& side : SIDES)
                    if (inGrid(grid, x + side.dx, y + side.dy) && materialAt(grid, x + side.dx, y + side.dy) == MT_Rock)
                        rockBeside = true;
                erode = erode || !rockBeside; // lone rock
            }
        }
        // bitset::test throws for an index of 256 or more, so the eight neighbour weights together
        // must not exceed 255.
        if (mErosionPatterns.test(static_cast<size_t>(sum)) || erode)
            _erodeAndStepBack(grid, cell);
    }

    // Looks at the four sides of an empty cell. No open side means an enclosed hole, one a dead
    // end, two opposite ones a corridor; corners and junctions are left alone.
    void Terrain::_processCollisionHole(IndexGrid<MaterialInfo>& grid, GridCell& cell, const GridCell& min,
                                      const GridCell& max)
    {
        const int x = cell.x;
        const int y = cell.y;
        // Above, below, left, right: the order in which the last open side is remembered.
        const Side order[4] = {SIDES[0], SIDES[2], SIDES[3], SIDES[1]};
        int open = 0;
        int lastOpen = 0;
        int openMask = 0;
        for (const Side& side : order)
            if (inGrid(grid, x + side.dx, y + side.dy) && openForHole(materialAt(grid, x + side.dx, y + side.dy)))
            {
                ++open;
                // Used only when exactly one side is open, and then it is that side.
                lastOpen = side.code;
                openMask |= side.code;
            }

        int direction = 0;
        if (open == 0)
        {
            // An enclosed single hole: the dirt around it goes.
            bool cleared = false;
            for (int ny = y - 1; ny <= y + 1; ++ny)
                for (int nx = x - 1; nx <= x + 1; ++nx)
                    if (inGrid(grid, nx, ny) && materialAt(grid, nx, ny) == MT_Dirt)
                    {
                        // All eight surrounding cells are tried, but only dirt gives way; a hole
                        // enclosed by rock or ice stays as it is and does not step the scan back.
                        clearCell(grid, GridCell(nx, ny));
                        cleared = true;
                    }
            if (cleared)
                cell = GridCell(x - 2 >= 0 ? x - 2 : x, y - 2 >= 0 ? y - 2 : y);
            return;
        }
        if (open == 1)
            direction = lastOpen; // a dead end: walk out of it
        else if (open == 2 && openMask == (D_Up | D_Down))
            direction = D_Up;
        else if (open == 2 && openMask == (D_Left | D_Right))
            direction = D_Left;
        // Two open sides at a right angle, or three or four of them, give no direction: there is
        // no straight one-cell passage to widen.
        if (direction == 0)
            return;

        // The starting cell is widened before any range check. After that the walk moves one cell
        // at a time and stops on reaching the rectangle's last row or column, since max is
        // exclusive here.
        GridCell walk(x, y);
        while (_expandTunnel(grid, walk, direction))
        {
            for (const Side& side : SIDES)
                if (side.code == direction)
                    walk = GridCell(walk.x + side.dx, walk.y + side.dy);
            if (!(walk.x >= min.x && walk.x < max.x && walk.y >= min.y && walk.y < max.y))
                break;
        }
    }

    // Widens the passage by at most one dirt cell and tells the caller whether to walk on. Coal in
    // the path does not stop the walk, though it closes a side in the hole test.
    bool Terrain::_expandTunnel(IndexGrid<MaterialInfo>& grid, const GridCell& cell, int direction)
    {
        if (!openForTunnel(materialAt(grid, cell.x, cell.y)))
            return false;
        // The two sides across the walking direction.
        GridCell a;
        GridCell b;
        switch (direction)
        {
        case D_Up:
            a = GridCell(cell.x - 1, cell.y);
            b = GridCell(cell.x + 1, cell.y);
            break;
        case D_Down:
            a = GridCell(cell.x + 1, cell.y);
            b = GridCell(cell.x - 1, cell.y);
            break;
        case D_Right:
            a = GridCell(cell.x, cell.y - 1);
            b = GridCell(cell.x, cell.y + 1);
            break;
        default:
            a = GridCell(cell.x, cell.y + 1);
            b = GridCell(cell.x, cell.y - 1);
            break;
        }
        // Both sides are judged before either is cleared, so the result describes the passage as
        // it was found. Between two rock walls nothing is cleared and the walk still goes on; with
        // one solid side that side's dirt is cleared and the walk ends.
        const bool aSolid = inGrid(grid, a.x, a.y) && solidTunnelSide(materialAt(grid, a.x, a.y));
        const bool bSolid = inGrid(grid, b.x, b.y) && solidTunnelSide(materialAt(grid, b.x, b.y));
        if (aSolid && materialAt(grid, a.x, a.y) == MT_Dirt)
            clearCell(grid, a);
        else if (bSolid && materialAt(grid, b.x, b.y) == MT_Dirt)
            clearCell(grid, b);
        return aSolid && bSolid;
    }

    void Terrain::fillCollisionEdgeTypes(IndexGrid<MaterialInfo>& grid, const GridCell& min, const GridCell& max)
    {
        // A test for membership in a set of materials, the set held as bits.
        const auto any = [](std::initializer_list<int> set) {
            unsigned bits = 0;
            for (int m : set)
                bits |= 1u << m;
            // The shift needs material numbers from 0 to 31, the width of the bit set.
            return [bits](int m) { return ((bits >> m) & 1u) != 0; };
        };
        // Coal is missing from this set, so a solid has no collision edge towards coal beside it.
        const auto collision = any({MT_Empty, MT_Algae});
        for (int x = std::max(0, min.x); x <= std::min(grid.getColumns() - 1, max.x); ++x)
            for (int y = std::max(0, min.y); y <= std::min(grid.getRows() - 1, max.y); ++y)
            {
                MaterialInfo& info = grid.at(x, y);
                const int m = info.material;
                const auto differs = [m](int other) { return other != m; };
                unsigned char smoothing = 0;
                unsigned char outline = 0;
                unsigned char collide = 0;
                switch (m)
                {
                case MT_Dirt:
                    // Rock and ice are left out because the border is outlined from their side.
                    // Dirt with an empty cell above, rock to the right and coal to the left gets
                    // smoothing and outline 1 | 8 = 9, but a collision mask of 1.
                    smoothing = outline = edgeMask(grid, x, y, any({MT_Empty, MT_Algae, MT_Coal}));
                    collide = edgeMask(grid, x, y, collision);
                    break;
                case MT_Rock:
                    smoothing = edgeMask(grid, x, y, differs);
                    // Ice is left out, as the ice cell outlines that border itself; the smoothing
                    // mask does include it.
                    outline = edgeMask(grid, x, y, any({MT_Empty, MT_Dirt, MT_Algae, MT_Coal}));
                    collide = edgeMask(grid, x, y, collision);
                    break;
                case MT_Ice:
                    smoothing = outline = edgeMask(grid, x, y, any({MT_Empty, MT_Dirt, MT_Rock, MT_Algae, MT_Coal}));
                    collide = edgeMask(grid, x, y, collision);
                    break;
                case MT_Algae:
                    // Algae gets an outline towards empty cells but no smoothing or collision
                    // edges, so it never blocks particles through these masks.
                    outline = edgeMask(grid, x, y, any({MT_Empty}));
                    break;
                case MT_Coal:
                case MT_InvisibleSolid:
                    smoothing = outline = edgeMask(grid, x, y, differs);
                    collide = edgeMask(grid, x, y, collision);
                    break;
                default:
                    break;
                }
                // Written for empty cells too, which clears masks left from a material that has
                // since been removed.
                info.smoothingEdges = smoothing;
                info.outlineEdges = outline;
                info.collisionEdges = collide;
            }
    }

    GridCell Terrain::getClosestGridCellFromColStatus(IndexGrid<MaterialInfo>& grid, const GridCell& cell, int radius,
                                                     CollisionStatus status)
    {
        const auto matches = [&](int x, int y) {
            return inGrid(grid, x, y) && grid.at(x, y).collisionStatus == status;
        };
        // Distance is counted in rings, and within a ring the first match in scan order wins: top
        // row first, right before left. A match at the upper right is therefore returned before
        // one directly to the right.
        for (int d = 1; d < radius; ++d)
            for (int y = cell.y - d; y <= cell.y + d; ++y)
            {
                const bool edgeRow = y == cell.y - d || y == cell.y + d;
                // The ring's top and bottom rows are searched in full; the rows between only at
                // their two ends, because their inner cells belong to smaller rings.
                for (int k = edgeRow ? 0 : d; k <= d; ++k)
                {
                    if (matches(cell.x + k, y))
                        return GridCell(cell.x + k, y);
                    if (k != 0 && matches(cell.x - k, y))
                        return GridCell(cell.x - k, y);
                }
            }
        return cell;
    }

    MaterialType Terrain::getMaterialForPosition(const IndexGrid<MaterialInfo>& grid, const Vector2& position) const
    {
        // The cell is found with the material grid's geometry whichever grid is passed, so the
        // grid must have the material grid's layout. createGrids must have run first.
        return grid.at(mMaterialGeometry->getCellForPos(position)).material;
    }

    void Terrain::calculateCollisionForGrid(IndexGrid<MaterialInfo>& grid, const GridCell& block)
    {
        GridCell low;
        GridCell high;
        blockRange(grid, block, low, high);
        calculateCollisionGrid(grid, low, high);
    }

    void Terrain::createCollisionForGrid(IndexGrid<MaterialInfo>& grid, const GridCell& block)
    {
        GridCell low;
        GridCell high;
        blockRange(grid, block, low, high);
        // Follows the collisionEdges masks, so calculateCollisionForGrid has to run before it. The
        // policy joins the solids into one region whatever the pass material, so no segments arise
        // between dirt and rock.
        processSmoothingStrips(grid, low, high, MT_Dirt, ConsiderSameAll(), ET_Collision, mFillVertices,
                                mEdgeVertices, SP_Collision, -1);
    }

    void Terrain::calculateClosestEdgeCellsForVisBlock(IndexGrid<MaterialInfo>& grid, const GridCell& block)
    {
        GridCell low;
        GridCell high;
        blockRange(grid, block, low, high);
        for (int y = low.y; y <= high.y; ++y)
            for (int x = low.x; x <= high.x; ++x)
            {
                MaterialInfo& info = grid.at(x, y);
                if (info.collisionStatus != CS_Filled)
                    continue;
                const GridCell cell(x, y);
                // The search is bounded by the grid, not the block, so an edge cell in a
                // neighbouring block can be found. The segments and statuses must be up to date by
                // then.
                const GridCell found =
                    getClosestGridCellFromColStatus(grid, cell, GRID_NEAREST_EDGE_SEARCH_MAX_RADIUS, CS_Edge);
                // The search never tests the cell itself, so getting it back can only mean no
                // match. In a grid of 100 columns, cell (7, 3) is stored as 307.
                info.closestEdgeCell = found == cell ? -1 : found.y * grid.getColumns() + found.x;
            }
    }

    // ---- the cloud collision grid ----

    void Terrain::resetCollisionCloudGrid(IndexGrid<MaterialInfo>& grid, GridCell min, GridCell max)
    {
        _growCloudRegion(grid, min, max);
        MaterialInfo rock;
        rock.position = rock.offset = Vector2();
        // Not dirty, so calculateCollisionCloudGrid passes over this rock until something marks
        // cells dirty. The whole record is replaced, so old segments and edge masks go too.
        rock.dirty = false;
        rock.closestEdgeCell = 0;
        rock.material = MT_Rock;
        rock.cloudFlag = 1;
        rock.collisionStatus = CS_Filled;
        for (int y = min.y; y <= max.y; ++y)
            for (int x = min.x; x <= max.x; ++x)
                grid.at(x, y) = rock;
    }

    // Unlike calculateCollisionGrid it has no rule for lone coal or algae and lets cells on the
    // grid border erode.
    void Terrain::calculateCollisionCloudGrid(IndexGrid<MaterialInfo>& grid, GridCell min, GridCell max)
    {
        _growCloudRegion(grid, min, max);
        for (int y = min.y; y <= max.y; ++y)
            for (int x = min.x; x <= max.x; ++x)
            {
                MaterialInfo& info = grid.at(x, y);
                if (!info.dirty)
                    continue;
                GridCell cell(x, y);
                if (info.material != MT_Empty)
                    _processCollisionFilledCell(grid, cell);
                else
                    _processCollisionHole(grid, cell, min, max);
                x = cell.x;
                // The loop adds one to x, so after a removal at (10, 10) the scan resumes at (9,
                // 8).
                y = cell.y;
            }
        fillCloudCollisionEdgeTypes(grid, min, max);
    }

    void Terrain::fillCloudCollisionEdgeTypes(IndexGrid<MaterialInfo>& grid, const GridCell& min, const GridCell& max)
    {
        const int columns = grid.getColumns();
        const int rows = grid.getRows();
        const auto mask = [&](int x, int y, bool (*test)(int)) {
            unsigned char bits = 0;
            const int dx[4] = {0, 1, 0, -1};
            const int dy[4] = {-1, 0, 1, 0};
            // The offsets run up, right, down, left, so 1 << k gives the same codes 1, 2, 4, 8 as
            // Direction. There is no bounds test; the loop limits below have to keep x and y off
            // the border.
            for (int k = 0; k < 4; ++k)
                if (test(grid.at(x + dx[k], y + dy[k]).material))
                    bits = static_cast<unsigned char>(bits | (1 << k));
            return bits;
        };
        // The grid border and the region's last row and column are left as they are, so every neighbour
        // looked at lies inside the grid.
        for (int y = std::max(min.y, 1); y < std::min(max.y, rows - 1); ++y)
            for (int x = std::max(min.x, 1); x < std::min(max.x, columns - 1); ++x)
            {
                MaterialInfo& info = grid.at(x, y);
                if (info.material != MT_Rock)
                {
                    info.smoothingEdges = info.outlineEdges = info.collisionEdges = 0;
                    continue;
                }
                info.smoothingEdges = mask(x, y, [](int m) { return m != MT_Rock; });
                info.outlineEdges = info.collisionEdges = mask(x, y, [](int m) { return m == MT_Empty; });
            }
    }

    void Terrain::_growCloudRegion(const IndexGrid<MaterialInfo>& grid, GridCell& min, GridCell& max) const
    {
        // Changes the corners in place: 3 to 20 becomes 0 to 25. Callers pass the region ungrown,
        // as growing it a second time would add another five cells.
        min = GridCell(std::max(0, min.x - CLOUD_REGION_MARGIN), std::max(0, min.y - CLOUD_REGION_MARGIN));
        max = GridCell(std::min(grid.getColumns() - 1, max.x + CLOUD_REGION_MARGIN),
                       std::min(grid.getRows() - 1, max.y + CLOUD_REGION_MARGIN));
    }

    bool Terrain::isParticleNeighboring(const IndexGrid<MaterialInfo>& materials, const FluidParticle& candidate,
                                        const FluidParticle& member, float radiusSquared) const
    {
        if (!member.mAlive)
            return false;
        const float d2 = (candidate.mPosition - member.mPosition).lengthSquared();
        // Comes before the short-distance rule, so even particles within two cells of each other
        // are not neighbours when the radius is smaller than that.
        if (d2 >= radiusSquared)
            return false;
        const float near = 2.0f * mCellSize;
        if (d2 <= near * near)
            return true;
        // Only the midpoint is sampled: for particles at x = 0 and x = 3 the cell at x = 1.5
        // decides, and a wall elsewhere between them goes unnoticed. Algae or coal at the midpoint
        // separates them too.
        return getMaterialForPosition(materials, (candidate.mPosition + member.mPosition) * 0.5f) == MT_Empty;
    }
}
