#pragma once

#include <Pondle/Platform/Downloads/GameAssetManager.h>

namespace Pondle
{
    /// The weekly featured level's catalogue, in the content folder's "LevelOfTheWeek": it asks for the
    /// server's list, takes in new entries and fetches what is newer or not installed, after asking the player
    /// (MID_NotifyLOTWDownloadAvailability) when that is over 1 MB and the connection is not Wi-Fi.
    class LevelOfWeekAssetManager : public GameAssetManager
    {
    public:
        /// The server's application name for the US and for elsewhere.
        static const char* const DOMESTIC_APP_NAME;
        static const char* const INTERNATIONAL_APP_NAME;
        /// The kind's flag in a download's user info.
        static const char* const FLAG_KEY;

        /// The manager of the content folder `contentFolder` (the user's Library / "VANT").
        explicit LevelOfWeekAssetManager(const std::string& contentFolder);

        /// Asks for the server's list unless the network is down or a request runs already.
        void requestVANTCatalog();
        void assetManagerServerListDidFinishLoading() override;
        void assetManagerServerListDidFailWithError(const VANT::URLError& error) override;
        /// Queues every local entry that is newer on the server or not installed, while a network is known.
        void downloadAssets();
        /// One asset fewer to come; the assets still to come.
        int dequeueNumAssetsDownloading() { return --mNumAssetDownloads; }
        /// Marks the local entry `name` installed.
        void downloadSucceededForAsset(const std::string& name);
        /// Saves the catalogue to `contentFolder` / "LOTWVantCatalog.plist".
        void saveVANTAssetCatalogToDisk(const std::string& contentFolder);
        void stopAllDownloads() override;

        int numAssetDownloads() const { return mNumAssetDownloads; }
        bool isDownloadingCatalog() const { return mDownloadingCatalog; }

    private:
        int mNumAssetDownloads = 0;
        bool mDownloadingCatalog = false;
    };
}
