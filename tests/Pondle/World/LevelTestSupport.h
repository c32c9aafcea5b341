#pragma once

// Fixtures for the level-file, object set-up, object event and rules tests: levels (grid image and level file)
// served from memory, description files written in code, stand-ins for the object classes the world knows only
// through their kinds (tracks, wind generators, plants), and a recorder of the effects the world asks
// its seams for.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <GLTestFixture.h>
#include <ImageFiles.h>
#include <MemoryFileHandler.h>
#include <Kelvane/Core/Logger.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/LevelObjectKinds.h>
#include <Pondle/World/LevelSeams.h>
#include <Pondle/World/World.h>

#include "WorldTestSupport.h"

namespace LevelTest
{
    /// A track stand-in that keeps the path it was laid along.
    class FakeTrack : public Pondle::InteractiveObject
    {
    public:
        FakeTrack(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale)
            : Pondle::InteractiveObject(position, angle, scale, true, false)
        {
            mInteractiveType = Pondle::IT_Pipe;
        }
        std::vector<Kelvane::Vector2> mPath;
    };

    /// A fan or vacuum stand-in ("WindGeneratorType" "vacuum"); state 3 is destroyed.
    class FakeFan : public Pondle::InteractiveObject
    {
    public:
        FakeFan(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale)
            : Pondle::InteractiveObject(position, angle, scale, true, false)
        {
            mInteractiveType = Pondle::IT_WindGenerator;
        }
        void particleHasCollided(Pondle::FluidSimulation&, Pondle::FluidParticle&, int, bool& consumed) override
        {
            consumed = mSwallows;
        }
        InteractiveObject* mField = nullptr;
        InteractiveObject* mPartner = nullptr;
        bool mSwallows = true;
        int mCollisionRounds = 0;
    };

    /// A plant stand-in that keeps the level's growth values it was given.
    class FakePlant : public Pondle::InteractiveObject
    {
    public:
        FakePlant(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale)
            : Pondle::InteractiveObject(position, angle, scale, true, false)
        {
            mInteractiveType = Pondle::IT_Plant;
        }
        void particleHasCollided(Pondle::FluidSimulation&, Pondle::FluidParticle&, int shape, bool& consumed) override
        {
            mShapesHit.push_back(shape);
            consumed = true;
        }
        std::vector<float> mParameters;
        std::vector<int> mShapesHit;
    };

    template <class T> class FakeKind : public Pondle::LevelObjectKind
    {
    public:
        Pondle::InteractiveObject* create(Pondle::World&, const Kelvane::Vector2& position, float angle,
                                          const Kelvane::Vector2& scale) const override
        {
            return new T(position, angle, scale);
        }
    };

    class TrackKind : public FakeKind<FakeTrack>
    {
    public:
        void followPath(Pondle::InteractiveObject& track, const std::vector<Kelvane::Vector2>& points) const override
        {
            static_cast<FakeTrack&>(track).mPath = points;
        }
    };

    class FanKind : public FakeKind<FakeFan>
    {
    public:
        bool isVacuum(const Pondle::InteractiveObject& object) const override
        {
            const Kelvane::Property* type = object.mProperties.getValueForKey("WindGeneratorType");
            return type && type->asString() == "vacuum";
        }
        void setAttractionField(Pondle::InteractiveObject& vacuum, Pondle::InteractiveObject* field) const override
        {
            static_cast<FakeFan&>(vacuum).mField = field;
        }
        void linkFan(Pondle::InteractiveObject& object, Pondle::InteractiveObject& partner) const override
        {
            static_cast<FakeFan&>(object).mPartner = &partner;
            static_cast<FakeFan&>(partner).mPartner = &object;
        }
        void collisionsDone(Pondle::InteractiveObject& object) const override
        {
            ++static_cast<FakeFan&>(object).mCollisionRounds;
        }
    };

