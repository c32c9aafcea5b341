// Writing what was edited: the level XML the world reads (root "Objects") and the ".editordata" file of the
// groups. Both are written whole beside their place and renamed into it, and only inside the user store.
#include <Pondle/Screens/Editor/Screen_Editor.h>

#include <cstdio>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/IO/XML.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Interactive/Door.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/WindGenerator.h>
#include <Pondle/Screens/Editor/LevelFileCopy.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Logger;
    using Kelvane::Property;
    using Kelvane::PropertyList;
    using Kelvane::StringHelper;
    using Kelvane::Vector2;

    namespace
    {
        // The channel under which this code logs its saves and its failures.
        const char* const LOG_CHANNEL = "EDT";

        // Casts only: libxml2 takes text as unsigned bytes in UTF-8. Nothing is copied here, so
        // the string must live until the call that receives the pointer has returned.
        const xmlChar* xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
        const xmlChar* xml(const std::string& text) { return xml(text.c_str()); }

        // Appends an element with no text as the last child of parent, so the order of the calls
        // is the order in the file. The new node belongs to the parent's tree.
        xmlNode* addElement(xmlNode* parent, const char* name)
        {
            return xmlNewChild(parent, nullptr, xml(name), nullptr);
        }

        // One "Properties" element with a "Property" per entry, in ascending byte order of the keys.
        void addProperties(xmlNode* parent, const PropertyList& properties)
        {
            xmlNode* list = addElement(parent, "Properties");
            for (const auto& entry : properties)
            {
                xmlNode* property = addElement(list, "Property");
                // xmlNewProp copies name and value into the tree, so strings made just for the
                // call may go afterwards.
                xmlNewProp(property, xml("name"), xml(entry.first));
                xmlNewProp(property, xml("value"), xml(entry.second.asString()));
            }
        }

        // Objects the world makes by itself when it loads a level, and the game's own helpers: never written.
        bool isWorldMadeObject(const std::string& fileName, const std::string& name)
        {
            // The file is matched by a part of its path, so the folder in front of it does not
            // matter.
            for (const char* file : {"gullo_spray_head.hs", "spray_head_brask.hs"})
                if (fileName.find(file) != std::string::npos)
                    return true;
            // These two names must match whole, while the ones below match anywhere in the name:
            // "PORTAL_DOOR_2" is left out because it contains "PORTAL_DOOR_".
            if (name == "BRASK_FOOD" || name == "VEXO_EVIL_OBJ")
                return true;
            for (const char* part : {"PORTAL_DOOR_", "PORTAL_BOTTOM_", "_autotrack", "_cloudAttractionField"})
                if (name.find(part) != std::string::npos)
                    return true;
            return false;
        }

        // Entries that are written even when they equal the object file's defaults: the reader needs them.
        bool alwaysWritten(const std::string& key)
        {
            return key == "Type" || key == "StarType" || key.find("FluidType") != std::string::npos ||
                   key.find("NumberParticles") != std::string::npos;
        }

        // Numbers count from 0 without padding: indexed("PathPos", 2) gives "PathPos2".
        std::string indexed(const char* stem, size_t i) { return stem + std::to_string(i); }
    }

    // Collects what the level file needs for one object: the properties that differ from its
    // defaults, then its links to other objects by name, then its path. The method is const, but
    // it refreshes the angle inside data, which is why data comes in as a mutable reference.
    PropertyList Screen_Editor::savedProperties(ObjectData& data) const
    {
        InteractiveObject* object = data.object;
        // The object holds its angle in radians and the file in degrees; 57.29578 is 180 / pi, so
        // 1.570796 becomes about 90. This has to come before the loop, or a turn made since the
        // last save would be compared and written with the old angle.
        data.properties.setValueForKey("Angle", Property(object->getWorldAngleZ() * 57.29578f));
        PropertyList saved;
        for (const auto& entry : data.properties)
        {
            // Values are compared as text. A default of "2" drops a value of "2", while a key that
            // has no default is always kept.
            const Property* standard = data.defaultProperties.getValueForKey(entry.first);
            if (alwaysWritten(entry.first) || !standard || standard->asString() != entry.second.asString())
                saved.setValueForKey(entry.first, entry.second);
        }
        // The spout and its probability share one index, so ConnectedSpout1 goes with
        // ConnectedSpoutProbability1.
        for (size_t i = 0; i < data.spoutConnections.size(); ++i)
        {
            saved.setValueForKey(indexed("ConnectedSpout", i), Property(data.spoutConnections[i].spoutName));
            saved.setValueForKey(indexed("ConnectedSpoutProbability", i),
                                 Property(data.spoutConnections[i].probability));
        }
        size_t target = 0;
        for (const std::string& name : data.connectedObjects)
            saved.setValueForKey(indexed("ConnectedObject", target++), Property(name));
        // The type is tested first because static_cast checks nothing at run time. The generators
        // are stored by name, since a pointer means nothing in a file.
        if (object->mInteractiveType == IT_Spout)
        {
            const std::vector<Generator*>& generators = static_cast<Spout*>(object)->mGenerators;
            for (size_t i = 0; i < generators.size(); ++i)
                saved.setValueForKey(indexed("ConnectedGenerator", i), Property(generators[i]->getName()));
        }
        if (object->mInteractiveType == IT_Generator)
        {
            const std::vector<Door*>& doors = static_cast<Generator*>(object)->mDoors;
            for (size_t i = 0; i < doors.size(); ++i)
                saved.setValueForKey(indexed("ConnectedDoor", i), Property(doors[i]->getName()));
        }
        // A fan and a vacuum name each other, so the pair is written from both ends. A partner for
        // which _objectData finds no entry is left out, and the link with it.
        if (const WindGenerator* wind = dynamic_cast<const WindGenerator*>(object))
        {
            if (wind->mGeneratorType == WindGenerator::WGT_Vacuum && wind->mConnectedFan &&
                _objectData(wind->mConnectedFan))
                saved.setValueForKey("ConnectedFan", Property(wind->mConnectedFan->getName()));
            if (wind->mGeneratorType == WindGenerator::WGT_Fan && wind->mConnectedVacuum &&
                _objectData(wind->mConnectedVacuum))
                saved.setValueForKey("ConnectedVacuum", Property(wind->mConnectedVacuum->getName()));
        }
        // A path has two forms: one "PathPoints" entry with the points joined by commas, or one
        // numbered "PathPos" entry per point. An empty path writes nothing in either form.
        if (data.pathIsPointList)
        {
            std::string points;
            // The separator is empty before the first point, so three points give two commas and
            // none at either end.
            for (const Vector2& point : data.path)
                points += (points.empty() ? "" : ",") + StringHelper::vector2ToStr(point);
            if (!points.empty())
                saved.setValueForKey("PathPoints", Property(points));
        }
        else
            for (size_t i = 0; i < data.path.size(); ++i)
                saved.setValueForKey(indexed("PathPos", i), Property(data.path[i]));
        return saved;
    }

    // Builds the level's XML tree and writes it to path, with the groups' file beside it. The
    // result speaks for the level file alone; groupsWritten reports the other one. Without a world
    // nothing is written and both are false.
    bool Screen_Editor::saveLevel(const std::string& path, bool& groupsWritten)
    {
        Logger::printf(LOG_CHANNEL, Logger::INFO, "saveLevel saving to: %s\n", path.c_str());
        // Cleared before the early return, so the caller never reads an old value.
        groupsWritten = false;
        if (!mWorld)
            return false;
        xmlDoc* document = xmlNewDoc(xml("1.0"));
        xmlNode* root = xmlNewNode(nullptr, xml("Objects"));
        xmlDocSetRootElement(document, root);
        // The entries are taken by mutable reference because savedProperties updates the stored
        // angle.
        for (ObjectData& data : mObjects)
        {
            const std::string name = data.object->getName();
            if (isWorldMadeObject(data.fileName, name))
                continue;
            xmlNode* element = addElement(root, "Object");
            xmlNewProp(element, xml("name"), xml(name));
            const Vector2 position = data.object->getWorldPosition2D();
            char location[32];
            // Six decimals with a space between: (12.5, -3) is written as "12.500000 -3.000000".
            std::snprintf(location, sizeof(location), "%f %f", static_cast<double>(position.x),
                          static_cast<double>(position.y));
            xmlNewProp(addElement(element, "AbsoluteLocation"), xml("value"), xml(location));
            addProperties(element, savedProperties(data));
        }
        // The level's own properties hang directly under the root, beside the objects. A level
        // without them gets no "Properties" element there.
        const Kelvane::PropertyList& level = mWorld->levelProperties();
        if (level.begin() != level.end())
            addProperties(root, level);
        // Regions are taken from the world as they are. Each one keeps its two corner cells as
        // "x,y" and its own properties.
        for (const World::RegionInfo& region : mWorld->levelObjects().mRegions)
        {
            xmlNode* element = addElement(root, "Region");
            const std::string topLeft = std::to_string(region.topLeft.x) + "," + std::to_string(region.topLeft.y);
            const std::string bottomRight =
                std::to_string(region.bottomRight.x) + "," + std::to_string(region.bottomRight.y);
            xmlNewProp(element, xml("tlCell"), xml(topLeft));
            xmlNewProp(element, xml("brCell"), xml(bottomRight));
            addProperties(element, region.properties);
        }
        // The result is held back so that the groups are saved even when the level file could not
        // be written.
        const bool written = Kelvane::XMLDocument::saveFormatted(document, path);
        // The groups' file keeps the level's name and folder: "lake.xml" gets "lake.editordata".
        groupsWritten = saveEditorMetafile(StringHelper::changeExtension(path, ".editordata"));
        xmlCleanupMemory();
        return written;
    }

    // Returns false both when there are no groups, in which case path is not touched, and when the
    // write fails. Callers can therefore take true to mean that a file was written by this call.
    bool Screen_Editor::saveEditorMetafile(const std::string& path)
    {
        if (mGroups.empty())
            return false;
        Logger::printf(LOG_CHANNEL, Logger::INFO, "saveEditorMetafile saving to: %s\n", path.c_str());
        xmlDoc* document = xmlNewDoc(xml("1.0"));
        xmlNode* root = xmlNewNode(nullptr, xml("LevelData"));
        xmlDocSetRootElement(document, root);
        xmlNode* groups = addElement(root, "Groups");
        for (const std::set<InteractiveObject*>& group : mGroups)
        {
            // Members are stored by name. The set is ordered by pointer, so their order within a
            // group can differ from run to run and carries no meaning.
            xmlNode* element = addElement(groups, "Group");
            for (InteractiveObject* member : group)
                xmlNewProp(addElement(element, "Object"), xml("name"), xml(member->getName()));
        }
        return Kelvane::XMLDocument::saveFormatted(document, path);
    }

    // The level's file name with ".xml", placed under its folders in the user store. A name that
    // isPlainName refuses gives an empty path, which _save treats as nowhere to write.
    std::string Screen_Editor::savePath() const
    {
        const std::string name = StringHelper::changeExtension(StringHelper::removePath(mLevelPath), ".xml");
        if (!LevelFileCopy::isPlainName(StringHelper::removeExtension(name)))
            return std::string();
        // The level's folders keep levels of one name in different packs apart.
        return LevelFileCopy::storePath(mFolders, name);
    }

    void Screen_Editor::_save()
    {
        const std::string path = savePath();
        if (path.empty())
        {
            Logger::printf(LOG_CHANNEL, Logger::ERROR, "no place in the user store for the level '%s'\n",
                           mLevelPath.c_str());
            return;
        }
        bool groupsWritten = false;
        saveLevel(path, groupsWritten);
        // The destination uses the same folders and file name as the saved file, so the copy keeps
        // the level's place.
        const std::string destination = LevelFileCopy::destination(mFolders, StringHelper::removePath(path));
        LevelFileCopy::request(path, destination);
        // Asked for only when this save wrote the groups; a level without groups has no such file
        // to copy.
        if (groupsWritten)
            LevelFileCopy::request(StringHelper::changeExtension(path, ".editordata"),
                                   StringHelper::changeExtension(destination, ".editordata"));
    }

    // One fixed file name in the user store, so each new test level replaces the one before.
    // Without a store path the result is empty, and the caller has to check for that.
    std::string Screen_Editor::playTestPath()
    {
        const std::string& store = GameSettings::UserStoreBasePath;
        return store.empty() ? std::string() : store + "/metaTemp.xml";
    }
}
