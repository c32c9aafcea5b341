// Wind generators against a recording wind: a fan's emission points and rate, breezes, refused line settings,
// a vacuum's band trace and suction, breaking in pairs, swallowing clouds and handing them back through the
// fan, and swallowed particles that the level takes or outlive their vacuum.

#include <memory>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Interactive/WindGenerator.h>

#include "LogCapture.h"
#include "ObjectTestSupport.h"
#include "TestObjectWorld.h"

using Kelvane::Vector2;
using Pondle::WindGenerator;

namespace
{
    const float STEP = 1.0f / 60.0f;

    // The wind as a generator sees it: emitted particles, written velocities, and a trace that ends in boxes
    // standing for terrain or decay zones, or outside the bounds.
    struct RecordingWind : Pondle::ObjectWind
    {
        // One accepted wind particle. The difference between position and previous is its first
        // step, from which the tests read direction and speed.
        struct Emitted
        {
            Vector2 position, previous;
            float maxDistance;
            bool drawn;
        };

        bool addWindParticle(const Vector2& position, const Vector2& previous, float maxDistance) override
        {
            // Refusing a particle plays a wind that is full. The default of 200 is well above the
            // 60 gusts of the busiest count checked below, so the limit does not distort the
            // rates.
            if (static_cast<int>(emitted.size()) >= capacity)
                return false;
            emitted.push_back({position, previous, maxDistance, true});
            return true;
        }
        // This marks the newest record, so it may only follow an accepted particle: calling back()
        // on an empty vector is undefined.
        void hideLastWindParticle() override { emitted.back().drawn = false; }
        void markBreeze() override { breeze = true; }
        void addWindVelocityAtPosition(const Vector2& position, const Vector2& velocity, bool fromVacuum) override
        {
            suction.push_back({position, velocity});
            // The check sits in the recorder, so a fan that wrote velocities directly would fail
            // whichever test was running.
            EXPECT_TRUE(fromVacuum);
        }
        void resolveTraceParticle(Pondle::WindTraceParticle& p) override
        {
            // Each call is counted, including those for a trace that has already finished, so the
            // total shows how much work the generator spread over its updates.
            ++traceSteps;
            for (const Kelvane::AABB& box : stops)
            {
                // A finished trace is skipped, so a second overlapping box does not write its
                // lifetime again.
                if (box.contains(p.position) && !p.finished)
                {
                    p.finished = true;
                    p.lifetime = 0.00001f;
                }
            }
        }
        void calculateCloudAttractionField(const Pondle::InteractiveObject&, const Vector2& at,
                                           std::map<Pondle::GridCell, Vector2>& cells) override
        {
            // The single fixed key makes the map's size predictable: one cell after a build, and
            // still one if the same map is filled again.
            cells[Pondle::GridCell(1, 1)] = at;
            ++fieldBuilds;
        }
        void bakeCloudAttractionField(const std::map<Pondle::GridCell, Vector2>& cells) override
        {
            bakedCells = cells.size();
        }
        Kelvane::AABB viewBounds() override { return view; }

        std::vector<Emitted> emitted;
        std::vector<std::pair<Vector2, Vector2>> suction;
        std::vector<Kelvane::AABB> stops;
        Kelvane::AABB view = Kelvane::AABB(Vector2(-50, -50), Vector2(50, 50));
        int capacity = 200;
        int traceSteps = 0;
        int fieldBuilds = 0;
        size_t bakedCells = 0;
        bool breeze = false;
    };

    class WindGeneratorTest : public ObjectTest::ObjectTestBase
    {
    public:
        // It is public because a test takes its address as a member of WindGeneratorTest. C++ does
        // not let a derived class, which each test is, form that pointer to a protected member.
        void breakRecord(void* params)
        {
            broken.push_back(static_cast<Pondle::WindGeneratorStateChangeParameters*>(params)->generator);
        }

    protected:
        void SetUp() override
        {
            ObjectTest::ObjectTestBase::SetUp();
            // The world keeps the address of the wind member, so a test may assign a fresh
            // recorder to it, but must not replace the object.
            world.windField = &wind;
            // The platform classes and the frame limit are global. They are set here for each
            // test, and TearDown writes its values afterwards, so a test may change them freely.
            Kelvane::PlatformManager::getInstancePtr()->mProcessorClass = 16;
            Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass = 1024;
            Pondle::MAX_FRAMES_TO_SIMULATE_PER_FRAME = 100;
        }

