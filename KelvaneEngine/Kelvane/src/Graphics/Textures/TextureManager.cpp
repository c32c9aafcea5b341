/*
 * Keeps a cache of textures by file name, with settings stored by name without extension, and
 * hands both out through one request path. A change of settings can be left as a pending mark,
 * which the next getTexture acts on by reloading the pixels or only setting parameters again.
 * Image lists are read, split into pages, and turned into cached subtextures that stay detached
 * until one is requested. Memory warnings detach the idle subtextures first and then drop the
 * textures that nobody else holds.
 */
#include <Kelvane/Graphics/Textures/TextureManager.h>

#include <cstdio>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>
#include <Kelvane/Graphics/Textures/Subtexture.h>
#include <Kelvane/Graphics/Textures/Texture2D.h>
#include "Graphics/Textures/ZipUtilitiesTextures.h"
#include <Kelvane/IO/XML.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Kelvane/Core/Property.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    namespace
    {
        const int RC_SUCCESS = FileManager::RC_Success;

        // The parameters live on this stack frame, so a callback must copy whatever it wants to
        // keep after it returns.
        void invokeLoaded(const SharedPtr<Callback>& callback, const std::string& path, int result)
        {
            if (!callback)
                return;
            TextureLoadedCallbackParameters params{path, result};
            callback->invoke(&params);
        }

        bool isSubtexture(const SharedPtr<Texture>& texture)
        {
            return texture->getType() == TT_Subtexture;
        }

        // An unchecked cast: call it only after isSubtexture has returned true for the same
        // texture.
        Subtexture* asSubtexture(const SharedPtr<Texture>& texture)
        {
            return static_cast<Subtexture*>(texture.get());
        }

        /// A subtexture without a usable page: released by a memory warning, or cut from a page never loaded.
        bool isDetached(const Subtexture& subtexture)
        {
            const SharedPtr<Texture>& parent = subtexture.getParent();
            // The two pointer tests must come first, since the name can be read only through a
            // live parent.
            return !parent.get() || parent.getStrongCount() == 0 || parent->getName() == Texture::NO_TEXTURE;
        }
    }

    // The order counts: setTextureSettings tries base plus each extension in turn and stops at the
    // first one cached.
    const std::vector<std::string> TextureManager::mSupportedExtensions = {".webp", ".png", ".jpg", ".pvr"};

    TextureManager* TextureManager::getManager()
    {
        // Never destroyed: textures handed out may outlive any point at which the cache could go.
        static TextureManager* manager = new TextureManager();
        return manager;
    }

    TextureManager::TextureManager() : ignoreMemoryWarning(false)
    {
        // _standsInForAMissingFile reads through mErrorTexture without a null test, so the texture
        // has to exist before any cache query.
        _createErrorTexture();
        ZipUtilitiesTextures::install();
    }

    void TextureManager::_createErrorTexture()
    {
        SharedPtr<Texture> texture = createProgrammaticTexture2D("ERROR_TEX", 8, 8, TIMC_R8G8B8A8);
        mErrorTexture = static_pointer_cast<ProgrammaticTexture2D>(texture);
        SharedPtr<std::vector<Color>> buffer = mErrorTexture->create_empty_buffer();
        const Color first(255, 26, 85, 255);
        const Color second(255, 25, 255, 255);
        // Halving the indexes gives squares of 2 x 2 pixels. Row 1, column 2 compares 0 with 1 and
        // takes the second colour; row 2, column 3 compares 1 with 1 and takes the first.
        for (unsigned row = 0; row < 8; ++row)
            for (unsigned column = 0; column < 8; ++column)
                (*buffer)[row * 8 + column] = ((row / 2) % 2 == (column / 2) % 2) ? first : second;
        mErrorTexture->setData(buffer);
    }

    // Gives the key under which a texture is cached. A name with a supported extension is used as
    // it is; otherwise the extension from its settings is put on, so "panel" with the setting
    // "png" becomes "panel.png". The setting holds no leading dot, since one is added here. With
    // no such setting the name stays unchanged, which is how images named without an extension are
    // found.
    std::string TextureManager::_lookupName(const std::string& name) const
    {
        const std::string base = StringHelper::removeExtension(name);
        const std::string extension = StringHelper::getExtension(name);
        for (const std::string& supported : mSupportedExtensions)
            if (extension == supported)
                return name;
        auto entry = mSettings.find(base);
        if (entry != mSettings.end() && !entry->second.uncompressedExtension.empty())
            return base + "." + entry->second.uncompressedExtension;
        return name;
    }

    // Returns the texture object at once, while the callback reports when it is ready. With defer
    // set, a new texture is only created and marked, its file is not read, and the callback hears
    // success straight away. The first later request without defer finds the mark and does the
    // reading. Subtextures pass their request on to the page they are cut from, even when defer is
    // set.
    SharedPtr<Texture> TextureManager::getTexture(const std::string& name, SharedPtr<Callback> callback,
                                                  FileManager::PlatformPolicy policy, bool defer)
    {
        const std::string lookupName = _lookupName(name);
        const std::string base = StringHelper::removeExtension(name);
        auto cached = mTextureCache.find(lookupName);
        auto entry = mSettings.find(base);

        if (cached == mTextureCache.end())
        {
            // A deferred texture needs a settings entry to carry its reload mark until it is asked for again.
            if (entry == mSettings.end())
                entry = mSettings.emplace(base, TextureSettings(6)).first;
            // A new texture is created with the settings as a whole, so marks left from earlier
            // have nothing more to do.
            entry->second.reloadPending = false;
            entry->second.parametersPending = false;
            SharedPtr<Texture> texture = createTexture2D(lookupName, entry->second);
            // Cached before loading starts, so that a callback asking for the same name gets this
            // object and not a second one.
            mTextureCache[lookupName] = texture;
            if (!defer)
            {
                static_pointer_cast<Texture2D>(texture)->loadFromFile(callback, policy);
            }
            else
            {
                // Set before the callback runs: if the callback asks for the texture again without
                // defer, the mark has to be there to start the read.
                entry->second.reloadPending = true;
                invokeLoaded(callback, lookupName, RC_SUCCESS);
            }
            return texture;
        }

        SharedPtr<Texture> texture = cached->second;
        if (isSubtexture(texture))
        {
            Subtexture* subtexture = asSubtexture(texture);
            if (isDetached(*subtexture))
            {
                // The callback goes along with the reattachment, so this branch must not also
                // reach the invokeLoaded at the end, or the requester would be told twice.
                _reloadPageSubtextures(*subtexture, callback);
                return texture;
            }
            if (entry != mSettings.end() && entry->second.reloadPending)
            {
                // Cleared before the copy is taken, so the settings given to the page carry no
                // reload mark.
                entry->second.reloadPending = false;
                const TextureSettings settings = entry->second;
                // The nested call may add the page's own entry to mSettings, which is why a copy
                // of the settings is used from here on and not the iterator.
                SharedPtr<Texture> page = getTexture(subtexture->getParentFileName(), SharedPtr<Callback>(),
                                                     FileManager::PP_PlatformSpecific, false);
                // Pixels belong to the page, so settings given for one image replace those of the
                // whole page and affect all images cut from it.
                page->setSettings(settings);
                page->_applySettings();
                page->reload(SharedPtr<Callback>(), FileManager::PP_PlatformSpecific);
                _reloadPageSubtextures(*subtexture, callback);
                return texture;
            }
            // Only sampling parameters changed: the page gets them without being read again, and
            // the callback is answered at the end of the method.
            if (entry != mSettings.end() && entry->second.parametersPending)
            {
                entry->second.parametersPending = false;
                const TextureSettings settings = entry->second;
                SharedPtr<Texture> page = getTexture(subtexture->getParentFileName(), SharedPtr<Callback>(),
                                                     FileManager::PP_PlatformSpecific, false);
                page->setSettings(settings);
                page->_applySettings();
            }
        }
        else if (entry != mSettings.end())
        {
            // A deferred request leaves the reload mark standing for a later one that really needs
            // the pixels.
            if (entry->second.reloadPending && !defer)
            {
                entry->second.reloadPending = false;
                texture->setSettings(entry->second);
                texture->_applySettings();
                // The reload takes over the callback, hence the return before the common
                // invokeLoaded.
                texture->reload(callback, policy);
                return texture;
            }
            if (entry->second.parametersPending)
            {
                entry->second.parametersPending = false;
                texture->setSettings(entry->second);
                texture->_applySettings();
            }
        }
        invokeLoaded(callback, lookupName, RC_SUCCESS);
        return texture;
    }

    // Reattaches one image to its page and then all other cached images of that page. Only the
    // first gets the callback, so the requester is answered for the image it asked for and not
    // once per image.
    void TextureManager::_reloadPageSubtextures(Subtexture& first, SharedPtr<Callback> callback)
    {
        first.reloadParent(callback);
        const std::string pageName = first.getParentFileName();
        // Every other image of the page attaches in the same step, so the page's GL texture is shared at once.
        for (auto& cached : mTextureCache)
        {
            if (!isSubtexture(cached.second) || cached.second.get() == &first)
                continue;
            Subtexture* subtexture = asSubtexture(cached.second);
            if (subtexture->getParentFileName() == pageName)
                subtexture->reloadParent(SharedPtr<Callback>());
        }
    }

    // Stores the settings under the name without its extension, so "a.png" and "a.jpg" share one
    // entry. A texture cached under that base with a supported extension is updated right away. An
    // image cached without an extension is not found by this loop; its marks stay in mSettings
    // until getTexture is next called for it.
    void TextureManager::setTextureSettings(const std::string& name, TextureSettings settings)
    {
        const std::string base = StringHelper::removeExtension(name);
        for (const std::string& extension : mSupportedExtensions)
        {
            auto cached = mTextureCache.find(base + extension);
            if (cached == mTextureCache.end())
                continue;
            SharedPtr<Texture> texture = cached->second;
            if (settings.reloadPending)
            {
                // Settings are passed by value, so clearing the mark here also clears it in the
                // copy stored at the end. Otherwise the next getTexture would reload the same
                // pixels again.
                settings.reloadPending = false;
                texture->setSettings(settings);
                texture->_applySettings();
                texture->reload(SharedPtr<Callback>(), FileManager::PP_PlatformSpecific);
            }
            texture->setSettings(settings);
            texture->_applySettings();
            break;
        }
        mSettings[base] = settings;
    }

    // For a plain texture, puts a new object into the cache entry and loads that. Holders of the
    // earlier SharedPtr keep the old object; only later requests see the new one. For a
    // subtexture, the object stays and its parent is reloaded.
    void TextureManager::reloadTextureFromDisk(const std::string& name, SharedPtr<Callback> callback)
    {
        const std::string lookupName = _lookupName(name);
        auto cached = mTextureCache.find(lookupName);
        if (cached == mTextureCache.end())
        {
            // Never loaded: the next getTexture reads the file as it is on disk now, so nothing is stale.
            Logger::printf("Kelvane", Logger::DEBUG, "reloadTextureFromDisk: '%s' is not loaded\n",
                           lookupName.c_str());
            invokeLoaded(callback, lookupName, RC_SUCCESS);
            return;
        }
        if (isSubtexture(cached->second))
        {
            asSubtexture(cached->second)->reloadParent(callback);
            return;
        }
        SharedPtr<Texture2D> texture = createTexture2D(lookupName, TextureSettings(6));
        cached->second = texture;
        texture->loadFromFile(callback, FileManager::PP_PlatformSpecific);
    }

    // Drops only the cache's reference, so a texture still held elsewhere lives on. Its settings
    // stay stored and are used when the name is requested again.
    void TextureManager::clearTexture(std::string name)
    {
        mTextureCache.erase(_lookupName(name));
    }

    void TextureManager::memoryWarning(bool force)
    {
        if (ignoreMemoryWarning)
        {
            Logger::printf("Kelvane", Logger::INFO, "TextureManager received memory warning, but ignoreMemoryWarning was set!\n");
            return;
        }
        Logger::printf("Kelvane", Logger::INFO, "Memory Warning (%d) cache count: %ld\n", force ? 1 : 0, static_cast<long>(mTextureCache.size()));
        // Must come before the removal: attached subtextures hold references to their page, which
        // would keep its count above one and so keep it in the cache.
        _clearSubtextureParents();
        _removeUnusedTextures(force);
        // GL may hand the freed names out again: make the next binds reach GL whatever the cache remembers.
        GraphicsGL::State& state = GraphicsGL::getState();
        state.textures[0].boundTexture = 0;
        state.textures[1].boundTexture = 0;
        state.activeTextureUnit = 0;
        Logger::printf("Kelvane", Logger::INFO, "Cache count after warning: %ld\n", static_cast<long>(mTextureCache.size()));
    }

    // Returns cache keys, so names carry the extension that _lookupName put on.
    std::vector<std::string> TextureManager::namesOfMissingFiles() const
    {
        std::vector<std::string> names;
        for (const auto& cached : mTextureCache)
            if (_standsInForAMissingFile(cached.second))
                names.push_back(cached.first);
        return names;
    }

    // Recognises a failed load by its GL name being that of the error texture. The error texture
    // itself is ruled out, and so are subtextures, so a missing page is reported once and not
    // again for each of its images.
    bool TextureManager::_standsInForAMissingFile(const SharedPtr<Texture>& texture) const
    {
        return texture.get() != mErrorTexture.get() && !isSubtexture(texture) &&
               texture->getName() == mErrorTexture->getName();
    }

    void TextureManager::_clearSubtextureParents()
    {
        for (auto& cached : mTextureCache)
            if (isSubtexture(cached.second) && cached.second.getStrongCount() == 1)
                asSubtexture(cached.second)->detach();
    }

    // Drops textures held by the cache alone; force also drops those marked stayInMemory.
    // Subtextures are kept because their position on the page came from an image list, and
    // loadTextureAtlas does not read a list again while it counts as loaded.
    void TextureManager::_removeUnusedTextures(bool force)
    {
        for (auto it = mTextureCache.begin(); it != mTextureCache.end();)
        {
            const SharedPtr<Texture>& texture = it->second;
            if (texture.getStrongCount() == 1 && !isSubtexture(texture) &&
                (force || !texture->getSettings().stayInMemory))
            {
                // Logged before the erase, because texture is a reference into the entry about to
                // go.
                Logger::printf("Kelvane", Logger::DEBUG, "Unloading %s\n", texture->getFileName().c_str());
                it = mTextureCache.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }

    // Settings files.

    namespace
    {
        // Only these six spellings count as true; other text, such as "1" or "on", reads as false.
        bool parseBoolean(const std::string& text)
        {
            return text == "true" || text == "True" || text == "TRUE" || text == "yes" || text == "Yes" ||
                   text == "YES";
        }

        // Leaves out untouched when the attribute is missing, so callers use the text only after a
        // true result.
        bool readAttribute(const XMLDocument::NamedIterator& element, const char* name, std::string& out)
        {
            Property value;
            if (!element.getAttribute(name, value))
                return false;
            out = value.asString();
            return true;
        }

        // The numbers are the GL filter constants. Text that is not in the table leaves out alone,
        // so the caller keeps its default and sets no mark.
        bool parseMinFilter(const std::string& text, unsigned& out)
        {
            static const std::pair<const char*, unsigned> filters[] = {
                {"nearest_mipmap_nearest", 0x2700}, {"linear_mipmap_nearest", 0x2701},
                {"nearest_mipmap_linear", 0x2702},  {"linear_mipmap_linear", 0x2703},
                {"nearest", 0x2600},                {"linear", 0x2601}};
            for (const auto& filter : filters)
                if (text == filter.first)
                {
                    out = filter.second;
                    return true;
                }
            return false;
        }

        bool parseMagFilter(const std::string& text, unsigned& out)
        {
            if (text == "nearest")
                out = 0x2600;
            else if (text == "linear")
                out = 0x2601;
            else
                return false;
            return true;
        }

        // Both clamp spellings give GL_CLAMP_TO_EDGE. As with the filters, unknown text changes
        // nothing.
        bool parseWrap(const std::string& text, unsigned& out)
        {
            if (text == "clamp" || text == "clamp_to_edge")
                out = 0x812F;
            else if (text == "repeat")
                out = 0x2901;
            else
                return false;
            return true;
        }

        // There is no spelling for the four-byte colour space, so such text returns false and the
        // default stays.
        bool parseColorspace(const std::string& text, TextureInMemoryColorspace& out)
        {
            if (text == "r5g6b5" || text == "rgb565")
                out = TIMC_R5G6B5;
            else if (text == "r5g5b5a1" || text == "rgba5551")
                out = TIMC_R5G5B5A1;
            else if (text == "r4g4b4a4" || text == "rgba4444")
                out = TIMC_R4G4B4A4;
            else
                return false;
            return true;
        }

        /// One "Texture" element of a settings file, starting from the engine's default settings.
        TextureSettings readTextureElement(const XMLDocument::NamedIterator& element)
        {
            TextureSettings settings(6);
            std::string text;
            if (readAttribute(element, "premultiplyAlpha", text))
            {
                const bool value = parseBoolean(text);
                // Compared with the default, not with what a loaded texture uses now, so writing
                // the default value out in the file causes no reload.
                if (value != settings.premultiplyAlpha)
                    settings.reloadPending = true;
                settings.premultiplyAlpha = value;
            }
            if (readAttribute(element, "alphaClip", text))
            {
                settings.alphaClip = Property(text).asFloat();
                settings.reloadPending = true;
            }
            if (readAttribute(element, "clipColor", text))
            {
                settings.clipColor = Color::parseColorFromString(text);
                settings.reloadPending = true;
            }
            if (readAttribute(element, "clipTolerance", text))
            {
                settings.clipTolerance = Property(text).asFloat();
                settings.reloadPending = true;
            }
            if (readAttribute(element, "minFilter", text) &&
                parseMinFilter(StringHelper::toLower(text), settings.minFilter))
                settings.parametersPending = true;
            if (readAttribute(element, "magFilter", text) &&
                parseMagFilter(StringHelper::toLower(text), settings.magFilter))
                settings.parametersPending = true;
            if (readAttribute(element, "wrapU", text) && parseWrap(StringHelper::toLower(text), settings.wrapU))
                settings.parametersPending = true;
            if (readAttribute(element, "wrapV", text) && parseWrap(StringHelper::toLower(text), settings.wrapV))
                settings.parametersPending = true;
            // Left unset on purpose of the order below: it is read only after parseColorspace has
            // returned true and so has filled it.
            TextureInMemoryColorspace colorspace;
            if (readAttribute(element, "colorspace", text) &&
                parseColorspace(StringHelper::toLower(text), colorspace) && colorspace != settings.colorspace)
            {
                settings.colorspace = colorspace;
                settings.reloadPending = true;
            }
            if (readAttribute(element, "alwaysInMemory", text))
                settings.stayInMemory = parseBoolean(text);
            if (readAttribute(element, "uncompressedExt", text))
                settings.uncompressedExtension = text;
            return settings;
        }
    }

    // Only starts the read; the settings take effect when _loadedTextureSettings is called with
    // the file's contents.
    void TextureManager::loadTextureSettings(const std::string& path)
    {
        FileManager::getInstancePtr()->readFile(
            path, CreateMemberCallbackPtr(*this, &TextureManager::_loadedTextureSettings), PropertyList(),
            FileManager::PP_PlatformSpecific);
    }

    void TextureManager::_loadedTextureSettings(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        if (read->result != FileManager::RC_Success)
        {
            Logger::printf("Kelvane", Logger::ERROR, "ERROR! no root element in XML\n");
            return;
        }
        {
            // The inner scope ends the document's life before the buffer it was built on is
            // deleted below.
            XMLDocument doc(read->buffer, read->length, "TextureSettings");
            if (doc.mXMLDocument)
            {
                XMLDocument::Iterator root = doc.getRootIterator();
                for (XMLDocument::NamedIterator element = root.getChildNamedIterator("Texture");
                     element.mCurrentNode; ++element)
                {
                    std::string name;
                    // An element without a name has no texture to apply to, so it is skipped and
                    // the rest of the file is still read.
                    if (!readAttribute(element, "name", name))
                        continue;
                    TextureSettings settings = readTextureElement(element);
                    // Marks only matter to a texture already loaded under this exact name; any other picks the
                    // settings up whole when it is created.
                    if (!mTextureCache.count(name))
                    {
                        settings.reloadPending = false;
                        settings.parametersPending = false;
                    }
                    setTextureSettings(name, settings);
                }
            }
        }
        // A successful read leaves the buffer to this method, which has to free it even when the
        // root element did not match.
        delete[] read->buffer;
    }

    // Image lists and atlases.

    namespace
    {
        // Does not report a missing attribute; the result is then whatever an unset Property
        // converts to.
        Vector2 readVector2(const XMLDocument::NamedIterator& element, const char* name)
        {
            Property value;
            element.getAttribute(name, value);
            return value.asVector2();
        }
    }

    // A list is in one of three states. Once loaded, the callback is answered at once with its
    // page, which is read if it was still deferred. While a read is under way, the callback joins
    // the queue. Otherwise the callback is queued and the read is started.
    void TextureManager::loadTextureAtlas(const std::string& path, SharedPtr<Callback> callback)
    {
        auto loaded = mLoadedAtlases.find(path);
        if (loaded != mLoadedAtlases.end())
        {
            if (callback)
            {
                TextureAtlasLoadedCallbackParameters params{
                    RC_SUCCESS, path,
                    getTexture(loaded->second, SharedPtr<Callback>(), FileManager::PP_PlatformSpecific, false)};
                callback->invoke(&params);
            }
            return;
        }
        // Asked before the insertion, which would make the count nonzero. An empty callback is
        // queued as well, since the entry also marks the list as requested and prevents a second
        // read.
        const bool alreadyRequested = mAtlasCallbacks.count(path) != 0;
        mAtlasCallbacks.emplace(path, callback);
        if (!alreadyRequested)
            FileManager::getInstancePtr()->readFile(
                path, CreateMemberCallbackPtr(*this, &TextureManager::_loadedTextureAtlas), PropertyList(),
                FileManager::PP_PlatformSpecific);
    }

    // Answers everyone waiting for a list and empties its queue. Empty callbacks, queued only as a
    // mark, are passed over.
    void TextureManager::_invokeAtlasCallbacks(const std::string& listName, int result, SharedPtr<Texture> texture)
    {
        // Taken out first: a callback may ask for the same list again.
        auto range = mAtlasCallbacks.equal_range(listName);
        std::vector<SharedPtr<Callback>> callbacks;
        for (auto it = range.first; it != range.second; ++it)
            callbacks.push_back(it->second);
        mAtlasCallbacks.erase(range.first, range.second);
        for (const SharedPtr<Callback>& callback : callbacks)
        {
            if (!callback)
                continue;
            TextureAtlasLoadedCallbackParameters params{result, listName, texture};
            callback->invoke(&params);
        }
    }

    void TextureManager::_loadedTextureAtlas(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        if (read->result != FileManager::RC_Success)
        {
            _invokeAtlasCallbacks(read->path, FileManager::RC_NotFound, SharedPtr<Texture>());
            return;
        }
        // A list found under a platform tag ("-HD") answers its requesters under the name they asked for.
        const std::string listName = PlatformManager::getInstancePtr()->stripPlatformSpecificFilename(read->path);
        bool parsed = false;
        {
            // Pages and images are created while the document is alive; the scope closes before
            // the buffer is freed.
            XMLDocument doc(read->buffer, read->length, "ImageList");
            if (doc.mXMLDocument)
            {
                parsed = true;
                _loadImageList(doc, doc.getRootIterator(), listName);
            }
        }
        delete[] read->buffer;
        // A file without the expected root still has requesters waiting, so they are told of the
        // failure here.
        if (!parsed)
            _invokeAtlasCallbacks(listName, FileManager::RC_WrongRoot, SharedPtr<Texture>());
    }

    // Accepts two shapes. With imgSize on the root, the root itself is the single page; otherwise
    // each "Page" child is one.
    void TextureManager::_loadImageList(XMLDocument& doc, const XMLDocument::Iterator& root,
                                        const std::string& listName)
    {
        Property size;
        if (root.getAttribute("imgSize", size))
        {
            mPagesRemaining[listName] = 1;
            _loadImageListDetails(doc, XMLDocument::NamedIterator(root.mCurrentNode, "ImageList"), listName);
            return;
        }
        unsigned pages = 0;
        // Counted in a pass of its own because a deferred page can report back from inside
        // _loadImageListDetails. With two pages, the count must go 2, 1, 0; counting along the way
        // would reach 0 after the first page and answer the requesters too early.
        for (XMLDocument::NamedIterator page = root.getChildNamedIterator("Page"); page.mCurrentNode; ++page)
            ++pages;
        if (pages == 0)
        {
            // Nothing will ever finish this list: answer its requesters rather than leave them waiting.
            _invokeAtlasCallbacks(listName, FileManager::RC_NoPendingImages, SharedPtr<Texture>());
            return;
        }
        mPagesRemaining[listName] = pages;
        for (XMLDocument::NamedIterator page = root.getChildNamedIterator("Page"); page.mCurrentNode; ++page)
            _loadImageListDetails(doc, page, listName);
    }

    // Turns one page element into records and asks for the page without reading its pixels. The
    // subtextures themselves are created in _loadAtlasGotTexture.
    void TextureManager::_loadImageListDetails(XMLDocument& /*doc*/, const XMLDocument::NamedIterator& page,
                                               const std::string& listName)
    {
        const Vector2 pageSize = readVector2(page, "imgSize");
        Property file;
        Property basePath;
        Property drawScaleText;
        page.getAttribute("file", file);
        page.getAttribute("textureBasePath", basePath);
        const float drawScale = page.getAttribute("drawScale", drawScaleText) ? drawScaleText.asFloat() : 1.0f;
        // Uses the same key as getTexture, because the callback reports that key as its path and
        // the two maps below are searched by it.
        const std::string pageName = _lookupName(file.asString());
        mPageOwners[pageName] = listName;

        std::vector<SubTexInfo> records;
        for (XMLDocument::NamedIterator image = page.getChildNamedIterator("Image"); image.mCurrentNode; ++image)
        {
            Property name;
            Property rectText;
            image.getAttribute("name", name);
            image.getAttribute("rect", rectText);
            const Rect rect = rectText.asRect();
            const Vector2 offset = readVector2(image, "offset");
            SubTexInfo info;
            // The base path and the name are joined as they stand, so the path has to bring its
            // own trailing separator.
            info.texName = basePath.asString() + name.asString();
            // drawScale changes the drawn size but not the texture coordinates. On a 256 x 128
            // page, a rect at 64, 32 of size 32 x 16 with scale 0.5 is drawn as 16 x 8, with minUV
            // (0.25, 0.25) and maxUV (0.375, 0.375).
            info.data.width = static_cast<unsigned>(drawScale * rect.width);
            info.data.height = static_cast<unsigned>(drawScale * rect.height);
            info.data.maxUV = Vector2((rect.x + rect.width) / pageSize.x, (rect.y + rect.height) / pageSize.y);
            info.data.minUV = Vector2(rect.x / pageSize.x, rect.y / pageSize.y);
            info.data.offset = offset;
            info.data.flags = Texture::TF_Offset;
            records.push_back(info);
        }
        // Stored before the request below, since a page that is deferred or already cached calls
        // back before getTexture returns and must find its records.
        mPendingPageRecords[pageName] = records;
        getTexture(pageName, CreateMemberCallbackPtr(*this, &TextureManager::_loadAtlasGotTexture),
                   FileManager::PP_PlatformSpecific, true);
    }

    // Runs once a page object exists, creates the page's subtextures, and counts the page off its
    // list. When the count reaches zero, the requesters of the list are answered.
    void TextureManager::_loadAtlasGotTexture(void* params)
    {
        const std::string path = static_cast<TextureLoadedCallbackParameters*>(params)->path;
        int result = RC_SUCCESS;
        const std::string listName = mPageOwners[path];
        SharedPtr<Texture> pageTexture;
        auto pending = mPendingPageRecords.find(path);
        if (pending != mPendingPageRecords.end())
        {
            // Asked for with defer again, so fetching the object does not start reading its file.
            pageTexture = getTexture(path, SharedPtr<Callback>(), FileManager::PP_PlatformSpecific, true);
            for (const SubTexInfo& info : pending->second)
            {
                // An image list from a download can name an image after its own page, or give neither a file
                // nor a name; such an image would replace or loop back to its page, so it is left out.
                if (info.texName.empty() || info.texName == pageTexture->getFileName())
                {
                    Logger::printf("Kelvane", Logger::ERROR,
                                   "TextureManager: image list '%s' names an image '%s' that is no image of page "
                                   "'%s'; image ignored\n",
                                   listName.c_str(), info.texName.c_str(), path.c_str());
                    continue;
                }
                SharedPtr<Subtexture> subtexture = createSubtexture(info.texName, pageTexture, info.data);
                // An image asked for before its list loaded was cached as missing: the list's image takes its place.
                auto cached = mTextureCache.find(info.texName);
                // An entry that already has a picture of its own is kept, so textures handed out
                // earlier stay the ones in the cache.
                if (cached == mTextureCache.end() || _standsInForAMissingFile(cached->second))
                    mTextureCache[info.texName] = subtexture;
                // Attached only when first drawn, so that the page is decoded only when one of its images is used.
                subtexture->detach();
            }
            // Removed once used: another report for the same page then finds no records and
            // creates nothing twice.
            mPendingPageRecords.erase(pending);
            mLoadedAtlases[listName] = pageTexture->getFileName();
        }
        else
        {
            result = FileManager::RC_NoPendingImages;
        }
        auto remaining = mPagesRemaining.find(listName);
        // The end test must come first, as the decrement works on the found entry. While pages
        // remain, the method returns without answering.
        if (remaining == mPagesRemaining.end() || --remaining->second > 0)
            return;
        // Erased before the callbacks run, because one of them may request the same list and set a
        // new count. The texture passed on is that of the page that finished last.
        mPagesRemaining.erase(remaining);
        _invokeAtlasCallbacks(listName, result, pageTexture);
    }

    // Returns false for a list that has not finished loading, and changes nothing then. Textures
    // still held elsewhere outlive their cache entries.
    bool TextureManager::unloadTextureAtlas(const std::string& path)
    {
        auto loaded = mLoadedAtlases.find(path);
        if (loaded == mLoadedAtlases.end())
            return false;
        // The page name is passed by reference to the string inside the entry, so the entry may be
        // erased only afterwards.
        _unloadTextureAndSubTextures(loaded->second);
        mLoadedAtlases.erase(loaded);
        return true;
    }

    void TextureManager::_unloadTextureAndSubTextures(const std::string& pageName)
    {
        for (auto it = mTextureCache.begin(); it != mTextureCache.end();)
        {
            const bool subtexture = isSubtexture(it->second);
            if ((!subtexture && it->first == pageName) ||
                (subtexture && asSubtexture(it->second)->getParentFileName() == pageName))
                it = mTextureCache.erase(it);
            else
                ++it;
        }
    }

    void TextureManager::reloadTextureAtlas(const std::string& path, SharedPtr<Callback> callback)
    {
        // Loaded lists are stored under the name without platform tag, so the tag is taken off
        // before the lookup.
        const std::string name = PlatformManager::getInstancePtr()->stripPlatformSpecificFilename(path);
        // Without this step loadTextureAtlas would find the list loaded and answer from the cache
        // without reading the file. If the list is still being read, nothing is unloaded and the
        // callback joins those waiting.
        unloadTextureAtlas(name);
        loadTextureAtlas(name, callback);
    }
}
