#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Animation/Curve.h>

namespace Kelvane
{
    class BasicBinaryReader;
    class Callback;
    class FileManager;

    /// The engine's curve library: shared curves by name, from single curve XML files (read on first
    /// request, then kept) and from binary curve collections (loaded and unloaded as a whole).
    /// Singleton, created on first use and never destroyed; one thread at a time.
    class CurveManager
    {
    public:
        /// One known curve: the curve (may be empty) and the collection that brought it (0: a single file).
        struct CurveMapEntry
        {
            SharedPtr<Curve> mCurve;
            unsigned mCollectionID;
        };

        /// A getCurve request waiting for its file: the destination (not owned) and the callback (may be empty).
        struct PtrCurvePtrCallback
        {
            SharedPtr<Curve>* mDestination;
            SharedPtr<Callback> mCallback;
        };

        /// A collection read so far; `mLoaded` is set when the whole file was read successfully.
        struct CurveCollection
        {
            std::string mPath;
            unsigned mCollectionID;
            bool mLoaded;
        };

        /// Handed to a getCurve callback; lives for the call only.
        struct CurveLoadedCallbackParameters
        {
            std::string mName;
            SharedPtr<Curve> mCurve;
            int mResult; ///< 1 found; otherwise the file read's result code (3 not found)
        };

        /// Handed to a loadCurveCollection callback; lives for the call only.
        struct CollectionLoadedCallbackParameters
        {
            std::string mPath;
            bool mSuccess;
        };

        /// First u32 of a version 1 collection.
        static const unsigned COLLECTION_MAGIC_V1 = 0xC081EC54u;
        /// First u32 of a version 2 or 3 collection (the version follows).
        static const unsigned COLLECTION_MAGIC = 0xC081EC55u;

        /// The manager, created on first use.
        static CurveManager* getManager();

        /// Puts the curve named `name` (a curve file path or a collection curve's name) into `destination`,
        /// now or once its file has been read (which happens before this returns); `callback` then receives
        /// a CurveLoadedCallbackParameters*. A curve that cannot be had leaves `destination` empty and is asked
        /// for again at the next request.
        void getCurve(SharedPtr<Curve>* destination, const std::string& name, SharedPtr<Callback> callback);
        /// Reads the collection at `path`, keeping only the curves `names` lets through (empty: all);
        /// `callback` receives a CollectionLoadedCallbackParameters*.
        void loadCurveCollection(const std::string& path, SharedPtr<Callback> callback,
                                 const std::set<std::string>& names);
        /// The same without a filter.
        void loadCurveCollection(const std::string& path, SharedPtr<Callback> callback);
        /// Forgets the curves of the first loaded collection read from `path`; holders keep their curves.
        void unloadCurveCollection(const std::string& path);

        /// File-read continuations; receive a FileManager::ReadFileCallbackParameters*.
        void _initCurveFileLoaded(void* params);
        void _initCurveCollectionLoaded(void* params);

        /// Parse one collection format from `numBytes` bytes at `data` (owned by the caller). A truncated or
        /// malformed file logs a line naming it, stores nothing and returns false.
        bool _loadV1Collection(const std::string& path, char* data, unsigned long numBytes,
                               const std::set<std::string>& names, unsigned collectionID);
        bool _loadV2Collection(const std::string& path, char* data, unsigned long numBytes,
                               const std::set<std::string>& names, unsigned collectionID);
        bool _loadV3Collection(const std::string& path, char* data, unsigned long numBytes,
                               const std::set<std::string>& names, unsigned collectionID);

        /// The V1/V2 filter: true for an empty filter, else whether the last component of the curve name's
        /// directory part (the whole name when it has no "/") is in `names`.
        static bool _shouldLoadCurve(const std::set<std::string>& names, const std::string& curveName);

        /// Every known curve by name.
        const std::map<std::string, CurveMapEntry>& getCurveMap() const { return mCurveMap; }
        /// The collections read so far, in order of reading.
        const std::vector<CurveCollection>& getCollections() const { return mCollections; }

        /// A curve without keys (0 everywhere).
        static SharedPtr<Curve> EmptyCurve;
        /// A constant curve of 1.
        static SharedPtr<Curve> OneCurve;
        /// The name filter of the collection being read; empty between reads.
        static std::set<std::string> tempAnimationsToLoad;

    private:
        CurveManager();
        CurveManager(const CurveManager&) = delete;
        CurveManager& operator=(const CurveManager&) = delete;

        // Curves parsed from one collection, committed to the map only when the whole file is sound.
        typedef std::vector<std::pair<std::string, SharedPtr<Curve>>> ParsedCurves;

        // The compression records and flags an entry body is read with.
        struct EntryFormat;

        // Reads the flags (and a word after them when `trailingWord`) and the compression header; logs a bad file.
        bool _readEntryFormat(const std::string& path, BasicBinaryReader& reader, EntryFormat& format,
                              bool trailingWord);
        bool _readCompressionHeader(BasicBinaryReader& reader, EntryFormat& format);
        // Reads `count` entries into `parsed` under `prefix`, keeping those `names` selects (all when it is empty).
        void _readV2Entries(BasicBinaryReader& reader, const EntryFormat& format, uint32_t count,
                            const std::string& prefix, const std::set<std::string>& names, ParsedCurves& parsed);
        bool _readV2Entry(BasicBinaryReader& reader, const EntryFormat& format, std::string& name, Curve*& curve);
        bool _finishCollection(const std::string& path, BasicBinaryReader& reader, ParsedCurves& parsed,
                               unsigned collectionID);
        bool _failCollection(const std::string& path, const BasicBinaryReader& reader);

        static CurveManager* _instance;
        static int sCollectionIDCounter;

        std::map<std::string, CurveMapEntry> mCurveMap;
        std::vector<CurveCollection> mCollections;
        FileManager* mFileManager;
        std::multimap<std::string, PtrCurvePtrCallback> mWaitingCurveRequests;
        std::multimap<std::string, SharedPtr<Callback>> mWaitingCollectionRequests;
        // Collections answered from memory; never filled, so every load reads its file again (a new filter
        // must be able to bring curves an earlier filtered load left out).
        std::vector<std::string> mKnownCollectionPaths;
    };
}
