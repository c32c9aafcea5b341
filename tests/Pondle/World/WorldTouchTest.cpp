#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <Pondle/Fluids/Cloud.h>
#include <Pondle/Interactive/Collectible.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Interactive/WindGenerator.h>

#include "WeatherTestSupport.h"

using Kelvane::Vector2;
using Pondle::Cloud;
using Pondle::FluidParticle;
using Pondle::World;
using namespace PondleConstants;
using namespace WorldTest;

namespace
{
    // A level object that takes touches inside a 4 x 4 square round its position and logs them.
    class TouchableObject : public Pondle::InteractiveObject
    {
    public:
        TouchableObject(const Vector2& at, CallLog& log)
            : Pondle::InteractiveObject(at, 0.0f, Vector2(1.0f, 1.0f), true, false), mLog(log)
        {
            mIsInteractive = true;
            mLocalShapes = {{Vector2(-2, -2), Vector2(2, -2), Vector2(2, 2), Vector2(-2, 2)}};
            updateShapes();
        }
        void handleTouchDown(const Vector2&) override { mLog.push_back("down"); }
        void handleTouchMoved(const Vector2&, const Vector2&) override { mLog.push_back("moved"); }
        void handleTouchUp(const Vector2&) override { mLog.push_back("up"); }

    private:
        CallLog& mLog;
    };

    struct TouchReports
    {
        std::vector<World::TouchCallbackParameters> reports;
        void report(void* parameters) { reports.push_back(*static_cast<World::TouchCallbackParameters*>(parameters)); }
    };

    class TouchFixture : public WeatherFixture
    {
    protected:
        void SetUp() override
        {
            WeatherFixture::SetUp();
            mWorld.setTouchCallback(Kelvane::CreateMemberCallbackPtr(mReports, &TouchReports::report));
        }

        // A 10 x 3 cloud from (-5, 6) holding `drops` drops, its pools made by one fixed step.
        void cloudWithWater(int drops)
        {
            for (int y = 0; y < 3; ++y)
                row(FT_Cloud, 10, Vector2(-5.0f, 6.0f + static_cast<float>(y)), 1.0f);
            row(FT_CloudWater, drops, Vector2(-4.5f, 7.5f), 1.0f);
            mWorld.update(PhysicsUpdateRate);
        }

        // A frame of one fixed step, so that drops fall away from the cloud between frames.
        void frame()
        {
            mWorld.preUpdate(PhysicsUpdateRate);
            mWorld.update(PhysicsUpdateRate);
            mWorld.postUpdate(PhysicsUpdateRate);
        }

        int water() { return mSim->getParticlesForFluid(FT_Water).mCount; }

        // Dirt in the cells of the rectangle, diggable.
        void dirt(int x0, int y0, int x1, int y1)
        {
            mWorld.terrain().mDiggableMaterials.assign(1, MT_Dirt);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                {
                    World::MaterialInfo& cell = mWorld.getMaterialGrid()->at(x, y);
                    cell.material = MT_Dirt;
                    cell.collisionStatus = Pondle::CS_Filled;
                }
        }

        // The rays of the breezes still blowing.
        int breezeRays()
        {
            int count = 0;
            for (const Pondle::InteractiveObject* object : mWorld.levelObjects().mObjects)
                count += object->mInteractiveType == Pondle::IT_WindGenerator &&
                                 static_cast<const Pondle::WindGenerator*>(object)->mIsBreeze
                             ? 1
                             : 0;
            return count;
        }

        int dirtLeft()
        {
            int count = 0;
            for (int i = 0; i < mWorld.getMaterialGrid()->getCount(); ++i)
                count += (*mWorld.getMaterialGrid())[i].material == MT_Dirt ? 1 : 0;
            return count;
        }

        TouchReports mReports;
    };
}

