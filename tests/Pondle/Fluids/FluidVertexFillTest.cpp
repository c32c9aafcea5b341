/*
 * Checks the vertices a particle set writes for drawing, in two styles: teardrops stretched along
 * a particle's trail, and round octagons coloured by density. FillScene joins a set to a buffer; a
 * test adds particles, adjusts their fields, runs one of the two fills and reads positions and
 * colours back. Both fills start again at the front of the buffer, so results must be read before
 * the next call. An extra width of 0 gives the plain fill and a larger one the outline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/PositionTextureColorVert2D.h>
#include <Pondle/Fluids/Cloud.h>
#include <Pondle/Fluids/FluidDescription.h>
#include <Pondle/Fluids/FluidParticleSet.h>
#include <ValuePrinters.h>

using Kelvane::Color;
using Kelvane::PositionTextureColorVert2D;
using Kelvane::Vector2;
using Pondle::FluidParticle;
using Pondle::FluidParticleSet;
using namespace PondleConstants;

namespace
{
    // Eight corners plus a repeat of the first and the last, so that the strips of several
    // particles can follow one another in one buffer.
    const unsigned PER_PARTICLE = FluidParticleSet::VERTICES_PER_PARTICLE;

    struct FillScene
    {
        FluidParticleSet set;
        std::vector<PositionTextureColorVert2D> vertices;

        // The fills get a bare pointer and no length, so the buffer must have room for every slot
        // being drawn at once.
        explicit FillScene(unsigned slots) : vertices(slots * PER_PARTICLE) { set.initParticles(slots); }

        // A particle of `type` at `position` drawn `scale` wide, its whole trail at `trail`.
        FluidParticle& add(int type, const Vector2& position, float scale, const Vector2& trail)
        {
            // The scale is the full width, so the particle is drawn with a radius of half that.
            FluidParticle* p = set.addParticle(type, 1.0f, position, Vector2(scale, scale));
            // With the whole trail at one point, a test may pick any valid trail index. A trail at
            // the particle's own position means that it is at rest.
            for (Vector2& t : p->mTrail)
                t = trail;
            return *p;
        }

        // The trail entry at trailIndex is the tail and the one at half that index the middle.
        // extra is added to each radius and, when it is not 0, selects the outline colour.
        unsigned teardrops(int trailIndex, float extra)
        {
            unsigned count = 0;
            set.drawIntoVertBuffer(vertices.data(), count, trailIndex, extra);
            return count;
        }

        unsigned octagons(const Color& low, const Color& high, float densityMin, float densityMax, float extra)
        {
            unsigned count = 0;
            set.drawIntoVertBufferNoTearDrop(vertices.data(), count, low, high, densityMin, densityMax, extra);
            return count;
        }

        Vector2 at(unsigned i) const { return Vector2(vertices[i].x, vertices[i].y); }
    };

    float distance(const Vector2& a, const Vector2& b) { return (a - b).length(); }

    // The strip of one particle: doubled first and last vertex, and the octagon's texture coordinates in order.
    void expectJoinedOctagon(const FillScene& scene, unsigned first)
    {
        const PositionTextureColorVert2D* v = &scene.vertices[first];
        EXPECT_EQ(v[0].x, v[1].x);
        EXPECT_EQ(v[0].y, v[1].y);
        EXPECT_EQ(v[8].x, v[9].x);
        EXPECT_EQ(v[8].y, v[9].y);
        // Corner n is vertex n + 1, because vertex 0 is only the repeat of the first corner.
        for (int corner = 0; corner < 8; ++corner)
        {
            EXPECT_EQ(v[corner + 1].u, Kelvane::SpriteBatch::mTeardropUVs[corner].x) << corner;
            EXPECT_EQ(v[corner + 1].v, Kelvane::SpriteBatch::mTeardropUVs[corner].y) << corner;
        }
    }
}

// With the tail on the head there is no length to taper over, so all vertices lie on one circle.
// Its radius is half the width of 4, which makes 2, and 2.5 with the outline's extra 0.5.
TEST(FluidVertexFillTest, AParticleAtRestIsARoundOctagonInItsFillOrOutlineColour)
{
    FillScene scene(4);
    const Vector2 head(3.0f, -2.0f);
    scene.add(FT_Water, head, 4.0f, head);

    ASSERT_EQ(scene.teardrops(7, 0.0f), PER_PARTICLE);
    expectJoinedOctagon(scene, 0);
    for (unsigned i = 0; i < PER_PARTICLE; ++i)
    {
        EXPECT_NEAR(distance(scene.at(i), head), 2.0f, 1e-5f) << i;
        EXPECT_EQ(scene.vertices[i].color, FluidDescriptions[FT_Water].mColor);
    }

    ASSERT_EQ(scene.teardrops(7, 0.5f), PER_PARTICLE);
    for (unsigned i = 0; i < PER_PARTICLE; ++i)
    {
        EXPECT_NEAR(distance(scene.at(i), head), 2.5f, 1e-5f) << i;
        EXPECT_EQ(scene.vertices[i].color, FluidDescriptions[FT_Water].mOutlineColor);
    }
}

// The taper grows with the trail's length up to three radii. At full taper the middle shrinks to
// 0.5 and the tail to 0.3 of the radius. A trail of 1.5 radii goes half the way: 1 - 0.5 x 0.5 =
// 0.75 and 1 - 0.5 x 0.7 = 0.65.
TEST(FluidVertexFillTest, AMovingParticleTapersBackAlongItsTrail)
{
    struct TaperCase
    {
        const char* name;
        float trailLength; // in radii
        float middleRadius;
        float tailRadius;
    };
    const TaperCase cases[] = {
        {"a trail of three radii or more tapers fully", 5.0f, 0.5f, 0.3f},
        {"a trail of 1.5 radii tapers half as much", 1.5f, 0.75f, 0.65f},
    };
    const float r = 1.0f;
    const float extra = 0.25f;
    for (const TaperCase& c : cases)
    {
        FillScene scene(1);
        const Vector2 head(0.0f, 0.0f);
        // The trail runs along positive x, so the tip is simply the tail's x plus its radius and
        // the extra: 1.5 + 0.65 + 0.25 = 2.4 in the second case.
        const Vector2 tail(c.trailLength * r, 0.0f);
        FluidParticle& p = scene.add(FT_AcidWater, head, 2.0f * r, tail);
        p.mTrail[1] = Vector2(c.trailLength * r * 0.5f, 0.0f); // the middle: trail entry 3 / 2
        ASSERT_EQ(scene.teardrops(3, extra), PER_PARTICLE) << c.name;

        // The tip lies on the tail circle straight away from the head.
        EXPECT_NEAR(scene.at(0).x, tail.x + c.tailRadius * r + extra, 1e-5f) << c.name;
        EXPECT_NEAR(scene.at(0).y, 0.0f, 1e-5f) << c.name;
        // The strip runs from the tip to the head: vertices 2 and 3 are the two sides at the
        // middle circle, and 4 to 8 go round the head. The extra is added after tapering, so the
        // outline is equally thick along the whole drop.
        for (unsigned i = 2; i <= 3; ++i)
            EXPECT_NEAR(distance(scene.at(i), p.mTrail[1]), c.middleRadius * r + extra, 1e-5f) << c.name << " " << i;
        for (unsigned i = 4; i <= 8; ++i)
            EXPECT_NEAR(distance(scene.at(i), head), r + extra, 1e-5f) << c.name << " " << i;
        expectJoinedOctagon(scene, 0);
    }
}

// Slots 1, 2 and 3 each drop out for a different reason, which leaves 0 and 4. Both fills must
// skip the same ones.
TEST(FluidVertexFillTest, OnlyLiveParticlesThatAreNeitherParkedNorBurntAreDrawn)
{
    FillScene scene(5);
    for (int i = 0; i < 5; ++i)
        scene.add(FT_Water, Vector2(static_cast<float>(10 * i), 0.0f), 2.0f, Vector2(static_cast<float>(10 * i), 0.0f));
    scene.set.at(1).mPendingDelete = true;
    scene.set.at(2).mKilledByAcid = true;
    scene.set.removeParticle(scene.set.at(3));

    ASSERT_EQ(scene.teardrops(7, 0.0f), 2 * PER_PARTICLE);
    // A vertex can lie a full radius of 1 from its particle's centre, hence the wide tolerance.
    // The second check shows that slot 4 follows slot 0 without a gap.
    EXPECT_NEAR(scene.at(0).x, 0.0f, 1.01f);
    EXPECT_NEAR(scene.at(PER_PARTICLE).x, 40.0f, 1.01f);
    ASSERT_EQ(scene.octagons(Color::White, Color::White, 0.0f, 1.0f, 0.0f), 2 * PER_PARTICLE);
}

// The density is clamped to the range and blends all four channels: 2 in the range 1 to 3 is
// halfway, so alpha becomes (255 + 55) / 2 = 155.
TEST(FluidVertexFillTest, OctagonsBlendByDensityAndOutlinesFollowTheBounce)
{
    FillScene scene(3);
    const Color low(0, 100, 200, 255);
    const Color high(200, 100, 0, 55);
    const float densities[] = {0.0f, 2.0f, 9.0f}; // below, halfway through and above the range 1 .. 3
    for (int i = 0; i < 3; ++i)
    {
        FluidParticle& p = scene.add(FT_CloudWater, Vector2(static_cast<float>(10 * i), 0.0f), 2.0f,
                                     Vector2(static_cast<float>(10 * i), 0.0f));
        p.mDensity = densities[i];
        p.mBounceScale = 1.5f;
    }

    ASSERT_EQ(scene.octagons(low, high, 1.0f, 3.0f, 0.0f), 3 * PER_PARTICLE);
    EXPECT_EQ(scene.vertices[0].color, low);
    EXPECT_EQ(scene.vertices[PER_PARTICLE].color, Color(100, 100, 100, 155));
    EXPECT_EQ(scene.vertices[2 * PER_PARTICLE].color, high);
    expectJoinedOctagon(scene, PER_PARTICLE);
    EXPECT_NEAR(distance(scene.at(0), Vector2(0.0f, 0.0f)), 1.0f, 1e-5f) << "no bounce without an outline";

    // With an outline the bounce scales the radius first and the extra is added unscaled, which
    // gives 2 here.
    scene.octagons(low, high, 1.0f, 3.0f, 0.5f);
    EXPECT_NEAR(distance(scene.at(0), Vector2(0.0f, 0.0f)), 1.5f * 1.0f + 0.5f, 1e-5f);

    // Teardrops ignore density: every particle takes its fluid's one colour.
    scene.teardrops(3, 0.0f);
    for (unsigned i = 0; i < 3 * PER_PARTICLE; i += PER_PARTICLE)
        EXPECT_EQ(scene.vertices[i].color, FluidDescriptions[FT_CloudWater].mColor);
}

// Fullness is the number of drops over the number of cloud particles. The shift starts at 0.8 and
// is complete at 1, so 9 of 10 gives (0.9 - 0.8) / 0.2 = 0.5.
TEST(FluidVertexFillTest, CloudsDeepenTowardTheirDeepColourOnlyOnceFourFifthsFull)
{
    struct FullnessCase
    {
        int drops; // of 10 cloud particles
        float towardDeep;
    };
    const FullnessCase cases[] = {{7, 0.0f}, {8, 0.0f}, {9, 0.5f}, {10, 1.0f}};
    const Color white = Color::White;
    const Color deep = FluidDescriptions[FT_Cloud].mDeepColor;
    for (const FullnessCase& c : cases)
    {
        FillScene scene(10);
        Pondle::Cloud cloud;
        // Sized once, because the cloud is given pointers to the elements, and growing the vector
        // would move them.
        std::vector<FluidParticle> drops(static_cast<size_t>(c.drops));
        for (int i = 0; i < 10; ++i)
            cloud.addCloudParticle(&scene.add(FT_Cloud, Vector2(static_cast<float>(i), 0.0f), 2.0f,
                                              Vector2(static_cast<float>(i), 0.0f)));
        for (FluidParticle& drop : drops)
            cloud.addVudadToCloud(&drop);

        // Both ends of the density blend are white, so a different colour can come only from the
        // cloud's fullness.
        scene.octagons(white, white, 0.0f, 1.0f, 0.0f);
        // Within one step of the channel: 9 of 10 is a little under nine tenths in floats.
        const Color& got = scene.vertices[0].color;
        const auto towards = [&](int from, int to) { return from + c.towardDeep * static_cast<float>(to - from); };
        EXPECT_NEAR(got.r, towards(white.r, deep.r), 1.0f) << c.drops << " drops";
        EXPECT_NEAR(got.g, towards(white.g, deep.g), 1.0f) << c.drops << " drops";
        EXPECT_NEAR(got.b, towards(white.b, deep.b), 1.0f) << c.drops << " drops";
        // This overwrites the vertex that got refers to, so the channel checks have to come first.
        scene.octagons(white, white, 0.0f, 1.0f, 0.7f);
        EXPECT_EQ(scene.vertices[0].color, white) << "the outline pass keeps its colour";
    }
}
