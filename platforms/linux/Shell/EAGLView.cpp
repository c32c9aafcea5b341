/*
 * Connects the GL context and the platform's touches to the engine. For each frame setFramebuffer
 * comes before drawing and presentFramebuffer after it; the drawable's size is cached between
 * frames and read again only after a context change or clearFramebuffer. Touches take a separate
 * path, converted from points to fractions of the view and passed straight to the screen manager.
 */
#include <Pondle/Platform/Shell/EAGLView.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Platform/Shell/ShellGLContexts.h>

namespace Pondle
{
    namespace
    {
        // The drawable's own framebuffer.
        const int kDrawableFramebuffer = 0;
    }

    EAGLView::EAGLView(Kelvane::Vector2 boundsSize) : mBoundsSize(boundsSize)
    {
    }

    void EAGLView::setContext(ShellGLContexts* context)
    {
        // Setting the same context again keeps the cached size; a drawable that was resized needs
        // clearFramebuffer.
        if (context == mContext)
            return;
        if (mContext)
            mContext->releaseCurrent();
        mContext = context;
        // Zero marks the size as unread, so the next setFramebuffer asks the new context for it.
        mFramebufferWidth = 0;
        mFramebufferHeight = 0;
    }

    void EAGLView::setFramebuffer()
    {
        if (!mContext || !mContext->makeCurrent())
            return;
        if (mFramebufferWidth == 0)
            _reshapeFramebuffer();
        // Through the state cache so it knows the binding, and directly in case the cache was told otherwise.
        Kelvane::GraphicsGL::bindFramebuffer(kDrawableFramebuffer);
        // An extension entry point, which may be null where the driver lacks it.
        if (Kelvane::gl().BindFramebufferOES)
            Kelvane::gl().BindFramebufferOES(GL_FRAMEBUFFER_OES, kDrawableFramebuffer);
        // Set through the cache and directly, for the same reason as the binding above.
        Kelvane::GraphicsGL::setViewport(0, 0, mFramebufferWidth, mFramebufferHeight);
        Kelvane::gl().Viewport(0, 0, mFramebufferWidth, mFramebufferHeight);
    }

    bool EAGLView::presentFramebuffer()
    {
        if (!mContext || !mContext->makeCurrent())
            return false;
        return mContext->present();
    }

    void EAGLView::clearFramebuffer()
    {
        // Only the cached size changes here; the viewport follows at the next setFramebuffer.
        _reshapeFramebuffer();
    }

    void EAGLView::_reshapeFramebuffer()
    {
        if (!mContext)
            return;
        mFramebufferWidth = mContext->drawableWidth();
        mFramebufferHeight = mContext->drawableHeight();
        if (mFramebufferWidth <= 0 || mFramebufferHeight <= 0)
            Kelvane::Logger::printf("Shell", Kelvane::Logger::ERROR, "Failed to make complete framebuffer: %d x %d\n",
                                    mFramebufferWidth, mFramebufferHeight);
    }

    Kelvane::Vector2 EAGLView::_fraction(Kelvane::Vector2 location) const
    {
        // In a view of 320 by 480 points, (160, 120) becomes (0.5, 0.25). Nothing is clamped, so a
        // finger outside the view gives values below 0 or above 1, and neither bound may be zero.
        return Kelvane::Vector2(location.x / mBoundsSize.x, location.y / mBoundsSize.y);
    }

    // Begin, move and release of one finger must give the same id for the screen manager to match
    // them. Identities that differ only above bit 31 share an id: 0x100000005 and 5 both give 5.
    int EAGLView::_touchId(const Touch& touch)
    {
        // The identity is only compared, never counted, so its low 32 bits serve.
        return static_cast<int>(static_cast<std::uint32_t>(touch.identity));
    }

    void EAGLView::_logTouches(const char* callback, const std::vector<Touch>& touches)
    {
        Kelvane::Logger::printf("Kelvane", Kelvane::Logger::DEBUG, "EAGLView::%s(%d)\n", callback,
                                static_cast<int>(touches.size()));
    }

    void EAGLView::touchesBegan(const std::vector<Touch>& touches)
    {
        _logTouches("touchesBegan", touches);
        for (const Touch& touch : touches)
            Kelvane::ScreenManager::touchDown(_touchId(touch), _fraction(touch.location));
    }

    void EAGLView::touchesMoved(const std::vector<Touch>& touches)
    {
        _logTouches("touchesMoved", touches);
        for (const Touch& touch : touches)
            Kelvane::ScreenManager::touchMoved(_touchId(touch), _fraction(touch.location),
                                               _fraction(touch.previousLocation));
    }

    void EAGLView::touchesEnded(const std::vector<Touch>& touches)
    {
        _logTouches("touchesEnded", touches);
        _release(touches);
    }

    void EAGLView::touchesCancelled(const std::vector<Touch>& touches)
    {
        _logTouches("touchesCancelled", touches);
        _release(touches);
    }

    // Ended and cancelled touches both come through here, so the screen manager cannot tell a
    // cancelled finger from a lifted one.
    void EAGLView::_release(const std::vector<Touch>& touches) const
    {
        for (const Touch& touch : touches)
            Kelvane::ScreenManager::touchUp(_touchId(touch), _fraction(touch.location));
    }
}