        void TearDown() override
        {
            Kelvane::PlatformManager::getInstancePtr()->mProcessorClass = 1;
            Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass = 64;
            Pondle::MAX_FRAMES_TO_SIMULATE_PER_FRAME = 100;
            ObjectTest::ObjectTestBase::TearDown();
        }

        /// A generator with a 2 x 2 body (shape 0) and a stand below it (shape 1).
        std::unique_ptr<WindGenerator> generator(const std::vector<std::pair<std::string, std::string>>& keys,
                                                 const Vector2& position = Vector2::Zero, float angle = 0.0f)
        {
            // The generator is not added to the world. The tests call update and
            // particleHasCollided themselves, and so decide the order in which a fan and its
            // vacuum act.
            std::unique_ptr<WindGenerator> made(new WindGenerator(position, angle, Vector2::One, 0, 0, nullptr));
            // The order of the shapes matters, because the tests name them by index when they
            // report a collision: 0 for the body, 1 for the stand.
            made->init(writeDescription("wind.hs", "<Shapes>" + ObjectTest::shapeXml({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) +
                                                       ObjectTest::shapeXml({{-1, -3}, {1, -3}, {1, -1}, {-1, -1}}) +
                                                       "</Shapes><Sprites>" + ObjectTest::spriteXml("red", "0 0", "2 2") +
                                                       "</Sprites>"),
                       ObjectTest::properties(keys), Kelvane::SharedPtr<Kelvane::Callback>());
            return made;
        }

        static void run(WindGenerator& g, float seconds)
        {
            // The slack absorbs the rounding of the summed steps: one second gives 60 updates and
            // not 61, and 0.07 s gives 5.
            for (float t = 0.0f; t < seconds - 1e-4f; t += STEP)
                g.update(STEP);
        }

        Pondle::FluidParticle* add(int type, const Vector2& at)
        {
            // Both positions are the same, so the particle starts at rest and later motion comes
            // from the generators.
            return world.simulation.addParticle(type, 1.0f, at, at, 0.0f);
        }

        ObjectTest::TestObjectWorld world;
        RecordingWind wind;
        std::vector<WindGenerator*> broken;
    };

    TEST_F(WindGeneratorTest, AFanEmitsSixASecondFromFourPointsAcrossItsFront)
    {
        // The seed makes the choice of points repeatable on one platform. The checks accept any of
        // the four points, so they do not depend on the sequence itself.
        std::srand(7);
        std::unique_ptr<WindGenerator> fan = generator({}, Vector2(10.0f, 0.0f));
        run(*fan, 1.0f);
        // The test stops on a wrong count, since an empty list would leave the set empty and make
        // reading its first element undefined.
        ASSERT_EQ(wind.emitted.size(), 6u);
        std::set<int> used;
        for (const auto& e : wind.emitted)
        {
            // Points at 0, 2.33, 4.67 and 7 from the line's end on the local +y side, blowing along +x.
            const float k = (3.5f - e.position.y) / (7.0f / 3.0f);
            // The line is 7 long and centred on the fan, so y = 3.5, 1.17, -1.17 and -3.5 give k =
            // 0, 1, 2 and 3. A gust between two points would give a fraction.
            EXPECT_NEAR(k, std::round(k), 1e-4f);
            used.insert(static_cast<int>(std::round(k)));
            EXPECT_FLOAT_EQ(e.position.x, 10.0f);
            EXPECT_NEAR(e.previous.x, 9.8f, 1e-5f) << "a first step of the wind speed";
            EXPECT_FLOAT_EQ(e.maxDistance, 80.0f);
            EXPECT_TRUE(e.drawn);
        }
        EXPECT_GE(*used.begin(), 0);
        EXPECT_LE(*used.rbegin(), 3);
        EXPECT_FALSE(wind.breeze);

        // A longer line keeps the spacing, so its points stay within the first 7 units.
        wind.emitted.clear();
        // Half of 20 puts the first point at y = 10. Three gaps of 7/3 further down the last one
        // is at y = 3, not at the far end of the line at -10.
        std::unique_ptr<WindGenerator> wide = generator({{"lengthOfGenLine", "20"}, {"WindSpeed", "0"}});
        EXPECT_FLOAT_EQ(wide->mEmissionRate, 6.0f) << "a speed of 0 leaves the rate";
        run(*wide, 2.0f);
        for (const auto& e : wind.emitted)
            EXPECT_GE(e.position.y, 10.0f - 7.0f - 1e-4f);
    }

