#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <Kelvane/Graphics/GLDispatch.h>

namespace PondleTest
{
    /// Installs a GL dispatch table that passes every call on to the real GL and measures the pixels each call
    /// fills: a triangle draw adds the area of its triangles in window coordinates (through GL's own current
    /// matrices and viewport) clipped to the viewport, a clear the viewport's area, whatever the target bound;
    /// while the scissor test is on, both are narrowed to its box. It also counts draws, their vertices, clears
    /// and binds of offscreen targets.
    /// Pixels the depth test or blending later discard count too: the rasteriser visits them all. Points and
    /// lines count no area. The previous table comes back when the meter goes; one meter at a time, main thread.
    class FillMeter
    {
    public:
        FillMeter();
        ~FillMeter();
        FillMeter(const FillMeter&) = delete;
        FillMeter& operator=(const FillMeter&) = delete;

        /// Pixels covered by the draws and by the clears since construction or the last reset().
        double drawnPixels() const { return mDrawnPixels; }
        double clearedPixels() const { return mClearedPixels; }
        int draws() const { return mDraws; }
        /// Vertices sent by the draws (each index of an indexed draw counts).
        long long vertices() const { return mVerticesDrawn; }
        int clears() const { return mClears; }
        /// Binds of a framebuffer other than the screen's (0): offscreen targets made current to draw into.
        int targetBinds() const { return mTargetBinds; }
        void reset();

        // Used by the table's wrappers.
        static FillMeter& active();
        void bindBuffer(GLenum target, GLuint buffer);
        void bufferData(GLenum target, GLsizeiptr size, const void* data);
        void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
        void vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
        void drawArrays(GLenum mode, GLint first, GLsizei count);
        void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
        void clear(GLbitfield mask);
        void bindFramebuffer(GLuint framebuffer);

    private:
        struct Point
        {
            double x, y;
        };

        /// Where the current vertex array's vertex `index` lands, in window coordinates.
        Point windowPosition(std::uint32_t index) const;
        /// Adds the triangles of `mode` over the vertices `indices` picks.
        void addTriangles(GLenum mode, const std::vector<std::uint32_t>& indices);
        void loadTransform();
        /// The viewport, narrowed to the scissor box while the scissor test is on, into mClip.
        void loadClip();
        const std::vector<std::uint8_t>* boundData(GLenum target) const;

        Kelvane::GLDispatch mTable;
        const Kelvane::GLDispatch* mPrevious;
        std::map<GLuint, std::vector<std::uint8_t>> mBuffers; ///< a copy of every buffer's contents
        GLuint mArrayBuffer = 0;
        GLuint mElementBuffer = 0;
        struct VertexArray
        {
            GLint size = 4;
            GLenum type = 0;
            GLsizei stride = 0;
            const void* pointer = nullptr;
            GLuint buffer = 0;
        } mVertices;
        float mTransform[16] = {}; ///< projection times model-view, column-major
        int mViewport[4] = {};
        int mClip[4] = {}; ///< where the rasteriser may fill: x, y, width, height
        double mDrawnPixels = 0.0;
        double mClearedPixels = 0.0;
        int mDraws = 0;
        long long mVerticesDrawn = 0;
        int mClears = 0;
        int mTargetBinds = 0;
    };
}
