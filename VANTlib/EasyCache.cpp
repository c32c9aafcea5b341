/*
 * Answers URL requests from two stores, a list in memory and a folder holding one property-list
 * file per key, both addressed by the MD5 text that keyForRequest derives. New responses go to
 * memory only; eviction or a flush writes them to the folder, and a disk hit copies the entry back
 * into memory. Key and storing time travel in each entry's userInfo, so lookup and ageing depend
 * on that stamp. Code that needs both locks takes the memory lock first, and both are recursive
 * because locked methods call each other.
 */
#include <VANTlib/EasyCache.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

#include <plist/plist.h>

#include <Kelvane/Core/Logger.h>
#include <VANTlib/DateFormatterUtil.h>
#include <VANTlib/EasyHTTPURLResponse.h>
#include <VANTlib/FileBytes.h>
#include <VANTlib/MD5Text.h>
#include <VANTlib/PropertyListText.h>

namespace VANT
{
    // These two names are written into disk entries along with the rest of userInfo, so changing
    // either one leaves entries already on disk without a recognised key or time.
    const char* const kEasyCacheKey = "___EASYCACHEKEY";
    const char* const kEasyCacheTimeKey = "___EASYCACHEKEYTIME";
    const char* const kURLCacheDir = "easycache";

    namespace
    {
        const char* const kChannel = "VANT";
        const char* const kHTTPDateFormat = "EEE, dd MMM yyyy HH:mm:ss zzz";
        // A disk entry is our own file, but a damaged one must not make us allocate without bound.
        const std::size_t kLargestDiskEntry = 64u * 1024 * 1024;

        bool readString(plist_t root, const char* key, std::string& out)
        {
            return propertyListString(plist_dict_get_item(root, key), out);
        }

        using Kelvane::Logger;

        double systemNow() { return static_cast<double>(std::time(nullptr)); }

        // Keeps milliseconds, so 1234.5 becomes "1234.500"; _entryTime turns the text back into a
        // number with strtod.
        std::string timeText(double seconds)
        {
            char text[32];
            std::snprintf(text, sizeof(text), "%.3f", seconds);
            return text;
        }


        struct DiskFile
        {
            std::string path;
            std::uint64_t size;
            // Holds the file's modification time, so writing an entry again under the same key
            // makes it the newest for disk eviction.
            long long createdAt;
        };

        // The regular files of `folder`; false when it cannot be listed.
        bool listFolder(const std::string& folder, std::vector<DiskFile>& files, bool logAttributeErrors)
        {
            DIR* dir = ::opendir(folder.c_str());
            if (dir == nullptr)
                return false;
            while (const dirent* entry = ::readdir(dir))
            {
                // Skips "." and ".." along with every other dot name, so such files are neither
                // counted nor deleted by the methods that use this list.
                if (entry->d_name[0] == '.')
                    continue;
                // No separator is added here: `folder` must already end in a slash, which the
                // constructor ensures for a non-empty cacheDir.
                const std::string path = folder + entry->d_name;
                struct stat info;
                if (::stat(path.c_str(), &info) != 0)
                {
                    if (logAttributeErrors)
                        Logger::printf(kChannel, Logger::ERROR, "Could not get file attributes for %s: %s\n",
                                       path.c_str(), std::strerror(errno));
                    // One unreadable file is left out of the list without failing the listing as a
                    // whole.
                    continue;
                }
                if (S_ISREG(info.st_mode))
                    files.push_back(DiskFile{path, static_cast<std::uint32_t>(info.st_size),
                                             static_cast<long long>(info.st_mtime)});
            }
            ::closedir(dir);
            return true;
        }

        // Reads back the 32-bit form encodeResponse writes. A length of -1 is stored as
        // 4294967295, and the two casts turn that into -1 again. A missing key or a node of
        // another type gives false and leaves `out` alone.
        bool readInteger(plist_t root, const char* key, std::int64_t& out)
        {
            plist_t node = plist_dict_get_item(root, key);
            if (node == nullptr || plist_get_node_type(node) != PLIST_UINT)
                return false;
            std::uint64_t value = 0;
            plist_get_uint_val(node, &value);
            out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
            return true;
        }


    }

