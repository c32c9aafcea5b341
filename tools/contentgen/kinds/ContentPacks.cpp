// The downloadable content packs, built as the pack server offers them: for each content item of the save
// database an archive of its packs' levels (with the live levels their level selects open) and the update script
// that records the item as downloaded, and the catalogue the server lists them by (file name, size, SHA-256,
// version, language and quality of each). The bundle's content tree holds none of these level files.
//
//   <packs>/<app>/catalogue.json     the list reply, {"result": {"data": [entry, ...]}}
//   <packs>/<app>/<item>.zip         one archive per content item
//   <packs>/stage/<item>/            each archive's files as a content tree (with its manifest), for the tests
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <minizip/zip.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "LevelCatalogue.h"
#include "LevelDesign.h"

namespace PondleContent
{
    namespace
    {
        /// The asset server's application name of the content packs, the one the game's pack manager asks for.
        const char* const kServerApp = "pqx-quartfull-orsolo-iap";
        /// The folder an archive unpacks its game files into; the installer moves it into place.
        const char* const kArchiveContent = "quartFullOrsolomire/Content/";
        /// Where the installer looks for a pack's update script.
        const char* const kUpdateScriptPath = "/Pondle/Data/updateScript.sql";
        /// What the catalogue offers: the first version, for every language and quality the game asks with.
        const char* const kVersion = "1";
        const char* const kLocale = "ge";
        const char* const kQuality = "HQ";

        std::string readAll(const std::string& path)
        {
            std::ifstream in(path, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            return bytes.str();
        }

        std::string sha256Of(const std::string& bytes)
        {
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int length = 0;
            EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
            static const char* const hex = "0123456789abcdef";
            std::string text;
            for (unsigned int i = 0; i < length; ++i)
                text += {hex[digest[i] >> 4], hex[digest[i] & 15]};
            return text;
        }

        std::string quoted(const std::string& text)
        {
            std::string out = "'";
            for (char c : text)
                out += c == '\'' ? std::string("''") : std::string(1, c);
            return out + "'";
        }

        /// The levels of the item's packs, then each pack's live level that no pack lists as a level.
        std::vector<LevelRecord> levelsOf(const std::string& database, const std::string& item)
        {
            std::vector<LevelRecord> levels;
            for (const LevelRecord& level : levelsInDatabase(database))
                if (level.contentItem == item)
                    levels.push_back(level);
            const std::string query = "SELECT PackName, Storyline, Sandbox_Level FROM LevelPackInfo "
                                      "WHERE IAP_item_id = " + quoted(item) + " ORDER BY ID";
            for (const auto& row : databaseRows(database, query))
            {
                bool listed = row[2].empty();
                for (const LevelRecord& level : levels)
                    listed = listed || level.path == row[2];
                if (listed)
                    continue;
                LevelRecord live;
                live.path = row[2];
                live.name = live.path.substr(live.path.rfind('/') + 1);
                live.pack = row[0];
                live.storyline = std::atoi(row[1].c_str());
                live.contentItem = item;
                levels.push_back(live);
            }
            return levels;
        }

        bool stage(ContentTree& tree, const std::string& database, const std::string& item)
        {
            bool ok = true;
            for (const LevelRecord& level : levelsOf(database, item))
            {
                if (!LevelCatalogue::find(level.name))
                {
                    std::fprintf(stderr, "level %s has no design\n", level.name.c_str());
                    ok = false;
                    continue;
                }
                const LevelDesign design = designLevel(level);
                for (const std::string& problem : design.problems)
                    std::fprintf(stderr, "level %s\n", problem.c_str());
                ok = design.problems.empty() && writeLevelFiles(tree, level.path, design) && ok;
            }
            const std::string script = "-- Installed with the content item " + item + ": it is on the device.\n"
                                       "UPDATE IAPInfo SET Downloaded = 1 WHERE Internal = " + quoted(item) + ";\n";
            return tree.write(kUpdateScriptPath, script) && tree.writeManifest() && ok;
        }

        bool zipTree(const ContentTree& tree, const std::string& archive)
        {
            zipFile zip = zipOpen(archive.c_str(), APPEND_STATUS_CREATE);
            if (!zip)
                return false;
            bool ok = true;
            for (const std::string& path : tree.paths())
            {
                const std::string bytes = readAll(tree.fullPath(path));
                const std::string entry = kArchiveContent + path.substr(1);
                // A fixed date keeps the archive, and so its digest, the same from one build to the next.
                zip_fileinfo info = {};
                info.tmz_date.tm_year = 2020;
                info.tmz_date.tm_mday = 1;
                ok = zipOpenNewFileInZip(zip, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION) == ZIP_OK &&
                     zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
                     zipCloseFileInZip(zip) == ZIP_OK && ok;
            }
            return zipClose(zip, nullptr) == ZIP_OK && ok;
        }

        std::uint64_t unpackedSize(const ContentTree& tree)
        {
            std::uint64_t total = 0;
            std::error_code error;
            for (const std::string& path : tree.paths())
                total += std::filesystem::file_size(tree.fullPath(path), error);
            return total;
        }

        bool generateContentPacks(GenerationContext& context)
        {
            namespace fs = std::filesystem;
            if (context.packsFolder.empty())
                return true;
            const std::string database = context.tree.fullPath(kSaveDatabasePath);
            const fs::path app = fs::path(context.packsFolder) / kServerApp;
            std::error_code error;
            fs::remove_all(app, error);
            fs::remove_all(fs::path(context.packsFolder) / "stage", error);
            fs::create_directories(app, error);
            bool ok = !error;
            nlohmann::json entries = nlohmann::json::array();
            for (const auto& row : databaseRows(database, "SELECT Internal FROM IAPInfo ORDER BY ID"))
            {
                const std::string item = row[0];
                ContentTree tree((fs::path(context.packsFolder) / "stage" / item).string());
                const std::string fileName = item + ".zip";
                const std::string archive = (app / fileName).string();
                if (!stage(tree, database, item) || !zipTree(tree, archive))
                {
                    ok = false;
                    continue;
                }
                const std::string bytes = readAll(archive);
                entries.push_back({{"asset", item},
                                   {"assetVersion", kVersion},
                                   {"assetQuality", kQuality},
                                   {"language", kLocale},
                                   {"fileName", fileName},
                                   {"archive", true},
                                   {"extractToSubdirectory", false},
                                   {"fileSize", bytes.size()},
                                   {"fileSizeUncompressed", unpackedSize(tree)},
                                   {"sha256", sha256Of(bytes)}});
            }
            const nlohmann::json reply = {{"result", {{"data", entries}}}};
            std::ofstream catalogue(app / "catalogue.json", std::ios::binary);
            catalogue << reply.dump(2) << "\n";
            return ok && static_cast<bool>(catalogue);
        }
    } // namespace

    PONDLE_CONTENT_KIND("downloadable content packs", ORDER_LEVELS + 1, generateContentPacks);
} // namespace PondleContent
