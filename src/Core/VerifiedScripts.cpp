/*
 * Keeps a text record of script digests and lets a script run again only while its file still
 * matches. Noting a script reads the whole record into a map, sets one entry and writes everything
 * back; checking one reads the record afresh and hashes the file, so no state is held in memory
 * between calls. A rerun goes through that check first, then runs the script with a stricter
 * statement guard on the database. Without a user store the record path is empty, and both noting
 * and checking return false.
 */
#include <Pondle/Core/VerifiedScripts.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Pondle/Core/GameSettings.h>
#include <VANTlib/MD5Text.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "PQXPondle";
        const char* const kRecordName = "/verified_scripts.txt";
        // A record holds a line per downloaded script; anything far larger is not ours.
        const std::streamoff kMaxRecordBytes = 256 * 1024;
        const std::size_t kDigestLength = 64;

        typedef std::map<std::string, std::string> Digests; // full path -> lower-case hexadecimal digest

        /// One spelling per file: a folder listing and a joined path name the same script alike.
        std::string normalised(const std::string& path)
        {
            // The clean-up works on the text alone and never looks at the disk: "a/./b" and
            // "a/c/../b" both become "a/b". Noting and checking must both use it, or the map
            // lookup would miss.
            return std::filesystem::path(path).lexically_normal().string();
        }

        bool isDigest(const std::string& text)
        {
            // Only lower-case digits pass, because digests are later compared as plain text.
            if (text.size() != kDigestLength)
                return false;
            for (char c : text)
                if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                    return false;
            return true;
        }

        /// The record's lines "digest path"; a line of any other form is skipped, a file out of all
        /// proportion is ignored whole.
        Digests readRecord(const std::string& path)
        {
            Digests digests;
            // Opening at the end makes tellg() give the file's size; seekg(0) below goes back
            // before reading.
            std::ifstream in(path, std::ios::binary | std::ios::ate);
            if (!in)
                return digests;
            if (in.tellg() > kMaxRecordBytes)
            {
                Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "%s is too large to be a script record\n",
                                        path.c_str());
                return digests;
            }
            in.seekg(0);
            std::string line;
            while (std::getline(in, line))
            {
                // The split is at the first space, so a path may itself contain spaces. The test
                // also drops lines with no path after the space.
                const std::size_t space = line.find(' ');
                if (space == std::string::npos || space + 1 >= line.size() || !isDigest(line.substr(0, space)))
                    continue;
                // When a path appears twice, the later line wins.
                digests[line.substr(space + 1)] = line.substr(0, space);
            }
            return digests;
        }

        /// A statement of a script applied again that fails is passed over; the rest of the script still runs.
        void skipFailedStatement(void* parameters)
        {
            static_cast<Kelvane::DatabaseManager::SqlErrorCallbackParameters*>(parameters)->continueOnError = true;
        }

        /// Writes beside the record and renames into place, so a cut-short write never stands as the record.
        bool writeRecord(const std::string& path, const Digests& digests)
        {
            const std::string temporary = path + ".tmp";
            {
                // The inner block closes the stream before the rename, so the finished file is
                // what moves into place.
                std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
                // A path with a line break would spread over two lines and could not be read back,
                // so it is left out.
                for (const auto& entry : digests)
                    if (entry.first.find('\n') == std::string::npos)
                        out << entry.second << ' ' << entry.first << '\n';
                if (!out.flush())
                {
                    std::remove(temporary.c_str());
                    return false;
                }
            }
            if (std::rename(temporary.c_str(), path.c_str()) != 0)
            {
                std::remove(temporary.c_str());
                return false;
            }
            return true;
        }
    }

    std::string VerifiedScripts::recordPath()
    {
        if (GameSettings::UserStoreBasePath.empty())
            return std::string();
        return GameSettings::UserStoreBasePath + kRecordName;
    }

    bool VerifiedScripts::record(const std::string& scriptPath)
    {
        const std::string path = recordPath();
        const std::string digest = VANT::FileAsSHA256(scriptPath);
        // An empty digest means there is nothing to note; the record is left untouched.
        if (path.empty() || digest.empty())
            return false;
        Digests digests = readRecord(path);
        digests[normalised(scriptPath)] = digest;
        if (writeRecord(path, digests))
            return true;
        Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "could not write the script record %s\n", path.c_str());
        return false;
    }

    bool VerifiedScripts::isVerified(const std::string& scriptPath)
    {
        const std::string path = recordPath();
        if (path.empty())
            return false;
        const Digests digests = readRecord(path);
        const auto found = digests.find(normalised(scriptPath));
        // A missing or unreadable file cannot match by way of an empty digest, since readRecord
        // keeps only entries of full digest length.
        return found != digests.end() && found->second == VANT::FileAsSHA256(scriptPath);
    }

    bool VerifiedScripts::rerun(int key, const std::string& scriptPath)
    {
        if (!isVerified(scriptPath))
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "%s was not verified when installed: not run\n",
                                    scriptPath.c_str());
            return false;
        }
        // The guard belongs to the database key and outlives this call, so the old flags are
        // saved, the two bans are added to them, and the saved value is put back after the run.
        const int guards = Kelvane::DatabaseManager::getStatementGuard(key);
        Kelvane::DatabaseManager::setStatementGuard(key, guards | Kelvane::DatabaseManager::SG_NoAttachOrExtensions |
                                                             Kelvane::DatabaseManager::SG_NoTransactionControl);
        // The empty first callback means nothing is called for it; the second sets continueOnError
        // for each failing statement. True is therefore returned even when some statements failed.
        Kelvane::DatabaseManager::runSQL(key, scriptPath, Kelvane::SharedPtr<Kelvane::Callback>(),
                                         Kelvane::CreateCallbackPtr(&skipFailedStatement));
        Kelvane::DatabaseManager::setStatementGuard(key, guards);
        return true;
    }
}
