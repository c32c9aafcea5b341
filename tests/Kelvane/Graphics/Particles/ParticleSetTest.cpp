// The particle pool: free-list bookkeeping, the Verlet step, fades and growth, and what a draw queues.

#include <Kelvane/Graphics/Particles/ParticleSet.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>

using Kelvane::Color;
using Kelvane::Particle;
using Kelvane::ParticleSet;
using Kelvane::SharedPtr;
using Kelvane::SpriteBatch;
using Kelvane::Texture;
using Kelvane::Vector2;

struct SetRemovalCase
{
    const char* name;
    std::vector<int> removals;
    int highest;
};

class ParticleSetRemoval : public testing::TestWithParam<SetRemovalCase>
{
};

namespace
{
    // Takes `count` particles (indices 0, 1, ... in a new set) and gives each a position.
    void takeSetParticles(ParticleSet& set, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const int index = set.takeParticle();
            ASSERT_EQ(index, i);
            set.mParticles[static_cast<size_t>(index)].mPosition = Vector2(static_cast<float>(i), 0.0f);
            set.mParticles[static_cast<size_t>(index)].mPreviousPosition = Vector2(static_cast<float>(i), 0.0f);
        }
    }

    std::string setRemovalName(const testing::TestParamInfo<SetRemovalCase>& info) { return info.param.name; }
}

