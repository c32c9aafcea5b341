#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Kelvane
{
    /// Random access to the entries of one zip archive: the directory is walked once when the archive is
    /// opened, and later opens jump straight to an entry by name. One current entry; one thread at a time.
    class ZipArchiveReader
    {
    public:
        /// What the archive's directory says of one entry (the part of minizip's file information we use).
        struct EntryInfo
        {
            uint64_t compressedSize = 0;   ///< bytes stored in the archive
            uint64_t uncompressedSize = 0; ///< bytes after inflating
            unsigned long compressionMethod = 0; ///< 0 stored, 8 deflated
            unsigned long crc = 0;
            unsigned long flag = 0;
        };

        /// Where one entry lies: enough for minizip to make it current without walking the directory.
        struct FileLocation
        {
            EntryInfo info;
            uint64_t entryNumber = 0;       ///< the entry's number in the directory
            uint64_t directoryPosition = 0; ///< offset of the entry's record in the central directory
        };

        /// Largest entry accepted, in uncompressed bytes. A directory may claim any size; nothing larger
        /// than this is ever allocated or opened on its word.
        static const uint64_t MAX_ENTRY_SIZE = 256ull * 1024 * 1024;

        /// Opens and indexes the archive; an archive that cannot be read gives an empty index.
        explicit ZipArchiveReader(const std::string& archivePath);
        /// Closes the current entry and the archive.
        ~ZipArchiveReader();
        ZipArchiveReader(const ZipArchiveReader&) = delete;
        ZipArchiveReader& operator=(const ZipArchiveReader&) = delete;

        /// Every indexed entry name, sorted.
        std::vector<std::string> getFilenames() const;
        /// Makes the named entry current and opens it; false when it is not listed, implausible or unreadable.
        bool openFile(const std::string& name);
        /// Uncompressed size in bytes of the entry opened last (0 before any open).
        unsigned long getCurrentFileSize() const;
        /// Reads the whole current entry into `buffer` (getCurrentFileSize() bytes, caller-owned); false when
        /// the data does not inflate to exactly that size or fails its checksum. Closes the entry.
        bool readCurrentFile(void* buffer);
        /// Writes the named entry to `destinationPath` (through a temporary file renamed into place).
        bool extractFile(const std::string& name, const std::string& destinationPath);

    private:
        static bool isPlausible(const EntryInfo& info, uint64_t archiveSize);
        void closeCurrentFile();

        void* mZipFile; ///< minizip's unzFile; null when opening failed
        std::map<std::string, FileLocation> mFileLocations;
        EntryInfo mCurrentFileInfo;
        bool mCurrentFileOpen;
        uint64_t mArchiveSize; ///< bytes on disk, the bound for any claimed compressed size
    };
}
