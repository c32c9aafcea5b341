/*
 * Offscreen render target: a framebuffer object with a texture as its colour attachment, which can
 * be drawn with afterwards. The constructors create both at a power-of-two size. To render into
 * it, call bind, then setViewport, then draw, then unbind; bind stores the current framebuffer,
 * viewport and matrices in the object and unbind puts them back. Framebuffer and viewport changes
 * go through GraphicsGL, whose cached state is what bind and the destructor read.
 */
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/TextureDecoding.h>
#include "Graphics/Textures/TextureUploadFormat.h"
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    // Passes false, so the linear filters from initWithSize stay and the sampling in the settings
    // is not applied.
    RenderTexture2D::RenderTexture2D(unsigned width, unsigned height, TextureInMemoryColorspace colorspace)
        : RenderTexture2D(width, height, TextureSettings(6), colorspace, false)
    {
    }

    RenderTexture2D::RenderTexture2D(unsigned width, unsigned height, TextureSettings settings,
                                     TextureInMemoryColorspace colorspace)
        : RenderTexture2D(width, height, settings, colorspace, true)
    {
    }

    // Both public constructors end up here. initWithSize must come before _applySettings, which
    // sets nothing while name_ is NO_TEXTURE.
    RenderTexture2D::RenderTexture2D(unsigned width, unsigned height, const TextureSettings& settings,
                                     TextureInMemoryColorspace colorspace, bool applySettings)
        : Texture("Render_To_Texture2D", TT_Render, settings), mFramebuffer(0), mSavedFramebuffer(0),
          mSavedViewport{0, 0, 0, 0}, mSavedModelView{}, mSavedProjection{}, mStorageFormat(GL_RGBA),
          mStorageType(GL_UNSIGNED_BYTE)
    {
        // The colorspace argument wins over the one inside the settings.
        if (colorspace != settings_.colorspace)
            settings_.colorspace = colorspace;
        initWithSize(width, height, colorspace);
        if (applySettings)
            _applySettings();
    }

    RenderTexture2D::~RenderTexture2D()
    {
        Logger::printf("Kelvane", Logger::DEBUG,
                       "RenderTexture2D::~RenderTexture2D() - frame buffer [%d] texture [%d] \n",
                       static_cast<int>(mFramebuffer), static_cast<int>(name_));
        if (mFramebuffer != 0)
        {
            // GL falls back to framebuffer 0 when the bound one is deleted; the state cache must follow it, or a
            // later framebuffer given the same name would never be bound.
            if (GraphicsGL::getState().boundFramebuffer == static_cast<int>(mFramebuffer))
                GraphicsGL::bindFramebuffer(0);
            gl().DeleteFramebuffersOES(1, &mFramebuffer);
        }
        if (name_ != NO_TEXTURE)
            GraphicsGL::deleteTexture(name_);
    }

    void RenderTexture2D::initWithSize(unsigned width, unsigned height, TextureInMemoryColorspace colorspace)
    {
        const unsigned potWidth = nextPowerOfTwo(width);
        const unsigned potHeight = nextPowerOfTwo(height);
        // width_ and height_ hold the enlarged storage size, while realSize_ and maxUV_ describe
        // the requested area: 100x60 gives 128x64 storage and a maxUV_ of (0.78125, 0.9375). The
        // tests on potWidth and potHeight keep a zero size from dividing by zero.
        width_ = potWidth;
        height_ = potHeight;
        realSize_ = Vector2(static_cast<float>(width), static_cast<float>(height));
        offset_ = Vector2(0.0f, 0.0f);
        minUV_ = Vector2(0.0f, 0.0f);
        maxUV_ = Vector2(potWidth ? static_cast<float>(width) / static_cast<float>(potWidth) : 0.0f,
                         potHeight ? static_cast<float>(height) / static_cast<float>(potHeight) : 0.0f);

        // Put back at the end, so a target can be created while another one is being drawn to.
        const int previousFramebuffer = GraphicsGL::getState().boundFramebuffer;
        gl().GenFramebuffersOES(1, &mFramebuffer);
        GraphicsGL::bindFramebuffer(static_cast<int>(mFramebuffer));
        gl().GenTextures(1, &name_);
        GraphicsGL::bindTexture(name_);
        Logger::printf("Kelvane", Logger::DEBUG, "(%p)->RenderTexture2D::initWithSize() - tex: %d framebuffer: %d",
                       static_cast<void*>(this), static_cast<int>(name_), static_cast<int>(mFramebuffer));
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        GLenum status = _createStorage(colorspace, potWidth, potHeight);
        if (status != GL_FRAMEBUFFER_COMPLETE_OES)
        {
            Logger::printf("Kelvane", Logger::ERROR,
                           "RenderTexture( %p ) failed to make complete framebuffer object %x",
                           static_cast<void*>(this), status);
            // Not every device renders into 16-bit storage; R8G8B8A8 is the layout all of them take.
            if (colorspace != TIMC_R8G8B8A8)
            {
                // The second attempt redefines the same texture level, and mStorageFormat and
                // mStorageType then name this format instead of the refused one.
                status = _createStorage(TIMC_R8G8B8A8, potWidth, potHeight);
                if (status != GL_FRAMEBUFFER_COMPLETE_OES)
                    Logger::printf("Kelvane", Logger::ERROR,
                                   "RenderTexture( %p ) failed to make complete framebuffer object %x",
                                   static_cast<void*>(this), status);
            }
        }

        // Storage made from a null pointer has undefined contents, so it is cleared to transparent
        // black. This has to happen while the new framebuffer is still bound.
        gl().ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl().Clear(GL_COLOR_BUFFER_BIT);
        GraphicsGL::bindFramebuffer(previousFramebuffer);
    }

    // Expects the texture and the framebuffer to be bound already. The storage is defined before
    // it is attached, because an attachment without a size cannot be complete. The returned status
    // tells whether GL can render into this format.
    unsigned RenderTexture2D::_createStorage(TextureInMemoryColorspace colorspace, unsigned potWidth,
                                             unsigned potHeight)
    {
        uploadFormatFor(colorspace, mStorageFormat, mStorageType);
        gl().TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(mStorageFormat), static_cast<GLsizei>(potWidth),
                        static_cast<GLsizei>(potHeight), 0, mStorageFormat, mStorageType, nullptr);
        gl().FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, name_, 0);
        return gl().CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
    }

    // There is one save slot, so each bind needs its unbind before the same object is bound again:
    // a second bind would save this framebuffer as the previous one. Different targets may nest if
    // they are unbound in reverse order. The viewport is left as it was until setViewport is
    // called.
    void RenderTexture2D::bind()
    {
        // Drops earlier errors, so the check at the end reports just those raised in here.
        GraphicsGL::clearErrorStack();
        const GraphicsGL::State& state = GraphicsGL::getState();
        // Has to be read before bindFramebuffer below changes the current framebuffer.
        mSavedFramebuffer = state.boundFramebuffer;
        mSavedViewport[0] = state.viewportX;
        mSavedViewport[1] = state.viewportY;
        mSavedViewport[2] = state.viewportWidth;
        mSavedViewport[3] = state.viewportHeight;
        gl().GetFloatv(GL_MODELVIEW_MATRIX, mSavedModelView);
        gl().GetFloatv(GL_PROJECTION_MATRIX, mSavedProjection);
        Logger::printf("Kelvane", Logger::VERBOSE,
                       "(%p)->RenderTexture2D::bind() - prev buffer [%d] viewport[%d %d %d %d]\n",
                       static_cast<void*>(this), mSavedFramebuffer, mSavedViewport[0], mSavedViewport[1],
                       mSavedViewport[2], mSavedViewport[3]);
        Logger::printf("Kelvane", Logger::VERBOSE, "(%p)->RenderTexture2D::bind() - this buffer [%d]\n",
                       static_cast<void*>(this), static_cast<int>(mFramebuffer));
        GraphicsGL::bindFramebuffer(static_cast<int>(mFramebuffer));
        Logger::printf("Kelvane", Logger::VERBOSE, "(%p)->RenderTexture2D::bind() - check for error\n",
                       static_cast<void*>(this));
        GraphicsGL::checkForError("UNTAGGED", nullptr, nullptr);
    }

    void RenderTexture2D::unbind()
    {
        Logger::printf("Kelvane", Logger::VERBOSE, "RenderTexture2D::unbind() - prev buffer [%d]\n",
                       mSavedFramebuffer);
        GraphicsGL::bindFramebuffer(mSavedFramebuffer);
        GraphicsGL::setViewport(mSavedViewport[0], mSavedViewport[1], mSavedViewport[2], mSavedViewport[3]);
        // LoadMatrixf writes to the matrix of the current mode, so each one is selected first. The
        // mode is GL_MODELVIEW afterwards, whatever it was before bind.
        gl().MatrixMode(GL_PROJECTION);
        gl().LoadIdentity();
        gl().LoadMatrixf(mSavedProjection);
        gl().MatrixMode(GL_MODELVIEW);
        gl().LoadIdentity();
        gl().LoadMatrixf(mSavedModelView);
    }

    // Covers the requested size, not the enlarged one, so the drawing fills the area between
    // minUV_ and maxUV_.
    void RenderTexture2D::setViewport()
    {
        GraphicsGL::setViewport(0, 0, static_cast<int>(realSize_.x), static_cast<int>(realSize_.y));
    }

    // The names are forgotten, not deleted, so the destructor makes no GL delete calls for them.
    // The saved framebuffer is cleared as well, since it may name an object of the same context;
    // an unbind after this goes to framebuffer 0.
    void RenderTexture2D::invalidate()
    {
        mFramebuffer = 0;
        mSavedFramebuffer = 0;
        name_ = NO_TEXTURE;
    }

    void RenderTexture2D::_applySettings()
    {
        Logger::printf("TRV", Logger::DEBUG, "_applySettings...\n");
        if (name_ == NO_TEXTURE)
            return;
        GraphicsGL::bindTexture(name_);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(settings_.minFilter));
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(settings_.magFilter));
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(settings_.wrapU));
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(settings_.wrapV));
        settings_.debugLog();
        Logger::printf("TRV", Logger::DEBUG, "\n");
    }

    SharedPtr<RenderTexture2D> createRenderTexture2D(unsigned width, unsigned height,
                                                     TextureInMemoryColorspace colorspace)
    {
        return SharedPtr<RenderTexture2D>(new RenderTexture2D(width, height, colorspace));
    }

    // Applies the sampling from the settings, where the shorter overload keeps linear filtering.
    SharedPtr<RenderTexture2D> createRenderTexture2D(unsigned width, unsigned height, TextureSettings settings,
                                                     TextureInMemoryColorspace colorspace)
    {
        return SharedPtr<RenderTexture2D>(new RenderTexture2D(width, height, settings, colorspace));
    }
}