TEST_F(TouchFixture, ATapOnACloudBouncesItAndLetsThreeDropsFallOnePerColumnOverThreeFrames)
{
    cloudWithWater(5);
    const Vector2 finger(0.0f, 7.0f);
    mWorld.handleTouchDown(1, finger);
    frame();
    EXPECT_EQ(water(), 1);
    frame();
    frame();
    ASSERT_EQ(water(), 3);
    frame();
    EXPECT_EQ(water(), 3); // the tap's sequence is done

    std::vector<float> columns;
    Pondle::FluidParticleSet& drops = mSim->getParticlesForFluid(FT_Water);
    for (int i = 0; i <= drops.mHighestIndex; ++i)
        columns.push_back(drops.at(i).mPosition.x - finger.x);
    std::sort(columns.begin(), columns.end());
    EXPECT_NEAR(columns[0], -2.55f, 1e-4f);
    EXPECT_NEAR(columns[1], 0.0f, 1e-4f);
    EXPECT_NEAR(columns[2], 2.55f, 1e-4f);
    // Dropped water may not go straight back into the cloud that rained it.
    EXPECT_EQ(mWorld.fluidReactions().mNoReabsorbTimers.size(), 3u);
    EXPECT_GT(mSim->getParticlesForFluid(FT_Cloud).at(0).mBounceTime, 0.0f);
    ASSERT_EQ(mReports.reports.size(), 1u);
    EXPECT_TRUE(mReports.reports[0].rainTap);
    EXPECT_TRUE(mWorld.touchInput().wasTouched());

    // A second tap within 0.12 s rains nothing.
    mWorld.handleTouchUp(1, finger);
    mWorld.handleTouchDown(2, finger);
    frame();
    EXPECT_EQ(water(), 3);
}

struct GestureCase
{
    const char* name;
    std::vector<Vector2> path; ///< down at the first point, moved through the rest, up at the last
    bool overCloud;
    int dropsMin, dropsMax;
    bool dugDirt;
    int cutsAfter;
    bool bonus;
    int breezeRays; ///< nine a breeze
};

namespace
{
    std::vector<Vector2> heldAt(const Vector2& at, int moves)
    {
        std::vector<Vector2> path;
        for (int i = 0; i <= moves; ++i)
            path.push_back(at + Vector2(0.01f * static_cast<float>(i), 0.0f));
        return path;
    }

    class GestureFixture : public TouchFixture, public ::testing::WithParamInterface<GestureCase>
    {
    };
}

