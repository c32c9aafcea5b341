/*
 * Implements the cloud store as one SQLite file in a folder that several processes can open. A
 * single-row table holds the revision and a second table holds the texts. Both kinds of write go
 * through _write, which checks the revision, raises it and stores the values in one transaction,
 * so other connections see all of an upload or none of it. Changes by others are found by polling
 * SQLite's data version in pumpNotifications, which has to be called regularly for notices to
 * arrive.
 */
#include <Pondle/Core/FolderCloudStore.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>

#include <Kelvane/Core/Logger.h>

namespace Pondle
{
    // Processes share a store only if they agree on this name; changing it would start an empty
    // store beside the old file.
    const char* const FolderCloudStore::kFileName = "cloudstore.sqlite";

    namespace
    {
        const char* kChannel = "CloudStore";
        // Another process may hold the write lock for the length of one upload.
        const int kBusyTimeoutMs = 5000;

        // Can run at every opening: tables are made only when missing, and the revision row is
        // inserted, starting at 0, only while Store is empty. Reads of the revision rely on there
        // being just that one row.
        const char* kSchema = "CREATE TABLE IF NOT EXISTS Store (Revision INTEGER NOT NULL);"
                              "INSERT INTO Store (Revision) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM Store);"
                              "CREATE TABLE IF NOT EXISTS KeyValue (Key TEXT PRIMARY KEY, Value TEXT NOT NULL,"
                              " Revision INTEGER NOT NULL);";

        bool exec(sqlite3* db, const char* sql)
        {
            if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
                return true;
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::ERROR, "cloud store: %s\n", sqlite3_errmsg(db));
            return false;
        }

        /// The first column of a one-value statement; -1 when it fails.
        long long singleValue(sqlite3* db, const char* sql)
        {
            sqlite3_stmt* statement = nullptr;
            long long value = -1;
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
                value = sqlite3_column_int64(statement, 0);
            // Finalizing a null statement is harmless in SQLite, so a failed prepare can take the
            // same way out.
            sqlite3_finalize(statement);
            return value;
        }

        bool bindText(sqlite3_stmt* statement, int index, const std::string& text)
        {
            // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not live until the
            // step. Parameter indexes start at 1.
            return sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
                   SQLITE_OK;
        }
    }

    std::unique_ptr<FolderCloudStore> FolderCloudStore::open(const std::string& folder)
    {
        // An existing folder is fine. Only the last part of the path is created, so its parents
        // must already exist; the mode gives access to the owner alone.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        {
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::ERROR, "cannot create cloud folder %s\n", folder.c_str());
            return nullptr;
        }
        const std::string path = folder + "/" + kFileName;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        {
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::ERROR, "cannot open cloud store %s\n", path.c_str());
            // SQLite usually hands back a handle even when opening fails, and it has to be closed;
            // closing null does nothing.
            sqlite3_close(db);
            return nullptr;
        }
        // Set before the first transaction, so that BEGIN IMMEDIATE waits up to five seconds for
        // another process instead of failing at once.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // The store is set up under the write lock, so two processes starting together make it once.
        if (!exec(db, "BEGIN IMMEDIATE") || !exec(db, kSchema) || !exec(db, "COMMIT"))
        {
            // Called directly and not through exec, because if BEGIN itself failed there is no
            // transaction and the rollback's error is not worth logging.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            return nullptr;
        }
        return std::unique_ptr<FolderCloudStore>(new FolderCloudStore(db));
    }

    FolderCloudStore::FolderCloudStore(sqlite3* db) : mDB(db), mSeenDataVersion(0)
    {
        // Takes the present state as the baseline, so what was in the file before opening raises
        // no notice and has to be fetched.
        mSeenDataVersion = _dataVersion();
    }

    FolderCloudStore::~FolderCloudStore()
    {
        sqlite3_close(mDB);
    }

    bool FolderCloudStore::getString(const std::string& key, std::string& value)
    {
        sqlite3_stmt* statement = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(mDB, "SELECT Value FROM KeyValue WHERE Key = ?", -1, &statement, nullptr) == SQLITE_OK &&
            bindText(statement, 1, key) && sqlite3_step(statement) == SQLITE_ROW)
        {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            // Copied with its byte length, and before the finalize below, which ends the life of
            // SQLite's own text pointer.
            value.assign(text ? reinterpret_cast<const char*>(text) : "",
                         static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
            found = true;
        }
        sqlite3_finalize(statement);
        return found;
    }

    void FolderCloudStore::setString(const std::string& key, const std::string& value)
    {
        // A negative expected revision means no check; real revisions start at 0 and only grow.
        _write({{key, value}}, -1);
    }

    long long FolderCloudStore::getRevision()
    {
        return singleValue(mDB, "SELECT Revision FROM Store");
    }

    bool FolderCloudStore::setStringsIfRevision(const Values& values, long long revision)
    {
        return _write(values, revision);
    }

    bool FolderCloudStore::_write(const Values& values, long long expected)
    {
        // Takes the write lock before the revision is read. With a plain BEGIN another connection
        // could commit between the check and the update.
        if (!exec(mDB, "BEGIN IMMEDIATE"))
            return false;
        // Expecting 7 with 7 in the store goes ahead and leaves 8; finding 8 already there turns
        // `ok` false, skips every later step and ends in the rollback.
        bool ok = expected < 0 || getRevision() == expected;
        // Raised before the inserts, whose subselect reads it, so all values of one upload carry
        // the same new revision. The rise is undone with the rest if a later step fails.
        ok = ok && exec(mDB, "UPDATE Store SET Revision = Revision + 1");
        sqlite3_stmt* statement = nullptr;
        ok = ok && sqlite3_prepare_v2(mDB,
                                      "INSERT OR REPLACE INTO KeyValue (Key, Value, Revision) "
                                      "VALUES (?, ?, (SELECT Revision FROM Store))",
                                      -1, &statement, nullptr) == SQLITE_OK;
        for (const auto& entry : values)
        {
            if (!ok)
                break;
            ok = bindText(statement, 1, entry.first) && bindText(statement, 2, entry.second) &&
                 sqlite3_step(statement) == SQLITE_DONE;
            // Needed before the next round can bind new values to the same statement.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        // A commit can fail too; it then falls through to the rollback, so false means that
        // nothing was stored.
        if (ok && exec(mDB, "COMMIT"))
            return true;
        sqlite3_exec(mDB, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    void FolderCloudStore::synchronize()
    {
        // Every write is committed to the shared file when it returns.
    }

    long long FolderCloudStore::_dataVersion()
    {
        // The number has meaning only when compared with earlier readings on this same connection.
        return singleValue(mDB, "PRAGMA data_version");
    }

    void FolderCloudStore::pumpNotifications()
    {
        // The data version moves only for commits of other connections, so this device's own writes are silent.
        const long long version = _dataVersion();
        if (version == mSeenDataVersion)
            return;
        // Stored before the callback, which may itself read and write the store. Several commits
        // by others between two calls lead to a single notice.
        mSeenDataVersion = version;
        notifyChanged();
    }
}