    TEST_F(WindGeneratorTest, OnSmallDevicesMostGustsActUnseenOutsideBonusLevels)
    {
        Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass = 256;
        std::srand(3);
        // The rate grows with the speed: the default 0.2 gives 6 gusts a second, so a speed of 1
        // gives 30, or 60 in two seconds.
        std::unique_ptr<WindGenerator> fan = generator({{"WindSpeed", "1"}});
        run(*fan, 2.0f);
        int hidden = 0;
        for (const auto& e : wind.emitted)
            hidden += e.drawn ? 0 : 1;
        // Hidden gusts are still recorded, which shows that they blow like the others and are
        // merely not drawn.
        ASSERT_EQ(wind.emitted.size(), 60u);
        // Hiding is a random choice, so the test accepts 26 to 54 of the 60. That is wide enough
        // for platforms whose random sequences differ.
        EXPECT_GT(hidden, 25);
        EXPECT_LT(hidden, 55);
    }

    TEST_F(WindGeneratorTest, ABreezeBlowsOneGustAndEndsAfterHalfASecond)
    {
        std::unique_ptr<WindGenerator> breeze = generator({{"breezeOn", "1"}, {"numStepsOnGenLine", "1"},
                                                           {"lengthOfGenLine", "0.1"}, {"WindSpeed", "0.5"}});
        breeze->update(STEP);
        // The gust comes with the very first update, without waiting for an emission interval.
        EXPECT_EQ(wind.emitted.size(), 1u);
        EXPECT_TRUE(wind.breeze);
        // Together with the first update this makes 28 steps, about 0.47 s, just short of the end.
        // The next 6 steps bring it to about 0.57 s, past the half second.
        run(*breeze, 0.45f);
        EXPECT_EQ(breeze->mBreezePhase, 1);
        run(*breeze, 0.1f);
        EXPECT_EQ(breeze->mBreezePhase, 2);
        EXPECT_EQ(wind.emitted.size(), 1u) << "one gust only";
    }

