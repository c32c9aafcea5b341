/*
 * Keeps a GL texture whose pixels come from the program rather than from a file. initWithSize
 * creates power-of-two storage for the requested size; setData keeps the caller's pixels in
 * imageBuffer_, converts them by the settings and uploads the result. Because the unconverted
 * pixels stay in memory, a texture lost with its context can be rebuilt: invalidate forgets the GL
 * name, and reload creates a new one and runs setData again. Between the two name_ is NO_TEXTURE,
 * and uploads and sampling changes are skipped.
 */
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>

#include <GLES/gl.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/TextureDecoding.h>
#include "Graphics/Textures/TextureUploadFormat.h"
#include <Kelvane/Core/Assert.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    ProgrammaticTexture2D::ProgrammaticTexture2D(const std::string& name)
        : Texture(name, TT_Programmatic, TextureSettings(6))
    {
    }

    ProgrammaticTexture2D::~ProgrammaticTexture2D()
    {
        Logger::printf("Kelvane", Logger::DEBUG, "ProgrammaticTexture2D::~ProgrammaticTexture2D()\n");
        if (name_ != NO_TEXTURE)
            GraphicsGL::deleteTexture(name_);
    }

    // Call it with no live GL name: GenTextures overwrites name_, and an earlier texture would
    // never be deleted.
    void ProgrammaticTexture2D::initWithSize(unsigned width, unsigned height, TextureInMemoryColorspace colorspace)
    {
        const unsigned potWidth = nextPowerOfTwo(width);
        const unsigned potHeight = nextPowerOfTwo(height);
        // These stay at the requested size, not the enlarged one, because setData and
        // create_empty_buffer count pixels by them. A 100x60 request gets 128x64 storage and a
        // maxUV_ of (0.78125, 0.9375), the corner where the image ends.
        width_ = width;
        height_ = height;
        maxUV_ = Vector2(potWidth ? static_cast<float>(width) / static_cast<float>(potWidth) : 0.0f,
                         potHeight ? static_cast<float>(height) / static_cast<float>(potHeight) : 0.0f);
        gl().GenTextures(1, &name_);
        GraphicsGL::bindTexture(name_);
        Logger::printf("Kelvane", Logger::DEBUG, "(%p)->ProgrammaticTexture2D::initWithSize() - tex: %d",
                       static_cast<void*>(this), static_cast<int>(name_));
        // GL's default minifying filter wants mipmaps; with level 0 alone the texture would be
        // incomplete.
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        unsigned format = GL_RGBA;
        unsigned type = GL_UNSIGNED_BYTE;
        uploadFormatFor(colorspace, format, type);
        gl().TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(potWidth),
                        static_cast<GLsizei>(potHeight), 0, format, type, nullptr);
    }

    void ProgrammaticTexture2D::setData(SharedPtr<std::vector<Color>> data)
    {
        KELVANE_ASSERT(data.get() != nullptr);
        if (data->size() != static_cast<size_t>(width_) * height_)
        {
            Logger::printf("Kelvane", Logger::ERROR,
                           "(%p)->ProgrammaticTexture::setData1 ERROR - source data size does not match texture size "
                           "%dx%d",
                           static_cast<void*>(this), static_cast<int>(width_), static_cast<int>(height_));
            return;
        }
        // Shared with the caller, not copied: a later change to the vector reaches GL at the next
        // setData or reload. A vector of the wrong size was refused above, so the earlier pixels
        // stay.
        imageBuffer_ = data;
        // Without a GL texture (invalidated with its context) the pixels wait for reload to upload them.
        if (name_ == NO_TEXTURE)
            return;

        // Greyscale wins when both flags are set.
        const ProcessImageOptions imageOptions =
            settings_.greyscale ? PIO_Greyscale : (settings_.colorMultiply ? PIO_ColorMultiply : PIO_None);
        const ProcessImageAlpha alpha = settings_.premultiplyAlpha ? PIA_Premultiply : PIA_Straight;
        // The converter works in place on power-of-two images; the kept pixels must stay as given, or every
        // reload would process them once more.
        const ProcessImageBufferOptions bufferOptions =
            (imageOptions != PIO_None || alpha == PIA_Premultiply) ? PIBO_ForceNewBuffer : PIBO_None;
        unsigned char* source = reinterpret_cast<unsigned char*>(data->data());
        TextureBuffer buffer{source, 0, PIA_Straight, static_cast<int>(width_), static_cast<int>(height_)};
        unsigned char* converted = processImageBufferAndMakePOT(
            buffer, settings_.colorspace, bufferOptions, imageOptions, alpha, settings_.alphaClip, settings_.clipColor,
            settings_.clipTolerance, settings_.redMultiplier, settings_.greenMultiplier, settings_.blueMultiplier,
            settings_.alphaMultiplier, settings_.overallFactor);

        unsigned format = GL_RGBA;
        unsigned type = GL_UNSIGNED_BYTE;
        uploadFormatFor(settings_.colorspace, format, type);
        GraphicsGL::bindTexture(name_);
        // Redefines the whole level, format included, so the colorspace in the settings decides
        // here, not the one initWithSize was given.
        gl().TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(nextPowerOfTwo(width_)),
                        static_cast<GLsizei>(nextPowerOfTwo(height_)), 0, format, type, converted);
        // When the converter returned the source itself, the memory belongs to the vector, and
        // deleting it here would free it twice.
        if (converted != source)
            delete[] converted;
    }

    // Changes neither the kept pixels nor the GL texture.
    void ProgrammaticTexture2D::setData(SharedPtr<std::vector<Color>>, int, int, int, int, int, int, int)
    {
        Logger::printf("Kelvane", Logger::ERROR,
                       "(%p)->ProgrammaticTexture::setData2 override for specific region not currently supported!\n",
                       static_cast<void*>(this));
    }

    void ProgrammaticTexture2D::reload(SharedPtr<Callback> callback, FileManager::PlatformPolicy)
    {
        if (name_ == NO_TEXTURE)
        {
            // The size survived invalidate. The GL name has to exist before setData runs, which
            // otherwise stops short of the upload.
            initWithSize(width_, height_, settings_.colorspace);
            // A texture that was never filled has nothing to upload; its fresh storage is all it had.
            if (imageBuffer_.get())
                setData(imageBuffer_);
        }
        // Invoked before reload returns, also when the texture was still alive and nothing had to
        // be rebuilt.
        if (callback)
        {
            TextureLoadedCallbackParameters params{fileName_, FileManager::RC_Success};
            callback->invoke(&params);
        }
    }

    // Forgets the name without deleting it, so the destructor skips its delete as well.
    void ProgrammaticTexture2D::invalidate()
    {
        name_ = NO_TEXTURE;
    }

    void ProgrammaticTexture2D::_applySettings()
    {
        if (name_ == NO_TEXTURE)
            return;
        GraphicsGL::bindTexture(name_);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(settings_.minFilter));
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(settings_.magFilter));
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(settings_.wrapU));
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(settings_.wrapV));
    }

    SharedPtr<Texture> createProgrammaticTexture2D(const std::string& name, unsigned width, unsigned height,
                                                   TextureInMemoryColorspace colorspace)
    {
        ProgrammaticTexture2D* texture = new ProgrammaticTexture2D(name);
        // Owns the object before initWithSize runs; the raw pointer serves to call that method on
        // the concrete class.
        SharedPtr<Texture> result(texture);
        texture->initWithSize(width, height, colorspace);
        return result;
    }

    SharedPtr<Texture> createProgrammaticSolidColorTexture2D(const std::string& name, unsigned width,
                                                             unsigned height, Color color,
                                                             TextureInMemoryColorspace colorspace)
    {
        SharedPtr<Texture> texture = createProgrammaticTexture2D(name, width, height, colorspace);
        // Sized from width_ and height_, so it passes the size check in setData.
        SharedPtr<std::vector<Color>> buffer = texture->create_empty_buffer();
        for (Color& pixel : *buffer)
            pixel = color;
        texture->setData(buffer);
        return texture;
    }
}
