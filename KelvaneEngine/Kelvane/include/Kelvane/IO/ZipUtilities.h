#pragma once

#include <string>

#include <Kelvane/IO/XML.h>

namespace Kelvane
{
    /// Applies archive descriptions: the XML files that tell the running game about new content (sounds and
    /// textures to read again, atlases to rebuild, music tracks to repoint, SQL scripts to run, files to delete).
    /// Descriptions come with downloads, so what they may touch is bounded: files they delete lie inside the user
    /// content store, and their scripts run on the save database only, without ATTACH, DETACH or extensions.
    class ZipUtilities
    {
    public:
        /// The folder that relative paths of a description refer to; set by every LoadArchiveDescription.
        static std::string mUserStoreBasePath;
        /// The only database key a description's scripts may run on (the save database).
        static int mSaveDatabaseKey;

        /// Reads `descriptionPath` through the file manager and applies it before returning; deletes the
        /// description file afterwards when `deleteFile` is set.
        static void LoadArchiveDescription(const std::string& descriptionPath, const std::string& userStoreBasePath,
                                           bool deleteFile);

        /// Applies the items of one list of a description.
        using ListHandler = void (*)(XMLDocument::NamedIterator items);
        /// Has lists called `listName` under "Files" applied by `handler`, which walks their `itemName` children.
        /// The sound and texture managers install theirs ("Sounds", "StreamedTracks", "Textures", "Atlases") when
        /// they are created; "SQLScripts" is built in. A list nobody handles is skipped.
        static void setListHandler(const std::string& listName, const std::string& itemName, ListHandler handler);

        /// Applies a read description (params: FileManager::ReadFileCallbackParameters*).
        static void _xmlFileRead(void* params);
        /// "Script" items: runs each script on the save database under the statement guard.
        static void _handleSQLFile(XMLDocument::NamedIterator items);
        /// Decides a versioned deletion once the ".ver" file was read (params: ReadFileCallbackParameters*).
        static void _fileReadCallback(void* params);
        /// Completion of a description's script: deletes the script file when it ran cleanly.
        static void _sqlScriptRead(void* params);

        /// True when `path` names a file inside mUserStoreBasePath (no "..", no way out through a link).
        static bool isInsideUserStore(const std::string& path);

    private:
        static void _deleteFile(const std::string& path);
    };
}
