#include <gtest/gtest.h>

#include <set>

#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Pondle/Interactive/Collectible.h>

#include "WorldTestSupport.h"

using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::GridCell;
using Pondle::World;
using namespace PondleConstants;
using namespace WorldTest;

namespace
{
    // A level of `columns` x `rows` cells of one unit, all dirt but for a rock and an ice band at the bottom.
    struct DigLevel
    {
        World world{1.0f, 90};
        int columns;
        int rows;

        DigLevel(int columns_, int rows_) : columns(columns_), rows(rows_)
        {
            std::vector<Color> image = paintedImage(columns, rows, PE_Dirt);
            for (int x = 0; x < columns; ++x)
            {
                paint(image, columns, x, rows - 2, PE_Rock);
                paint(image, columns, x, rows - 1, PE_Ice);
            }
            EXPECT_TRUE(world.createGridFromPixels(image.data(), columns, rows, columns));
            world.terrain().mDiggableMaterials.assign(1, MT_Dirt);
        }

        Vector2 centre(int x, int y) { return world.getGrid()->getCellPos(GridCell(x, y)); }
        int emptyCells()
        {
            int empty = 0;
            for (int i = 0; i < world.getMaterialGrid()->getCount(); ++i)
                empty += (*world.getMaterialGrid())[i].material == MT_Empty ? 1 : 0;
            return empty;
        }
        std::set<std::pair<int, int>> markedBlocks()
        {
            std::set<std::pair<int, int>> marked;
            Pondle::IndexGrid<int>& marks = *world.terrain().getBlockRedrawMarks();
            for (int y = 0; y < marks.getRows(); ++y)
                for (int x = 0; x < marks.getColumns(); ++x)
                    if (marks.at(x, y))
                        marked.insert({x, y});
            return marked;
        }
    };
}

TEST(WorldDiggingTest, ATapClearsTheDirtCellsWhoseCentresLieStrictlyWithinTheRadius)
{
    struct TapCase
    {
        float radius;
        int cleared;
    };
    // On cells of one unit, centres at integer offsets: radius 3 reaches the 25 offsets with dx² + dy² < 9
    // (those at exactly 3 stay); radius 1 only the tapped cell (its four neighbours lie exactly at 1).
    const TapCase cases[] = {{3.0f, 25}, {1.0f, 1}, {1.01f, 5}, {0.1f, 1}};
    for (const TapCase& c : cases)
    {
        DigLevel level(20, 20);
        const Vector2 at = level.centre(10, 8);
        const std::vector<MaterialType> cleared = level.world._clearMaterialInCapsule(
            level.world.getMaterialGrid(), at, at, c.radius, {MT_Dirt}, false, false);
        EXPECT_EQ(level.emptyCells(), c.cleared) << c.radius;
        EXPECT_EQ(cleared, std::vector<MaterialType>{MT_Dirt});
        const World::MaterialInfo& info = level.world.getMaterialGrid()->at(10, 8);
        EXPECT_EQ(info.collisionStatus, Pondle::CS_Open);
        EXPECT_EQ(level.world.terrain().mDirtCells.count(GridCell(10, 8)), 0u);
    }
}

TEST(WorldDiggingTest, AFingerStrokeDigsItsCapsuleAndOnlyDirt)
{
    DigLevel level(40, 20);
    level.world.effects().mGeneralSet = new Kelvane::ParticleSet(200);
    const Vector2 from = level.centre(5, 15);
    const Vector2 to = level.centre(30, 15);
    const std::vector<MaterialType> cleared =
        level.world._clearMaterialInCapsule(level.world.getMaterialGrid(), from, to);
    EXPECT_EQ(cleared, std::vector<MaterialType>{MT_Dirt});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const MaterialType material = level.world.getMaterialGrid()->at(x, y).material;
            // The capsule around the stroke, radius 3: the rectangle between the ends and the two half discs.
            const float dx = x < 5 ? static_cast<float>(5 - x) : x > 30 ? static_cast<float>(x - 30) : 0.0f;
            const float dy = static_cast<float>(y - 15);
            const bool inside = dx * dx + dy * dy < 9.0f;
            if (y >= 18)
                EXPECT_NE(material, MT_Empty) << "rock and ice stay: " << x << ", " << y;
            else
                EXPECT_EQ(material == MT_Empty, inside) << x << ", " << y;
        }
    EXPECT_GT(level.world.effects().mGeneralSet->mLiveCount, 0) << "crumbs";

    // With rock allowed, the materials come back once each, in the order first cleared.
    const std::vector<MaterialType> both = level.world._clearMaterialInCapsule(
        level.world.getMaterialGrid(), level.centre(20, 19), level.centre(20, 5), 2.5f, {MT_Rock, MT_Dirt, MT_Ice},
        false, false);
    EXPECT_EQ(both, (std::vector<MaterialType>{MT_Dirt, MT_Rock, MT_Ice}));
}

