/*
 * Turns downloaded packs into live game content. Each install method starts from the catalogue of
 * its kind of pack and updates the entry or the download count there; weekly levels and bonus
 * packs then go on to a rescan of the content folder, an update script and a texture archive. The
 * rescan comes before the script because scripts and text tables are opened through the file
 * manager, by their path inside the content folder. mLotwHandler and mIapHandler are the shared
 * state: a filled one means that archive is mounted, and it stays so until the installer is
 * destroyed.
 */
#include <Pondle/Platform/Downloads/DownloadInstaller.h>

#include <sys/xattr.h>

#include <filesystem>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/DatabaseCallbackClass.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/ZipUtilities.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/VerifiedScripts.h>
#include <Pondle/Platform/Downloads/IAPAssetManager.h>
#include <Pondle/Platform/Downloads/LevelOfWeekAssetManager.h>
#include <Pondle/Platform/Downloads/VoiceAssetManager.h>
#include <Pondle/Screens/Notifications/NotificationSingleton.h>
#include <VANTlib/ZVOAssetManager.h>

namespace fs = std::filesystem;

namespace Pondle
{
    namespace
    {
        const char* const kLog = "VANT";
        const char* const kTexturePrefix = "/Pondle/Textures/";
        const char* const kAtlasList = "/Pondle/Textures/objects.imagelist";
        // The desktop's convention for files a backup should leave out.
        const char* const kBackupAttribute = "user.xdg.robots.backup";
        // The weekly level's first file of a week brings the week's textures.
        const char* const kFirstWeeklyFile = "lotw_0";
        const char* const kBonusPackFolder = "quartFullOrsolomire";
        // One priority for the archives, registered as file handlers, and for the "Content"
        // folders, registered as base paths.
        const unsigned kPackPriority = 0;

        // Drops the folder and the last extension: "packs/lotw_3.zip" gives "lotw_3", while
        // "a.tar.gz" keeps its inner one and gives "a.tar".
        std::string stem(const std::string& fileName)
        {
            return fs::path(fileName).stem().string();
        }

        // The error_code overload does not throw on a failed lookup; a path that cannot be
        // examined counts as absent.
        bool exists(const std::string& path)
        {
            std::error_code error;
            return fs::exists(path, error);
        }
    }

    DownloadInstaller::DownloadInstaller(const std::string& contentFolder, Kelvane::KelvaneGame* game,
                                         std::function<void()> fetchCloudData)
        : mContentFolder(contentFolder), mGame(game), mFetchCloudData(std::move(fetchCloudData))
    {
    }

    DownloadInstaller::~DownloadInstaller()
    {
        // The file manager was given raw pointers to these handlers, so they are taken out of it
        // here, before the unique_ptr members free them at the end of destruction.
        Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        for (auto* handler : {&mLotwHandler, &mIapHandler})
            if (*handler)
                files->removeFileHandler(handler->get());
    }

    // Pure path arithmetic without touching the disk: with the content folder "/data/VANT",
    // "/data/VANT/iapassets/a.sql" becomes "/iapassets/a.sql". The argument has to lie below the
    // content folder, else the result climbs out of it with ".." parts.
    std::string DownloadInstaller::_gamePath(const std::string& fullPath) const
    {
        // Files below the content folder are read through the file manager by their path inside it.
        return "/" + fs::path(fullPath).lexically_relative(mContentFolder).generic_string();
    }

    // Works on whichever slot the caller passes, mLotwHandler or mIapHandler. `home` is the pack's
    // folder on disk, not a path inside the content folder.
    void DownloadInstaller::_mount(const std::string& home, std::unique_ptr<Kelvane::FileManager::FileHandler>& handler)
    {
        // A filled slot means the archive is already registered. Replacing the handler here would
        // free an object the file manager still points to.
        if (handler)
            return;
        const std::string archive = home + "/Content/Pondle/keltex.bin";
        Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        files->mFileMapper.discoverFilesOnDisk(mContentFolder);
        // The slot keeps ownership and the file manager receives the bare pointer, so the slot
        // must not be reset while the handler is registered.
        handler.reset(new Kelvane::FileManager::FH_ZipFileSystem(archive, kTexturePrefix));
        files->addFileHandler(static_cast<int>(kPackPriority), handler.get());
    }

