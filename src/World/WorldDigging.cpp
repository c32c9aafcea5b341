// Digging: the cells of allowed materials inside a capsule around a finger's stroke are cleared, with crumbs,
// chips and the dig sound; their drawing blocks are marked for the frame's rebuild, and the collectibles under
// the stroke learn how much of them is uncovered.

#include <Pondle/World/World.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Interactive/Collectible.h>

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
        // The two borders are compared differently, < 11 on the low side and <= 10 on the high
        // side, so they take in the first 11 and the last 10 cells of a block.
        const int NEAR_HIGH_BORDER = 10;
        const int ROCK_CHIP_CHANCE = 14;
        const int TAP_SOUND_GROUP = 0;
        const int DIG_SOUND_GROUP = 1;
        const int DIRT_CRUMB_TEXTURES = 13;
        // Rock chips follow the dirt crumbs in the texture list: crumbs draw from 0 to 12, chips
        // from 13 to 22.
        const int ROCK_CHIP_FIRST_TEXTURE = 13;
        const int ROCK_CHIP_TEXTURES = 10;

        // One dirt crumb in n cleared cells: a fast stroke (a long segment between two moves) throws more.
        int crumbChance(const Vector2& p0, const Vector2& p1)
        {
            // Works on the squared length: k is 0 at 100 (a stroke of 10 units) and reaches 1 at
            // 300 (about 17.3 units).
            const float k = ((p0 - p1).lengthSquared() - 100.0f) * 0.005f;
            if (k <= 0.0f)
                return 10;
            if (k >= 1.0f)
                return 5;
            // Between the two limits the chance slides down and is rounded down: a squared length
            // of 200 gives k = 0.5, then 7.5, so one crumb in 7.
            return static_cast<int>(std::floor(10.0f - 5.0f * k));
        }

        // The spin of a crumb or chip: (30 + w) degrees a second either way, in radians.
        float spin(int w)
        {
            const float sign = std::rand() % 2 == 0 ? -1.0f : 1.0f;
            return sign * static_cast<float>(30 + w) * Kelvane::MathConstants::DEG_TO_RAD;
        }
    }

    // The finger's own dig: the level kind picks the radius, the world's diggable list picks the
    // materials, and effects are on. The false goes to a parameter the longer overload leaves
    // unnamed and does not use.
    std::vector<MaterialType> World::_clearMaterialInCapsule(IndexGrid<MaterialInfo>* grid, const Vector2& p0,
                                                             const Vector2& p1)
    {
        return _clearMaterialInCapsule(grid, p0, p1, mIsBonusLevel ? TOUCH_RADIUS_BONUS : TOUCH_RADIUS,
                                       mDiggableMaterials, false, true);
    }

    // Returns each cleared material once, in the order the scan met it; an empty result means no
    // cell was cleared. Cells of materials outside the list stay as they are.
    std::vector<MaterialType> World::_clearMaterialInCapsule(IndexGrid<MaterialInfo>* grid, const Vector2& p0,
                                                             const Vector2& p1, float radius,
                                                             std::vector<int> materials, bool, bool withEffects)
    {
        std::vector<MaterialType> cleared;
        const Grid& geometry = *mMaterialGeometry;
        // Rounded up so that a part of a cell still widens the scan: a radius of 25 over square
        // cells of 10 gives 3 cells on each side.
        const int cellRadius = static_cast<int>(
            std::ceil(radius / std::max(geometry.getAbsCellWidth(), geometry.getAbsCellHeight())));
        const GridCell c0 = geometry.getCellForPos(p0);
        const GridCell c1 = geometry.getCellForPos(p1);
        // Positions outside the level land on its border cells, and the scan never leaves the grid.
        const GridCell low = geometry.clampCell(
            GridCell(std::min(c0.x, c1.x) - cellRadius, std::min(c0.y, c1.y) - cellRadius));
        const GridCell high = geometry.clampCell(
            GridCell(std::max(c0.x, c1.x) + cellRadius, std::max(c0.y, c1.y) + cellRadius));

        // For a tap the length is about 0, and dividing by it would spoil the direction. It is
        // left unnormalised, t below is then held at about 0, and the capsule becomes a circle
        // around p0.
        Vector2 direction = p1 - p0;
        const float length = direction.length();
        if (length > 1e-8f)
            direction /= length;
        const float radiusSquared = radius * radius;
        const int chance = crumbChance(p0, p1);
        bool seen[256] = {};
        for (int x = low.x; x <= high.x; ++x)
            for (int y = low.y; y <= high.y; ++y)
            {
                const GridCell cell(x, y);
                const Vector2 centre = geometry.getCellPos(cell);
                // t is the place on the stroke nearest to the cell's centre, held between its two
                // ends. For a stroke from (0, 0) to (10, 0) and a centre at (14, 3), the
                // projection 14 is cut to 10 and the squared distance is 16 + 9 = 25. With a
                // radius of 5 that cell is left alone, because a centre exactly on the edge counts
                // as outside.
                const float t = std::max(0.0f, std::min(length, direction.dot(centre - p0)));
                if ((centre - (p0 + direction * t)).lengthSquared() >= radiusSquared)
                    continue;
                const MaterialType material = grid->at(cell).material;
                if (std::find(materials.begin(), materials.end(), static_cast<int>(material)) == materials.end())
                    continue;
                // The material's value is the index here, so it has to stay below 256.
                if (!seen[material])
                {
                    seen[material] = true;
                    cleared.push_back(material);
                }
                _flagCellForRedraw(cell);
                // The effects test the copy of the material taken above, and the cell is emptied
                // only after them. With effects off the tests stop before std::rand(), so such a
                // dig leaves the random sequence untouched.
                if (material == MT_Rock && withEffects && std::rand() % ROCK_CHIP_CHANCE < 1)
                    _throwRockChip(centre, p0);
                if (material == MT_Dirt && withEffects && std::rand() % chance < 1)
                    _throwDirtCrumb(centre);
                _clearCell(*grid, cell);
            }
        // Called even when nothing was cleared, since that is what pauses a running dig loop.
        // Equal end points mark a tap.
        if (withEffects)
            _digSound(!cleared.empty(), p0 == p1);
        // The box spans the whole scanned rectangle, not just the capsule, so a collectible beside
        // the stroke may be counted again with the same outcome. Corners are sorted per axis
        // because rows may run against the y axis. The check has to follow the scan, or it would
        // count cells that are about to be emptied.
        const Vector2 corner0 = geometry.getCellPos(low), corner1 = geometry.getCellPos(high);
        const Kelvane::AABB dug(Vector2(std::min(corner0.x, corner1.x), std::min(corner0.y, corner1.y)),
                                Vector2(std::max(corner0.x, corner1.x), std::max(corner0.y, corner1.y)));
        for (InteractiveObject* object : mObjects)
            if (object->mInteractiveType == IT_Collectible && object->mAABB.intersects(dug))
                _collectibleIsRevealedCheck(*static_cast<Collectible*>(object));
        return cleared;
    }

    // Counts the cells whose centres lie within the collectible's shape, and how many of those are
    // empty in the world's own material grid. The state is worked out afresh each time, so
    // repeated calls do no harm.
    void World::_collectibleIsRevealedCheck(Collectible& collectible)
    {
        const Grid& geometry = *mMaterialGeometry;
        const GridCell a = geometry.getCellForPos(Vector2(collectible.mAABB.min.x, collectible.mAABB.max.y));
        const GridCell b = geometry.getCellForPos(Vector2(collectible.mAABB.max.x, collectible.mAABB.min.y));
        int covered = 0, open = 0;
        for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
            for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
            {
                int shape = 0;
                // The bounding box takes in cells outside the actual shape, and these must not
                // count as cover. The value of shape is not read here.
                if (!collectible.contains(geometry.getCellPos(GridCell(x, y)), shape))
                    continue;
                ++covered;
                open += mMaterialGrid->at(x, y).material == MT_Empty;
            }
        // The order of the tests matters: with 12 cells, 12 open is exposed, 5 is partly exposed
        // and 0 is buried. A shape that holds no cell centre has 0 of 0 open and so comes out as
        // exposed.
        collectible.setExposed(open == covered  ? Collectible::ES_Exposed
                               : open > 0       ? Collectible::ES_PartlyExposed
                                                : Collectible::ES_Buried);
    }

    void World::_clearCell(IndexGrid<MaterialInfo>& grid, const GridCell& cell)
    {
        MaterialInfo& info = grid.at(cell);
        // The dirt, ice, algae and coal sets go with the world's own grid, so clearing a cell in
        // another grid must not touch them. The switch has to run before the material is
        // overwritten below, as the old value tells which set holds the cell.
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
            _flagCellForRedraw(cell);
    }

    // Marks the cell's own block and those neighbours whose look the cell can change. A cell near
    // both the left and the top border of block (2, 3) marks (2, 3), (2, 2), (1, 2) and (1, 3).
    void World::_flagCellForRedraw(GridCell cell)
    {
        IndexGrid<int>& marks = *mBlockRedrawMarks;
        const int bx = cell.x >> VIS_BLOCK_SHIFT_SIZE;
        const int by = cell.y >> VIS_BLOCK_SHIFT_SIZE;
        // If a block were 32 cells wide, cell 40 would be in block 1 at offset 8, below 11 and so
        // near the left; cell 54 is 10 short of 64 and so near the right. The tests on bx and by
        // keep the marks inside the grid at the level's edges.
        const bool nearLeft = bx > 0 && cell.x - BLOCK_CELLS * bx < NEAR_LOW_BORDER;
        const bool nearRight = bx < marks.getColumns() - 1 && BLOCK_CELLS * (bx + 1) - cell.x <= NEAR_HIGH_BORDER;
        const bool nearTop = by > 0 && cell.y - BLOCK_CELLS * by < NEAR_LOW_BORDER;
        const bool nearBottom = by < marks.getRows() - 1 && BLOCK_CELLS * (by + 1) - cell.y <= NEAR_HIGH_BORDER;
        marks.at(bx, by) = 1;
        // Handles the rows above and below, each with its diagonal neighbours; the blocks to the
        // left and right in the same row follow after the loop.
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

    void World::_throwDirtCrumb(const Vector2& centre)
    {
        // The numbers are drawn whether or not a particle is free, so the generator's sequence does not depend
        // on how busy the effects are.
        const int a = std::rand() % 10001;
        const int b = std::rand() % 10001;
        const int s = std::rand() % 10001;
        const int l = std::rand() % 10001;
        const int w = std::rand() % 30;
        const float omega = spin(w);
        const int angle = std::rand() % 360;
        const int texture = std::rand() % DIRT_CRUMB_TEXTURES;
        // The drift is added to the previous position, so the crumb sets off the opposite way: up
        // to 0.1 either way in x, and 0.045 to 0.075 towards positive y.
        const Vector2 drift(static_cast<float>(a) * 0.00002f - 0.1f, static_cast<float>(b) * 0.000003f - 0.075f);
        // Gives a size from 2 to 2.5 and a lifetime from 0.25 to 1.
        _throwDebris(centre, centre + drift, static_cast<float>(s) * 0.00005f + 2.0f,
                     static_cast<float>(l) * 0.000075f + 0.25f, omega, static_cast<float>(angle), texture);
    }

    void World::_throwRockChip(const Vector2& centre, const Vector2& p0)
    {
        const int a = std::rand() % 10001;
        const int b = std::rand() % 10001;
        const int w = std::rand() % 30;
        const float omega = spin(w);
        const int angle = std::rand() % 360;
        const int t = std::rand() % ROCK_CHIP_TEXTURES;
        // This vector points from the stroke's start to the cell. Used as the offset of the
        // previous position, it makes the chip fly back towards p0: with p0 at (0, 0) and the cell
        // at (3, 4), the previous position is (3.6, 4.8) and the step is (-0.6, -0.8).
        Vector2 towardStart = centre - p0;
        towardStart.normalize();
        _throwDebris(centre, centre + towardStart, static_cast<float>(a) * 0.00005f + 3.0f,
                     static_cast<float>(b) * 0.000075f + 0.25f, omega, static_cast<float>(angle),
                     ROCK_CHIP_FIRST_TEXTURE + t);
    }

    void World::_throwDebris(const Vector2& position, const Vector2& previous, float size, float lifetime,
                             float omega, float angle, int texture)
    {
        // The free list is tested first because the index from takeParticle is used unchecked
        // below. With no set or no free particle the debris is simply dropped.
        if (!mGeneralSet || mGeneralSet->mFreeList.empty())
            return;
        Kelvane::Particle& debris = mGeneralSet->mParticles[static_cast<size_t>(mGeneralSet->takeParticle())];
        debris.mPosition = position;
        debris.mPreviousPosition = previous;
        // Velocity and acceleration are reset because the throw is expressed by the gap between
        // the two positions.
        debris.mVelocity = debris.mAcceleration = Vector2();
        debris.mStartSize = debris.mSize = debris.mGrowToSize = Vector2(size, size);
        debris.mLifetime = debris.mTotalLifetime = lifetime;
        debris.mOmega = omega;
        debris.mAngle = angle;
        debris.mTextureIndex = texture;
        debris.mFadeOutTime = 0.5f;
        debris.mApexStart = 0.5f;
        debris.mApexEnd = 2.0f;
        debris.mMass = debris.mInverseMass = 1.0f;
    }

    // Keeps one loop going across the moves of a stroke, and plays a separate short sound for a
    // tap. A dig that clears nothing pauses the loop, so a later one can resume it where it left
    // off.
    void World::_digSound(bool cleared, bool tap)
    {
        // A lookup with find leaves the map unchanged when the group is missing; the loop is then
        // null and each use of it is skipped.
        const auto found = mSounds.find(DIG_SOUND_GROUP);
        Kelvane::SoundEffectInstance* loop = found != mSounds.end() ? found->second.get() : nullptr;
        if (!cleared)
        {
            if (loop && loop->getState() == Kelvane::SoundEffectInstance::STATE_PLAYING)
                loop->pause();
            return;
        }
        // A tap leaves the loop's state alone. A loop that is already playing matches neither
        // branch below, so it is not restarted with each move.
        if (tap)
            Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(TAP_SOUND_GROUP, 1.0f, 1.0f);
        else if (loop && loop->getState() == Kelvane::SoundEffectInstance::STATE_STOPPED)
            loop->play(1.0f);
        else if (loop && loop->getState() == Kelvane::SoundEffectInstance::STATE_PAUSED)
            loop->resume();
    }
}
