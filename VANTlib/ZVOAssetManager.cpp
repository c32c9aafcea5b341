/*
 * Keeps two catalogues, the server's list and a local one keyed by asset name, and turns local
 * entries into queued downloads of files in the home folder. A catalogue request runs on its own
 * one-at-a-time queue; its reply is carried to the main thread and parsed there into the server
 * list and, when asked for, the local catalogue. The server addresses have to be set before a
 * manager is built, because it copies the one it uses. The catalogues are changed without a lock,
 * so calls belong on the main thread, where the replies also run.
 */
#include <VANTlib/ZVOAssetManager.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <strings.h>
#include <sys/statvfs.h>

#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <plist/plist.h>

#include <Kelvane/Core/Logger.h>
#include <VANTlib/FileBytes.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/PropertyListText.h>
#include <VANTlib/OperationQueue.h>
#include <VANTlib/URLTransfer.h>
#include <VANTlib/ZVOAssetDownloadItem.h>
#include <VANTlib/ZVOAssetDownloadOperation.h>
#include <VANTlib/ZVOAssetManagerDelegateProtocol.h>

namespace VANT
{
    const char* const ZVOAssetManager::vantVersionString = "VANT iOS Client Library v1.0.27 (20150108)";

    namespace
    {
        namespace fs = std::filesystem;
        using Kelvane::Logger;
        using json = nlohmann::json;

        const char* const kUndefinedType = "ZVO_undefined";
        const long kSaveFailed = 701;
        const long kRestoreFailed = 702;
        const double kListTimeoutSeconds = 60.0;
        // A catalogue is a few kilobytes; anything vastly larger is not one, on disk or as a reply.
        const std::size_t kLargestCatalogue = 16u << 20;
        // 2 to the 64th: the first number past every count of bytes.
        const double kPastLargestCount = 18446744073709551616.0;

        struct ServerURLs
        {
            std::mutex lock;
            std::string production;
            std::string staging;
        };

        ServerURLs& serverURLs()
        {
            static ServerURLs urls;
            return urls;
        }

        // Takes formats with at most two %s; arguments beyond those the format names are ignored,
        // so plain messages can use the same call.
        void log(const char* format, const std::string& a = "", const std::string& b = "")
        {
            Logger::printf("VANT", Logger::DEBUG, format, a.c_str(), b.c_str());
        }

