/*
 * Writes small archives through minizip and edits whole files as byte strings. The archive writers
 * chain each call's success into one flag, so the first failure skips the remaining entry calls.
 * Patching reads a finished archive, overwrites the size fields in place and writes it back, so it
 * has to come after the archive was closed.
 */
#include "ZipBuilder.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <minizip/zip.h>

namespace PondleTest
{
    bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries, bool deflate)
    {
        zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
        if (zip == nullptr)
            return false;
        bool ok = true;
        for (const ZipEntry& entry : entries)
        {
            zip_fileinfo info;
            // Without zeroing, the entry's date and attributes would be whatever lay on the stack.
            std::memset(&info, 0, sizeof(info));
            ok = ok && zipOpenNewFileInZip(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                           deflate ? Z_DEFLATED : 0, deflate ? Z_DEFAULT_COMPRESSION : 0) == ZIP_OK;
            ok = ok && zipWriteInFileInZip(zip, entry.second.data(), static_cast<unsigned>(entry.second.size())) ==
                           ZIP_OK;
            ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
        }
        // zipClose stands first so that it runs even after a failure; it writes the central
        // directory and frees the handle.
        return zipClose(zip, nullptr) == ZIP_OK && ok;
    }

    bool writeZipWithSymlink(const std::string& path, const std::string& name, const std::string& target)
    {
        zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
        if (zip == nullptr)
            return false;
        zip_fileinfo info;
        std::memset(&info, 0, sizeof(info));
        // The upper 16 bits hold the Unix mode: 0120000 marks a link, 0777 its permissions.
        info.external_fa = 0120777u << 16; // a link, as a Unix archiver records it
        // The high byte 3 names Unix as the host system, the low byte 20 means zip version 2.0.
        const unsigned long madeByUnix = 3u << 8 | 20u;
        bool ok = zipOpenNewFileInZip4(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0, -MAX_WBITS,
                                       DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, madeByUnix, 0) == ZIP_OK;
        // A link's data is its target path.
        ok = ok && zipWriteInFileInZip(zip, target.data(), static_cast<unsigned>(target.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
        return zipClose(zip, nullptr) == ZIP_OK && ok;
    }

    std::string readFileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool writeFileBytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    }

    bool patchClaimedSizes(const std::string& path, uint32_t uncompressedSize)
    {
        std::string bytes = readFileBytes(path);
        if (bytes.empty())
            return false;
        auto put32 = [&bytes](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        // Local headers keep the size at offset 22, central directory records at offset 24.
        const char local[] = {'P', 'K', 3, 4};
        const char central[] = {'P', 'K', 1, 2};
        // 46 is the fixed length of a central record, the longer header, so both writes stay
        // inside the buffer.
        for (size_t i = 0; i + 46 <= bytes.size(); ++i)
        {
            if (bytes.compare(i, 4, local, 4) == 0)
                put32(i + 22, uncompressedSize);
            else if (bytes.compare(i, 4, central, 4) == 0)
                put32(i + 24, uncompressedSize);
        }
        return writeFileBytes(path, bytes);
    }
}
