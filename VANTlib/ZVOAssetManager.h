#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Core/PropertyList.h>
#include <VANTlib/URLTypes.h>
#include <VANTlib/ZVOAsset.h>

namespace VANT
{
    class OperationQueue;
    class ZVOAssetManagerDelegateProtocol;

    /// The catalogue of one kind of downloadable content: asks the asset server which assets this application,
    /// device, language and quality are offered, keeps a local catalogue (saved to and restored from a
    /// property-list file on request), compares versions and queues downloads into its home folder. Everything
    /// but the downloads themselves runs on the main thread.
    class ZVOAssetManager
    {
    public:
        /// The device text comes from `phoneIdiom` ("iphone" or "ipad") and the size text from the screen's
        /// points times its scale ("%04ix%04i", width first).
        ZVOAssetManager(const std::string& homePath, const std::string& appName, const std::string& locale,
                        const std::string& quality, const std::string& appVersion, bool phoneIdiom, double pointsWide,
                        double pointsHigh, double scale);
        ZVOAssetManager(const std::string& homePath, const std::string& appName, const std::string& locale,
                        const std::string& quality, const std::string& appVersion, const std::string& deviceString,
                        const std::string& sizeString);
        /// Cancels every download and waits for them.
        ~ZVOAssetManager();

        /// The base URLs of the asset server (settings; each ends in "/vant/api/").
        static void setServerURLs(const std::string& production, const std::string& staging);
        void useStagingServer(bool staging);
        const std::string& serverURLPreamble() const { return mServerURL; }

        /// Asks for the server's list; the reply is processed on the main thread. False when no request could
        /// be sent (no server configured).
        bool downloadAssetCatalogFromServerBuildAssetCatalog(bool build, ZVOAssetManagerDelegateProtocol* delegate);

        const ZVOAsset* assetNamed(const std::string& name) const;
        ZVOAsset* assetNamed(const std::string& name);
        /// The server entry of that name and exact version text.
        const ZVOAsset* version(const std::string& versionText, const std::string& name) const;
        /// The latest server version text of the name, or empty.
        std::string latestVersionForAssetNamed(const std::string& name) const;
        bool serverHasNewerVersionForAssetNamed(const std::string& name) const;
        bool isAssetListedInCatalogNamed(const std::string& name) const;
        bool isAssetFileDownloadedNamed(const std::string& fileName) const;
        /// Whether the file holds the entry's expected size; marks it verified when it does.
        bool isAssetFileNamed(const std::string& fileName, const std::string& assetName);
        bool assetFileIsNonZero(const std::string& fileName) const;
        bool isAssetValidNamed(const std::string& name);
        bool isSufficientFileSpaceForAssetNamed(const std::string& name) const;

        void addAssetNamed(const std::string& name, const std::string& fileName, int deploymentType);
        void removeCatalogAssetNamed(const std::string& name, bool removeFile);
        void removeDownloadedAssetFileNamed(const std::string& fileName);
        void markAssetNamed(const std::string& name, bool installed);
        void appendNewServerAssetsToLocalAssetCatalog();

        /// Writes the local catalogue as a property list; false (error 701) when it cannot be written.
        bool saveLocalAssetCatalogStateToFileAtPath(const std::string& path, URLError* error = nullptr);
        /// Reads a saved catalogue back; false (error 702) when the file holds no entries.
        bool restoreLocalAssetCatalogStateFromFileAtPath(const std::string& path, URLError* error = nullptr);
        /// Takes entries from a property-list array, replacing local entries of the same names.
        void importAssetsFromPropertyList(const std::string& plistXMLOrBinary);

        /// Queues the download of the local entry's version.
        bool downloadAssetNamed(const std::string& name, const Kelvane::PropertyList& userInfo);
        /// Queues one download of that version; false (nothing queued) when the catalogues lack it or the
        /// entry's file name is not a plain file name.
        bool downloadAssetNamed(const std::string& name, const std::string& versionText,
                                const Kelvane::PropertyList& userInfo);
        void suspendDownloadQueue();
        void resumeDownloadQueue();
        void stopAllDownloads();
        int pendingDownloads();
        void setMaxConcurrentDownloads(int count);

        const std::map<std::string, ZVOAsset>& currentLocalAssetCatalog() const { return mLocal; }
        void setCurrentLocalAssetCatalog(const std::map<std::string, ZVOAsset>& catalog) { mLocal = catalog; }
        const std::vector<ZVOAsset>& serverAssetCatalog() const { return mServer; }
        const std::string& docsDirectory() const { return mHome; }
        const std::string& deviceString() const { return mDevice; }
        const std::string& sizeString() const { return mSize; }
        bool assetCatalogDownloaded() const { return mCatalogDownloaded; }
        int networkReachabilityMode() const { return mReachabilityMode; }
        void setNetworkReachabilityMode(int mode) { mReachabilityMode = mode; }
        std::uint64_t minFileSpace() const { return mMinFileSpace; }
        void setMinFileSpace(std::uint64_t bytes) { mMinFileSpace = bytes; }
        const std::string& locale() const { return mLocale; }
        void setLocale(const std::string& locale) { mLocale = locale; }
        const std::string& quality() const { return mQuality; }
        void setQuality(const std::string& quality) { mQuality = quality; }
        double screenWidth() const { return mScreenWidth; }
        double screenHeight() const { return mScreenHeight; }

        static const char* const vantVersionString;

    private:
        void _start();
        void _processListReply(const std::string& body);
        void _putIntoLocalCatalog(const ZVOAsset& serverEntry);
        std::string _filePath(const std::string& fileName) const;

        std::string mAppName;
        std::string mAppVersion;
        std::string mHome;
        std::string mDevice;
        std::string mSize;
        std::string mLocale;
        std::string mQuality;
        std::string mServerURL;
        bool mCatalogDownloaded = false;
        std::map<std::string, ZVOAsset> mLocal;
        std::map<std::string, std::string> mServerVersions;
        std::vector<ZVOAsset> mServer;
        ZVOAssetManagerDelegateProtocol* mListDelegate = nullptr;
        bool mBuildAfterParsing = false;
        double mScreenWidth = 0.0;
        double mScreenHeight = 0.0;
        int mReachabilityMode = -1;
        int mMaxParallelDownloads = 2;
        std::uint64_t mMinFileSpace = 10485760;
        std::unique_ptr<OperationQueue> mDownloadQueue;
        /// The catalogue requests, one at a time.
        std::unique_ptr<OperationQueue> mListQueue;
        std::shared_ptr<bool> mAlive; ///< false once destroyed: a late list reply is dropped
    };
}
