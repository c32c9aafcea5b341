/*
 * Lists a zip archive once, when the reader is built, and then reads single entries by name
 * through minizip. The constructor fills a map from entry name to sizes and directory position;
 * openFile looks a name up there, checks the claimed sizes and jumps straight to the entry. One
 * entry is open at a time, tracked by mCurrentFileOpen, so readCurrentFile must follow a
 * successful openFile and reads the entry whole. extractFile chains the two and writes a file only
 * after the data has passed its check.
 */
#include <Kelvane/IO/ZipArchiveReader.h>

#include <memory>
#include <new>
#include <sys/stat.h>

#include <minizip/unzip.h>

#include "IO/AtomicFileWriter.h"
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>

namespace Kelvane
{
    namespace
    {
        // Deflate cannot expand data by more than about 1032:1; a claim beyond that is a lie.
        const uint64_t MAX_DEFLATE_RATIO = 1032;
        // Room for tiny entries on top of the ratio: 10 compressed bytes may claim up to 10 * 1032
        // + 1024 = 11344 bytes.
        const uint64_t DEFLATE_SLACK = 1024;

        unzFile handle(void* zip) { return static_cast<unzFile>(zip); }

        // An entry name that is absolute or climbs with ".." could escape whatever folder a caller unpacks into.
        bool isSafeEntryName(const std::string& name)
        {
            if (name.empty() || name[0] == '/' || name[0] == '\\')
                return false;
            return !StringHelper::hasParentStep(name);
        }
    }