TEST_P(GestureFixture, ScriptedGesturesDigRainBlowAndConvert)
{
    const GestureCase& c = GetParam();
    if (c.overCloud)
        cloudWithWater(8);
    dirt(3, 17, 36, 29);
    mWorld.mIsBonusLevel = c.bonus;
    // A star seed follows the finger wherever it goes.
    Pondle::StarSeed seed(Vector2(20.0f, 20.0f), 0.0f, Vector2(1.0f, 1.0f));
    mWorld.levelObjects().mStarSeeds.push_back(&seed);
    const int dirtBefore = dirtLeft();
    mWorld.handleTouchDown(7, c.path.front());
    frame();
    EXPECT_TRUE(seed.mTrackingFinger);
    EXPECT_EQ(seed.mFingerPosition, c.path.front());
    for (size_t i = 1; i < c.path.size(); ++i)
    {
        mWorld.handleTouchMoved(7, c.path[i], c.path[i - 1]);
        frame();
        EXPECT_EQ(seed.mFingerPosition, c.path[i]);
    }
    mWorld.handleTouchUp(7, c.path.back());
    frame();
    EXPECT_FALSE(seed.mTrackingFinger);
    mWorld.levelObjects().mStarSeeds.clear();
    EXPECT_GE(water(), c.dropsMin);
    EXPECT_LE(water(), c.dropsMax);
    EXPECT_EQ(dirtLeft() < dirtBefore, c.dugDirt);
    EXPECT_EQ(mWorld.mCutCount, c.cutsAfter);
    EXPECT_EQ(breezeRays(), c.breezeRays);
    EXPECT_TRUE(mWorld.touchInput().owners().empty());
    ASSERT_FALSE(mReports.reports.empty());
    EXPECT_EQ(mReports.reports.back().kind, Pondle::TouchInput::TET_Up);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, GestureFixture,
    ::testing::Values(
        // Down and two moves through dirt: it digs and counts one cut at the up.
        GestureCase{"dig", {Vector2(-12, -6), Vector2(-8, -6), Vector2(-4, -6)}, false, 0, 0, true, 1, false, 0},
        // A tap's three drops, then after the 0.1 s throw-out cooldown one drop every fourth frame.
        GestureCase{"hold", heldAt(Vector2(0, 7), 26), true, 5, 8, false, 0, false, 0},
        // Dragged out of the cloud and on past 8 units: the tap's drops, then digging.
        GestureCase{"convert", {Vector2(0, 7), Vector2(0, 3), Vector2(0, -1), Vector2(0, -5)}, true, 1, 3, true, 1,
                    false, 0},
        // In a bonus level open ground blows: a breeze at the down, then one every 0.25 s of a moving finger.
        GestureCase{"breeze", heldAt(Vector2(0, 5), 20), false, 0, 0, false, 0, true, 27},
        // Digging comes first, even in a bonus level.
        GestureCase{"dig in a bonus level", {Vector2(-12, -6), Vector2(-8, -6)}, false, 0, 0, true, 1, true, 0},
        // Open ground in a normal level does nothing.
        GestureCase{"no breeze in a normal level", heldAt(Vector2(0, 5), 3), false, 0, 0, false, 0, false, 0}),
    [](const ::testing::TestParamInfo<GestureCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(TouchFixture, AHeldFingerRainsAllTheCloudsWaterInTheEnd)
{
    // Drops follow each other faster than they fall away, so some find no room under the cloud at first;
    // they stay in the cloud and fall later.
    cloudWithWater(8);
    const std::vector<Vector2> path = heldAt(Vector2(0.0f, 7.0f), 180);
    mWorld.handleTouchDown(1, path.front());
    frame();
    for (size_t i = 1; i < path.size(); ++i)
    {
        mWorld.handleTouchMoved(1, path[i], path[i - 1]);
        frame();
    }
    mWorld.handleTouchUp(1, path.back());
    frame();
    EXPECT_EQ(mSim->getParticlesForFluid(FT_CloudWater).mCount, 0) << "water left in the cloud for good";
}

TEST_F(TouchFixture, ABreezeInRockComesOutOfTheNearestSurfaceOrNowhere)
{
    mWorld.mIsBonusLevel = true;
    // Rock over the whole level but for one edge cell in the middle of its top row.
    for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < COLUMNS; ++x)
            rock(x, y);
    mWorld.getMaterialGrid()->at(20, 0).collisionStatus = Pondle::CS_Edge;
    const Pondle::Grid& geometry = *mWorld.getGrid();
    const Vector2 edge = geometry.getCellPos(Pondle::GridCell(20, 0));

    mWorld.handleTouchDown(1, geometry.getCellPos(Pondle::GridCell(20, 8)));
    mWorld.handleTouchUp(1, geometry.getCellPos(Pondle::GridCell(20, 8)));
    mWorld.preUpdate(PhysicsUpdateRate);
    ASSERT_EQ(breezeRays(), 9) << "an edge cell within 12 cells";
    const Vector2 at = mWorld.levelObjects().mObjects.back()->getWorldPosition2D();
    EXPECT_NEAR(at.x, edge.x, 1e-3f);
    EXPECT_NEAR(at.y, edge.y + 3.0f, 0.01f) << "3 units beyond it, away from the finger";

    mWorld.handleTouchDown(2, geometry.getCellPos(Pondle::GridCell(20, 20)));
    mWorld.handleTouchUp(2, geometry.getCellPos(Pondle::GridCell(20, 20)));
    mWorld.preUpdate(PhysicsUpdateRate);
    EXPECT_EQ(breezeRays(), 9) << "no edge cell within 12 cells: no breeze";

    // A breeze blows for half a second of fixed steps, then the step removes it.
    for (int step = 0; step < 31; ++step)
        mWorld.update(PhysicsUpdateRate);
    EXPECT_EQ(breezeRays(), 0);
}

TEST_F(TouchFixture, OnlyAnUncoveredCollectibleKeepsTheFingerFromDiggingWhereItLies)
{
    struct CollectibleCase
    {
        const char* name;
        Pondle::Collectible::ExposedState state;
        bool dug;
    };
    const CollectibleCase cases[] = {
        {"buried: the finger digs round it", Pondle::Collectible::ES_Buried, true},
        {"partly exposed: still digs", Pondle::Collectible::ES_PartlyExposed, true},
        {"exposed: the touch goes to the collectible and digs nothing", Pondle::Collectible::ES_Exposed, false},
    };
    for (const CollectibleCase& c : cases)
    {
        dirt(3, 17, 36, 29);
        auto* collectible = new Pondle::Collectible(Vector2(-8.0f, -6.0f), 0.0f, Vector2(1.0f, 1.0f));
        collectible->mLocalShapes = {{Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)}};
        collectible->updateShapes();
        collectible->mExposedState = c.state;
        mWorld.levelObjects().mObjects.push_back(collectible);
        const int before = dirtLeft();
        mWorld.handleTouchDown(1, Vector2(-8.0f, -6.0f));
        mWorld.handleTouchUp(1, Vector2(-8.0f, -6.0f));
        mWorld.preUpdate(PhysicsUpdateRate);
        EXPECT_EQ(dirtLeft() < before, c.dug) << c.name;
        mWorld.levelObjects().mObjects.pop_back();
        delete collectible;
    }
}

