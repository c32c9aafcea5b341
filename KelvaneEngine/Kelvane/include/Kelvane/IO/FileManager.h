#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>

namespace Kelvane
{
    class Callback;
    class PropertyList;
    class ZipArchiveReader;

    /// The one door through which content is read. A path is asked of every file handler in ascending
    /// priority; in each handler the platform filename tags are tried in order before the plain name. The
    /// answer reaches the callback, as a parameter record, before readFile or fileExists returns.
    /// Singleton, created on first use and never destroyed; one thread at a time.
    class FileManager
    {
    public:
        /// How a request treats platform filename tags.
        enum PlatformPolicy
        {
            PP_PlatformSpecific = 0, ///< every tag, then the plain name, in every handler
            PP_ExactName = 1         ///< the exact name only
        };

        /// The `result` of a read (RC_Success or RC_NotFound), and of the loads built on reads (every value).
        enum ResultCode
        {
            RC_Unreadable = 0,      ///< read, but the content is not usable (already logged)
            RC_Success = 1,
            RC_NoPendingImages = 2, ///< an atlas page that had no image waiting for it
            RC_NotFound = 3,
            RC_WrongRoot = 4        ///< XML without a root, or with a root of another kind
        };

        /// Handed to a readFile callback; lives on the answering code's stack for the call only.
        struct ReadFileCallbackParameters
        {
            int result;            ///< RC_Success or RC_NotFound
            std::string path;      ///< the (tagged) name that succeeded, or the plain requested path
            char* buffer;          ///< the whole file, new[]-allocated, owned by the receiver; null when not found
            size_t length;         ///< bytes in buffer (not zero-terminated); 0 when not found
            std::string fullPath;  ///< what was actually opened (folder + name, or zip entry); `path` on failure
            std::string handlerName; ///< "FILE_SYSTEM", "ZIP" or "NOT_FOUND"
            PropertyList* userData; ///< the property list the caller passed to readFile
        };

        /// Handed to a fileExists callback; lives for the call only.
        struct FileExistsCallbackParameters
        {
            std::string path;
            bool exists;
            std::string fullPath;    ///< the indexed path or zip entry that matched; `path` on failure
            std::string handlerName; ///< "FILE_SYSTEM", "ZIP" or "NOT_FOUND"
            PropertyList* userData;
        };

        /// A source of files. Every request is answered exactly once before the call returns: with the
        /// callback on success, or by handing it back through _readFail / _existFail.
        class FileHandler
        {
        public:
            virtual ~FileHandler();
            virtual void fileExists(const std::string& path, SharedPtr<Callback> callback,
                                    const PropertyList& userData) = 0;
            virtual void readFile(const std::string& path, SharedPtr<Callback> callback,
                                  const PropertyList& userData) = 0;
            virtual std::string getName() const = 0;

        protected:
            /// Ends a read found at `fullPath`: a null `buffer` fails over to the next handler, otherwise the
            /// callback receives the `length` bytes and owns the new[] buffer (freed here when there is no callback).
            void deliverRead(const std::string& path, const std::string& fullPath, char* buffer, unsigned long length,
                             SharedPtr<Callback> callback, const PropertyList& userData);
        };

        /// Reads from the local file system below base folders, choosing through the FileMapper index.
        class FH_StandardFileSystem : public FileHandler
        {
        public:
            void fileExists(const std::string& path, SharedPtr<Callback> callback,
                            const PropertyList& userData) override;
            void readFile(const std::string& path, SharedPtr<Callback> callback,
                          const PropertyList& userData) override;
            /// "FILE_SYSTEM".
            std::string getName() const override;

            /// Adds a base folder; lower priorities are searched first, equal ones in the order added.
            void addBasePath(const std::string& dir, unsigned priority);
            /// The base folders by priority.
            const std::multimap<unsigned, std::string>& getBasePaths() const { return mBasePaths; }

        private:
            void answerRead(const std::string& path, const std::string& fileToOpen, SharedPtr<Callback> callback,
                            const PropertyList& userData);

            std::multimap<unsigned, std::string> mBasePaths;
        };

        /// Reads the entries of one zip archive, by their own name or below a prefix.
        class FH_ZipFileSystem : public FileHandler
        {
        public:
            /// Opens and lists `archivePath`; an unreadable archive lists nothing. `prefix` e.g. "Pondle/Textures/".
            FH_ZipFileSystem(const std::string& archivePath, const std::string& prefix);
            ~FH_ZipFileSystem() override;
            FH_ZipFileSystem(const FH_ZipFileSystem&) = delete;
            FH_ZipFileSystem& operator=(const FH_ZipFileSystem&) = delete;

            void fileExists(const std::string& path, SharedPtr<Callback> callback,
                            const PropertyList& userData) override;
            void readFile(const std::string& path, SharedPtr<Callback> callback,
                          const PropertyList& userData) override;
            /// "ZIP".
            std::string getName() const override;

            /// Answers an existence check for `path` found as `entryName`.
            void fileExistsSuceeded(const std::string& path, const std::string& entryName,
                                    SharedPtr<Callback> callback, const PropertyList& userData);
            /// Reads `entryName` and answers `path`; a damaged entry hands the request on as not found.
            void readFileSucceeded(const std::string& path, const std::string& entryName,
                                   SharedPtr<Callback> callback, const PropertyList& userData);

        private:
            bool findEntry(const std::string& path, std::string& entryName) const;

            ZipArchiveReader* mArchive;
            std::string mPrefix;
            std::vector<std::string> mEntryNames;
        };

