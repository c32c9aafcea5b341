#pragma once

#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/Textures/TextureSettings.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class Callback;
    class Texture;

    /// The kind of a texture.
    enum TextureType : int
    {
        TT_File = 0,        ///< Texture2D
        TT_Subtexture = 1,  ///< Subtexture
        TT_Render = 2,      ///< RenderTexture2D
        TT_Programmatic = 3 ///< ProgrammaticTexture2D
    };

    /// Where a subtexture sits in its page.
    struct TextureData
    {
        unsigned width = 0; ///< pixels
        unsigned height = 0;
        Vector2 maxUV;
        Vector2 minUV;
        Vector2 offset;
        unsigned flags = 0; ///< Texture::TF_* bits
    };

    /// Given to a texture's load callback; lives only during the call.
    struct TextureLoadedCallbackParameters
    {
        std::string path;
        int result; ///< FileManager::RC_Success, or RC_NotFound when the error texture stands in
    };

    /// Given to a data callback; lives only during the call.
    struct TextureDataCallbackParameters
    {
        Texture* texture;
        SharedPtr<std::vector<Color>> pixels; ///< possibly empty
    };

    /// An image the engine draws: one GL texture name, sizes and UV bounds, settings, optionally its pixels.
    /// Abstract; always held in a SharedPtr<Texture>.
    class Texture
    {
    public:
        /// `name_` while there is no GL texture.
        static constexpr unsigned NO_TEXTURE = 0xFFFFFFFFu;

        /// Bits of the flags.
        enum Flags : unsigned
        {
            TF_Rotated = 1, ///< sprite frames drawn from it add a quarter turn
            TF_Offset = 2   ///< sprite frames add the texture's offset
        };

        /// Settings TextureSettings(6).
        Texture(const std::string& fileName, TextureType type);
        Texture(const std::string& fileName, TextureType type, const TextureSettings& settings);
        virtual ~Texture();
        Texture(const Texture&) = delete;
        Texture& operator=(const Texture&) = delete;

        /// Replaces the kept pixels (width_ x height entries) and uploads them, where the kind supports it.
        virtual void setData(SharedPtr<std::vector<Color>> data);
        /// Copies a width x height region from `data` (rows of sourceRowLength pixels) at (sourceX, sourceY) to
        /// (d_x, destinationY) of the kept pixels and uploads them, where the kind supports it.
        virtual void setData(SharedPtr<std::vector<Color>> data, int sourceX, int sourceY, int d_x, int destinationY,
                             int width, int height, int sourceRowLength);
        /// Writes the image to a file, where the kind supports it.
        virtual void writeToFile(std::string path);
        /// Loads the texture again under its file name, where the kind supports it.
        virtual void reload(SharedPtr<Callback> callback, FileManager::PlatformPolicy policy);
        /// Forgets the GL name without deleting the GL texture (for when GL objects are already gone).
        virtual void invalidate();
        /// Invokes `callback` with TextureDataCallbackParameters {this, kept pixels}; nothing for an empty one.
        virtual void _getData(SharedPtr<Callback> callback);
        /// Applies the settings' GL sampling parameters, where the kind has a GL texture of its own.
        virtual void _applySettings();

        /// Asks for the pixels; `callback` receives TextureDataCallbackParameters (see _getData).
        void getData(SharedPtr<Callback> callback);
        /// A new buffer of width_ x height pixels, all (0, 0, 0, 255); the texture's own buffer is untouched.
        SharedPtr<std::vector<Color>> create_empty_buffer() const;

        const std::string& getFileName() const { return fileName_; }
        void setFileName(const std::string& fileName) { fileName_ = fileName; }
        const TextureSettings& getSettings() const { return settings_; }
        /// Replaces the settings; call _applySettings() (or reload) for GL to follow.
        void setSettings(const TextureSettings& settings) { settings_ = settings; }
        /// The GL texture name, NO_TEXTURE while there is none.
        unsigned getName() const { return name_; }
        /// Size in pixels (power of two for file and render textures).
        unsigned getWidth() const { return width_; }
        unsigned getHeight() const { return height_; }
        /// Texture coordinates of the image's right and bottom edge.
        const Vector2& getMaxUV() const { return maxUV_; }
        /// Texture coordinates of the image's left and top edge.
        const Vector2& getMinUV() const { return minUV_; }
        /// The image's own size in pixels, before enlarging to a power of two.
        const Vector2& getRealSize() const { return realSize_; }
        /// Placement offset of an atlas image, in pixels.
        const Vector2& getOffset() const { return offset_; }
        unsigned getFlags() const { return flags_; }
        /// The kept pixels (row-major, width_ x height); empty when not kept.
        const SharedPtr<std::vector<Color>>& getImageBuffer() const { return imageBuffer_; }
        TextureType getType() const { return type_; }

    protected:
        std::string fileName_;
        TextureSettings settings_;
        unsigned name_;
        unsigned width_;
        unsigned height_;
        Vector2 maxUV_;
        Vector2 minUV_;
        Vector2 realSize_;
        Vector2 offset_;
        unsigned flags_;
        SharedPtr<std::vector<Color>> imageBuffer_;
        TextureType type_;
    };
}
