/*
 * Reads the portal settings XML into per-pack and per-level maps and answers lookups from them.
 * The constructor starts the file read; the read callback parses the buffer, walks the tree from
 * pack to level to table, and frees both. Attribute values are copied into the maps, so nothing
 * refers to the XML afterwards. Level entries sit in separate maps keyed by pack name and level
 * number, and the getters look there before they fall back to the pack. One shared instance holds
 * it all, and a reload swaps that instance for a new one.
 */
#include <Pondle/Screens/Results/PortalSettings.h>

#include <cstdio>
#include <memory>

#include <libxml/tree.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/XML.h>

namespace Pondle
{
    using Kelvane::XMLDocument;

    namespace
    {
        const char* const LOG_CHANNEL = "Pondle-Portal";

        // A function-local static is constructed on the first call, so the pointer is ready
        // however early another static object asks for it.
        std::unique_ptr<PortalSettings>& store()
        {
            static std::unique_ptr<PortalSettings> instance;
            return instance;
        }

        // The type test comes first because libxml2 also lists text nodes, such as the whitespace
        // between elements, among the children. The name comparison is case-sensitive.
        bool isElement(xmlNode* node, const char* name)
        {
            return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
        }

        /// The attribute's text into `out`; false (out untouched) when the element lacks it.
        bool attribute(xmlNode* node, const char* name, std::string& out)
        {
            Kelvane::Property value;
            if (!XMLDocument::Iterator(node).getAttribute(name, value))
                return false;
            out = value.asString();
            return true;
        }

        /// The required attributes of an element, or one log line naming the first that is missing.
        bool requiredAttributes(xmlNode* node, std::initializer_list<std::pair<const char*, std::string*>> wanted)
        {
            // Values are written as they are found, so after a false return the strings ahead of
            // the missing attribute are already filled. Callers pass local strings and drop them
            // on failure.
            for (const auto& entry : wanted)
                if (!attribute(node, entry.first, *entry.second))
                {
                    Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::WARN,
                                            "Portal settings: a \"%s\" without \"%s\" (line %d) is left out\n",
                                            reinterpret_cast<const char*>(node->name), entry.first,
                                            static_cast<int>(node->line));
                    return false;
                }
            return true;
        }

        // sscanf leaves `value` alone when it finds no number, so "" and "abc" give 0, while
        // "12abc" gives 12. Callers can't tell a bad text from a real 0.
        int readInt(const std::string& text)
        {
            int value = 0;
            std::sscanf(text.c_str(), "%d", &value);
            return value;
        }

        float readFloat(const std::string& text)
        {
            float value = 0.0f;
            std::sscanf(text.c_str(), "%f", &value);
            return value;
        }

