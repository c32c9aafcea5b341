/*
 * Keeps JSON replies as rows of text in two SQLite tables and answers containment lookups on them.
 * Changes go through _run and Level reads through _levels, and both bind their values to the
 * placeholders that contains() writes. saveLevel looks the photo's id up first, then either
 * updates the likes or inserts a row. A null mDatabase marks a closed store, so the methods that
 * touch SQL directly test it before using the handle. The Documents folder has to be set before
 * getInstance first builds the store path from it.
 */
#include <Pondle/Platform/Services/PackageLevelHandler.h>

#include <sqlite3.h>

#include <memory>

#include <nlohmann/json.hpp>

#include <Kelvane/Core/Logger.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "PackageLevelHandler";

        // The object model: two entities of text attributes.
        const char* const kSchema =
            "CREATE TABLE IF NOT EXISTS LevelPackage (packageId TEXT, packageName TEXT);"
            "CREATE TABLE IF NOT EXISTS Level (levelId TEXT, levelName TEXT, packageId TEXT, numberOfLikes TEXT, "
            "userLikes TEXT);";
        // One list serves both the INSERT and the SELECT. Its order must stay that of the fields
        // of Level, because _levels reads columns 0 to 4 by position and _insertLevel binds in the
        // same order.
        const char* const kLevelColumns = "levelId, levelName, packageId, numberOfLikes, userLikes";

        // "column contains[c] ?": the bound text anywhere in the column, ignoring case; no wildcard of the text
        // has a meaning.
        std::string contains(const char* column)
        {
            // With "12" bound, both "312" and "120" match. An empty text would match every row
            // that has a value, since instr finds it at position 1, so callers turn empty texts
            // away first. The column name is pasted into the SQL, so pass only names fixed in the
            // code. SQLite's built-in lower() folds ASCII letters only.
            return std::string("instr(lower(") + column + "), lower(?)) > 0";
        }

        struct Statement
        {
            sqlite3_stmt* handle = nullptr;
            // Finalizing a null handle does nothing, so a statement that failed to prepare can
            // leave scope like any other.
            ~Statement() { sqlite3_finalize(handle); }
        };

        std::string columnText(sqlite3_stmt* statement, int column)
        {
            const unsigned char* text = sqlite3_column_text(statement, column);
            // SQLite's pointer lasts only until the next step or the finalize, so the text is
            // copied here. An SQL NULL becomes an empty string.
            return text ? reinterpret_cast<const char*>(text) : std::string();
        }

        // Guards lookups against the empty text, which contains() would otherwise match against
        // the whole table.
        bool anyEmpty(const std::vector<std::string>& values)
        {
            for (const std::string& value : values)
                if (value.empty())
                    return true;
            return false;
        }
    }

    const char* const PackageLevelHandler::STORE_FILE = "Rillwork.sqlite";
    std::mutex PackageLevelHandler::sInstanceLock;
    std::string PackageLevelHandler::sDocumentsDirectory;

    PackageLevelHandler& PackageLevelHandler::getInstance()
    {
        // The lock covers both the reading of the folder and the creation, so two first callers
        // cannot build two handlers. applicationDocumentsDirectory() takes no lock itself, because
        // locking this non-recursive mutex again here would deadlock.
        std::lock_guard<std::mutex> guard(sInstanceLock);
        static std::unique_ptr<PackageLevelHandler> instance;
        if (!instance)
            instance.reset(new PackageLevelHandler(applicationDocumentsDirectory() + "/" + STORE_FILE));
        return *instance;
    }

    void PackageLevelHandler::setDocumentsDirectory(const std::string& folder)
    {
        std::lock_guard<std::mutex> guard(sInstanceLock);
        sDocumentsDirectory = folder;
    }

    std::string PackageLevelHandler::applicationDocumentsDirectory() { return sDocumentsDirectory; }

    PackageLevelHandler::PackageLevelHandler(const std::string& path)
    {
        const int opened = sqlite3_open_v2(path.c_str(), &mDatabase, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        char* error = nullptr;
        // The schema runs only if the open succeeded. SQLite usually hands back a handle even when
        // opening fails, which is why the failure branch still has to close it.
        if (opened != SQLITE_OK || sqlite3_exec(mDatabase, kSchema, nullptr, nullptr, &error) != SQLITE_OK)
        {
            // The message belongs to the connection, so it must be read before the close below. A
            // null handle means SQLite could not allocate one.
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "Unresolved error %s, %s\n",
                                    mDatabase ? sqlite3_errmsg(mDatabase) : "out of memory", path.c_str());
            sqlite3_free(error);
            sqlite3_close(mDatabase);
            // From here on isOpen() is false and lookups and changes return early; the
            // destructor's close of a null handle does nothing.
            mDatabase = nullptr;
        }
    }

    PackageLevelHandler::~PackageLevelHandler() { sqlite3_close(mDatabase); }

    std::string PackageLevelHandler::textOf(const nlohmann::json& value)
    {
        // Strings are taken directly because dump() would wrap them in quotes. By contrast, the
        // number 12 is dumped as "12" and the flag true as "true".
        if (value.is_string())
            return value.get<std::string>();
        if (value.is_null() || value.is_discarded())
            return std::string();
        return value.dump();
    }

    // ---- SQL ----

    bool PackageLevelHandler::_run(const std::string& sql, const std::vector<std::string>& values, bool logFailure)
    {
        // Runs one statement that returns no rows, with values[i] bound to placeholder i + 1. The
        // result is true when the statement completes, even if it changed no row; a closed store
        // gives false at once.
        if (!mDatabase)
            return false;
        Statement statement;
        bool ok = sqlite3_prepare_v2(mDatabase, sql.c_str(), -1, &statement.handle, nullptr) == SQLITE_OK;
        // Placeholders count from 1. Once a step fails, ok skips the remaining ones, so the error
        // text read below still describes that first failure.
        for (std::size_t i = 0; ok && i < values.size(); ++i)
            ok = sqlite3_bind_text(statement.handle, static_cast<int>(i + 1), values[i].c_str(), -1,
                                   SQLITE_TRANSIENT) == SQLITE_OK;
        ok = ok && sqlite3_step(statement.handle) == SQLITE_DONE;
        if (!ok && logFailure)
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "Error deleting - error:%s\n", sqlite3_errmsg(mDatabase));
        return ok;
    }

    std::vector<PackageLevelHandler::Level> PackageLevelHandler::_levels(const std::string& where,
                                                                         const std::vector<std::string>& values)
    {
        // The where text needs one placeholder per value, in the same order. No match, an empty
        // value, a closed store and a failed prepare all give the same empty list, so a caller
        // cannot tell them apart.
        std::vector<Level> levels;
        if (!mDatabase || anyEmpty(values))
            return levels;
        Statement statement;
        // levelId is text and sorts as text: "10" comes before "9". Callers that take the front of
        // the list depend on this order for a repeatable choice.
        const std::string sql = std::string("SELECT ") + kLevelColumns + " FROM Level WHERE " + where + " ORDER BY levelId ASC";
        if (sqlite3_prepare_v2(mDatabase, sql.c_str(), -1, &statement.handle, nullptr) != SQLITE_OK)
            return levels;
        for (std::size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(statement.handle, static_cast<int>(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(statement.handle) == SQLITE_ROW)
            levels.push_back({columnText(statement.handle, 0), columnText(statement.handle, 1),
                              columnText(statement.handle, 2), columnText(statement.handle, 3),
                              columnText(statement.handle, 4)});
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "fetchedObjects: %zu\n", levels.size());
        return levels;
    }

    // ---- changes ----

    void PackageLevelHandler::saveLevelPackages(const nlohmann::json& albums)
    {
        // This test comes before the clearing, so an empty or non-array reply keeps the packages
        // already cached.
        if (!albums.is_array() || albums.empty())
            return;
        // The table has no unique key, so inserting over the old rows would duplicate them.
        // Clearing also precedes the checks on the first element, so a non-empty reply without a
        // "data" array leaves no packages.
        clearLevelPackages();
        const nlohmann::json& first = albums[0];
        // The order matters: reading a missing key from a const JSON object with [] is undefined,
        // so contains() has to pass first.
        if (!first.is_object() || !first.contains("data") || !first["data"].is_array())
            return;
        for (const nlohmann::json& album : first["data"])
        {
            // value() throws on anything but an object, so other entries are skipped and the rest
            // of the list is still stored.
            if (!album.is_object())
                continue;
            const std::string id = textOf(album.value("id", nlohmann::json()));
            const std::string name = textOf(album.value("name", nlohmann::json()));
            Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "SAVE LevelPack ID: %s\nSAVE LevelPack NAME: %s\n",
                                    id.c_str(), name.c_str());
            _run("INSERT INTO LevelPackage (packageId, packageName) VALUES (?, ?)", {id, name}, false);
        }
    }

    void PackageLevelHandler::_insertLevel(const Level& level)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG,
                                "SAVE Level ID: %s\nSAVE Level NAME: %s\nSAVE Pack ID: %s\nSAVE Number of Likes: %s\n"
                                "SAVE User Likes: %s\n",
                                level.levelId.c_str(), level.levelName.c_str(), level.packageId.c_str(),
                                level.numberOfLikes.c_str(), level.userLikes.c_str());
        _run(std::string("INSERT INTO Level (") + kLevelColumns + ") VALUES (?, ?, ?, ?, ?)",
             {level.levelId, level.levelName, level.packageId, level.numberOfLikes, level.userLikes}, false);
    }

    void PackageLevelHandler::saveLevel(const nlohmann::json& photo)
    {
        if (!photo.is_object())
            return;
        // The photo query names a photo by its object id; a reply with a plain id is read the same way.
        const std::string id = textOf(photo.contains("id") ? photo["id"] : photo.value("object_id", nlohmann::json()));
        // A missing "like_info" becomes an empty object, from which both likes read as empty text.
        const nlohmann::json likeInfo = photo.value("like_info", nlohmann::json::object());
        // For a photo counted as cached, only the likes are written; its caption and packageId
        // stay as first stored.
        if (existLevelIDWithLevelId(id))
        {
            updateLevelInfo(likeInfo, id);
            return;
        }
        // The "like_info" key may be present but null, and value() would throw on it, hence the
        // object test. An info of {"like_count": 5, "user_likes": 1} gives "5" and "1".
        const auto like = [&likeInfo](const char* key) {
            return likeInfo.is_object() ? textOf(likeInfo.value(key, nlohmann::json())) : std::string();
        };
        // The values must follow the field order of Level. The album's id goes into packageId, the
        // column that lookups by package search.
        _insertLevel({id, textOf(photo.value("caption", nlohmann::json())),
                      textOf(photo.value("album_object_id", nlohmann::json())), like("like_count"), like("user_likes")});
    }

    void PackageLevelHandler::updateLevelInfo(const nlohmann::json& likeInfo, const nlohmann::json& levelID)
    {
        // The id arrives as JSON, so a number and a string with the same digits select the same
        // rows.
        const std::string id = textOf(levelID);
        const auto like = [&likeInfo](const char* key) {
            return likeInfo.is_object() ? textOf(likeInfo.value(key, nlohmann::json())) : std::string();
        };
        const std::string count = like("like_count");
        const std::string liked = like("user_likes");
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG,
                                "SAVE Level ID: %s\nSAVE Number of Likes: %s\nSAVE User Likes: %s\n", id.c_str(),
                                count.c_str(), liked.c_str());
        // An empty id would match every stored levelId and overwrite the likes of all Levels. The
        // values follow the placeholders from left to right: count, liked, then the id for the
        // WHERE.
        if (!id.empty())
            _run("UPDATE Level SET numberOfLikes = ?, userLikes = ? WHERE " + contains("levelId"), {count, liked, id}, true);
    }

    // Unlike updateLevelInfo, this leaves userLikes alone, so it suits an info that says nothing
    // of the player's own like.
    void PackageLevelHandler::updateLevelWithLevelID(const std::string& levelID, const nlohmann::json& likeInfo)
    {
        const std::string count = likeInfo.is_object() ? textOf(likeInfo.value("like_count", nlohmann::json())) : "";
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "SAVE Number of Likes: %s\n", count.c_str());
        if (!levelID.empty())
            _run("UPDATE Level SET numberOfLikes = ? WHERE " + contains("levelId"), {count, levelID}, true);
    }

    void PackageLevelHandler::resetUserLikes()
    {
        // Rows holding "0" or an empty text do not contain "1" and stay untouched.
        _run("UPDATE Level SET userLikes = '0' WHERE " + contains("userLikes"), {"1"}, true);
    }

    // Only the rows go; the table stays ready for inserts, and the Level rows of those packages
    // are kept.
    void PackageLevelHandler::clearLevelPackages() { _run("DELETE FROM LevelPackage", {}, true); }

    void PackageLevelHandler::clearLevels() { _run("DELETE FROM Level", {}, true); }

    // ---- lookups ----

    std::vector<PackageLevelHandler::LevelPackage> PackageLevelHandler::fetchLevelPackages()
    {
        std::vector<LevelPackage> packages;
        Statement statement;
        if (!mDatabase || sqlite3_prepare_v2(mDatabase, "SELECT packageId, packageName FROM LevelPackage "
                                                        "ORDER BY packageId ASC", -1, &statement.handle, nullptr) != SQLITE_OK)
            return packages;
        while (sqlite3_step(statement.handle) == SQLITE_ROW)
            packages.push_back({columnText(statement.handle, 0), columnText(statement.handle, 1)});
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "fetchedObjects: %zu\n", packages.size());
        return packages;
    }

    std::string PackageLevelHandler::getLevelPackageIDWithIdOrName(const std::string& text)
    {
        if (!mDatabase || text.empty())
            return std::string();
        Statement statement;
        // Each contains() writes its own placeholder, so the one text is bound twice below. For
        // "7", the packages ("30", "World 7") and ("17", "Intro") both match, and "17" is returned
        // because it sorts first.
        const std::string sql = "SELECT packageId FROM LevelPackage WHERE " + contains("packageId") + " OR " +
                                contains("packageName") + " ORDER BY packageId ASC LIMIT 1";
        if (sqlite3_prepare_v2(mDatabase, sql.c_str(), -1, &statement.handle, nullptr) != SQLITE_OK)
            return std::string();
        sqlite3_bind_text(statement.handle, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement.handle, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        const std::string found = sqlite3_step(statement.handle) == SQLITE_ROW ? columnText(statement.handle, 0) : "";
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "packageID: %s\n", found.c_str());
        return found;
    }

    bool PackageLevelHandler::existLevelsWithLevelPackageId(const std::string& packageID)
    {
        return !fetchLevelsWithPackageIdOrName(packageID).empty();
    }

    bool PackageLevelHandler::existLevelIDWithLevelId(const std::string& levelID)
    {
        return !fetchLevelsWithLevelIdOrName(levelID).empty();
    }

    bool PackageLevelHandler::getLevelObjectWithLevelName(const std::string& levelName, const std::string& packageID,
                                                          Level& level)
    {
        // The package comes first in the condition, so the values are given in the reverse order
        // of the parameters. A levelName of " 01 " finds "Pack 01 Start" but not "Pack 101 Start",
        // because its spaces are part of the match.
        const std::vector<Level> levels =
            _levels(contains("packageId") + " AND " + contains("levelName"), {packageID, levelName});
        if (levels.empty())
            return false;
        level = levels.front();
        return true;
    }

    bool PackageLevelHandler::getLevelObjectWithLevelName(const std::string& levelName, const std::string& packageID,
                                                          LevelLikes& likes)
    {
        Level level;
        // The type of the third argument picks the overload: passing a Level runs the full lookup
        // above, of which only the likes are kept. On false, the caller's likes are left
        // unchanged.
        if (!getLevelObjectWithLevelName(levelName, packageID, level))
            return false;
        likes = {level.numberOfLikes, level.userLikes};
        return true;
    }

    std::string PackageLevelHandler::getLevelIDWithLevelName(const std::string& levelName, const std::string& packageID)
    {
        Level level;
        const std::string id = getLevelObjectWithLevelName(levelName, packageID, level) ? level.levelId : std::string();
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "levelID: %s\n", id.c_str());
        return id;
    }

    bool PackageLevelHandler::getLevelObjectWithLevelId(const std::string& levelID, Level& level)
    {
        // Several ids can contain the text; the front one is the first in text order. The caller's
        // level is written only on a match.
        const std::vector<Level> levels = fetchLevelsWithLevelIdOrName(levelID);
        if (levels.empty())
            return false;
        level = levels.front();
        return true;
    }

    std::vector<PackageLevelHandler::Level> PackageLevelHandler::fetchLevelsWithPackageIdOrName(const std::string& text)
    {
        // Only the packageId column is searched; package names play no part.
        return _levels(contains("packageId"), {text});
    }

    std::vector<PackageLevelHandler::Level> PackageLevelHandler::fetchLevelsWithLevelIdOrName(const std::string& text)
    {
        // Only levelId is searched, so a caption never matches here. saveLevel's test for a cached
        // photo rests on this lookup.
        return _levels(contains("levelId"), {text});
    }
}
