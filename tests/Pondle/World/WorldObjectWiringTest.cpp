// Level objects reaching the running world through their seam: a fan's gusts fly in the world's wind, a
// trace step meets the world's terrain and bounds, and a ribbon an object asks for draws.

#include <memory>

#include <gtest/gtest.h>

#include <ImageFiles.h>
#include <MemoryFileHandler.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Interactive/ObjectRibbon.h>
#include <Pondle/Interactive/ObjectWind.h>
#include <Pondle/Interactive/WindGenerator.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WindParticleSet.h>
#include <Pondle/World/WindSimulation.h>
#include <Pondle/World/WorldObjectServices.h>

#include "WeatherTestSupport.h"

using Kelvane::Vector2;
using Pondle::ObjectWorld;
using Pondle::WindTraceParticle;
using namespace PondleConstants;

namespace
{
    // Reaches the wind from both ends: wind() is the interface that level objects write to, and
    // simulation() is the world's own state, where the tests read the effect.
    class ObjectWiringFixture : public WorldTest::WeatherFixture
    {
    protected:
        Pondle::ObjectWind* wind() { return ObjectWorld::current()->wind(); }
        Pondle::WindSimulation& simulation() { return *mWorld.weather().getWindSimulation(); }
    };
}

TEST_F(ObjectWiringFixture, AFansGustsFlyInTheWorldsWindAndWriteItsVelocityField)
{
    // Objects find their world through current(), so it has to be this fixture's world, or the
    // gusts would not show up in simulation().
    ASSERT_EQ(ObjectWorld::current(), mWorld.getObjectServices());
    ASSERT_NE(wind(), nullptr);
    // A fan at the left facing right (angle 0 blows along +x).
    Pondle::WindGenerator fan(Vector2(-10.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), 0, 0, nullptr);
    // Sixty steps are one second, so about six gusts are due. Asking for five leaves room for
    // where the first one falls.
    for (int i = 0; i < 60; ++i)
        fan.update(PhysicsUpdateRate);
    const int emitted = simulation().getParticleSet()->mLiveCount;
    EXPECT_GE(emitted, 5) << "six gusts a second";

    // The fan is no longer updated here. The simulation runs on for half a second, so the field
    // below is written by gusts already in flight.
    for (int i = 0; i < 30; ++i)
        simulation().update(PhysicsUpdateRate);
    // Two units in front of the fan at x = -10. The other point lies four units behind it, where
    // the field must be exactly zero.
    Vector2 downwind(-8.0f, 0.0f);
    Vector2 upwind(-14.0f, 0.0f);
    EXPECT_GT(simulation().getWindVelocityAtPosition(downwind).x, 0.0f);
    EXPECT_EQ(simulation().getWindVelocityAtPosition(upwind), Vector2(0.0f, 0.0f));
}

TEST_F(ObjectWiringFixture, TheSeamWritesVelocityHidesGustsAndMarksBreezes)
{
    ASSERT_TRUE(wind()->addWindParticle(Vector2(0.3f, 0.0f), Vector2(0.0f, 0.0f), 20.0f));
    Pondle::WindParticleSet& set = *simulation().getParticleSet();
    // The gust just added sits at the highest index. It is held by reference, so the change made
    // by hideLastWindParticle shows in it.
    const Pondle::WindParticle& gust = set.at(set.mHighestIndex);
    EXPECT_TRUE(gust.mUserFlag);
    wind()->hideLastWindParticle();
    EXPECT_FALSE(gust.mUserFlag) << "it acts but is not drawn";
    EXPECT_FALSE(simulation().mBreezeSeen);
    wind()->markBreeze();
    EXPECT_TRUE(simulation().mBreezeSeen);

    Vector2 at(4.0f, 4.0f);
    // A velocity of 6 written into still air reads back as 3, half the value. The last argument
    // marks the spot as vacuum wind.
    wind()->addWindVelocityAtPosition(at, Vector2(6.0f, 0.0f), true);
    EXPECT_EQ(simulation().getWindVelocityAtPosition(at), Vector2(3.0f, 0.0f));
    EXPECT_TRUE(simulation().isWindAtPositionGeneratedByVacuum(at));
}

TEST_F(ObjectWiringFixture, ATraceStepEndsInRockAndOutsideTheBoundsAndGoesOnInTheOpen)
{
    rock(30, 15);
    const Vector2 inRock = mWorld.getGrid()->getCellPos(Pondle::GridCell(30, 15));
    struct Case
    {
        const char* label;
        Vector2 position;
        bool ends;
    };
    const Case cases[] = {
        {"open", Vector2(-4.0f, 2.0f), false},
        {"rock", inRock, true},
        {"outside", Vector2(-40.0f, 0.0f), true},
    };
    for (const Case& c : cases)
    {
        // A new particle for each case, as if it had just moved 0.2 to the right. Its lifetime is
        // not set here, so finding -1 afterwards means the step gave it no end.
        WindTraceParticle p;
        p.position = c.position;
        p.previousPosition = c.position - Vector2(0.2f, 0.0f);
        p.alive = true;
        wind()->resolveTraceParticle(p);
        EXPECT_EQ(p.finished, c.ends) << c.label;
        if (c.ends)
        {
            // A trace that ends gets a tiny positive lifetime in place of -1, so the limits check
            // both sides of it.
            EXPECT_GT(p.lifetime, 0.0f) << c.label;
            EXPECT_LT(p.lifetime, 0.001f) << c.label;
        }
        else
            EXPECT_EQ(p.lifetime, -1.0f) << c.label;
    }
}