        // Two numbers separated by whitespace. Components that can't be read stay 0: "10 20" gives
        // (10, 20), "10" gives (10, 0), and "10,20" also gives (10, 0) because the scan stops at
        // the comma.
        Kelvane::Vector2 readVector(const std::string& text)
        {
            Kelvane::Vector2 value(0.0f, 0.0f);
            std::sscanf(text.c_str(), "%f %f", &value.x, &value.y);
            return value;
        }
    }

    // The file manager must exist before the first use of the store, since the body calls it
    // straight away. The maps are already constructed by then, so the callback can fill them even
    // if it runs before the constructor returns.
    PortalSettings::PortalSettings() : mFileManager(Kelvane::FileManager::getInstancePtr())
    {
        loadFromXml(FILE_PATH);
    }

    PortalSettings* PortalSettings::getInstance()
    {
        if (!store())
            store().reset(new PortalSettings());
        return store().get();
    }

    // The new store is constructed before reset() deletes the old one. Pointers and references
    // obtained from the old store's getters end here, so callers must fetch them again after a
    // reload.
    void PortalSettings::reload() { store().reset(new PortalSettings()); }

    void PortalSettings::loadFromXml(const std::string& path)
    {
        mFileManager->readFile(path, Kelvane::CreateMemberCallbackPtr(*this, &PortalSettings::_settingsFileLoaded),
                               Kelvane::PropertyList(), Kelvane::FileManager::PP_ExactName);
    }

    // Runs when the read has finished. Any result other than RC_Success leaves the tables as they
    // were; otherwise this method owns the buffer and the parsed document and releases both.
    void PortalSettings::_settingsFileLoaded(void* parameters)
    {
        auto* read = static_cast<Kelvane::FileManager::ReadFileCallbackParameters*>(parameters);
        if (read->result != Kelvane::FileManager::RC_Success)
            return;
        xmlDoc* document = XMLDocument::parseContent(read->buffer, read->length);
        // The buffer goes before the tree is walked, so the document must not point into it.
        // Clearing the pointer keeps the parameters from carrying a dangling address.
        delete[] read->buffer;
        read->buffer = nullptr;
        // A failed parse gives a null document and an empty one a null root; both end in the same
        // log line.
        xmlNode* root = document ? xmlDocGetRootElement(document) : nullptr;
        if (!root)
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR, "ERROR! no root element in XML\n");
        else
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::DEBUG,
                                    "PortalSettings::_settingsFileLoaded - filename:%s\n", read->path.c_str());
            _loadFromXmlNode(root);
        }
        if (document)
            xmlFreeDoc(document);
    }

    // Only direct children of the root named "LevelPack" count; the root's own name is not
    // checked. The element test comes first, so other nodes never cause the missing-attribute
    // warning.
    void PortalSettings::_loadFromXmlNode(xmlNode* root)
    {
        for (xmlNode* pack = root->children; pack; pack = pack->next)
        {
            std::string name;
            if (isElement(pack, "LevelPack") && requiredAttributes(pack, {{"name", &name}}))
                _loadPack(pack, name);
        }
    }

    void PortalSettings::_loadPack(xmlNode* pack, const std::string& name)
    {
        // Creates the entry even for a pack without children, which makes the pack known to the
        // getters. A second "LevelPack" of the same name is merged into the first. The reference
        // stays valid while other packs are added, as std::map does not move its elements.
        EpisodeContainerType& episode = mEpisodes[name];
        for (xmlNode* child = pack->children; child; child = child->next)
        {
            std::string text;
            if (isElement(child, "SkeletonActor"))
                _loadSkeletonActorFromXMLNode(child, episode.skeletonActor);
            else if (isElement(child, "InitialSceneProps"))
                _loadScenePropsFromXMLNode(child, episode.sceneProps);
            else if (isElement(child, "Animations"))
                _loadAnimationsFromXMLNode(child, episode.animations);
            else if (isElement(child, "AmbientSoundLoop") && requiredAttributes(child, {{"groupID", &text}}))
                mAmbientLoops[name] = readInt(text);
            else if (isElement(child, "Level") && requiredAttributes(child, {{"id", &text}}))
                _loadLevel(child, name);
            else if (isElement(child, "Portal"))
                for (xmlNode* list = child->children; list; list = list->next)
                    if (isElement(list, "Transitions"))
                        _loadTransitionsFromXMLNode(list, episode.transitions);
        }
    }

    // The caller has checked that "id" is present, so its value is simply read again here. The key
    // holds the number, not the text: "7" and "07" are the same level, and an id without digits
    // becomes level 0.
    void PortalSettings::_loadLevel(xmlNode* level, const std::string& pack)
    {
        std::string id;
        attribute(level, "id", id);
        const LevelKey key(pack, readInt(id));
        for (xmlNode* child = level->children; child; child = child->next)
        {
            // Indexing with `key` creates the level's table as soon as the element appears, even
            // if it is empty. For props that matters: an empty "InitialSceneProps" hides the
            // pack's props from getInitialSceneProps.
            if (isElement(child, "InitialSceneProps"))
                _loadScenePropsFromXMLNode(child, mLevelSceneProps[key]);
            else if (isElement(child, "Animations"))
                _loadAnimationsFromXMLNode(child, mLevelAnimations[key]);
            else if (isElement(child, "SkeletonActor"))
                _loadSkeletonActorFromXMLNode(child, mLevelSkeletonActors[key]);
        }
    }

    // All seven attributes are optional. A missing one leaves its field as it was: empty at first,
    // or the value from an earlier element for the same pack or level. A level's data is not
    // completed from the pack's.
    void PortalSettings::_loadSkeletonActorFromXMLNode(xmlNode* node, SkeletonActorData& into)
    {
        attribute(node, "channel", into.channel);
        attribute(node, "id", into.id);
        attribute(node, "skeleton", into.skeleton);
        attribute(node, "animation", into.animation);
        attribute(node, "scene", into.scene);
        attribute(node, "groupsToLoad", into.groupsToLoad);
        attribute(node, "scenesToLoad", into.scenesToLoad);
    }

    void PortalSettings::_loadScenePropsFromXMLNode(xmlNode* node, PropTable& into)
    {
        for (xmlNode* prop = node->children; prop; prop = prop->next)
        {
            std::string name, scenes, animation;
            if (!isElement(prop, "Prop") ||
                !requiredAttributes(prop, {{"name", &name}, {"scenes", &scenes}, {"animation", &animation}}))
                continue;
            // Reached only with all three attributes present, so an incomplete "Prop" leaves no
            // half-filled entry. The scenes arrive as one text, for example "a|b" for the two
            // scenes a and b.
            PropData& data = into[name];
            data.animation = animation;
            Kelvane::StringHelper::split(scenes, '|', data.scenes);
        }
    }

    void PortalSettings::_loadAnimationsFromXMLNode(xmlNode* node, AnimationTable& into)
    {
        for (xmlNode* entry = node->children; entry; entry = entry->next)
        {
            std::string id, name;
            if (!isElement(entry, "Animation") || !requiredAttributes(entry, {{"id", &id}, {"name", &name}}))
                continue;
            // A repeated id replaces the earlier name, so the last entry in the file wins.
            into[id] = name;
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::DEBUG, "PortalSettings::animation[%s] = %s\n",
                                    id.c_str(), name.c_str());
        }
    }

    void PortalSettings::_loadTransitionsFromXMLNode(xmlNode* node, std::map<std::string, TransitionKeys>& into)
    {
        for (xmlNode* transition = node->children; transition; transition = transition->next)
        {
            std::string name;
            if (!isElement(transition, "Transition") || !requiredAttributes(transition, {{"id", &name}}))
                continue;
            // The transition is entered before its keys are read, so one without usable keys still
            // counts for hasTransition.
            TransitionKeys& keys = into[name];
            for (xmlNode* key = transition->children; key; key = key->next)
            {
                const bool position = isElement(key, "Position");
                if (!position && !isElement(key, "Scale") && !isElement(key, "Time"))
                    continue;
                std::string id, value;
                if (!requiredAttributes(key, {{"id", &id}, {"value", &value}}))
                    continue;
                // "Position" is stored as a vector, "Scale" and "Time" as a float. All three share
                // one table per transition, so their ids must differ: a "Time" with the id of an
                // earlier "Position" would replace it.
                keys[id] = position ? Kelvane::Property(readVector(value)) : Kelvane::Property(readFloat(value));
            }
        }
    }

    // Picks one whole table and never mixes the two: a level with a single prop of its own gets
    // just that prop, not the pack's others. The pointer lives as long as this store.
    const PortalSettings::PropTable* PortalSettings::getInitialSceneProps(std::string pack, int level) const
    {
        const auto own = mLevelSceneProps.find(LevelKey(pack, level));
        if (own != mLevelSceneProps.end())
            return &own->second;
        const auto episode = mEpisodes.find(pack);
        return episode == mEpisodes.end() ? nullptr : &episode->second.sceneProps;
    }

    // Unlike the props, this falls back id by id. If the level names only one animation, every
    // other id is still looked up in the pack.
    std::string PortalSettings::getAnimation(std::string pack, int level, const std::string& id) const
    {
        const auto own = mLevelAnimations.find(LevelKey(pack, level));
        if (own != mLevelAnimations.end())
        {
            const auto name = own->second.find(id);
            if (name != own->second.end())
                return name->second;
        }
        const auto episode = mEpisodes.find(pack);
        if (episode == mEpisodes.end())
            return std::string();
        const auto name = episode->second.animations.find(id);
        return name == episode->second.animations.end() ? std::string() : name->second;
    }

    const PortalSettings::SkeletonActorData& PortalSettings::getAnimationSkeletonActorData(std::string pack,
                                                                                           int level) const
    {
        // -1 asks for the pack's own data, so the level map is skipped.
        if (level != -1)
        {
            const auto own = mLevelSkeletonActors.find(LevelKey(pack, level));
            if (own != mLevelSkeletonActors.end())
                return own->second;
        }
        const auto episode = mEpisodes.find(pack);
        // The default is a member, so the returned reference stays valid as long as the store
        // does, even for an unknown pack.
        return episode == mEpisodes.end() ? mDefaultSkeletonActorData : episode->second.skeletonActor;
    }

    // The fallback is the first pack in map order, not file order: with "B" and then "A" in the
    // file, "A" is used. Null only when no pack was loaded. A known pack that lacks a transition
    // does not fall back to another pack.
    const PortalSettings::EpisodeContainerType* PortalSettings::_transitionPack(const std::string& pack) const
    {
        const auto named = pack.empty() ? mEpisodes.end() : mEpisodes.find(pack);
        if (named != mEpisodes.end())
            return &named->second;
        return mEpisodes.empty() ? nullptr : &mEpisodes.begin()->second;
    }

    bool PortalSettings::hasTransition(const std::string& pack, std::string name) const
    {
        const EpisodeContainerType* episode = _transitionPack(pack);
        return episode && episode->transitions.count(name) > 0;
    }

    Kelvane::Property PortalSettings::getTransitionProperty(const std::string& pack, std::string transition,
                                                            std::string key) const
    {
        if (const EpisodeContainerType* episode = _transitionPack(pack))
        {
            const auto keys = episode->transitions.find(transition);
            if (keys != episode->transitions.end())
            {
                const auto value = keys->second.find(key);
                if (value != keys->second.end())
                    return value->second;
            }
        }
        // Reached from three misses: no pack at all, no such transition, or no such key. The line
        // is written on every failed call, so a lookup repeated each frame repeats it too.
        Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::WARN,
                                "Portal settings: pack '%s' has no '%s' in transition '%s'; 0 is used\n",
                                pack.c_str(), key.c_str(), transition.c_str());
        return Kelvane::Property();
    }

    Kelvane::Vector2 PortalSettings::getTransitionPosition(const std::string& pack, std::string transition,
                                                           std::string key) const
    {
        return getTransitionProperty(pack, transition, key).asVector2();
    }

    // Does the same lookup and conversion as getTransitionTime; the key alone decides which value
    // comes back.
    float PortalSettings::getTransitionScale(const std::string& pack, std::string transition, std::string key) const
    {
        return getTransitionProperty(pack, transition, key).asFloat();
    }

    float PortalSettings::getTransitionTime(const std::string& pack, std::string transition, std::string key) const
    {
        return getTransitionProperty(pack, transition, key).asFloat();
    }

    int PortalSettings::getAmbientLoop(std::string pack) const
    {
        const auto loop = mAmbientLoops.find(pack);
        // -1 means the pack has no entry. A "groupID" without digits was stored as 0 and is
        // returned as 0, not as -1.
        return loop == mAmbientLoops.end() ? -1 : loop->second;
    }
}
