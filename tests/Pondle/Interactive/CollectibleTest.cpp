// Collectibles: found once when dug free, faded and removed; the wobble while partly exposed; ghosts of those
// found in an earlier game, looked up by a bound name; fluid passing through.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Pondle/Interactive/Collectible.h>

#include "DatabaseBuilder.h"
#include "ObjectTestSupport.h"
#include "TempDir.h"
#include "TestObjectWorld.h"

using Kelvane::Vector2;
using Pondle::Collectible;

namespace
{
    const float STEP = 1.0f / 60.0f;

    // Holds what the tests share: a builder for collectibles, a recorder for the found callback
    // and a stepper. Reports reach finds through a callback bound to this fixture.
    class CollectibleTest : public ObjectTest::ObjectTestBase
    {
    protected:
        // The number passed is the one openDatabase gets in the ghost test. Closing here, after
        // each test and before the base cleans up, keeps one test's save from answering lookups in
        // the next.
        void TearDown() override
        {
            Kelvane::DatabaseManager::closeDatabase(1000);
            ObjectTest::ObjectTestBase::TearDown();
        }

        // Index 0 of the background sprites is the 4 by 4 halo and index 1 the 3 by 3 picture; the
        // tests rely on that order. The found callback is set before init, so it is in place for
        // whatever follows loading.
        std::unique_ptr<Collectible> collectible(const std::vector<std::pair<std::string, std::string>>& keys)
        {
            const std::string path = writeDescription(
                "col_test.hs", "<Shapes>" + ObjectTest::shapeXml({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}) +
                                   "</Shapes><Sprites>" +
                                   ObjectTest::spriteXml("red", "0 0", "4 4", "isBackground=\"yes\"") +
                                   ObjectTest::spriteXml("green", "0 0", "3 3", "isBackground=\"yes\"") + "</Sprites>");
            std::unique_ptr<Collectible> made(new Collectible(Vector2::Zero, 0.0f, Vector2::One));
            made->setFoundCallback(Kelvane::CreateMemberCallbackPtr(*this, &CollectibleTest::found));
            made->init(path, ObjectTest::properties(keys), Kelvane::SharedPtr<Kelvane::Callback>());
            return made;
        }

        // Keeps a raw pointer, which is good only while the test's unique_ptr holds the
        // collectible.
        void found(void* params) { finds.push_back(static_cast<Pondle::CollectibleFoundParameters*>(params)->collectible); }

        // Advances in whole steps until the summed time reaches seconds, so the time covered can
        // run slightly past the request.
        static void run(Collectible& c, float seconds)
        {
            for (float t = 0.0f; t < seconds; t += STEP)
                c.update(STEP);
        }

        std::vector<Collectible*> finds;
    };

    TEST_F(CollectibleTest, DugFreeItIsFoundOnceThenFadesAndAsksToBeRemoved)
    {
        std::unique_ptr<Collectible> shell = collectible({});
        ASSERT_EQ(shell->mBackgroundSprites.size(), 2u);
        // The picture's 3 by 3 counts as the size, not the larger halo's 4 by 4.
        EXPECT_EQ(shell->getSpriteWorldSize(), Vector2(3.0f, 3.0f));
        shell->setExposed(Collectible::ES_PartlyExposed);
        run(*shell, 0.5f);
        EXPECT_TRUE(finds.empty());
        shell->setExposed(Collectible::ES_Exposed);
        shell->update(STEP);
        ASSERT_EQ(finds.size(), 1u);
        EXPECT_EQ(finds[0], shell.get());
        // The step that reports the find doesn't advance the fade, so the timings below start from
        // zero here.
        EXPECT_FLOAT_EQ(shell->mFadeTimer, 0.0f);
        shell->setExposed(Collectible::ES_Exposed);
        run(*shell, 0.5f);
        EXPECT_EQ(finds.size(), 1u) << "once";
        EXPECT_EQ(shell->mBackgroundSprites[1].sprite->getColor().a, 0) << "the picture vanishes";
        const int haloAlpha = shell->mBackgroundSprites[0].sprite->getColor().a;
        // Half of a one-second fade leaves 255 x 0.5 = 127. A step takes about 4.25 off, so the
        // tolerance allows for nearly two steps.
        EXPECT_NEAR(haloAlpha, 127, 8) << "the halo fades over a second";
        EXPECT_FALSE(shell->mMarkedForRemoval);
        // Together with the half second above this makes 1.05 s, just past the end of the fade.
        run(*shell, 0.55f);
        EXPECT_TRUE(shell->mCollected);
        EXPECT_TRUE(shell->mMarkedForRemoval);
    }

