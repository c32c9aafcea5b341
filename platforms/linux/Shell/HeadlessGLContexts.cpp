/*
 * Passes the shell's context calls to one headless engine context held by reference, so the
 * current-context state and the size live there. The result of presenting is the context's
 * validity after the swap, not an answer from the swap itself.
 */
#include <Pondle/Platform/Shell/HeadlessGLContexts.h>

#include <Kelvane/Graphics/HeadlessGLContext.h>

namespace Pondle
{
    HeadlessGLContexts::HeadlessGLContexts(Kelvane::HeadlessGLContext& context) : mContext(context)
    {
    }

    bool HeadlessGLContexts::makeCurrent()
    {
        return mContext.makeCurrent();
    }

    bool HeadlessGLContexts::makeLoadingContextCurrent()
    {
        return mContext.makeLoadingContextCurrent();
    }

    void HeadlessGLContexts::releaseCurrent()
    {
        mContext.releaseCurrent();
    }

    bool HeadlessGLContexts::present()
    {
        mContext.swapBuffers();
        return mContext.isValid();
    }

    int HeadlessGLContexts::drawableWidth() const
    {
        return mContext.getWidth();
    }

    int HeadlessGLContexts::drawableHeight() const
    {
        return mContext.getHeight();
    }
}