        /// The index of every file known below the base folders; the standard handler asks it, not the disk.
        class FileMapper
        {
        public:
            /// Indexes every regular file below `dir`; symbolic links are not followed.
            void discoverFilesOnDisk(const std::string& dir);
            /// Regular files directly in `dir` (from the disk, in the folder's order), as dir + "/" + name or bare.
            std::vector<std::string> getFilenamesAtPath(const std::string& dir, bool fullPaths);
            /// Indexes the files that `manifestName` in `dir` lists, one path relative to `dir` per line;
            /// an empty manifest name scans `dir` instead. A missing manifest adds nothing.
            void addFilesFromManifest(const std::string& dir, const std::string& manifestName);
            /// Whether the exact path is indexed.
            bool contains(const std::string& path) const { return mFiles.count(path) != 0; }

        private:
            void _recursivelyDiscoverFiles(const std::string& dir);

            std::unordered_set<std::string> mFiles;
        };

        /// The state of one request while it walks through tags and handlers.
        struct FileRecord
        {
            std::string requestedPath;
            int tagIndex;        ///< index into the tags; -1 once they are exhausted
            PlatformPolicy policy;
            int handlerPosition; ///< place in the handler order of the handler being asked
        };

        static const int DEFAULT_HANDLER_PRIORITY = 50;

        /// The manager, created on first use.
        static FileManager* getInstancePtr();

        /// Registers a handler (not owned; it must stay alive while registered). Lower numbers are asked first.
        void addFileHandler(int priority, FileHandler* handler);
        /// Unregisters the first entry holding `handler`; does not delete it.
        void removeFileHandler(FileHandler* handler);

        /// Reads `path`; `callback` receives a ReadFileCallbackParameters* before this returns.
        void readFile(const std::string& path, SharedPtr<Callback> callback, const PropertyList& userData,
                      PlatformPolicy policy);
        /// Looks for `path` without reading; `callback` receives a FileExistsCallbackParameters*.
        void fileExists(const std::string& path, SharedPtr<Callback> callback, const PropertyList& userData,
                        PlatformPolicy policy);
        /// Whether the exact path is in the index.
        bool fileExistsInFileMappedCache(const std::string& path) const;

        /// Sets the platform filename tags, best first; the empty tag is appended when missing, so the plain
        /// name is always tried last. `ignoredExtensions` (with their dots) never get tagged variants.
        void setPlatformTags(const std::vector<std::string>& tags, const std::set<std::string>& ignoredExtensions);
        /// The tags in use, always ending with the empty tag.
        const std::vector<std::string>& getPlatformTags() const { return mPlatformTags; }

        /// Rescans every base folder of the default handler, in order (after downloads add files).
        void updateFileMapper();

        /// Reads a whole regular file into a new[] buffer (caller frees) and writes its size in bytes;
        /// null, with `size` untouched, when it cannot be opened or read completely.
        static char* openReadFile(const std::string& path, unsigned long& size);

        /// Lexically resolves "." and ".." and collapses repeated "/"; false when ".." would climb above the
        /// path's start. A leading and a trailing "/" are kept.
        static bool normalisePath(const std::string& path, std::string& out);

        // For handlers only.
        /// A read of `path` succeeded: forgets its pending record. Call before invoking the callback.
        void _readSuccess(const std::string& path, FileHandler* handler);
        /// `handler` has no `path`: tries the next tag or handler, or answers not found.
        void _readFail(const std::string& path, FileHandler* handler, SharedPtr<Callback> callback,
                       const PropertyList& userData);
        /// An existence check of `path` succeeded: forgets its pending record.
        void _existSuccess(const std::string& path, FileHandler* handler);
        /// As _readFail, for existence checks.
        void _existFail(const std::string& path, FileHandler* handler, SharedPtr<Callback> callback,
                        const PropertyList& userData);
        /// `outPath` = `requestedPath` with the tag after `currentIndex`; false (and outIndex -1, outPath the
        /// plain name) when the tags are exhausted.
        bool _appendNextPlatformTag(const std::string& requestedPath, std::string& outPath, int currentIndex,
                                    int& outIndex) const;

        /// The standard file system handler, registered at DEFAULT_HANDLER_PRIORITY; the shell adds base folders.
        FH_StandardFileSystem* mDefaultHandler;
        /// The index of files below the base folders; the shell fills it from manifests.
        FileMapper mFileMapper;

    private:
        FileManager();
        FileManager(const FileManager&) = delete;
        FileManager& operator=(const FileManager&) = delete;

        typedef std::multimap<int, FileHandler*> HandlerMap;
        typedef std::map<std::string, FileRecord> PendingMap;

        void _initDefaultHandler();
        void startRequest(bool isRead, const std::string& path, SharedPtr<Callback> callback,
                          const PropertyList& userData, PlatformPolicy policy);
        void handlerFailed(bool isRead, const std::string& path, FileHandler* handler, SharedPtr<Callback> callback,
                           const PropertyList& userData);
        void ask(bool isRead, HandlerMap::iterator handler, int position, FileRecord record, const std::string& name,
                 SharedPtr<Callback> callback, const PropertyList& userData);
        bool extensionShouldBeIgnored(const std::string& path) const;
        static void answerNotFound(bool isRead, const std::string& path, SharedPtr<Callback> callback,
                                   const PropertyList& userData);

        static FileManager* sInstance;

        HandlerMap mHandlers;
        PendingMap mPendingExists;
        PendingMap mPendingReads;
        std::vector<std::string> mPlatformTags;
        std::set<std::string> mIgnoredExtensions;
    };
}
