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

        /// Applies a read description (params: FileManager::ReadFileCallbackParameters*).
        static void _xmlFileRead(void* params);
        /// "Sound" items: SoundManager::refreshSound(path, reload, any group).
        static void _handleSounds(XMLDocument::NamedIterator items);
        /// "Texture" items with a non-zero "reload": TextureManager::reloadTextureFromDisk.
        static void _handleTextures(XMLDocument::NamedIterator items);
        /// "Atlas" items unless "reload" is 0: TextureManager::reloadTextureAtlas.
        static void _handleAtlases(XMLDocument::NamedIterator items);
        /// "Track" items: SoundManager::refreshStreamedTrack(mUserStoreBasePath + path, any group).
        static void _handleStreamedTracks(XMLDocument::NamedIterator items);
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
