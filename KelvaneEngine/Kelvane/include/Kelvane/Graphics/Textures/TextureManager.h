#pragma once

#include <map>
#include <string>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/XML.h>

namespace Kelvane
{
    class Subtexture;

    /// Given to an atlas callback; lives for the call only.
    struct TextureAtlasLoadedCallbackParameters
    {
        /// A FileManager::ResultCode: RC_Success, RC_NoPendingImages when the last page had none waiting,
        /// RC_NotFound when the list file is missing, RC_WrongRoot when its XML has no "ImageList" root.
        int result;
        /// The image-list name.
        std::string path;
        /// A page texture of the atlas; empty on failure.
        SharedPtr<Texture> texture;
    };

    /// The engine's one texture cache: textures shared by file name, per-name settings from a settings file,
    /// atlases from image lists whose pages load when one of their images is first used, the error texture
    /// that stands in for missing files, and trimming of what only the cache holds.
    /// Singleton, created on first use (with a GL context current) and never destroyed; one thread at a time.
    class TextureManager
    {
    public:
        /// One image of an atlas page, until the page's subtextures are made.
        struct SubTexInfo
        {
            std::string texName;
            TextureData data;
        };

        /// Extensions whose files the engine decodes itself; others may be redirected by a settings entry.
        static const std::vector<std::string> mSupportedExtensions;

        /// The manager; the first call makes the error texture and so needs a current GL context.
        static TextureManager* getManager();

        /// The texture of `name` (after redirection by its settings' uncompressed extension), from the cache or
        /// newly created and loaded; never empty. `callback` receives TextureLoadedCallbackParameters, at once
        /// when the texture was cached. With `defer` a new texture is only registered; it loads when asked again.
        SharedPtr<Texture> getTexture(const std::string& name, SharedPtr<Callback> callback = SharedPtr<Callback>(),
                                      FileManager::PlatformPolicy policy = FileManager::PP_PlatformSpecific,
                                      bool defer = false);

        /// Reads a settings XML file (root "TextureSettings") and applies each entry; a bad file changes nothing.
        void loadTextureSettings(const std::string& path);
        /// Stores the settings of `name` (keyed without extension) and applies them to a cached texture of that
        /// base under a supported extension: sampling at once, pixels by a reload when marked reload pending.
        void setTextureSettings(const std::string& name, TextureSettings settings);

        /// Reads the image list at `path` and makes its subtextures (pages registered, not loaded); `callback`
        /// receives TextureAtlasLoadedCallbackParameters, at once when the list was loaded before.
        void loadTextureAtlas(const std::string& path, SharedPtr<Callback> callback);
        /// Removes a loaded atlas's page and its subtextures from the cache; false when `path` is not loaded.
        bool unloadTextureAtlas(const std::string& path);
        /// Unloads and loads the image list again (platform tag stripped from `path`).
        void reloadTextureAtlas(const std::string& path, SharedPtr<Callback> callback);

        /// Reads a cached texture's file again into a new texture that replaces it in the cache (holders keep
        /// the old one); a subtexture reloads its page. A name not cached has nothing to reload.
        void reloadTextureFromDisk(const std::string& name, SharedPtr<Callback> callback);

        /// Forgets the cached texture of `name`; it lives on while others hold it.
        void clearTexture(std::string name);

        /// Frees what only the cache holds: detaches such subtextures, then removes every texture nobody else
        /// holds, except, unless `force`, those whose settings say stay in memory.
        void memoryWarning(bool force);

        /// The 8 x 8 checkerboard that textures of missing files draw with; always exists.
        const SharedPtr<ProgrammaticTexture2D>& getErrorTexture() const { return mErrorTexture; }

        /// The names of the cached textures that stand in for files that could not be read (they draw as the
        /// error texture), in name order.
        std::vector<std::string> namesOfMissingFiles() const;

        /// Whether the cache holds an entry under exactly `lookupName`.
        bool isCached(const std::string& lookupName) const { return mTextureCache.count(lookupName) != 0; }

        /// When set, memory warnings do nothing.
        bool ignoreMemoryWarning;

    private:
        TextureManager();
        TextureManager(const TextureManager&) = delete;
        TextureManager& operator=(const TextureManager&) = delete;

        std::string _lookupName(const std::string& name) const;
        void _createErrorTexture();
        void _loadedTextureSettings(void* params);
        void _loadedTextureAtlas(void* params);
        void _loadImageList(XMLDocument& doc, const XMLDocument::Iterator& root, const std::string& listName);
        void _loadImageListDetails(XMLDocument& doc, const XMLDocument::NamedIterator& page,
                                   const std::string& listName);
        void _loadAtlasGotTexture(void* params);
        void _invokeAtlasCallbacks(const std::string& listName, int result, SharedPtr<Texture> texture);
        void _reloadPageSubtextures(Subtexture& first, SharedPtr<Callback> callback);
        void _unloadTextureAndSubTextures(const std::string& pageName);
        void _clearSubtextureParents();
        void _removeUnusedTextures(bool force);
        /// Whether a cached texture is the error texture's stand-in for a file that was not found.
        bool _standsInForAMissingFile(const SharedPtr<Texture>& texture) const;

        std::map<std::string, SharedPtr<Texture>> mTextureCache;
        std::map<std::string, TextureSettings> mSettings;
        std::map<std::string, std::vector<SubTexInfo>> mPendingPageRecords;
        std::map<std::string, std::string> mLoadedAtlases;
        std::map<std::string, std::string> mPageOwners;
        std::multimap<std::string, SharedPtr<Callback>> mAtlasCallbacks;
        std::map<std::string, unsigned> mPagesRemaining;
        SharedPtr<ProgrammaticTexture2D> mErrorTexture;
    };
}