    class PlantKind : public FakeKind<FakePlant>
    {
    public:
        void setPlantParameters(Pondle::InteractiveObject& object, const Pondle::PlantParameters& p) const override
        {
            static_cast<FakePlant&>(object).mParameters = {p.maxWidth,         p.minWidth,      p.segmentGrowthTime,
                                                           p.segmentDeathTime, p.segmentLength, p.startSegmentLength};
        }
    };

    /// Writes down every effect the world spawns through its seams, and answers the cloud queries from fields.
    class RecordingSeams : public Pondle::LevelSeams
    {
    public:
        struct Effect
        {
            std::string kind;
            Kelvane::ParticleSet* set;
            Kelvane::Vector2 position;
            Kelvane::Vector2 velocity;
        };
        int spawnAcidCrackle(Kelvane::ParticleSet* set, const Kelvane::Vector2& p, const Kelvane::Vector2&) override
        {
            mEffects.push_back({"crackle", set, p, Kelvane::Vector2()});
            return 0;
        }
        int spawnAcidSmoke(Kelvane::ParticleSet* set, const Kelvane::Vector2& p, float, float,
                           const Kelvane::Vector2&) override
        {
            mEffects.push_back({"smoke", set, p, Kelvane::Vector2()});
            return 0;
        }
        int spawnAcidContamination(Kelvane::ParticleSet* set, const Kelvane::Vector2& p,
                                   const Kelvane::Vector2&) override
        {
            mEffects.push_back({"contamination", set, p, Kelvane::Vector2()});
            return 0;
        }
        int spawnVudadSpray(const Kelvane::Vector2& p, const Kelvane::Vector2& velocity) override
        {
            mEffects.push_back({"spray", nullptr, p, velocity});
            return 0;
        }
        int highestCloudIndex() override { return static_cast<int>(mCloudsOnScreen.size()) - 1; }
        int cloudCount() override { return mCloudCount; }
        bool cloudOnScreen(int index, const Kelvane::AABB&) override
        {
            return mCloudsOnScreen[static_cast<size_t>(index)];
        }
        Kelvane::Vector2 cloudPosition(int) override { return mFirstCloud; }
        void calculateCloudAttractionField(Pondle::InteractiveObject* vacuum) override
        {
            mFieldsBuilt.push_back(vacuum);
        }

        int count(const std::string& kind) const
        {
            int n = 0;
            for (const Effect& effect : mEffects)
                n += effect.kind == kind ? 1 : 0;
            return n;
        }

        std::vector<Effect> mEffects;
        std::vector<Pondle::InteractiveObject*> mFieldsBuilt;
        std::vector<bool> mCloudsOnScreen;
        int mCloudCount = 0;
        Kelvane::Vector2 mFirstCloud;
    };

    /// A description file's text: a square shape `half` cell units either side of the origin (none for 0),
    /// and default properties.
    inline std::string squareDescription(float half,
                                         const std::vector<std::pair<std::string, std::string>>& defaults = {})
    {
        std::string xml = "<?xml version=\"1.0\"?>\n<InteractiveObject>";
        if (half > 0.0f)
        {
            const std::string h = std::to_string(half);
            xml += "<Shapes><Shape><Point pos=\"-" + h + " -" + h + "\"/><Point pos=\"" + h + " -" + h +
                   "\"/><Point pos=\"" + h + " " + h + "\"/><Point pos=\"-" + h + " " + h + "\"/></Shape></Shapes>";
        }
        xml += "<DefaultProperties>";
        for (const auto& p : defaults)
            xml += "<Property name=\"" + p.first + "\" value=\"" + p.second + "\"/>";
        return xml + "</DefaultProperties></InteractiveObject>\n";
    }

    /// One "Object" element: name (empty for none), its location element and its properties.
    inline std::string objectXml(const std::string& name, const std::string& location,
                                 const std::vector<std::pair<std::string, std::string>>& properties)
    {
        std::string xml = name.empty() ? "<Object>" : "<Object name=\"" + name + "\">";
        xml += location + "<Properties>";
        for (const auto& p : properties)
            xml += "<Property name=\"" + p.first + "\" value=\"" + p.second + "\"/>";
        return xml + "</Properties></Object>";
    }

