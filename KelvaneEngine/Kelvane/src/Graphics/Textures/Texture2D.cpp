/*
 * Loads image files into GL textures and, on request, keeps their pixels for reading and editing.
 * loadFromFile, reload and _getData ask FileManager for the file, and the answer comes to
 * _fileLoaded with two flags: create the GL texture, and keep the pixels. There the file is
 * decoded by kind, converted if that kind needs it, uploaded and perhaps copied to imageBuffer_.
 * On a standard phone a missing file gets one more try with its HD variant; a load that still
 * fails, or cannot be decoded, borrows the shared error texture and takes ERROR_TEXTURE_FILE_NAME
 * as its file name.
 */
#include <Kelvane/Graphics/Textures/Texture2D.h>

#include <cstring>
#include <memory>

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <webp/decode.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>
#include <Kelvane/Graphics/Textures/TextureDecoding.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Assert.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    const char* const Texture2D::ERROR_TEXTURE_FILE_NAME = "__ERR__";
    const char* const Texture2D::TEXTURE_SCALE_KEY = "TextureScale";

    namespace
    {
        const char* const INIT_TEX_KEY = "init_tex";
        const char* const KEEP_BUFFER_KEY = "keep_buffer";

        struct UploadFormat
        {
            GLenum format;
            GLenum type;
        };

        // The 16-bit colorspaces take 2 bytes a pixel instead of 4, so the pixels handed to GL
        // must already be in the matching form. An unknown value counts as R8G8B8A8.
        UploadFormat uploadFormat(TextureInMemoryColorspace colorspace)
        {
            switch (colorspace)
            {
            case TIMC_R5G6B5: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
            case TIMC_R5G5B5A1: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
            case TIMC_R4G4B4A4: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
            case TIMC_R8G8B8A8:
            default: return {GL_RGBA, GL_UNSIGNED_BYTE};
            }
        }

        // A missing list, a missing key and a value other than 1 all count as off, so a read
        // without flags neither creates nor keeps anything.
        bool userFlag(const PropertyList* userData, const char* key)
        {
            const Property* property = userData ? userData->getValueForKey(key) : nullptr;
            return property && property->asInt() == 1;
        }

        // The flags ride along with the read, so _fileLoaded can serve loads and data requests
        // alike, and _notFound copies them into its second read.
        PropertyList readRequest(int initTexture, int keepBuffer)
        {
            PropertyList userData;
            userData.setValueForKey(INIT_TEX_KEY, Property(initTexture));
            userData.setValueForKey(KEEP_BUFFER_KEY, Property(keepBuffer));
            return userData;
        }

        // Lets unique_ptr release the common decoder's pixels with freeCommonImage instead of
        // delete.
        struct CommonImageDeleter
        {
            void operator()(unsigned char* pixels) const { freeCommonImage(pixels); }
        };

        // Owns a WebP decoder configuration and whatever the decoder allocated into it.
        struct WebPDecoding
        {
            WebPDecoderConfig config;
            // False when the library rejects the version the program was compiled against; config
            // is then not filled in, and neither decoding nor freeing may touch it.
            bool initialised;

            WebPDecoding() : initialised(WebPInitDecoderConfig(&config) != 0) {}
            ~WebPDecoding()
            {
                if (initialised)
                    WebPFreeDecBuffer(&config.output);
            }
            // A copy would free the same output buffer twice.
            WebPDecoding(const WebPDecoding&) = delete;
            WebPDecoding& operator=(const WebPDecoding&) = delete;

            // Decodes to RGBA bytes, scaled when `scale` is positive; null when any step fails.
            unsigned char* decode(const unsigned char* data, size_t length, float scale, int& width, int& height)
            {
                if (!initialised)
                    return nullptr;
                config.output.colorspace = MODE_RGBA;
                // The decoder wants its target size in pixels, so the full size is read from the
                // file header first. The casts round down: a scale of 0.5 on 101x64 gives 50x32.
                if (scale > 0.0f)
                {
                    int fullWidth = 0;
                    int fullHeight = 0;
                    if (!WebPGetInfo(data, length, &fullWidth, &fullHeight))
                        return nullptr;
                    config.options.use_scaling = 1;
                    config.options.scaled_width = static_cast<int>(scale * static_cast<float>(fullWidth));
                    config.options.scaled_height = static_cast<int>(scale * static_cast<float>(fullHeight));
                }
                if (WebPDecode(data, length, &config) != VP8_STATUS_OK)
                    return nullptr;
                const WebPRGBABuffer& rgba = config.output.u.RGBA;
                // Later steps read the rows as packed one after another, so padded rows are
                // refused. The returned pixels belong to config and live only as long as this
                // object.
                if (!rgba.rgba || rgba.stride != config.output.width * 4)
                    return nullptr;
                width = config.output.width;
                height = config.output.height;
                return rgba.rgba;
            }
        };
    }

    Texture2D::Texture2D(const std::string& fileName, const TextureSettings& settings)
        : Texture(fileName, TT_File, settings), policy_(FileManager::PP_PlatformSpecific), fileKind_(FK_Common)
    {
    }

    Texture2D::~Texture2D()
    {
        if (name_ != NO_TEXTURE && fileName_ != ERROR_TEXTURE_FILE_NAME)
            GraphicsGL::deleteTexture(name_);
    }

    // Expects a texture without a GL name, as _createGLTexture asserts; reload is the way for one
    // already loaded. The stored policy also serves later reads by _getData.
    void Texture2D::loadFromFile(SharedPtr<Callback> loadCallback, FileManager::PlatformPolicy policy)
    {
        loadCallback_ = loadCallback;
        policy_ = policy;
        fileKind_ = FK_Common;
        initFromFileName();
    }

    void Texture2D::initFromFileName()
    {
        FileManager::getInstancePtr()->readFile(fileName_, CreateMemberCallbackPtr(*this, &Texture2D::_fileLoaded),
                                                readRequest(1, 0), policy_);
    }

    // Everything one pass through _fileLoaded produces. The holders free what is still theirs when
    // it goes out of scope, on the failed paths too; the two plain pixel pointers own nothing.
    struct Texture2D::DecodedImage
    {
        int width = 0;
        int height = 0;
        unsigned potWidth = 0;
        unsigned potHeight = 0;
        /// The decoded (or file) pixels; owned by one of the holders below or by the file buffer.
        unsigned char* pixels = nullptr;
        /// The pixels that go to GL: `pixels`, or a converted copy.
        unsigned char* uploadPixels = nullptr;
        std::unique_ptr<unsigned char, CommonImageDeleter> decodedPixels;
        std::unique_ptr<unsigned char[]> converted;
        WebPDecoding webp;
        unsigned compressedFormat = 0;
        unsigned compressedSize = 0;
    };

    void Texture2D::_fileLoaded(void* rawParams)
    {
        FileManager::ReadFileCallbackParameters& params =
            *static_cast<FileManager::ReadFileCallbackParameters*>(rawParams);
        // The receiver of a read owns its buffer.
        std::unique_ptr<char[]> fileBuffer(params.buffer);
        params.buffer = nullptr;

        Logger::printf("Kelvane", Logger::DEBUG, "texture( %p ) file loaded (%s)\n", static_cast<void*>(this),
                       fileName_.c_str());
        // A load sends init_tex 1 and keep_buffer 0, a data request the reverse, so fetching
        // pixels creates no second GL texture.
        const bool initTexture = userFlag(params.userData, INIT_TEX_KEY);
        if (params.result != FileManager::RC_Success)
        {
            _notFound(params, initTexture);
            return;
        }

        // Taken from the path that was read, which can differ from fileName_, as it does after the
        // HD retry.
        fileKind_ = _fileKindFor(params.path);
        const bool keep = _mayKeepBuffer(userFlag(params.userData, KEEP_BUFFER_KEY));
        DecodedImage image;
        // A file that cannot be decoded, or is larger than any GL takes, draws as the error texture, like a missing one.
        if (!_decodeFile(params, fileBuffer, image) || !_convertForUpload(image, params.path))
        {
            if (initTexture)
                _useErrorTexture(params.path);
            return;
        }
        if (initTexture)
            _createGLTexture(image);
        // By now uploadPixels is in the converted R8G8B8A8 form that _mayKeepBuffer demanded.
        if (keep && fileKind_ == FK_Common)
            _keepPixels(image);
    }

    // Whatever lacks one of the three known extensions goes to the common decoder.
    unsigned Texture2D::_fileKindFor(const std::string& path)
    {
        const std::string extension = StringHelper::getExtension(path);
        return extension == ".keltex" ? FK_KELT : extension == ".pvr" ? FK_PVR : extension == ".webp" ? FK_WebP
                                                                                                      : FK_Common;
    }

    // A kept buffer is a vector of Color that is uploaded as RGBA bytes, so 16-bit and PVR
    // textures cannot have one. fileKind_ must be set from the path before this is asked. The
    // error is logged only if a buffer was requested.
    bool Texture2D::_mayKeepBuffer(bool keepRequested) const
    {
        if (settings_.colorspace == TIMC_R8G8B8A8 && fileKind_ != FK_PVR)
            return keepRequested;
        if (keepRequested)
            Logger::printf("Kelvane", Logger::ERROR,
                           "ERROR!  cannot keep buffer on image with colorspace that is not R8G8B8A8!\n");
        return false;
    }

    // Fills image from the file bytes; returns false, after logging, when there are no pixels or a
    // side is not positive. fileBuffer comes by reference so that a branch may free it early: the
    // common and WebP decoders make pixels of their own, while PVR and container pixels are used
    // straight from the file and need it until the upload.
    bool Texture2D::_decodeFile(const FileManager::ReadFileCallbackParameters& params,
                                std::unique_ptr<char[]>& fileBuffer, DecodedImage& image)
    {
        unsigned char* const fileBytes = reinterpret_cast<unsigned char*>(fileBuffer.get());
        const size_t length = params.length;
        const char* decodeFailure = "";
        switch (fileKind_)
        {
        case FK_Common:
        {
            image.decodedPixels.reset(decodeCommonImage(fileBytes, length, GraphicsGL::getDeviceMaxTexSize(),
                                                        image.width, image.height, decodeFailure));
            image.pixels = image.decodedPixels.get();
            fileBuffer.reset();
            break;
        }
        case FK_PVR:
            image.pixels =
                loadPVR(fileBytes, length, image.width, image.height, image.compressedFormat, image.compressedSize);
            break;
        case FK_KELT:
        {
            TextureInMemoryColorspace fileColorspace = TIMC_R8G8B8A8;
            image.pixels = loadKELT(fileBytes, length, image.width, image.height, fileColorspace);
            // The container's colorspace wins over the requested one, since its data is uploaded
            // unconverted and _createGLTexture picks the GL format from the settings.
            if (image.pixels && fileColorspace != settings_.colorspace)
                settings_.colorspace = fileColorspace;
            break;
        }
        case FK_WebP:
        default:
        {
            // Among the file kinds only WebP honours the scale. _notFound sets it to 0.5 for an HD
            // file; without the key, 0 means full size.
            const Property* scale = params.userData ? params.userData->getValueForKey(TEXTURE_SCALE_KEY) : nullptr;
            image.pixels =
                image.webp.decode(fileBytes, length, scale ? scale->asFloat() : 0.0f, image.width, image.height);
            fileBuffer.reset();
            break;
        }
        }

        if (!image.pixels || image.width <= 0 || image.height <= 0)
        {
            _logDecodeFailure(params.path, decodeFailure);
            return false;
        }
        // Both sides are positive here, so the casts cannot wrap.
        image.potWidth = nextPowerOfTwo(static_cast<unsigned>(image.width));
        image.potHeight = nextPowerOfTwo(static_cast<unsigned>(image.height));
        image.uploadPixels = image.pixels;
        return true;
    }

    void Texture2D::_logDecodeFailure(const std::string& path, const char* decodeFailure) const
    {
        switch (fileKind_)
        {
        case FK_Common:
            Logger::printf("Kelvane", Logger::ERROR, "error loading image!  reason: %s\n  --> filename:%s\n",
                           decodeFailure, path.c_str());
            break;
        case FK_PVR:
            Logger::printf("Kelvane", Logger::ERROR, "error loading compressed image! --> filename:%s\n",
                           path.c_str());
            break;
        case FK_KELT:
            Logger::printf("Kelvane", Logger::ERROR, "error loading kelvane raw texture --> filename:%s\n",
                           path.c_str());
            break;
        default:
            Logger::printf("Kelvane", Logger::ERROR, "error loading webp image! --> filename:%s\n", path.c_str());
            break;
        }
    }

    bool Texture2D::_convertForUpload(DecodedImage& image, const std::string& path)
    {
        // Decoded images are converted (and enlarged); container and PVR data go up straight from the file.
        if (fileKind_ != FK_Common && fileKind_ != FK_WebP)
            return true;
        TextureBuffer buffer{image.pixels, 0, PIA_Straight, image.width, image.height};
        // At most one colour operation is applied: greyscale takes precedence when colorMultiply
        // is set too.
        const ProcessImageOptions options = settings_.greyscale       ? PIO_Greyscale
                                            : settings_.colorMultiply ? PIO_ColorMultiply
                                                                      : PIO_None;
        // PIBO_None lets the converter write over the decoded pixels, which nothing else needs,
        // and hand the same pointer back. Null is its answer to an image that is too large.
        image.uploadPixels = processImageBufferAndMakePOT(
            buffer, settings_.colorspace, PIBO_None, options,
            settings_.premultiplyAlpha ? PIA_Premultiply : PIA_Straight, settings_.alphaClip, settings_.clipColor,
            settings_.clipTolerance, settings_.redMultiplier, settings_.greenMultiplier, settings_.blueMultiplier,
            settings_.alphaMultiplier, settings_.overallFactor);
        if (!image.uploadPixels)
        {
            Logger::printf("Kelvane", Logger::ERROR, "error loading image!  reason: %s\n  --> filename:%s\n",
                           "image too large", path.c_str());
            return false;
        }
        // A different pointer means a new array: converted takes it, and the common decoder's
        // pixels are freed before the upload, so image.pixels must not be read any more. With the
        // same pointer converted stays empty, or the memory would be released twice.
        if (image.uploadPixels != image.pixels)
        {
            image.converted.reset(image.uploadPixels);
            image.decodedPixels.reset();
        }
        return true;
    }

    void Texture2D::_createGLTexture(const DecodedImage& image)
    {
        KELVANE_ASSERT_MSG(name_ == NO_TEXTURE, "a texture is loaded once; reload clears it first");
        GLuint name = 0;
        gl().GenTextures(1, &name);
        name_ = name;
        // Binds the texture before setting its parameters, and the uploads below depend on that
        // binding.
        _applySettings();
        // Rows are packed without padding. At GL's default alignment of 4, a 16-bit image one
        // pixel wide, with 2 bytes a row, would be read in steps of 4 bytes and past its end.
        gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLsizei potW = static_cast<GLsizei>(image.potWidth);
        const GLsizei potH = static_cast<GLsizei>(image.potHeight);
        if (fileKind_ == FK_PVR)
        {
            gl().CompressedTexImage2D(GL_TEXTURE_2D, 0, image.compressedFormat, potW, potH, 0,
                                      static_cast<GLsizei>(image.compressedSize), image.uploadPixels);
            const GLenum error = gl().GetError();
            if (error != GL_NO_ERROR)
                Logger::printf("Kelvane", Logger::ERROR,
                               "Error creating gl texture from compressed data for file '%s' --> 0x%04X\n",
                               fileName_.c_str(), error);
        }
        else
        {
            const UploadFormat upload = uploadFormat(settings_.colorspace);
            gl().TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(upload.format), potW, potH, 0, upload.format,
                            upload.type, image.uploadPixels);
        }
        // realSize_ keeps the image's own size, while width_ and height_ take the enlarged one. A
        // 100x60 file becomes 128x64 with a maxUV_ of (0.78125, 0.9375). All of this is set before
        // the callback, whose receiver may ask for it.
        realSize_ = Vector2(static_cast<float>(image.width), static_cast<float>(image.height));
        width_ = image.potWidth;
        height_ = image.potHeight;
        maxUV_ = Vector2(static_cast<float>(image.width) / static_cast<float>(image.potWidth),
                         static_cast<float>(image.height) / static_cast<float>(image.potHeight));
        if (loadCallback_)
        {
            TextureLoadedCallbackParameters loaded{fileName_, FileManager::RC_Success};
            loadCallback_->invoke(&loaded);
        }
    }

    // Copies the image at its power-of-two size, so the buffer matches width_ times height_ and
    // setData can upload it again. A waiting data request is answered here, once the copy exists.
    void Texture2D::_keepPixels(const DecodedImage& image)
    {
        imageBuffer_ = bufferFromImageData(image.uploadPixels, static_cast<int>(image.potWidth),
                                           static_cast<int>(image.potHeight));
        if (dataCallback_)
        {
            TextureDataCallbackParameters data{this, imageBuffer_};
            dataCallback_->invoke(&data);
        }
    }

    void Texture2D::_notFound(FileManager::ReadFileCallbackParameters& params, bool initTexture)
    {
        PlatformManager* platform = PlatformManager::getInstancePtr();
        const bool hasScale = params.userData && params.userData->keyExists(TEXTURE_SCALE_KEY);
        if (platform->mPixelDensity == PlatformManager::PIXEL_DENSITY_STANDARD &&
            platform->mDeviceType == PlatformManager::DEVICE_TYPE_PHONE && !hasScale)
        {
            // A standard phone may make do with the high-density variant at half size.
            PropertyList userData = params.userData ? *params.userData : PropertyList();
            // The scale key also ends the search: if the HD file is missing too, hasScale is true
            // in the next call and no further read starts. The copied flags keep a load a load and
            // a data request a data request.
            userData.setValueForKey(TEXTURE_SCALE_KEY, Property(0.5f));
            FileManager::getInstancePtr()->readFile(
                platform->appendSpecificPlatformTagToFilename(params.path, PlatformManager::PS_HD),
                CreateMemberCallbackPtr(*this, &Texture2D::_fileLoaded), userData, FileManager::PP_ExactName);
            return;
        }
        if (initTexture)
            _failedToLoad(params.path);
        else
            // A data request leaves the texture as it is; its GL texture, if any, stays in use.
            Logger::printf("Kelvane", Logger::DEBUG, "FAILED TO FIND TEXTURE: %s\n", params.path.c_str());
    }

    void Texture2D::_failedToLoad(const std::string& path)
    {
        Logger::printf("Kelvane", Logger::DEBUG, "FAILED TO FIND TEXTURE: %s\n", path.c_str());
        _useErrorTexture(path);
    }

    void Texture2D::_useErrorTexture(const std::string& path)
    {
        const Texture& error = *TextureManager::getManager()->getErrorTexture();
        width_ = error.getWidth();
        height_ = error.getHeight();
        minUV_ = Vector2(0.0f, 0.0f);
        maxUV_ = Vector2(1.0f, 1.0f);
        // The destructor, reload and _applySettings test for this name to leave the borrowed GL
        // texture alone. It replaces the requested name, so the callback below is given path
        // instead.
        fileName_ = ERROR_TEXTURE_FILE_NAME;
        // Shared with the error texture: never deleted through this texture.
        name_ = error.getName();
        if (loadCallback_)
        {
            TextureLoadedCallbackParameters loaded{path, FileManager::RC_NotFound};
            loadCallback_->invoke(&loaded);
        }
    }

    // Frees the old GL texture unless it is the borrowed one, then starts over as loadFromFile
    // does. name_ has to be cleared first because _createGLTexture asserts that it is.
    void Texture2D::reload(SharedPtr<Callback> loadCallback, FileManager::PlatformPolicy policy)
    {
        Logger::printf("Kelvane", Logger::VERBOSE, "Texture2D::reload( %s )\n", fileName_.c_str());
        if (name_ != NO_TEXTURE)
        {
            if (fileName_ != ERROR_TEXTURE_FILE_NAME)
                GraphicsGL::deleteTexture(name_);
            name_ = NO_TEXTURE;
        }
        loadCallback_ = loadCallback;
        policy_ = policy;
        fileKind_ = FK_Common;
        initFromFileName();
    }

    // Answers at once from the kept pixels when there are some; otherwise the callback waits in
    // dataCallback_ until _keepPixels runs after the read. A PVR texture gets a log line and no
    // callback.
    void Texture2D::_getData(SharedPtr<Callback> callback)
    {
        if (fileKind_ == FK_PVR)
        {
            Logger::printf("Kelvane", Logger::ERROR, "cannot get data on compressed texture '%s'!\n",
                           fileName_.c_str());
            return;
        }
        if (imageBuffer_ && !imageBuffer_->empty())
        {
            Logger::printf("Kelvane", Logger::VERBOSE, "Texture2D::_getData() - returning EXISTING data\n");
            if (callback)
            {
                TextureDataCallbackParameters data{this, imageBuffer_};
                callback->invoke(&data);
            }
            return;
        }
        Logger::printf("Kelvane", Logger::VERBOSE, "Texture2D::_getData() - reading data from disk\n");
        dataCallback_ = callback;
        FileManager::getInstancePtr()->readFile(fileName_, CreateMemberCallbackPtr(*this, &Texture2D::_fileLoaded),
                                                readRequest(0, 1), policy_);
    }

    void Texture2D::_applySettings()
    {
        // The error texture's sampling belongs to the error texture, not to the ones standing in with it.
        if (name_ == NO_TEXTURE || fileName_ == ERROR_TEXTURE_FILE_NAME)
            return;
        GraphicsGL::bindTexture(name_);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(settings_.minFilter));
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(settings_.magFilter));
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(settings_.wrapU));
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(settings_.wrapV));
    }

    // Needs pixels kept by an earlier getData, and exactly as many: the enlarged size, so 128 * 64
    // = 8192 for a 100x60 image. The values are copied into the kept buffer, which stays the same
    // object, so whoever received it from getData sees the change.
    void Texture2D::setData(SharedPtr<std::vector<Color>> data)
    {
        if (fileKind_ == FK_PVR)
        {
            Logger::printf("Kelvane", Logger::ERROR, "Cannot set data on compressed texture '%s'!\n",
                           fileName_.c_str());
            return;
        }
        KELVANE_ASSERT_MSG(imageBuffer_ && data && data->size() == imageBuffer_->size(),
                           "setData needs a kept buffer and as many pixels");
        std::copy(data->begin(), data->end(), imageBuffer_->begin());
        _uploadWholeBuffer();
    }

    // Copies a rectangle row by row from (sourceX, sourceY) in data, whose rows are
    // sourceRowLength pixels long, to (d_x, destinationY) in the kept buffer. An empty rectangle
    // copies nothing but still uploads the buffer.
    void Texture2D::setData(SharedPtr<std::vector<Color>> data, int sourceX, int sourceY, int d_x, int destinationY,
                            int width, int height, int sourceRowLength)
    {
        if (fileKind_ == FK_PVR)
        {
            Logger::printf("Kelvane", Logger::ERROR, "Cannot set data on compressed texture '%s'!\n",
                           fileName_.c_str());
            return;
        }
        KELVANE_ASSERT_MSG(imageBuffer_ && data, "setData needs a kept buffer and pixels");
        KELVANE_ASSERT_MSG(width >= 0 && height >= 0 && d_x >= 0 && destinationY >= 0 && sourceX >= 0 &&
                               sourceY >= 0 && static_cast<unsigned>(d_x + width) <= width_ &&
                               static_cast<unsigned>(destinationY + height) <= height_,
                           "region outside the texture");
        // lastSource is one past the last pixel read. For sourceX 2, sourceY 1, a 3x2 region and
        // rows of 8 it is 2 + 3 + 2 * 8 = 21, as the second row reads 18 to 20. An empty region
        // must skip this: height 0 at sourceY 0 would turn -1 into a huge size_t.
        if (width > 0 && height > 0)
        {
            const size_t lastSource = static_cast<size_t>(sourceX) + width +
                                      static_cast<size_t>(sourceY + height - 1) * static_cast<size_t>(sourceRowLength);
            KELVANE_ASSERT_MSG(sourceRowLength >= sourceX + width && lastSource <= data->size(),
                               "region outside the source pixels");
        }
        for (int i = 0; i < height; ++i)
        {
            const size_t from = static_cast<size_t>(sourceX) + static_cast<size_t>(sourceY + i) * sourceRowLength;
            const size_t to = static_cast<size_t>(d_x) + static_cast<size_t>(destinationY + i) * width_;
            std::copy(data->begin() + from, data->begin() + from + width, imageBuffer_->begin() + to);
        }
        _uploadWholeBuffer();
    }

    // Sends all of imageBuffer_, whatever part changed. The format is fixed at RGBA bytes because
    // _mayKeepBuffer allows a buffer for R8G8B8A8 alone. Without a GL texture the change stays in
    // the buffer.
    void Texture2D::_uploadWholeBuffer()
    {
        if (name_ == NO_TEXTURE)
            return;
        GraphicsGL::bindTexture(name_);
        gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), 0,
                        GL_RGBA, GL_UNSIGNED_BYTE, imageBuffer_->data());
    }

    // Copies tightly packed pixels into a new vector, relying on Color having the same byte
    // layout. A side of 0 or less gives an empty vector, and null pixels leave default-constructed
    // colours.
    SharedPtr<std::vector<Color>> Texture2D::bufferFromImageData(unsigned char* pixels, int width, int height)
    {
        const size_t count = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
        SharedPtr<std::vector<Color>> buffer(new std::vector<Color>(count));
        if (count > 0 && pixels)
            std::memcpy(buffer->data(), pixels, count * sizeof(Color));
        return buffer;
    }

    SharedPtr<Texture2D> createTexture2D(const std::string& name)
    {
        return createTexture2D(name, TextureSettings(TextureSettings::DEFAULT_FLAGS));
    }

    // Reads nothing yet; the file is requested by loadFromFile.
    SharedPtr<Texture2D> createTexture2D(const std::string& name, TextureSettings settings)
    {
        return SharedPtr<Texture2D>(new Texture2D(name, settings));
    }
}
