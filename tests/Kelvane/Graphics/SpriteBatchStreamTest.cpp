// The vertex stream that a frame of every kind of batch call sends to GL, pinned byte for byte: the batch's
// queueing may be rewritten for speed, but what GL receives (bound texture, primitive, counts, positions,
// texture coordinates, colours, texture environments) must not change.

#include <Kelvane/Graphics/SpriteBatch.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <CountingGL.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

using Kelvane::Color;
using Kelvane::Rect;
using Kelvane::SharedPtr;
using Kelvane::SpriteBatch;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::Vector3;

namespace
{
    // An atlas page with a fixed GL name and its own UV window; nothing of it reaches GL.
    class StreamTexture : public Texture
    {
    public:
        // The name and UV window are written straight into the base's fields, so no image is
        // loaded or uploaded.
        StreamTexture(unsigned name, const Vector2& minUV, const Vector2& maxUV)
            : Texture("stream", Kelvane::TT_Programmatic)
        {
            name_ = name;
            minUV_ = minUV;
            maxUV_ = maxUV;
        }
    };

    // FNV-1a over everything GL is told that shapes the picture.
    struct StreamHash
    {
        std::uint64_t value = 14695981039346656037ull;
        std::uint64_t draws = 0;
        std::uint64_t vertices = 0;
        // Array addresses differ from run to run, so they are only remembered here and never
        // hashed; the draw call hashes the bytes they point to.
        const unsigned char* positions = nullptr;
        const unsigned char* uvs = nullptr;
        const unsigned char* colours = nullptr;
        GLint stride = 0;
        GLuint texture = 0;

        // Each byte is mixed into the running value, so the order of calls counts as much as their
        // contents.
        void add(const void* data, std::size_t bytes)
        {
            const unsigned char* p = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < bytes; ++i)
                value = (value ^ p[i]) * 1099511628211ull;
        }
        // Hashes the value's raw bytes. T must have no padding, whose bytes would be
        // indeterminate; the GL scalars passed here have none.
        template <typename T>
        void addValue(T v)
        {
            add(&v, sizeof v);
        }
    };

    // The table's entries are plain function pointers, so their lambdas cannot capture and reach
    // the hash through this global. It must be set before any captured call, as none of them
    // checks for null.
    StreamHash* gHash = nullptr;

    // Starts from the counting table and replaces the entries that shape the picture; the others
    // keep what that table gives them. The static is built once and lives until the program ends,
    // so the returned reference stays valid.
    const Kelvane::GLDispatch& captureTable()
    {
        static const Kelvane::GLDispatch table = [] {
            Kelvane::GLDispatch t = PondleTest::CountingGL::table();
            t.BindTexture = [](GLenum, GLuint name) {
                gHash->texture = name;
                gHash->addValue(name);
            };
            t.TexEnvi = [](GLenum target, GLenum pname, GLint value) {
                gHash->addValue(target);
                gHash->addValue(pname);
                gHash->addValue(value);
            };
            t.BlendFunc = [](GLenum source, GLenum destination) {
                gHash->addValue(source);
                gHash->addValue(destination);
            };
            // This stride serves all three arrays in DrawArrays, which relies on positions,
            // texture coordinates and colours being interleaved in one vertex record.
            t.VertexPointer = [](GLint, GLenum, GLsizei stride, const void* pointer) {
                gHash->positions = static_cast<const unsigned char*>(pointer);
                gHash->stride = stride;
            };
            t.TexCoordPointer = [](GLint, GLenum, GLsizei, const void* pointer) {
                gHash->uvs = static_cast<const unsigned char*>(pointer);
            };
            t.ColorPointer = [](GLint, GLenum, GLsizei, const void* pointer) {
                gHash->colours = static_cast<const unsigned char*>(pointer);
            };
            // Reads the vertices at the moment of the draw, as GL would, so the batch's storage
            // must still be valid then. The mode and count go in before the vertices, which keeps
            // a split draw from hashing like a joined one.
            t.DrawArrays = [](GLenum mode, GLint first, GLsizei count) {
                StreamHash& h = *gHash;
                h.addValue(mode);
                h.addValue(count);
                ++h.draws;
                h.vertices += static_cast<std::uint64_t>(count);
                for (GLint i = first; i < first + count; ++i)
                {
                    const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(h.stride);
                    // Eight bytes are two floats, x and y; a third coordinate does not enter the
                    // hash.
                    h.add(h.positions + at, 8);
                    // Without a texture the coordinates cannot affect the picture, so whatever
                    // they hold is kept out of the hash.
                    if (h.texture != 0)
                        h.add(h.uvs + at, 8);
                    h.add(h.colours + at, 4);
                }
            };
            return t;
        }();
        return table;
    }

    // Every kind of call, over layers, pages, angles, UV windows, corner colours and blend modes.
    void queueEveryCall(SpriteBatch& batch, const std::vector<SharedPtr<Texture>>& pages)
    {
        const Color corners[4] = {Color(255, 0, 0, 255), Color(0, 255, 0, 128), Color(0, 0, 255, 64),
                                  Color(10, 20, 30, 40)};
        for (int i = 0; i < 300; ++i)
        {
            // With five pages the step of 7 visits 0, 2, 4, 1, 3, so neighbouring calls never
            // share a page.
            const SharedPtr<Texture>& page = pages[static_cast<std::size_t>((i * 7) % pages.size())];
            // A grid 37 calls wide: i = 40 gives column 3, row 1, hence (9.9, 5.1).
            const Vector2 centre(static_cast<float>(i % 37) * 3.3f, static_cast<float>(i / 37) * 5.1f);
            // Unturned quads among them, a negative zero too.
            const float angle = i % 13 == 0 ? (i % 2 == 0 ? 0.0f : -0.0f) : 0.013f * static_cast<float>(i % 29) - 0.1f;
            const Vector2 size(2.0f + static_cast<float>(i % 5), 1.5f + static_cast<float>(i % 3));
            // The casts wrap modulo 256 once i passes 255: i = 256 gives red 0 and green 255.
            const Color colour(static_cast<unsigned char>(i), static_cast<unsigned char>(255 - i), 77,
                               static_cast<unsigned char>(128 + i % 128));
            // 11 and 9 share no factor, so additive blending reaches each case that takes a blend
            // mode: case 0 at i = 0, case 1 at i = 55, case 3 at i = 66.
            const Kelvane::VertexColorBlendMode blend = i % 11 == 0 ? Kelvane::VCBM_ADDITIVE : Kelvane::VCBM_MODULATE;
            switch (i % 9)
            {
            case 0: batch.drawQuad(i % 6, page, centre, angle, size, colour, blend); break;
            case 1: batch.drawQuad(page, centre, angle, size, colour, blend); break;
            case 2: batch.drawQuad(i % 4, page, centre, angle, size, Rect(0.1f, 0.2f, 0.3f, 0.4f), colour); break;
            case 3: batch.drawQuad(page, centre, angle, size, Rect(0.5f, 0.25f, 0.125f, 0.375f), corners, blend); break;
            case 4: batch.drawQuadColored(i % 5, centre, angle, size, colour); break;
            case 5: batch.drawLineColored(i % 3, centre, centre + Vector2(4.0f, 1.0f), 0.5f, colour); break;
            case 6: batch.drawCircle(page, centre, 2.0f, Rect(0.5f, 0.5f, 0.5f, 0.5f), colour, 5 + i % 4); break;
            case 7: batch.drawSweptCircle(page, centre, 3.0f, Rect(0.0f, 0.0f, 1.0f, 1.0f), colour, 6, 0.6f); break;
            default:
            {
                const Vector2 points[4] = {centre, centre + Vector2(1, 0), centre + Vector2(0, 1), centre + Vector2(1, 1)};
                const Vector2 uvs[4] = {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)};
                batch.drawVerts(i % 2, page, 4, true, points, uvs, corners);
                // Null colours take the path without per-vertex colours, next to the call above
                // that passes them.
                batch.drawTri(page, points, uvs, nullptr);
                break;
            }
            }
        }
    }
}

