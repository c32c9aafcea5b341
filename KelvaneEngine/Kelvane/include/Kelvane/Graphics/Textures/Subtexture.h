#pragma once

#include <string>

#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    /// A rectangle of an atlas page: draws with the page's GL texture and its own UV bounds, and owns no GL
    /// texture. Attached while it holds its page; detached (no page, NO_TEXTURE) after a memory warning.
    class Subtexture : public Texture
    {
    public:
        /// A subtexture of `parent` (which must not be empty) placed as `data` says.
        Subtexture(std::string name, SharedPtr<Texture> parent, const TextureData& data);

        using Texture::setData;
        /// Not supported on a subtexture: a programming error.
        void setData(SharedPtr<std::vector<Color>> data) override;
        /// Not supported on a subtexture: a programming error.
        void writeToFile(std::string path) override;

        /// Fetches the page again through the texture manager (loading it if it was unloaded) and takes over
        /// its GL name; `callback` receives the page's TextureLoadedCallbackParameters.
        void reloadParent(SharedPtr<Callback> callback);
        /// Releases the page and forgets its GL name; reloadParent attaches again.
        void detach();

        /// The page; empty while detached.
        const SharedPtr<Texture>& getParent() const { return parent_; }
        /// The page's file name, kept while detached.
        const std::string& getParentFileName() const { return parentFileName_; }

    private:
        SharedPtr<Texture> parent_;
        std::string parentFileName_;
    };

    /// A new subtexture of `parent` (see Subtexture's constructor).
    SharedPtr<Subtexture> createSubtexture(std::string name, SharedPtr<Texture> parent, const TextureData& data);
}
