// The save-database half of KelvaneGame: paths, opening, version checks and the update steps.
#include <Kelvane/KelvaneGame.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/DatabaseCallbackClass.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileHelper.h>
#include <Kelvane/IO/ZipArchiveReader.h>
#include <Kelvane/IO/ZipUtilities.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        // SQLite keeps a database's journal beside it under these suffixes; a journal left behind by another
        // file must never meet a new copy, and a backup keeps its own.
        const char* const kSidecarSuffixes[] = {"-journal", "-wal", "-shm"};

        bool pathExists(const std::string& path)
        {
            struct stat info;
            return stat(path.c_str(), &info) == 0;
        }

        /// `path` without the bundle folder and the "/" after it: the name of its entry when the bundle is an archive.
        std::string bundleEntryName(const std::string& bundleDirectory, const std::string& path)
        {
            std::string entry = path;
            if (!bundleDirectory.empty() && entry.compare(0, bundleDirectory.size(), bundleDirectory) == 0)
                entry.erase(0, bundleDirectory.size());
            if (!entry.empty() && entry[0] == '/')
                entry.erase(0, 1);
            return entry;
        }

        // Backups of unreadable copies kept at most; a copy damaged again and again must not fill the disk.
        const int kMaxDatabaseBackups = 3;

        void removeWithSidecars(const std::string& path)
        {
            std::remove(path.c_str());
            for (const char* suffix : kSidecarSuffixes)
                std::remove((path + suffix).c_str());
        }

        std::string backupName(const std::string& path, int number)
        {
            return path + ".backup" + (number == 1 ? std::string() : std::to_string(number));
        }

        /// Renames the database `from` and then its journal files; false when the database itself stays.
        bool renameWithSidecars(const std::string& from, const std::string& to)
        {
            if (std::rename(from.c_str(), to.c_str()) != 0)
                return false;
            for (const char* suffix : kSidecarSuffixes)
            {
                if (pathExists(from + suffix))
                    std::rename((from + suffix).c_str(), (to + suffix).c_str());
            }
            return true;
        }

        /// Moves the database at `path` and its journal files aside under the first free ".backup" name. Backups
        /// fill their names in order, so the highest number is the newest; when all kMaxDatabaseBackups names are
        /// taken, the oldest goes and the others move down one name.
        std::string keepBackup(const std::string& path)
        {
            std::string backup;
            for (int number = 1; number <= kMaxDatabaseBackups && backup.empty(); ++number)
            {
                if (!pathExists(backupName(path, number)))
                    backup = backupName(path, number);
            }
            if (backup.empty())
            {
                removeWithSidecars(backupName(path, 1));
                for (int number = 2; number <= kMaxDatabaseBackups; ++number)
                    renameWithSidecars(backupName(path, number), backupName(path, number - 1));
                backup = backupName(path, kMaxDatabaseBackups);
            }
            if (!renameWithSidecars(path, backup))
                return std::string();
            FileHelper::syncFolderOf(path);
            return backup;
        }
    }

    void KelvaneGame::setDatabaseName(const std::string& name)
    {
        mDatabaseName = name;
    }

    void KelvaneGame::setDatabasePaths(const std::string& userDirectory, const std::string& bundleDirectory,
                                       const std::string& scriptsSubfolder, const std::string& contentStorePath)
    {
        mUserDirectory = userDirectory;
        mBundleDirectory = bundleDirectory;
        mContentStorePath = contentStorePath;
        mUserDatabasePath = mUserDirectory + mDatabaseName;
        mScriptsBasePath = mBundleDirectory + scriptsSubfolder;
        mBundleDatabasePath = mScriptsBasePath + mDatabaseName;
    }

    std::string KelvaneGame::getUpdateScriptFilename(int version) const
    {
        return mScriptsBasePath + "UpdateScripts/update_db_" + std::to_string(version) + "_" + std::to_string(version + 1) +
               ".sql";
    }

    std::string KelvaneGame::getVantUpdateScriptFilename(int version) const
    {
        return mScriptsBasePath + "UpdateScripts/vant_update_" + std::to_string(version) + "_" +
               std::to_string(version + 1) + ".xml";
    }

    bool KelvaneGame::openUserDatabase(int key)
    {
        Logger::printf("TRV_CONTEXT", Logger::VERBOSE, "Database Path: %s", mUserDatabasePath.c_str());
        DatabaseManager::closeDatabase(key);
        return DatabaseManager::openDatabase(mUserDatabasePath, key);
    }

    int KelvaneGame::_readBundleDatabaseVersion(int key)
    {
        std::string file = mBundleDatabasePath;
        bool temporary = false;
        {
            ZipArchiveReader archive(mBundleDirectory);
            if (archive.openFile(bundleEntryName(mBundleDirectory, mBundleDatabasePath)))
            {
                file = mUserDirectory + "/checked_tmp.db";
                temporary = copyDatabaseFromBundle(mBundleDatabasePath, file);
                if (!temporary)
                    return -1;
            }
        }
        const int version = getDatabaseVersion(key, file);
        if (temporary)
            FileHelper::deleteFile(file);
        return version;
    }

    int KelvaneGame::getNumberOfDatabaseUpdateSteps(int key)
    {
        const int user = getDatabaseVersion(key, mUserDatabasePath);
        const int bundle = _readBundleDatabaseVersion(key);
        const int steps = (user == -1 || bundle == -1) ? 1 : bundle - user;
        // A count, not a failure: it stays below what a shipped build writes.
        Logger::printf("TRV_CONTEXT", Logger::INFO, "Num Steps Path: %i\n", steps);
        return steps;
    }

    bool KelvaneGame::copyDatabaseFromBundle(const std::string& source, const std::string& destination)
    {
        // Written beside the destination and renamed into place, so a failed copy never stands under the real name.
        const std::string temporary = destination + ".tmp";
        std::remove(temporary.c_str());

        bool copied = false;
        {
            ZipArchiveReader archive(mBundleDirectory);
            const std::string entry = bundleEntryName(mBundleDirectory, source);
            if (archive.openFile(entry))
            {
                copied = archive.extractFile(entry, temporary);
            }
            else
            {
                // True only when the whole source stands under the temporary name.
                copied = FileHelper::copyFile(source, temporary);
            }
        }

        if (copied && !pathExists(destination))
        {
            for (const char* suffix : kSidecarSuffixes)
                std::remove((destination + suffix).c_str());
        }
        if (copied)
            FileHelper::syncFile(temporary);
        if (!copied || std::rename(temporary.c_str(), destination.c_str()) != 0)
        {
            std::remove(temporary.c_str());
            Logger::printf("Kelvane", Logger::FATAL, "copyDatabaseFromBundle: could not copy %s to %s\n", source.c_str(),
                           destination.c_str());
            return false;
        }
        FileHelper::syncFolderOf(destination);
        return true;
    }

    void KelvaneGame::updateDatabase(int key)
    {
        // A start cut short while copying leaves its temporary copies behind; nothing reads them, so they go.
        removeWithSidecars(mUserDatabasePath + ".tmp");
        removeWithSidecars(mUserDirectory + "/checked_tmp.db");

        if (!pathExists(mUserDatabasePath))
        {
            // A first start: there is no earlier copy, so nothing is wrong and nothing is said.
            copyDatabaseFromBundle(mBundleDatabasePath, mUserDatabasePath);
            return;
        }

        const int user = getDatabaseVersion(key, mUserDatabasePath);
        const int bundle = _readBundleDatabaseVersion(key);
        if (user == -1 || bundle == -1)
        {
            Logger::printf("GVK_INIT", Logger::FATAL, "updateDatabaseAt: version comparison failure");
            if (bundle == -1)
            {
                // Nothing better to give the player: their copy stays as it is.
                Logger::printf("Kelvane", Logger::FATAL,
                               "updateDatabase: the initial database %s has no readable version; %s is left as it is\n",
                               mBundleDatabasePath.c_str(), mUserDatabasePath.c_str());
                return;
            }
            _replaceUnreadableUserDatabase();
            return;
        }
        if (user >= bundle)
            return;

        if (!DatabaseManager::openDatabase(mUserDatabasePath, key))
        {
            _replaceUnreadableUserDatabase();
            return;
        }
        _runUpdateStep(key, user, bundle);
        DatabaseManager::closeDatabase(key);
    }

    void KelvaneGame::_replaceUnreadableUserDatabase()
    {
        switch (DatabaseManager::inspectDatabaseFile(mUserDatabasePath))
        {
            case DatabaseManager::DF_Missing:
                errno = ENOENT;
                std::perror("ApplicationContext::updateDatabase() - previous database couldn't be deleted");
                copyDatabaseFromBundle(mBundleDatabasePath, mUserDatabasePath);
                return;
            case DatabaseManager::DF_Locked:
                // Someone else has it open; it may be perfectly fine, so it is tried again at the next start.
                Logger::printf("Kelvane", Logger::FATAL,
                               "updateDatabase: the save database %s is locked by another connection; left as it is\n",
                               mUserDatabasePath.c_str());
                return;
            case DatabaseManager::DF_Healthy:
            case DatabaseManager::DF_Damaged:
                break;
        }

        const std::string backup = keepBackup(mUserDatabasePath);
        if (backup.empty())
        {
            Logger::printf("Kelvane", Logger::FATAL,
                           "updateDatabase: the save database %s cannot be read and cannot be moved aside; left as it is\n",
                           mUserDatabasePath.c_str());
            return;
        }
        Logger::printf("Kelvane", Logger::FATAL,
                       "updateDatabase: the save database could not be read; kept it as %s and installed the initial copy\n",
                       backup.c_str());
        copyDatabaseFromBundle(mBundleDatabasePath, mUserDatabasePath);
    }

    void KelvaneGame::_runUpdateStep(int key, int user, int bundle)
    {
        // The whole step is one transaction: a failing step leaves the database exactly as it was, at its old version.
        if (!DatabaseManager::beginTransaction(key))
        {
            Logger::printf("Kelvane", Logger::FATAL, "updateDatabase: could not start the step %d -> %d; left as it is\n",
                           user, user + 1);
            return;
        }
        // A script's own BEGIN or COMMIT would end the step's transaction half-way.
        DatabaseManager::setStatementGuard(key, DatabaseManager::SG_NoTransactionControl);

        DatabaseCallbackClass callbacks(*this);
        const std::string script = getUpdateScriptFilename(user);
        Logger::printf("Kelvane", Logger::INFO, "attempting to run update script: %s\n", script.c_str());
        DatabaseManager::runSQL(key, script,
                                CreateMemberCallbackPtr(callbacks, &DatabaseCallbackClass::databaseCompletedCallback),
                                CreateMemberCallbackPtr(callbacks, &DatabaseCallbackClass::databaseErrorCallback));

        bool succeeded = callbacks.mErrorCount == 0 && DatabaseManager::isInTransaction(key);
        if (succeeded)
        {
            // Applied only with a clean script: a failed step is run again, description included.
            ZipUtilities::LoadArchiveDescription(getVantUpdateScriptFilename(user), mContentStorePath + "/VANT/Content",
                                                 false);
        }
        DatabaseManager::setStatementGuard(key, DatabaseManager::SG_None);
        succeeded = succeeded && DatabaseManager::commitTransaction(key);

        if (!succeeded)
        {
            DatabaseManager::rollbackTransaction(key);
            revertDatabaseVersion(key, user);
            return;
        }
        if (user + 1 == bundle)
            onDatabaseUpdatingComplete();
    }

    bool KelvaneGame::resetUserDatabase(int key)
    {
        DatabaseManager::closeDatabase(key);
        if (pathExists(mUserDatabasePath))
            FileHelper::deleteFile(mUserDatabasePath);
        updateDatabase(key);
        return DatabaseManager::openDatabase(mUserDatabasePath, key);
    }
}
