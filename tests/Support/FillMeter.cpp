/*
 * Measures how many pixels a stretch of GL calls fills, without reading an image back. While a
 * FillMeter lives, a patched copy of the real dispatch table leads eight calls to it, and the real
 * GL still carries them out. Buffer uploads are mirrored in memory, so that a later draw can fetch
 * its vertices, take them through the matrices to window positions and add up the clipped triangle
 * areas. Matrices, viewport and scissor box are asked from GL at each measured draw.
 */
#include "FillMeter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include <GLES/gl.h>

namespace PondleTest
{
    namespace
    {
        // Dispatch entries are plain function pointers and carry no object, so the functions below
        // find their meter through this global. The constructor sets it and the destructor clears
        // it.
        FillMeter* gActive = nullptr;

        void bindBuffer(GLenum target, GLuint buffer) { FillMeter::active().bindBuffer(target, buffer); }
        void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
        {
            FillMeter::active().bufferData(target, size, data);
            Kelvane::GLDispatch::real().BufferData(target, size, data, usage);
        }
        void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
        {
            FillMeter::active().bufferSubData(target, offset, size, data);
            Kelvane::GLDispatch::real().BufferSubData(target, offset, size, data);
        }
        void vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
        {
            FillMeter::active().vertexPointer(size, type, stride, pointer);
            Kelvane::GLDispatch::real().VertexPointer(size, type, stride, pointer);
        }
        void drawArrays(GLenum mode, GLint first, GLsizei count)
        {
            FillMeter::active().drawArrays(mode, first, count);
            Kelvane::GLDispatch::real().DrawArrays(mode, first, count);
        }
        void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
        {
            FillMeter::active().drawElements(mode, count, type, indices);
            Kelvane::GLDispatch::real().DrawElements(mode, count, type, indices);
        }
        void clear(GLbitfield mask)
        {
            FillMeter::active().clear(mask);
            Kelvane::GLDispatch::real().Clear(mask);
        }
        void bindFramebuffer(GLenum target, GLuint framebuffer)
        {
            FillMeter::active().bindFramebuffer(framebuffer);
            Kelvane::GLDispatch::real().BindFramebufferOES(target, framebuffer);
        }

        // One side of the clip rectangle: the coordinate on `axis` must be at most `limit` with
        // keepBelow, and at least `limit` without it.
        struct Edge
        {
            int axis;     // 0: x, 1: y
            double limit;
            bool keepBelow;
        };

        // The area of the polygon `points` (window pixels) inside the rectangle of the viewport.
        template <typename Point>
        double clippedArea(std::vector<Point> points, const int* viewport)
        {
            const Edge edges[4] = {{0, static_cast<double>(viewport[0]), false},
                                   {0, static_cast<double>(viewport[0] + viewport[2]), true},
                                   {1, static_cast<double>(viewport[1]), false},
                                   {1, static_cast<double>(viewport[1] + viewport[3]), true}};
            const auto coordinate = [](const Point& p, int axis) { return axis == 0 ? p.x : p.y; };
            // Cuts the polygon by one side after another (Sutherland-Hodgman); the corners one
            // side leaves are the input of the next. A triangle can gain corners on the way, hence
            // the vector.
            for (const Edge& edge : edges)
            {
                std::vector<Point> kept;
                for (size_t i = 0; i < points.size(); ++i)
                {
                    const Point& a = points[i];
                    const Point& b = points[(i + 1) % points.size()];
                    const double da = coordinate(a, edge.axis) - edge.limit;
                    const double db = coordinate(b, edge.axis) - edge.limit;
                    const bool aInside = edge.keepBelow ? da <= 0.0 : da >= 0.0;
                    const bool bInside = edge.keepBelow ? db <= 0.0 : db >= 0.0;
                    if (aInside)
                        kept.push_back(a);
                    if (aInside != bInside)
                    {
                        // The two ends lie on different sides, so da - db cannot be 0. With the
                        // limit at 0, a.x = -50 and b.x = 150 give t = -50 / -200 = 0.25 and a new
                        // corner at x = 0.
                        const double t = da / (da - db);
                        kept.push_back(Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
                    }
                }
                points.swap(kept);
                if (points.empty())
                    return 0.0;
            }
            // The shoelace formula gives twice the signed area: (0,0), (4,0), (0,3) sum to 12, so
            // the area is 6. The sign depends on the winding, which does not matter here.
            double twice = 0.0;
            for (size_t i = 0; i < points.size(); ++i)
            {
                const Point& a = points[i];
                const Point& b = points[(i + 1) % points.size()];
                twice += a.x * b.y - b.x * a.y;
            }
            return std::fabs(twice) * 0.5;
        }
    }

