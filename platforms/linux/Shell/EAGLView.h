#pragma once

#include <cstdint>
#include <vector>

#include <Kelvane/Core/Vector2.h>

namespace Pondle
{
    class ShellGLContexts;

    /// The full-screen GL view: the drawable of the main context (whose own framebuffer, 0, is the view's frame
    /// buffer), its size, and the forwarding of touches to the engine's screen manager. Main thread only.
    class EAGLView
    {
    public:
        /// One finger as the platform reports it.
        struct Touch
        {
            std::int64_t identity = 0;    ///< stable from the finger's first contact to its release
            Kelvane::Vector2 location;    ///< in the view, points, origin at the top left
            Kelvane::Vector2 previousLocation;
        };

        /// A view of `boundsSize` points.
        explicit EAGLView(Kelvane::Vector2 boundsSize);

        /// Draws with `context` from now on (not owned; null for none, and the frame-buffer operations then do
        /// nothing); the calling thread is left without a current context.
        void setContext(ShellGLContexts* context);
        /// Makes the context current, binds the view's frame buffer and sets the viewport over it (pixels).
        void setFramebuffer();
        /// Shows the frame; false without a context.
        bool presentFramebuffer();
        /// Reads the drawable's size again (after the drawable changed).
        void clearFramebuffer();

        /// The view's size in points.
        Kelvane::Vector2 getBoundsSize() const { return mBoundsSize; }

        /// Each touch to the screen manager's touchDown, with its position as fractions of the view.
        void touchesBegan(const std::vector<Touch>& touches);
        /// Each touch to touchMoved, with its position and previous position as fractions of the view.
        void touchesMoved(const std::vector<Touch>& touches);
        /// Each touch to touchUp.
        void touchesEnded(const std::vector<Touch>& touches);
        /// As touchesEnded: a cancelled finger is released where it last was.
        void touchesCancelled(const std::vector<Touch>& touches);

    private:
        void _reshapeFramebuffer();
        Kelvane::Vector2 _fraction(Kelvane::Vector2 location) const;
        static int _touchId(const Touch& touch);
        static void _logTouches(const char* callback, const std::vector<Touch>& touches);
        /// Each touch to the screen manager's touchUp.
        void _release(const std::vector<Touch>& touches) const;

        ShellGLContexts* mContext = nullptr;
        Kelvane::Vector2 mBoundsSize;
        int mFramebufferWidth = 0;
        int mFramebufferHeight = 0;
    };
}
