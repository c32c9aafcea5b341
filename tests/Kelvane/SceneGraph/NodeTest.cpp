/*
 * Checks how scene graph nodes combine their own position, pivot, scale, angles and skew with
 * those of their parents. Most tests use a chain of three nodes: a setter marks the affected
 * cached world values as stale in the node and below it, and a getter refreshes what it needs on
 * reading. The tests therefore look at the stale marks as well as the values, and the order of
 * reads and writes in them matters. Others cover converting points to world space and back, a node
 * scaled to zero, and copying.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <ostream>
#include <string>

#include <Kelvane/SceneGraph/Node.h>

using namespace Kelvane;

namespace
{
    const float HALF_PI = 1.5707964f;
    // An absolute tolerance for the float rounding that builds up through sines and matrix
    // products.
    const float NODE_EPS = 1e-5f;

// A macro rather than a function, so a failure reports the line of the test and the text of the
// expression. The argument is evaluated once, which matters because a getter may refresh caches,
// and the do-while makes the whole a single statement.
#define EXPECT_VEC3_NEAR(actual, ex, ey, ez)       \
    do                                            \
    {                                             \
        const Vector3 v_ = (actual);              \
        EXPECT_NEAR(v_.x, (ex), NODE_EPS) << #actual;  \
        EXPECT_NEAR(v_.y, (ey), NODE_EPS) << #actual;  \
        EXPECT_NEAR(v_.z, (ez), NODE_EPS) << #actual;  \
    } while (0)

#define EXPECT_VEC2_NEAR(actual, ex, ey)          \
    do                                            \
    {                                             \
        const Vector2 v_ = (actual);              \
        EXPECT_NEAR(v_.x, (ex), NODE_EPS) << #actual;  \
        EXPECT_NEAR(v_.y, (ey), NODE_EPS) << #actual;  \
    } while (0)
}

// root -> child -> grandchild, freed by the tree utilities.
class NodeChain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = new Node("root", 0);
        mChild = new Node("child", 1);
        mGrandchild = new Node("grandchild", 2);
        mRoot->addChild(mChild);
        mChild->addChild(mGrandchild);
    }
    // Starts at the root, so the nodes still linked below it go too. A test must not delete any of
    // the three itself.
    void TearDown() override { PCSNode::deleteNodeAndChildrenFromTree(mRoot); }

    Node* mRoot = nullptr;
    Node* mChild = nullptr;
    Node* mGrandchild = nullptr;
};

TEST(NodeTest, StartsAsAnIdentityTransformWithCleanCaches)
{
    Node node;
    EXPECT_STREQ(node.getName(), "defaultNode");
    EXPECT_EQ(node.getID(), -1);
    // Read before the getters below, since a getter may clear a mark and hide a wrong start. A new
    // node's caches already hold the identity values, so nothing needs refreshing.
    EXPECT_FALSE(node.isWorldPosDirty() || node.isWorldScaleDirty() || node.isWorldAngleDirty() ||
                 node.isLocalTransformationDirty() || node.isWorldTransformationDirty());
    EXPECT_EQ(node.getWorldPosition(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(node.getWorldScale(), Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(node.getWorldAngles(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(node.getWorldTransformation(), Matrix3::Identity);
}

// One row: the root's and the child's local transforms, the grandchild's local position, and where the child and
// the grandchild land in the world.
struct ChainCase
{
    const char* what;
    // A child lands at the root's position plus the pivot plus the turned and scaled offset of the
    // child from the pivot. The pivot is thus the point that stays put when the root turns or
    // scales.
    Vector3 rootPosition, rootPivot, rootScale;
    float rootAngle;
    Vector3 childPosition, childScale;
    float childAngle;
    Vector3 grandchildPosition;
    Vector3 childWorld, grandchildWorld;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const ChainCase& c, std::ostream* os)
{
    *os << c.what;
}

// Joins the chain fixture to the table, so each row runs on three fresh nodes.
class NodeChainTable : public NodeChain, public ::testing::WithParamInterface<ChainCase>
{
};

TEST_P(NodeChainTable, WorldPositionsFollowParentsThroughTwoLevels)
{
    const ChainCase& c = GetParam();
    mRoot->setLocalPosition(c.rootPosition);
    mRoot->setLocalPivot(c.rootPivot);
    mRoot->setLocalScale(c.rootScale);
    mRoot->setLocalAngleZ(c.rootAngle);
    mChild->setLocalPosition(c.childPosition);
    mChild->setLocalScale(c.childScale);
    mChild->setLocalAngleZ(c.childAngle);
    mGrandchild->setLocalPosition(c.grandchildPosition);

    // First read after all the setters, so the result has to come from the marks they left and not
    // from earlier reads.
    EXPECT_VEC3_NEAR(mChild->getWorldPosition(), c.childWorld.x, c.childWorld.y, c.childWorld.z);
    EXPECT_VEC3_NEAR(mGrandchild->getWorldPosition(), c.grandchildWorld.x, c.grandchildWorld.y,
                     c.grandchildWorld.z);
    // The 2-D transformPoint of a node without pivot lands children the same way.
    EXPECT_VEC2_NEAR(mChild->transformPoint(Vector2(c.grandchildPosition)), c.grandchildWorld.x,
                     c.grandchildWorld.y);
}

namespace
{
    // NONE fills in for no offset or pivot and UNIT for no scaling, so a row spells out just the
    // values it is about.
    const Vector3 NONE(0.0f, 0.0f, 0.0f);
    const Vector3 UNIT(1.0f, 1.0f, 1.0f);
}

// Scale comes before the turn. With root scale (2, 1) and a quarter turn, the child at (1, 0)
// stretches to (2, 0) and turns to (0, 2); the grandchild's (0, 1) turns to (-1, 0) and lands at
// (-1, 2). In the pivot row the child is 1 past the pivot, which turns to (0, 1), and adding 5 + 1
// gives (6, 1). Tests are named by row number because the descriptions contain spaces, which test
// names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeChainTable,
    ::testing::Values(
        ChainCase{"translation", {5, 0, 0}, NONE, UNIT, 0.0f, {1, 0, 0}, UNIT, 0.0f, {1, 0, 0}, {6, 0, 0}, {7, 0, 0}},
        ChainCase{"root turned a quarter", {5, 0, 0}, NONE, UNIT, HALF_PI, {1, 0, 0}, UNIT, 0.0f, {1, 0, 0}, {5, 1, 0},
                  {5, 2, 0}},
        ChainCase{"rotation turns the offset from the pivot", {5, 0, 0}, {1, 0, 0}, UNIT, HALF_PI, {2, 0, 0}, UNIT,
                  0.0f, {0, 0, 0}, {6, 1, 0}, {6, 1, 0}},
        ChainCase{"root scale stretches both levels", {5, 0, 0}, NONE, {3, 1, 1}, 0.0f, {1, 1, 0}, UNIT, 0.0f,
                  {1, 1, 0}, {8, 1, 0}, {11, 2, 0}},
        ChainCase{"child scale and root turn", {5, 0, 0}, NONE, UNIT, HALF_PI, {1, 0, 0}, {2, 2, 1}, 0.0f, {1, 0, 0},
                  {5, 1, 0}, {5, 3, 0}},
        ChainCase{"both levels turn", {0, 0, 0}, NONE, UNIT, HALF_PI, {1, 0, 0}, UNIT, HALF_PI, {1, 0, 0}, {0, 1, 0},
                  {-1, 1, 0}},
        ChainCase{"scale then turn of the root", {0, 0, 0}, NONE, {2, 1, 1}, HALF_PI, {1, 0, 0}, UNIT, 0.0f, {0, 1, 0},
                  {0, 2, 0}, {-1, 2, 0}},
        ChainCase{"depth is carried", {0, 0, 2}, NONE, UNIT, 0.0f, {1, 0, 3}, UNIT, 0.0f, {0, 0, 1}, {1, 0, 5},
                  {1, 0, 6}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::to_string(info.index); });

TEST_F(NodeChain, WorldScaleAndAnglesAccumulateAlongTheChain)
{
    mRoot->setLocalScale(Vector3(3.0f, 1.0f, 1.0f));
    mChild->setLocalScale2D(Vector2(2.0f, 2.0f));
    mGrandchild->setLocalScale(Vector3(0.5f, 4.0f, 2.0f));
    // World scale is the product along the chain, axis by axis; the 2-D setter leaves z at 1. For
    // the grandchild, x is 3 * 2 * 0.5 = 3 and y is 1 * 2 * 4 = 8.
    EXPECT_EQ(mChild->getWorldScale(), Vector3(6.0f, 2.0f, 1.0f));
    EXPECT_EQ(mGrandchild->getWorldScale(), Vector3(3.0f, 8.0f, 2.0f));

    mRoot->setLocalAngles(Vector3(0.1f, 0.2f, 0.3f));
    mChild->setLocalAngleZ(0.5f);
    mGrandchild->applyAnglesOffset(Vector3(0.0f, 0.0f, 0.25f));
    // Angles add up instead: z is 0.3 + 0.5 + 0.25 = 1.05.
    EXPECT_VEC3_NEAR(mGrandchild->getWorldAngles(), 0.1f, 0.2f, 1.05f);
    EXPECT_NEAR(mChild->getWorldAngleZ(), 0.8f, NODE_EPS);
}

TEST_F(NodeChain, CachesAreRefreshedAfterAChangeAboveThem)
{
    mRoot->setLocalPosition2D(Vector2(5.0f, 0.0f));
    mChild->setLocalPosition2D(Vector2(1.0f, 0.0f));
    mGrandchild->setLocalPosition2D(Vector2(1.0f, 0.0f));
    // 5 + 1 + 1 = 7. This read also fills the caches, so the marks seen further down come from the
    // turn alone.
    EXPECT_VEC2_NEAR(mGrandchild->getWorldPosition2D(), 7.0f, 0.0f);
    EXPECT_FALSE(mChild->isWorldPosDirty());

    // Turning the root marks every world value below it before the call returns.
    mRoot->setLocalAngleZ(HALF_PI);
    EXPECT_TRUE(mRoot->isWorldAngleDirty());
    // A node's own turn does not move it, only what hangs below it.
    EXPECT_FALSE(mRoot->isWorldPosDirty());
    EXPECT_TRUE(mChild->isWorldPosDirty() && mChild->isWorldAngleDirty() && mChild->isWorldTransformationDirty());
    EXPECT_TRUE(mGrandchild->isWorldPosDirty() && mGrandchild->isWorldAngleDirty());
    // The grandchild is 2 along the root's x axis, which now points up, so it sits 2 above (5, 0).
    EXPECT_VEC2_NEAR(mGrandchild->getWorldPosition2D(), 5.0f, 2.0f);
    EXPECT_NEAR(mGrandchild->getWorldAngleZ(), HALF_PI, NODE_EPS);
    // Reading the grandchild cleaned the ancestors it needed.
    EXPECT_FALSE(mChild->isWorldPosDirty());

    mRoot->applyAngleOffsetZ(-HALF_PI);
    mChild->applyPositionOffset2D(Vector2(0.0f, 3.0f));
    // With the root turned back, the child is at (1, 3) from it and the grandchild one further: 5
    // + 2 = 7.
    EXPECT_VEC2_NEAR(mGrandchild->getWorldPosition2D(), 7.0f, 3.0f);

    // The offset is added to the scale rather than multiplied, so x goes from 1 to 2 and the
    // grandchild's distance from the root doubles from 2 to 4.
    mRoot->applyScaleOffset2D(Vector2(1.0f, 0.0f)); // scale (2, 1)
    EXPECT_TRUE(mGrandchild->isWorldScaleDirty());
    EXPECT_VEC2_NEAR(mGrandchild->getWorldPosition2D(), 9.0f, 3.0f);
    EXPECT_EQ(mGrandchild->getWorldScale2D(), Vector2(2.0f, 1.0f));

    // Takes the root to x = 0 and z = 1; the grandchild keeps its offset of (4, 3).
    mRoot->applyPositionOffset(Vector3(-5.0f, 0.0f, 1.0f));
    EXPECT_VEC3_NEAR(mGrandchild->getWorldPosition(), 4.0f, 3.0f, 1.0f);
}

TEST_F(NodeChain, PositionMarksSpreadDownAndReadsCleanOnlyWhatTheyNeed)
{
    mChild->setLocalPosition2D(Vector2(1.0f, 0.0f));
    // Marks go down the chain and never up: a child's move cannot change where its parent is.
    EXPECT_FALSE(mRoot->isWorldPosDirty());
    EXPECT_TRUE(mChild->isWorldPosDirty());
    EXPECT_TRUE(mGrandchild->isWorldPosDirty());
    // Reading the child leaves the grandchild's stale cache marked.
    EXPECT_VEC2_NEAR(mChild->getWorldPosition2D(), 1.0f, 0.0f);
    EXPECT_TRUE(mGrandchild->isWorldPosDirty());
    EXPECT_VEC2_NEAR(mGrandchild->getWorldPosition2D(), 1.0f, 0.0f);
    EXPECT_FALSE(mGrandchild->isWorldPosDirty());

    // Clearing by hand spreads the same way.
    mRoot->setWorldPosDirty(true);
    EXPECT_TRUE(mGrandchild->isWorldPosDirty());
    // No getter runs between these calls, so the marks below the root change through the setter
    // alone.
    mRoot->setWorldPosDirty(false);
    EXPECT_FALSE(mChild->isWorldPosDirty());
    EXPECT_FALSE(mGrandchild->isWorldPosDirty());
}

TEST_F(NodeChain, LocalTransformationIsRotationTimesSkewTimesScale)
{
    const Vector3 angles(0.0f, 0.0f, 0.7f);
    const Vector3 scale(2.0f, 3.0f, 1.0f);
    mChild->setLocalAngles(angles);
    mChild->setLocalScale(scale);
    mChild->setLocalSkew(0.3f);
    // The rightmost factor acts first: scale, then skew, then rotation. With unequal scales of 2
    // and 3 a different order would give a different matrix, so the test would notice.
    const Matrix3 expected = Matrix3::rotationZYX(angles) * Matrix3::skewGradient(0.3f) * Matrix3::scale(scale);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(mChild->getLocalTransformation().m[i], expected.m[i], NODE_EPS) << i;

    mRoot->setLocalScale(Vector3(0.5f, 0.5f, 1.0f));
    // The parent's matrix goes on the left, so the child's own transform is applied before the
    // root's.
    const Matrix3 world = Matrix3::scale(Vector3(0.5f, 0.5f, 1.0f)) * expected;
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(mChild->getWorldTransformation().m[i], world.m[i], NODE_EPS) << i;
}

TEST_F(NodeChain, SkewReachesChildrenAtOnce)
{
    mChild->setLocalPosition2D(Vector2(0.0f, 2.0f));
    EXPECT_VEC2_NEAR(mChild->getWorldPosition2D(), 0.0f, 2.0f);
    // Kept by value: a reference could follow the cache and make the later comparison meaningless.
    const Matrix3 before = mChild->getWorldTransformation();

    const float skew = 0.5f;
    mRoot->setLocalSkew(skew);
    EXPECT_TRUE(mRoot->isLocalTransformationDirty());
    EXPECT_TRUE(mChild->isWorldTransformationDirty());
    // The child's local matrix depends on its own angles, skew and scale, so a change in the
    // parent leaves it valid. Its world matrix includes the root's and goes stale.
    EXPECT_FALSE(mChild->isLocalTransformationDirty());
    // The skew leans the root's y axis: the child at (0, 2) moves to (2 sin s, 2 cos s).
    EXPECT_VEC2_NEAR(mChild->getWorldPosition2D(), 2.0f * std::sin(skew), 2.0f * std::cos(skew));
    EXPECT_NE(mChild->getWorldTransformation(), before);
    // The child has no turn, scale or skew of its own, so its world matrix is exactly the root's.
    EXPECT_EQ(mChild->getWorldTransformation(), mRoot->getWorldTransformation());

    // Offsets add to the current skew, so this returns it to zero.
    mRoot->applySkewOffset(-skew);
    EXPECT_VEC2_NEAR(mChild->getWorldPosition2D(), 0.0f, 2.0f);
}

TEST_F(NodeChain, PivotMovesChildrenButNotTheNodeItself)
{
    mRoot->setLocalPosition2D(Vector2(5.0f, 0.0f));
    mRoot->setLocalAngleZ(HALF_PI);
    mChild->setLocalPosition2D(Vector2(2.0f, 0.0f));
    EXPECT_VEC2_NEAR(mChild->getWorldPosition2D(), 5.0f, 2.0f);

    mRoot->setLocalPivot(Vector3(1.0f, 0.0f, 0.0f));
    // The pivot shifts what hangs below the root, not the root's own position, so its cache stays
    // valid.
    EXPECT_FALSE(mRoot->isWorldPosDirty());
    EXPECT_TRUE(mChild->isWorldPosDirty());
    EXPECT_VEC2_NEAR(mRoot->getWorldPosition2D(), 5.0f, 0.0f);
    // The child is 1 past the pivot along x; the quarter turn makes that (0, 1), and the root's
    // position plus the pivot adds (6, 0).
    EXPECT_VEC2_NEAR(mChild->getWorldPosition2D(), 6.0f, 1.0f);
    // The grandchild has no offset from its parent, so it lands on the same point.
    EXPECT_VEC2_NEAR(mGrandchild->getWorldPosition2D(), 6.0f, 1.0f);

    mRoot->applyPivotOffset(Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_VEC2_NEAR(mChild->getWorldPosition2D(), 5.0f, 2.0f);
}

TEST_F(NodeChain, InverseTransformPointUndoesTransformPoint)
{
    // Unequal scales, a mirrored axis and a skew are mixed in, so an inverse that merely undid
    // rotation and translation would fail. No scale is zero, so every node here has an inverse.
    mRoot->setLocalPosition2D(Vector2(3.0f, -2.0f));
    mRoot->setLocalScale2D(Vector2(2.0f, 0.5f));
    mRoot->setLocalAngleZ(0.4f);
    mChild->setLocalPosition2D(Vector2(1.0f, 4.0f));
    mChild->setLocalAngleZ(-1.1f);
    mGrandchild->setLocalScale2D(Vector2(-1.5f, 3.0f));
    mGrandchild->setLocalSkew(0.2f);

    const Vector2 points[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {-7.5f, 2.25f}, {100.0f, -40.0f}};
    // The casts make the loop use const pointers, so both conversions must be callable on a const
    // node.
    for (const Node* node : {static_cast<const Node*>(mRoot), static_cast<const Node*>(mChild),
                             static_cast<const Node*>(mGrandchild)})
    {
        for (const Vector2& p : points)
        {
            const Vector2 back = node->inverseTransformPoint(node->transformPoint(p));
            // Looser than NODE_EPS, because points as far out as 100 pass through two conversions
            // and float rounding grows with size.
            EXPECT_NEAR(back.x, p.x, 1e-3f) << node->getName();
            EXPECT_NEAR(back.y, p.y, 1e-3f) << node->getName();
        }
    }
    // A vector takes turn and scale but no translation, so it must equal the difference between
    // two transformed points.
    const Vector2 v = mChild->transformVector(Vector2(1.0f, 0.0f));
    const Vector2 d = mChild->transformPoint(Vector2(1.0f, 0.0f)) - mChild->transformPoint(Vector2(0.0f, 0.0f));
    EXPECT_VEC2_NEAR(v, d.x, d.y);
}

TEST_F(NodeChain, ANodeScaledToNothingHasNoInverseButDoesNotStop)
{
    // The grandchild's own scale is still one; the root's zero reaches it through the chain and
    // leaves its world matrix without an inverse.
    mRoot->setLocalScale2D(Vector2(0.0f, 0.0f));
    const Vector2 p = mGrandchild->inverseTransformPoint(Vector2(1.0f, 1.0f));
    // FLT_MAX in both parts is the answer for no inverse. A caller has to test for it before using
    // the point, since no assertion stops the run here.
    EXPECT_EQ(p, Vector2(FLT_MAX, FLT_MAX));
}

TEST_F(NodeChain, CopiesCarryTransformsCachesAndLinks)
{
    mChild->setLocalPosition2D(Vector2(1.0f, 2.0f));
    mChild->setLocalAngleZ(0.5f);
    mChild->setID(9);

    // The copy points at the same parent and first child, but the tree does not point back: the
    // root's first child is still mChild. Deleting from the root in TearDown therefore does not
    // reach this object on the stack.
    Node copy(*mChild);
    EXPECT_STREQ(copy.getName(), "child");
    EXPECT_EQ(copy.getID(), 9);
    EXPECT_EQ(copy.getParent(), mRoot);
    EXPECT_EQ(copy.getFirstChild(), mGrandchild);
    // The child's angle was set and not read since, so the copy takes over the stale mark as well.
    EXPECT_TRUE(copy.isWorldAngleDirty());
    // Original and copy each refresh their own cache from the same parent, so the values agree
    // exactly.
    EXPECT_EQ(copy.getWorldPosition(), mChild->getWorldPosition());
    EXPECT_EQ(copy.getWorldTransformation(), mChild->getWorldTransformation());
    EXPECT_EQ(mRoot->getFirstChild(), mChild);

    Node assigned("assigned", 4);
    // Unlike the copy constructor, assignment keeps the target's own name, while the id and the
    // transforms are taken over.
    assigned = *mChild;
    EXPECT_STREQ(assigned.getName(), "assigned");
    EXPECT_EQ(assigned.getID(), 9);
    EXPECT_EQ(assigned.getLocalAngleZ(), 0.5f);
    EXPECT_EQ(assigned.getLocalPosition2D(), Vector2(1.0f, 2.0f));
}
