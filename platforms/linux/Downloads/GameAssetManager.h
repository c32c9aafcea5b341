#pragma once

#include <memory>
#include <string>

#include <VANTlib/ZVOAssetManagerDelegateProtocol.h>

namespace Kelvane
{
    class PropertyList;
}

namespace VANT
{
    class ZVOAssetManager;
    struct ZVOAsset;
}

namespace Pondle
{
    /// What the game's asset managers share: one asset-delivery catalogue of one kind of downloadable content,
    /// made in the kind's home folder (locale "ge", quality "HQ", version "1.0", any connection, one download
    /// at a time) and restored from its catalogue file; a network status handed in by the coordinator; the byte
    /// count of what is to come; the queue controls. A home folder that cannot be made leaves the object
    /// without a catalogue, and every call through it does nothing. Main thread only.
    class GameAssetManager : public VANT::ZVOAssetManagerDelegateProtocol
    {
    public:
        /// The key of a download's user info that names its catalogue entry.
        static const char* const ASSET_NAME_KEY;

        ~GameAssetManager() override;
        GameAssetManager(const GameAssetManager&) = delete;
        GameAssetManager& operator=(const GameAssetManager&) = delete;

        /// The network status to go by: 0 none, 1 metered, 2 Wi-Fi.
        void setReachabilityStatus(int status) { mReachabilityStatus = status; }
        int reachabilityStatus() const { return mReachabilityStatus; }
        /// Bytes of the downloads in hand.
        int numBytesForDownload() const { return mNumBytesForDownload; }
        void suspendDownloadQueue();
        void resumeDownloadQueue();
        /// Stops every download of this kind.
        virtual void stopAllDownloads();
        /// The download in hand ended: no bytes to come.
        virtual void finishDownload() { mNumBytesForDownload = 0; }
        /// The catalogue; null when the home folder could not be made.
        VANT::ZVOAssetManager* assetManager() const { return mAssetManager.get(); }
        const std::string& homeFolder() const { return mHomeFolder; }
        /// Whether the next list request rebuilds the local catalogue (no saved one was restored).
        bool buildsLocalAssetCatalog() const { return mBuildLocalAssetCatalog; }
        /// The user info of a download of `name` of this kind: the name and the kind's flag.
        Kelvane::PropertyList downloadUserInfo(const std::string& name) const;
        /// Whether `userInfo` (a download's) carries this kind's flag with the text "YES".
        bool isOwnDownload(const Kelvane::PropertyList& userInfo) const;
        /// The local entry named in a download's user info, else the server's latest of that name; null when
        /// neither has it.
        const VANT::ZVOAsset* entryOf(const Kelvane::PropertyList& userInfo) const;

    protected:
        /// Makes the home folder `homeFolder` (one level, when nothing is there) and the catalogue of
        /// `appName`, restored from `catalogueFile` when that exists. `logPrefix` starts the log lines;
        /// `flagKey` marks this kind's downloads.
        GameAssetManager(const std::string& homeFolder, const std::string& appName, const std::string& catalogueFile,
                         const char* logPrefix, const char* flagKey);

        /// Whether the local entry `name` is to be fetched: the server has it newer, or it is not installed.
        bool needsDownload(const VANT::ZVOAsset& entry) const;
        /// The compressed size of the server's latest version of `name`; 0 when the server lacks it.
        std::uint64_t latestServerSize(const std::string& name) const;
        /// Sends the list request (rebuilding the local catalogue unless one was restored); false, logged, when it
        /// could not go out (no server set).
        bool sendListRequest();
        /// Queues the download of the local entry `name` with this kind's user info.
        void queueDownload(const std::string& name);
        /// Queues every local entry the server has newer or that is not installed, while a network is known.
        void queueEntriesToFetch();
        /// Saves the local catalogue to `path`; a failure is logged with `failureText` (a format taking the path).
        void saveCatalogue(const std::string& path, const char* failureText);
        /// Deletes the file at `path` when one is there, logging with `deletedText` / `errorText` (formats of
        /// the path and the error).
        void deleteFileAt(const std::string& path, const char* deletedText, const char* errorText) const;
        /// Adds the home folder's "Content" to the file manager at `priority`, scanned first.
        void addContentBasePath(unsigned priority) const;

        const char* mLogPrefix;
        int mReachabilityStatus = 0;
        int mNumBytesForDownload = 0;
        bool mBuildLocalAssetCatalog = true;

    private:
        std::string mHomeFolder;
        const char* mFlagKey;
        std::unique_ptr<VANT::ZVOAssetManager> mAssetManager;
    };
}
