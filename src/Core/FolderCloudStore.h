#pragma once

#include <memory>
#include <string>

#include <Pondle/Core/CloudKeyValueStore.h>

struct sqlite3;

namespace Pondle
{
    /// The cloud store for play on this platform: one SQLite file in a folder, shared by every process that
    /// opens the same folder. Each write moves a store-wide revision inside the file's transaction; another
    /// process's commit is noticed by pumpNotifications through SQLite's data version.
    class FolderCloudStore : public CloudKeyValueStore
    {
    public:
        /// The store of `folder` (created when missing), or null with an ERROR line when it cannot be opened.
        static std::unique_ptr<FolderCloudStore> open(const std::string& folder);
        ~FolderCloudStore() override;
        FolderCloudStore(const FolderCloudStore&) = delete;
        FolderCloudStore& operator=(const FolderCloudStore&) = delete;

        bool getString(const std::string& key, std::string& value) override;
        void setString(const std::string& key, const std::string& value) override;
        long long getRevision() override;
        bool setStringsIfRevision(const Values& values, long long revision) override;
        void synchronize() override;
        void pumpNotifications() override;

        /// The file the store lives in, inside its folder.
        static const char* const kFileName;

    private:
        explicit FolderCloudStore(sqlite3* db);

        /// Writes `values` in one transaction, first checking the revision when `expected` is not negative.
        bool _write(const Values& values, long long expected);
        long long _dataVersion();

        sqlite3* mDB;
        long long mSeenDataVersion;
    };
}
