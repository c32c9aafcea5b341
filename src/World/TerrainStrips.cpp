// Boundary strips: a walk along the boundary of a material region, cell by cell, that finds the corners of the
// staircase the square cells make, cuts each corner diagonally over up to a material's span of cells, and turns
// the result into fill triangles, a textured outline band and collision segments. One walk serves drawing,
// collisions and the outline of clouds; the membership policy and the edge mask choose what it follows.

#include <Pondle/World/Terrain.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Pondle/Core/GameConstants.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const char* const LOG_CHANNEL = "GVK";
        // A polyline point this close (squared) to the one before adds nothing.
        const float MIN_POINT_DISTANCE_SQUARED = 0.01f;

        // The code an end cap takes, by (code of the last cell examined - 1), per walking direction.
        const int END_CAP_CODES[2][15] = {{1, 2, 2, 4, 1, 4, 4, 8, 1, 2, 2, 8, 1, 8, 0},
                                          {1, 2, 1, 4, 1, 2, 1, 8, 8, 2, 8, 4, 4, 2, 0}};

        // The materials that count as solid for sameAll, coal among them. Any value outside this
        // list, empty cells included, counts as not solid.
        bool solidButAlgae(int m)
        {
            return m == MT_Dirt || m == MT_Rock || m == MT_Ice || m == MT_Coal || m == MT_InvisibleSolid;
        }

        bool sameDefault(int cell, int pass) { return cell == pass; }
        // Only rock against not-rock matters: for a dirt pass an ice cell is the same and a rock
        // cell is not, so the walk follows the rock outline across all other materials.
        bool sameRockOutline(int cell, int pass) { return (cell == MT_Rock) == (pass == MT_Rock); }
        bool sameAll(int cell, int pass)
        {
            // Coal is left out of the solid passes although solidButAlgae accepts it, so coal
            // belongs to both sides. A dirt pass takes coal in with the other solids, while a pass
            // of a non-solid material, or of coal itself, takes coal and every non-solid cell but
            // rejects dirt, rock, ice and invisible solid.
            const bool solidPass = pass == MT_Dirt || pass == MT_Rock || pass == MT_Ice || pass == MT_InvisibleSolid;
            return solidPass ? solidButAlgae(cell) : (cell == MT_Coal || !solidButAlgae(cell));
        }

        using SameTest = bool (*)(int cell, int pass);
        // These overloads turn the policy tag into a function pointer by its type alone; the tag's
        // value is unused. From here on the walk is ordinary code instead of one template copy per
        // policy.
        SameTest sameTestOf(Terrain::ConsiderSameDefault) { return sameDefault; }
        SameTest sameTestOf(Terrain::ConsiderSameRockOutline) { return sameRockOutline; }
        SameTest sameTestOf(Terrain::ConsiderSameAll) { return sameAll; }

        // Rows grow downwards, so D_Up lowers y. The result is not checked against any grid, so a
        // caller that goes on to read the cell must test it first. Every value other than the
        // three named ones moves left.
        GridCell step(const GridCell& p, int direction)
        {
            switch (direction)
            {
            case Terrain::D_Up: return GridCell(p.x, p.y - 1);
            case Terrain::D_Right: return GridCell(p.x + 1, p.y);
            case Terrain::D_Down: return GridCell(p.x, p.y + 1);
            default: return GridCell(p.x - 1, p.y);
            }
        }

        // The direction a walk takes when it meets a cell without an edge: t is 0 walking forward, 1 backward.
        int turn(int d, int t)
        {
            // Forward turns are counter-clockwise (right, up, left, down) and backward turns
            // clockwise, so each undoes the other and both passes keep the material on a
            // consistent side.
            switch (d)
            {
            case Terrain::D_Right: return t ? Terrain::D_Down : Terrain::D_Up;
            case Terrain::D_Up: return t ? Terrain::D_Right : Terrain::D_Left;
            case Terrain::D_Down: return t ? Terrain::D_Left : Terrain::D_Right;
            default: return t ? Terrain::D_Up : Terrain::D_Down;
            }
        }

        // Both ends are inside the range.
        bool insideRange(const GridCell& p, const GridCell& low, const GridCell& high)
        {
            return p.x >= low.x && p.y >= low.y && p.x <= high.x && p.y <= high.y;
        }

        // A vector of almost no length comes back unchanged instead of being divided by it, so
        // callers can get a near-zero vector where they expect a unit one.
        Vector2 unitOrSame(const Vector2& v)
        {
            const float length = v.length();
            return length > 1e-8f ? v / length : v;
        }

        // A quarter turn counter-clockwise with y pointing up: (1, 0) becomes (0, 1).
        Vector2 perp(const Vector2& v) { return Vector2(-v.y, v.x); }

        // The remainder of a negative number is negative in C++, hence the second step: wrap(-1,
        // 8) goes through -1 and 7 to give 7. n must be above zero.
        int wrap(int i, int n) { return ((i % n) + n) % n; }
    }

    // The settings of one pass and the progress of the strip it is on. The two entry points fill
    // it by a braced list in field order, so a field added or moved among the settings must be
    // matched there. It only points to the grids and vertex buffers, which must outlive the pass.
    struct Terrain::StripWalk
    {
        // Gives cell positions and sizes, while grid holds the materials and edge masks; both are
        // indexed by the same cells.
        const Grid* geometry;
        IndexGrid<MaterialInfo>* grid;
        // The range is inclusive at both ends. It limits where strips may start; a walk itself may
        // go a little beyond it.
        GridCell min;
        GridCell max;
        int material;
        SameTest same;
        EdgeTypeFlag edges;
        // Owned by the caller and appended to, so several passes can gather in one buffer.
        std::vector<Vertex>* fill;
        std::vector<Vertex>* edge;
        int flags;
        // Cells a corner cut may reach to each side; -1 means the span is looked up by material.
        int span;
        Vector2 origin; ///< top-left corner of the walked grid's bounds
        Vector2 half;   ///< half a cell
        const StripRecord* records;
        const int* spans; ///< smoothing span by material

        // Progress of the strip being walked.
        int forward = 0;  ///< records at the front of the pool
        int backward = 0; ///< records at its back
        int pointCount = 0;
        int pointRecord[STRIP_POOL_SIZE] = {}; ///< the logical record that produced each point

        // Zero means the cell has no edge of the chosen kind. Any edge type other than smoothing
        // and outline reads the collision edges. The cell must lie in the grid.
        int maskOf(const GridCell& c) const
        {
            const MaterialInfo& info = grid->at(c);
            return edges == ET_Smoothing ? info.smoothingEdges
                                         : edges == ET_Outline ? info.outlineEdges : info.collisionEdges;
        }
        bool isSame(const GridCell& c) const { return same(grid->at(c).material, material); }
        int count() const { return forward + backward; }
        /// Record i of the strip in its logical order (wrapping): the backward records from the far end, then
        /// the forward ones.
        StripEntry& entry(std::vector<StripEntry>& pool, int i) const
        {
            // With 3 forward and 2 backward records, indices 0 and 1 are the last two pool slots
            // and 2 to 4 are slots 0 to 2; index 5 wraps to 0 and -1 to 4. The backward records
            // were stored from the end downwards, so reading upwards gives the farthest first. The
            // strip must not be empty.
            const int k = wrap(i, count());
            return k < backward ? pool[static_cast<size_t>(STRIP_POOL_SIZE - backward + k)]
                                : pool[static_cast<size_t>(k - backward)];
        }
        /// K: the span of the pass, or of its material.
        int passSpan() const { return span == -1 ? spans[material] : span; }
        Vector2 centre(const GridCell& c) const { return geometry->getCellPos(c); }
        // Signs of (1, -1) give the centre moved half a cell right and half a cell down. Needs
        // half, which _runStripPass sets before the first walk.
        Vector2 signed1(const Vector2& centre, int code) const
        {
            return centre + half * Vector2(static_cast<float>(records[code].signs1[0]),
                                           static_cast<float>(records[code].signs1[1]));
        }
        // The point where the boundary enters this cell in logical order, as corner2 is the one
        // where it leaves: an open polyline starts at the first record's corner1 and ends at the
        // last one's corner2.
        Vector2 corner1(const StripEntry& e) const { return signed1(centre(e.cell), e.code); }
        Vector2 corner2(const StripEntry& e) const
        {
            return centre(e.cell) + half * Vector2(static_cast<float>(records[e.code].signs2[0]),
                                                   static_cast<float>(records[e.code].signs2[1]));
        }
    };

    // Walks the terrain grid's geometry. The range is clamped to the grid, so callers may pass one
    // that hangs over its border.
    template <typename Policy>
    void Terrain::processSmoothingStrips(IndexGrid<MaterialInfo>& grid, GridCell min, GridCell max, int material,
                                        Policy policy, EdgeTypeFlag edges, std::vector<Vertex>& fill,
                                        std::vector<Vertex>& edge, int flags, int span)
    {
        const Grid& geometry = *mMaterialGeometry;
        min = GridCell(std::max(0, min.x), std::max(0, min.y));
        max = GridCell(std::min(geometry.getColumns() - 1, max.x), std::min(geometry.getRows() - 1, max.y));
        // The empty vector holds the place of half, which _runStripPass works out from the
        // geometry.
        StripWalk walk{&geometry, &grid, min, max, material, sameTestOf(policy), edges, &fill, &edge, flags, span,
                       Vector2(mLevelBounds.min.x, mLevelBounds.max.y), Vector2(), mStripRecords, mSmoothingSpans};
        _runStripPass(walk);
    }

    // Does the same for the cloud grid, with its own geometry and the simulation bounds as origin.
    // The range is widened by 5 cells on each side before clamping: columns 2 to 10 become 0 to 15
    // if the grid is that wide.
    template <typename Policy>
    void Terrain::processSmoothingStripsForCloudGrid(IndexGrid<MaterialInfo>& grid, GridCell min, GridCell max,
                                                    int material, Policy policy, EdgeTypeFlag edges,
                                                    std::vector<Vertex>& fill, std::vector<Vertex>& edge, int flags,
                                                    int span)
    {
        const Grid& geometry = *mCloudGeometry;
        min = GridCell(std::max(0, min.x - 5), std::max(0, min.y - 5));
        max = GridCell(std::min(geometry.getColumns() - 1, max.x + 5), std::min(geometry.getRows() - 1, max.y + 5));
        StripWalk walk{&geometry, &grid, min, max, material, sameTestOf(policy), edges, &fill, &edge, flags, span,
                       Vector2(mSimulationBounds.min.x, mSimulationBounds.max.y), Vector2(), mStripRecords, mSmoothingSpans};
        _runStripPass(walk);
    }

    // The template bodies are in this source file, so other files can link only to the
    // combinations listed here. A new policy needs its own line, and the cloud version exists for
    // ConsiderSameAll alone.
    template void Terrain::processSmoothingStrips(IndexGrid<MaterialInfo>&, GridCell, GridCell, int,
                                                 ConsiderSameDefault, EdgeTypeFlag, std::vector<Vertex>&,
                                                 std::vector<Vertex>&, int, int);
    template void Terrain::processSmoothingStrips(IndexGrid<MaterialInfo>&, GridCell, GridCell, int,
                                                 ConsiderSameRockOutline, EdgeTypeFlag, std::vector<Vertex>&,
                                                 std::vector<Vertex>&, int, int);
    template void Terrain::processSmoothingStrips(IndexGrid<MaterialInfo>&, GridCell, GridCell, int, ConsiderSameAll,
                                                 EdgeTypeFlag, std::vector<Vertex>&, std::vector<Vertex>&, int, int);
    template void Terrain::processSmoothingStripsForCloudGrid(IndexGrid<MaterialInfo>&, GridCell, GridCell, int,
                                                             ConsiderSameAll, EdgeTypeFlag, std::vector<Vertex>&,
                                                             std::vector<Vertex>&, int, int);

    // Scans the range for boundary cells no strip has covered yet and walks a strip from each.
    void Terrain::_runStripPass(StripWalk& walk)
    {
        // The pools are allocated on the first pass and reused by later ones, each strip
        // overwriting the one before.
        if (mStripPool.empty())
        {
            mStripPool.assign(STRIP_POOL_SIZE, StripEntry());
            mStripPoints.assign(STRIP_POOL_SIZE, Vector2());
        }
        walk.half = Vector2(walk.geometry->getAbsCellWidth() / 2.0f, walk.geometry->getAbsCellHeight() / 2.0f);
        // A walk marks cells at most two beyond its range (a diagonal step from its outer ring): clearing that
        // much gives every pass a clean grid without clearing all of it.
        _clearUsedCells(GridCell(walk.min.x - 2, walk.min.y - 2), GridCell(walk.max.x + 2, walk.max.y + 2));
        // The geometry pointer tells the grids apart, which decides the test for a starting cell
        // below.
        const bool cloudGrid = walk.geometry == mCloudGeometry;
        for (int x = walk.min.x; x <= walk.max.x; ++x)
            for (int y = walk.min.y; y <= walk.max.y; ++y)
            {
                const GridCell cell(x, y);
                const MaterialInfo& info = walk.grid->at(cell);
                // A cloud strip starts only at a cell of exactly the pass's material with a
                // collision edge, whatever the policy and edge type say. Elsewhere both are
                // honoured. Once started, either walk follows the policy and the chosen mask.
                const bool starts = cloudGrid ? info.material == walk.material && info.collisionEdges != 0
                                              : walk.isSame(cell) && walk.maskOf(cell) != 0;
                // _traceStrip marks the cells it records, so the remaining cells of a boundary do
                // not start it again.
                if (starts && mUsedGrid->at(cell) == 0)
                    _walkStrip(walk, cell);
            }
    }

    void Terrain::_clearUsedCells(const GridCell& min, const GridCell& max)
    {
        const int x0 = std::max(0, min.x);
        const int x1 = std::min(mUsedGrid->getColumns() - 1, max.x);
        // Each row is cleared as one block, which relies on the cells of a row lying next to each
        // other in memory. The test of x0 against x1 keeps a range wholly beside the grid from
        // giving std::fill a reversed span.
        for (int y = std::max(0, min.y); y <= std::min(mUsedGrid->getRows() - 1, max.y); ++y)
            if (x0 <= x1)
                std::fill(&mUsedGrid->at(x0, y), &mUsedGrid->at(x1, y) + 1, 0);
    }

    // The stages depend on this order: cuts read the corner marks of neighbouring records, the
    // polyline reads the points the cuts leave in the records, and the band reads the finished
    // polyline. Collision segments are written while the polyline is built.
    void Terrain::_walkStrip(StripWalk& walk, const GridCell& start)
    {
        bool closed = false;
        const int n = _traceStrip(walk, start, closed);
        // Kept for lastStrip and lastStripPoints. The point count is zeroed first so that an empty
        // strip does not report the points of the previous one.
        mLastStripForward = walk.forward;
        mLastStripBackward = walk.backward;
        mLastStripPointCount = 0;
        if (n == 0)
            return;
        _markStripCorners(walk, n, closed);
        _cutStripCorners(walk, n, closed);
        _buildStripPolyline(walk, n, closed);
        mLastStripPointCount = walk.pointCount;
        if ((walk.flags & SP_Outline) != 0 && walk.pointCount >= 2)
            _addOutlineBand(walk, walk.pointCount);
    }

    // Records the boundary cells from start in both directions and returns how many records there
    // are. The closed flag is only ever set to true here, so the caller must clear it.
    int Terrain::_traceStrip(StripWalk& walk, const GridCell& start, bool& closed)
    {
        walk.forward = walk.backward = 0;
        // A walk may step on to the ring of cells just outside the range, so that strips cut off
        // by the range still have neighbours there for their corners.
        const GridCell low(walk.min.x - 1, walk.min.y - 1);
        const GridCell high(walk.max.x + 1, walk.max.y + 1);
        // Only drawn dirt gets end caps: one extra record at the cell where the walk ran out of
        // material. Collision strips stop at the last real cell.
        const bool caps = walk.material == MT_Dirt && (walk.flags & SP_Collision) == 0;
        bool full = false;
        const auto record = [&](int pass, const GridCell& cell, int code) {
            // Both directions share the pool, one from each end, so the limit is on their sum;
            // beyond it they would overwrite each other.
            if (walk.count() >= STRIP_POOL_SIZE)
            {
                if (!full)
                    Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::WARN,
                                            "boundary at (%d, %d) is longer than %d cells; cut there\n", start.x,
                                            start.y, STRIP_POOL_SIZE);
                full = true;
                return false;
            }
            // Forward records take slots 0, 1, 2 and so on; backward ones take the last slot, then
            // the one before it.
            const int index = pass == 0 ? walk.forward++ : STRIP_POOL_SIZE - 1 - walk.backward++;
            StripEntry& entry = mStripPool[static_cast<size_t>(index)];
            entry = StripEntry();
            // The two cells are equal until a long corner cut moves referenceCell outwards.
            entry.cell = entry.referenceCell = cell;
            entry.code = code;
            return true;
        };

        // The backward pass runs only if the forward one neither came back to start nor filled the
        // pool; it adds the part of an open boundary that lies before start.
        for (int pass = 0; pass < 2 && !closed && !full; ++pass)
        {
            GridCell p = start;
            int d = D_Up;
            if (pass == 1)
            {
                // The forward pass has already handled start, so the backward one begins at its
                // neighbour; beginning at start would meet a used cell and end at once.
                d = mStripRecords[walk.maskOf(start)].codes[1];
                p = step(start, d);
                if (!insideRange(p, walk.min, GridCell(walk.max.x - 1, walk.max.y - 1)))
                    break;
            }
            bool turnedBefore = false;
            bool examined = false;
            int previousCode = 0;
            while (true)
            {
                bool turned = false;
                // The walk ends on leaving the material or on meeting a cell already recorded, by
                // this strip or an earlier one. Closing at start is caught at the bottom of the
                // loop, before this test could take start for a used cell.
                if (!walk.isSame(p) || mUsedGrid->at(p) != 0)
                {
                    // The cap takes its code from the last cell examined: after code 3, index 2
                    // gives 2 walking forward and 1 walking backward. With no such cell, or one
                    // without an edge, it is 0. The capped cell is not marked as used.
                    if (caps)
                        record(pass, p, examined && previousCode != 0 ? END_CAP_CODES[pass][previousCode - 1] : 0);
                    break;
                }
                const int code = walk.maskOf(p);
                examined = true;
                previousCode = code;
                // A cell of the material without an edge is passed over without a record: the walk
                // turns and looks for the boundary beside it.
                if (code == 0)
                {
                    // A second turn in a row means the boundary was not found again, so the walk
                    // ends instead of circling inside the material.
                    if (turnedBefore)
                        break;
                    d = turn(d, pass);
                    turned = true;
                }
                else
                {
                    if (!record(pass, p, code))
                        break;
                    // Marked only once recorded, so cells passed over stay free for other strips.
                    mUsedGrid->at(p) = 1;
                    d = mStripRecords[code].codes[pass];
                }
                GridCell q = step(p, d);
                if (!insideRange(q, low, high) || !walk.grid->contains(q))
                    break;
                // The next cell's mask is read only when it belongs to the region; zero also
                // covers a cell outside it, which the next round of the loop deals with.
                const int nextCode = walk.isSame(q) ? walk.maskOf(q) : 0;
                // If walking the other way from q does not lead back to p, q lies on a different
                // stretch of boundary and the true neighbour is diagonal. Going right from (5, 5),
                // q is (6, 5); the forward turn is up, so the walk goes on at (6, 4).
                if (nextCode != 0 && code != 0 && step(q, mStripRecords[nextCode].codes[1 - pass]) != p)
                {
                    d = turn(d, pass);
                    q = step(q, d);
                    turned = true;
                    if (!walk.grid->contains(q))
                        break;
                }
                p = q;
                turnedBefore = turned;
                // Back at start, the boundary is a loop and later stages may wrap around its ends.
                if (p == start)
                {
                    closed = true;
                    break;
                }
            }
        }
        return walk.count();
    }

    void Terrain::_markStripCorners(StripWalk& walk, int n, bool closed)
    {
        // An open strip stops before its last record, which has no next one. A closed strip visits
        // its first records again, now with a real predecessor: with 20 records and span 3 it
        // visits 0 to 22, and record 0 is then seen after record 19.
        const int end = n + (closed ? std::min(walk.passSpan(), n) : -1);
        int previous = -1;
        for (int i = 0; i < end; ++i)
        {
            StripEntry& c = walk.entry(mStripPool, i);
            const StripEntry& next = walk.entry(mStripPool, i + 1);
            const int d = mStripRecords[c.code].codes[0];
            // A corner is where the next cell lies to the counter-clockwise side of the walking
            // direction, as after the diagonal step in _traceStrip: from (5, 5) going right to (6,
            // 4), y drops and the record is marked.
            const bool corner = (d == D_Up && c.cell.x > next.cell.x) || (d == D_Right && next.cell.y < c.cell.y) ||
                                (d == D_Down && c.cell.x < next.cell.x) || (d == D_Left && c.cell.y < next.cell.y);
            if (corner)
                c.cornerState = SC_Corner;
            else
            {
                // An inner corner: the staircase turns back towards the material here.
                struct Inner
                {
                    int code;
                    int previous;
                    int next1;
                    int next2;
                };
                // Each row holds a code, the code before it and the two codes allowed after it.
                // The first row fits code 3 after code 1 and before 2 or 6; equal last values
                // allow just one follower.
                static const Inner INNER[] = {{3, 1, 2, 6},   {3, 9, 2, 2},   {6, 2, 4, 12}, {6, 3, 4, 4},
                                              {12, 4, 8, 9},  {12, 6, 8, 8},  {9, 8, 1, 3},  {9, 12, 1, 1}};
                for (const Inner& inner : INNER)
                    if (c.code == inner.code && previous == inner.previous &&
                        (next.code == inner.next1 || next.code == inner.next2))
                    {
                        c.cornerState = SC_InnerCorner;
                        // The point keeps the inner corner sharp in the polyline, which otherwise
                        // passes over records that have none.
                        c.b = walk.corner1(c);
                        c.bValid = true;
                    }
            }
            previous = c.code;
        }
    }

    void Terrain::_cutStripCorners(StripWalk& walk, int n, bool closed)
    {
        // Covers the same records as the marking. Marks must be complete by now, because a cut
        // looks along the strip both ways for the next corner.
        const int end = n + (closed ? std::min(walk.passSpan(), n) : -1);
        for (int i = 0; i < end; ++i)
            if (walk.entry(mStripPool, i).cornerState == SC_Corner)
                _cutStripCorner(walk, i, n, closed);
    }

    // Measures the straight run on each side of the corner, picks how far the cut reaches, stores
    // its end points in the records for the polyline and adds the triangles that fill the notch.
    void Terrain::_cutStripCorner(StripWalk& walk, int i, int n, bool closed)
    {
        StripEntry& c = walk.entry(mStripPool, i);
        StripEntry& next = walk.entry(mStripPool, i + 1);
        const IndexGrid<MaterialInfo>& grid = *walk.grid;
        // Where two materials meet at the corner, the smaller span applies, so neither is cut
        // further than it allows. An explicit span overrides both.
        const int kc = walk.span != -1 ? walk.span
                                       : std::min(mSmoothingSpans[grid.at(c.cell).material],
                                                  mSmoothingSpans[grid.at(next.cell).material]);
        // Bounded so that a closed strip of corners the runs pass over cannot keep them going.
        const int maxSteps = 2 * n + 4 * kc + 4;
        // Records of an open strip do not wrap, so a run ends at either end; this also keeps the
        // cut's end records within the strip.
        const auto inStrip = [&](int k) { return closed || (k >= 0 && k < n); };

        // The run along the edge after the corner.
        int r0 = 0;
        const int forwardCode = mStripRecords[c.code].nextCodes[0];
        // Looks up to twice the span ahead because a corner there still limits this one. With span
        // 4 and the next corner 6 records on, the run is halved to 3, leaving the rest for that
        // corner's own cut.
        for (int k = i + 1, steps = 0; inStrip(k) && r0 <= 2 * kc && steps < maxSteps; ++k, ++steps)
        {
            const StripEntry& e = walk.entry(mStripPool, k);
            // Counted before the code is compared, so the record that ends the run is included and
            // can hold the end of the cut.
            ++r0;
            if (e.code != forwardCode)
                break;
            if (e.cornerState == SC_Corner)
            {
                r0 /= 2;
                break;
            }
        }
        // The run along the edge before it, the corner's own record included when it runs that way.
        int r1 = 0;
        const int backwardCode = mStripRecords[c.code].nextCodes[1];
        for (int k = i, steps = 0; inStrip(k) && r1 <= 2 * kc && steps < maxSteps; --k, ++steps)
        {
            const StripEntry& e = walk.entry(mStripPool, k);
            // The corner's own record is never counted, also when a closed strip comes round to it
            // again. If its code is not that of the run before it, there is no run and r1 stays 0.
            if (wrap(k, n) == wrap(i, n))
            {
                if (c.code != backwardCode)
                    break;
                continue;
            }
            if (e.code == backwardCode)
            {
                ++r1;
                continue;
            }
            if (e.cornerState != SC_Corner)
            {
                ++r1;
                break;
            }
            if (walk.entry(mStripPool, k + 1).code == backwardCode)
            {
                // The straight is shared with the corner before: a run of 5 becomes 6 / 2 - 1 = 2.
                // A run of 0 becomes -1, which the short-corner test below treats like 0.
                r1 = (r1 + 1) / 2 - 1;
                break;
            }
        }

        // The corner's own cell belongs to the side before it, so that side gets one step less:
        // with span 4 the cut covers at most 3 cells plus the corner's before the step, and 4
        // after it.
        const int a = std::min(r0, kc);
        const int b = std::min(r1, kc - 1);
        StripEntry& after = walk.entry(mStripPool, i + a);
        StripEntry& before = walk.entry(mStripPool, i - b);
        // For two cells a diagonal step apart this is the grid point they share, the bottom of the
        // notch; every triangle of the cut has its third vertex here.
        const Vector2 middle = (walk.centre(c.cell) + walk.centre(next.cell)) * 0.5f;
        const auto setA = [](StripEntry& e, const Vector2& p) {
            e.a = p;
            e.aValid = true;
        };
        const auto setB = [](StripEntry& e, const Vector2& p) {
            e.b = p;
            e.bValid = true;
        };
        // Points are stored whether or not triangles are wanted, since the outline and the
        // collision segments are built from them.
        const bool triangles = (walk.flags & SP_Triangles) != 0;
        const MaterialType material = static_cast<MaterialType>(walk.material);
        const auto triangle = [&](const Vector2& p, const Vector2& q) {
            if (triangles)
                addSmoothingTriangle(_materialTexture(material), *walk.fill, walk.origin, p, q, middle,
                                      mMaterialColors[std::min<int>(material, 3)],
                                      mOutlineTextureOffsets[std::min<int>(material, 3)], material);
        };

        // With a short run on either side the cut is one straight line and one triangle. It starts
        // at the corner's own cell, or b cells before it if that run is long enough, and ends at
        // the next cell or a cells after.
        if (a < 2 || b < 1)
        {
            if (a < 2 && b < 1)
            {
                setB(c, walk.corner1(c));
                setA(next, walk.corner2(next));
                triangle(c.b, next.a);
            }
            else if (a < 2)
            {
                setB(before, walk.corner1(before));
                setA(next, walk.corner2(next));
                triangle(before.b, next.a);
            }
            else
            {
                setA(after, walk.corner2(after));
                setB(c, walk.corner1(c));
                triangle(c.b, after.a);
            }
            return;
        }
        // A long corner: the cut starts b cells before the corner, passes the outer corner of the cell beyond it
        // and ends a cells after it.
        const GridCell outer = step(c.cell, c.code);
        // The corner's edge code serves as the direction to the neighbouring cell outside. The cut
        // bends at this point, so it takes two triangles around the middle instead of one.
        setB(c, walk.signed1(walk.centre(outer), c.code));
        // Makes the collision segments on both sides of the bend reach the outer cell too, as they
        // are written to the cells between their reference cells.
        c.referenceCell = outer;
        setB(before, walk.corner1(before));
        setA(after, walk.corner2(after));
        triangle(before.b, c.b);
        triangle(c.b, after.a);
    }

    void Terrain::_buildStripPolyline(StripWalk& walk, int n, bool closed)
    {
        // A closed strip runs on over its first records so that the line overlaps its own
        // beginning. Record numbers may therefore reach n or more, which entry wraps.
        const int end = n + (closed ? walk.passSpan() : 0);
        walk.pointCount = 0;
        const auto append = [&](const Vector2& p, int record) {
            // Compared with the last point kept, not with the last one offered, so a row of tiny
            // steps still adds a point once they add up.
            if (walk.pointCount > 0 &&
                (p - mStripPoints[static_cast<size_t>(walk.pointCount - 1)]).lengthSquared() <= MIN_POINT_DISTANCE_SQUARED)
                return;
            if (walk.pointCount >= STRIP_POOL_SIZE)
                return;
            mStripPoints[static_cast<size_t>(walk.pointCount)] = p;
            walk.pointRecord[walk.pointCount] = record;
            ++walk.pointCount;
            // Each point kept after the first completes a segment; the records of both its ends
            // tell which cells it concerns.
            if ((walk.flags & SP_Collision) != 0 && walk.pointCount > 1)
            {
                const int from = walk.pointRecord[walk.pointCount - 2];
                _writeCollisionSegment(walk, walk.entry(mStripPool, from), walk.entry(mStripPool, record),
                                       mStripPoints[static_cast<size_t>(walk.pointCount - 2)], p);
            }
        };
        // A record's a ends the cut before it and its b starts the one after, so a goes first.
        // Records with neither add nothing, and a straight stretch becomes a single segment. The
        // first and last records fall back on their cell corners so that the line spans the whole
        // strip.
        for (int i = 0; i < end; ++i)
        {
            const StripEntry& e = walk.entry(mStripPool, i);
            if (e.aValid)
                append(e.a, i);
            else if (i == 0)
                append(walk.corner1(e), i);
            if (e.bValid)
                append(e.b, i);
            else if (i == end - 1)
                append(walk.corner2(e), i);
        }
    }

    // Stores the segment from p to q in the cells it may touch, with the material of the cell it
    // starts from.
    void Terrain::_writeCollisionSegment(StripWalk& walk, const StripEntry& from, const StripEntry& to,
                                       const Vector2& p, const Vector2& q)
    {
        if ((q - p).lengthSquared() <= MIN_POINT_DISTANCE_SQUARED)
            return;
        IndexGrid<MaterialInfo>& grid = *walk.grid;
        const unsigned char material = static_cast<unsigned char>(grid.at(from.cell).material);
        // Where along a segment the point nearest to a cell centre lies, 0 at its start and 1 at its end.
        const auto along = [](const Vector2& a, const Vector2& b, const Vector2& centre) {
            // For a segment from (0, 0) to (4, 0) and a centre at (3, 1) this gives 12 / 16 =
            // 0.75. A segment without length gives 0 instead of dividing by zero.
            const Vector2 d = b - a;
            const float lengthSquared = d.lengthSquared();
            if (lengthSquared <= 0.0f)
                return 0.0f;
            return std::max(0.0f, std::min(1.0f, (centre - a).dot(d) / lengthSquared));
        };
        // The box is clamped because the outer cell of a long corner can lie beyond the grid. Each
        // cell in the box becomes an edge cell, not just those the line crosses.
        const GridCell low(std::max(0, std::min(from.referenceCell.x, to.referenceCell.x)),
                           std::max(0, std::min(from.referenceCell.y, to.referenceCell.y)));
        const GridCell high(std::min(grid.getColumns() - 1, std::max(from.referenceCell.x, to.referenceCell.x)),
                            std::min(grid.getRows() - 1, std::max(from.referenceCell.y, to.referenceCell.y)));
        for (int y = low.y; y <= high.y; ++y)
            for (int x = low.x; x <= high.x; ++x)
            {
                MaterialInfo& info = grid.at(x, y);
                const Vector2 centre = walk.centre(GridCell(x, y));
                // A cell crossed by two segments keeps the one that passes it nearer the segment's middle.
                const bool take = info.collisionStatus != CS_Edge ||
                                  std::fabs(0.5f - along(p, q, centre)) <
                                      std::fabs(0.5f - along(info.position, info.offset, centre));
                info.collisionStatus = CS_Edge;
                if (!take)
                    continue;
                info.position = p;
                info.offset = q;
                info.edgeMaterial = material;
            }
    }

    // Lays a band of constant width around the polyline, with a left and a right vertex per point.
    // Read as a triangle strip, the doubled first and last vertices make triangles without area,
    // which keep bands in one buffer apart. Needs at least two points; 3 points give 8 vertices.
    void Terrain::_addOutlineBand(StripWalk& walk, int count)
    {
        const MaterialType material = static_cast<MaterialType>(walk.material);
        // Materials from 3 upwards share the last entry of the width, colour and offset tables.
        const int m = std::min<int>(material, 3);
        const float w = mOutlineWidths[m] / 2.0f;
        const Kelvane::Color colour = mMaterialColors[m];
        std::vector<Vertex>& band = *walk.edge;
        const auto emit = [&](const Vector2& position) {
            const Vector2 overlay = _overlayCoordinates(position, material, walk.origin, mOutlineTextureOffsets[m]);
            band.push_back(Vertex{position.x, position.y, overlay.x, overlay.y, 0.5f, 0.5f, colour});
        };
        const Vector2* p = mStripPoints.data();
        for (int k = 0; k + 1 < count; ++k)
        {
            const Vector2 dk = unitOrSame(p[k + 1] - p[k]);
            const Vector2 dp = k > 0 ? unitOrSame(p[k] - p[k - 1]) : dk;
            // The mean of the normals before and after the point, so both segments meet at one
            // shared pair of vertices. The first point has no segment before it and uses its own
            // normal.
            const Vector2 e = unitOrSame(perp(dk) + perp(dp));
            const float c = e.dot(perp(dk));
            // Moving out along the mean normal by w alone would narrow the band at a bend, so w is
            // divided by the cosine of half the bend: at a right angle, 0.707 gives about 1.414 w.
            // If the line doubles back the cosine is 0 and the division is skipped.
            const float s = c > 0.0f && c < 1.0f ? w / c : w;
            emit(p[k] + e * s);
            if (k == 0)
                emit(p[k] + e * s);
            emit(p[k] - e * s);
            if (k == count - 2)
            {
                // The last point has no following segment, so it takes the plain normal of the one
                // that ends there.
                emit(p[k + 1] + perp(dk) * w);
                emit(p[k + 1] - perp(dk) * w);
                emit(p[k + 1] - perp(dk) * w);
            }
        }
    }

    void Terrain::addSmoothingTriangle(const Kelvane::SharedPtr<Kelvane::Texture>& texture, std::vector<Vertex>& fill,
                                      const Vector2& origin, const Vector2& a, const Vector2& b, const Vector2& c,
                                      const Kelvane::Color& colour, const Vector2& outlineOffset,
                                      MaterialType material)
    {
        // The first and last vertices are doubled, as in the outline band, so that separate
        // triangles can follow each other in one strip.
        for (const Vector2* p : {&a, &a, &b, &c, &c})
            fill.push_back(_materialVertex(*p, material, texture, origin, outlineOffset, colour));
    }

    Terrain::Vertex Terrain::_materialVertex(const Vector2& position, MaterialType material,
                                         const Kelvane::SharedPtr<Kelvane::Texture>& texture, const Vector2& origin,
                                         const Vector2& outlineOffset, const Kelvane::Color& colour) const
    {
        Vector2 low(0.0f, 0.0f);
        Vector2 high(1.0f, 1.0f);
        if (texture)
        {
            // The texture may be a part of a larger one, so coordinates are scaled to its own UV
            // range; without a texture the full 0 to 1 range is used.
            low = texture->getMinUV();
            high = texture->getMaxUV();
        }
        // Measured from the walk's origin and not clamped: with a scale of 0.01 and the full
        // range, a point 250 to the right of the origin gets 2.5.
        const Vector2 own(low.x + (high.x - low.x) * (position.x - origin.x) * mMaterialTextureScale[0],
                          low.y + (high.y - low.y) * (position.y - origin.y) * mMaterialTextureScale[1]);
        const Vector2 overlay = _overlayCoordinates(position, material, origin, outlineOffset);
        // Dirt and rock are shaded by the rock silhouette on unit 0; the other materials take it on unit 1.
        if (material == MT_Dirt || material == MT_Rock)
            return Vertex{position.x, position.y, overlay.x, overlay.y, own.x, own.y, colour};
        return Vertex{position.x, position.y, own.x, own.y, overlay.x, overlay.y, colour};
    }

    // Maps a position to the rock silhouette: rotated by the material's angle about the world's
    // zero point, then taken relative to origin as a fraction of the terrain's size. The terrain's
    // size is used for cloud strips as well.
    Vector2 Terrain::_overlayCoordinates(const Vector2& position, MaterialType material, const Vector2& origin,
                                       const Vector2& outlineOffset) const
    {
        // Stands in until the render texture exists; the offsets are divided by the size, so they
        // are in its pixels.
        Vector2 size = rockRenderTextureSize(mMaterialGeometry->getColumns(), mMaterialGeometry->getRows());
        Vector2 low(0.0f, 0.0f);
        Vector2 high(1.0f, 1.0f);
        if (mRockRenderTexture)
        {
            size = Vector2(static_cast<float>(mRockRenderTexture->getWidth()),
                           static_cast<float>(mRockRenderTexture->getHeight()));
            low = mRockRenderTexture->getMinUV();
            high = mRockRenderTexture->getMaxUV();
        }
        const float angle = mOutlineTextureAngles[std::min<int>(material, 3)];
        const float cosine = std::cos(angle);
        const float sine = std::sin(angle);
        const float width = mMaterialGeometry->getWidth();
        const float height = mMaterialGeometry->getHeight();
        // With no angle or offset and the full UV range, u runs from 0 at the left edge to 1 at
        // the right, and v from 1 at the top to 2 at the bottom, as y falls while v rises.
        return Vector2(outlineOffset.x / size.x +
                           (high.x - low.x) * ((position.x * cosine - position.y * sine - origin.x) / width),
                       outlineOffset.y / size.y +
                           (high.y - low.y) * ((origin.y - (position.x * sine + position.y * cosine)) / height + 1.0f));
    }

    // Copies the records of the strip walked last in logical order, the backward part from its far
    // end first. End caps are included, and the next walk replaces the contents.
    std::vector<Terrain::StripEntry> Terrain::lastStrip() const
    {
        std::vector<StripEntry> strip;
        for (int k = STRIP_POOL_SIZE - mLastStripBackward; k < STRIP_POOL_SIZE; ++k)
            strip.push_back(mStripPool[static_cast<size_t>(k)]);
        for (int k = 0; k < mLastStripForward; ++k)
            strip.push_back(mStripPool[static_cast<size_t>(k)]);
        return strip;
    }

    // The points belong to the same strip as lastStrip. For a closed strip they include the
    // overlap with its beginning.
    std::vector<Vector2> Terrain::lastStripPoints() const
    {
        return std::vector<Vector2>(mStripPoints.begin(), mStripPoints.begin() + mLastStripPointCount);
    }
}