    // Starts from the real table, so calls that are not replaced go straight to GL. The table in
    // force may be another one; it is remembered for the destructor, but the meter itself forwards
    // to the real GL.
    FillMeter::FillMeter() : mTable(Kelvane::GLDispatch::real()), mPrevious(&Kelvane::gl())
    {
        assert(!gActive && "only one FillMeter at a time");
        gActive = this;
        mTable.BindBuffer = &PondleTest::bindBuffer;
        mTable.BufferData = &PondleTest::bufferData;
        mTable.BufferSubData = &PondleTest::bufferSubData;
        mTable.VertexPointer = &PondleTest::vertexPointer;
        mTable.DrawArrays = &PondleTest::drawArrays;
        mTable.DrawElements = &PondleTest::drawElements;
        mTable.Clear = &PondleTest::clear;
        mTable.BindFramebufferOES = &PondleTest::bindFramebuffer;
        // Buffers filled before the meter came are unknown to it: a draw from one measures nothing.
        GLint bound = 0;
        Kelvane::GLDispatch::real().GetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
        mArrayBuffer = static_cast<GLuint>(bound);
        Kelvane::GLDispatch::install(mTable);
    }

    FillMeter::~FillMeter()
    {
        Kelvane::GLDispatch::install(*mPrevious);
        gActive = nullptr;
    }

    FillMeter& FillMeter::active()
    {
        assert(gActive);
        return *gActive;
    }

    // Clears the totals only. The buffer copies and the vertex pointer stay, because draws after a
    // reset may still use data uploaded before it.
    void FillMeter::reset()
    {
        mDrawnPixels = mClearedPixels = 0.0;
        mDraws = mClears = mTargetBinds = 0;
        mVerticesDrawn = 0;
    }

    void FillMeter::bindBuffer(GLenum target, GLuint buffer)
    {
        (target == GL_ARRAY_BUFFER ? mArrayBuffer : mElementBuffer) = buffer;
        Kelvane::GLDispatch::real().BindBuffer(target, buffer);
    }

    void FillMeter::bufferData(GLenum target, GLsizeiptr size, const void* data)
    {
        std::vector<std::uint8_t>& copy = mBuffers[target == GL_ARRAY_BUFFER ? mArrayBuffer : mElementBuffer];
        // Without data GL only reserves the space; the copy gets its full size filled with zeros,
        // so that bufferSubData can write into it later.
        copy.assign(static_cast<size_t>(size), 0);
        if (data)
            std::memcpy(copy.data(), data, copy.size());
    }

    void FillMeter::bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
    {
        std::vector<std::uint8_t>& copy = mBuffers[target == GL_ARRAY_BUFFER ? mArrayBuffer : mElementBuffer];
        // A range outside the buffer changes nothing in the copy, just as GL refuses such an
        // update.
        if (offset >= 0 && static_cast<size_t>(offset + size) <= copy.size())
            std::memcpy(copy.data() + offset, data, static_cast<size_t>(size));
    }

    void FillMeter::vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
    {
        // GL ties the vertex pointer to the array buffer bound at this moment, so its name is
        // stored along with it. Binding another buffer later does not move the pointer.
        mVertices = VertexArray{size, type, stride, pointer, mArrayBuffer};
    }

