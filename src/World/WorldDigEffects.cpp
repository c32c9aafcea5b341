// A finger's dig as the player sees and hears it: the terrain clears the cells, and the world throws crumbs and
// chips from them, runs the dig sound, and tells the collectibles under the stroke how much of them is uncovered.

#include <Pondle/World/World.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Interactive/Collectible.h>
#include <Pondle/World/Terrain.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const int ROCK_CHIP_CHANCE = 14;

        // One dirt crumb in n cleared cells: a fast stroke (a long segment between two moves) throws more.
        int crumbChance(const Vector2& p0, const Vector2& p1)
        {
            const float k = ((p0 - p1).lengthSquared() - 100.0f) * 0.005f;
            if (k <= 0.0f)
                return 10;
            if (k >= 1.0f)
                return 5;
            return static_cast<int>(std::floor(10.0f - 5.0f * k));
        }
    }

    std::vector<MaterialType> World::_clearMaterialInCapsule(IndexGrid<MaterialInfo>* grid, const Vector2& p0,
                                                             const Vector2& p1)
    {
        return _clearMaterialInCapsule(grid, p0, p1, mIsBonusLevel ? TOUCH_RADIUS_BONUS : TOUCH_RADIUS,
                                       mTerrain->mDiggableMaterials, false, true);
    }

    std::vector<MaterialType> World::_clearMaterialInCapsule(IndexGrid<MaterialInfo>* grid, const Vector2& p0,
                                                             const Vector2& p1, float radius,
                                                             std::vector<int> materials, bool, bool withEffects)
    {
        const Terrain::Dig dig = mTerrain->clearMaterialInCapsule(*grid, p0, p1, radius, materials);
        if (withEffects)
        {
            // Cell by cell in the order they were cleared, so that the random sequence is the stroke's own.
            const int chance = crumbChance(p0, p1);
            for (const Terrain::DugCell& cell : dig.cells)
            {
                if (cell.material == MT_Rock && std::rand() % ROCK_CHIP_CHANCE < 1)
                    mEffects.throwRockChip(cell.centre, p0);
                if (cell.material == MT_Dirt && std::rand() % chance < 1)
                    mEffects.throwDirtCrumb(cell.centre);
            }
            mWorldSounds.dig(!dig.materials.empty(), p0 == p1);
        }
        for (InteractiveObject* object : mLevelObjects.mObjects)
            if (object->mInteractiveType == IT_Collectible && object->mAABB.intersects(dig.box))
                _collectibleIsRevealedCheck(*static_cast<Collectible*>(object));
        return dig.materials;
    }

    void World::_collectibleIsRevealedCheck(Collectible& collectible)
    {
        const Grid& geometry = *getGrid();
        const IndexGrid<MaterialInfo>& materials = *getMaterialGrid();
        const GridCell a = geometry.getCellForPos(Vector2(collectible.mAABB.min.x, collectible.mAABB.max.y));
        const GridCell b = geometry.getCellForPos(Vector2(collectible.mAABB.max.x, collectible.mAABB.min.y));
        int covered = 0, open = 0;
        for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
            for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
            {
                int shape = 0;
                if (!collectible.contains(geometry.getCellPos(GridCell(x, y)), shape))
                    continue;
                ++covered;
                open += materials.at(x, y).material == MT_Empty;
            }
        collectible.setExposed(open == covered  ? Collectible::ES_Exposed
                               : open > 0       ? Collectible::ES_PartlyExposed
                                                : Collectible::ES_Buried);
    }
}
