// The game's own star seed descriptions: a mega seed is drawn bigger than the ordinary seed, takes fluid over a
// bigger body, needs more of it and, digesting after every drop, takes longer to fill from a steady stream; a baby
// seed is drawn smaller, over a smaller body, and fills with fewer drops, sooner.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <ContentFolder.h>
#include <GLTestFixture.h>
#include <Kelvane/Core/Logger.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Interactive/StarSeed.h>

using Pondle::StarSeed;

namespace
{
    /// What tells one kind of seed from another on screen and in play.
    struct SeedKind
    {
        int starType = -1;
        int toHatch = 0;
        float bodyWidth = 0;
        float pictureWidth = 0;
        int framesToFill = 0; ///< fed a drop of water every frame
    };

    class ContentStarSeedKindsTest : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
            PondleTest::registerContentFolder(PONDLE_CONTENT_DIR);
        }

        void TearDown() override
        {
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            GLTestFixture::TearDown();
        }

        static SeedKind kindOf(const std::string& file)
        {
            // Scaled as the level reader scales every object: description units are grid cells.
            std::unique_ptr<StarSeed> seed(new StarSeed(Kelvane::Vector2::Zero, 0.0f, Kelvane::Vector2(0.8f, 0.8f)));
            seed->init("/Pondle/Objects/" + file, Kelvane::PropertyList(), Kelvane::SharedPtr<Kelvane::Callback>());
            SeedKind kind;
            kind.starType = seed->mStarType;
            kind.toHatch = seed->mNumParticlesToHatch;
            if (seed->mGlobalShapes.empty() || seed->mMarkedForRemoval)
                return kind;
            float left = 1e9f, right = -1e9f;
            for (const Kelvane::Vector2& corner : seed->mGlobalShapes[0])
            {
                left = std::min(left, corner.x);
                right = std::max(right, corner.x);
            }
            kind.bodyWidth = right - left;
            kind.pictureWidth = seed->getSpriteWorldSizeAt(0).x;
            Pondle::FluidParticle drop;
            drop.mFluidType = PondleConstants::FT_Water;
            for (int frame = 1; frame <= 60 * 60 && seed->mState != StarSeed::SS_Full; ++frame)
            {
                seed->update(1.0f / 60.0f);
                bool consumed = false;
                seed->particleHasCollided(drop, consumed);
                kind.framesToFill = frame;
            }
            return kind;
        }
    };
}

TEST_F(ContentStarSeedKindsTest, AMegaSeedIsBiggerAndHoldsMoreABabySeedSmallerAndHoldsLess)
{
    const SeedKind ordinary = kindOf("star.hs");
    const SeedKind mega = kindOf("star_mega.hs");
    const SeedKind baby = kindOf("star_baby.hs");
    ASSERT_EQ(ordinary.starType, StarSeed::STT_Ordinary);
    ASSERT_GT(ordinary.bodyWidth, 0.0f) << "the ordinary seed loaded";
    EXPECT_EQ(mega.starType, StarSeed::STT_Mega);
    EXPECT_EQ(baby.starType, StarSeed::STT_Baby);

    EXPECT_GT(mega.toHatch, ordinary.toHatch);
    EXPECT_GT(mega.bodyWidth, ordinary.bodyWidth);
    EXPECT_GT(mega.pictureWidth, ordinary.pictureWidth);
    EXPECT_GT(mega.framesToFill, 3 * ordinary.framesToFill) << "a drop at a time, digesting in between";

    EXPECT_LT(baby.toHatch, ordinary.toHatch);
    EXPECT_GT(baby.toHatch, 0);
    EXPECT_LT(baby.bodyWidth, ordinary.bodyWidth);
    EXPECT_LT(baby.pictureWidth, ordinary.pictureWidth);
    EXPECT_LT(baby.framesToFill, ordinary.framesToFill);
}
