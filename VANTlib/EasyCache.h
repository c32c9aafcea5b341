#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>

#include <VANTlib/URLTypes.h>

namespace VANT
{
    /// User-info keys of the cache's own entries: the entry's key, and when it was stored or last confirmed
    /// (seconds since 1970, as decimal text).
    extern const char* const kEasyCacheKey;
    extern const char* const kEasyCacheTimeKey;
    /// The folder of the shared disk store inside the user's caches folder.
    extern const char* const kURLCacheDir;

    /// A response cache with a memory store and a disk store of its own, keyed by an MD5 text of the request,
    /// with a freshness limit, size limits with eviction (oldest first) and hit and miss counters. The memory
    /// store and the disk store each have a lock, so download threads and the main thread may share it.
    class EasyCache : public URLCache
    {
    public:
        /// The counters, in the order printStats names them.
        enum Stat
        {
            MemoryHits,
            MemoryMisses,
            FileHits,
            FileMisses,
            TotalHits,
            TotalMisses,
            MemoryFlushes,
            MemoryDeletions,
            FileDeletions,
            StatCount
        };

        /// A cache of the two capacities (bytes) whose disk store is the folder `diskPath`.
        EasyCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, const std::string& diskPath);
        /// Flushes the memory store to disk first when autoFlushToDisk is set.
        ~EasyCache() override;

        /// Makes the shared disk folder (kURLCacheDir in `cachesFolder`) once per run; returns its path.
        static std::string initCache(const std::string& cachesFolder);
        /// The key of a request: MD5 of its URL, method, header values (except the conditional and encoding
        /// headers) and body.
        static std::string keyForRequest(const URLRequest& request);

        void storeCachedResponse(const CachedURLResponse& response, const URLRequest& request) override;
        std::shared_ptr<CachedURLResponse> cachedResponseForRequest(const URLRequest& request) override;
        /// The stored response for the request whatever its age, or null.
        std::shared_ptr<CachedURLResponse> cachedResponseForRequestIgnoringTimeout(const URLRequest& request);
        void removeCachedResponseForRequest(const URLRequest& request);
        void removeAllCachedResponses();
        /// Marks the request's entry (whatever its age) as confirmed now.
        void touchRequest(const URLRequest& request);
        /// Whether a GET of `url` has an entry, fresh or not.
        bool isAddressCached(const std::string& url);

        void setMemoryCapacity(std::uint64_t bytes);
        void setDiskCapacity(std::uint64_t bytes);
        std::uint64_t memoryCapacity() const { return memoryCacheSize; }
        std::uint64_t diskCapacity() const { return diskCacheSize; }
        /// Sum of the bodies in the memory store.
        std::uint64_t currentMemoryUsage();
        /// Sum of the file sizes of the disk store; the largest value when the folder cannot be read.
        std::uint64_t currentDiskUsage();
        bool canFitInMemory(std::uint64_t bytes);
        bool canFitInDisk(std::uint64_t bytes);

        /// Removes the oldest memory entries worth at least `bytes` into `evicted`; nothing when the whole
        /// store is worth less.
        void clearMemoryCacheForSize(std::uint64_t bytes, std::list<CachedURLResponse>& evicted);
        /// Deletes the oldest disk entries worth at least `bytes`; true when they existed and all went.
        bool clearDiskCacheForSize(std::uint64_t bytes);

        std::shared_ptr<CachedURLResponse> responseFromMemoryCacheForKey(const std::string& key);
        std::shared_ptr<CachedURLResponse> responseFromDiskCacheForKey(const std::string& key);
        void storeResponseForKeyInMemory(const CachedURLResponse& response, const std::string& key);
        void storeResponseForKeyInDisk(const CachedURLResponse& response, const std::string& key);
        /// The entry as a binary property list; false when it cannot be encoded.
        static bool encodeResponse(const CachedURLResponse& response, std::vector<char>& data);
        /// The entry of the file at `path`; false, with a log line, for a file that is no entry.
        static bool decodeResponse(const std::string& path, CachedURLResponse& response);

        /// Writes every memory entry to disk and empties the memory store.
        void flushCacheToDisk();
        void printStats();
        bool autoFlushToDisk() const { return mAutoFlushToDisk; }

        /// Seconds an entry stays fresh; 300.
        double cacheTimeout = 300.0;
        /// The counters (see Stat); download threads and the main thread both count.
        std::array<std::atomic<std::int64_t>, StatCount> stats{};

        /// Responses from this host are never stored (the advertising host; empty for none).
        void setAdvertisingHost(const std::string& host) { mAdvertisingHost = host; }
        /// The clock entries are stamped and aged by, in seconds since 1970 (tests set their own).
        void setClock(std::function<double()> now) { mNow = std::move(now); }

    private:
        std::string _stampedKey(const CachedURLResponse& response) const;
        double _entryTime(const CachedURLResponse& response) const;
        void _dropOldestInMemory(std::uint64_t bytes);

        std::string cacheDir;
        bool mAutoFlushToDisk = false;
        std::list<CachedURLResponse> memoryResponses;
        std::uint64_t diskCacheSize = 0;
        std::uint64_t memoryCacheSize = 0;
        std::string mAdvertisingHost;
        std::function<double()> mNow;
        std::recursive_mutex mMemoryLock;
        std::recursive_mutex mDiskLock;
    };
}
