/*
 * Unpacks a zip archive through minizip into one folder, entry by entry. unpackArchive walks the
 * archive's directory; entryName yields each normalised name, the name and mode are tested, and
 * only then does that entry touch the disk. writeEntry inflates one file and charges it to a byte
 * budget that the entries share. minizip keeps the current entry inside the handle, so the helpers
 * work on whichever entry the loop last moved to. The first failure ends the walk.
 */
#include <VANTlib/SafeUnzip.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

#include <minizip/unzip.h>

#include <Kelvane/Core/StringHelper.h>

namespace VANT
{
    namespace
    {
        const unsigned long kMaxEntries = 65536;
        const std::size_t kChunk = 64 * 1024;
        const unsigned kFileTypeMask = 0170000;
        const unsigned kSymbolicLink = 0120000;

        // The longest entry name unpacked: far past any path a content pack holds.
        const uLong kLongestName = 1024;

        // The current entry's name with backslashes as slashes; empty (a refusal) when it cannot be read, is
        // longer than kLongestName or holds a NUL byte. minizip leaves a name that fills its buffer without a
        // terminator, so the name is asked for by its length.
        std::string entryName(unzFile zip, unz_file_info64& info)
        {
            // The call without a buffer only fills info, so the length is bounded before the
            // string is allocated: 1024 passes, 1025 is refused.
            if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
                info.size_filename > kLongestName)
                return std::string();
            std::string text(info.size_filename, '\0');
            // A NUL inside the name would make fopen see a shorter path than the one that was
            // tested.
            if (unzGetCurrentFileInfo64(zip, &info, &text[0], text.size(), nullptr, 0, nullptr, 0) != UNZ_OK ||
                text.find('\0') != std::string::npos)
                return std::string();
            // This must precede the tests in unpackArchive, so that they see "..\x" as "../x".
            for (char& c : text)
            {
                if (c == '\\')
                    c = '/';
            }
            return text;
        }

        bool isLink(const unz_file_info64& info)
        {
            // Made on a Unix system: the upper half of the external attributes is the file's mode.
            const unsigned madeBy = static_cast<unsigned>(info.version >> 8);
            // The mask keeps the mode's type bits: 0120777 gives 0120000, a link, while 0100644
            // gives 0100000, a plain file.
            return madeBy == 3 && ((info.external_fa >> 16) & kFileTypeMask) == kSymbolicLink;
        }

        void setModificationTime(const std::string& path, const unz_file_info64& info)
        {
            std::tm fields{};
            fields.tm_sec = static_cast<int>(info.tmu_date.tm_sec);
            fields.tm_min = static_cast<int>(info.tmu_date.tm_min);
            fields.tm_hour = static_cast<int>(info.tmu_date.tm_hour);
            fields.tm_mday = static_cast<int>(info.tmu_date.tm_mday);
            fields.tm_mon = static_cast<int>(info.tmu_date.tm_mon);
            // minizip gives the full year and std::tm counts from 1900, so 2024 becomes 124; both
            // count months from 0.
            fields.tm_year = static_cast<int>(info.tmu_date.tm_year) - 1900;
            // The entry's date carries no time zone and is read as local time; -1 lets mktime
            // decide about daylight saving.
            fields.tm_isdst = -1;
            const std::time_t when = std::mktime(&fields);
            if (when == static_cast<std::time_t>(-1))
                return;
            utimbuf times{when, when};
            ::utime(path.c_str(), &times);
        }

        // Inflates the current entry into `path`, counting its bytes against the archive's budget.
        bool writeEntry(unzFile zip, const std::string& path, const unz_file_info64& info, std::uint64_t& budget,
                        std::string& failure)
        {
            // The claimed size is tested before the output file is created; the loop below then
            // holds the data to that claim.
            if (info.uncompressed_size > budget)
            {
                failure = "the archive unpacks to more than allowed";
                return false;
            }
            if (unzOpenCurrentFile(zip) != UNZ_OK)
            {
                failure = "an entry cannot be opened";
                return false;
            }
            FILE* out = std::fopen(path.c_str(), "wb");
            std::vector<char> chunk(kChunk);
            std::uint64_t written = 0;
            // A failed fopen only skips the loop, so the entry opened above is still closed.
            bool ok = out != nullptr;
            while (ok)
            {
                const int read = unzReadCurrentFile(zip, chunk.data(), static_cast<unsigned>(chunk.size()));
                if (read == 0)
                    break;
                // A negative count is a read error and ends the loop through ok. The total is
                // compared before fwrite, so a chunk that passes the claimed size is not written.
                written += read > 0 ? static_cast<std::uint64_t>(read) : 0;
                ok = read > 0 && written <= info.uncompressed_size &&
                     std::fwrite(chunk.data(), 1, static_cast<std::size_t>(read), out) == static_cast<std::size_t>(read);
            }
            ok = ok && written == info.uncompressed_size;
            // Closing checks the entry's checksum.
            ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
            // The close stands left of && so that it runs even when ok is already false. It also
            // flushes the stream, so a full disk may show up only here.
            if (out != nullptr)
                ok = std::fclose(out) == 0 && ok;
            if (!ok)
            {
                failure = "an entry is damaged or not the size it claims";
                return false;
            }
            // This cannot wrap: written equals the claimed size, which was at most budget.
            budget -= written;
            setModificationTime(path, info);
            return true;
        }
    }

    bool unpackArchive(const std::string& archivePath, const std::string& folder, std::uint64_t maxTotalBytes,
                       std::string& failure)
    {
        unzFile zip = unzOpen64(archivePath.c_str());
        if (zip == nullptr)
        {
            failure = "not a zip archive";
            return false;
        }
        // Folder errors are not reported where they happen; a missing parent folder surfaces when
        // writeEntry cannot open its file.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        std::uint64_t budget = maxTotalBytes;
        unsigned long entries = 0;
        bool ok = unzGoToFirstFile(zip) == UNZ_OK;
        if (!ok)
            failure = "the archive lists no entries";
        while (ok)
        {
            unz_file_info64 info;
            const std::string name = entryName(zip, info);
            if (name.empty())
            {
                failure = "the archive holds an entry whose name is empty, longer than " +
                          std::to_string(kLongestName) + " bytes or holds a NUL byte";
                ok = false;
                break;
            }
            // The count is raised last and includes folder entries: the 65536th passes, the next
            // is refused.
            if (name[0] == '/' || Kelvane::StringHelper::hasParentStep(name) || isLink(info) ||
                ++entries > kMaxEntries)
            {
                failure = "the archive holds an entry that may not be unpacked: '" + name + "'";
                ok = false;
                break;
            }
            const std::string path = folder + "/" + name;
            if (name.back() == '/')
                std::filesystem::create_directories(path, ignored);
            else
            {
                std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
                ok = writeEntry(zip, path, info, budget, failure);
            }
            if (!ok)
                break;
            const int next = unzGoToNextFile(zip);
            if (next == UNZ_END_OF_LIST_OF_FILE)
                break;
            if (next != UNZ_OK)
            {
                failure = "the archive's directory is damaged";
                ok = false;
            }
        }
        unzClose(zip);
        return ok;
    }
}
