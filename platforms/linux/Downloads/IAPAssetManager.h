#pragma once

#include <Pondle/Platform/Downloads/GameAssetManager.h>

namespace VANT
{
    struct Notification;
}

namespace Pondle
{
    /// The bonus pack's catalogue, in the content folder's "iapassets": the pack screen asks it for the
    /// server's list; the reply tells the game the download's size (MID_RequestDiskSpaceCheck) or that the pack
    /// is complete; it counts the bytes of succeeded downloads until the whole pack is in.
    class IAPAssetManager : public GameAssetManager
    {
    public:
        static const char* const APP_NAME;
        static const char* const FLAG_KEY;
        /// The pack's archive description, as a download leaves it in the home folder.
        static const char* const ARCHIVE_DESCRIPTION;

        /// The manager of the content folder `contentFolder`; its "iapassets/Content" becomes a base path.
        explicit IAPAssetManager(const std::string& contentFolder);

        /// Asks for the server's list unless one is asked for already or the server's host is unreachable.
        void requestVANTAssetCatalog();
        void assetManagerServerListDidFinishLoading() override;
        void assetManagerServerListDidFailWithError(const VANT::URLError& error) override;
        /// Queues every local entry that is newer on the server or not installed, while a network is known.
        void downloadAssets();
        /// A download of this kind succeeded: the entry installed and its bytes counted, its archive
        /// description applied; true when every byte of the pack is in (both counts are then 0).
        bool handleDownloadSucceeded(const Kelvane::PropertyList& userInfo);
        /// Marks the local entry of `entry`'s name installed at its version, or not installed.
        void markAsInstalled(const VANT::ZVOAsset& entry, bool installed);
        /// Moves the home folder's archive description aside under the entry's name and applies it with the
        /// home folder's "Content" as the user store (its listed files deleted).
        void loadArchiveDescription(const VANT::ZVOAsset& entry);
        /// Saves the catalogue to `contentFolder` / "iapassets" / "vexoiapLocalVantCatalog.plist" and rescans
        /// the file manager's folders.
        void saveVANTAssetCatalogToDisk(const std::string& contentFolder);
        /// Stops every download; no bytes counted or to come.
        void stopAllDownloads() override;

        int totalBytesDownloaded() const { return mTotalBytesDownloaded; }
        void setTotalBytesDownloaded(int bytes) { mTotalBytesDownloaded = bytes; }
        bool isGettingCatalog() const { return mCurrentlyGettingCatalog; }

    private:
        int mTotalBytesDownloaded = 0;
        bool mCurrentlyGettingCatalog = false;
    };
}