TEST_F(ObjectWiringFixture, ARibbonMadeThroughTheSeamDrawsItsBandAlongItsPoints)
{
    PondleTest::MemoryFileHandler files;
    const std::string path = "/Pondle/Textures/wiring_white.png";
    // A plain white image, so the band stands out against the black clear. It is stored before the
    // texture is asked for.
    files.add(path, PondleTest::encodePNG(4, 4, std::vector<Kelvane::Color>(16, Kelvane::Color(255, 255, 255, 255))));
    Pondle::RibbonSettings settings;
    settings.name = "band";
    settings.capacity = 3;
    settings.texture = Kelvane::TextureManager::getManager()->getTexture(path);
    // Equal limits keep the width constant, so the band covers y from -1 to 1 along its path.
    settings.minWidth = settings.maxWidth = 2.0f;
    // The caller owns the ribbon that createRibbon returns, hence the unique_ptr.
    std::unique_ptr<Pondle::ObjectRibbon> ribbon(ObjectWorld::current()->createRibbon(settings));
    ASSERT_TRUE(ribbon);
    // The fourth point is beyond the capacity and is dropped.
    ribbon->setPoints({Vector2(-6.0f, 0.0f), Vector2(0.0f, 0.0f), Vector2(6.0f, 0.0f), Vector2(6.0f, 20.0f)});

    const Vector2 centre(0.0f, 0.0f);
    const Vector2 size(16.0f, 24.0f);
    Kelvane::ScreenCoord::sScreenSize = Vector2(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
    Kelvane::SpriteBatch batch;
    // Maps a world point to a pixel and tells white from black by its red value. The y axis is
    // flipped because it runs upward in the world. In this view of 16 by 24 units, (-3, 0) lands
    // at 5/16 of the width and half the height.
    const auto drawn = [&](const Vector2& p) {
        const int x = static_cast<int>((p.x - (centre.x - size.x * 0.5f)) * static_cast<float>(WIDTH) / size.x);
        const int y = static_cast<int>((centre.y + size.y * 0.5f - p.y) * static_cast<float>(HEIGHT) / size.y);
        return pixelAt(x, y).r > 200;
    };
    // Clearing first makes each render stand alone. Otherwise the check on the hidden ribbon would
    // still see the band drawn before.
    const auto render = [&]() {
        clear(Kelvane::Color(0, 0, 0, 255));
        Vector2 c = centre;
        Vector2 s = size;
        batch.setCameraProjectionMatrix(c, s);
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        ribbon->draw(&batch, Kelvane::Rect(0.0f, 0.0f, 1.0f, 1.0f));
        batch.flush();
    };
    render();
    // The kept points run from x = -6 to 6, a length of 12. With the dropped point it would be 32.
    EXPECT_NEAR(ribbon->pathLength(), 12.0f, 0.6f) << "measured with the quick root";
    EXPECT_TRUE(drawn(Vector2(-3.0f, 0.0f)));
    EXPECT_TRUE(drawn(Vector2(3.0f, 0.5f)));
    EXPECT_FALSE(drawn(Vector2(0.0f, 3.0f))) << "the band is 2 units wide";
    EXPECT_FALSE(drawn(Vector2(6.0f, 8.0f))) << "the dropped point adds nothing";

    ribbon->setVisible(false);
    render();
    EXPECT_FALSE(drawn(Vector2(-3.0f, 0.0f)));
}

TEST_F(ObjectWiringFixture, AVacuumsBandsEndAtTheRockInFrontOfItAndItsSuctionFillsTheWindBeforeIt)
{
    // Rock in every row leaves no gap through which a band could pass the column.
    for (int y = 0; y < ROWS; ++y)
        rock(30, y);
    // The cell's centre less half a cell of 0.8 gives the left edge of the rock.
    const float wall = mWorld.getGrid()->getCellPos(Pondle::GridCell(30, 0)).x - 0.4f;
    Pondle::WindGenerator vacuum(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), 0, 0, nullptr);
    // Set before the first update, so the generator acts as a vacuum from its first step.
    vacuum.mGeneratorType = Pondle::WindGenerator::WGT_Vacuum;
    for (int i = 0; i < 30; ++i)
        vacuum.update(PhysicsUpdateRate);

    size_t traced = 0;
    for (int band = 0; band < Pondle::WindGenerator::BAND_COUNT; ++band)
    {
        EXPECT_NE(vacuum.mBandRibbons[band], nullptr) << "the world makes every band's ribbon";
        traced += vacuum.mBandPoints[band].size() > 2 ? 1 : 0;
        // The limit is one cell past the rock's left edge, so a band may end inside the rock but
        // not come out behind it.
        for (const Vector2& p : vacuum.mBandPoints[band])
            EXPECT_LT(p.x, wall + 0.8f) << "band " << band << " ran into the rock";
    }
    // At least one band must have more than two points, or the limit above could pass with hardly
    // anything traced.
    EXPECT_GT(traced, 0u);
    Vector2 before(4.0f, 0.0f);
    EXPECT_TRUE(simulation().isWindAtPositionGeneratedByVacuum(before));
    // The vacuum faces +x, so air drawn toward it from x = 4 moves in the -x direction.
    EXPECT_LT(simulation().getWindVelocityAtPosition(before).x, 0.0f) << "it sucks back toward the vacuum";
}
