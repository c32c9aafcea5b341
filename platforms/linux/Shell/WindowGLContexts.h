#pragma once

#include <memory>
#include <string>

#include <Pondle/Platform/Shell/ShellGLContexts.h>

struct SDL_Window;

namespace Pondle
{
    /// The shell's contexts on a display: an SDL2 window with an OpenGL ES 1.1 context made through EGL, and the
    /// loading thread's context shared with it on a 1 x 1 pbuffer of its own. Made and destroyed on the main
    /// thread.
    class WindowGLContexts : public ShellGLContexts
    {
    public:
        /// Opens a window of `width` x `height` pixels titled `title` with both contexts, the main one current;
        /// null with `error` set when there is no display or the GL cannot give what the game needs.
        static std::unique_ptr<WindowGLContexts> open(const std::string& title, int width, int height,
                                                      std::string& error);
        ~WindowGLContexts() override;
        WindowGLContexts(const WindowGLContexts&) = delete;
        WindowGLContexts& operator=(const WindowGLContexts&) = delete;

        bool makeCurrent() override;
        bool makeLoadingContextCurrent() override;
        void releaseCurrent() override;
        /// Swaps the window's buffers, waiting for the display refresh.
        bool present() override;
        int drawableWidth() const override;
        int drawableHeight() const override;

        /// The window (owned).
        SDL_Window* getWindow() const { return mWindow; }

    private:
        WindowGLContexts() = default;
        bool _createLoadingContext(std::string& error);

        SDL_Window* mWindow = nullptr;
        void* mMainContext = nullptr; // SDL_GLContext
        void* mDisplay = nullptr;     // EGLDisplay
        void* mEGLMainContext = nullptr;
        void* mLoadingSurface = nullptr;
        void* mLoadingContext = nullptr;
    };
}