    // Failure is not reported: mZipFile stays null and openFile returns false. KelvaneGame relies
    // on this when its bundle is a plain folder, because it then falls back to the loose file.
    ZipArchiveReader::ZipArchiveReader(const std::string& archivePath)
        : mZipFile(nullptr), mCurrentFileOpen(false), mArchiveSize(0)
    {
        struct stat info;
        if (::stat(archivePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return;
        // Kept as the ceiling for compressed sizes in isPlausible, as no entry can hold more bytes
        // than the archive.
        mArchiveSize = static_cast<uint64_t>(info.st_size);

        unzFile zip = unzOpen64(archivePath.c_str());
        if (zip == nullptr)
            return;
        mZipFile = zip;

        int status = unzGoToFirstFile(zip);
        while (status == UNZ_OK)
        {
            unz_file_info64 fileInfo;
            char name[256];
            unz64_file_pos position;
            // An unreadable directory record ends the listing here, and the entries already found
            // stay in the map.
            if (unzGetCurrentFileInfo64(zip, &fileInfo, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK ||
                unzGetFilePos64(zip, &position) != UNZ_OK)
                break;
            // minizip adds no terminator when a name fills the buffer, so a name of 256 or more
            // characters is cut to 255.
            name[sizeof(name) - 1] = '\0';

            if (isSafeEntryName(name))
            {
                // A name that occurs twice keeps the values of its later entry, because the same
                // record is filled again.
                FileLocation& location = mFileLocations[name];
                location.info.compressedSize = fileInfo.compressed_size;
                location.info.uncompressedSize = fileInfo.uncompressed_size;
                location.info.compressionMethod = fileInfo.compression_method;
                location.info.crc = fileInfo.crc;
                location.info.flag = fileInfo.flag;
                // These two values let openFile return to the entry without walking the directory
                // again.
                location.entryNumber = position.num_of_file;
                location.directoryPosition = position.pos_in_zip_directory;
            }
            else
            {
                Logger::printf("Kelvane", Logger::WARN, "ZipArchiveReader: skipping unsafe entry name '%s' in %s\n",
                               name, archivePath.c_str());
            }
            status = unzGoToNextFile(zip);
        }
    }

    ZipArchiveReader::~ZipArchiveReader()
    {
        if (mZipFile != nullptr)
        {
            closeCurrentFile();
            unzClose(handle(mZipFile));
        }
    }

    std::vector<std::string> ZipArchiveReader::getFilenames() const
    {
        std::vector<std::string> names;
        names.reserve(mFileLocations.size());
        for (const auto& entry : mFileLocations)
            names.push_back(entry.first);
        return names;
    }

    // Runs before extractFile allocates a buffer from the claimed size. The compressed size is
    // held to the real archive size first, which also bounds the multiplication below.
    bool ZipArchiveReader::isPlausible(const EntryInfo& info, uint64_t archiveSize)
    {
        if (info.uncompressedSize > MAX_ENTRY_SIZE || info.compressedSize > archiveSize)
            return false;
        if (info.compressionMethod == 0)
            return info.uncompressedSize == info.compressedSize;
        if (info.compressionMethod == Z_DEFLATED)
            return info.uncompressedSize <= info.compressedSize * MAX_DEFLATE_RATIO + DEFLATE_SLACK;
        return false; // minizip reads nothing else
    }

    void ZipArchiveReader::closeCurrentFile()
    {
        if (mCurrentFileOpen)
        {
            unzCloseCurrentFile(handle(mZipFile));
            mCurrentFileOpen = false;
        }
    }

    bool ZipArchiveReader::openFile(const std::string& name)
    {
        if (mZipFile == nullptr)
            return false;
        const auto found = mFileLocations.find(name);
        if (found == mFileLocations.end())
        {
            Logger::printf("Kelvane", Logger::ERROR, "openFile(%s) ERROR! File not found in archive!\n", name.c_str());
            return false;
        }
        const FileLocation& location = found->second;
        if (!isPlausible(location.info, mArchiveSize))
        {
            Logger::printf("Kelvane", Logger::ERROR,
                           "openFile(%s) ERROR! Entry claims an implausible size (%llu bytes from %llu)\n",
                           name.c_str(), static_cast<unsigned long long>(location.info.uncompressedSize),
                           static_cast<unsigned long long>(location.info.compressedSize));
            return false;
        }

        // The earlier returns leave a previously open entry open; from here on it is given up,
        // even if the new one fails to open.
        closeCurrentFile();
        unz64_file_pos position;
        position.num_of_file = location.entryNumber;
        position.pos_in_zip_directory = location.directoryPosition;
        if (unzGoToFilePos64(handle(mZipFile), &position) != UNZ_OK || unzOpenCurrentFile(handle(mZipFile)) != UNZ_OK)
        {
            Logger::printf("Kelvane", Logger::ERROR, "openFile(%s) ERROR! Entry cannot be opened!\n", name.c_str());
            return false;
        }
        mCurrentFileOpen = true;
        mCurrentFileInfo = location.info;
        return true;
    }

    // Reports the entry opened last, and keeps doing so after readCurrentFile has closed it.
    unsigned long ZipArchiveReader::getCurrentFileSize() const
    {
        return static_cast<unsigned long>(mCurrentFileInfo.uncompressedSize);
    }

    // The buffer must hold getCurrentFileSize() bytes. The entry is closed whatever the result, so
    // a second read needs another openFile.
    bool ZipArchiveReader::readCurrentFile(void* buffer)
    {
        if (!mCurrentFileOpen)
            return false;
        // The size is bounded by MAX_ENTRY_SIZE, so it fits minizip's int count.
        const unsigned size = static_cast<unsigned>(mCurrentFileInfo.uncompressedSize);
        // An empty entry skips the read and counts as 0 of 0 bytes, which passes the comparison
        // below.
        const int count = size > 0 ? unzReadCurrentFile(handle(mZipFile), buffer, size) : 0;
        Logger::printf("Kelvane", Logger::INFO, "ZipArchiveReader::readCurrentFile() read %d bytes", count);

        // Closing checks the CRC once the whole entry has been read; a short read or bad data fails here.
        mCurrentFileOpen = false;
        const int closeStatus = unzCloseCurrentFile(handle(mZipFile));
        if (count < 0 || static_cast<unsigned>(count) != size || closeStatus != UNZ_OK)
        {
            Logger::printf("Kelvane", Logger::ERROR,
                           "ZipArchiveReader::readCurrentFile() entry damaged: %d of %u bytes, status %d\n", count,
                           size, closeStatus);
            return false;
        }
        return true;
    }

    bool ZipArchiveReader::extractFile(const std::string& name, const std::string& destinationPath)
    {
        if (mZipFile == nullptr || !openFile(name))
            return false;

        const size_t size = getCurrentFileSize();
        // At least one byte is requested for an empty entry, and a failed allocation gives null
        // instead of throwing.
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[size > 0 ? size : 1]);
        if (!buffer || !readCurrentFile(buffer.get()))
            return false;

        // Reached only with complete data and a good close status, so a damaged entry never
        // touches the destination.
        AtomicFileWriter writer(destinationPath);
        if (!writer.isOpen())
        {
            Logger::printf("Init", Logger::INFO,
                           "ZipArchivEreader::extractFile() - couldn't                                         open %s "
                           "for writing ",
                           destinationPath.c_str());
            return false;
        }
        if (!writer.write(buffer.get(), size) || !writer.commit())
        {
            Logger::printf("Init", Logger::INFO,
                           "ZipArchivEreader::extractFile() -                                             fclose of "
                           "open file failed");
            return false;
        }
        return true;
    }
}
