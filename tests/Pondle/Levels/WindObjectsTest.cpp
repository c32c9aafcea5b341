// The shipped wind objects in a closed rock box with a cloud in it: the fan's wind blows the cloud along the box,
// a decay zone between the fan and the cloud stills that wind before it arrives, and the fan is drawn over the
// sky where it stands, while the calm zone is seen only in the editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <GLES/gl.h>

#include <ContentSave.h>
#include <GLTestFixture.h>
#include <ImageFiles.h>
#include <MemoryFileHandler.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidParticleSet.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/World/Materials.h>
#include <Pondle/World/World.h>

using Kelvane::Vector2;
using namespace PondleConstants;

namespace
{
    const char* const LEVEL = "/Pondle/Levels/wind_box.png";
    const float CELL = 0.8f;
    const int COLUMNS = 80;
    const int ROWS = 40;

    // The tests compare the results with a list of exactly one entry right after loadLevel, so the
    // callback has to arrive before loadLevel returns, and a load that reports twice or not at all
    // fails too.
    struct Loaded
    {
        std::vector<int> results;
        void done(void* parameters)
        {
            results.push_back(static_cast<Pondle::LevelLoadedParameters*>(parameters)->result);
        }
    };

    /// A rock box three cells thick with a round cloud of radius 4 cells around cell (50, 20).
    std::string boxImage()
    {
        std::vector<Kelvane::Color> pixels(static_cast<size_t>(COLUMNS * ROWS), LevelEditorPalette[PE_Empty]);
        for (int y = 0; y < ROWS; ++y)
            for (int x = 0; x < COLUMNS; ++x)
            {
                Kelvane::Color& pixel = pixels[static_cast<size_t>(y * COLUMNS + x)];
                // The walls take columns 0 to 2 and 77 to 79, and rows 0 to 2 and 37 to 39. The
                // cloud is cut by whole-number squares: cell (54, 20) gives 16 and is cloud, (53,
                // 23) gives 18 and stays empty.
                if (x < 3 || y < 3 || x >= COLUMNS - 3 || y >= ROWS - 3)
                    pixel = LevelEditorPalette[PE_Rock];
                else if ((x - 50) * (x - 50) + (y - 20) * (y - 20) <= 16)
                    pixel = LevelEditorPalette[PE_Cloud];
            }
        return PondleTest::encodePNG(COLUMNS, ROWS, pixels);
    }

    // The row is fixed at 20, that of the cloud's centre, so fan, zone and cloud stand in one
    // line. The extra text is pasted in among the properties as it is, so it must be whole
    // Property elements or empty.
    std::string object(const std::string& name, const std::string& type, const std::string& file, int column,
                       const std::string& extra)
    {
        return "<Object name=\"" + name + "\"><GridLocation value=\"" + std::to_string(column) +
               ",20\"/><Properties><Property name=\"Type\" value=\"" + type +
               "\"/><Property name=\"Filename\" value=\"/Pondle/Objects/" + file + "\"/>" + extra +
               "</Properties></Object>";
    }

    /// A fan at column 10 blowing along the box toward the cloud, and a decay zone at column 24 when asked for.
    std::string windLevel(bool decayZone)
    {
        std::string text = "<Objects>" + object("Fan", "windgenerator", "windgenerator.hs", 10,
                                                "<Property name=\"WindGeneratorType\" value=\"fan\"/>");
        // Column 24 lies between the fan at 10 and the cloud's nearest column, 46, so the wind
        // meets the zone first.
        if (decayZone)
            text += object("Calm", "winddecayzone", "winddecayzone.hs", 24, "");
        return text + "</Objects>";
    }

    // The mean x of the live particles. Slots up to and including mHighestIndex can be dead and
    // are skipped; with none alive the result is 0, which avoids a division by zero.
    float cloudCentreX(Pondle::World& world)
    {
        Pondle::FluidParticleSet& set = world.getFluidSimulation()->getParticlesForFluid(FT_Cloud);
        float sum = 0.0f;
        int count = 0;
        for (int i = 0; i <= set.mHighestIndex; ++i)
            if (set.at(i).mAlive)
            {
                sum += set.at(i).mPosition.x;
                ++count;
            }
        return count ? sum / static_cast<float>(count) : 0.0f;
    }

