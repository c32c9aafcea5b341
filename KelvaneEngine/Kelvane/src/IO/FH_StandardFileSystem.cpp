/*
 * Answers existence checks and reads for ordinary files, using the manager's index to choose among
 * the registered base folders. Both try the path as given and then each base folder in priority
 * order, taking the first name the index holds. They part when nothing matches: fileExists reports
 * failure, while readFile still tries the name as a real path.
 */
#include <Kelvane/IO/FileManager.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    std::string FileManager::FH_StandardFileSystem::getName() const
    {
        return "FILE_SYSTEM";
    }

    // The multimap sorts by number, so a folder with priority 0 is searched before one with 10.
    // Folders of equal priority are all kept and searched in the order they were added.
    void FileManager::FH_StandardFileSystem::addBasePath(const std::string& dir, unsigned priority)
    {
        mBasePaths.insert(std::multimap<unsigned, std::string>::value_type(priority, dir));
    }

    void FileManager::FH_StandardFileSystem::readFile(const std::string& path, SharedPtr<Callback> callback,
                                                      const PropertyList& userData)
    {
        FileManager* manager = FileManager::getInstancePtr();
        if (path.empty())
        {
            manager->_readFail(path, this, callback, userData);
            return;
        }

        // The index decides which base folder holds the file, without touching the disk.
        const FileMapper& index = manager->mFileMapper;
        if (index.contains(path))
        {
            answerRead(path, path, callback, userData);
            return;
        }
        for (const auto& base : mBasePaths)
        {
            // An empty base would only repeat the lookup of the bare path made above.
            if (base.second.empty())
                continue;
            const std::string candidate = StringHelper::addPathComponent(base.second, path);
            if (index.contains(candidate))
            {
                answerRead(path, candidate, callback, userData);
                return;
            }
        }
        // Not indexed anywhere: the name itself may be a real path (the user's database, downloads).
        answerRead(path, path, callback, userData);
    }

    // Passes on both names: path is what was asked for, fileToOpen what was opened. The buffer is
    // handed to deliverRead and not freed here.
    void FileManager::FH_StandardFileSystem::answerRead(const std::string& path, const std::string& fileToOpen,
                                                        SharedPtr<Callback> callback, const PropertyList& userData)
    {
        unsigned long size = 0;
        char* buffer = FileManager::openReadFile(fileToOpen, size);
        deliverRead(path, fileToOpen, buffer, size, callback, userData);
    }

    void FileManager::FH_StandardFileSystem::fileExists(const std::string& path, SharedPtr<Callback> callback,
                                                        const PropertyList& userData)
    {
        FileManager* manager = FileManager::getInstancePtr();
        const FileMapper& index = manager->mFileMapper;
        std::string match;
        if (index.contains(path))
        {
            match = path;
        }
        else
        {
            // Plain concatenation, as the index was built: existence never costs a disk access.
            for (const auto& base : mBasePaths)
            {
                // No separator is added, so the base has to bring its own: "data/" and "a.txt"
                // give "data/a.txt".
                const std::string candidate = base.second + path;
                if (index.contains(candidate))
                {
                    match = candidate;
                    break;
                }
            }
        }
        if (match.empty())
        {
            manager->_existFail(path, this, callback, userData);
            return;
        }
        // The manager hears of the success even when nobody supplied a callback.
        manager->_existSuccess(path, this);
        if (!callback)
            return;
        // Lives on the stack and points to the caller's userData, so a callback must copy what it
        // wants to keep.
        FileExistsCallbackParameters params;
        params.path = path;
        params.exists = true;
        params.fullPath = match;
        params.handlerName = getName();
        params.userData = const_cast<PropertyList*>(&userData);
        callback->invoke(&params);
    }
}
