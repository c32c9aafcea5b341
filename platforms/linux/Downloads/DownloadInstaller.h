#pragma once

#include <functional>
#include <memory>
#include <string>

#include <Kelvane/IO/FileManager.h>

namespace Kelvane
{
    class KelvaneGame;
    class PropertyList;
}

namespace VANT
{
    class ZVOAssetManager;
}

namespace Pondle
{
    class IAPAssetManager;
    class LevelOfWeekAssetManager;
    class VoiceAssetManager;

    /// Makes downloaded packs part of the game: runs their update scripts on the save database (each in one
    /// transaction, under the statement guard: no ATTACH, extensions or transaction control), loads their text
    /// tables, mounts their texture archives (once a run), registers their folders with the file manager,
    /// applies archive descriptions (deleting only inside the download store) and marks downloaded files as
    /// not for backup. Main thread only.
    class DownloadInstaller
    {
    public:
        /// The installer of `contentFolder` (the user's Library / "VANT"); script errors go to `game`'s
        /// analytics (not owned; null for none); `fetchCloudData` merges the cloud copy after a weekly level.
        DownloadInstaller(const std::string& contentFolder, Kelvane::KelvaneGame* game, std::function<void()> fetchCloudData);
        /// Removes the mounted archives from the file manager.
        ~DownloadInstaller();
        DownloadInstaller(const DownloadInstaller&) = delete;
        DownloadInstaller& operator=(const DownloadInstaller&) = delete;

        /// At start: the weekly level's and the bonus pack's texture archives, when downloaded before.
        void mountArchivesAtStart();
        /// The weekly level's download `name` succeeded: scripts, text table, 1160, cloud merge, archive.
        void installLevelOfTheWeek(LevelOfWeekAssetManager& manager, const std::string& name);
        /// The voice-over pack arrived: catalogue saved, the current language's voice folder mapped.
        void installVoiceOver(VoiceAssetManager& manager);
        /// A bonus-pack download (user info `item`) succeeded: counted and described, folder moved in, script
        /// run, archive mounted; MID_NotifyPackDownloadComplete when the whole pack is in.
        void installBonusPack(IAPAssetManager& manager, const Kelvane::PropertyList& item);
        /// A main-pack download `name` succeeded: its catalogue entry installed and its description applied.
        void installMainPack(VANT::ZVOAssetManager& manager, const std::string& name);
        /// After every successful download: the content folder rescanned and marked not for backup.
        void commonStep();
        /// The downloaded packs' "Content" folders as base paths of the file manager.
        void addLOTWFilePaths();
        void addIAPFilePaths();
        /// Runs the update script at `path` (a file inside the content folder) on the save database; false when
        /// it is missing or failed (and was rolled back).
        bool runUpdateScript(const std::string& path);
        /// Marks every file below `folder` as not for backup; failures are logged and skipped.
        static void setFilesDoNotBackup(const std::string& folder);
        /// Moves every file of `from` into `to` (replacing files of the same names) and removes `from`; false
        /// when something could not be moved.
        static bool mergeFolder(const std::string& from, const std::string& to);

        bool isLOTWArchiveMounted() const { return mLotwHandler != nullptr; }

    private:
        void _mount(const std::string& home, std::unique_ptr<Kelvane::FileManager::FileHandler>& handler);
        void _applyDescription(const std::string& folder, const std::string& name);
        std::string _gamePath(const std::string& fullPath) const;

        std::string mContentFolder;
        Kelvane::KelvaneGame* mGame;
        std::function<void()> mFetchCloudData;
        std::unique_ptr<Kelvane::FileManager::FileHandler> mLotwHandler;
        std::unique_ptr<Kelvane::FileManager::FileHandler> mIapHandler;
    };
}
