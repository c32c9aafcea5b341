/*
 * Opens an SDL window with an OpenGL ES 1.1 context and builds a second EGL context sharing its
 * objects, so that a loading thread can make GL objects while the main thread draws. open() works
 * in a fixed order: video driver, attributes, window, main context, loading context, main context
 * current. The switching methods also tell Kelvane::GraphicsGL which context is current, so
 * callers switch through them. The fields start null and fill step by step, which lets the
 * destructor clean up after a half-finished open() as well as after a full run.
 */
#include <Pondle/Platform/Shell/WindowGLContexts.h>

#include <EGL/egl.h>
#include <SDL.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GraphicsGL.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Shell";

        // eglGetError gives the calling thread's last error and resets it, so this has to run
        // straight after the failing call. A bad configuration, for instance, gives
        // "eglCreatePbufferSurface failed (EGL error 0x3005)"; text beyond 127 characters is cut.
        std::string eglFailure(const char* step)
        {
            char text[128];
            SDL_snprintf(text, sizeof(text), "%s failed (EGL error 0x%04X)", step, static_cast<unsigned>(eglGetError()));
            return text;
        }
    }

    std::unique_ptr<WindowGLContexts> WindowGLContexts::open(const std::string& title, int width, int height,
                                                             std::string& error)
    {
        // The loading context must share with the window's, which only EGL offers on every display server.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            error = std::string("no display: ") + SDL_GetError();
            return nullptr;
        }
        // Without a display SDL falls back to drivers whose windows nobody sees.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev")
        {
            // No object exists yet whose destructor would balance SDL_InitSubSystem, so this path
            // does it itself.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            error = "no display (DISPLAY and WAYLAND_DISPLAY name none), only SDL's '" + driver + "' video driver";
            return nullptr;
        }
        // From here on an early return drops this pointer, and the destructor closes whatever was
        // made, the video subsystem included.
        std::unique_ptr<WindowGLContexts> contexts(new WindowGLContexts());
        // SDL uses these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        contexts->mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                             height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (!contexts->mWindow)
        {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        contexts->mMainContext = SDL_GL_CreateContext(contexts->mWindow);
        if (!contexts->mMainContext)
        {
            error = std::string("no OpenGL ES 1.1 context: ") + SDL_GetError();
            return nullptr;
        }
        // The main context must be current for the first call, and SDL_GL_CreateContext leaves it
        // so. makeCurrent() comes second because it passes on mEGLMainContext, which the first
        // call fills in.
        if (!contexts->_createLoadingContext(error) || !contexts->makeCurrent())
            return nullptr;
        // The display refresh paces the frame loop.
        if (SDL_GL_SetSwapInterval(1) != 0)
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "no vertical sync: %s\n", SDL_GetError());
        return contexts;
    }

    bool WindowGLContexts::_createLoadingContext(std::string& error)
    {
        EGLDisplay display = eglGetCurrentDisplay();
        EGLContext main = eglGetCurrentContext();
        // If SDL made the context through another API, EGL has no current one on this thread and
        // there is nothing to share with.
        if (display == EGL_NO_DISPLAY || main == EGL_NO_CONTEXT)
        {
            error = "the window's context was not made through EGL";
            return false;
        }
        mDisplay = display;
        mEGLMainContext = main;

        EGLint configId = 0;
        eglQueryContext(display, main, EGL_CONFIG_ID, &configId);
        const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
        const EGLint pbufferConfig[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                                        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        EGLint surfaceTypes = 0;
        // The main context's own configuration is preferred, as sharing needs compatible contexts.
        // It serves only if it can also back a pbuffer: surface types of window (4) plus pbuffer
        // (1) make 5, and 5 & 1 is set.
        const bool sameConfig = eglChooseConfig(display, byId, &config, 1, &count) && count == 1 &&
                                eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &surfaceTypes) &&
                                (surfaceTypes & EGL_PBUFFER_BIT);
        // Otherwise the first ES configuration with pbuffers and at least 8 bits per colour is
        // taken. EGL may succeed with no match, hence the test of count.
        if (!sameConfig && !(eglChooseConfig(display, pbufferConfig, &config, 1, &count) && count == 1))
        {
            error = eglFailure("choosing a pbuffer configuration");
            return false;
        }
        const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        mLoadingSurface = eglCreatePbufferSurface(display, config, size);
        if (mLoadingSurface == EGL_NO_SURFACE)
        {
            error = eglFailure("eglCreatePbufferSurface");
            return false;
        }
        const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
        // Passing main as the share context is what makes textures and buffers loaded in one
        // context usable in the other.
        mLoadingContext = eglCreateContext(display, config, main, version);
        if (mLoadingContext == EGL_NO_CONTEXT)
        {
            mLoadingContext = nullptr;
            error = eglFailure("eglCreateContext (shared)");
            return false;
        }
        return true;
    }

    WindowGLContexts::~WindowGLContexts()
    {
        // mDisplay is set only once EGL has shown a current context, so an earlier failure in
        // open() skips the EGL part.
        if (mDisplay)
        {
            // EGL puts off destroying a context that is still current, so it is released first.
            // The test sees the calling thread only; the loading thread must have let go of the
            // context by itself.
            if (eglGetCurrentContext() == mLoadingContext)
                releaseCurrent();
            if (mLoadingContext)
                eglDestroyContext(mDisplay, mLoadingContext);
            if (mLoadingSurface)
                eglDestroySurface(mDisplay, mLoadingSurface);
        }
        // The main context goes before its window, and the window before the video subsystem that
        // holds both.
        if (mMainContext)
        {
            SDL_GL_MakeCurrent(mWindow, nullptr);
            Kelvane::GraphicsGL::contextReleased();
            SDL_GL_DeleteContext(mMainContext);
        }
        if (mWindow)
            SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool WindowGLContexts::makeCurrent()
    {
        if (SDL_GL_MakeCurrent(mWindow, mMainContext) != 0)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "Failed to set ES context current: %s\n",
                                    SDL_GetError());
            return false;
        }
        Kelvane::GraphicsGL::contextMadeCurrent(mEGLMainContext);
        return true;
    }

    bool WindowGLContexts::makeLoadingContextCurrent()
    {
        // The context becomes current on the calling thread, and EGL allows it on one thread at a
        // time, so this belongs on the loading thread.
        if (!eglMakeCurrent(mDisplay, mLoadingSurface, mLoadingSurface, mLoadingContext))
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "%s\n",
                                    eglFailure("eglMakeCurrent (loading context)").c_str());
            return false;
        }
        Kelvane::GraphicsGL::contextMadeCurrent(mLoadingContext);
        return true;
    }

    void WindowGLContexts::releaseCurrent()
    {
        // Detaches whichever EGL context the calling thread has, main or loading.
        eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        Kelvane::GraphicsGL::contextReleased();
    }

    bool WindowGLContexts::present()
    {
        SDL_GL_SwapWindow(mWindow);
        return true;
    }

    int WindowGLContexts::drawableWidth() const
    {
        int width = 0;
        // Asked of SDL on each call, so the answer is the present size in pixels; SDL takes null
        // for the side that is not wanted.
        SDL_GL_GetDrawableSize(mWindow, &width, nullptr);
        return width;
    }

    int WindowGLContexts::drawableHeight() const
    {
        int height = 0;
        SDL_GL_GetDrawableSize(mWindow, nullptr, &height);
        return height;
    }
}