TEST(ParticleSet, NewPoolIsDeadWithEveryIndexFree)
{
    ParticleSet set(4);
    EXPECT_EQ(set.mPoolSize, 4);
    EXPECT_EQ(set.mHighestIndex, -1);
    EXPECT_EQ(set.mLiveCount, 0);
    EXPECT_EQ(set.mFreeList, (std::list<int>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(set.mRotationDamping, 1.0f);
    EXPECT_FLOAT_EQ(set.mIntegrator.mFriction, 0.0001f);
    const Particle& p = set.mParticles[2];
    EXPECT_FALSE(p.mAlive);
    EXPECT_EQ(p.mSize, Vector2(1, 1));
    EXPECT_FLOAT_EQ(p.mLifetime, -1.0f);
    EXPECT_FLOAT_EQ(p.mFadeOutTime, 0.1f);
    EXPECT_FLOAT_EQ(p.mAlphaFactor, 1.0f);
    EXPECT_TRUE(p.mUserFlag);

    // A full pool makes nothing; a removed index is the next one taken.
    ParticleSet small(2);
    EXPECT_EQ(small.takeParticle(), 0);
    EXPECT_EQ(small.takeParticle(), 1);
    EXPECT_EQ(small.takeParticle(), -1);
    EXPECT_EQ(small.mLiveCount, 2);
    small.removeParticle(0);
    small.removeParticle(0); // already dead: nothing
    EXPECT_EQ(small.mLiveCount, 1);
    EXPECT_EQ(small.takeParticle(), 0);

    // An empty set sized later, as an emitter file does it.
    ParticleSet later(0);
    later.initParticles(3);
    EXPECT_EQ(later.mParticles.size(), 3u);
    EXPECT_EQ(later.mFreeList, (std::list<int>{0, 1, 2}));
    EXPECT_EQ(later.mPoolSize, 3);
}

TEST_P(ParticleSetRemoval, HighestIndexFollowsTheLiveParticles)
{
    ParticleSet set(5);
    takeSetParticles(set, 3);
    for (int i : GetParam().removals)
        set.removeParticle(i);
    EXPECT_EQ(set.mHighestIndex, GetParam().highest);
    EXPECT_EQ(set.mLiveCount, 3 - static_cast<int>(GetParam().removals.size()));
    EXPECT_EQ(set.mFreeList.front(), GetParam().removals.back());
}

INSTANTIATE_TEST_SUITE_P(Removals, ParticleSetRemoval,
                         testing::Values(SetRemovalCase{"Last", {2}, 1}, SetRemovalCase{"MiddleThenLast", {1, 2}, 0},
                                         SetRemovalCase{"First", {0}, 2}, SetRemovalCase{"AllDownwards", {2, 1, 0}, 0}),
                         setRemovalName);

TEST(ParticleSet, StepAgesTurnsAndMovesLiveParticles)
{
    ParticleSet set(4);
    takeSetParticles(set, 3);
    set.mRotationDamping = 0.5f;

    Particle& mover = set.mParticles[0];
    mover.mPosition = Vector2(10, 0);
    mover.mPreviousPosition = Vector2(8, 0); // moved 2 in the last step
    mover.mAcceleration = Vector2(0, -10);
    mover.mInverseMass = 0.5f;               // mass 2
    mover.mOmega = 4.0f;
    mover.mAngle = 10.0f;

    Particle& dying = set.mParticles[1];
    dying.mLifetime = 0.05f;

    Particle& ageing = set.mParticles[2];
    ageing.mLifetime = 1.0f;

    int calls = 0;
    struct Counter
    {
        int* calls;
        ParticleSet* expected;
        void updated(void* params)
        {
            auto* record = static_cast<ParticleSet::UpdateCallbackParameters*>(params);
            EXPECT_EQ(record->set, expected);
            ++*calls;
        }
    } counter{&calls, &set};
    set.mUpdateCallback = Kelvane::CreateMemberCallbackPtr(counter, &Counter::updated);

    const float dt = 0.1f;
    set.updateParticles(dt);

    // Verlet with friction 0.0001: 10 + 2 x 0.9999, plus (0, -10) x 0.5 x dt squared.
    EXPECT_NEAR(mover.mPosition.x, 10.0f + 2.0f * 0.9999f, 1e-5f);
    EXPECT_NEAR(mover.mPosition.y, -5.0f * dt * dt, 1e-6f);
    EXPECT_EQ(mover.mPreviousPosition, Vector2(10, 0));
    EXPECT_NEAR(mover.mVelocity.x, 2.0f * 0.9999f / dt, 1e-3f);
    EXPECT_EQ(mover.mAcceleration, Vector2(0, 0));
    // Omega is damped first, then added: per step, not per second.
    EXPECT_FLOAT_EQ(mover.mOmega, 2.0f);
    EXPECT_FLOAT_EQ(mover.mAngle, 12.0f);
    EXPECT_FLOAT_EQ(mover.mLifetime, -1.0f); // endless never ages

    EXPECT_FALSE(dying.mAlive);
    EXPECT_NEAR(ageing.mLifetime, 0.9f, 1e-6f);
    EXPECT_EQ(set.mLiveCount, 2);
    EXPECT_EQ(set.mHighestIndex, 2);
    EXPECT_EQ(calls, 1);
}

TEST(ParticleSet, ColourFadesInOverItsStartAndOutOverItsLastSeconds)
{
    struct Case
    {
        const char* what;
        float total, left, fadeIn, fadeOut, alpha;
        Color colour, expected;
    };
    const Color white = Color::White;
    const Case cases[] = {
        {"fading out, a quarter second of a half left", 2.0f, 0.25f, 0.0f, 0.5f, 1.0f, white, Color(127, 127, 127, 127)},
        {"long before the fade-out the channels saturate", 4.0f, 3.0f, 0.0f, 0.5f, 1.0f, white, white},
        {"alpha factor first, then the fade-out", 2.0f, 0.5f, 0.0f, 1.0f, 0.5f, Color(200, 100, 50, 255),
         Color(50, 25, 12, 63)},
        {"no fade-out time keeps the colour whatever the alpha", 2.0f, 0.1f, 0.0f, 0.0f, 0.5f, Color(10, 20, 30, 40),
         Color(10, 20, 30, 40)},
        {"half way through the fade-in", 4.0f, 3.5f, 1.0f, 0.5f, 1.0f, white, Color(127, 127, 127, 127)},
        {"fade-in then the alpha factor", 4.0f, 3.5f, 1.0f, 0.5f, 0.5f, white, Color(63, 63, 63, 63)},
        {"age 0 with no fade-in time is not yet visible", 2.0f, 2.0f, 0.0f, 0.5f, 1.0f, white, Color(0, 0, 0, 0)},
    };
    ParticleSet set(1);
    for (const Case& c : cases)
    {
        Particle p;
        p.mTotalLifetime = c.total;
        p.mLifetime = c.left;
        p.mFadeInTime = c.fadeIn;
        p.mFadeOutTime = c.fadeOut;
        p.mAlphaFactor = c.alpha;
        const Color got = set._getParticleColor(&p, c.colour);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << int(got.r) << " " << int(got.g) << " " << int(got.b)
                                   << " " << int(got.a);
    }
}

TEST(ParticleSet, SizeGrowsToTheApexHoldsThenGrowsOn)
{
    struct Case
    {
        const char* what;
        float age;
        bool easeIn, easeOut;
        Vector2 expected;
    };
    // Life 4 s; start (0, 0) -> apex (10, 20) by 1 s; held until 2 s; then on to (30, 0) at 4 s.
    const float s = std::sin(0.5f * 1.5707964f);
    const float c = 1.0f - std::cos(0.5f * 1.5707964f);
    const Case cases[] = {
        {"birth", 0.0f, false, false, Vector2(0, 0)},
        {"half way to the apex", 0.5f, false, false, Vector2(5, 10)},
        {"half way to the apex, eased in", 0.5f, true, false, Vector2(10 * s, 20 * s)},
        {"on the apex", 1.5f, false, false, Vector2(10, 20)},
        {"half way to the end", 3.0f, false, false, Vector2(20, 10)},
        {"half way to the end, eased out", 3.0f, false, true, Vector2(10 + 20 * c, 20 - 20 * c)},
    };
    for (const Case& k : cases)
    {
        ParticleSet set(1);
        Particle& p = set.mParticles[0];
        p.mTotalLifetime = 4.0f;
        p.mLifetime = 4.0f - k.age;
        p.mStartSize = Vector2(0, 0);
        p.mSize = Vector2(10, 20);
        p.mGrowToSize = Vector2(30, 0);
        p.mApexStart = 1.0f;
        p.mApexEnd = 2.0f;
        p.mEaseIntoApex = k.easeIn;
        p.mEaseOutOfApex = k.easeOut;
        const Vector2 got = set.getParticleSize(0);
        EXPECT_NEAR(got.x, k.expected.x, 1e-4f) << k.what;
        EXPECT_NEAR(got.y, k.expected.y, 1e-4f) << k.what;
    }

    // A life that ends where the apex ends has no growth left: the grow-to size, not a division by zero.
    ParticleSet set(1);
    Particle& p = set.mParticles[0];
    p.mTotalLifetime = 0.0f;
    p.mLifetime = 0.0f;
    p.mSize = Vector2(4, 4);
    p.mGrowToSize = Vector2(8, 8);
    EXPECT_EQ(set.getParticleSize(0), Vector2(8, 8));
}

using ParticleSetDraw = PondleTest::GLTestFixture;

TEST_F(ParticleSetDraw, QueuesOneRotatedQuadPerLiveParticleWithItsTexture)
{
    const SharedPtr<Texture> red =
        Kelvane::createProgrammaticSolidColorTexture2D("particle-red", 4, 4, Color::Red, Kelvane::TIMC_R8G8B8A8);
    const SharedPtr<Texture> blue =
        Kelvane::createProgrammaticSolidColorTexture2D("particle-blue", 4, 4, Color::Blue, Kelvane::TIMC_R8G8B8A8);
    const std::vector<SharedPtr<Texture>> textures = {red, blue};

    ParticleSet set(5);
    takeSetParticles(set, 4);
    // 0: endless, alpha 0.5, size field (6, 2), turned 90 degrees with a draw offset (2, 0) -> centre (100, 102).
    Particle& endless = set.mParticles[0];
    endless.mPosition = Vector2(100, 100);
    endless.mAlphaFactor = 0.5f;
    endless.mSize = Vector2(6, 2);
    endless.mAngle = 90.0f;
    endless.mDrawOffset = Vector2(2, 0);
    endless.mTextureIndex = 1;
    // 1: mortal and fading out; its size comes from its age: three quarters of the way from the apex end (1 s)
    // to its end (2 s), so (1, 1) has grown to (7, 7).
    Particle& mortal = set.mParticles[1];
    mortal.mPosition = Vector2(50, 50);
    mortal.mTotalLifetime = 2.0f;
    mortal.mLifetime = 0.25f;
    mortal.mFadeOutTime = 0.5f;
    mortal.mSize = Vector2(1, 1);
    mortal.mGrowToSize = Vector2(9, 9);
    mortal.mApexEnd = 1.0f;
    // 2: dead; 3: a texture index with no texture behind it.
    set.removeParticle(2);
    set.mParticles[3].mTextureIndex = 7;

    SpriteBatch batch;
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    set.drawParticles(batch, textures, Color(200, 100, 50, 255), 7);

    ASSERT_EQ(batch.getLayers().count(7), 1u);
    const std::vector<SpriteBatch::DrawAction*>& actions = batch.getLayers().at(7);
    ASSERT_EQ(actions.size(), 2u); // the blue endless one first, then the red mortal one
    const SpriteBatch::DrawAction& first = *actions[0];
    const SpriteBatch::DrawAction& second = *actions[1];
    EXPECT_EQ(first.texture, blue->getName());
    EXPECT_EQ(second.texture, red->getName());
    ASSERT_EQ(first.vertices.size(), 6u);
    ASSERT_EQ(second.vertices.size(), 6u);

    // Endless: colour x alpha factor; corner A (-w, +h) of a quad turned 90 degrees lies at centre + (-h, -w).
    const Kelvane::PositionTextureColorVert& a = first.vertices[0];
    EXPECT_EQ(a.color, Color(100, 50, 25, 127));
    EXPECT_NEAR(a.x, 100.0f - 1.0f, 1e-4f);
    EXPECT_NEAR(a.y, 102.0f - 3.0f, 1e-4f);
    // Mortal: faded to half (0.25 of 0.5 s left) and grown to (7, 7).
    const Kelvane::PositionTextureColorVert& m = second.vertices[0];
    EXPECT_EQ(m.color, Color(100, 50, 25, 127));
    EXPECT_NEAR(m.x, 50.0f - 3.5f, 1e-4f);
    EXPECT_NEAR(m.y, 50.0f + 3.5f, 1e-4f);
    EXPECT_EQ(first.sections.at(0).mode, Kelvane::VCBM_MODULATE);

    Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch.flush();
}
