#include <Kelvane/IO/FileManager.h>

#include <cstdio>
#include <cstring>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        // lstat, not stat: a scan never follows a symbolic link out of the folder it was given.
        // An entry that cannot be examined (vanished, no permission) is skipped.
        int entryKind(const std::string& fullPath)
        {
            struct stat info;
            if (::lstat(fullPath.c_str(), &info) != 0)
                return 0;
            if (S_ISREG(info.st_mode))
                return 1;
            if (S_ISDIR(info.st_mode))
                return 2;
            return 0;
        }

        // A listed name may not exist yet (the manifest is written before downloads land); only a name that
        // resolves, through links, to somewhere outside `root` is refused.
        bool staysInside(const std::string& fullPath, const std::string& root)
        {
            char resolved[PATH_MAX];
            char resolvedRoot[PATH_MAX];
            if (::realpath(fullPath.c_str(), resolved) == nullptr)
                return true;
            if (::realpath(root.c_str(), resolvedRoot) == nullptr)
                return false;
            const std::string inner(resolved);
            const std::string outer = std::string(resolvedRoot) + "/";
            return inner.compare(0, outer.size(), outer) == 0;
        }
    }

    void FileManager::FileMapper::discoverFilesOnDisk(const std::string& dir)
    {
        _recursivelyDiscoverFiles(dir);
    }

    void FileManager::FileMapper::_recursivelyDiscoverFiles(const std::string& dir)
    {
        DIR* folder = ::opendir(dir.c_str());
        if (folder == nullptr)
            return;
        std::vector<std::string> subfolders;
        while (const dirent* entry = ::readdir(folder))
        {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const std::string full = dir + "/" + entry->d_name;
            const int kind = entryKind(full);
            if (kind == 1)
                mFiles.insert(full);
            else if (kind == 2)
                subfolders.push_back(full);
        }
        // Close before descending so that deep trees do not hold one descriptor per level.
        ::closedir(folder);
        for (const std::string& subfolder : subfolders)
            _recursivelyDiscoverFiles(subfolder);
    }

    std::vector<std::string> FileManager::FileMapper::getFilenamesAtPath(const std::string& dir, bool fullPaths)
    {
        std::vector<std::string> names;
        DIR* folder = ::opendir(dir.c_str());
        if (folder == nullptr)
            return names;
        while (const dirent* entry = ::readdir(folder))
        {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const std::string full = dir + "/" + entry->d_name;
            if (entryKind(full) == 1)
                names.push_back(fullPaths ? full : StringHelper::removePath(full));
        }
        ::closedir(folder);
        return names;
    }

    void FileManager::FileMapper::addFilesFromManifest(const std::string& dir, const std::string& manifestName)
    {
        if (manifestName.empty())
        {
            _recursivelyDiscoverFiles(dir);
            return;
        }
        const std::string manifestPath = StringHelper::joinPath(dir, manifestName);
        FILE* manifest = std::fopen(manifestPath.c_str(), "r");
        if (manifest == nullptr)
            return;
        char line[2048];
        while (std::fgets(line, sizeof(line), manifest) != nullptr)
        {
            char* end = std::strchr(line, '\n');
            if (end != nullptr)
                *end = '\0';
            // Entries are relative to the folder; one that climbs out of it, or is a link leading out of it,
            // is not indexed.
            std::string entry;
            if (StringHelper::hasParentStep(line) || !FileManager::normalisePath(line, entry) ||
                !staysInside(StringHelper::joinPath(dir, entry), dir))
            {
                Logger::printf("Kelvane", Logger::WARN, "FileMapper: manifest %s names '%s' outside its folder\n",
                               manifestPath.c_str(), line);
                continue;
            }
            mFiles.insert(StringHelper::joinPath(dir, entry));
        }
        std::fclose(manifest);
    }
}