TEST(WorldDiggingTest, StrokesOutsideTheLevelAreClippedToIt)
{
    DigLevel level(20, 20);
    const std::vector<MaterialType> far = level.world._clearMaterialInCapsule(
        level.world.getMaterialGrid(), Vector2(-500.0f, 300.0f), Vector2(500.0f, 300.0f), 3.0f, {MT_Dirt}, false,
        false);
    EXPECT_TRUE(far.empty());
    EXPECT_EQ(level.emptyCells(), 0);
    // Along the top edge, half outside: only the cells inside the level and the capsule go.
    const Vector2 topLeft = level.centre(0, 0) + Vector2(0.0f, 1.0f);
    level.world._clearMaterialInCapsule(level.world.getMaterialGrid(), topLeft, topLeft + Vector2(19.0f, 0.0f), 1.6f,
                                        {MT_Dirt}, false, false);
    EXPECT_EQ(level.emptyCells(), 20);
    EXPECT_EQ(level.world.getMaterialGrid()->at(7, 0).material, MT_Empty);
    EXPECT_EQ(level.world.getMaterialGrid()->at(7, 1).material, MT_Dirt);
}

// A dig over a buried collectible tells it how much of it lies open: a stroke along its edge uncovers part of it,
// one across it all of it; a dig elsewhere tells it nothing.
TEST(WorldDiggingTest, DiggingUncoversTheCollectibleUnderTheStroke)
{
    DigLevel level(30, 20);
    auto* collectible = new Pondle::Collectible(level.centre(15, 8), 0.0f, Vector2(1.0f, 1.0f));
    collectible->addShape({Vector2(-1.5f, -1.5f), Vector2(1.5f, -1.5f), Vector2(1.5f, 1.5f), Vector2(-1.5f, 1.5f)});
    level.world.levelObjects().mObjects.push_back(collectible);
    World& world = level.world;
    const auto dig = [&](int x0, int y0, int x1, int y1, float radius) {
        world._clearMaterialInCapsule(world.getMaterialGrid(), level.centre(x0, y0), level.centre(x1, y1), radius,
                                      {MT_Dirt}, false, false);
    };
    dig(3, 8, 5, 8, 1.5f);
    EXPECT_EQ(collectible->mExposedState, Pondle::Collectible::ES_Buried);
    dig(12, 5, 18, 5, 2.5f);
    EXPECT_EQ(collectible->mExposedState, Pondle::Collectible::ES_PartlyExposed);
    dig(12, 8, 18, 8, 3.0f);
    EXPECT_EQ(collectible->mExposedState, Pondle::Collectible::ES_Exposed);
    EXPECT_TRUE(collectible->mJustExposed);
}

TEST(WorldDiggingTest, ACellNearABlockBorderMarksTheNeighbouringBlocksToo)
{
    struct MarkCase
    {
        GridCell cell;
        std::set<std::pair<int, int>> blocks;
    };
    const MarkCase cases[] = {
        {GridCell(40, 5), {{1, 0}, {0, 0}}},
        {GridCell(40, 25), {{1, 0}, {0, 0}, {1, 1}, {0, 1}}},
        {GridCell(50, 15), {{1, 0}}},
        {GridCell(54, 15), {{1, 0}, {2, 0}}},   // 64 - 54 = 10: near the right border
        {GridCell(53, 15), {{1, 0}}},
        {GridCell(2, 2), {{0, 0}}},             // no block left of or above the first
        {GridCell(42, 42), {{1, 1}, {0, 1}, {1, 0}, {0, 0}}},
        {GridCell(43, 43), {{1, 1}}},
    };
    for (const MarkCase& c : cases)
    {
        DigLevel level(70, 70); // 3 x 3 blocks
        level.world._flagCellForRedraw(c.cell);
        EXPECT_EQ(level.markedBlocks(), c.blocks) << c.cell.x << ", " << c.cell.y;
    }
    DigLevel level(70, 70);
    level.world._flagCellForRedraw(GridCell(40, 5));
    level.world.preUpdate(0.0f);
    EXPECT_TRUE(level.markedBlocks().empty()) << "marks last until the next pre-update";
}