    // Nothing is reloaded after these mounts, unlike in the install methods, which mount during
    // play and then reload the atlas list. The archive is looked for first because a pack that was
    // never downloaded has none.
    void DownloadInstaller::mountArchivesAtStart()
    {
        for (const char* home : {"/LevelOfTheWeek", "/iapassets"})
        {
            const std::string folder = mContentFolder + home;
            if (exists(folder + "/Content/Pondle/keltex.bin"))
                _mount(folder, std::string(home) == "/iapassets" ? mIapHandler : mLotwHandler);
        }
    }

    // The steps depend on their order: open the transaction, tighten the guard, run the script,
    // restore the guard, then commit or roll back. A true result means the script's changes are
    // committed and the script is recorded in VerifiedScripts.
    bool DownloadInstaller::runUpdateScript(const std::string& path)
    {
        // A run needs a game as well as a file, since the callback object below takes the game by
        // reference.
        if (!exists(path) || !mGame)
            return false;
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Attempting to run update script: %s\n", path.c_str());
        const int key = PondleGame::SAVE_DATABASE_KEY;
        if (!Kelvane::DatabaseManager::beginTransaction(key))
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "update script %s: no transaction\n", path.c_str());
            return false;
        }
        // A downloaded script may neither reach other files, load code nor end the transaction it runs in.
        const int guards = Kelvane::DatabaseManager::getStatementGuard(key);
        // The new flags are added to those already set, so a restriction that was in force before
        // the script stays in force during it.
        Kelvane::DatabaseManager::setStatementGuard(key, guards | Kelvane::DatabaseManager::SG_NoAttachOrExtensions |
                                                             Kelvane::DatabaseManager::SG_NoTransactionControl);
        // Lives on the stack for the length of the run and collects the outcome: the script's
        // errors arrive through its error callback, and its mErrorCount decides below between
        // commit and rollback.
        Kelvane::DatabaseCallbackClass callbacks(*mGame);
        Kelvane::DatabaseManager::runSQL(
            key, _gamePath(path),
            Kelvane::CreateMemberCallbackPtr(callbacks, &Kelvane::DatabaseCallbackClass::databaseCompletedCallback),
            Kelvane::CreateMemberCallbackPtr(callbacks, &Kelvane::DatabaseCallbackClass::databaseErrorCallback));
        // Back to the former guard before the transaction ends, so that neither the commit nor the
        // rollback is issued under SG_NoTransactionControl.
        Kelvane::DatabaseManager::setStatementGuard(key, guards);
        if (callbacks.mErrorCount != 0)
        {
            // Half a script would leave the save database in a state no release had.
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "update script %s failed: rolled back\n", path.c_str());
            Kelvane::DatabaseManager::rollbackTransaction(key);
            return false;
        }
        // A commit that fails leaves the script unrecorded, so it is not among those applied again
        // after a reset.
        if (!Kelvane::DatabaseManager::commitTransaction(key))
            return false;
        // Only a script that ran cleanly here may be applied again after a game reset.
        VerifiedScripts::record(path);
        return true;
    }

    // The catalogue is updated and saved first, then the script and text table of this one file
    // are applied, and only then are listeners told and the cloud copy fetched, so both meet the
    // updated content.
    void DownloadInstaller::installLevelOfTheWeek(LevelOfWeekAssetManager& manager, const std::string& name)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Download Succeeded for: %s\n", name.c_str());
        // Taken off the queue count at the start; the number left is sent along in the message
        // below.
        const int remaining = manager.dequeueNumAssetsDownloading();
        manager.downloadSucceededForAsset(name);
        manager.saveVANTAssetCatalogToDisk(mContentFolder);
        // Without a catalogue or an entry of this name the stem stays empty. The plain script and
        // table names are then used, and no archive is mounted.
        const VANT::ZVOAsset* entry = manager.assetManager() ? manager.assetManager()->assetNamed(name) : nullptr;
        const std::string fileStem = entry ? stem(entry->assetFileName) : std::string();
        // "lotw_3.zip" brings updateScript_3.sql and LOTW_RW_3.txt; any other name the plain ones.
        std::string suffix;
        // A suffix needs exactly one underscore. In "lotw_3" it sits at index 4 and substr(4)
        // gives "_3"; "lotw_3_b" has a second one, so the suffix stays empty.
        const std::size_t underscore = fileStem.find('_');
        if (underscore != std::string::npos && fileStem.find('_', underscore + 1) == std::string::npos)
            suffix = fileStem.substr(underscore);
        // The script and the table have just arrived on disk; the scan lets the file manager find
        // them by their content folder paths.
        Kelvane::FileManager::getInstancePtr()->mFileMapper.discoverFilesOnDisk(mContentFolder);
        // The result is not looked at: a weekly level without a script still gets its text table
        // and its message.
        runUpdateScript(GameSettings::LOTWVANTUpdateScriptPath + "updateScript" + suffix + ".sql");
        const std::string table = GameSettings::LOTWVANTLanguageTextPath + "LOTW_RW" + suffix + ".txt";
        if (exists(table))
        {
            // The list holds just the language in use, so the table is loaded for that one alone.
            std::vector<Kelvane::Language> languages = {Kelvane::TextManager::mCurrentLanguage};
            Kelvane::TextManager::loadScriptFromTSV(_gamePath(table), languages);
        }
        Kelvane::Message applied(Kelvane::MC_Game, MID_NotifyLOTWUpdateApplied);
        applied.setValueForKey("AssetStoryLine", Kelvane::Property(0));
        applied.setValueForKey("NumAssetsDownloading", Kelvane::Property(remaining));
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(applied);
        // An empty std::function is allowed here; calling one would throw std::bad_function_call.
        if (mFetchCloudData)
            mFetchCloudData();
        // Reached with an archive to mount only for "lotw_0"; a file such as "lotw_3" brings a
        // script and text but leaves the textures alone.
        if (fileStem == kFirstWeeklyFile && !mLotwHandler)
        {
            _mount(manager.homeFolder(), mLotwHandler);
            // Comes after the mount, so that the atlas list is read with the new archive in place.
            // The null callback pointer means nobody waits for the reload.
            Kelvane::TextureManager::getManager()->reloadTextureAtlas(kAtlasList, Kelvane::SharedPtr<Kelvane::Callback>());
        }
    }

    // The notification goes out last, when the catalogue is saved and the voice folder is already
    // mapped.
    void DownloadInstaller::installVoiceOver(VoiceAssetManager& manager)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "[BriskoGameViewController] Download Succeeded for Voice Over\n");
        manager.finishDownload();
        manager.saveVANTAssetCatalogToDisk(mContentFolder);
        Kelvane::SoundManager::getInstancePtr()->setLocalizedFolderMapping(Kelvane::TextManager::mCurrentLanguage, "Localized");
        NotificationSingleton::getInstancePtr()->notifyVODownloadSucceeded();
    }

    void DownloadInstaller::installBonusPack(IAPAssetManager& manager, const Kelvane::PropertyList& item)
    {
        // True for the download that brings the byte count up to the expected total, so a pack
        // made of several downloads is announced once and not for each part.
        if (manager.handleDownloadSucceeded(item))
            broadcastMessage(MID_NotifyPackDownloadComplete);
        manager.saveVANTAssetCatalogToDisk(mContentFolder);
        // A later download of the pack finds the folder there already: its files replace the older ones.
        const std::string unpacked = manager.homeFolder() + "/" + kBonusPackFolder + "/Content";
        // A failed merge is logged and the installation goes on with what is in place.
        if (exists(unpacked) && !mergeFolder(unpacked, manager.homeFolder() + "/Content"))
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "error moving %s into place\n", unpacked.c_str());
        Kelvane::FileManager::getInstancePtr()->mFileMapper.discoverFilesOnDisk(mContentFolder);
        runUpdateScript(GameSettings::IAPVANTUpdateScriptPath);
        // Later downloads of the pack find the slot filled and skip both the mount and the atlas
        // reload.
        if (!mIapHandler)
        {
            _mount(manager.homeFolder(), mIapHandler);
            Kelvane::TextureManager::getManager()->reloadTextureAtlas(kAtlasList, Kelvane::SharedPtr<Kelvane::Callback>());
        }
    }

    void DownloadInstaller::installMainPack(VANT::ZVOAssetManager& manager, const std::string& name)
    {
        // Points at the catalogue's own entry, so the assignments below change the catalogue in
        // memory. This method does not write it to disk.
        VANT::ZVOAsset* local = manager.assetNamed(name);
        if (!local)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "ERROR: THIS ASSET SHOULD BE IN THE LOCAL CATALOG!!!!\n");
            return;
        }
        const std::string latest = manager.latestVersionForAssetNamed(name);
        // Copies the file name, version and sizes of the server's latest entry onto the local one.
        // When the server's list lacks that entry the old values stay, and the pack is still
        // marked installed.
        if (const VANT::ZVOAsset* downloaded = manager.version(latest, name))
        {
            local->assetFileName = downloaded->assetFileName;
            local->assetVersion = downloaded->assetVersion;
            local->fileSizeCompressed = downloaded->fileSizeCompressed;
            local->fileSizeUncompressed = downloaded->fileSizeUncompressed;
        }
        local->isInstalled = true;
        _applyDescription(manager.docsDirectory(), name);
    }

    // Renames the description after its pack before applying it, so "archive_desc.xml" of a pack
    // "hd" becomes "archive_desc-hd.xml" and the common name is free for the next download. A
    // description that cannot be renamed is not applied.
    void DownloadInstaller::_applyDescription(const std::string& folder, const std::string& name)
    {
        const std::string description = folder + "/" + IAPAssetManager::ARCHIVE_DESCRIPTION;
        if (!exists(description))
            return;
        const std::string applied = folder + "/archive_desc-" + name + ".xml";
        std::error_code error;
        fs::rename(description, applied, error);
        if (error)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "File rename error: %s\n", error.message().c_str());
            return;
        }
        Kelvane::ZipUtilities::LoadArchiveDescription(applied, folder + "/Content", true);
    }

    // The scan covers the whole content folder, whichever kind of pack has arrived.
    void DownloadInstaller::commonStep()
    {
        Kelvane::FileManager::getInstancePtr()->mFileMapper.discoverFilesOnDisk(mContentFolder);
        setFilesDoNotBackup(mContentFolder);
    }

    void DownloadInstaller::addLOTWFilePaths()
    {
        Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        const std::string content = mContentFolder + "/LevelOfTheWeek/Content";
        // Scanned before it becomes a base path, so the mapper already knows the files when
        // lookups start to go there.
        files->mFileMapper.discoverFilesOnDisk(content);
        files->mDefaultHandler->addBasePath(content, kPackPriority);
    }

    void DownloadInstaller::addIAPFilePaths()
    {
        Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        const std::string content = mContentFolder + "/iapassets/Content";
        files->mFileMapper.discoverFilesOnDisk(content);
        files->mDefaultHandler->addBasePath(content, kPackPriority);
    }

    void DownloadInstaller::setFilesDoNotBackup(const std::string& folder)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "Setting permissions for files in folder: %s\n", folder.c_str());
        std::error_code error;
        // The walk visits subfolders as well as files, so both get the attribute. A folder that
        // cannot be opened sets `error` and the loop body never runs.
        for (fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error), end;
             !error && entry != end; entry.increment(error))
        {
            // setxattr follows symbolic links and would mark the target, which may lie outside the
            // folder.
            if (entry->is_symlink(error))
                continue;
            const char value[] = "false";
            // The size leaves out the terminating zero, so the five characters of "false" are
            // stored. Flags of 0 create the attribute or replace it, which lets the marking be
            // repeated after each download.
            if (::setxattr(entry->path().c_str(), kBackupAttribute, value, sizeof(value) - 1, 0) != 0)
                Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "Error setting permissions for file: %s\n",
                                        entry->path().c_str());
        }
    }

    // Folders are merged and files replaced: moving "a.txt" and "img/b.png" into a folder that
    // holds "img/c.png" leaves "a.txt", "img/b.png" and "img/c.png" there.
    bool DownloadInstaller::mergeFolder(const std::string& from, const std::string& to)
    {
        std::error_code error;
        fs::create_directories(to, error);
        // Read now, because the directory iterator below reuses `error` and would wipe out a
        // failure to create the target.
        bool moved = !error;
        // The listing is taken first: entries move out of the folder while it is walked.
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator entry(from, error), end; !error && entry != end; entry.increment(error))
            entries.push_back(*entry);
        for (const fs::directory_entry& entry : entries)
        {
            const fs::path target = fs::path(to) / entry.path().filename();
            std::error_code step;
            // A link to a folder is moved as a link, like a file; descending into it would empty
            // the folder it points to.
            if (entry.is_directory(step) && !entry.is_symlink(step))
            {
                // The recursive call stands on the left of && on purpose: the other way round, one
                // earlier failure would skip the merge of the remaining subfolders.
                moved = mergeFolder(entry.path().string(), target.string()) && moved;
                continue;
            }
            // A rename cannot put a file over a folder, so a folder of the same name is cleared
            // away first.
            if (fs::is_directory(target, step))
                fs::remove_all(target, step);
            fs::rename(entry.path(), target, step);
            moved = moved && !step;
        }
        fs::remove_all(from, error);
        return moved;
    }
}
