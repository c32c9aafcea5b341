/*
 * Serves files out of a zip archive whose entry names are listed once, at construction. Checks and
 * reads both resolve the path through findEntry; a miss goes to the manager's fail functions, a
 * hit to the matching method further down. The archive reader works on one current file, so
 * opening an entry, asking its size and reading it must follow one another in that order.
 */
#include <Kelvane/IO/FileManager.h>

#include <new>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/IO/ZipArchiveReader.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    // The reader is owned by this object and deleted in the destructor. Lookups use the stored
    // names, so entries added to the archive later are not found.
    FileManager::FH_ZipFileSystem::FH_ZipFileSystem(const std::string& archivePath, const std::string& prefix)
        : mArchive(nullptr), mPrefix(prefix)
    {
        Logger::printf("Kelvane IO", Logger::VERBOSE, "Scanning for APKs in: '%s'", archivePath.c_str());
        mArchive = new ZipArchiveReader(archivePath);
        mEntryNames = mArchive->getFilenames();
        Logger::printf("Kelvane IO", Logger::DEBUG, "List of APK (%d):", static_cast<int>(mEntryNames.size()));
        for (const std::string& name : mEntryNames)
            Logger::printf("Kelvane IO", Logger::DEBUG, "%s", name.c_str());
    }

    FileManager::FH_ZipFileSystem::~FH_ZipFileSystem()
    {
        delete mArchive;
    }

    std::string FileManager::FH_ZipFileSystem::getName() const
    {
        return "ZIP";
    }

    // Tries the name without its leading slash, then with the prefix in front. With the prefix
    // "assets/", the path "/a.txt" is looked up as "a.txt" and then as "assets/a.txt". Matches are
    // exact, and entryName is left untouched on a miss.
    bool FileManager::FH_ZipFileSystem::findEntry(const std::string& path, std::string& entryName) const
    {
        std::string name = (!path.empty() && path[0] == '/') ? path.substr(1) : path;
        for (int pass = 0; pass < 2; ++pass)
        {
            for (const std::string& entry : mEntryNames)
            {
                if (entry == name)
                {
                    entryName = name;
                    return true;
                }
            }
            name = mPrefix + name;
        }
        return false;
    }

    void FileManager::FH_ZipFileSystem::fileExists(const std::string& path, SharedPtr<Callback> callback,
                                                   const PropertyList& userData)
    {
        std::string entryName;
        if (findEntry(path, entryName))
            fileExistsSuceeded(path, entryName, callback, userData);
        else
            FileManager::getInstancePtr()->_existFail(path, this, callback, userData);
    }

    void FileManager::FH_ZipFileSystem::readFile(const std::string& path, SharedPtr<Callback> callback,
                                                 const PropertyList& userData)
    {
        std::string entryName;
        if (findEntry(path, entryName))
            readFileSucceeded(path, entryName, callback, userData);
        else
            FileManager::getInstancePtr()->_readFail(path, this, callback, userData);
    }

    void FileManager::FH_ZipFileSystem::fileExistsSuceeded(const std::string& path, const std::string& entryName,
                                                           SharedPtr<Callback> callback, const PropertyList& userData)
    {
        FileManager::getInstancePtr()->_existSuccess(path, this);
        if (!callback)
            return;
        // Valid only during the call, as is the pointer to userData inside it.
        FileExistsCallbackParameters params;
        params.path = path;
        params.exists = true;
        params.fullPath = entryName;
        params.handlerName = getName();
        params.userData = const_cast<PropertyList*>(&userData);
        callback->invoke(&params);
    }

    // Called once the entry name is known; opening, allocating or inflating can still fail, and
    // each of these ends with a null buffer.
    void FileManager::FH_ZipFileSystem::readFileSucceeded(const std::string& path, const std::string& entryName,
                                                          SharedPtr<Callback> callback, const PropertyList& userData)
    {
        // The reader refuses entries whose claimed size is implausible, so the allocation below is bounded;
        // an entry that does not inflate to its size is treated as absent from this archive.
        char* buffer = nullptr;
        size_t size = 0;
        if (mArchive->openFile(entryName))
        {
            size = mArchive->getCurrentFileSize();
            // An empty entry still gets one byte, so that a null buffer can stand for failure
            // alone. The nothrow form turns a failed allocation into that same null.
            buffer = new (std::nothrow) char[size > 0 ? size : 1];
            if (buffer != nullptr && !mArchive->readCurrentFile(buffer))
            {
                delete[] buffer;
                buffer = nullptr;
            }
        }
        // Reached after failures too. The size may then still be that of the entry, so the buffer
        // and not the size tells whether there is data.
        deliverRead(path, entryName, buffer, size, callback, userData);
    }
}