        // Query values go into the URL escaped, whatever the caller handed in.
        std::string escaped(const std::string& value)
        {
            // libcurl allocates the text, hence curl_free; a null result becomes an empty value.
            // An input of a&b comes back as a%26b, so it cannot start another query parameter.
            char* text = curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size()));
            std::string out = text ? text : "";
            curl_free(text);
            return out;
        }

        // A server's file name names one file in the home folder, never a path.
        bool isPlainFileName(const std::string& name)
        {
            // The two dot names contain no separator and need tests of their own. pack.zip passes,
            // ../pack.zip does not.
            return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
                   name.find('\\') == std::string::npos;
        }

        // Takes true and a number other than 0 as set; a text such as "true" counts as not set.
        bool flagOf(const json& value)
        {
            if (value.is_boolean())
                return value.get<bool>();
            if (value.is_number())
                return value.get<double>() != 0.0;
            return false;
        }

        // The size under `key` in `size`: 0 when absent, not a number or not above 0. False when it is a
        // number no count of bytes can be (infinite, or past the largest count).
        bool readSize(const json& entry, const char* key, std::uint64_t& size)
        {
            size = 0;
            auto found = entry.find(key);
            if (found == entry.end() || !found->is_number())
                return true;
            if (!found->is_number_float())
            {
                // The parser stores a non-negative integer as unsigned, so a negative one, say -5,
                // ends up as 0.
                size = found->is_number_unsigned() ? found->get<std::uint64_t>() : 0;
                return true;
            }
            const double value = found->get<double>();
            // This has to come before the cast, which is undefined for a value that does not fit.
            // 1e20 is refused, 1.5e6 becomes 1500000 and 12.9 becomes 12. An integer too long for
            // 64 bits is parsed as a float and so arrives here as well.
            if (!std::isfinite(value) || value >= kPastLargestCount)
                return false;
            size = value > 0 ? static_cast<std::uint64_t>(value) : 0;
            return true;
        }

        // The catalogue entry of `entry`; false when its sizes are no counts of bytes.
        bool assetFromJSON(const json& entry, ZVOAsset& asset)
        {
            // A missing key and a value that is not text both give an empty string, so a numeric
            // assetVersion of 3 reads as no version and the entry is skipped later.
            auto text = [&entry](const char* key) {
                auto found = entry.find(key);
                return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
            };
            asset.assetName = text("asset");
            asset.assetVersion = text("assetVersion");
            asset.assetQuality = text("assetQuality");
            asset.userAssetType = text("assetType").empty() ? kUndefinedType : text("assetType");
            asset.assetFileName = text("fileName");
            asset.assetLocale = text("language");
            asset.fileSHA256 = text("sha256");
            if (entry.contains("archive"))
                asset.isArchive = flagOf(entry["archive"]);
            if (entry.contains("extractToSubdirectory"))
                asset.doExtractToSubdirectory = flagOf(entry["extractToSubdirectory"]);
            asset.deploymentType = AssetTypeRequired;
            return readSize(entry, "fileSize", asset.fileSizeCompressed) &&
                   readSize(entry, "fileSizeUncompressed", asset.fileSizeUncompressed);
        }

        // ---- the saved catalogue ----

        void setText(plist_t dict, const char* key, const std::string& value)
        {
            // An empty text gets no key at all. The dictionary takes over the new node, so it is
            // not freed here.
            if (!value.empty())
                plist_dict_set_item(dict, key, static_cast<plist_t>(newPropertyListString(value)));
        }


        // The node found still belongs to the dictionary. A missing key or a node of another type
        // reads as 0, so a damaged entry does not stop a restore.
        std::uint64_t numberOf(plist_t dict, const char* key)
        {
            plist_t node = plist_dict_get_item(dict, key);
            std::uint64_t value = 0;
            if (node != nullptr && plist_get_node_type(node) == PLIST_UINT)
                plist_get_uint_val(node, &value);
            return value;
        }

        bool boolOf(plist_t dict, const char* key)
        {
            plist_t node = plist_dict_get_item(dict, key);
            std::uint8_t value = 0;
            if (node != nullptr && plist_get_node_type(node) == PLIST_BOOLEAN)
                plist_get_bool_val(node, &value);
            return value != 0;
        }

        // Works on a copy, so filling in the default type leaves the catalogue's entry as it is.
        // The keys must match those assetFromPlist reads; the file name, for one, is stored under
        // fileName. The returned dictionary belongs to the caller.
        plist_t assetToPlist(ZVOAsset asset)
        {
            if (asset.userAssetType.empty())
                asset.userAssetType = kUndefinedType;
            plist_t dict = plist_new_dict();
            setText(dict, "assetName", asset.assetName);
            setText(dict, "fileName", asset.assetFileName);
            plist_dict_set_item(dict, "deploymentType", plist_new_uint(static_cast<std::uint64_t>(asset.deploymentType)));
            setText(dict, "userAssetType", asset.userAssetType);
            setText(dict, "assetVersion", asset.assetVersion);
            setText(dict, "assetLocale", asset.assetLocale);
            setText(dict, "assetQuality", asset.assetQuality);
            setText(dict, "fileSHA256", asset.fileSHA256);
            plist_dict_set_item(dict, "isArchive", plist_new_bool(asset.isArchive));
            plist_dict_set_item(dict, "doExtractToSubdirectory", plist_new_bool(asset.doExtractToSubdirectory));
            plist_dict_set_item(dict, "isInstalled", plist_new_bool(asset.isInstalled));
            plist_dict_set_item(dict, "isVerified", plist_new_bool(asset.isVerified));
            plist_dict_set_item(dict, "fileSizeCompressed", plist_new_uint(asset.fileSizeCompressed));
            plist_dict_set_item(dict, "fileSizeUncompressed", plist_new_uint(asset.fileSizeUncompressed));
            return dict;
        }

        // Takes the values as they stand. A restored file name is tested by isPlainFileName later,
        // where a path is made from it.
        ZVOAsset assetFromPlist(plist_t dict)
        {
            ZVOAsset asset;
            asset.assetName = propertyListStringAt(dict, "assetName");
            asset.assetFileName = propertyListStringAt(dict, "fileName");
            asset.deploymentType = static_cast<int>(numberOf(dict, "deploymentType"));
            asset.userAssetType = propertyListStringAt(dict, "userAssetType");
            asset.assetVersion = propertyListStringAt(dict, "assetVersion");
            asset.assetLocale = propertyListStringAt(dict, "assetLocale");
            asset.assetQuality = propertyListStringAt(dict, "assetQuality");
            asset.fileSHA256 = propertyListStringAt(dict, "fileSHA256");
            asset.isArchive = boolOf(dict, "isArchive");
            asset.doExtractToSubdirectory = boolOf(dict, "doExtractToSubdirectory");
            asset.isInstalled = boolOf(dict, "isInstalled");
            asset.isVerified = boolOf(dict, "isVerified");
            asset.fileSizeCompressed = numberOf(dict, "fileSizeCompressed");
            asset.fileSizeUncompressed = numberOf(dict, "fileSizeUncompressed");
            return asset;
        }


        plist_t parsePlist(const std::string& bytes)
        {
            return static_cast<plist_t>(parsePropertyList(bytes.data(), bytes.size()));
        }

        // The catalogue request, on the manager's own queue: the manager's end cancels it and waits for it, so
        // no transfer outlives the manager, nor, at the program's end, the libraries the transfer stands on.
        class ListRequest : public QueueOperation
        {
        public:
            using Replied = std::function<void(bool completed, const std::string& body, const URLError& error)>;

            ListRequest(URLRequest request, Replied replied) : mRequest(std::move(request)), mReplied(std::move(replied)) {}

            // Runs on the queue's thread and collects the whole body before it answers. mReplied
            // is called after a failed or cancelled transfer too, with completed saying how it
            // went.
            void main() override
            {
                std::string body;
                URLTransferEvents events;
                // Should a transfer bring more than one response, the body starts afresh with the
                // new one, so text from an earlier response does not end up in the JSON.
                events.response = [&body](const HTTPURLResponse&) { body.clear(); };
                events.data = [&body](const char* bytes, std::size_t length) {
                    body.append(bytes, length);
                    return true;
                };
                // Lets a cancel end a transfer that is still running, so the manager's end need
                // not wait for the timeout of 60 seconds.
                events.shouldStop = [this] { return isCancelled(); };
                URLError error;
                const bool completed = performURLTransfer(mRequest, events, error);
                mReplied(completed, body, error);
            }

        private:
            URLRequest mRequest;
            Replied mReplied;
        };
    }

    void ZVOAssetManager::setServerURLs(const std::string& production, const std::string& staging)
    {
        ServerURLs& urls = serverURLs();
        std::lock_guard<std::mutex> guard(urls.lock);
        urls.production = production;
        urls.staging = staging;
    }

    ZVOAssetManager::ZVOAssetManager(const std::string& homePath, const std::string& appName, const std::string& locale,
                                     const std::string& quality, const std::string& appVersion, bool phoneIdiom,
                                     double pointsWide, double pointsHigh, double scale)
        : mAppName(appName), mAppVersion(appVersion), mHome(homePath), mLocale(locale), mQuality(quality)
    {
        mDevice = phoneIdiom ? "iphone" : "ipad";
        // Points times scale gives pixels: 375 by 667 at scale 2 is 750 by 1334, written as
        // 0750x1334. A fraction of a pixel is cut off by the casts.
        mScreenWidth = pointsWide * scale;
        mScreenHeight = pointsHigh * scale;
        char size[32];
        std::snprintf(size, sizeof(size), "%04ix%04i", static_cast<int>(mScreenWidth), static_cast<int>(mScreenHeight));
        mSize = size;
        _start();
    }

    ZVOAssetManager::ZVOAssetManager(const std::string& homePath, const std::string& appName, const std::string& locale,
                                     const std::string& quality, const std::string& appVersion,
                                     const std::string& deviceString, const std::string& sizeString)
        : mAppName(appName), mAppVersion(appVersion), mHome(homePath), mDevice(deviceString), mSize(sizeString),
          mLocale(locale), mQuality(quality)
    {
        _start();
    }

    // Both constructors end here, after their members are set. It creates the two queues and the
    // mAlive flag, which the other methods and the destructor use without a test for null.
    void ZVOAssetManager::_start()
    {
        log("[ZVOAssetMgr] %s\n", vantVersionString);
        log("[ZVOAssetMgr] Document Path is %s\n", mHome);
        mAlive = std::make_shared<bool>(true);
        mDownloadQueue.reset(new OperationQueue(mMaxParallelDownloads));
        mListQueue.reset(new OperationQueue(1));
        useStagingServer(false);
    }

    // Has to run on the main thread: list replies still waiting there read mAlive, and the flag
    // makes them return without using the manager. The list queue goes first, then the downloads
    // are cancelled and waited for.
    ZVOAssetManager::~ZVOAssetManager()
    {
        *mAlive = false;
        mListQueue.reset();
        mDownloadQueue->cancelAllOperations();
        // A suspended queue may hold back operations that have yet to run, and the loop below
        // would then wait without end.
        mDownloadQueue->setSuspended(false);
        // The downloads report on the main thread, which is this one: keep running their reports meanwhile.
        MainThreadQueue& main = MainThreadQueue::shared();
        while (!mDownloadQueue->operations().empty())
            main.drainUntil([this] { return mDownloadQueue->operations().empty(); }, 0.05);
        mDownloadQueue.reset();
    }

    // Downloads already queued keep their address, because it was built when they were added.
    void ZVOAssetManager::useStagingServer(bool staging)
    {
        ServerURLs& urls = serverURLs();
        std::lock_guard<std::mutex> guard(urls.lock);
        mServerURL = staging ? urls.staging : urls.production;
        log("[ZVOAssetMgr] Server set to: %s\n", mServerURL);
    }

    bool ZVOAssetManager::downloadAssetCatalogFromServerBuildAssetCatalog(bool build,
                                                                          ZVOAssetManagerDelegateProtocol* delegate)
    {
        if (mServerURL.empty())
            return false;
        // Both are read when the reply comes, so the delegate must still exist then, and a further
        // call before that replaces them for the earlier request too.
        mListDelegate = delegate;
        mBuildAfterParsing = build;
        URLRequest request;
        request.url = mServerURL + "listassets/" + escaped(mAppName) + "?deviceModel=" + escaped(mDevice) +
                      "&language=" + escaped(mLocale) + "&pageSize=1000&screenSize=" + escaped(mSize) +
                      "&assetQuality=" + escaped(mQuality) + "&api=2";
        request.timeoutSeconds = kListTimeoutSeconds;
        request.largestReply = kLargestCatalogue;
        std::shared_ptr<bool> alive = mAlive;
        mListQueue->addOperation(std::make_shared<ListRequest>(
            request, [this, alive](bool completed, const std::string& body, const URLError& error) {
                // The worker thread just passes copies on. The catalogue is changed on the main
                // thread, where the destructor runs as well, so testing the flag needs no lock;
                // the test must come before the first use of a member.
                MainThreadQueue::shared().post([this, alive, completed, body, error] {
                    if (!*alive)
                        return;
                    if (completed)
                    {
                        log("[ZVOAssetMgr] Connection finished. Received assetlist server data\n");
                        _processListReply(body);
                        return;
                    }
                    log("[ZVOAssetMgr] Connection failed. Unable to get assetlist. Error=%s\n", error.description);
                    mCatalogDownloaded = false;
                    if (mListDelegate)
                        mListDelegate->assetManagerServerListDidFailWithError(error);
                });
            }));
        return true;
    }

    // Expects the list at result.data. The parser is told not to throw, so a reply that is not
    // JSON is not an object either and leaves entries empty; the delegate hears of a finished list
    // all the same.
    void ZVOAssetManager::_processListReply(const std::string& body)
    {
        const json reply = json::parse(body, nullptr, false);
        json entries = json::array();
        if (reply.is_object() && reply.contains("result") && reply["result"].is_object() &&
            reply["result"].contains("data") && reply["result"]["data"].is_array())
            entries = reply["result"]["data"];
        Logger::printf("VANT", Logger::DEBUG, "[ZVOAssetMgr] Received Server Asset List: count = %i\n",
                       static_cast<int>(entries.size()));
        for (const json& entry : entries)
        {
            if (!entry.is_object())
                continue;
            ZVOAsset asset;
            // One unusable entry is left out and the rest are kept. The file name is tested here
            // because it later names a file in the home folder.
            if (!assetFromJSON(entry, asset) || asset.assetName.empty() || asset.assetVersion.empty() ||
                !isPlainFileName(asset.assetFileName))
            {
                log("[ZVOAssetMgr] Skipping a listed asset without a name, a version, a plain file name or sizes "
                    "that are counts of bytes: '%s'\n",
                    asset.assetName);
                continue;
            }
            // The first entry of a name wins. mServer is not emptied between replies, so a name
            // from an earlier reply counts as known and keeps its version.
            const bool known = std::any_of(mServer.begin(), mServer.end(),
                                           [&asset](const ZVOAsset& e) { return e.assetName == asset.assetName; });
            if (known)
            {
                log("[ZVOAssetManager] There is already an asset called '%s' in the list\n", asset.assetName);
                continue;
            }
            mServer.push_back(asset);
            mServerVersions[asset.assetName] = asset.assetVersion;
            if (mBuildAfterParsing)
                _putIntoLocalCatalog(asset);
        }
        log("[ZVOAssetMgr] ServerAssetList finished processing\n");
        if (mListDelegate)
            mListDelegate->assetManagerServerListDidFinishLoading();
        // Written after the delegate's call, so the delegate must not destroy the manager from
        // there, and during that call the flag still has its earlier value.
        mCatalogDownloaded = true;
    }

    void ZVOAssetManager::_putIntoLocalCatalog(const ZVOAsset& serverEntry)
    {
        ZVOAsset local = serverEntry;
        // A file that is no archive takes up its download size, so 5000 bytes listed become 5000
        // needed in the space check.
        if (!local.isArchive)
            local.fileSizeUncompressed = local.fileSizeCompressed;
        // Replaces an entry of the same name. It has to be stored before isAssetFileNamed runs,
        // which looks the asset up by name and sets isVerified on the stored entry, not on this
        // copy.
        mLocal[local.assetName] = local;
        if (isAssetFileNamed(local.assetFileName, local.assetName))
            Logger::printf("VANT", Logger::DEBUG, "[ZVOAssetMgr]Asset %s (fileName: %s)size verified to be %i bytes\n",
                           local.assetName.c_str(), local.assetFileName.c_str(), static_cast<int>(local.fileSizeCompressed));
    }

    // ---- lookups ----

    const ZVOAsset* ZVOAssetManager::assetNamed(const std::string& name) const
    {
        // The pointer leads into mLocal and ends with the entry, so it is not to be kept across a
        // removal.
        auto found = mLocal.find(name);
        return found == mLocal.end() ? nullptr : &found->second;
    }

    ZVOAsset* ZVOAssetManager::assetNamed(const std::string& name)
    {
        auto found = mLocal.find(name);
        return found == mLocal.end() ? nullptr : &found->second;
    }

    // Needs an exact match of both texts. The pointer leads into mServer, which a further list
    // reply extends, so it should be used at once.
    const ZVOAsset* ZVOAssetManager::version(const std::string& versionText, const std::string& name) const
    {
        for (const ZVOAsset& entry : mServer)
        {
            if (entry.assetName == name && entry.assetVersion == versionText)
                return &entry;
        }
        return nullptr;
    }

    // The version is the one the server listed, with no comparison made; an unlisted name gives an
    // empty text.
    std::string ZVOAssetManager::latestVersionForAssetNamed(const std::string& name) const
    {
        auto found = mServerVersions.find(name);
        return found == mServerVersions.end() ? std::string() : found->second;
    }

    bool ZVOAssetManager::serverHasNewerVersionForAssetNamed(const std::string& name) const
    {
        const ZVOAsset* local = assetNamed(name);
        // The comparison is strict, so equal versions are not newer. A name missing on either side
        // takes part with the value of an empty version.
        return versionValue(local ? local->assetVersion : std::string()) < versionValue(latestVersionForAssetNamed(name));
    }

    bool ZVOAssetManager::isAssetListedInCatalogNamed(const std::string& name) const
    {
        return mLocal.count(name) != 0;
    }

    std::string ZVOAssetManager::_filePath(const std::string& fileName) const
    {
        // Joining does not test the name: an absolute one would replace mHome altogether. The
        // callers here check isPlainFileName first.
        return (fs::path(mHome) / fileName).string();
    }

    bool ZVOAssetManager::isAssetFileDownloadedNamed(const std::string& fileName) const
    {
        return assetFileIsNonZero(fileName);
    }

    bool ZVOAssetManager::assetFileIsNonZero(const std::string& fileName) const
    {
        std::error_code error;
        // On an error file_size returns the largest value, which is above 0, so error has to be
        // tested too, and after the call that sets it.
        return isPlainFileName(fileName) && fs::file_size(_filePath(fileName), error) > 0 && !error;
    }

    // Compares the size on disk with the listed one and, on a match, marks the entry verified.
    // With 5000 listed, a file of 4200 bytes is a mismatch. An unknown asset counts as size 0, for
    // which no comparison is possible.
    bool ZVOAssetManager::isAssetFileNamed(const std::string& fileName, const std::string& assetName)
    {
        ZVOAsset* entry = assetNamed(assetName);
        const std::uint64_t expected = entry ? entry->fileSizeCompressed : 0;
        if (expected == 0)
        {
            log("[ZVOAssetMgr] Asset %s has expected size of zero in ZVOAsset named %s, comparison not possible\n",
                fileName, assetName);
            return false;
        }
        std::error_code error;
        // A name that is not plain is not looked up on disk; error stays clear in that case, hence
        // the second test of the name below.
        const std::uintmax_t size = isPlainFileName(fileName) ? fs::file_size(_filePath(fileName), error) : 0;
        if (error || !isPlainFileName(fileName))
        {
            log("[ZVOAssetMgr] File Size Check: File %s doesn't yet exist\n", fileName);
            return false;
        }
        if (size != 0 && size == expected)
        {
            entry->isVerified = true;
            return true;
        }
        Logger::printf("VANT", Logger::DEBUG,
                       "[ZVOAssetMgr] Asset Size Mismatch for asset file %s. File %s was %i bytes, %i expected\n",
                       fileName.c_str(), fileName.c_str(), static_cast<int>(size), static_cast<int>(expected));
        return false;
    }

    bool ZVOAssetManager::isAssetValidNamed(const std::string& name)
    {
        ZVOAsset* entry = assetNamed(name);
        return entry && isAssetFileNamed(entry->assetFileName, name) && assetFileIsNonZero(entry->assetFileName);
    }

    bool ZVOAssetManager::isSufficientFileSpaceForAssetNamed(const std::string& name) const
    {
        const ZVOAsset* entry = assetNamed(name);
        struct statvfs info;
        if (::statvfs(mHome.c_str(), &info) != 0)
        {
            log("[ZVOAssetMgr] Error checking for file space: %s\n", mHome);
            return false;
        }
        // f_bavail counts the blocks open to ordinary users in units of f_frsize: 250000 blocks of
        // 4096 bytes are 1024000000 bytes. The cast comes first so that the product is made in 64
        // bits.
        const unsigned long long available = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
        const std::uint64_t needed = entry ? entry->fileSizeUncompressed : 0;
        Logger::printf("VANT", Logger::DEBUG, "[ZVOAssetMgr] AvailableSpace: %llu needed: %i + %i headroom\n", available,
                       static_cast<int>(needed), static_cast<int>(mMinFileSpace));
        // The first test keeps the subtraction from wrapping: with 1000 available and 1200 needed,
        // the unsigned difference would be enormous and pass. An unknown asset needs 0, so the
        // headroom alone decides.
        return needed < available && available - needed > mMinFileSpace;
    }

    // ---- local catalogue edits ----

    void ZVOAssetManager::addAssetNamed(const std::string& name, const std::string& fileName, int deploymentType)
    {
        ZVOAsset asset;
        asset.assetName = name;
        asset.assetFileName = fileName;
        asset.deploymentType = deploymentType;
        asset.assetLocale = mLocale;
        asset.assetQuality = mQuality;
        asset.userAssetType = kUndefinedType;
        mLocal[name] = asset;
    }

    void ZVOAssetManager::removeCatalogAssetNamed(const std::string& name, bool removeFile)
    {
        const ZVOAsset* entry = assetNamed(name);
        // The file goes first, because its name is read from the entry that erase destroys.
        if (entry && removeFile)
            removeDownloadedAssetFileNamed(entry->assetFileName);
        mLocal.erase(name);
    }

    void ZVOAssetManager::removeDownloadedAssetFileNamed(const std::string& fileName)
    {
        std::error_code error;
        // remove also returns false for a file that is not there, so the message does not have to
        // mean that something went wrong.
        if (!isPlainFileName(fileName) || !fs::remove(_filePath(fileName), error))
            log("[ZVOAssetMgr] Error removing file %s  err=%s\n", fileName, error.message());
    }

    void ZVOAssetManager::markAssetNamed(const std::string& name, bool installed)
    {
        ZVOAsset* entry = assetNamed(name);
        if (!entry)
        {
            log("[ZVOAssetMgr] markAssetNamed: %s Downloaded: Asset not found\n", name);
            return;
        }
        entry->isInstalled = installed;
    }

    // Adds names the local catalogue lacks and leaves the others alone, even at an older version,
    // unlike _putIntoLocalCatalog, which overwrites.
    void ZVOAssetManager::appendNewServerAssetsToLocalAssetCatalog()
    {
        for (const ZVOAsset& entry : mServer)
        {
            if (mLocal.count(entry.assetName))
                continue;
            const std::string latest = latestVersionForAssetNamed(entry.assetName);
            const ZVOAsset* chosen = entry.assetVersion == latest ? &entry : version(latest, entry.assetName);
            if (chosen)
                mLocal[entry.assetName] = *chosen;
        }
    }

    // ---- saving and restoring ----

    bool ZVOAssetManager::saveLocalAssetCatalogStateToFileAtPath(const std::string& path, URLError* error)
    {
        std::vector<const ZVOAsset*> ordered;
        for (const auto& entry : mLocal)
            ordered.push_back(&entry.second);
        // Case is ignored, so alpha comes before Beta; names differing just in case keep the order
        // mLocal gave them.
        std::stable_sort(ordered.begin(), ordered.end(), [](const ZVOAsset* a, const ZVOAsset* b) {
            return ::strcasecmp(a->assetName.c_str(), b->assetName.c_str()) < 0;
        });
        plist_t array = plist_new_array();
        // The array takes over the dictionaries, so the one plist_free below releases them as
        // well; the XML is a buffer of its own and is freed apart.
        for (const ZVOAsset* entry : ordered)
            plist_array_append_item(array, assetToPlist(*entry));
        char* xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(array, &xml, &length);
        plist_free(array);

        const bool written = xml != nullptr && writeFileAtomically(path, xml, length);
        free(xml);
        if (!written)
        {
            if (error)
                *error = URLError{kCocoaErrorDomain, kSaveFailed, "Unable to write save file", {}};
        }
        return written;
    }

    bool ZVOAssetManager::restoreLocalAssetCatalogStateFromFileAtPath(const std::string& path, URLError* error)
    {
        std::string bytes;
        plist_t root = readFileBounded(path, kLargestCatalogue, bytes) ? parsePlist(bytes) : nullptr;
        // The tree is parsed here to tell the two failures apart and then freed;
        // importAssetsFromPropertyList parses the bytes again. Nothing in mLocal has changed when
        // false is returned.
        const bool isArray = root != nullptr && plist_get_node_type(root) == PLIST_ARRAY;
        const bool empty = isArray && plist_array_get_size(root) == 0;
        if (root != nullptr)
            plist_free(root);
        if (!isArray || empty)
        {
            if (error)
                *error = URLError{kCocoaErrorDomain, kRestoreFailed,
                                  !isArray ? "Asset restore from file failed: nil array" : "No assets found in restore file.",
                                  {}};
            return false;
        }
        // Adds to the local catalogue instead of replacing it: entries whose names are not in the
        // file stay.
        importAssetsFromPropertyList(bytes);
        return true;
    }

    void ZVOAssetManager::importAssetsFromPropertyList(const std::string& bytes)
    {
        plist_t root = parsePlist(bytes);
        if (root == nullptr || plist_get_node_type(root) != PLIST_ARRAY)
        {
            if (root != nullptr)
                plist_free(root);
            return;
        }
        for (uint32_t i = 0; i < plist_array_get_size(root); ++i)
        {
            // The item is borrowed from the array and must not be freed. One that is no dictionary
            // is passed over; for a name that occurs twice the later one stays.
            plist_t dict = plist_array_get_item(root, i);
            if (plist_get_node_type(dict) != PLIST_DICT)
                continue;
            const ZVOAsset asset = assetFromPlist(dict);
            log("[ZVOAssetMgr] Importing Asset %s (filename %s)\n", asset.assetName, asset.assetFileName);
            mLocal[asset.assetName] = asset;
        }
        plist_free(root);
    }

    // ---- downloads ----

    bool ZVOAssetManager::downloadAssetNamed(const std::string& name, const Kelvane::PropertyList& userInfo)
    {
        const ZVOAsset* entry = assetNamed(name);
        // Asks for the version the local entry has. That text is a reference into the entry, and
        // it stays unchanged because matching versions keep the other overload from overwriting
        // the entry.
        return entry && downloadAssetNamed(name, entry->assetVersion, userInfo);
    }

    bool ZVOAssetManager::downloadAssetNamed(const std::string& name, const std::string& versionText,
                                             const Kelvane::PropertyList& userInfo)
    {
        ZVOAsset* entry = assetNamed(name);
        const ZVOAsset* serverEntry = version(versionText, name);
        // The local entry serves when its version matches, otherwise the server's. With 1.0 local
        // and 1.1 asked for, the download goes ahead if the server lists 1.1 and is refused if it
        // lists 1.2.
        if ((!entry || entry->assetVersion != versionText) && !serverEntry)
        {
            Logger::printf("VANT", Logger::ERROR, " Asset \"%s\" version %s not found in local or server catalogs.\n",
                           name.c_str(), versionText.c_str());
            return false;
        }
        if (!entry || entry->assetVersion != versionText)
        {
            // serverEntry cannot be null here, as the test above returned in that case. The copy
            // makes the local catalogue describe the file about to be fetched, before it has
            // arrived.
            mLocal[name] = *serverEntry;
            entry = &mLocal[name];
        }
        if (!isPlainFileName(entry->assetFileName))
        {
            Logger::printf("VANT", Logger::ERROR,
                           "Attempting to download file for asset \"%s\" with nil assetFileName. (Probable case: "
                           "incomplete ZVOAsset object in catalog.)\n",
                           name.c_str());
            return false;
        }
        const std::string source = mServerURL + "/downloadasset/" + escaped(mAppName) + "/" + escaped(name) +
                                   "?language=" + escaped(mLocale) + "&deviceModel=" + escaped(mDevice) +
                                   "&assetQuality=" + escaped(mQuality) + "&assetVersion=" + escaped(versionText) +
                                   "&screenSize=" + escaped(mSize) + "&api=2";
        log("[ZVOAssetMgr] downloadingAsset:%s version:%s\n", name, versionText);
        // The listed size and digest travel with the item, and the downloader tests the finished
        // file against them.
        auto item = std::make_shared<ZVOAssetDownloadItem>(source, "file://" + _filePath(entry->assetFileName),
                                                           entry->isArchive, entry->doExtractToSubdirectory, true,
                                                           entry->fileSizeCompressed, userInfo, entry->fileSHA256);
        mDownloadQueue->addOperation(std::make_shared<ZVOAssetDownloadOperation>(item, mReachabilityMode));
        // True means queued; how the download ends is told by the notifications.
        return true;
    }

    void ZVOAssetManager::suspendDownloadQueue()
    {
        mDownloadQueue->setSuspended(true);
    }

    void ZVOAssetManager::resumeDownloadQueue()
    {
        mDownloadQueue->setSuspended(false);
    }

    void ZVOAssetManager::stopAllDownloads()
    {
        // A running operation sees this at its next poll, within about 50 ms, and then cancels
        // through the downloader, which stops the shared copier's transfers.
        mDownloadQueue->cancelAllOperations();
    }

    int ZVOAssetManager::pendingDownloads()
    {
        return static_cast<int>(mDownloadQueue->operations().size());
    }

    void ZVOAssetManager::setMaxConcurrentDownloads(int count)
    {
        mMaxParallelDownloads = count;
        mDownloadQueue->setMaxConcurrentOperationCount(count);
        Logger::printf("VANT", Logger::DEBUG, "[ZVOAssetMgr] downloadQ: max concurrent ops is now = %i\n", count);
    }
}
