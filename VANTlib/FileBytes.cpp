/*
 * Reads small files whole and replaces files in one step, reporting each failure as false.
 */
#include <VANTlib/FileBytes.h>

#include <cstdio>
#include <system_error>
#include <filesystem>

namespace VANT
{
    bool readFileBounded(const std::string& path, std::size_t maxBytes, std::string& out)
    {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        // A file of exactly `maxBytes` is still accepted; `out` is untouched when this check
        // fails.
        if (error || size > maxBytes)
            return false;
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return false;
        out.resize(static_cast<std::size_t>(size));
        // A file that shrank since its size was taken gives a short read, hence false, with `out`
        // already resized.
        const bool read = std::fread(&out[0], 1, out.size(), file) == out.size();
        std::fclose(file);
        return read;
    }

    bool writeFileAtomically(const std::string& path, const char* bytes, std::size_t length)
    {
        // Kept beside the target, so the rename stays within one directory.
        const std::string temporary = path + ".tmp";
        FILE* file = std::fopen(temporary.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = std::fwrite(bytes, 1, length, file) == length;
        // Closing flushes buffered bytes, so a full disk may show only here.
        const bool closed = std::fclose(file) == 0;
        if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
        {
            std::remove(temporary.c_str());
            return false;
        }
        return true;
    }
}