    class WindObjectsTest : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            mSavedSeverity = Kelvane::Logger::mMinimalSeverityToLog;
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
            PondleTest::useGameContent();
        }
        void TearDown() override
        {
            Kelvane::Logger::mMinimalSeverityToLog = mSavedSeverity;
            GLTestFixture::TearDown();
        }

        /// How far the cloud has moved along the box after `seconds` of play.
        float cloudDrift(Pondle::World& world, float seconds)
        {
            const float start = cloudCentreX(world);
            float accumulator = 0.0f;
            // Sixty updates stand for one second, so 4 seconds make 240 calls, all sharing the one
            // accumulator.
            for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
                world.updateFrame(PhysicsUpdateRate, accumulator);
            return cloudCentreX(world) - start;
        }

        /// How brightly the world's objects alone light the pixel of cell (column, 20), drawn over the whole
        /// framebuffer on plain black.
        int objectsLitAt(Pondle::World& world, int column)
        {
            // The camera takes in exactly the level bounds, which makes the later step from world
            // position to pixel a plain proportion.
            Vector2 centre = world.getLevelBounds().getCenter();
            Vector2 size = world.getLevelBounds().max - world.getLevelBounds().min;
            const Vector2 at = world.getGrid()->getCellPos(Pondle::GridCell(column, 20));
            Kelvane::SpriteBatch batch;
            // Colour and depth are both emptied on each call, because the decay zone test draws
            // twice and its second reading must not contain the first picture.
            clear(Kelvane::Color(0, 0, 0, 255));
            Kelvane::gl().Clear(GL_DEPTH_BUFFER_BIT);
            batch.setCameraProjectionMatrix(centre, size);
            batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            world.draw(&batch, centre, centre, size, Pondle::World::DM_Objects);
            // The sprites are gathered in the batch, so it has to be flushed before the pixel is
            // read.
            batch.flush();
            // Pixel y counts down from the top while world y grows upward: a point a quarter of
            // the way across gives WIDTH / 4, and one on the top edge gives y = 0.
            const int x = static_cast<int>((at.x - (centre.x - size.x * 0.5f)) / size.x * static_cast<float>(WIDTH));
            const int y = static_cast<int>((centre.y + size.y * 0.5f - at.y) / size.y * static_cast<float>(HEIGHT));
            const Kelvane::Color pixel = pixelAt(x, y);
            return pixel.r + pixel.g + pixel.b;
        }

        PondleTest::MemoryFileHandler mFiles;
        int mSavedSeverity = 0;
    };
}

TEST_F(WindObjectsTest, AFansWindBlowsTheCloudAlongUnlessADecayZoneStandsBetween)
{
    for (bool decayZone : {false, true})
    {
        SCOPED_TRACE(decayZone ? "with a decay zone" : "open");
        mFiles.add(LEVEL, boxImage());
        mFiles.add("/Pondle/Levels/wind_box.xml", windLevel(decayZone));
        // A new world for each pass, so the second cloud starts from its drawn place and not from
        // where the first one drifted.
        Pondle::World world(CELL, 90);
        Loaded loaded;
        world.loadLevel(LEVEL, Kelvane::CreateMemberCallbackPtr(loaded, &Loaded::done));
        ASSERT_EQ(loaded.results, std::vector<int>{Pondle::LevelLoad::LR_Loaded});
        const float drift = cloudDrift(world, 4.0f);
        // The 5 units are a little over 6 cells of 0.8. The cloud's right edge at column 54 has 22
        // open columns before the wall, so the wall does not cut short the drift looked for here.
        if (decayZone)
            EXPECT_LT(drift, 1.0f) << "the wind reached the cloud through the zone";
        else
            EXPECT_GT(drift, 5.0f) << "the fan's wind did not move the cloud";
    }
}

TEST_F(WindObjectsTest, TheFanIsDrawnWhereItStands)
{
    mFiles.add(LEVEL, boxImage());
    mFiles.add("/Pondle/Levels/wind_box.xml", windLevel(false));
    Pondle::World world(CELL, 90);
    Loaded loaded;
    world.loadLevel(LEVEL, Kelvane::CreateMemberCallbackPtr(loaded, &Loaded::done));
    ASSERT_EQ(loaded.results, std::vector<int>{Pondle::LevelLoad::LR_Loaded});
    // No update has run, so the fan is seen as it was loaded. A pixel left black sums to 0 and a
    // white one to 765, so 150 asks for more than a faint trace.
    EXPECT_GT(objectsLitAt(world, 10), 150) << "nothing drawn at the fan";
}

TEST_F(WindObjectsTest, ADecayZoneIsSeenInTheEditorButNotInPlay)
{
    mFiles.add(LEVEL, boxImage());
    mFiles.add("/Pondle/Levels/wind_box.xml", windLevel(true));
    Pondle::World world(CELL, 90);
    Loaded loaded;
    world.loadLevel(LEVEL, Kelvane::CreateMemberCallbackPtr(loaded, &Loaded::done));
    ASSERT_EQ(loaded.results, std::vector<int>{Pondle::LevelLoad::LR_Loaded});
    EXPECT_LT(objectsLitAt(world, 24), 30) << "the calm zone is drawn in play";
    // The same world is drawn again with no reload or update in between, so the flag alone has to
    // bring the zone into view.
    world.mEditorMode = true;
    EXPECT_GT(objectsLitAt(world, 24), 30) << "the editor does not show the calm zone";
}