TEST_F(TouchFixture, AnObjectTakesTheTouchesThatLandOnItAndTheMagnetFollowsARainingFinger)
{
    CallLog log;
    auto* object = new TouchableObject(Vector2(-10.0f, -8.0f), log);
    object->mInteractiveType = Pondle::IT_Switch;
    mWorld.levelObjects().mObjects.push_back(object);
    mWorld.handleTouchDown(3, Vector2(-9.0f, -8.5f));
    frame();
    mWorld.handleTouchMoved(3, Vector2(-9.5f, -8.0f), Vector2(-9.0f, -8.5f));
    mWorld.handleTouchUp(3, Vector2(-9.5f, -8.0f));
    frame();
    EXPECT_EQ(log, (CallLog{"down", "moved", "up"}));
    ASSERT_EQ(mReports.reports.size(), 3u);
    EXPECT_EQ(mReports.reports[0].objectType, Pondle::IT_Switch);
    EXPECT_TRUE(mReports.reports[0].acted);

    // Events while input is off are dropped.
    mWorld.touchInput().setAcceptsTouches(false);
    mWorld.handleTouchDown(4, Vector2(-9.0f, -8.5f));
    EXPECT_TRUE(mWorld.touchInput().queue().empty());
    mWorld.touchInput().setAcceptsTouches(true);

    cloudWithWater(4);
    mWorld.handleTouchDown(5, Vector2(0.0f, 7.0f));
    frame();
    mWorld.handleTouchMoved(5, Vector2(0.2f, 7.0f), Vector2(0.0f, 7.0f));
    for (int i = 0; i < 7; ++i)
        frame(); // the throw-out cooldown after the tap ends
    mWorld.handleTouchMoved(5, Vector2(0.4f, 7.0f), Vector2(0.2f, 7.0f));
    frame();
    const std::vector<World::MagnetInfo>& magnets = mWorld.touchInput().magnets();
    ASSERT_EQ(magnets.size(), 1u);
    EXPECT_EQ(magnets[0].position, Vector2(0.4f, 7.0f));
    EXPECT_EQ(magnets[0].radius, CLOUD_VUDAD_MAGNET_TOUCH_RADIUS);
}
