/*
 * Sets up OpenGL ES 1 rendering without a window, drawing into an EGL pbuffer on Mesa's
 * surfaceless platform. create() builds two contexts that share their objects, one for drawing and
 * one for loading, each with a surface of its own. A thread then binds one of them with
 * makeCurrent() or makeLoadingContextCurrent(), and GraphicsGL is told after each binding and
 * release. swapBuffers() and the read-back methods act on whatever context is current, so they
 * need the main one bound on the calling thread.
 */
#include <Kelvane/Graphics/HeadlessGLContext.h>

#include <algorithm>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        // eglGetError reports only the calling thread's latest EGL call, so another EGL call in
        // between would replace the code logged here.
        void logEGLFailure(const char* step)
        {
            Logger::printf("Kelvane", Logger::ERROR, "HeadlessGLContext: %s failed (EGL error 0x%04X)\n", step,
                           static_cast<unsigned>(eglGetError()));
        }
    }

    HeadlessGLContext::~HeadlessGLContext()
    {
        // The display is stored once eglInitialize has succeeded, so a null one means there is
        // nothing to free.
        if (!mDisplay)
            return;
        EGLDisplay display = mDisplay;
        // EGL puts off destroying a context that is still current, so this thread's binding is
        // dropped first. The query sees the calling thread only: a context bound on another thread
        // lives on until that thread lets go of it.
        if (eglGetCurrentContext() == mMainContext || eglGetCurrentContext() == mLoadingContext)
        {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            GraphicsGL::contextReleased();
        }
        // Each handle is tested by itself because create() can stop with the surfaces made and the
        // contexts not.
        if (mLoadingContext)
            eglDestroyContext(display, mLoadingContext);
        if (mMainContext)
            eglDestroyContext(display, mMainContext);
        if (mLoadingSurface)
            eglDestroySurface(display, mLoadingSurface);
        if (mSurface)
            eglDestroySurface(display, mSurface);
        // No eglTerminate: the platform display is one per process and another context object may still use it.
    }

    // Stops at the first failing step, logs it and returns false. The display, config and surfaces
    // are stored as soon as they exist, which leaves them to the destructor after a failure; the
    // contexts and the size are stored only once everything has worked.
    bool HeadlessGLContext::create(int width, int height)
    {
        if (isValid() || width <= 0 || height <= 0)
            return false;

        // The function belongs to an EGL extension, so it is looked up at run time rather than
        // linked.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
        {
            logEGLFailure("eglGetProcAddress(eglGetPlatformDisplayEXT)");
            return false;
        }
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY)
        {
            logEGLFailure("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)");
            return false;
        }
        EGLint major = 0;
        EGLint minor = 0;
        // Initialising a display that is already initialised only returns its version, so a second
        // context object in the same process gets through here too.
        if (!eglInitialize(display, &major, &minor))
        {
            logEGLFailure("eglInitialize");
            return false;
        }
        mDisplay = display;

        // A depth buffer, as a device's view has one: the world orders its layers by depth testing.
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                                           EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                           EGL_DEPTH_SIZE, 16, EGL_NONE};
        // The sizes asked for are minimums and EGL sorts the matches, so the first one is taken.
        // Finding no match still counts as success for eglChooseConfig, hence the test of the
        // count.
        EGLConfig config = nullptr;
        EGLint configCount = 0;
        if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
        {
            logEGLFailure("eglChooseConfig");
            return false;
        }
        mConfig = config;

        const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        mSurface = eglCreatePbufferSurface(display, config, surfaceAttributes);
        // The loading context gets a pixel of its own so it never depends on surfaceless-context support.
        const EGLint loadingSurfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        mLoadingSurface = eglCreatePbufferSurface(display, config, loadingSurfaceAttributes);
        if (mSurface == EGL_NO_SURFACE || mLoadingSurface == EGL_NO_SURFACE)
        {
            logEGLFailure("eglCreatePbufferSurface");
            return false;
        }

        // eglCreateContext makes a context for the API bound on this thread, so the binding has to
        // come first.
        if (!eglBindAPI(EGL_OPENGL_ES_API))
        {
            logEGLFailure("eglBindAPI");
            return false;
        }
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
        EGLContext mainContext = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        if (mainContext == EGL_NO_CONTEXT)
        {
            logEGLFailure("eglCreateContext");
            return false;
        }
        // Naming the main context as the share partner makes textures and buffers created in one
        // usable in the other.
        EGLContext loadingContext = eglCreateContext(display, config, mainContext, contextAttributes);
        if (loadingContext == EGL_NO_CONTEXT)
        {
            logEGLFailure("eglCreateContext (shared)");
            // The main context is still held only by a local variable, so the destructor could not
            // free it.
            eglDestroyContext(display, mainContext);
            return false;
        }
        mMainContext = mainContext;
        mLoadingContext = loadingContext;
        mWidth = width;
        mHeight = height;
        Logger::printf("Kelvane", Logger::DEBUG, "HeadlessGLContext: EGL %d.%d, %d x %d pbuffer\n", major, minor,
                       width, height);
        return true;
    }

    bool HeadlessGLContext::makeCurrent() const
    {
        if (!isValid())
            return false;
        if (!eglMakeCurrent(mDisplay, mSurface, mSurface, mMainContext))
        {
            logEGLFailure("eglMakeCurrent");
            return false;
        }
        GraphicsGL::contextMadeCurrent(mMainContext);
        return true;
    }

    // EGL allows neither a context nor a surface to be current on two threads at once. Having its
    // own of both, the loading context can be bound on one thread while the main one is bound on
    // another.
    bool HeadlessGLContext::makeLoadingContextCurrent() const
    {
        if (!isValid())
            return false;
        if (!eglMakeCurrent(mDisplay, mLoadingSurface, mLoadingSurface, mLoadingContext))
        {
            logEGLFailure("eglMakeCurrent (loading context)");
            return false;
        }
        GraphicsGL::contextMadeCurrent(mLoadingContext);
        return true;
    }

    void HeadlessGLContext::releaseCurrent() const
    {
        if (!mDisplay)
            return;
        eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        GraphicsGL::contextReleased();
    }

    void HeadlessGLContext::swapBuffers() const
    {
        if (!isValid())
            return;
        // A pbuffer's swap does nothing, so nothing would hand the frame's work to the rasteriser: its queue
        // would grow without end, and the loading context, which waits on what this context still holds,
        // would wait as long. A window's swap ends the frame; here the frame is finished instead.
        gl().Finish();
        eglSwapBuffers(mDisplay, mSurface);
    }

    // Returns width times height pixels with the top row first, or an empty vector when either is
    // zero.
    std::vector<Color> HeadlessGLContext::readPixels() const
    {
        std::vector<Color> bottomUp(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight));
        if (bottomUp.empty())
            return bottomUp;
        // An alignment of 8 left over from elsewhere would pad rows of odd width and push the last
        // ones past the end of the buffer.
        gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl().ReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        // GL counts rows from the bottom; screenshots and tests think top-down.
        std::vector<Color> topDown(bottomUp.size());
        for (int row = 0; row < mHeight; ++row)
        {
            // With a height of 4, row 0 is copied from GL row 3 and row 3 from GL row 0.
            const Color* source = &bottomUp[static_cast<size_t>(mHeight - 1 - row) * mWidth];
            std::copy(source, source + mWidth, &topDown[static_cast<size_t>(row) * mWidth]);
        }
        return topDown;
    }

    // Takes x and y from the top left corner. A point outside the surface gives transparent black
    // without touching GL.
    Color HeadlessGLContext::readPixel(int x, int y) const
    {
        Color pixel(0, 0, 0, 0);
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return pixel;
        gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
        // At a height of 480, y = 0 reads GL row 479. The four bytes land directly in the Color.
        gl().ReadPixels(x, mHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        return pixel;
    }
}
