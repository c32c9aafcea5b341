#pragma once

#include <vector>

#include <Kelvane/Core/Color.h>

namespace Kelvane
{
    /// An OpenGL ES 1.1 context without a window: EGL's surfaceless platform, a pbuffer as the default framebuffer,
    /// and a second context that shares textures and buffers with the first, for the loading thread.
    /// Tests draw through it and read pixels back; the shell uses it for headless runs and screenshots.
    class HeadlessGLContext
    {
    public:
        HeadlessGLContext() = default;
        /// Releases the contexts and surfaces (the EGL display stays initialised for the process).
        ~HeadlessGLContext();
        HeadlessGLContext(const HeadlessGLContext&) = delete;
        HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

        /// Makes the display, a width x height pixel pbuffer and both contexts; false (and a log line) on failure.
        bool create(int width, int height);
        /// Whether `create` succeeded.
        bool isValid() const { return mMainContext != nullptr; }

        /// Makes the main context, drawing into the pbuffer, current on the calling thread.
        bool makeCurrent() const;
        /// Makes the shared loading context current on the calling thread (one thread at a time).
        bool makeLoadingContextCurrent() const;
        /// Leaves the calling thread with no current context.
        void releaseCurrent() const;
        /// Ends the frame of the main context, current on the calling thread: waits until its drawing is done.
        void swapBuffers() const;

        /// Pbuffer size in pixels.
        int getWidth() const { return mWidth; }
        int getHeight() const { return mHeight; }

        /// Reads the whole framebuffer of the current context, top row first (width x height entries).
        std::vector<Color> readPixels() const;
        /// The pixel in column x, row y counted from the top of the framebuffer.
        Color readPixel(int x, int y) const;

    private:
        void* mDisplay = nullptr;
        void* mConfig = nullptr;
        void* mSurface = nullptr;
        void* mLoadingSurface = nullptr;
        void* mMainContext = nullptr;
        void* mLoadingContext = nullptr;
        int mWidth = 0;
        int mHeight = 0;
    };
}
