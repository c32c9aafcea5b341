/*
 * Base of the texture classes: it holds the file name, settings, GL name, size and kept pixels,
 * and has empty versions of setData, writeToFile, reload and _applySettings for subclasses to
 * replace. getData goes through _getData, which here hands imageBuffer_ to the callback at once,
 * even if no pixels were kept.
 */
#include <Kelvane/Graphics/Textures/Texture.h>

#include <Kelvane/Containers/Callback.h>

namespace Kelvane
{
    Texture::Texture(const std::string& fileName, TextureType type)
        : Texture(fileName, type, TextureSettings(TextureSettings::DEFAULT_FLAGS))
    {
    }

    Texture::Texture(const std::string& fileName, TextureType type, const TextureSettings& settings)
        : fileName_(fileName),
          settings_(settings),
          name_(NO_TEXTURE),
          width_(0),
          height_(0),
          flags_(0),
          type_(type)
    {
    }

    Texture::~Texture() = default;

    void Texture::setData(SharedPtr<std::vector<Color>>)
    {
    }

    void Texture::setData(SharedPtr<std::vector<Color>>, int, int, int, int, int, int, int)
    {
    }

    void Texture::writeToFile(std::string)
    {
    }

    void Texture::reload(SharedPtr<Callback>, FileManager::PlatformPolicy)
    {
    }

    void Texture::invalidate()
    {
        name_ = NO_TEXTURE;
    }

    void Texture::_getData(SharedPtr<Callback> callback)
    {
        if (!callback)
            return;
        TextureDataCallbackParameters params{this, imageBuffer_};
        callback->invoke(&params);
    }

    void Texture::_applySettings()
    {
    }

    void Texture::getData(SharedPtr<Callback> callback)
    {
        _getData(callback);
    }

    // Opaque black, width_ times height_ pixels, the count ProgrammaticTexture2D::setData insists
    // on. A texture without a size gives an empty vector.
    SharedPtr<std::vector<Color>> Texture::create_empty_buffer() const
    {
        return SharedPtr<std::vector<Color>>(
            new std::vector<Color>(static_cast<size_t>(width_) * height_, Color(0, 0, 0, 255)));
    }
}
