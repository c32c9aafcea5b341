/*
 * Hands out sprite instances by path and keeps the loaded cores behind them, so a sprite is loaded
 * once and then found in mSprites. Cores come either from single XML files or from binary
 * collections that bring many at once. Requests made while a load is running wait in
 * mPendingCallbacks, keyed by path, and both kinds of load use that map. A collection's id marks
 * the sprites it brought in, which is how unloading finds them again.
 */
#include <Kelvane/Graphics/Sprites/SpriteManager.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/IO/BinaryReader.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    // One process-wide counter; 0 is never handed out.
    static int sSpriteCollectionIDCounter = 0;

    SpriteManager* SpriteManager::getInstancePtr()
    {
        // Built on the first call and kept until the program ends; the language makes that first
        // construction happen once even with several threads.
        static SpriteManager instance;
        return &instance;
    }

    SpriteManager::SpriteManager() = default;

    SharedPtr<SpriteInstance> SpriteManager::getSpriteInstance(const std::string& path, SharedPtr<Callback> callback)
    {
        auto it = mSprites.find(path);
        if (it == mSprites.end())
        {
            it = mSprites.emplace(path, SpriteMapEntry()).first;
            // The callback is queued before the load starts, because the load may finish inside
            // loadFromXML and _spriteLoaded calls only what is already waiting.
            if (callback)
                mPendingCallbacks.emplace(path, callback);
            it->second.core.loadFromXML(path, CreateMemberCallbackPtr(*this, &SpriteManager::_spriteLoaded));
            // A failed load erases the entry; the caller still gets a (bare) instance to hold.
            it = mSprites.find(path);
            if (it == mSprites.end())
                return SharedPtr<SpriteInstance>(new SpriteInstance(SpriteCore()));
        }
        else if (it->second.loaded)
        {
            if (callback)
            {
                // Nothing is pending for a loaded sprite, so the callback is answered on the spot,
                // before the instance is returned.
                SpriteCoreLoadedCallbackParameters record{path, 1, &it->second.core};
                callback->invoke(&record);
            }
        }
        else if (callback)
        {
            mPendingCallbacks.emplace(path, callback);
        }
        return SharedPtr<SpriteInstance>(new SpriteInstance(it->second.core));
    }

    void SpriteManager::_spriteLoaded(void* params)
    {
        auto* record = static_cast<SpriteCoreLoadedCallbackParameters*>(params);
        const std::string path = record->path;
        const int result = record->result;
        // The waiting callbacks are moved out of the map before the first one runs. A callback may
        // request further sprites and so change the map, which must not happen in the middle of
        // walking it.
        std::vector<SharedPtr<Callback>> waiting;
        auto range = mPendingCallbacks.equal_range(path);
        for (auto it = range.first; it != range.second; ++it)
            waiting.push_back(it->second);
        mPendingCallbacks.erase(range.first, range.second);
        for (const SharedPtr<Callback>& callback : waiting)
            callback->invoke(record);
        // Any result other than 1 removes the entry, so a later request for the path starts a new
        // load instead of finding a sprite that never arrived.
        if (result == 1)
            mSprites[path].loaded = true;
        else
            mSprites.erase(path);
    }

    void SpriteManager::loadSpriteCollection(const std::string& path, SharedPtr<Callback> callback)
    {
        for (const SpriteCollection& collection : mCollections)
        {
            if (collection.name != path)
                continue;
            if (callback)
            {
                SpriteCollectionLoadedCallbackParameters record{path, 1};
                callback->invoke(&record);
            }
            return;
        }
        // This has to be asked before the callback is added, since the new entry itself would make
        // the path look as if a read were already running.
        const bool alreadyWaiting = mPendingCallbacks.count(path) != 0;
        if (callback)
            mPendingCallbacks.emplace(path, callback);
        if (!alreadyWaiting)
            FileManager::getInstancePtr()->readFile(path,
                                                    CreateMemberCallbackPtr(*this, &SpriteManager::_collectionLoaded),
                                                    PropertyList(), FileManager::PP_ExactName);
    }

    void SpriteManager::_collectionLoaded(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        const std::string path = read->path;
        if (read->result != FileManager::RC_Success)
        {
            Logger::printf("Kelvane", Logger::WARN, "Sprite collection %s could not be read\n", path.c_str());
            _callCollectionCallbacks(path, read->result);
            return;
        }

        // The result stays at unreadable unless the whole file has been accepted, so the branches
        // that only log need not set it.
        int result = FileManager::RC_Unreadable;
        {
            // The reader works on the file's buffer, and this block ends its life before the
            // buffer is freed below.
            BasicBinaryReader reader(read->buffer, read->length);
            const uint32_t magic = reader.readU32();
            const uint16_t version = reader.readU16();
            if (reader.hasFailed() || magic != COLLECTION_MAGIC)
            {
                Logger::printf("Kelvane", Logger::ERROR, "Sprite collection %s is not a sprite collection\n",
                               path.c_str());
            }
            else if (version != COLLECTION_VERSION)
            {
                Logger::printf("Kelvane", Logger::WARN, "Sprite collection %s has version %u; only 1 is read\n",
                               path.c_str(), static_cast<unsigned>(version));
            }
            else
            {
                const int id = ++sSpriteCollectionIDCounter == 0 ? ++sSpriteCollectionIDCounter
                                                                 : sSpriteCollectionIDCounter;
                mCollections.push_back(SpriteCollection{path, id, false});
                std::map<std::string, SpriteCore> parsed;
                reader.seek(COLLECTION_HEADER_SIZE);
                // Reaching the end is part of the check: a tree that reads well but leaves bytes
                // over is treated as malformed too.
                const bool sound = _loadV1Collection(reader, id, parsed) && reader.isAtEnd();
                if (!sound)
                {
                    // Nothing of a damaged file is entered: the cores are committed only once the whole tree read.
                    Logger::printf("Kelvane", Logger::ERROR,
                                   "Sprite collection %s is truncated or malformed (at byte %zu of %zu)\n",
                                   path.c_str(), reader.getOffset(), reader.getSize());
                    mCollections.pop_back();
                }
                else
                {
                    for (auto& item : parsed)
                    {
                        // A path that already has an entry keeps it. Sequences with the same name
                        // are replaced, others stay, and the entry now belongs to this collection,
                        // so unloading the collection removes it whole.
                        SpriteMapEntry& entry = mSprites[item.first];
                        for (const auto& sequence : item.second.getAnimations())
                            *entry.core.addAnimation(sequence.first) = sequence.second;
                        entry.core.setFileName(item.first);
                        entry.collectionID = id;
                        entry.loaded = true;
                    }
                    mCollections.back().loaded = true;
                    result = FileManager::RC_Success;
                }
            }
        }
        delete[] read->buffer;
        read->buffer = nullptr;
        _callCollectionCallbacks(path, result);
    }

    // Reads a tree of groups stored parent first, without recursion, so deep nesting cannot
    // exhaust the call stack. names holds the path to the current group and childrenLeft the
    // number of subgroups still to come for each level; between rounds both have the same length.
    // Cores go into `parsed` only, which lets the caller drop everything on a false return.
    bool SpriteManager::_loadV1Collection(BasicBinaryReader& reader, int /*id*/,
                                          std::map<std::string, SpriteCore>& parsed)
    {
        std::vector<std::string> names;
        std::vector<uint32_t> childrenLeft;
        // Counts the groups announced but not yet read, beginning with the root. It is 64 bits
        // wide because the 32-bit child counts add up.
        uint64_t groupsLeft = 1;
        while (groupsLeft > 0)
        {
            const std::string groupName = reader.readString();
            const uint32_t spriteCount = reader.readU32();
            const uint32_t childCount = reader.readU32();
            if (reader.hasFailed())
                return false;

            // Levels whose subgroups have all been read are closed before the new group is
            // attached. Take root "a" with children "b" and "c": after "b", its count of 0 removes
            // it, "a" goes from 1 to 0, and "c" gets the prefix "a/c/" rather than "a/b/c/".
            while (!childrenLeft.empty() && childrenLeft.back() == 0)
            {
                childrenLeft.pop_back();
                names.pop_back();
            }
            if (!childrenLeft.empty())
                --childrenLeft.back();
            names.push_back(groupName);
            std::string prefix;
            for (const std::string& name : names)
                prefix += name + "/";

            for (uint32_t s = 0; s < spriteCount; ++s)
            {
                const std::string path = prefix + reader.readString();
                const uint32_t sequenceCount = reader.readU32();
                // Checked before the count is used, so a number from a failed read never drives
                // the loop below.
                if (reader.hasFailed())
                    return false;
                // A path that occurs twice in the file leads to the same core, so its sequences
                // are gathered there.
                SpriteCore& core = parsed[path];
                core.setFileName(path);
                for (uint32_t q = 0; q < sequenceCount; ++q)
                {
                    const std::string sequenceName = reader.readString();
                    if (reader.hasFailed() || !core.addAnimation(sequenceName)->read(reader))
                        return false;
                }
            }
            childrenLeft.push_back(childCount);
            // The group just read is taken off and its children are added: a root with two
            // children goes from 1 to 2, and each childless one then lowers it, ending at 0.
            groupsLeft = groupsLeft - 1 + childCount;
        }
        return true;
    }

    void SpriteManager::_callCollectionCallbacks(const std::string& path, int result)
    {
        std::vector<SharedPtr<Callback>> waiting;
        auto range = mPendingCallbacks.equal_range(path);
        for (auto it = range.first; it != range.second; ++it)
            waiting.push_back(it->second);
        // Removed before any callback runs, so a callback that requests the same path again after
        // a failure finds nobody waiting and starts a new read.
        mPendingCallbacks.erase(range.first, range.second);
        SpriteCollectionLoadedCallbackParameters record{path, result};
        for (const SharedPtr<Callback>& callback : waiting)
            callback->invoke(&record);
    }

    void SpriteManager::unloadSpriteCollection(const std::string& path)
    {
        for (auto collection = mCollections.begin(); collection != mCollections.end(); ++collection)
        {
            // Only a collection that has been read completely can be unloaded; an unknown path
            // passes through the loop without effect.
            if (collection->name != path || !collection->loaded)
                continue;
            const int id = collection->id;
            for (auto it = mSprites.begin(); it != mSprites.end();)
            {
                // Ids decide here, not path prefixes, so sprites loaded from their own files stay
                // even if their paths resemble the collection's.
                if (it->second.collectionID == id)
                    it = mSprites.erase(it);
                else
                    ++it;
            }
            mCollections.erase(collection);
            // Erasing has invalidated the loop's iterator, so the function must leave at once.
            return;
        }
    }
}
