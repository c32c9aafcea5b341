#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    class Callback;

    /// A texture loaded from a file through the file manager: the engine's ".keltex" container, PVRTC in a PVR
    /// file, WebP, or a common image format. Decoded pixels are converted to the settings' colour space and
    /// enlarged to power-of-two dimensions before upload; a missing or undecodable file makes the texture stand
    /// in with the texture manager's error texture.
    class Texture2D : public Texture
    {
    public:
        /// The file name of a texture that stands in with the error texture.
        static const char* const ERROR_TEXTURE_FILE_NAME;
        /// Float property of a read's user data: WebP images are decoded scaled by it.
        static const char* const TEXTURE_SCALE_KEY;

        /// What the file holds, from its extension.
        enum FileKind : unsigned
        {
            FK_Common = 0, ///< any format of the common-format decoder
            FK_PVR = 1,    ///< ".pvr", PVRTC compressed
            FK_KELT = 2,   ///< ".keltex", the engine's container
            FK_WebP = 3    ///< ".webp"
        };

        /// An unloaded texture of `fileName`.
        Texture2D(const std::string& fileName, const TextureSettings& settings);
        /// Deletes the GL texture (unless it is the shared error texture).
        ~Texture2D() override;

        /// Loads the file; `loadCallback` receives TextureLoadedCallbackParameters before this returns.
        void loadFromFile(SharedPtr<Callback> loadCallback, FileManager::PlatformPolicy policy);
        /// Reads the file under the texture's name to create and upload the GL texture.
        void initFromFileName();
        /// The file manager's answer; `params` is a FileManager::ReadFileCallbackParameters*.
        void _fileLoaded(void* params);
        /// Makes the texture stand in with the error texture and tells the load callback RC_NotFound.
        void _failedToLoad(const std::string& path);

        /// Copies `data` (width_ x height pixels) into the kept pixels and uploads them.
        void setData(SharedPtr<std::vector<Color>> data) override;
        /// Copies a region of `data` into the kept pixels and uploads them (see Texture::setData).
        void setData(SharedPtr<std::vector<Color>> data, int sourceX, int sourceY, int d_x, int destinationY,
                     int width, int height, int sourceRowLength) override;
        /// Deletes the GL texture and loads the file again.
        void reload(SharedPtr<Callback> loadCallback, FileManager::PlatformPolicy policy) override;
        /// Answers with the kept pixels, or reads and decodes the file again (without touching GL) to get them.
        void _getData(SharedPtr<Callback> callback) override;
        /// Binds the texture and sets its filters and wrap modes from the settings.
        void _applySettings() override;

        /// A new buffer of width x height colours copied from RGBA bytes.
        static SharedPtr<std::vector<Color>> bufferFromImageData(unsigned char* pixels, int width, int height);

        /// The kind of the file last read (FileKind).
        unsigned getFileKind() const { return fileKind_; }

    private:
        /// A file's pixels while they are decoded, converted and uploaded; defined with the loader.
        struct DecodedImage;

        /// The kind of file `path` names, by its extension (FileKind).
        static unsigned _fileKindFor(const std::string& path);
        /// Whether the loaded pixels may be kept as asked: only R8G8B8A8 data that is not compressed.
        bool _mayKeepBuffer(bool keepRequested) const;
        /// Decodes the file into `image`; may release `fileBuffer` once the pixels no longer point into it.
        bool _decodeFile(const FileManager::ReadFileCallbackParameters& params, std::unique_ptr<char[]>& fileBuffer,
                         DecodedImage& image);
        /// Logs why `path` could not be decoded, in the words of its kind.
        void _logDecodeFailure(const std::string& path, const char* decodeFailure) const;
        /// Converts decoded pixels to the colour space and a power-of-two size; false when too large for GL.
        bool _convertForUpload(DecodedImage& image, const std::string& path);
        /// Creates the GL texture, uploads the pixels and tells the load callback.
        void _createGLTexture(const DecodedImage& image);
        /// Keeps the uploaded pixels and hands them to a waiting data request.
        void _keepPixels(const DecodedImage& image);
        void _notFound(FileManager::ReadFileCallbackParameters& params, bool initTexture);
        void _useErrorTexture(const std::string& path);
        void _uploadWholeBuffer();

        SharedPtr<Callback> dataCallback_;
        SharedPtr<Callback> loadCallback_;
        FileManager::PlatformPolicy policy_;
        unsigned fileKind_;
    };

    /// A new, unloaded Texture2D with TextureSettings(6).
    SharedPtr<Texture2D> createTexture2D(const std::string& name);
    /// A new, unloaded Texture2D with `settings`.
    SharedPtr<Texture2D> createTexture2D(const std::string& name, TextureSettings settings);
}
