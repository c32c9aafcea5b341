// The level objects on their own, without a world: the fluid offered to the objects of a fluid simulation, what
// the offers come to, and the lists the objects are kept in.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/LevelObjectKinds.h>
#include <Pondle/World/LevelObjects.h>

using Kelvane::Vector2;
using Pondle::FluidParticle;
using Pondle::InteractiveObject;
using Pondle::LevelObjects;
using namespace PondleConstants;

namespace
{
    const float STEP = PhysicsUpdateRate;

    // Stands in for the plain objects' kind: it records every offer, takes water and marks steam as contaminated.
    class RecordingKind : public Pondle::LevelObjectKind
    {
    public:
        // No world exists in these tests to create objects in; the fixture's object() makes them
        // directly, so there is nothing to build here.
        InteractiveObject* create(Pondle::World&, const Vector2&, float, const Vector2&) const override
        {
            return nullptr;
        }
        // The offers go into a set of pairs, so the order in which particles arrive does not
        // matter, and a second offer of the same pair would not show. Both results are assigned
        // afresh on each call: steam after water gives consumed false and marked true.
        void collide(Pondle::FluidSimulation&, InteractiveObject& object, FluidParticle& particle,
                     bool& consumed) const override
        {
            offers.insert({&object, &particle});
            consumed = particle.mFluidType == FT_Water;
            marked = particle.mFluidType == FT_Steam;
        }
        // Reads the mark and clears it. One flag serves all the objects, so the mark must be taken
        // straight after the collide that set it; a later offer would overwrite it.
        bool takeContaminationMark(InteractiveObject&) const override
        {
            const bool was = marked;
            marked = false;
            return was;
        }
        void collisionsDone(InteractiveObject& object) const override { done.push_back(&object); }

        mutable std::set<std::pair<InteractiveObject*, FluidParticle*>> offers;
        mutable std::vector<InteractiveObject*> done;
        mutable bool marked = false;
    };

    class LevelObjectsOverAFluid : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            mKind = std::make_shared<RecordingKind>();
            // set hands back the kind it replaces. The table is shared by the whole program, so
            // TearDown must put that kind back or later tests would meet the recorder.
            mPlainKind = Pondle::LevelObjectKinds::set(Pondle::IT_Base, mKind);
        }
        void TearDown() override { Pondle::LevelObjectKinds::set(Pondle::IT_Base, mPlainKind); }

        // A plain object (held by the objects) whose box spans min .. max.
        InteractiveObject* object(const Vector2& min, const Vector2& max, int type = Pondle::IT_Base)
        {
            // The object stands at the middle of the box: (-25, -5) and (-15, 5) give (-20, 0).
            // The box itself is set directly below, as no description file supplies a shape.
            auto* made = new InteractiveObject((min + max) * 0.5f, 0.0f, Vector2(1, 1), true, false);
            made->mInteractiveType = type;
            made->mFluidsCollide = true;
            made->mAABB = Kelvane::AABB(min, max);
            mObjects.mObjects.push_back(made);
            return made;
        }

        FluidParticle* particle(int fluid, const Vector2& position)
        {
            return mSimulation.addParticle(fluid, 1.0f, position, 0.0f);
        }

        // Declared before the simulation, which takes these bounds in its initialiser; members are
        // initialised in order of declaration.
        const Kelvane::AABB mBounds{Vector2(-40, -40), Vector2(40, 40)};
        Pondle::FluidSimulation mSimulation{100, mBounds, mBounds};
        LevelObjects mObjects;
        std::shared_ptr<RecordingKind> mKind;
        std::shared_ptr<const Pondle::LevelObjectKind> mPlainKind;
    };
}

