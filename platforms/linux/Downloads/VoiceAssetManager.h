#pragma once

#include <Pondle/Platform/Downloads/GameAssetManager.h>

namespace Pondle
{
    /// The voice-over pack of the current language, in the content folder's "Localized_VO": on Wi-Fi only it
    /// asks for the server's list and fetches the one asset it was told to, after deleting the previous
    /// language's voice files.
    class VoiceAssetManager : public GameAssetManager
    {
    public:
        static const char* const APP_NAME;
        static const char* const FLAG_KEY;

        /// The manager of the content folder `contentFolder`; its "Localized_VO/Content" becomes a base path.
        explicit VoiceAssetManager(const std::string& contentFolder);

        /// The asset the next reply fetches ("LocalizedVO-" and a language code).
        void setCurrentAssetName(const std::string& name) { mCurrentAssetName = name; }
        const std::string& currentAssetName() const { return mCurrentAssetName; }
        /// Asks for the server's list, on Wi-Fi only.
        void requestVANTAssetCatalog();
        void assetManagerServerListDidFinishLoading() override;
        /// The bytes to come, read again from the server's entry of the current asset.
        void reAssignNumOfBytes();
        /// Deletes the current asset's archive, then the previous language's voice files.
        void deleteZipFile();
        /// Deletes the voice files in hand and marks every installed entry not installed.
        void deletePreviousLanguageVO();
        /// Marks the current asset installed, forgets its name and saves the catalogue into `contentFolder`.
        void saveVANTAssetCatalogToDisk(const std::string& contentFolder);
        void stopAllDownloads() override;

    private:
        std::string mContentFolder;
        std::string mCurrentAssetName;
    };
}