    TEST_F(WindGeneratorTest, ALineWithoutPointsOrWithMorePointsThanBandsIsRefused)
    {
        // A vacuum has four bands, so five points are too many for it, while a fan has no such
        // limit and takes six. Zero points are refused for the fan too, and a refused value leaves
        // the default of 4.
        const struct
        {
            const char* type;
            const char* steps;
            bool refused;
        } cases[] = {{"fan", "0", true}, {"fan", "6", false}, {"vacuum", "5", true}, {"vacuum", "3", false}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.type) + " " + c.steps);
            std::unique_ptr<WindGenerator> made;
            const std::string log = PondleTest::loggedDuring(
                [&] { made = generator({{"WindGeneratorType", c.type}, {"numStepsOnGenLine", c.steps}}); });
            // The comparison works both ways: a refusal must name the setting in the log, and an
            // accepted value must not.
            EXPECT_EQ(log.find("numStepsOnGenLine") != std::string::npos, c.refused) << log;
            EXPECT_EQ(made->mLineSteps, c.refused ? 4 : std::stoi(c.steps));
        }
    }

    TEST_F(WindGeneratorTest, AVacuumTracesEachBandToItsWindDistanceAndSucksAlongIt)
    {
        // A trace of about 400 steps is spread over updates by the frame limit: 400 / 100 gives 4
        // updates, and 400 / 20 gives 20.
        const struct
        {
            int limit;
            int updates;
        } devices[] = {{100, 4}, {20, 20}};
        for (const auto& device : devices)
        {
            SCOPED_TRACE(device.limit);
            // Both the recorder and the ribbons start afresh for each device. Otherwise the step
            // count would add up, and index 0 to 3 would still mean the ribbons of the vacuum
            // before.
            wind = RecordingWind();
            world.ribbons.clear();
            Pondle::MAX_FRAMES_TO_SIMULATE_PER_FRAME = device.limit;
            std::unique_ptr<WindGenerator> vacuum = generator({{"WindGeneratorType", "vacuum"}});
            ASSERT_EQ(world.ribbons.size(), 4u);
            EXPECT_EQ(world.ribbons[0]->settings.capacity, 60u);
            EXPECT_FLOAT_EQ(world.ribbons[0]->settings.scrollSpeedV, 0.2f);
            EXPECT_EQ(world.ribbons[0]->range, Vector2(0.0f, 1.0f));
            int updates = 0;
            // A band's ribbon stays empty until its trace is complete. The bound of 100 updates
            // turns a trace that does not end into a failed check instead of a hang.
            while (world.ribbons[1]->points.empty() && updates < 100)
            {
                vacuum->update(STEP);
                ++updates;
            }
            EXPECT_EQ(updates, device.updates) << "about 400 steps of 0.205";
            EXPECT_NEAR(wind.traceSteps, 400, 10);
            EXPECT_EQ(vacuum->mBandIndex, 1) << "the first band is the line's second point";
            const std::vector<Vector2>& band = world.ribbons[1]->points;
            // Some 26 points over a distance of about 80 means one for roughly every 3 units, so
            // the ribbon keeps only a fraction of the traced steps.
            EXPECT_NEAR(static_cast<float>(band.size()), 26.0f, 2.0f);
            EXPECT_EQ(band.front(), Vector2(0.0f, 3.5f - 7.0f / 3.0f));
            EXPECT_NEAR(band.back().x, 79.0f, 2.0f) << "outward along the vacuum's angle";
            // The field along the band points back at the vacuum.
            ASSERT_FALSE(wind.suction.empty());
            // The trace runs outward along +x while the velocity points along -x. Its size agrees
            // with a wind speed of 0.2 a step at 60 steps a second.
            EXPECT_NEAR(wind.suction[5].second.x, -12.0f, 0.05f);
            EXPECT_NEAR(wind.suction[5].second.y, 0.0f, 1e-4f);
            EXPECT_GT(world.ribbons[0]->updates, 0);
        }
    }

    TEST_F(WindGeneratorTest, ABandEndsWhereItsTraceMeetsSomething)
    {
        wind.stops.push_back(Kelvane::AABB(Vector2(10.0f, -10.0f), Vector2(30.0f, 10.0f)));
        std::unique_ptr<WindGenerator> vacuum = generator({{"WindGeneratorType", "vacuum"}});
        // One update is enough here: reaching x = 10 takes about 49 steps of 0.205, fewer than the
        // 100 the frame limit allows.
        vacuum->update(STEP);
        const std::vector<Vector2>& band = world.ribbons[1]->points;
        ASSERT_GE(band.size(), 2u);
        // The band stops at the near side of the box, where an open one would run on to about 79.
        EXPECT_NEAR(band.back().x, 10.0f, 0.5f);
        EXPECT_FALSE(vacuum->mTraceActive);
        vacuum->update(STEP);
        EXPECT_EQ(vacuum->mBandIndex, 2) << "the next band";
    }

    TEST_F(WindGeneratorTest, AcidBreaksAFanAndItsVacuumTogether)
    {
        for (bool acidOnFan : {true, false})
        {
            SCOPED_TRACE(acidOnFan ? "acid on the fan" : "acid on the vacuum");
            broken.clear();
            std::unique_ptr<WindGenerator> fan = generator({});
            std::unique_ptr<WindGenerator> vacuum = generator({{"WindGeneratorType", "vacuum"}}, Vector2(20.0f, 0.0f));
            // The link works in both directions, so acid on either of the two must break its
            // partner as well. The loop tries both.
            vacuum->connectFan(fan.get());
            for (WindGenerator* g : {fan.get(), vacuum.get()})
                g->setStateChangedCallback(Kelvane::CreateMemberCallbackPtr(*this, &WindGeneratorTest::breakRecord));
            EXPECT_TRUE(fan->shouldCreateNoise());
            Pondle::FluidParticle* acid = add(PondleConstants::FT_AcidWater, Vector2::Zero);
            bool consumed = false;
            (acidOnFan ? fan : vacuum)->particleHasCollided(world.simulation, *acid, 0, consumed);
            EXPECT_TRUE(consumed);
            EXPECT_EQ(fan->mState, WindGenerator::WGS_Broken);
            EXPECT_EQ(vacuum->mState, WindGenerator::WGS_Broken);
            // Exactly two calls means one for each generator: breaking the partner must not come
            // back and report the first one again.
            EXPECT_EQ(broken.size(), 2u);
            EXPECT_FALSE(fan->shouldCreateNoise());
            EXPECT_EQ(fan->mForegroundSprites[0].sprite->getCurrentAnimation()->getName(), "BROKEN");
            // Broken: its body lets fluid pass, its other shapes take it.
            Pondle::FluidParticle* water = add(PondleConstants::FT_Water, Vector2::Zero);
            // The flag is still true from the acid, so the body has to write false. The same drop
            // is then reported on shape 1, which takes it.
            fan->particleHasCollided(world.simulation, *water, 0, consumed);
            EXPECT_FALSE(consumed);
            fan->particleHasCollided(world.simulation, *water, 1, consumed);
            EXPECT_TRUE(consumed);
            // The count is compared over a full second, in which a working fan would have blown
            // six gusts.
            const size_t before = wind.emitted.size();
            run(*fan, 1.0f);
            EXPECT_EQ(wind.emitted.size(), before) << "a broken fan blows nothing";
            // A direct collision call only sets the flag and leaves the particle in the
            // simulation, so the test removes both before the second round.
            world.simulation.removeParticle(*acid);
            world.simulation.removeParticle(*water);
        }
        std::unique_ptr<WindGenerator> legacy = generator({{"Legacy", "1"}});
        Pondle::FluidParticle* acid = add(PondleConstants::FT_AcidWater, Vector2(0.5f, 0.0f));
        bool consumed = true;
        legacy->particleHasCollided(world.simulation, *acid, 0, consumed);
        EXPECT_FALSE(consumed);
        EXPECT_EQ(legacy->mState, WindGenerator::WGS_Working) << "a legacy generator only deflects acid";
    }

    TEST_F(WindGeneratorTest, AVacuumSwallowsCloudsThatItsFanHandsBackThreeAtATime)
    {
        std::unique_ptr<WindGenerator> fan = generator({}, Vector2(-20.0f, 0.0f));
        std::unique_ptr<WindGenerator> vacuum = generator({{"WindGeneratorType", "vacuum"}}, Vector2(20.0f, 0.0f));
        vacuum->connectFan(fan.get());
        EXPECT_FALSE(vacuum->willHandBack(-1)) << "nothing swallowed";
        std::vector<Pondle::FluidParticle*> clouds;
        // The count of 22 is chosen to pass the threshold of 20 at which the fan starts to hand
        // clouds back.
        for (int i = 0; i < 22; ++i)
        {
            clouds.push_back(add(PondleConstants::FT_Cloud, Vector2(20.0f, 0.0f)));
            bool consumed = true;
            vacuum->particleHasCollided(world.simulation, *clouds.back(), 0, consumed);
            // A swallowed cloud is reported as not consumed because it lives on: it is parked at
            // (1000, 1000) and keeps its place in the simulation until the fan returns it.
            EXPECT_FALSE(consumed);
        }
        Pondle::FluidParticle* water = add(PondleConstants::FT_CloudWater, Vector2(20.0f, 0.0f));
        bool consumed = true;
        vacuum->particleHasCollided(world.simulation, *water, 0, consumed);
        EXPECT_EQ(vacuum->swallowedClouds().size(), 22u);
        EXPECT_EQ(vacuum->swallowedCloudWater().size(), 1u);
        // What the fan will hand back is fluid the level can still get, while the fan can.
        EXPECT_TRUE(vacuum->willHandBack(PondleConstants::FT_Cloud));
        EXPECT_TRUE(vacuum->willHandBack(PondleConstants::FT_CloudWater));
        EXPECT_FALSE(vacuum->willHandBack(PondleConstants::FT_Water));
        EXPECT_FALSE(fan->willHandBack(PondleConstants::FT_Cloud)) << "the fan holds nothing itself";
        // The state is written directly, so neither the callback nor the breaking of the partner
        // runs. It must be set back to working for the hand-back below.
        fan->mState = WindGenerator::WGS_Broken;
        EXPECT_FALSE(vacuum->willHandBack(PondleConstants::FT_Cloud)) << "a broken fan hands nothing back";
        fan->mState = WindGenerator::WGS_Working;
        EXPECT_TRUE(clouds[0]->mPendingDelete) << "frozen";
        EXPECT_TRUE(clouds[0]->mVacuumed) << "and spared the wind";
        EXPECT_EQ(clouds[0]->mPosition, Vector2(1000.0f, 1000.0f));
        // A fan passes clouds through; water is taken.
        Pondle::FluidParticle* passing = add(PondleConstants::FT_Cloud, Vector2(-20.0f, 0.0f));
        fan->particleHasCollided(world.simulation, *passing, 0, consumed);
        EXPECT_FALSE(consumed);
        EXPECT_FALSE(passing->mPendingDelete);

        // More than 20 waiting: the fan hands back three every 0.08 s at its left, centre and right points.
        fan->update(STEP);
        EXPECT_TRUE(fan->getIsSpawningCloudsAtFan());
        EXPECT_EQ(vacuum->swallowedClouds().size(), 22u) << "the first batch waits for 0.08 s";
        // Five more updates make six, or 0.1 s: past the first batch at 0.08 s but short of the
        // second at 0.16 s, so 22 clouds become 19.
        run(*fan, 0.07f);
        EXPECT_EQ(vacuum->swallowedClouds().size(), 19u);
        EXPECT_FALSE(clouds[0]->mPendingDelete);
        // The fan stands at (-20, 0), so the outer points lie 3.5 to each side and 1 unit forward,
        // while the centre cloud appears at the fan's own position.
        EXPECT_EQ(clouds[0]->mPosition, Vector2(-19.0f, 3.5f)) << "the left point, in front";
        EXPECT_EQ(clouds[1]->mPosition, Vector2(-20.0f, 0.0f));
        EXPECT_EQ(clouds[2]->mPosition, Vector2(-19.0f, -3.5f));
        EXPECT_EQ(water->mPosition, Vector2(-19.0f, 3.5f)) << "the water follows the first cloud";
        EXPECT_GT(clouds[1]->mPosition.x, clouds[1]->mPreviousPosition.x) << "blown forward";
        // The remaining 19 clouds need seven batches, the last with a single cloud, which take
        // about 0.6 s of this second.
        run(*fan, 1.0f);
        EXPECT_TRUE(vacuum->swallowedClouds().empty());
        EXPECT_FALSE(vacuum->willHandBack(-1)) << "all handed back";
        fan->update(STEP);
        EXPECT_FALSE(fan->getIsSpawningCloudsAtFan());
        EXPECT_TRUE(clouds[21]->mVacuumed);
        // Handing a cloud back does not clear its flag. The vacuum does that in its own updates,
        // and this is the first time the test runs them.
        run(*vacuum, 0.5f);
        EXPECT_FALSE(clouds[21]->mVacuumed) << "the wind reaches them again once the vacuum is idle";
    }

    TEST_F(WindGeneratorTest, AWetCloudGivesUpTheWaterOfTheCellWhereItTouchedTheMouth)
    {
        std::unique_ptr<WindGenerator> vacuum = generator({{"WindGeneratorType", "vacuum"}}, Vector2(20.0f, 0.0f));
        Pondle::FluidParticle* near = add(PondleConstants::FT_CloudWater, Vector2(21.2f, 1.2f));
        Pondle::FluidParticle* far = add(PondleConstants::FT_CloudWater, Vector2(-20.0f, -20.0f));
        Pondle::FluidParticle* cloud = add(PondleConstants::FT_Cloud, Vector2(21.0f, 1.0f));
        // The time is tiny so that the particles are sorted into cells almost without moving,
        // which keeps the cloud and the near drop in the same one.
        world.simulation.update(1e-5f);  // lists the particles in their cells
        world.cloudWater = true;
        const Pondle::Grid& grid = world.simulation.getGrid();
        ASSERT_EQ(grid.getCellForPos(near->mPosition), grid.getCellForPos(cloud->mPosition));
        bool consumed = true;
        vacuum->particleHasCollided(world.simulation, *cloud, 0, consumed);
        EXPECT_FALSE(consumed);
        ASSERT_EQ(vacuum->swallowedCloudWater().size(), 1u);
        // The near drop had no collision of its own: it was found through the cell of the cloud,
        // while the far one was left alone.
        EXPECT_EQ(vacuum->swallowedCloudWater()[0], near);
        EXPECT_FALSE(far->mPendingDelete);
        EXPECT_EQ(world.cloudPulls, 1) << "the cloud's water is drawn to the mouth";
    }

    TEST_F(WindGeneratorTest, SwallowedParticlesTheLevelTakesOrThatOutliveTheirVacuumAreSafe)
    {
        std::unique_ptr<WindGenerator> fan = generator({}, Vector2(-20.0f, 0.0f));
        std::unique_ptr<WindGenerator> vacuum = generator({{"WindGeneratorType", "vacuum"}}, Vector2(20.0f, 0.0f));
        vacuum->connectFan(fan.get());
        Pondle::FluidParticle* cloud = add(PondleConstants::FT_Cloud, Vector2(20.0f, 0.0f));
        bool consumed = false;
        vacuum->particleHasCollided(world.simulation, *cloud, 0, consumed);
        // The level removes it and a new cloud takes its slot elsewhere: the vacuum must not hand that one back.
        const int slot = cloud->mId;
        world.simulation.removeParticle(*cloud);
        Pondle::FluidParticle* newcomer = add(PondleConstants::FT_Cloud, Vector2(5.0f, 5.0f));
        // The case depends on the slot being used again, so the test stops if the new cloud gets
        // another number.
        ASSERT_EQ(newcomer->mId, slot);
        EXPECT_FALSE(newcomer->mPendingDelete) << "a new particle starts without its slot's old flags";
        EXPECT_FALSE(newcomer->mVacuumed);
        // The entry must stop counting once its particle is gone, although the new cloud has the
        // same slot and the same type.
        EXPECT_TRUE(vacuum->swallowedClouds().empty());
        // Five seconds leave the fan ample time to hand back a stale entry, which would move the
        // newcomer away from (5, 5).
        run(*fan, 5.0f);
        EXPECT_EQ(newcomer->mPosition, Vector2(5.0f, 5.0f));
        run(*vacuum, 1.0f);

        // Deleting the vacuum while it holds clouds, then the fan's update: nothing dangles.
        Pondle::FluidParticle* held = add(PondleConstants::FT_Cloud, Vector2(20.0f, 0.0f));
        vacuum->particleHasCollided(world.simulation, *held, 0, consumed);
        ASSERT_EQ(fan->mConnectedVacuum, vacuum.get());
        vacuum.reset();
        // The fan holds a plain pointer to its vacuum, so the vacuum must clear it as it is
        // destroyed, or the fan's next updates would read freed memory.
        EXPECT_EQ(fan->mConnectedVacuum, nullptr);
        run(*fan, 0.5f);
        std::unique_ptr<WindGenerator> other = generator({{"WindGeneratorType", "vacuum"}});
        other->connectFan(fan.get());
        // Now the other way round: the fan goes first, and the vacuum must still be able to break
        // without a partner to take along.
        fan.reset();
        EXPECT_EQ(other->mConnectedFan, nullptr);
        Pondle::FluidParticle* acid = add(PondleConstants::FT_AcidWater, Vector2::Zero);
        other->particleHasCollided(world.simulation, *acid, 0, consumed);
        EXPECT_EQ(other->mState, WindGenerator::WGS_Broken);
    }

    TEST_F(WindGeneratorTest, AMovedVacuumRebuildsItsAttractionFieldAndBakesItEveryStep)
    {
        std::unique_ptr<WindGenerator> vacuum = generator({{"WindGeneratorType", "vacuum"}});
        // The field belongs to the test, and the vacuum only points to it. Being declared later,
        // it is destroyed before the vacuum, which is why the pointer is cleared at the end.
        Pondle::InteractiveObject field(Vector2::Zero, 0.0f, Vector2::One, true, false);
        vacuum->mCloudAttractionField = &field;
        vacuum->update(STEP);
        EXPECT_EQ(wind.fieldBuilds, 0) << "it has not moved";
        vacuum->setLocalPosition2D(Vector2(3.0f, 4.0f));
        vacuum->update(STEP);
        EXPECT_EQ(wind.fieldBuilds, 1);
        // The field object follows the vacuum to its new place, in the same update that rebuilds
        // the cells.
        EXPECT_EQ(field.getLocalPosition2D(), Vector2(3.0f, 4.0f));
        EXPECT_EQ(wind.bakedCells, 1u);
        vacuum->notifyObjectDestroyed(&field);
        EXPECT_EQ(vacuum->mCloudAttractionField, nullptr);
    }
}