    // A capacity of 0 is ignored by the setters, so the field keeps its initial 0 and the store
    // methods then refuse every entry for that store.
    EasyCache::EasyCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, const std::string& diskPath)
        : cacheDir(diskPath), mNow(&systemNow)
    {
        // Paths are built as cacheDir + key, so without the slash the files would land beside the
        // folder under a joined name.
        if (!cacheDir.empty() && cacheDir.back() != '/')
            cacheDir += '/';
        setMemoryCapacity(memoryCapacity);
        setDiskCapacity(diskCapacity);
    }

    EasyCache::~EasyCache()
    {
        if (mAutoFlushToDisk)
            flushCacheToDisk();
    }

    std::string EasyCache::initCache(const std::string& cachesFolder)
    {
        // The flag is shared by all calls, so only the first call creates directories; a later
        // call with another folder just gets its path back.
        static std::once_flag made;
        const std::string folder = cachesFolder + "/" + kURLCacheDir + "/";
        std::call_once(made, [&folder] {
            // Creates each parent in turn, because mkdir makes one level only. For "/a/b" the
            // calls are "/a", "/a/b", "/a/b/easycache" and then the same path with its final
            // slash. Results are ignored, since existing levels simply fail. Starting at 1 avoids
            // an empty name for the leading slash.
            for (std::size_t i = 1; i <= folder.size(); ++i)
            {
                if (i == folder.size() || folder[i] == '/')
                    ::mkdir(folder.substr(0, i).c_str(), 0755);
            }
        });
        return folder;
    }

    // Joins the parts with dashes and hashes the result, for example MD5 of "<url>-GET-Accept-<MD5
    // of the value>", followed by the MD5 of the body when there is one. The result doubles as the
    // file name on disk, so altering this recipe makes existing entries unreachable.
    std::string EasyCache::keyForRequest(const URLRequest& request)
    {
        std::string text = request.url + "-" + request.method;
        // std::map keeps the names in ascending order of their bytes.
        for (const auto& header : request.headers)
        {
            // A request that revalidates an entry carries the conditional headers while the
            // original one did not; leaving them out lets both reach the same entry.
            if (header.first == "If-None-Match" || header.first == "If-Modified-Since" ||
                header.first == "Accept-Encoding")
                continue;
            text += "-" + header.first + "-" + StringAsMD5(header.second);
        }
        if (!request.body.empty())
            text += "-" + DataAsMD5(request.body);
        return StringAsMD5(text);
    }

    // ---- the cache interface ----

    void EasyCache::storeCachedResponse(const CachedURLResponse& response, const URLRequest& request)
    {
        if (!mAdvertisingHost.empty() && hostOfURL(request.url) == mAdvertisingHost)
            return;
        CachedURLResponse stamped = response;
        // A response that already carries a key, such as one handed out by this cache, keeps its
        // old key and time. Storing it again therefore does not make it fresh; touchRequest does
        // that.
        if (stamped.userInfo.count(kEasyCacheKey) == 0)
        {
            stamped.userInfo[kEasyCacheKey] = keyForRequest(request);
            stamped.userInfo[kEasyCacheTimeKey] = timeText(mNow());
        }
        if (stamped.storagePolicy == URLCacheStorageNotAllowed)
            return;
        // Nothing is written to disk here unless making room in memory pushes older entries out.
        storeResponseForKeyInMemory(stamped, stamped.userInfo[kEasyCacheKey]);
    }

    // Tries memory, then disk, and counts every lookup once in the totals. A disk hit counts as a
    // memory miss, a file hit and a total hit; a complete miss counts once in each of the three
    // miss counters.
    std::shared_ptr<CachedURLResponse> EasyCache::cachedResponseForRequestIgnoringTimeout(const URLRequest& request)
    {
        const std::string key = keyForRequest(request);
        if (std::shared_ptr<CachedURLResponse> found = responseFromMemoryCacheForKey(key))
        {
            ++stats[MemoryHits];
            ++stats[TotalHits];
            return found;
        }
        ++stats[MemoryMisses];
        std::shared_ptr<CachedURLResponse> fromDisk = responseFromDiskCacheForKey(key);
        if (!fromDisk)
        {
            ++stats[FileMisses];
            ++stats[TotalMisses];
            return nullptr;
        }
        // Promotes the entry so that the next lookup finds it in memory. The file stays in place,
        // and a body too large for the memory store is still returned to the caller.
        storeResponseForKeyInMemory(*fromDisk, key);
        ++stats[FileHits];
        ++stats[TotalHits];
        return fromDisk;
    }

    std::shared_ptr<CachedURLResponse> EasyCache::cachedResponseForRequest(const URLRequest& request)
    {
        std::shared_ptr<CachedURLResponse> found = cachedResponseForRequestIgnoringTimeout(request);
        if (!found)
            return nullptr;
        const double storedAt = _entryTime(*found);
        // The limit itself is still fresh: with 300 seconds, an entry stored at 1000 is served at
        // 1300 and refused at 1301. An entry of unknown age (NaN) never expires here.
        if (!std::isnan(storedAt) && mNow() - storedAt > cacheTimeout)
        {
            // The inner lookup has already counted a hit, so the totals are corrected, while the
            // memory or file hit stands because the entry was found. The stale entry stays stored,
            // so touchRequest can still confirm it.
            --stats[TotalHits];
            ++stats[TotalMisses];
            return nullptr;
        }
        return found;
    }

    void EasyCache::removeCachedResponseForRequest(const URLRequest& request)
    {
        const std::string key = keyForRequest(request);
        {
            std::lock_guard<std::recursive_mutex> guard(mMemoryLock);
            // Walks the whole list without stopping at the first match; erase returns the next
            // position, so the iterator stays valid.
            for (auto it = memoryResponses.begin(); it != memoryResponses.end();)
            {
                if (it->userInfo[kEasyCacheKey] == key)
                {
                    it = memoryResponses.erase(it);
                    ++stats[MemoryDeletions];
                }
                else
                    ++it;
            }
        }
        const std::string path = cacheDir + key;
        struct stat info;
        // Having no file is the normal case for an entry that was never evicted or flushed, so it
        // ends quietly here and only a failed deletion is logged.
        if (::stat(path.c_str(), &info) != 0)
            return;
        if (std::remove(path.c_str()) == 0)
            ++stats[FileDeletions];
        else
            Logger::printf(kChannel, Logger::ERROR, "Cannot remove old cache item %s\n", path.c_str());
    }

    void EasyCache::removeAllCachedResponses()
    {
        {
            // The inner scope releases the memory lock before the disk lock is taken, so lookups
            // in memory are not held up while files are deleted.
            std::lock_guard<std::recursive_mutex> guard(mMemoryLock);
            stats[MemoryDeletions] += static_cast<std::int64_t>(memoryResponses.size());
            memoryResponses.clear();
        }
        std::lock_guard<std::recursive_mutex> guard(mDiskLock);
        std::vector<DiskFile> files;
        if (!listFolder(cacheDir, files, false))
        {
            Logger::printf(kChannel, Logger::ERROR, "Could not get directory contents %s\n", cacheDir.c_str());
            return;
        }
        for (const DiskFile& file : files)
        {
            if (std::remove(file.path.c_str()) == 0)
                ++stats[FileDeletions];
            else
                Logger::printf(kChannel, Logger::ERROR, "Could not delete file %s\n", file.path.c_str());
        }
    }

    // Goes through the ordinary lookup, so it also counts as a hit or a miss and can bring a disk
    // entry into memory.
    void EasyCache::touchRequest(const URLRequest& request)
    {
        std::shared_ptr<CachedURLResponse> found = cachedResponseForRequestIgnoringTimeout(request);
        if (!found)
            return;
        found->userInfo[kEasyCacheTimeKey] = timeText(mNow());
        // The lookup returned a separate copy, so the new time counts only once it is stored back.
        // The file on disk keeps its old time until this entry is written out again.
        storeResponseForKeyInMemory(*found, _stampedKey(*found));
    }

    // This is a full lookup, so asking changes the counters and may load the entry into memory.
    bool EasyCache::isAddressCached(const std::string& url)
    {
        URLRequest request;
        request.url = url;
        return cachedResponseForRequestIgnoringTimeout(request) != nullptr;
    }

    // ---- capacities ----

    void EasyCache::setMemoryCapacity(std::uint64_t bytes)
    {
        if (bytes == 0)
            return;
        // During construction memoryCacheSize is still 0, so this branch is not taken before there
        // is anything to evict.
        if (bytes < memoryCacheSize)
        {
            if (mAutoFlushToDisk)
                flushCacheToDisk();
            else
                _dropOldestInMemory(memoryCacheSize - bytes);
        }
        memoryCacheSize = bytes;
    }

    void EasyCache::setDiskCapacity(std::uint64_t bytes)
    {
        if (bytes == 0)
            return;
        const std::uint64_t previous = diskCacheSize;
        diskCacheSize = bytes;
        if (bytes < previous)
            clearDiskCacheForSize(previous - bytes);
    }

    // Counts body bytes only; headers, userInfo and list overhead are not part of the limit.
    std::uint64_t EasyCache::currentMemoryUsage()
    {
        std::lock_guard<std::recursive_mutex> guard(mMemoryLock);
        std::uint64_t total = 0;
        for (const CachedURLResponse& entry : memoryResponses)
            total += entry.data.size();
        return total;
    }

    std::uint64_t EasyCache::currentDiskUsage()
    {
        std::lock_guard<std::recursive_mutex> guard(mDiskLock);
        std::vector<DiskFile> files;
        if (!listFolder(cacheDir, files, true))
        {
            Logger::printf(kChannel, Logger::ERROR, "Could not get directory contents: %s\n", cacheDir.c_str());
            // The largest value makes canFitInDisk answer no for any smaller capacity, so an
            // unreadable folder is not mistaken for an empty one.
            return UINT64_MAX;
        }
        std::uint64_t total = 0;
        for (const DiskFile& file : files)
            total += file.size;
        return total;
    }

    bool EasyCache::canFitInMemory(std::uint64_t bytes)
    {
        const std::uint64_t used = currentMemoryUsage();
        // Testing `used` first keeps the unsigned subtraction from wrapping, and subtracting
        // avoids an overflow in used + bytes. With capacity 100 and 70 used, 30 fits and 31 does
        // not; with 120 used nothing fits.
        return memoryCacheSize >= used && memoryCacheSize - used >= bytes;
    }

    bool EasyCache::canFitInDisk(std::uint64_t bytes)
    {
        const std::uint64_t used = currentDiskUsage();
        return diskCacheSize >= used && diskCacheSize - used >= bytes;
    }

    // ---- eviction ----

    void EasyCache::clearMemoryCacheForSize(std::uint64_t bytes, std::list<CachedURLResponse>& evicted)
    {
        std::lock_guard<std::recursive_mutex> guard(mMemoryLock);
        std::uint64_t collected = 0;
        auto end = memoryResponses.begin();
        while (end != memoryResponses.end() && collected < bytes)
        {
            collected += end->data.size();
            ++end;
        }
        if (collected < bytes)
            return;
        // The distance must be taken before the splice, which moves these nodes to the other list
        // and so changes where memoryResponses begins.
        const std::size_t count = static_cast<std::size_t>(std::distance(memoryResponses.begin(), end));
        evicted.splice(evicted.end(), memoryResponses, memoryResponses.begin(), end);
        stats[MemoryDeletions] += static_cast<std::int64_t>(count);
    }

    // Picks files in the manner of clearMemoryCacheForSize, oldest modification time first, and
    // deletes nothing when the folder holds less than `bytes`.
    bool EasyCache::clearDiskCacheForSize(std::uint64_t bytes)
    {
        if (diskCacheSize < bytes)
            return false;
        std::lock_guard<std::recursive_mutex> guard(mDiskLock);
        std::vector<DiskFile> files;
        if (!listFolder(cacheDir, files, false))
        {
            Logger::printf(kChannel, Logger::ERROR, "Could not get directory contents: %s\n", cacheDir.c_str());
            return false;
        }
        // Times are in whole seconds, so ties are likely; the stable sort leaves tied files in
        // listing order.
        std::stable_sort(files.begin(), files.end(),
                         [](const DiskFile& a, const DiskFile& b) { return a.createdAt < b.createdAt; });
        std::uint64_t collected = 0;
        std::size_t count = 0;
        while (count < files.size() && collected < bytes)
            collected += files[count++].size;
        if (collected < bytes)
            return false;
        bool allDeleted = true;
        for (std::size_t i = 0; i < count; ++i)
        {
            if (std::remove(files[i].path.c_str()) == 0)
                ++stats[FileDeletions];
            else
            {
                Logger::printf(kChannel, Logger::ERROR, "Could not delete item %s\n", files[i].path.c_str());
                // A failed deletion does not stop the rest; it only turns the result to false.
                allDeleted = false;
            }
        }
        return allDeleted;
    }

    // The evicted entries die with the local list, unlike in storeResponseForKeyInMemory, which
    // writes them to disk.
    void EasyCache::_dropOldestInMemory(std::uint64_t bytes)
    {
        std::list<CachedURLResponse> dropped;
        clearMemoryCacheForSize(bytes, dropped);
    }

    // ---- the two stores ----

    std::shared_ptr<CachedURLResponse> EasyCache::responseFromMemoryCacheForKey(const std::string& key)
    {
        std::lock_guard<std::recursive_mutex> guard(mMemoryLock);
        for (CachedURLResponse& entry : memoryResponses)
        {
            if (entry.userInfo[kEasyCacheKey] == key)
                return std::make_shared<CachedURLResponse>(entry);
        }
        return nullptr;
    }

    std::shared_ptr<CachedURLResponse> EasyCache::responseFromDiskCacheForKey(const std::string& key)
    {
        const std::string path = cacheDir + key;
        struct stat info;
        if (::stat(path.c_str(), &info) != 0)
            return nullptr;
        std::shared_ptr<CachedURLResponse> entry = std::make_shared<CachedURLResponse>();
        return decodeResponse(path, *entry) ? entry : nullptr;
    }

    // Entries are matched by the key in their userInfo, not by a separate index, so `response`
    // must already carry `key` there or later lookups will not find it.
    void EasyCache::storeResponseForKeyInMemory(const CachedURLResponse& response, const std::string& key)
    {
        const std::uint64_t length = response.data.size();
        // A body as large as the whole capacity is refused too, and an older entry under the same
        // key then stays as it was.
        if (length >= memoryCacheSize)
            return;
        std::lock_guard<std::recursive_mutex> guard(mMemoryLock);
        if (currentMemoryUsage() + length > memoryCacheSize)
        {
            std::list<CachedURLResponse> evicted;
            clearMemoryCacheForSize(length, evicted);
            // Evicted entries move to disk while the memory lock is held. If an older version of
            // this same key is among them, the new one in memory hides it, since lookups try
            // memory first.
            for (CachedURLResponse& entry : evicted)
                storeResponseForKeyInDisk(entry, entry.userInfo[kEasyCacheKey]);
            ++stats[MemoryFlushes];
        }
        for (CachedURLResponse& entry : memoryResponses)
        {
            if (entry.userInfo[kEasyCacheKey] == key)
            {
                // Replacing in place keeps one entry per key and also its position, so a refreshed
                // entry is still evicted by when it first entered the list.
                entry = response;
                return;
            }
        }
        memoryResponses.push_back(response);
    }

    // Encoding happens before the disk lock is taken, which keeps the lock for the folder work.
    // The limits here apply to the encoded size, which includes headers and userInfo, unlike the
    // body count used for memory.
    void EasyCache::storeResponseForKeyInDisk(const CachedURLResponse& response, const std::string& key)
    {
        std::vector<char> encoded;
        if (!encodeResponse(response, encoded) || encoded.size() >= diskCacheSize)
            return;
        std::lock_guard<std::recursive_mutex> guard(mDiskLock);
        // Asks for the full encoded size to be freed, not just the shortfall. The result is not
        // checked, so the write is attempted even when nothing could be deleted.
        if (!canFitInDisk(encoded.size()))
            clearDiskCacheForSize(encoded.size());
        if (!writeFileAtomically(cacheDir + key, encoded.data(), encoded.size()))
            Logger::printf(kChannel, Logger::ERROR, "Could not write cache item %s%s\n", cacheDir.c_str(),
                           key.c_str());
    }

    // The short dictionary keys form the file format that decodeResponse reads, so the two methods
    // must change together.
    bool EasyCache::encodeResponse(const CachedURLResponse& response, std::vector<char>& data)
    {
        const HTTPURLResponse& r = response.response;
        plist_t root = plist_new_dict();
        plist_dict_set_item(root, "D", plist_new_data(response.data.data(), response.data.size()));
        plist_dict_set_item(root, "RU", static_cast<plist_t>(newPropertyListString(r.url)));
        plist_dict_set_item(root, "RM", static_cast<plist_t>(newPropertyListString(r.mimeType)));
        // The cast to 32 bits lets a negative length such as -1 be stored as an unsigned number;
        // readInteger reverses it.
        plist_dict_set_item(root, "RE", plist_new_uint(static_cast<std::uint32_t>(r.expectedContentLength)));
        plist_dict_set_item(root, "RN", static_cast<plist_t>(newPropertyListString(r.textEncodingName)));
        plist_dict_set_item(root, "RH", static_cast<plist_t>(newPropertyListStrings(r.headers)));
        plist_dict_set_item(root, "RS", plist_new_uint(static_cast<std::uint32_t>(r.statusCode)));
        plist_dict_set_item(root, "U", static_cast<plist_t>(newPropertyListStrings(response.userInfo)));
        plist_dict_set_item(root, "S", plist_new_uint(static_cast<std::uint32_t>(response.storagePolicy)));
        char* bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &bytes, &length);
        // The dictionary owns the nodes set into it, so this one call releases them all. The
        // encoded bytes are a separate allocation, freed after the copy below.
        plist_free(root);
        if (bytes == nullptr)
            return false;
        data.assign(bytes, bytes + length);
        free(bytes);
        return true;
    }

    // Every field must be present with the right type, otherwise the entry is refused. On failure
    // `response` may already hold the body or userInfo, so callers must discard it, as
    // responseFromDiskCacheForKey does.
    bool EasyCache::decodeResponse(const std::string& path, CachedURLResponse& response)
    {
        std::string bytes;
        plist_t root = nullptr;
        if (readFileBounded(path, kLargestDiskEntry, bytes))
            root = static_cast<plist_t>(parsePropertyList(bytes.data(), bytes.size()));
        bool ok = root != nullptr && plist_get_node_type(root) == PLIST_DICT;
        std::string url, mime, encoding;
        std::int64_t length = 0, status = 0, policy = 0;
        HeaderFields headers;
        if (ok)
        {
            plist_t body = plist_dict_get_item(root, "D");
            ok = body != nullptr && plist_get_node_type(body) == PLIST_DATA;
            if (ok)
            {
                char* data = nullptr;
                uint64_t dataLength = 0;
                // The library hands over its own allocated copy of the body, which has to be freed
                // here.
                plist_get_data_val(body, &data, &dataLength);
                response.data.assign(data, data + dataLength);
                free(data);
            }
            // The && chain stops at the first bad field. The policy range is checked last, so the
            // cast to the enum further down never sees a number outside it.
            ok = ok && readString(root, "RU", url) && readString(root, "RM", mime) &&
                 readInteger(root, "RE", length) && readString(root, "RN", encoding) &&
                 propertyListStrings(plist_dict_get_item(root, "RH"), headers) &&
                 readInteger(root, "RS", status) &&
                 propertyListStrings(plist_dict_get_item(root, "U"), response.userInfo) &&
                 readInteger(root, "S", policy) && policy >= 0 && policy <= URLCacheStorageNotAllowed;
        }
        if (root != nullptr)
            plist_free(root);
        if (!ok)
        {
            Logger::printf(kChannel, Logger::ERROR, "Cache item %s is not a stored response\n", path.c_str());
            return false;
        }
        response.response = EasyHTTPURLResponse(url, mime, length, encoding, headers, static_cast<long>(status));
        response.storagePolicy = static_cast<URLCacheStoragePolicy>(policy);
        return true;
    }

    // Holds the memory lock throughout, so no entry can be added between writing and clearing.
    // Clearing does not depend on the writes: an entry too large for the disk store is gone
    // afterwards.
    void EasyCache::flushCacheToDisk()
    {
        printStats();
        std::lock_guard<std::recursive_mutex> guard(mMemoryLock);
        for (CachedURLResponse& entry : memoryResponses)
            storeResponseForKeyInDisk(entry, entry.userInfo[kEasyCacheKey]);
        memoryResponses.clear();
    }

    void EasyCache::printStats()
    {
        // The counters are atomics, which cannot be passed to a printf-style call; each is read
        // and narrowed to int to suit %i.
        Logger::printf(kChannel, Logger::INFO,
                       "CACHE: MEMORY(%i hits, %i misses, %i deletions, %i flushes) FILE(%i hits, %i misses, "
                       "%i deletions) TOTAL(%i hits, %i misses)\n",
                       int(stats[MemoryHits]), int(stats[MemoryMisses]), int(stats[MemoryDeletions]),
                       int(stats[MemoryFlushes]), int(stats[FileHits]), int(stats[FileMisses]),
                       int(stats[FileDeletions]), int(stats[TotalHits]), int(stats[TotalMisses]));
    }

    // ---- entry notes ----

    std::string EasyCache::_stampedKey(const CachedURLResponse& response) const
    {
        auto found = response.userInfo.find(kEasyCacheKey);
        return found == response.userInfo.end() ? std::string() : found->second;
    }

    // Prefers the cache's own stamp, then the server's Date header, and gives NaN when neither can
    // be read. A stamp that is not a number reads as 0, the year 1970, so such an entry counts as
    // stale.
    double EasyCache::_entryTime(const CachedURLResponse& response) const
    {
        auto found = response.userInfo.find(kEasyCacheTimeKey);
        if (found != response.userInfo.end())
            return std::strtod(found->second.c_str(), nullptr);
        std::time_t date = 0;
        const std::string header = headerValue(response.response.headers, "Date");
        if (!header.empty() && DateFormatterUtil::sharedFormatter().dateFromString(header, kHTTPDateFormat, date))
            return static_cast<double>(date);
        return NAN;
    }
}