    inline std::string at(int column, int row)
    {
        return "<GridLocation value=\"" + std::to_string(column) + "," + std::to_string(row) + "\"/>";
    }

    /// A level file whose root holds `inner`.
    inline std::string levelXml(const std::string& inner)
    {
        return "<?xml version=\"1.0\"?>\n<Objects>" + inner + "</Objects>\n";
    }

    /// Levels served from memory, the stand-in kinds in place of the real ones, and the world's seams recorded.
    class LevelFixture : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            PondleTest::GLTestFixture::SetUp();
            mRealKinds[Pondle::IT_Pipe] = Pondle::LevelObjectKinds::set(Pondle::IT_Pipe, std::make_shared<TrackKind>());
            mRealKinds[Pondle::IT_WindGenerator] =
                Pondle::LevelObjectKinds::set(Pondle::IT_WindGenerator, std::make_shared<FanKind>());
            mRealKinds[Pondle::IT_Plant] =
                Pondle::LevelObjectKinds::set(Pondle::IT_Plant, std::make_shared<PlantKind>());
            for (const char* file :
                 {"/Pondle/Objects/door.hs", "/Pondle/Objects/door_vexo.hs", "/Pondle/Objects/obj_tracks.hs",
                  "/Pondle/Objects/obj_tracks_smooth.hs", "/Pondle/Objects/cloud_attraction_field.hs"})
                mFiles.add(file, squareDescription(0.0f));
            mFiles.add("/Pondle/Objects/box.hs", squareDescription(1.0f));
            mFiles.add("/Pondle/Objects/star.hs", squareDescription(2.0f));
            mFiles.add("/Pondle/Objects/star_steam.hs", squareDescription(2.0f));
        }

        void TearDown() override
        {
            for (const auto& kind : mRealKinds)
                Pondle::LevelObjectKinds::set(kind.first, kind.second);
            PondleTest::GLTestFixture::TearDown();
        }

        /// Loads a level of `columns` x `rows` cells of palette entry `fill` with the level file `xml` into
        /// `world`; returns the load result (0 when the load has not ended).
        int load(Pondle::World& world, const std::string& xml, int columns = 20, int rows = 20,
                 int fill = PondleConstants::PE_Empty)
        {
            return load(world, xml, WorldTest::paintedImage(columns, rows, fill), columns, rows);
        }

        int load(Pondle::World& world, const std::string& xml, const std::vector<Kelvane::Color>& image, int columns,
                 int rows)
        {
            // Textures are kept by name for the whole program: every level gets a name of its own.
            static int levels = 0;
            const std::string stem = "/Pondle/Levels/leveltest_" + std::to_string(levels++);
            mFiles.add(stem + ".png", PondleTest::encodePNG(columns, rows, image));
            mFiles.add(stem + ".xml", xml);
            mRecorder.results.clear();
            world.mLevelSeams = &mSeams;
            world.loadLevel(stem + ".png",
                            Kelvane::CreateMemberCallbackPtr(mRecorder, &WorldTest::WorldRecorder::loaded));
            return mRecorder.results.empty() ? 0 : mRecorder.results.back();
        }

        /// The world's object named `name`, or null.
        static Pondle::InteractiveObject* named(Pondle::World& world, const std::string& name)
        {
            for (Pondle::InteractiveObject* object : world.levelObjects().mObjects)
                if (name == object->getName())
                    return object;
            return nullptr;
        }

        /// The names of the world's objects, in list order.
        static std::vector<std::string> names(const Pondle::World& world)
        {
            std::vector<std::string> found;
            for (const Pondle::InteractiveObject* object : world.levelObjects().mObjects)
                found.push_back(object->getName());
            return found;
        }

        PondleTest::MemoryFileHandler mFiles;
        std::map<int, std::shared_ptr<const Pondle::LevelObjectKind>> mRealKinds;
        WorldTest::WorldRecorder mRecorder;
        RecordingSeams mSeams;
    };
}
