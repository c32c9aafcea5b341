// Reading the level file: level properties as they come, regions, the objects with their links by name, the
// portals' doors, the regions' starting velocities, then the rules, the parents and the second loading stage.

#include <Pondle/World/World.h>

#include <algorithm>
#include <map>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Door.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/Portal.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/LevelFile.h>
#include <Pondle/World/LevelObjectKinds.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const char* const LOG_CHANNEL = "GVK";
        const char* const STAR_FILE = "/Pondle/Objects/star.hs";
        const char* const STEAM_STAR_FILE = "/Pondle/Objects/star_steam.hs";
        const char* const DOOR_FILE = "/Pondle/Objects/door.hs";
        const char* const VEXO_DOOR_FILE = "/Pondle/Objects/door_vexo.hs";
        const char* const DOOR_NAME_PREFIX = "PORTAL_DOOR_";

        // An absent key and an empty value both come back as an empty string, so a caller that
        // must tell them apart asks keyExists or looks at the property itself.
        std::string text(const Kelvane::PropertyList& properties, const std::string& key)
        {
            const Kelvane::Property* value = properties.getValueForKey(key);
            return value ? value->asString() : std::string();
        }

        // The names of "<stem>0", "<stem>1", ... up to the first missing index.
        std::vector<std::string> indexedNames(const Kelvane::PropertyList& properties, const std::string& stem)
        {
            std::vector<std::string> names;
            // The first gap ends the loop, as it has no bound of its own. With ConnectedDoor0,
            // ConnectedDoor1 and ConnectedDoor3 in the list, the result holds the first two names
            // and the last one is not looked at.
            for (int i = 0;; ++i)
            {
                const Kelvane::Property* name = properties.getValueForKey(stem + std::to_string(i));
                if (!name)
                    return names;
                names.push_back(name->asString());
            }
        }

        // A link from the object named `source` to the object named `target`.
        struct Link
        {
            std::string target;
            // Has a meaning for spout links; recordLinks fills in 1.0 for the other kinds, and
            // applyLinks does not read it there.
            float probability;
        };

        // What one reading of a level file keeps while it creates the objects.
        struct Reading
        {
            // Holds the objects that loaded, portal doors included. A second object of the same
            // name takes the place of the first, and links recorded under that name then go to it.
            std::map<std::string, InteractiveObject*> byName;
            // The key is the name of the source. A multimap keeps the entries of one key in the
            // order they were inserted, so the targets of one spout are added in the order of
            // their index.
            std::multimap<std::string, Link> spoutLinks;
            std::multimap<std::string, Link> switchLinks;
            std::multimap<std::string, Link> converterLinks; // read and kept, never applied
            std::multimap<std::string, Link> generatorLinks;
            std::multimap<std::string, Link> fanLinks;
            std::multimap<std::string, Link> doorLinks; // door name -> the generator feeding it
            std::vector<Spout*> spouts;
            // Set as soon as one generator has had its AllowedFluids replaced by the world's list.
            // applyLinks then passes the opposite to Spout::addGenerator for every generator link,
            // not just for the generator concerned.
            bool replacedAllowedFluids = false;

            // Name and type must both match, which is what the static_casts in applyLinks rely on.
            // A miss is logged and comes back as null, so a bad name costs its link and not the
            // level.
            InteractiveObject* find(const std::string& name, int type) const
            {
                const auto found = byName.find(name);
                if (found != byName.end() && found->second->mInteractiveType == type)
                    return found->second;
                Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::WARN,
                                        "level file links to '%s', which is no %s of the level; link skipped\n",
                                        name.c_str(), InteractiveObject::getInteractiveTypeName(type));
                return nullptr;
            }
        };

        // Links are kept as names because a target may stand later in the file than its source.
        // applyLinks turns them into pointers once the objects and the doors exist.
        void recordLinks(Reading& reading, const std::string& name, const Kelvane::PropertyList& properties, int type)
        {
            const std::vector<std::string> spouts = indexedNames(properties, "ConnectedSpout");
            for (size_t i = 0; i < spouts.size(); ++i)
            {
                // Shares are paired by index: ConnectedSpoutProbability1 belongs to
                // ConnectedSpout1. A missing share counts as 1.0, so two spouts without shares get
                // 1.0 each and not 0.5.
                const Kelvane::Property* share =
                    properties.getValueForKey("ConnectedSpoutProbability" + std::to_string(i));
                reading.spoutLinks.insert({name, Link{spouts[i], share ? share->asFloat() : 1.0f}});
            }
            for (const std::string& target : indexedNames(properties, "ConnectedObject"))
                reading.switchLinks.insert({name, Link{target, 1.0f}});
            if (properties.keyExists("ConnectedConverter"))
                reading.converterLinks.insert({name, Link{text(properties, "ConnectedConverter"), 1.0f}});
            for (const std::string& target : indexedNames(properties, "ConnectedGenerator"))
                reading.generatorLinks.insert({name, Link{target, 1.0f}});
            // This key counts on wind generators alone; on an object of another type it is passed
            // over without a warning.
            if (type == IT_WindGenerator && properties.keyExists("ConnectedFan"))
                reading.fanLinks.insert({name, Link{text(properties, "ConnectedFan"), 1.0f}});
            // The entry is turned round: the door becomes the key and the object being read the
            // target. Whether that object is a generator is not tested until applyLinks looks it
            // up.
            for (const std::string& door : indexedNames(properties, "ConnectedDoor"))
                reading.doorLinks.insert({door, Link{name, 1.0f}});
        }

        // Star seed files swap for the requirement tokens that turn the level's gnomes.
        std::string starFile(const std::string& file, bool steamGnomes, bool flippedGnomes)
        {
            std::string result = file;
            if (steamGnomes && result == STAR_FILE)
                result = STEAM_STAR_FILE;
            // The flip works on the result of the step above. With both tokens star.hs becomes
            // star_steam.hs and then star.hs again. A file that is neither of the two passes
            // through unchanged.
            if (flippedGnomes)
            {
                if (result == STAR_FILE)
                    result = STEAM_STAR_FILE;
                else if (result == STEAM_STAR_FILE)
                    result = STAR_FILE;
            }
            return result;
        }

        // Makes one object from its entry and loads it at once. It enters byName and the lists by
        // type only after loadObject has confirmed that it survived, so a failed object leaves no
        // pointer in them.
        void createLevelObject(World& world, const LevelFile::Object& element, Reading& reading)
        {
            const Kelvane::PropertyList& properties = element.properties;
            const int type = LevelObjectKinds::typeForName(text(properties, "Type"));
            if (type == IT_Collectible && world.mIsChallenge)
                return; // challenges are played without collectibles
            // An unnamed object is called after the number of objects already in the world: with
            // four present it becomes "4".
            const std::string name =
                element.named ? element.name : std::to_string(world.levelObjects().mObjects.size());
            std::string file = starFile(text(properties, "Filename"), world.levelObjects().mSteamGnomes,
                                        world.levelObjects().mFlippedGnomes);
            // The extension comes off first and goes back on last, so that whatever
            // appendPromotion adds lands in front of ".hs".
            if (type == IT_Collectible)
                file = GameSettings::appendPromotion(Kelvane::StringHelper::removeExtension(file)) + ".hs";
            // The file gives degrees and the objects take radians: 90 becomes about 1.571. Without
            // the key the angle is 0.
            const Kelvane::Property* degrees = properties.getValueForKey("Angle");
            const float angle = degrees ? degrees->asFloat() * Kelvane::MathConstants::DEG_TO_RAD : 0.0f;
            Vector2 position = element.position;
            // Cells can be turned into positions because createGridFromPixels has built the grid
            // before the level file is read.
            if (element.location == LevelFile::LK_GridCell)
                position = world.getGrid()->getCellPos(element.cell);
            else if (element.location == LevelFile::LK_None)
                position = Vector2();
            const Vector2 scale(world.getGrid()->getAbsCellWidth(), world.getGrid()->getAbsCellHeight());

            const LevelObjectKind* kind = LevelObjectKinds::find(type);
            if (!kind)
            {
                Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::WARN,
                                        "level object '%s': no class for type %s here; a plain object stands in\n",
                                        name.c_str(), InteractiveObject::getInteractiveTypeName(type));
                kind = LevelObjectKinds::find(IT_Base);
            }
            InteractiveObject* object = kind->create(world, position, angle, scale);
            kind->connect(world, *object);
            recordLinks(reading, name, properties, object->mInteractiveType);

            // The entry is const, so the change goes into a copy. The world's allowed fluids, when
            // there are some, replace the generator's own as one string with single spaces between
            // the names.
            Kelvane::PropertyList given = properties;
            if (object->mInteractiveType == IT_Generator && !world.levelObjects().mAllowedFluids.empty())
            {
                std::string fluids;
                for (const std::string& fluid : world.levelObjects().mAllowedFluids)
                    fluids += (fluids.empty() ? "" : " ") + fluid;
                given.setValueForKey("AllowedFluids", Kelvane::Property(fluids));
                reading.replacedAllowedFluids = true;
            }
            object->setName(name);
            // Links already recorded under the name are not taken back when loading fails; with no
            // object of that name, applyLinks skips them.
            if (!world.loadObject(object, file, given))
                return; // its description failed: it is gone already
            reading.byName[name] = object;
            switch (object->mInteractiveType)
            {
            case IT_Spout:
                // Spouts are listed twice: by their own class for the goal search in
                // loadLevelMetaFileCallback, and as plain objects in the world's list.
                reading.spouts.push_back(static_cast<Spout*>(object));
                world.levelObjects().mSpouts.push_back(object);
                break;
            case IT_Star:
                world.levelObjects().mStarSeeds.push_back(object);
                break;
            case IT_Switch:
                world.levelObjects().mSwitches.push_back(object);
                break;
            case IT_Portal:
                world.levelObjects().mPortals.push_back(object);
                break;
            default:
                break;
            }
        }

        // Has to run after the goal preset is known, since that picks the door file, and before
        // applyLinks, since generators refer to doors by the names given out here.
        void createPortalDoors(World& world, Reading& reading)
        {
            // Each portal's doors are numbered on from the last number of the portal before; a number an earlier
            // door already carries moves on to the next free one, so that every door has a name of its own.
            std::set<int> used;
            int next = 0;
            const std::string file = world.levelObjects().mGoalPreset == "Vexo" ? VEXO_DOOR_FILE : DOOR_FILE;
            for (InteractiveObject* object : world.levelObjects().mPortals)
            {
                Portal* portal = static_cast<Portal*>(object);
                // A copy, because a door that fails to load is erased from portal->mDoors while
                // the loops still go by the old indices.
                const std::vector<Door*> doors = portal->mDoors;
                std::vector<std::string> names;
                for (size_t i = 0; i < doors.size(); ++i)
                {
                    // With portals of three and two doors, the first takes 0, 1 and 2 and leaves
                    // next at 2. The second portal's first door finds 2 used and takes 3; its
                    // second door starts at 3 and moves on to 4.
                    int number = next + static_cast<int>(i);
                    while (used.count(number))
                        ++number;
                    used.insert(number);
                    names.push_back(DOOR_NAME_PREFIX + std::to_string(number));
                }
                // The doors load from last to first, though they were numbered upwards. The
                // condition tests i before lowering it, so the unsigned index stops at zero and
                // does not wrap round.
                for (size_t i = doors.size(); i-- > 0;)
                {
                    doors[i]->setName(names[i]);
                    // After a failure the door's address is only compared, to find its entry in
                    // the portal, and not followed.
                    if (world.loadObject(doors[i], file, Kelvane::PropertyList()))
                        reading.byName[names[i]] = doors[i];
                    else
                        portal->mDoors.erase(std::find(portal->mDoors.begin(), portal->mDoors.end(), doors[i]));
                }
                // Without this test a portal that has no doors would lower next by one.
                if (!doors.empty())
                    next += static_cast<int>(doors.size()) - 1;
            }
        }

        // Both ends of a link are looked up before either is tested, so a link with two bad ends
        // gives two warnings.
        void applyLinks(World& world, Reading& reading)
        {
            for (const auto& link : reading.spoutLinks)
            {
                InteractiveObject* source = reading.find(link.first, IT_Spout);
                InteractiveObject* target = reading.find(link.second.target, IT_Spout);
                if (source && target)
                    static_cast<Spout*>(source)->addConnectedSpout(static_cast<Spout*>(target),
                                                                   link.second.probability);
            }
            if (!world.levelObjects().mPortals.empty() && !world.mIsBonusLevel && world.mEditorMode)
            {
                // The editor loads level after level: free what the last one left before this one's doors draw.
                Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
                // The flag comes off for this one call and is true afterwards, whatever it was
                // before.
                textures->ignoreMemoryWarning = false;
                textures->memoryWarning(true);
                textures->ignoreMemoryWarning = true;
            }
            for (const auto& link : reading.switchLinks)
            {
                InteractiveObject* source = reading.find(link.first, IT_Switch);
                // A switch may drive an object of any type, so the target is taken straight from
                // byName. A target that is not there is skipped without a warning.
                const auto target = reading.byName.find(link.second.target);
                if (source && target != reading.byName.end())
                    static_cast<Switch*>(source)->connectObject(target->second);
            }
            for (const auto& link : reading.fanLinks)
            {
                InteractiveObject* source = reading.find(link.first, IT_WindGenerator);
                InteractiveObject* target = reading.find(link.second.target, IT_WindGenerator);
                if (source && target)
                    LevelObjectKinds::find(IT_WindGenerator)->linkFan(*source, *target);
            }
            for (const auto& link : reading.generatorLinks)
            {
                InteractiveObject* source = reading.find(link.first, IT_Spout);
                InteractiveObject* target = reading.find(link.second.target, IT_Generator);
                if (source && target)
                    static_cast<Spout*>(source)->addGenerator(static_cast<Generator*>(target),
                                                              !reading.replacedAllowedFluids);
            }
            for (const auto& link : reading.doorLinks)
            {
                InteractiveObject* door = reading.find(link.first, IT_Door);
                InteractiveObject* generator = reading.find(link.second.target, IT_Generator);
                if (door && generator)
                    static_cast<Door*>(door)->addGenerator(static_cast<Generator*>(generator));
            }
        }

        // The starting particles were placed while the grid image was read, so they are there to
        // be given a speed. A region acts on a single fluid; where two regions of the same fluid
        // overlap, the later one wins.
        void applyRegions(World& world)
        {
            // getCellPos gives the centre of a cell, so half a cell is added on each side. With
            // cells 2 wide, centres at 10 and 14 make a box from 9 to 15, three whole cells. As y
            // grows upwards, the bottom right cell supplies the lower y.
            const float h = world.getGrid()->getAbsCellWidth() * 0.5f;
            const float v = world.getGrid()->getAbsCellHeight() * 0.5f;
            for (const World::RegionInfo& region : world.levelObjects().mRegions)
            {
                const Vector2 topLeft = world.getGrid()->getCellPos(region.topLeft);
                const Vector2 bottomRight = world.getGrid()->getCellPos(region.bottomRight);
                const Kelvane::AABB box(Vector2(topLeft.x - h, bottomRight.y - v),
                                        Vector2(bottomRight.x + h, topLeft.y + v));
                const Kelvane::Property* fluidName = region.properties.getValueForKey("FluidType");
                const int fluid = fluidName ? stringToFluidType(fluidName->asString()) : FT_Water;
                const Kelvane::Property* velocity = region.properties.getValueForKey("InitialVelocity");
                // The speed is set as the gap between a particle's present and previous position:
                // a velocity of (3, 0) puts the previous x 3 * PhysicsUpdateRate below the present
                // one.
                const Vector2 step = (velocity ? velocity->asVector2() : Vector2()) * PhysicsUpdateRate;
                FluidParticleSet& particles = world.getFluidSimulation()->getParticlesForFluid(fluid);
                // mHighestIndex is itself a slot to visit, and slots up to it may be dead, hence
                // the test of mAlive.
                for (int i = 0; particles.mCount > 0 && i <= particles.mHighestIndex; ++i)
                {
                    FluidParticle& particle = particles.at(i);
                    if (particle.mAlive && box.contains(particle.mPosition))
                        particle.mPreviousPosition = particle.mPosition - step;
                }
            }
        }
    }

    void World::readLevelFile()
    {
        bool answered = false;
        struct Guard
        {
            bool& answered;
            World& world;
            void reached(void* parameters)
            {
                answered = true;
                world.loadLevelMetaFileCallback(parameters);
            }
        } guard{answered, *this};
        // The guard lives on the stack, so this relies on the answer coming inside the call, as it
        // does for the grid image.
        Kelvane::FileManager::getInstancePtr()->readFile(
            mLoad.levelFilePath(), Kelvane::CreateMemberCallbackPtr(guard, &Guard::reached), Kelvane::PropertyList(),
            Kelvane::FileManager::PP_PlatformSpecific);
        if (answered)
            return;
        // No file handler answered at all: the level file is as absent as a file that was not found.
        const std::string& path = mLoad.levelFilePath();
        // The made-up answer has no buffer and a length of 0. It goes through the same callback as
        // a real one, so the load still moves on to its second stage.
        Kelvane::FileManager::ReadFileCallbackParameters none{Kelvane::FileManager::RC_NotFound, path, nullptr, 0, path,
                                                              "NOT_FOUND", nullptr};
        loadLevelMetaFileCallback(&none);
    }

    void World::loadLevelMetaFileCallback(void* parameters)
    {
        auto* read = static_cast<Kelvane::FileManager::ReadFileCallbackParameters*>(parameters);
        LevelFile file;
        mLoad.mLevelFileReadable = file.read(read->buffer, read->length, mLoad.levelFilePath());
        // The buffer belongs to this callback once it has been parsed. Clearing the pointer in the
        // answer keeps the sender from freeing it again.
        delete[] read->buffer;
        read->buffer = nullptr;
        // Drops whatever was parsed before the reading failed. The level then goes on with its
        // grid alone, without objects or regions from the file.
        if (!mLoad.mLevelFileReadable)
            file = LevelFile();

        // Without this one, an object that finishes loading at once could bring the count to zero
        // between two entries.
        mLevelObjects.mPendingLoads = 1; // the reading itself, until its end
        mLevelObjects.mPortals.clear();
        Reading reading;
        // Entries are handled in file order, and each index counts within its own kind. The order
        // matters: a property block, such as one with a seed, acts on the objects created after
        // it.
        for (const LevelFile::Entry& entry : file.mOrder)
        {
            if (entry.kind == LevelFile::EK_Properties)
            {
                for (const auto& pair : file.mPropertyBlocks[entry.index])
                    mLevelProperties.setValueForKey(pair.first, pair.second);
                _applyLevelProperties();
            }
            else if (entry.kind == LevelFile::EK_Region)
            {
                const LevelFile::Region& region = file.mRegions[entry.index];
                mLevelObjects.mRegions.push_back(RegionInfo{region.topLeft, region.bottomRight, region.properties});
            }
            else
                createLevelObject(*this, file.mObjects[entry.index], reading);
        }

        // Must come before the doors, whose file depends on the preset. With several goal spouts
        // the last one in the file decides.
        for (Spout* spout : reading.spouts)
            if (spout->mIsGoal)
                mLevelObjects.mGoalPreset = spout->mGoalPreset;
        createPortalDoors(*this, reading);
        applyLinks(*this, reading);
        applyRegions(*this);
        std::vector<Portal*> portals;
        for (InteractiveObject* portal : mLevelObjects.mPortals)
            portals.push_back(static_cast<Portal*>(portal));
        // Without portals the preset is "Bonus", whatever a goal spout has said.
        mGameState->init(mLevelObjects.mPortals.empty() ? std::string("Bonus") : mLevelObjects.mGoalPreset, portals,
                         mLevelObjects.mStarSeeds);

        // Lowering the count needs no check of its own, because loadLevelPart2 ends with one. That
        // call stays last: it may finish the load, and the loaded callback may then start another
        // level.
        --mLevelObjects.mPendingLoads;
        _setupObjectParents();
        loadLevelPart2();
    }

    std::string World::getWorldlocationTag() const
    {
        return text(mLevelProperties, "LevelTag");
    }
}
