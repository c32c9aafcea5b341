#pragma once

#include <Pondle/Platform/Shell/ShellGLContexts.h>

namespace Kelvane
{
    class HeadlessGLContext;
}

namespace Pondle
{
    /// The shell's contexts without a display: the engine's EGL pbuffer context and its shared loading context.
    class HeadlessGLContexts : public ShellGLContexts
    {
    public:
        /// Works with `context` (not owned; it must outlive this object and be valid).
        explicit HeadlessGLContexts(Kelvane::HeadlessGLContext& context);

        bool makeCurrent() override;
        bool makeLoadingContextCurrent() override;
        void releaseCurrent() override;
        /// Waits until the frame is drawn; a pbuffer shows nothing.
        bool present() override;
        int drawableWidth() const override;
        int drawableHeight() const override;

    private:
        Kelvane::HeadlessGLContext& mContext;
    };
}