// Sends the same calls through every mode into one hash, so the expected numbers hold only for
// this exact sequence: changing a loop count, a mode's place or an argument changes them.
TEST(SpriteBatchStream, EveryModeSendsGLTheSameVerticesAsBefore)
{
    StreamHash hash;
    gHash = &hash;
    Kelvane::GLDispatch::install(captureTable());
    // A thread of its own starts a fresh state record, so the cached state of the real context is not touched.
    std::thread([] {
        // Pages and batch live inside the thread, so they are destroyed while the capture table is
        // still installed.
        std::vector<SharedPtr<Texture>> pages;
        for (unsigned i = 0; i < 5; ++i)
            pages.push_back(SharedPtr<Texture>(new StreamTexture(
                200 + i, Vector2(0.1f * static_cast<float>(i), 0.05f), Vector2(0.7f + 0.05f * static_cast<float>(i), 0.9f))));
        SpriteBatch batch;
        // One batch serves all eight frames, so the second frame of a mode runs on storage already
        // used, and vertices left over from an earlier frame would show in the hash.
        for (SpriteBatch::BatchMode mode : {SpriteBatch::BM_OPTIMAL_LAYERED, SpriteBatch::BM_OPTIMAL,
                                            SpriteBatch::BM_IMMEDIATE_LAYERED, SpriteBatch::BM_IMMEDIATE})
            for (int frame = 0; frame < 2; ++frame)
            {
                batch.start(mode);
                queueEveryCall(batch, pages);
                batch.flush();
            }
        const Vector3 strip[3] = {Vector3(0, 0, 0.5f), Vector3(1, 0, 0.5f), Vector3(0, 1, 0.25f)};
        batch.start(SpriteBatch::BM_DEPTH);
        for (int i = 0; i < 40; ++i)
        {
            batch.drawQuad(pages[static_cast<std::size_t>(i % 5)], Vector2(static_cast<float>(i), 1.0f), 0.2f,
                           Vector2(2.0f, 3.0f), Color::White);
            // The remainders by 3 and 4 meet in all 12 combinations within the 40 calls, mixed
            // with flat quads in the same frame.
            batch.drawVertsWithDepth(static_cast<float>(i % 3), i % 4, pages[static_cast<std::size_t>(i % 2)], 3,
                                     true, strip, nullptr, nullptr);
        }
        batch.flush();
    }).join();
    // The real table goes back before gHash is cleared, because a captured call would dereference
    // the null pointer.
    Kelvane::GLDispatch::install(Kelvane::GLDispatch::real());
    gHash = nullptr;

    // The two counts help to place a failure: equal vertices with different draws point to changed
    // batching, while a difference in the hash alone points to changed contents, order or state
    // calls.
    EXPECT_EQ(hash.draws, 1658u);
    EXPECT_EQ(hash.vertices, 17352u);
    // Floats are hashed bit for bit, so even a last-bit change in the arithmetic alters this
    // value.
    EXPECT_EQ(hash.value, 0x18f05b5b658ef66cull) << "hash " << std::hex << hash.value;
}
