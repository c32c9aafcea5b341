/*
 * Serves file requests over two folders on disk, the game's content and the content tree inside
 * the user store. messageRx unpacks a request and hands it to list or copyIn, which do their own
 * checks and can equally be called directly. Both compare resolved paths before a folder is listed
 * or a file copied. The constructor registers a reader of the user's tree with the file manager
 * and the destructor takes it out, so the order in which services are made and destroyed matters.
 * Files are found through the file manager's index, so the tree is scanned on construction and a
 * copy's folder again after copying.
 */
#include <Pondle/Screens/Editor/EditorFileService.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/IO/FileHelper.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>

namespace Pondle
{
    namespace fs = std::filesystem;

    namespace
    {
        const char* const LOG_CHANNEL = "FileService";
        // The game's name for the root of the stores.
        const std::string STORE_PREFIX = "/Content";
        // How a copy request names the content tree.
        const std::string COPY_PREFIX = "Content/";
        // The folder of the user store that holds the user's content tree.
        const char* const USER_CONTENT_FOLDER = "/Content";
        // The folder of the user store the editors write into.
        const char* const EDITED_FOLDER = "/Pondle";
        // The user's content tree is asked before every other source of the file manager's.
        const int USER_CONTENT_PRIORITY = 0;

        // The static is made on first use. A service still installed at program exit is destroyed
        // with it, and its destructor calls the file manager, so uninstall has to come while the
        // file manager still exists.
        std::unique_ptr<EditorFileService>& installed()
        {
            static std::unique_ptr<EditorFileService> service;
            return service;
        }

        // True when `path` lies inside `root` once both are resolved (links and ".." included).
        bool inside(const fs::path& root, const fs::path& path)
        {
            std::error_code error;
            // weakly_canonical resolves the part of a path that exists and only normalises the
            // rest, so a copy's target can be tested before it has been created.
            const fs::path base = fs::weakly_canonical(root, error);
            if (error)
                return false;
            const fs::path resolved = fs::weakly_canonical(path, error);
            if (error)
                return false;
            // Whole path components are compared, not characters: "/store/Content" holds
            // "/store/Content/a" but not "/store/ContentOld". The root counts as inside itself,
            // which lets the top folder be listed.
            const auto mismatch = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
            return mismatch.first == base.end();
        }

        // The path below the content tree that a copy request's destination names: what follows "Content/",
        // without a step up, not empty. Empty for anything else.
        std::string copyTarget(const std::string& destination)
        {
            // The prefix has no leading slash, unlike the folder names that list takes:
            // "Content/Levels/./a.txt" gives "Levels/a.txt", while "/Content/Levels/a.txt" gives
            // an empty string and so a refusal.
            if (destination.compare(0, COPY_PREFIX.size(), COPY_PREFIX) != 0)
                return std::string();
            const std::string relative = destination.substr(COPY_PREFIX.size());
            if (relative.empty() || relative[0] == '/' || Kelvane::StringHelper::hasParentStep(relative))
                return std::string();
            return fs::path(relative).lexically_normal().generic_string();
        }
    }

    // The type has to be complete before the constructor and destructor below, because the
    // unique_ptr member deletes the reader through it.
    class EditorFileService::UserContentReader : public Kelvane::FileManager::FH_StandardFileSystem
    {
    };

    EditorFileService::EditorFileService(const std::string& contentRoot, const std::string& userStore)
        : Kelvane::MessageReceiver(16), mContentRoot(contentRoot), mUserStore(userStore),
          mUserContentRoot(userStore.empty() ? std::string() : userStore + USER_CONTENT_FOLDER)
    {
        // Without a user store no reader is made, and the empty mUserContentRoot makes copyIn
        // refuse, holdsCopyOf answer false and list skip that store.
        if (mUserContentRoot.empty())
            return;
        Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        files->mFileMapper.discoverFilesOnDisk(mUserContentRoot);
        mReader.reset(new UserContentReader());
        mReader->addBasePath(mUserContentRoot, 0);
        // The file manager is given a plain pointer; mReader keeps the ownership.
        files->addFileHandler(USER_CONTENT_PRIORITY, mReader.get());
    }

    EditorFileService::~EditorFileService()
    {
        // The body runs before the members are destroyed, so the reader is out of the file manager
        // by the time mReader frees it.
        if (mReader)
            Kelvane::FileManager::getInstancePtr()->removeFileHandler(mReader.get());
    }

    void EditorFileService::install()
    {
        // The earlier service goes first. A single reset with the new object would construct that
        // one, and register its reader, while the old reader was still in the file manager.
        installed().reset();
        installed().reset(new EditorFileService(GameSettings::ContentBasePath, GameSettings::UserStoreBasePath));
    }

    EditorFileService* EditorFileService::instance() { return installed().get(); }

    void EditorFileService::uninstall() { installed().reset(); }

