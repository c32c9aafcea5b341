#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Graphics/Sprites/SpriteCore.h>
#include <Kelvane/Graphics/Sprites/SpriteInstance.h>

namespace Kelvane
{
    class BasicBinaryReader;

    /// Handed to the callback of a collection load; lives for the call only.
    struct SpriteCollectionLoadedCallbackParameters
    {
        std::string path;
        int result; ///< FileManager::RC_Success (also loaded before), RC_Unreadable (no valid collection), RC_NotFound
    };

    /// The shared sprite cores: hands out sprite instances by sprite path, loading a core from its sprite XML
    /// file on first use, and loads binary sprite collections that define many cores at once.
    /// Singleton, created on first use; main thread only.
    class SpriteManager
    {
    public:
        /// One shared core.
        struct SpriteMapEntry
        {
            SpriteCore core;
            int collectionID = -1; ///< -1 = loaded from its own XML file
            bool loaded = false;
        };

        /// One collection read.
        struct SpriteCollection
        {
            std::string name;
            int id;
            bool loaded;
        };

        /// First u32 of a sprite collection.
        static const uint32_t COLLECTION_MAGIC = 0xC081DA00u;
        /// The only version read.
        static const uint16_t COLLECTION_VERSION = 1;
        /// Bytes before the group tree: magic, version and 10 reserved bytes.
        static const size_t COLLECTION_HEADER_SIZE = 16;

        /// The manager.
        static SpriteManager* getInstancePtr();

        /// A new instance of the sprite at `path` (loading its core from the sprite XML file on first use);
        /// `callback`, when set, receives SpriteCoreLoadedCallbackParameters once the core is loaded (at once
        /// when it already is).
        SharedPtr<SpriteInstance> getSpriteInstance(const std::string& path, SharedPtr<Callback> callback);
        /// Reads the binary collection at `path` once; `callback`, when set, receives
        /// SpriteCollectionLoadedCallbackParameters (at once when it was loaded before).
        void loadSpriteCollection(const std::string& path, SharedPtr<Callback> callback);
        /// Forgets every core that the loaded collection `path` made, then the collection; instances already
        /// handed out keep their own copies. Nothing when no such collection is loaded.
        void unloadSpriteCollection(const std::string& path);

        /// The cores by sprite path.
        const std::map<std::string, SpriteMapEntry>& getSprites() const { return mSprites; }
        /// The collections read, in order.
        const std::vector<SpriteCollection>& getCollections() const { return mCollections; }

        SpriteManager(const SpriteManager&) = delete;
        SpriteManager& operator=(const SpriteManager&) = delete;

    private:
        SpriteManager();

        void _spriteLoaded(void* params);
        void _collectionLoaded(void* params);
        /// Reads the group tree into `parsed` (sprite path -> core); false on a content error.
        bool _loadV1Collection(BasicBinaryReader& reader, int id, std::map<std::string, SpriteCore>& parsed);
        void _callCollectionCallbacks(const std::string& path, int result);

        std::map<std::string, SpriteMapEntry> mSprites;
        std::multimap<std::string, SharedPtr<Callback>> mPendingCallbacks;
        std::vector<SpriteCollection> mCollections;
    };
}