    TEST_F(CollectibleTest, ItWobblesWhilePartlyExposedAndSettlesWhenBuriedAgain)
    {
        std::unique_ptr<Collectible> shell = collectible({});
        Kelvane::Sprite* picture = shell->mBackgroundSprites[1].sprite;
        Kelvane::Sprite* halo = shell->mBackgroundSprites[0].sprite;
        shell->setExposed(Collectible::ES_PartlyExposed);
        EXPECT_EQ(shell->mStateClock, 0.0f);
        run(*shell, 0.1f);
        // The expected angle is computed from the object's own clock, so rounding in the summed
        // time cannot upset it.
        EXPECT_NEAR(picture->getLocalAngleZ(), std::sin(8.0f * shell->mStateClock) * 0.13962634f, 1e-5f);
        // A tenth of a second is six steps, hence six additions of mSpin.
        EXPECT_NEAR(halo->getLocalAngleZ(), shell->mSpin * 6.0f, 1e-5f) << "the halo spins every step";
        // Moved by hand so that the return to the centre after burial can be seen.
        picture->setLocalPosition2D(Vector2(1.0f, 1.0f));
        shell->setExposed(Collectible::ES_Buried);
        EXPECT_EQ(shell->mStateClock, 0.0f) << "each change restarts the clock";
        shell->update(STEP);
        EXPECT_EQ(picture->getLocalPosition2D(), Vector2::Zero);
    }

    TEST_F(CollectibleTest, OneFoundInAnEarlierGameIsAGhost)
    {
        PondleTest::TempDir dir;
        const std::string db = dir.file("save.db");
        // Only rows with Unlocked at 1 make ghosts. The doubled quotes in the third row are SQL
        // escapes: the stored name is x' OR '1'='1.
        ASSERT_TRUE(PondleTest::makeDatabase(
            db, "CREATE TABLE CollectibleInfo (ID INTEGER, Unlocked INTEGER, HasViewed INTEGER, BaseName TEXT,"
                " GroupTitle TEXT, RowID INTEGER, HasFrame INTEGER);"
                "INSERT INTO CollectibleInfo VALUES (1, 1, 0, 'shell', 'beach', 1, 0);"
                "INSERT INTO CollectibleInfo VALUES (2, 0, 0, 'pearl', 'beach', 2, 0);"
                "INSERT INTO CollectibleInfo VALUES (3, 1, 0, 'x'' OR ''1''=''1', 'beach', 3, 0)"));
        // Must come before any collectible is built, because the colour and alpha checked below
        // are settled during init.
        ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(db, 1000));
        // Pearl has a row but is locked, and kelp has no row. The last two ids show that a name is
        // compared as plain text: one matches nothing, the other equals the third row's name
        // character for character.
        const struct
        {
            const char* id;
            bool ghost;
        } cases[] = {{"shell", true}, {"pearl", false}, {"kelp", false}, {"' OR 1=1 --", false}, {"x' OR '1'='1", true}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.id);
            std::unique_ptr<Collectible> item = collectible({{"CollectibleID", c.id}});
            EXPECT_EQ(item->mCollectibleID, c.id);
            EXPECT_EQ(item->mColor, c.ghost ? Collectible::GHOST_COLOR : Collectible::NORMAL_COLOR);
            EXPECT_FLOAT_EQ(item->mMaxAlpha, c.ghost ? 0.5f : 1.0f);
            EXPECT_EQ(item->mBackgroundSprites[1].sprite->getColor(), item->mColor);
        }
        std::unique_ptr<Collectible> ghost = collectible({{"CollectibleID", "shell"}});
        ghost->setExposed(Collectible::ES_Exposed);
        run(*ghost, 0.5f);
        // A ghost starts at 0.5 of full alpha and loses half of that in half a second: 255 x 0.5 x
        // 0.5 is about 64.
        EXPECT_NEAR(ghost->mBackgroundSprites[0].sprite->getColor().a, 64, 8) << "a ghost fades from half";
    }

    TEST_F(CollectibleTest, FluidPassesThrough)
    {
        ObjectTest::TestObjectWorld world;
        std::unique_ptr<Collectible> shell = collectible({});
        world.add(shell.get());
        // The particle starts inside the 4 by 4 square around the origin, where a solid object
        // would have to push it out or remove it.
        Pondle::FluidParticle* water = world.simulation.addParticle(PondleConstants::FT_Water, 1.0f, Vector2(0.5f, 0.5f),
                                                                    Vector2(0.5f, 0.6f), 0.0f);
        world.step(STEP, false);
        EXPECT_EQ(water->mPosition, Vector2(0.5f, 0.5f));
        EXPECT_EQ(world.liveParticles(PondleConstants::FT_Water), 1);
    }
}
