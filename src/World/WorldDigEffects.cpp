// A finger's dig as the player sees and hears it: the terrain clears the cells, and the world throws crumbs and
// chips from them, runs the dig sound, and tells the collectibles under the stroke how much of them is uncovered.

#include <Pondle/World/World.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Core/MathConstants.h>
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
        const int DIRT_CRUMB_TEXTURES = 13;
        const int ROCK_CHIP_FIRST_TEXTURE = 13;
        const int ROCK_CHIP_TEXTURES = 10;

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

        // The spin of a crumb or chip: (30 + w) degrees a second either way, in radians.
        float spin(int w)
        {
            const float sign = std::rand() % 2 == 0 ? -1.0f : 1.0f;
            return sign * static_cast<float>(30 + w) * Kelvane::MathConstants::DEG_TO_RAD;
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
                    _throwRockChip(cell.centre, p0);
                if (cell.material == MT_Dirt && std::rand() % chance < 1)
                    _throwDirtCrumb(cell.centre);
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
        const Vector2 drift(static_cast<float>(a) * 0.00002f - 0.1f, static_cast<float>(b) * 0.000003f - 0.075f);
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
        Vector2 towardStart = centre - p0;
        towardStart.normalize();
        _throwDebris(centre, centre + towardStart, static_cast<float>(a) * 0.00005f + 3.0f,
                     static_cast<float>(b) * 0.000075f + 0.25f, omega, static_cast<float>(angle),
                     ROCK_CHIP_FIRST_TEXTURE + t);
    }

    void World::_throwDebris(const Vector2& position, const Vector2& previous, float size, float lifetime,
                             float omega, float angle, int texture)
    {
        Kelvane::ParticleSet* general = mEffects.mGeneralSet;
        if (!general || general->mFreeList.empty())
            return;
        Kelvane::Particle& debris = general->mParticles[static_cast<size_t>(general->takeParticle())];
        debris.mPosition = position;
        debris.mPreviousPosition = previous;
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


}
