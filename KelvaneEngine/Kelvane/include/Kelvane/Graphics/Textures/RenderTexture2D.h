#pragma once

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    /// A texture backed by a GL_OES_framebuffer_object framebuffer: bind it, set its viewport and a projection,
    /// draw, unbind, then draw it like any texture. Sizes follow file textures: width_ and height_ are the
    /// power-of-two storage, the real size is the requested area in the lower-left corner of it.
    class RenderTexture2D : public Texture
    {
    public:
        /// A width x height pixel render texture in `colorspace`, linear filters, GL's default wrapping.
        RenderTexture2D(unsigned width, unsigned height, TextureInMemoryColorspace colorspace);
        /// The same with `settings` (whose colour space `colorspace` replaces), applied at once.
        RenderTexture2D(unsigned width, unsigned height, TextureSettings settings,
                        TextureInMemoryColorspace colorspace);
        /// Deletes the framebuffer and the GL texture.
        ~RenderTexture2D() override;

        /// Creates the framebuffer and its cleared storage; falls back to R8G8B8A8 once when GL cannot render
        /// to `colorspace`. The previously bound framebuffer stays bound.
        void initWithSize(unsigned width, unsigned height, TextureInMemoryColorspace colorspace);

        /// Saves the bound framebuffer, the viewport and both matrices, then binds this framebuffer.
        /// Leaves viewport and matrices alone: call setViewport() and set a projection before drawing.
        void bind();
        /// Restores what bind() saved (framebuffer, viewport, projection and model-view; mode ends model-view).
        void unbind();
        /// Viewport over the requested area, (0, 0, real width, real height) in pixels.
        void setViewport();

        /// Forgets the GL objects without deleting them (the context is gone); owners create a new texture.
        void invalidate() override;
        /// Sets filters and wrap modes from the settings on the GL texture.
        void _applySettings() override;

        /// The GL framebuffer name; 0 while there is none.
        unsigned getFramebuffer() const { return mFramebuffer; }
        /// The GL format and type the storage was last created with.
        unsigned getStorageFormat() const { return mStorageFormat; }
        unsigned getStorageType() const { return mStorageType; }

    private:
        RenderTexture2D(unsigned width, unsigned height, const TextureSettings& settings,
                        TextureInMemoryColorspace colorspace, bool applySettings);
        /// Creates the storage in `colorspace`, attaches it and returns the framebuffer status.
        unsigned _createStorage(TextureInMemoryColorspace colorspace, unsigned potWidth, unsigned potHeight);

        unsigned mFramebuffer;
        int mSavedFramebuffer;
        int mSavedViewport[4];
        float mSavedModelView[16];
        float mSavedProjection[16];
        unsigned mStorageFormat;
        unsigned mStorageType;
    };

    /// A new render texture of width x height pixels (see RenderTexture2D).
    SharedPtr<RenderTexture2D> createRenderTexture2D(unsigned width, unsigned height,
                                                     TextureInMemoryColorspace colorspace);
    /// A new render texture with `settings`.
    SharedPtr<RenderTexture2D> createRenderTexture2D(unsigned width, unsigned height, TextureSettings settings,
                                                     TextureInMemoryColorspace colorspace);
}
