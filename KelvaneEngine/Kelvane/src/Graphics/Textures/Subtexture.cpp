/*
 * A texture that is a part of a larger page: it uses the page's GL name with its own UVs, size and
 * offset from TextureData. The name is borrowed, so nothing here deletes it. detach lets go of the
 * page and the name; reloadParent fetches the page again and takes over its GL name.
 */
#include <Kelvane/Graphics/Textures/Subtexture.h>

#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Core/Assert.h>

namespace Kelvane
{
    Subtexture::Subtexture(std::string name, SharedPtr<Texture> parent, const TextureData& data)
        : Texture(name, TT_Subtexture), parent_(parent)
    {
        KELVANE_ASSERT_MSG(parent_.get() != nullptr, "a subtexture needs its page");
        // Remembered apart from parent_, since detach clears that pointer and reloadParent still
        // needs the file name.
        parentFileName_ = parent_->getFileName();
        width_ = data.width;
        height_ = data.height;
        realSize_ = Vector2(static_cast<float>(data.width), static_cast<float>(data.height));
        maxUV_ = data.maxUV;
        minUV_ = data.minUV;
        offset_ = data.offset;
        flags_ = data.flags;
        name_ = parent_->getName();
    }

    void Subtexture::setData(SharedPtr<std::vector<Color>>)
    {
        KELVANE_ASSERT_MSG(false, "Subtexture::setData is not supported");
    }

    void Subtexture::writeToFile(std::string)
    {
        KELVANE_ASSERT_MSG(false, "Subtexture::writeToFile is not supported");
    }

    void Subtexture::reloadParent(SharedPtr<Callback> callback)
    {
        parent_ = TextureManager::getManager()->getTexture(parentFileName_, callback, FileManager::PP_PlatformSpecific,
                                                           false);
        // The page may come back under another GL name, so the copy is refreshed.
        name_ = parent_->getName();
    }

    void Subtexture::detach()
    {
        parent_.reset();
        name_ = NO_TEXTURE;
    }

    SharedPtr<Subtexture> createSubtexture(std::string name, SharedPtr<Texture> parent, const TextureData& data)
    {
        return SharedPtr<Subtexture>(new Subtexture(name, parent, data));
    }
}
