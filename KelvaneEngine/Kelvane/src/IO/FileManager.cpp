/*
 * Answers read and existence requests by walking a list of handlers, and for platform-specific
 * requests a list of name tags within each handler. startRequest cleans the path, and ask files a
 * FileRecord under the exact name before calling the handler, which must report back with that
 * same name. A success report drops the record; a failure report enters handlerFailed, which uses
 * the record to choose the next name, then the next handler, and answers not found when both run
 * out.
 */
#include <Kelvane/IO/FileManager.h>

#include <cstdio>
#include <new>
#include <sys/stat.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    FileManager* FileManager::sInstance = nullptr;

    FileManager::FileHandler::~FileHandler() = default;

    // Handlers finish a read here: a null buffer stands for failure and continues the walk, while
    // a non-null one must come from new[] because it may be freed with delete[]. When there is a
    // callback, the buffer is passed to it and not freed here.
    void FileManager::FileHandler::deliverRead(const std::string& path, const std::string& fullPath, char* buffer,
                                               unsigned long length, SharedPtr<Callback> callback,
                                               const PropertyList& userData)
    {
        FileManager* manager = FileManager::getInstancePtr();
        if (buffer == nullptr)
        {
            manager->_readFail(path, this, callback, userData);
            return;
        }
        // The record goes before the callback runs, so the callback may request the same name
        // again without meeting a stale entry.
        manager->_readSuccess(path, this);
        if (!callback)
        {
            delete[] buffer;
            return;
        }
        ReadFileCallbackParameters params;
        params.result = RC_Success;
        params.path = path;
        params.buffer = buffer;
        params.length = length;
        params.fullPath = fullPath;
        params.handlerName = getName();
        params.userData = const_cast<PropertyList*>(&userData);
        callback->invoke(&params);
    }

    FileManager* FileManager::getInstancePtr()
    {
        if (sInstance == nullptr)
            sInstance = new FileManager();
        return sInstance;
    }

    FileManager::FileManager() : mDefaultHandler(nullptr)
    {
        // Only the plain name until the platform manager hands over the device's tags.
        setPlatformTags({}, {});
        _initDefaultHandler();
    }

    void FileManager::_initDefaultHandler()
    {
        // The list and mDefaultHandler share this one object; removeFileHandler takes it out of
        // the list only, and updateFileMapper goes on using the pointer.
        mDefaultHandler = new FH_StandardFileSystem();
        addFileHandler(DEFAULT_HANDLER_PRIORITY, mDefaultHandler);
    }

    void FileManager::addFileHandler(int priority, FileHandler* handler)
    {
        // A multimap keeps equal priorities in insertion order.
        mHandlers.insert(HandlerMap::value_type(priority, handler));
    }

    // Drops the first registration only, so a handler added twice stays in the list once. The
    // handler object is not deleted.
    void FileManager::removeFileHandler(FileHandler* handler)
    {
        for (HandlerMap::iterator it = mHandlers.begin(); it != mHandlers.end(); ++it)
        {
            if (it->second == handler)
            {
                mHandlers.erase(it);
                return;
            }
        }
    }

    void FileManager::readFile(const std::string& path, SharedPtr<Callback> callback, const PropertyList& userData,
                               PlatformPolicy policy)
    {
        startRequest(true, path, callback, userData, policy);
    }

    void FileManager::fileExists(const std::string& path, SharedPtr<Callback> callback, const PropertyList& userData,
                                 PlatformPolicy policy)
    {
        startRequest(false, path, callback, userData, policy);
    }

    bool FileManager::fileExistsInFileMappedCache(const std::string& path) const
    {
        return mFileMapper.contains(path);
    }

    // Keeps an empty tag at the end of the list so that a tag walk finishes with the plain name:
    // {"-hd"} is stored as {"-hd", ""}, and an empty list as {""}.
    void FileManager::setPlatformTags(const std::vector<std::string>& tags,
                                      const std::set<std::string>& ignoredExtensions)
    {
        mPlatformTags = tags;
        if (mPlatformTags.empty() || !mPlatformTags.back().empty())
            mPlatformTags.push_back("");
        mIgnoredExtensions = ignoredExtensions;
    }

    void FileManager::updateFileMapper()
    {
        for (const auto& base : mDefaultHandler->getBasePaths())
            mFileMapper.discoverFilesOnDisk(base.second);
    }

    // The match is exact, so the set must hold extensions in the form getExtension returns them.
    bool FileManager::extensionShouldBeIgnored(const std::string& path) const
    {
        return mIgnoredExtensions.count(StringHelper::getExtension(path)) != 0;
    }

    // Returns a new[] buffer that the caller owns, or null on failure, in which case size is left
    // untouched. The bytes carry no terminating zero.
    char* FileManager::openReadFile(const std::string& path, unsigned long& size)
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return nullptr;

        // The size comes from the file itself; a folder or a device opens but has no meaningful size.
        struct stat info;
        if (::fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        {
            std::fclose(file);
            return nullptr;
        }
        const size_t length = static_cast<size_t>(info.st_size);
        // An empty file still gets one byte, since null means failure to deliverRead; size is then
        // 0.
        char* buffer = new (std::nothrow) char[length > 0 ? length : 1];
        if (buffer == nullptr || std::fread(buffer, 1, length, file) != length)
        {
            delete[] buffer;
            std::fclose(file);
            return nullptr;
        }
        std::fclose(file);
        size = static_cast<unsigned long>(length);
        return buffer;
    }

    // Resolves the path as text, without looking at the disk: "a//b/./c/" becomes "a/b/c/" and
    // "a/b/../c" becomes "a/c". Returns false and leaves out unchanged when ".." has no earlier
    // step to remove, as in "a/../../b" or "/..". An empty path gives an empty result and true.
    bool FileManager::normalisePath(const std::string& path, std::string& out)
    {
        const bool absolute = !path.empty() && path[0] == '/';
        const bool trailing = path.size() > 1 && path[path.size() - 1] == '/';

        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= path.size())
        {
            size_t end = path.find('/', start);
            if (end == std::string::npos)
                end = path.size();
            const std::string part = path.substr(start, end - start);
            if (part == "..")
            {
                if (parts.empty())
                    return false;
                parts.pop_back();
            }
            else if (!part.empty() && part != ".")
            {
                parts.push_back(part);
            }
            start = end + 1;
        }

        std::string result = absolute ? "/" : "";
        for (size_t i = 0; i < parts.size(); ++i)
        {
            if (i > 0)
                result += '/';
            result += parts[i];
        }
        // Without the check on parts, "./" would turn from an empty relative path into the root
        // "/".
        if (trailing && !parts.empty())
            result += '/';
        out = result;
        return true;
    }

    // Steps to the tag after currentIndex and puts it before the extension; -1 starts at the first
    // tag. With tags {"-hd", ""}, index -1 gives the "-hd" name and 0, index 0 gives the plain
    // name and 1, and index 1 ends the walk with -1 and false. currentIndex is a copy, so callers
    // may pass the same variable as outIndex.
    bool FileManager::_appendNextPlatformTag(const std::string& requestedPath, std::string& outPath,
                                             int currentIndex, int& outIndex) const
    {
        outPath = requestedPath;
        int next = currentIndex + 1;
        if (next < 0)
            next = 0;
        outIndex = next;
        if (next >= static_cast<int>(mPlatformTags.size()))
        {
            outIndex = -1;
            return false;
        }
        outPath = StringHelper::removeExtension(requestedPath) + mPlatformTags[next] +
                  StringHelper::getExtension(requestedPath);
        return true;
    }

    void FileManager::startRequest(bool isRead, const std::string& path, SharedPtr<Callback> callback,
                                   const PropertyList& userData, PlatformPolicy policy)
    {
        if (mHandlers.empty())
            return;

        // Content names paths for us (levels, layouts, downloaded packs); one with a ".." step could reach
        // outside every handler's root, so it exists nowhere, even where it would resolve back inside.
        std::string requested;
        if (StringHelper::hasParentStep(path) || !normalisePath(path, requested) || requested.empty())
        {
            Logger::printf("Kelvane", Logger::WARN, "FileManager: refusing path '%s'\n", path.c_str());
            answerNotFound(isRead, path, callback, userData);
            return;
        }

        const bool ignored = extensionShouldBeIgnored(requested);
        FileRecord record;
        record.requestedPath = requested;
        record.policy = policy;
        record.handlerPosition = 0;
        const int lastTag = static_cast<int>(mPlatformTags.size()) - 1;
        // Starting on the last tag leaves the first handler no further name to try: with three
        // tags the index is 2, and the next step, 3, is past the end.
        record.tagIndex = (ignored || policy != PP_PlatformSpecific) ? (lastTag < 0 ? 0 : lastTag) : 0;

        std::string name = requested;
        if (policy == PP_PlatformSpecific && !ignored)
            _appendNextPlatformTag(requested, name, -1, record.tagIndex);

        ask(isRead, mHandlers.begin(), 0, record, name, callback, userData);
    }

    // Files the record before the call, because the handler may report failure from inside it and
    // handlerFailed must find the record under this name.
    void FileManager::ask(bool isRead, HandlerMap::iterator handler, int position, FileRecord record,
                          const std::string& name, SharedPtr<Callback> callback, const PropertyList& userData)
    {
        record.handlerPosition = position;
        (isRead ? mPendingReads : mPendingExists)[name] = record;
        // The handler answers before it returns; nothing here may touch the record afterwards.
        if (isRead)
            handler->second->readFile(name, callback, userData);
        else
            handler->second->fileExists(name, callback, userData);
    }

    // Moves a failed request on: first the next tag with the same handler, then the first name
    // with the next handler, then the not-found answer.
    void FileManager::handlerFailed(bool isRead, const std::string& path, FileHandler* handler,
                                    SharedPtr<Callback> callback, const PropertyList& userData)
    {
        PendingMap& pending = isRead ? mPendingReads : mPendingExists;
        PendingMap::iterator found = pending.find(path);
        if (found == pending.end())
        {
            // A handler asked directly, not through the manager: there is no walk to continue.
            answerNotFound(isRead, path, callback, userData);
            return;
        }
        // Copy before erasing, since the erase destroys the stored record; the old entry must go
        // because the next ask may use another name.
        FileRecord record = found->second;
        pending.erase(found);

        // Find the handler's place: by the position the walk recorded, so that a handler registered twice
        // cannot send the walk back to its first registration for ever; else by its first registration.
        HandlerMap::iterator current = mHandlers.end();
        // With one handler at places 0 and 2 and a recorded position of 2, the match at 0 is
        // passed over and the walk goes on from 2.
        int position = 0;
        for (HandlerMap::iterator it = mHandlers.begin(); it != mHandlers.end(); ++it, ++position)
        {
            if (it->second == handler && position == record.handlerPosition)
            {
                current = it;
                break;
            }
        }
        if (current == mHandlers.end())
        {
            // No match by position means the list changed during the walk. The count restarts
            // because it must again be the place of current when it is passed to ask.
            position = 0;
            for (HandlerMap::iterator it = mHandlers.begin(); it != mHandlers.end(); ++it, ++position)
            {
                if (it->second == handler)
                {
                    current = it;
                    break;
                }
            }
        }

        std::string name;
        if (record.policy == PP_PlatformSpecific &&
            _appendNextPlatformTag(record.requestedPath, name, record.tagIndex, record.tagIndex))
        {
            if (current != mHandlers.end())
            {
                ask(isRead, current, position, record, name, callback, userData);
                return;
            }
            // The handler went away during the walk: ask it directly once more, as it was asked before.
            record.handlerPosition = -1;
            // Position -1 matches no place, so the next failure falls back on the search by
            // handler.
            pending[name] = record;
            if (isRead)
                handler->readFile(name, callback, userData);
            else
                handler->fileExists(name, callback, userData);
            return;
        }

        // If the handler is no longer in the list, current is the end, which must not be advanced;
        // the request then ends as not found.
        HandlerMap::iterator next = current;
        if (next != mHandlers.end())
            ++next;
        if (next != mHandlers.end())
        {
            Logger::printf("Kelvane", Logger::DEBUG,
                           isRead ? "FileManager::_readFail - trying next handler\n"
                                  : "FileManager::_existFail - trying next handler...\n");
            if (record.policy != PP_PlatformSpecific)
                name = record.requestedPath;
            else
                _appendNextPlatformTag(record.requestedPath, name, -1, record.tagIndex);
            ask(isRead, next, position + 1, record, name, callback, userData);
            return;
        }

        if (isRead)
            Logger::printf("Kelvane", Logger::DEBUG, "FileManager::_readFail - complete fail [%s]\n", path.c_str());
        else
            Logger::printf("Kelvane", Logger::DEBUG, "FileManager::_existFail - total failure...\n");
        answerNotFound(isRead, path, callback, userData);
    }

    void FileManager::answerNotFound(bool isRead, const std::string& path, SharedPtr<Callback> callback,
                                     const PropertyList& userData)
    {
        if (!callback)
            return;
        if (isRead)
        {
            ReadFileCallbackParameters params;
            params.result = RC_NotFound;
            params.path = path;
            params.buffer = nullptr;
            params.length = 0;
            params.fullPath = path;
            params.handlerName = "NOT_FOUND";
            params.userData = const_cast<PropertyList*>(&userData);
            callback->invoke(&params);
        }
        else
        {
            FileExistsCallbackParameters params;
            params.path = path;
            params.exists = false;
            params.fullPath = path;
            params.handlerName = "NOT_FOUND";
            params.userData = const_cast<PropertyList*>(&userData);
            callback->invoke(&params);
        }
    }

    void FileManager::_readSuccess(const std::string& path, FileHandler* /*handler*/)
    {
        mPendingReads.erase(path);
        Logger::printf("Kelvane", Logger::DEBUG, "_readSuccess('%s')\n", path.c_str());
    }

    void FileManager::_readFail(const std::string& path, FileHandler* handler, SharedPtr<Callback> callback,
                                const PropertyList& userData)
    {
        handlerFailed(true, path, handler, callback, userData);
    }

    // Drops the record only. No callback is invoked here, unlike in the failure path, so telling
    // the caller is left to the handler.
    void FileManager::_existSuccess(const std::string& path, FileHandler* /*handler*/)
    {
        mPendingExists.erase(path);
    }

    void FileManager::_existFail(const std::string& path, FileHandler* handler, SharedPtr<Callback> callback,
                                 const PropertyList& userData)
    {
        handlerFailed(false, path, handler, callback, userData);
    }
}
