/*
 * Wraps small file operations for the engine: existence, deletion, whole-file writes and copies,
 * and flushing to disk. Writes and copies go through AtomicFileWriter and return true only once
 * its commit succeeds; the two sync functions share syncPath, which gives no result.
 */
#include <Kelvane/IO/FileHelper.h>

#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "IO/AtomicFileWriter.h"

namespace Kelvane
{
    namespace
    {
        void syncPath(const std::string& path, int flags)
        {
            const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
            if (descriptor < 0)
                return;
            ::fsync(descriptor);
            ::close(descriptor);
        }
    }

    bool FileHelper::fileExists(const std::string& path)
    {
        struct stat info;
        return ::stat(path.c_str(), &info) == 0;
    }

    bool FileHelper::deleteFile(const std::string& path)
    {
        return std::remove(path.c_str()) == 0;
    }

    bool FileHelper::writeFile(const std::string& path, const void* bytes, size_t size)
    {
        std::error_code error;
        // The error value is not looked at: a bare file name has an empty parent path, and success
        // is judged by the writer alone.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        AtomicFileWriter out(path);
        return out.isOpen() && out.write(bytes, size) && out.commit();
    }

    bool FileHelper::copyFile(const std::string& source, const std::string& destination)
    {
        FILE* in = std::fopen(source.c_str(), "rb");
        if (in == nullptr)
            return false;
        AtomicFileWriter out(destination);
        bool complete = out.isOpen();
        char chunk[1024];
        while (complete)
        {
            const size_t count = std::fread(chunk, 1, sizeof(chunk), in);
            if (count == 0)
            {
                // A count of zero means end of file or a read error; only ferror tells them apart.
                // An empty source ends here on the first pass and still counts as complete.
                complete = std::ferror(in) == 0;
                break;
            }
            complete = out.write(chunk, count);
        }
        std::fclose(in);
        return complete && out.commit();
    }

    void FileHelper::syncFolderOf(const std::string& path)
    {
        const std::string::size_type slash = path.find_last_of('/');
        // "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".".
        const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
        syncPath(folder, O_RDONLY | O_DIRECTORY);
    }

    void FileHelper::syncFile(const std::string& path)
    {
        syncPath(path, O_RDONLY);
    }
}