    const std::vector<std::uint8_t>* FillMeter::boundData(GLenum target) const
    {
        // For vertices this is the buffer remembered by vertexPointer, not the one bound now. Null
        // means that no upload to that buffer was seen.
        const GLuint name = target == GL_ARRAY_BUFFER ? mVertices.buffer : mElementBuffer;
        const auto found = mBuffers.find(name);
        return found == mBuffers.end() ? nullptr : &found->second;
    }

    void FillMeter::loadClip()
    {
        // The rasteriser visits the viewport, narrowed by the scissor box while the scissor test is on.
        const Kelvane::GLDispatch& real = Kelvane::GLDispatch::real();
        real.GetIntegerv(GL_VIEWPORT, mClip);
        GLint scissorOn = 0;
        real.GetIntegerv(GL_SCISSOR_TEST, &scissorOn);
        if (!scissorOn)
            return;
        GLint box[4] = {};
        real.GetIntegerv(GL_SCISSOR_BOX, box);
        // With a viewport of 800 by 600 at the origin and a scissor box of 200 by 200 at (700,
        // 500), the sides become 700, 500, 800 and 600, which leaves 100 by 100 pixels.
        const int left = std::max(mClip[0], box[0]);
        const int bottom = std::max(mClip[1], box[1]);
        const int right = std::min(mClip[0] + mClip[2], box[0] + box[2]);
        const int top = std::min(mClip[1] + mClip[3], box[1] + box[3]);
        mClip[0] = left;
        mClip[1] = bottom;
        // Boxes that do not meet would give a negative size, and two negative sides would multiply
        // to a false positive area.
        mClip[2] = std::max(0, right - left);
        mClip[3] = std::max(0, top - bottom);
    }

    void FillMeter::loadTransform()
    {
        float projection[16];
        float modelView[16];
        Kelvane::GLDispatch::real().GetFloatv(GL_PROJECTION_MATRIX, projection);
        Kelvane::GLDispatch::real().GetFloatv(GL_MODELVIEW_MATRIX, modelView);
        // The whole viewport is kept apart from mClip: it decides where a vertex lands, while the
        // scissor box only decides how much of the triangle counts.
        Kelvane::GLDispatch::real().GetIntegerv(GL_VIEWPORT, mViewport);
        loadClip();
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
            {
                // GL stores matrices by column, so element (row, column) is at column * 4 + row.
                // The product is projection times model view, which applies the model view first.
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += projection[k * 4 + row] * modelView[column * 4 + k];
                mTransform[column * 4 + row] = sum;
            }
    }

    FillMeter::Point FillMeter::windowPosition(std::uint32_t index) const
    {
        // A stride of 0 means tightly packed floats in GL, so two coordinates per vertex give 8
        // bytes.
        const size_t stride = mVertices.stride != 0 ? static_cast<size_t>(mVertices.stride)
                                                    : static_cast<size_t>(mVertices.size) * sizeof(float);
        const std::uint8_t* base = static_cast<const std::uint8_t*>(mVertices.pointer);
        if (mVertices.buffer != 0)
        {
            const std::vector<std::uint8_t>* data = boundData(GL_ARRAY_BUFFER);
            // With a buffer the pointer is a byte offset into it. Offset 8, stride 20 and index 3
            // give 68, and two floats need the copy to hold at least 76 bytes. An unknown buffer
            // or a vertex beyond the end yields the origin, so a triangle made only of such
            // vertices has no area.
            const size_t offset = reinterpret_cast<size_t>(mVertices.pointer) + index * stride;
            if (!data || offset + static_cast<size_t>(mVertices.size) * sizeof(float) > data->size())
                return Point{0.0, 0.0};
            base = data->data();
            base += reinterpret_cast<size_t>(mVertices.pointer);
        }
        // Coordinates the array does not supply keep GL's defaults, z = 0 and w = 1.
        float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        std::memcpy(v, base + index * stride, static_cast<size_t>(mVertices.size) * sizeof(float));
        double clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = static_cast<double>(mTransform[row]) * v[0] + static_cast<double>(mTransform[4 + row]) * v[1] +
                        static_cast<double>(mTransform[8 + row]) * v[2] + static_cast<double>(mTransform[12 + row]) * v[3];
        const double w = clip[3] != 0.0 ? clip[3] : 1.0;
        // Maps -1..1 to the viewport: with a width of 800 starting at 0, the middle value 0 lands
        // at (0 + 1) * 0.5 * 800 = 400.
        return Point{mViewport[0] + (clip[0] / w + 1.0) * 0.5 * mViewport[2],
                     mViewport[1] + (clip[1] / w + 1.0) * 0.5 * mViewport[3]};
    }

