#pragma once

namespace Pondle
{
    /// The two GL contexts of the shell: the main one, drawing into the view's drawable (a window or a pbuffer),
    /// and the loading thread's, which shares textures and buffers with it and draws into a 1 x 1 pbuffer of its
    /// own, never the window. Each context is current on one thread at a time.
    class ShellGLContexts
    {
    public:
        virtual ~ShellGLContexts() = default;

        /// Makes the main context current on the calling thread; false (and a log line) on failure.
        virtual bool makeCurrent() = 0;
        /// Makes the loading context current on the calling thread; false (and a log line) on failure.
        virtual bool makeLoadingContextCurrent() = 0;
        /// Leaves the calling thread with no current context.
        virtual void releaseCurrent() = 0;
        /// Shows the frame drawn into the drawable; false when nothing could be shown.
        virtual bool present() = 0;
        /// The drawable's size in pixels, as it is now.
        virtual int drawableWidth() const = 0;
        virtual int drawableHeight() const = 0;
    };
}
