/*
 * Feeds short lists of points to a ribbon and compares the strip it builds with values worked out
 * by hand. Points go in first, and refreshRibbonData() then turns them into positions, colours and
 * an outline, so the vertex arrays are read after that call. Width and opacity are also asked for
 * directly, as functions of the distance along the ribbon and its whole length. The last test
 * covers a full point list, an empty texture range and ribbons with no length.
 */
#include <gtest/gtest.h>

#include <vector>

#include <Pondle/World/RibbonSprite.h>

using Kelvane::Vector2;
using Pondle::RibbonSprite;

TEST(RibbonSpriteTest, ThreeCollinearPointsMakeAnEightVertexStripWithASideToTheRightOfTravel)
{
    RibbonSprite ribbon("ribbon", 8, 1.0f, 1.0f, 0.5f, 0.5f, 0);
    std::vector<Vector2> points = {Vector2(0, 0), Vector2(1, 0), Vector2(2, 0)};
    ASSERT_TRUE(ribbon.addPointsFromVector(points));
    ribbon.refreshRibbonData();
    ASSERT_EQ(ribbon.mVertexCount, 8);
    // Two vertices per point, with the first and the last repeated: 3 * 2 + 2 = 8. Travel is along
    // +x, so the right side is y = -0.5, half the width of 1 from the line.
    const Vector2 expected[8] = {Vector2(0, -0.5f), Vector2(0, -0.5f), Vector2(0, 0.5f), Vector2(1, -0.5f),
                                 Vector2(1, 0.5f),  Vector2(2, -0.5f), Vector2(2, 0.5f), Vector2(2, 0.5f)};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_NEAR(ribbon.mPositions[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(ribbon.mPositions[i].y, expected[i].y, 1e-5f) << i;
    }
    // The outline runs forward along the left side and back along the right.
    const std::vector<Vector2> outline = {Vector2(0, 0.5f), Vector2(1, 0.5f), Vector2(2, 0.5f),
                                          Vector2(2, -0.5f), Vector2(1, -0.5f), Vector2(0, -0.5f)};
    // The outline has no repeated ends, so 3 points give 6 entries.
    ASSERT_EQ(ribbon.mOutline.size(), outline.size());
    for (size_t i = 0; i < outline.size(); ++i)
        EXPECT_NEAR((ribbon.mOutline[i] - outline[i]).length(), 0.0f, 1e-5f) << i;
    // V runs over the range from the first point to the last; U is the rectangle's width across.
    EXPECT_FLOAT_EQ(ribbon.mTexCoords[3].y, 0.0f);
}

TEST(RibbonSpriteTest, WidthSwellsToItsPeakAndOpacityFadesAfterIt)
{
    RibbonSprite ribbon("ribbon", 8, 0.2f, 1.0f, 0.5f, 0.3f, 0);
    std::vector<Vector2> points = {Vector2(0, 0), Vector2(1, 0), Vector2(2, 0), Vector2(3, 0), Vector2(4, 0)};
    ribbon.addPointsFromVector(points);
    // The width is lowest at both ends and peaks halfway, at 2 of 4 units.
    EXPECT_NEAR(ribbon._getWidthForDistance(0.0f, 4.0f), 0.2f, 1e-6f);
    EXPECT_NEAR(ribbon._getWidthForDistance(2.0f, 4.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(ribbon._getWidthForDistance(4.0f, 4.0f), 0.2f, 1e-6f);

    ribbon.setMinAlpha(0.0f);
    ribbon.setMaxAlpha(1.0f);
    // The peak ends at 0.3 * 4 = 1.2 units. From there opacity falls evenly to the end, so at 2.6
    // it is 1 - (2.6 - 1.2) / (4 - 1.2) = 0.5.
    ribbon.setAlphaPeakPercent(0.3f, RibbonSprite::FS_FadeOut);
    EXPECT_FLOAT_EQ(ribbon._getAlphaForDistance(1.0f, 4.0f), 1.0f);
    EXPECT_NEAR(ribbon._getAlphaForDistance(4.0f, 4.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(ribbon._getAlphaForDistance(2.6f, 4.0f), 0.5f, 1e-5f);
    // With the first vertex repeated, point i owns vertices 2i + 1 and 2i + 2, so indices 1, 3 and
    // 9 below belong to points 0, 1 and 4.
    ribbon.refreshRibbonData();
    EXPECT_EQ(ribbon.mColors[1].a, 0);  // the first point takes the minimum
    EXPECT_EQ(ribbon.mColors[3].a, 255); // within the peak the maximum
    EXPECT_EQ(ribbon.mColors[9].a, 0);  // the last point has faded out
}

TEST(RibbonSpriteTest, PointsUVRangesAndDegenerateRibbons)
{
    RibbonSprite ribbon("ribbon", 3, 1.0f, 1.0f, 0.5f, 0.5f, 0);
    std::vector<Vector2> five(5, Vector2(1, 1));
    // The ribbon holds 3 points: the call keeps what fits and returns false for the rest.
    EXPECT_FALSE(ribbon.addPointsFromVector(five));
    EXPECT_EQ(ribbon.getPointPositions().size(), 3u);
    Vector2 extra(2, 2);
    EXPECT_FALSE(ribbon.addPoint(extra));
    // Moving the last point needs no free place, so it works on a full list.
    ribbon.setLastPointPosition(Vector2(5, 5));
    EXPECT_EQ(ribbon.getPointPositions().back(), Vector2(5, 5));

    // A range whose start equals its end has no extent, and the whole range of 0 to 1 stands
    // instead.
    ribbon.setUVStartAndEndPercentage(0.5f, 0.5f);
    EXPECT_EQ(ribbon.mUVStart, 0.0f);
    EXPECT_EQ(ribbon.mUVEnd, 1.0f);
    ribbon.setUVStartAndEndPercentage(0.25f, 0.75f);
    EXPECT_EQ(ribbon.mUVStart, 0.25f);

    // All points in one place: nothing to build, nothing changes.
    ribbon.clearPointList();
    std::vector<Vector2> same(3, Vector2(1, 1));
    ribbon.addPointsFromVector(same);
    // Zeroed by hand so that a build that wrote vertices after all would show.
    ribbon.mVertexCount = 0;
    EXPECT_FALSE(ribbon._updateRibbonDataForDraw(same.data(), 3, Kelvane::Rect()));
    EXPECT_EQ(ribbon.mVertexCount, 0);
    // A single point has no direction to build a side from.
    EXPECT_FALSE(ribbon._updateRibbonDataForDraw(same.data(), 1, Kelvane::Rect()));
}