    bool EditorFileService::messageRx(const Kelvane::Message& message)
    {
        if (message.mID == MID_RequestCopyFile)
        {
            const Kelvane::Property* source = message.mProperties.getValueForKey("src");
            const Kelvane::Property* destination = message.mProperties.getValueForKey("dest");
            // A missing property becomes an empty string, which copyIn refuses. The request is
            // consumed whether or not the copy succeeds.
            copyIn(source ? source->asString() : std::string(), destination ? destination->asString() : std::string());
            return true;
        }
        if (message.mID != MID_RequestFileList)
            return false;
        const Kelvane::Property* dir = message.mProperties.getValueForKey("dir");
        const Kelvane::Property* extension = message.mProperties.getValueForKey("extension");
        std::vector<std::string> entries;
        // A request without "dir" or for a refused folder is consumed without an answer, whereas
        // an empty folder is answered with a count of 0.
        if (!dir || !list(dir->asString(), extension ? extension->asString() : std::string(), entries))
            return true;
        Kelvane::Message answer(16, MID_NotifyFileList);
        answer.setValueForKey("count", Kelvane::Property(static_cast<int>(entries.size())));
        // The entries travel under the keys "0" to count - 1, in the sorted order list gives them.
        for (size_t i = 0; i < entries.size(); ++i)
            answer.setValueForKey(std::to_string(i), Kelvane::Property(entries[i]));
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(answer);
        return true;
    }

    bool EditorFileService::copyIn(const std::string& source, const std::string& destination)
    {
        using Kelvane::Logger;
        const std::string relative = copyTarget(destination);
        std::error_code error;
        // The empty checks come first, since the later tests build paths from these strings. The
        // target is resolved as well as checked as text, because a link within the user's tree
        // could lead out of it.
        if (mUserContentRoot.empty() || relative.empty() || !fs::is_regular_file(source, error) ||
            !inside(mUserStore + EDITED_FOLDER, source) || !inside(mUserContentRoot, mUserContentRoot + "/" + relative))
        {
            Logger::printf(LOG_CHANNEL, Logger::WARN, "the copy of '%s' to '%s' is refused\n", source.c_str(),
                           destination.c_str());
            return false;
        }
        const std::string target = mUserContentRoot + "/" + relative;
        const std::string folder = fs::path(target).parent_path().string();
        // The error is not looked at here: if the folder could not be made, the copy into it fails
        // and is logged.
        fs::create_directories(folder, error);
        if (!Kelvane::FileHelper::copyFile(source, target))
        {
            Logger::printf(LOG_CHANNEL, Logger::ERROR, "'%s' could not be copied to '%s'\n", source.c_str(),
                           target.c_str());
            return false;
        }
        // The file manager finds files through its index: the copy joins it under the name it will be asked by.
        Kelvane::FileManager::getInstancePtr()->mFileMapper.discoverFilesOnDisk(folder);
        Logger::printf(LOG_CHANNEL, Logger::INFO, "copied '%s' to '%s'\n", source.c_str(), target.c_str());
        return true;
    }

    bool EditorFileService::holdsCopyOf(const std::string& path) const
    {
        std::error_code error;
        // relative_path drops the leading slash, so "/Pondle/a.txt" is looked for as
        // "Pondle/a.txt" below the user's tree. A folder of that name does not count.
        return !mUserContentRoot.empty() && !Kelvane::StringHelper::hasParentStep(path) &&
               fs::is_regular_file(mUserContentRoot + "/" + fs::path(path).relative_path().string(), error);
    }

    bool EditorFileService::list(const std::string& dir, const std::string& extension,
                                 std::vector<std::string>& entries) const
    {
        entries.clear();
        // The character after the prefix must be a slash or nothing: "/Content" and
        // "/Content/Levels" pass, "/ContentOld" does not.
        if (dir.compare(0, STORE_PREFIX.size(), STORE_PREFIX) != 0 ||
            (dir.size() > STORE_PREFIX.size() && dir[STORE_PREFIX.size()] != '/'))
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::WARN, "no store holds '%s'\n", dir.c_str());
            return false;
        }
        const std::string relative = dir.substr(STORE_PREFIX.size());
        std::vector<std::string> names;
        // The names are gathered apart from `entries`, so a refusal by the second store still
        // leaves `entries` empty.
        for (const std::string* root : {&mContentRoot, &mUserContentRoot})
            if (!root->empty() && !_listStore(*root, relative, extension, names))
                return false;
        // std::unique drops only neighbouring duplicates, so the sort must come first. A name
        // present in both stores is then listed once.
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        std::string folder = dir;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        for (const std::string& name : names)
            entries.push_back(folder + "/" + name);
        return true;
    }

    bool EditorFileService::_listStore(const std::string& root, const std::string& relative,
                                       const std::string& extension, std::vector<std::string>& names) const
    {
        // Joining an absolute path with operator/ would discard the root, so the leading slash of
        // "/Levels" is taken off first.
        const fs::path folder = fs::path(root) / fs::path(relative).relative_path();
        if (!inside(root, folder))
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::WARN, "'%s' leaves its store, not listed\n",
                                    relative.c_str());
            return false;
        }
        std::error_code error;
        // The error code overloads keep a missing folder from throwing: the loop does not run and
        // the store adds no names, so a folder that exists in just one store can still be listed.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        {
            const std::string name = it->path().filename().string();
            if (name.empty() || name[0] == '.')
                continue;
            // Sub-folders are listed whatever the extension, and an empty extension lists them
            // alone. extension() starts at the last dot, so "a.b.txt" matches "txt" but not
            // "b.txt", and case counts.
            if (it->is_directory(error))
                names.push_back(name);
            else if (!extension.empty() && it->path().extension() == "." + extension)
                names.push_back(name);
        }
        return true;
    }
}