TEST_F(LevelObjectsOverAFluid, EachObjectIsOfferedTheParticlesOfItsBoxAndHearsWhatTheyCameTo)
{
    FluidParticle* water = particle(FT_Water, Vector2(-20, 0));
    FluidParticle* steam = particle(FT_Steam, Vector2(-18, 0));
    FluidParticle* farWater = particle(FT_Water, Vector2(20, 0));
    FluidParticle* outside = particle(FT_AcidWater, Vector2(0, 30));
    mSimulation.update(STEP); // files the particles under their cells
    InteractiveObject* left = object(Vector2(-25, -5), Vector2(-15, 5));
    InteractiveObject* right = object(Vector2(15, -5), Vector2(25, 5));
    // The boxes of these three cover the water and the steam on both sides, so a failure to skip
    // one of them would add pairs to the offers.
    object(Vector2(-30, -30), Vector2(30, 30), Pondle::IT_Door);
    object(Vector2(-30, -30), Vector2(30, 30), Pondle::IT_Portal);
    object(Vector2(-30, -30), Vector2(30, 30))->mFluidsCollide = false;

    // Holds copies and addresses of what each offer carried, so the checks can run after the pass
    // has ended.
    struct Heard
    {
        InteractiveObject* object;
        FluidParticle* particle;
        int fluid;
        Vector2 position;
        bool contaminated;
        bool consumed;
    };
    std::vector<Heard> heard;
    mObjects.collideWithFluid(mSimulation, [&](const LevelObjects::Offer& offer) {
        heard.push_back({&offer.object, &offer.particle, offer.fluid, offer.position, offer.contaminated,
                         offer.consumed});
    });

    const std::set<std::pair<InteractiveObject*, FluidParticle*>> offered{
        {left, water}, {left, steam}, {right, farWater}};
    EXPECT_EQ(mKind->offers, offered) << "boxes only; doors, portals and objects out of the fluid are skipped";
    // A vector, so this also checks that each object hears the end of its offers once, and in list
    // order.
    EXPECT_EQ(mKind->done, (std::vector<InteractiveObject*>{left, right}));
    ASSERT_EQ(heard.size(), 3u) << "the acid outside every box came to nothing";
    for (const Heard& h : heard)
    {
        SCOPED_TRACE(h.fluid);
        EXPECT_EQ(h.position, h.particle->mPosition);
        EXPECT_EQ(h.consumed, h.fluid == FT_Water);
        // Water and steam are both offered to the left object, so this holds only if the mark is
        // taken for each offer separately.
        EXPECT_EQ(h.contaminated, h.fluid == FT_Steam);
        EXPECT_EQ(h.object, h.particle == farWater ? right : left);
    }
    EXPECT_EQ(mSimulation.getParticlesForFluid(FT_Water).mCount, 2) << "taking a particle is its caller's to do";
    EXPECT_TRUE(outside->mAlive);
}

TEST_F(LevelObjectsOverAFluid, ObjectsLeaveEveryListTogetherAndTheSpoutTablesStartAfreshWithALevel)
{
    InteractiveObject* spout = object(Vector2(0, 0), Vector2(1, 1), Pondle::IT_Spout);
    InteractiveObject* other = object(Vector2(0, 0), Vector2(1, 1));
    mObjects.mSpouts.push_back(spout);
    mObjects.mStarSeeds.push_back(spout);
    EXPECT_TRUE(mObjects.hasObjectOfType(Pondle::IT_Spout));

    // With true the object moves to the end of the list: {spout, other} becomes {other, spout}.
    mObjects.reorder(spout, true);
    EXPECT_EQ(mObjects.mObjects, (std::vector<InteractiveObject*>{other, spout}));
    mObjects.forget(spout);
    EXPECT_EQ(mObjects.mObjects, std::vector<InteractiveObject*>{other});
    EXPECT_TRUE(mObjects.mSpouts.empty());
    EXPECT_TRUE(mObjects.mStarSeeds.empty());
    EXPECT_FALSE(mObjects.hasObjectOfType(Pondle::IT_Spout));
    mObjects.reorder(spout, true);
    EXPECT_EQ(mObjects.mObjects, std::vector<InteractiveObject*>{other}) << "a forgotten object stays out";
    // forget takes the object off the lists without deleting it, so the test owns it from then on.
    // It has to live until here because reorder is still given its address.
    delete spout;

    // One fluid in each table: spoutsCanGive must say yes for either, and startLevel must clear
    // both.
    mObjects.mTouchSpoutFluids[FT_Steam] = true;
    mObjects.mInfiniteSpoutFluids[FT_Water] = true;
    mObjects.mPlantMaxWidth = 7.0f;
    EXPECT_TRUE(mObjects.spoutsCanGive(FT_Steam));
    EXPECT_TRUE(mObjects.spoutsCanGive(FT_Water));
    EXPECT_FALSE(mObjects.spoutsCanGive(FT_AcidWater));
    mObjects.startLevel();
    EXPECT_FALSE(mObjects.spoutsCanGive(FT_Steam));
    EXPECT_FALSE(mObjects.spoutsCanGive(FT_Water));
    EXPECT_EQ(mObjects.mPlantMaxWidth, 7.0f) << "the level file's values stay until one names its own";
    EXPECT_EQ(mObjects.mObjects.size(), 1u) << "a new level does not delete the objects by itself";
}
