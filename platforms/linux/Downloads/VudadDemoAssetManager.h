#pragma once

#include <Pondle/Platform/Downloads/GameAssetManager.h>

namespace Pondle
{
    /// The water demo's one archive, in the content folder itself: asked for by name, fetched from the reply
    /// and renamed to its final name once complete.
    class VudadDemoAssetManager : public GameAssetManager
    {
    public:
        static const char* const APP_NAME;
        static const char* const FLAG_KEY;
        /// The catalogue entry of the demo and the name its finished archive takes.
        static const char* const DEMO_ASSET;
        static const char* const FINAL_FILE;

        /// The manager of `folder` (the content folder).
        explicit VudadDemoAssetManager(const std::string& folder);

        /// Asks for the server's list to fetch `name`, while a network is known.
        void downloadAsset(const std::string& name);
        void assetManagerServerListDidFinishLoading() override;
        void finishDownload() override;
        /// Moves the finished archive to FINAL_FILE (an older one stays; the new download is then deleted).
        void renameDownloadedFile();
        /// Whether FINAL_FILE is there.
        bool checkIfDownloadedFileIsComplete() const;
        /// Stops the download and deletes its partial file.
        void stopAllDownloads() override;

    private:
        std::string demoFilePath() const;
        std::string mCurrentAssetName;
    };
}
