#pragma once

#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    /// A texture whose pixels the program supplies as colours. width_ and height_ are the requested size (the
    /// GL storage is the next power of two); the pixels given to setData are kept so that reload can upload
    /// them again after the GL context was lost.
    class ProgrammaticTexture2D : public Texture
    {
    public:
        /// An unfilled texture named `name`; call initWithSize before use (createProgrammaticTexture2D does).
        explicit ProgrammaticTexture2D(const std::string& name);
        /// Deletes the GL texture.
        ~ProgrammaticTexture2D() override;

        /// Creates empty GL storage of the next power-of-two size in `colorspace`, linear filters.
        void initWithSize(unsigned width, unsigned height, TextureInMemoryColorspace colorspace);

        /// Keeps `data` (exactly width_ x height_ colours, row-major) and uploads it converted by the settings.
        void setData(SharedPtr<std::vector<Color>> data) override;
        /// Not supported on programmatic textures: logs an error.
        void setData(SharedPtr<std::vector<Color>> data, int sourceX, int sourceY, int d_x, int destinationY,
                     int width, int height, int sourceRowLength) override;
        /// After invalidate(), re-creates the storage and uploads the kept pixels; answers RC_Success.
        void reload(SharedPtr<Callback> callback, FileManager::PlatformPolicy policy) override;
        /// Forgets the GL texture without deleting it.
        void invalidate() override;
        /// Sets filters and wrap modes from the settings on the GL texture.
        void _applySettings() override;
    };

    /// A new programmatic texture of width x height pixels, GL storage in `colorspace`, not yet filled.
    SharedPtr<Texture> createProgrammaticTexture2D(const std::string& name, unsigned width, unsigned height,
                                                   TextureInMemoryColorspace colorspace);
    /// The same, filled with `color`.
    SharedPtr<Texture> createProgrammaticSolidColorTexture2D(const std::string& name, unsigned width,
                                                             unsigned height, Color color,
                                                             TextureInMemoryColorspace colorspace);
}