    // Counts switches to a framebuffer object; binding name 0 is not counted.
    void FillMeter::bindFramebuffer(GLuint framebuffer) { mTargetBinds += framebuffer != 0 ? 1 : 0; }

    void FillMeter::addTriangles(GLenum mode, const std::vector<std::uint32_t>& indices)
    {
        ++mDraws;
        mVerticesDrawn += static_cast<long long>(indices.size());
        // The draw and its vertices are already counted above, but positions that are not floats,
        // or too few for a triangle, add no pixels.
        if (mVertices.type != GL_FLOAT || indices.size() < 3)
            return;
        loadTransform();
        std::vector<Point> window;
        window.reserve(indices.size());
        for (std::uint32_t index : indices)
            window.push_back(windowPosition(index));
        // Each triangle adds its full visible area, so pixels covered twice count twice; that
        // makes overdraw show up in the total.
        const auto add = [&](size_t a, size_t b, size_t c) {
            mDrawnPixels += clippedArea(std::vector<Point>{window[a], window[b], window[c]}, mClip);
        };
        // Four vertices make one triangle in a list, with the last vertex left over. In a strip
        // they make 0-1-2 and 1-2-3, in a fan 0-1-2 and 0-2-3. Other modes, such as lines, add no
        // pixels.
        if (mode == GL_TRIANGLES)
            for (size_t i = 0; i + 2 < window.size(); i += 3)
                add(i, i + 1, i + 2);
        else if (mode == GL_TRIANGLE_STRIP)
            for (size_t i = 0; i + 2 < window.size(); ++i)
                add(i, i + 1, i + 2);
        else if (mode == GL_TRIANGLE_FAN)
            for (size_t i = 1; i + 1 < window.size(); ++i)
                add(0, i, i + 1);
    }

    void FillMeter::drawArrays(GLenum mode, GLint first, GLsizei count)
    {
        // Writes the range out as indices so both kinds of draw share addTriangles: first 4 and
        // count 3 become 4, 5, 6.
        std::vector<std::uint32_t> indices;
        for (GLsizei i = 0; i < count; ++i)
            indices.push_back(static_cast<std::uint32_t>(first + i));
        addTriangles(mode, indices);
    }

    void FillMeter::drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
    {
        const std::uint8_t* base = static_cast<const std::uint8_t*>(indices);
        if (mElementBuffer != 0)
        {
            const auto found = mBuffers.find(mElementBuffer);
            if (found == mBuffers.end())
                return;
            // With an element buffer bound, `indices` is a byte offset into it and not an address.
            base = found->second.data() + reinterpret_cast<size_t>(indices);
        }
        std::vector<std::uint32_t> list;
        for (GLsizei i = 0; i < count; ++i)
        {
            if (type == GL_UNSIGNED_BYTE)
                list.push_back(base[i]);
            else
            {
                // Copied byte by byte because the offset need not be aligned for a 16-bit read.
                std::uint16_t index = 0;
                std::memcpy(&index, base + 2 * i, sizeof index);
                list.push_back(index);
            }
        }
        addTriangles(mode, list);
    }

    void FillMeter::clear(GLbitfield mask)
    {
        ++mClears;
        // Every clear is counted, but one that leaves the colour buffer alone, such as a depth
        // clear, adds no pixels.
        if ((mask & GL_COLOR_BUFFER_BIT) == 0)
            return;
        loadClip();
        mClearedPixels += static_cast<double>(mClip[2]) * mClip[3];
    }
}
