/*
 * Loads curves through the file manager, either one per XML file or many from a binary collection,
 * and keeps them in a map by name. A request is first queued under its name or path, and a read is
 * started just for the first one waiting; the read's callback then parses the buffer, frees it and
 * answers the whole queue. Collection loaders parse into a temporary list that enters the map only
 * if the entire buffer was consumed without failure. Map entries carry the id of their collection,
 * which is how unloading finds them. The filter in tempAnimationsToLoad is shared state: it is set
 * before a collection read and used and cleared when the read is answered.
 */
#include <Kelvane/Animation/CurveManager.h>

#include <algorithm>
#include <cstdint>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/IO/BinaryReader.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Animation/LinearCurve.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    CurveManager* CurveManager::_instance = nullptr;
    // Holds the last number handed out, so the first collection gets id 1. Id 0 marks curves
    // loaded from a file of their own, which unloading a collection must not remove.
    int CurveManager::sCollectionIDCounter = 0;
    // Placed in a caller's destination while its file is being read, so the pointer can be used
    // before the answer arrives.
    SharedPtr<Curve> CurveManager::EmptyCurve(new LinearCurve());
    SharedPtr<Curve> CurveManager::OneCurve(new LinearCurve(1.0f));
    // The set of names the two-argument loadCurveCollection filters by. It has to be filled before
    // that call, and is empty again once a collection read has been answered.
    std::set<std::string> CurveManager::tempAnimationsToLoad;

    namespace
    {
        // Skeletal collections take every entry's positions from this record.
        const unsigned char SKELETAL_POSITION_RECORD_ID = 3;
        // Carries the name a read was requested under to its answer.
        const char* const REQUEST_NAME_KEY = "curve_request_name";

        // Both kinds of read attach the name as user data. Without it, the path reported by the
        // file manager is used instead.
        std::string requestedName(const FileManager::ReadFileCallbackParameters* params)
        {
            const Property* name = params->userData ? params->userData->getValueForKey(REQUEST_NAME_KEY) : nullptr;
            return name ? name->asString() : params->path;
        }
    }

    // What the entries of a V2 or V3 collection need for decoding. The two plain records apply to
    // every entry, unless the skeletal flag is set; then each entry picks from skeletalRecords by
    // id.
    struct CurveManager::EntryFormat
    {
        unsigned flags = 0;
        CompressionRecord valueRecord = {0.0f, 0.0f};
        CompressionRecord positionRecord = {0.0f, 0.0f};
        std::map<unsigned char, CompressionRecord> skeletalRecords;
    };

    CurveManager* CurveManager::getManager()
    {
        if (!_instance)
            _instance = new CurveManager();
        return _instance;
    }

    // The file manager pointer is fetched once, when the manager is first created, and used for
    // every later read.
    CurveManager::CurveManager() : mFileManager(FileManager::getInstancePtr()) {}

    // A known curve is delivered before this returns. Otherwise the destination pointer is stored
    // and written to when the file is answered, so it must stay valid until then. Both destination
    // and callback may be null.
    void CurveManager::getCurve(SharedPtr<Curve>* destination, const std::string& name, SharedPtr<Callback> callback)
    {
        std::map<std::string, CurveMapEntry>::iterator known = mCurveMap.find(name);
        if (known != mCurveMap.end())
        {
            SharedPtr<Curve> curve = known->second.mCurve;
            if (destination)
                *destination = curve;
            if (callback)
            {
                CurveLoadedCallbackParameters params = {name, curve, 1};
                callback->invoke(&params);
            }
            return;
        }

        // Has to be looked up before the insert below; afterwards the count would never be 0 and
        // no read would ever start.
        bool alreadyWaiting = mWaitingCurveRequests.count(name) != 0;
        PtrCurvePtrCallback waiting = {destination, callback};
        mWaitingCurveRequests.insert(std::make_pair(name, waiting));
        // Set before the read starts, so that an answer arriving from within readFile is not
        // overwritten by the placeholder.
        if (destination)
            *destination = EmptyCurve;
        if (alreadyWaiting)
            return;
        // The reader may normalise the path it reports; the answer finds its requests by this key.
        PropertyList request;
        request.setValueForKey(REQUEST_NAME_KEY, Property(name));
        mFileManager->readFile(name, CreateMemberCallbackPtr(*this, &CurveManager::_initCurveFileLoaded), request,
                               FileManager::PP_ExactName);
    }

    // Answers every request waiting for one curve file. On failure the destinations receive a null
    // pointer in place of EmptyCurve, and the callbacks get the null curve together with the
    // read's result.
    void CurveManager::_initCurveFileLoaded(void* rawParams)
    {
        FileManager::ReadFileCallbackParameters* params =
            static_cast<FileManager::ReadFileCallbackParameters*>(rawParams);
        std::string name = requestedName(params);

        SharedPtr<Curve> curve;
        if (params->result == FileManager::RC_Success)
        {
            // The name may have entered the map while the read was under way, for instance from a
            // collection. That curve is then shared and the buffer is not parsed.
            std::map<std::string, CurveMapEntry>::iterator known = mCurveMap.find(name);
            if (known != mCurveMap.end())
                curve = known->second.mCurve;
            else
                curve = SharedPtr<Curve>(Curve::loadFromXmlBuffer(params->buffer, params->length, 0.0f));
            if (!curve)
                Logger::printf("Kelvane", Logger::WARN, "CurveManager: '%s' holds no curve\n", name.c_str());
        }
        else
            Logger::printf("Kelvane", Logger::WARN, "CurveManager: could not read curve file '%s'\n", name.c_str());
        // The buffer belongs to this callback. Clearing the pointer keeps the file manager's
        // parameters from referring to freed memory.
        delete[] params->buffer;
        params->buffer = nullptr;

        // Take the requests out first: a callback may ask for this name again.
        std::vector<PtrCurvePtrCallback> requests;
        std::pair<std::multimap<std::string, PtrCurvePtrCallback>::iterator,
                  std::multimap<std::string, PtrCurvePtrCallback>::iterator>
            range = mWaitingCurveRequests.equal_range(name);
        for (std::multimap<std::string, PtrCurvePtrCallback>::iterator it = range.first; it != range.second; ++it)
            requests.push_back(it->second);
        mWaitingCurveRequests.erase(range.first, range.second);

        for (size_t i = 0; i < requests.size(); ++i)
        {
            if (requests[i].mDestination)
                *requests[i].mDestination = curve;
            // A file that could not be read or held no curve is not remembered: a later request reads it again,
            // so a curve whose file arrives later (a content pack mounted after the first request) is found.
            if (i == 0 && curve)
            {
                // Stored ahead of the first callback, so a getCurve for this name from inside it
                // is served from the map. Doing so once also means a later request in the loop
                // does not put back an entry that a callback has removed.
                CurveMapEntry entry = {curve, 0};
                mCurveMap[name] = entry;
            }
            if (requests[i].mCallback)
            {
                CurveLoadedCallbackParameters loaded = {name, curve, params->result};
                requests[i].mCallback->invoke(&loaded);
            }
        }
    }

    // An empty set of names loads everything. For V1 and V2 the names are matched against the last
    // directory of each curve name, for V3 against group names.
    void CurveManager::loadCurveCollection(const std::string& path, SharedPtr<Callback> callback,
                                           const std::set<std::string>& names)
    {
        if (std::find(mKnownCollectionPaths.begin(), mKnownCollectionPaths.end(), path) !=
                mKnownCollectionPaths.end() &&
            callback)
        {
            CollectionLoadedCallbackParameters params = {path, true};
            callback->invoke(&params);
            return;
        }
        // A path already being read just adds its callback to the queue; the names given with such
        // a call are not used, as the filter was set by the call that started the read.
        bool alreadyWaiting = mWaitingCollectionRequests.count(path) != 0;
        mWaitingCollectionRequests.insert(std::make_pair(path, callback));
        if (alreadyWaiting)
            return;
        // Copy first: the two-argument form passes tempAnimationsToLoad itself.
        std::set<std::string> filter(names);
        tempAnimationsToLoad.swap(filter);
        PropertyList request;
        request.setValueForKey(REQUEST_NAME_KEY, Property(path));
        mFileManager->readFile(path, CreateMemberCallbackPtr(*this, &CurveManager::_initCurveCollectionLoaded),
                               request, FileManager::PP_ExactName);
    }

    void CurveManager::loadCurveCollection(const std::string& path, SharedPtr<Callback> callback)
    {
        loadCurveCollection(path, callback, tempAnimationsToLoad);
    }

    // Picks the loader by the first two words, then reports one success value to every callback
    // waiting for the path. A load that fails adds no curves to the map.
    void CurveManager::_initCurveCollectionLoaded(void* rawParams)
    {
        FileManager::ReadFileCallbackParameters* params =
            static_cast<FileManager::ReadFileCallbackParameters*>(rawParams);
        std::string path = requestedName(params);

        bool success = false;
        if (params->result == FileManager::RC_Success && params->buffer)
        {
            // Unsigned arithmetic: the count may wrap, and 0 is never an id.
            unsigned id = static_cast<unsigned>(sCollectionIDCounter) + 1u;
            if (id == 0)
                id = 1;
            sCollectionIDCounter = static_cast<int>(static_cast<unsigned>(sCollectionIDCounter) + 1u);

            // This reader just peeks at the header. Each loader starts its own at the beginning of
            // the buffer and steps over the same words again.
            BasicBinaryReader header(params->buffer, params->length);
            uint32_t magic = header.readU32();
            uint32_t version = header.readU32();
            // In V1 the second word is the curve count, so it is not compared as a version here. A
            // V1 buffer too short to hold it is refused by the loader itself.
            if (magic == COLLECTION_MAGIC_V1)
                success = _loadV1Collection(path, params->buffer, params->length, tempAnimationsToLoad, id);
            else if (magic == COLLECTION_MAGIC && !header.hasFailed() && version == 2)
                success = _loadV2Collection(path, params->buffer, params->length, tempAnimationsToLoad, id);
            else if (magic == COLLECTION_MAGIC && !header.hasFailed() && version == 3)
                success = _loadV3Collection(path, params->buffer, params->length, tempAnimationsToLoad, id);
            else
                Logger::printf("Kelvane", Logger::ERROR, "CurveManager: '%s' is not a curve collection I can read\n",
                               path.c_str());
        }
        else
            Logger::printf("Kelvane", Logger::ERROR, "CurveManager: could not read curve collection '%s'\n",
                           path.c_str());
        // Cleared before the callbacks run, so a callback that starts another collection load
        // keeps the filter it sets.
        tempAnimationsToLoad.clear();
        delete[] params->buffer;
        params->buffer = nullptr;

        std::vector<SharedPtr<Callback>> callbacks;
        std::pair<std::multimap<std::string, SharedPtr<Callback>>::iterator,
                  std::multimap<std::string, SharedPtr<Callback>>::iterator>
            range = mWaitingCollectionRequests.equal_range(path);
        for (std::multimap<std::string, SharedPtr<Callback>>::iterator it = range.first; it != range.second; ++it)
            callbacks.push_back(it->second);
        // Removed before any callback is invoked: a callback asking for the same path then queues
        // a new request and starts a new read, instead of joining one that has ended.
        mWaitingCollectionRequests.erase(range.first, range.second);
        for (const SharedPtr<Callback>& callback : callbacks)
        {
            if (callback)
            {
                CollectionLoadedCallbackParameters loaded = {path, success};
                callback->invoke(&loaded);
            }
        }
    }

    // Drops the map entries of the first loaded collection with this path; nothing happens when
    // there is none. Curves still held through a SharedPtr elsewhere live on.
    void CurveManager::unloadCurveCollection(const std::string& path)
    {
        for (std::vector<CurveCollection>::iterator collection = mCollections.begin();
             collection != mCollections.end(); ++collection)
        {
            // Loaders record a collection before parsing it, so a failed load leaves a record with
            // mLoaded false, which is passed over here.
            if (collection->mPath != path || !collection->mLoaded)
                continue;
            unsigned id = collection->mCollectionID;
            for (std::map<std::string, CurveMapEntry>::iterator it = mCurveMap.begin(); it != mCurveMap.end();)
            {
                // Compares ids, not names. If collections 1 and 2 both define a curve, the entry
                // carries the id of the one stored last, say 2, and unloading 1 leaves it in
                // place.
                if (it->second.mCollectionID == id)
                    it = mCurveMap.erase(it);
                else
                    ++it;
            }
            // Erasing invalidates the loop's iterator, so the function has to return right after.
            mCollections.erase(collection);
            return;
        }
    }

    // Tells whether the filter lets a curve through. "hero/run/arm" is looked up as "run",
    // "run/arm" also as "run", and a bare "arm" as "arm".
    bool CurveManager::_shouldLoadCurve(const std::set<std::string>& names, const std::string& curveName)
    {
        if (names.empty())
            return true;
        // The directory part: before the last "/", or the whole name when it has none.
        std::string::size_type slash = curveName.rfind('/');
        std::string directory = slash == std::string::npos ? curveName : curveName.substr(0, slash);
        std::string::size_type inner = directory.rfind('/');
        std::string last = inner == std::string::npos ? directory : directory.substr(inner + 1);
        return names.count(last) != 0;
    }

    // Returns false in every case, so a loader can log and give up in a single return statement.
    bool CurveManager::_failCollection(const std::string& path, const BasicBinaryReader& reader)
    {
        Logger::printf("Kelvane", Logger::ERROR,
                       "CurveManager: curve collection '%s' is truncated or malformed (at byte %lu of %lu)\n",
                       path.c_str(), static_cast<unsigned long>(reader.getOffset()),
                       static_cast<unsigned long>(reader.getSize()));
        return false;
    }

    // The common last step of the loaders, and the only place where parsed curves reach the map.
    // The caller must have pushed its record onto mCollections, since the last one there is marked
    // as loaded.
    bool CurveManager::_finishCollection(const std::string& path, BasicBinaryReader& reader, ParsedCurves& parsed,
                                         unsigned collectionID)
    {
        // Bytes left over count as an error just like running out of them. The parsed curves are
        // then released along with the caller's list.
        if (reader.hasFailed() || !reader.isAtEnd())
            return _failCollection(path, reader);
        for (ParsedCurves::value_type& named : parsed)
        {
            CurveMapEntry entry = {named.second, collectionID};
            // Replaces an entry of the same name, so among duplicates the last one wins, within a
            // collection as well as across collections.
            mCurveMap[named.first] = entry;
        }
        mCollections.back().mLoaded = true;
        return true;
    }

    // Reads the flags and the ranges that follow them. V3 has one more word between the two, which
    // trailingWord steps over.
    bool CurveManager::_readEntryFormat(const std::string& path, BasicBinaryReader& reader, EntryFormat& format,
                                        bool trailingWord)
    {
        format.flags = reader.readU32() & ALL_CURVE_COLLECTION_FLAGS;
        if (trailingWord)
            reader.readU32(); // not read
        if (reader.hasFailed())
            return _failCollection(path, reader);
        // A duplicate record id returns false without failing the reader and has been logged
        // already; just a failed reader still needs its message.
        if (!_readCompressionHeader(reader, format))
            return reader.hasFailed() ? _failCollection(path, reader) : false;
        return true;
    }

    // Mirrors _writeCompressionHeader. Without the skeletal flag and either compression flag there
    // is nothing to read, and the records stay at {0, 0}.
    bool CurveManager::_readCompressionHeader(BasicBinaryReader& reader, EntryFormat& format)
    {
        if (format.flags & CCF_Skeletal_Animation_Collection)
        {
            uint32_t count = reader.readU32();
            // A record is 9 bytes: the id and two 4-byte floats. With 20 bytes left, 20 / 9 = 2,
            // so a count of 3 is refused before the loop. Dividing, rather than multiplying the
            // count, cannot overflow.
            if (reader.hasFailed() || count > reader.getRemaining() / 9)
            {
                reader.fail();
                return false;
            }
            for (uint32_t i = 0; i < count; ++i)
            {
                unsigned char id = reader.readU8();
                CompressionRecord record;
                record.min = reader.readF32();
                record.max = reader.readF32();
                // insert leaves an existing id untouched and reports it through second, which is
                // how a duplicate is noticed.
                if (!format.skeletalRecords.insert(std::make_pair(id, record)).second)
                {
                    Logger::printf("Kelvane", Logger::ERROR, "ERROR: Two compression records have the same id: [%d]\n",
                                   static_cast<int>(id));
                    return false;
                }
            }
        }
        else if (format.flags & (CCF_1_Byte_Compression | CCF_2_Byte_Compression))
        {
            format.valueRecord.min = reader.readF32();
            format.valueRecord.max = reader.readF32();
            format.positionRecord.min = reader.readF32();
            format.positionRecord.max = reader.readF32();
        }
        return !reader.hasFailed();
    }

    // Decodes one entry shared by V2 and V3. On success the caller owns the curve; on failure it
    // is null. Outside skeletal collections the selector is read but plays no part.
    bool CurveManager::_readV2Entry(BasicBinaryReader& reader, const EntryFormat& format, std::string& name,
                                    Curve*& curve)
    {
        curve = nullptr;
        name = reader.readString();
        unsigned type = reader.readU8();
        unsigned selector = reader.readU8();
        if (reader.hasFailed())
            return false;
        CompressionRecord valueRecord = format.valueRecord;
        CompressionRecord positionRecord = format.positionRecord;
        if (format.flags & CCF_Skeletal_Animation_Collection)
        {
            // Selectors 1 to 3 map to records 0 to 2. Without this check 0 would wrap round to id
            // 255, and 4 would pick the record meant for positions.
            if (selector < 1 || selector > 3)
            {
                reader.fail();
                return false;
            }
            const CompressionRecord none = {0.0f, 0.0f};
            std::map<unsigned char, CompressionRecord>::const_iterator value =
                format.skeletalRecords.find(static_cast<unsigned char>(selector - 1));
            std::map<unsigned char, CompressionRecord>::const_iterator position =
                format.skeletalRecords.find(SKELETAL_POSITION_RECORD_ID);
            valueRecord = value != format.skeletalRecords.end() ? value->second : none;
            positionRecord = position != format.skeletalRecords.end() ? position->second : none;
        }
        curve = createCurveForTypeFromBuffer(type, reader, format.flags, positionRecord, valueRecord);
        return curve != nullptr;
    }

    // Reads count entries and keeps those the filter accepts. An overstated count does no more
    // than end the loop at the first entry that cannot be read.
    void CurveManager::_readV2Entries(BasicBinaryReader& reader, const EntryFormat& format, uint32_t count,
                                      const std::string& prefix, const std::set<std::string>& names,
                                      ParsedCurves& parsed)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            std::string name;
            Curve* curve = nullptr;
            if (!_readV2Entry(reader, format, name, curve))
            {
                // A curve may be refused although its bytes were all there. Failing the reader
                // makes sure _finishCollection rejects the collection in that case too.
                reader.fail();
                return;
            }
            // The filter sees the bare name, without the prefix. Entries carry no size to skip by,
            // so an unwanted curve has to be decoded and then deleted.
            if (_shouldLoadCurve(names, name))
                parsed.push_back(std::make_pair(prefix + name, SharedPtr<Curve>(curve)));
            else
                delete curve;
        }
    }

    bool CurveManager::_loadV1Collection(const std::string& path, char* data, unsigned long numBytes,
                                         const std::set<std::string>& names, unsigned collectionID)
    {
        // Recorded as not loaded; _finishCollection turns that to true once parsing has succeeded.
        CurveCollection collection = {path, collectionID, false};
        mCollections.push_back(collection);

        BasicBinaryReader reader(data, numBytes);
        reader.readU32(); // magic
        uint32_t count = reader.readU32();
        ParsedCurves parsed;
        for (uint32_t i = 0; i < count && !reader.hasFailed(); ++i)
        {
            std::string name = reader.readString();
            unsigned type = reader.readU32();
            if (reader.hasFailed())
                break;
            Curve* curve = createCurveForTypeFromBuffer(type, reader, 0, CompressionRecord{0.0f, 0.0f},
                                                        CompressionRecord{0.0f, 0.0f});
            if (!curve)
                break;
            if (_shouldLoadCurve(names, name))
                parsed.push_back(std::make_pair(name, SharedPtr<Curve>(curve)));
            else
                delete curve;
        }
        return _finishCollection(path, reader, parsed, collectionID);
    }

    bool CurveManager::_loadV2Collection(const std::string& path, char* data, unsigned long numBytes,
                                         const std::set<std::string>& names, unsigned collectionID)
    {
        CurveCollection collection = {path, collectionID, false};
        mCollections.push_back(collection);

        BasicBinaryReader reader(data, numBytes);
        reader.readU32(); // magic
        reader.readU32(); // version
        // Not checked here: a failure in any of these reads is caught by the test after the flags
        // in _readEntryFormat.
        uint32_t count = reader.readU32();
        EntryFormat format;
        if (!_readEntryFormat(path, reader, format, false))
            return false;

        ParsedCurves parsed;
        _readV2Entries(reader, format, count, std::string(), names, parsed);
        return _finishCollection(path, reader, parsed, collectionID);
    }

    // Walks the group tree without recursion. Groups arrive parent first, each followed by its
    // curves and then its children, so a stack of open groups is enough to rebuild the full curve
    // names.
    bool CurveManager::_loadV3Collection(const std::string& path, char* data, unsigned long numBytes,
                                         const std::set<std::string>& names, unsigned collectionID)
    {
        CurveCollection collection = {path, collectionID, false};
        mCollections.push_back(collection);

        BasicBinaryReader reader(data, numBytes);
        reader.readU32(); // magic
        reader.readU32(); // version
        reader.readU32(); // not read
        EntryFormat format;
        if (!_readEntryFormat(path, reader, format, true))
            return false;

        // A group on the path from the root to the current one; childrenToCome counts its direct
        // children whose headers have not been read yet.
        struct OpenGroup
        {
            std::string name;
            uint32_t childrenToCome;
        };
        std::vector<OpenGroup> open;
        // Starts at 1 for the root. Each group takes one off and, if it is opened, adds its
        // children. A root with children A and B, where A has one child, runs 1, 2, 2, 1, 0. The
        // wide type keeps sums of 32-bit counts from wrapping.
        unsigned long long groupsToRead = 1;
        ParsedCurves parsed;
        while (groupsToRead > 0 && !reader.hasFailed())
        {
            size_t groupStart = reader.getOffset();
            std::string groupName = reader.readString();
            uint32_t groupSize = reader.readU32();
            uint32_t curveCount = reader.readU32();
            uint32_t childCount = reader.readU32();
            if (reader.hasFailed())
                break;

            // Groups with no children left are finished and must go first, so that the top of the
            // stack is the new group's parent. After A's only child, both that child and A are
            // popped before B is charged to the root.
            while (!open.empty() && open.back().childrenToCome == 0)
                open.pop_back();
            // Done ahead of the filter, since a group that is skipped still uses up one of its
            // parent's children.
            if (!open.empty())
                --open.back().childrenToCome;
            --groupsToRead;

            // A group without curves is opened whatever its name, as a descendant may match. One
            // with curves and an unlisted name is dropped along with everything below it, even
            // descendants whose names are listed.
            if (curveCount > 0 && !names.empty() && names.count(groupName) == 0)
            {
                // Stepped over whole, descendants included; the size must at least cover its own header.
                if (groupSize < reader.getOffset() - groupStart || !reader.seek(groupStart + groupSize))
                    reader.fail();
                // The group is neither pushed nor are its children added to groupsToRead, because
                // the seek has passed them already.
                continue;
            }

            OpenGroup group = {groupName, childCount};
            open.push_back(group);
            groupsToRead += childCount;
            // Every open level adds its name and a slash: curve "arm" in group "run" under root
            // "hero" is stored as "hero/run/arm".
            std::string prefix;
            for (const OpenGroup& level : open)
                prefix += level.name + "/";

            // The group filter has already chosen: every curve of a group that is read is kept.
            _readV2Entries(reader, format, curveCount, prefix, std::set<std::string>(), parsed);
        }
        return _finishCollection(path, reader, parsed, collectionID);
    }
}
