#pragma once

#include <cstddef>
#include <vector>

#include <Kelvane/Core/Assert.h>
#include <Kelvane/Core/Color.h>

namespace Kelvane
{
    /// One batched vertex, exactly 24 bytes, read by GL with a stride of 24.
    struct PositionTextureColorVert
    {
        float x; ///< position in the units of the current projection
        float y;
        float z; ///< depth of depth-carrying draw calls, else 0; kept in the batch, never sent to GL
        float u; ///< texture coordinates
        float v;
        Color color; ///< RGBA8 vertex colour
    };

    static_assert(sizeof(PositionTextureColorVert) == 24, "the batch vertex must be 24 bytes");

    /// The vertices of one sprite-batch draw action. Storage only grows: clear() keeps it for the next frame, and
    /// append(n) hands out n slots to be written in place, so queueing a quad costs one size check and six stores
    /// rather than six checked copies of temporaries.
    class SpriteBatchVertexList
    {
    public:
        using Vertex = PositionTextureColorVert;

        std::size_t size() const { return mSize; }
        bool empty() const { return mSize == 0; }
        /// Vertices the storage holds without growing.
        std::size_t capacity() const { return mCapacity; }

        Vertex* data() { return mStorage.data(); }
        const Vertex* data() const { return mStorage.data(); }
        const Vertex* begin() const { return data(); }
        const Vertex* end() const { return data() + mSize; }

        /// The vertex at `i`; `i` must be below the size.
        const Vertex& operator[](std::size_t i) const
        {
            KELVANE_ASSERT(i < mSize);
            return mStorage[i];
        }
        Vertex& operator[](std::size_t i)
        {
            KELVANE_ASSERT(i < mSize);
            return mStorage[i];
        }
        /// The last vertex; the list must not be empty.
        const Vertex& back() const { return (*this)[mSize - 1]; }

        /// Empties the list, keeping its storage.
        void clear() { mSize = 0; }

        /// `count` new vertices at the end, to be written by the caller (they hold stale values until then).
        Vertex* append(std::size_t count)
        {
            if (mSize + count > mCapacity)
                _grow(mSize + count);
            Vertex* first = mStorage.data() + mSize;
            mSize += count;
            return first;
        }

        /// Appends a copy of `vertex` (which may be one of the list's own).
        void push_back(const Vertex& vertex)
        {
            const Vertex copy = vertex;
            *append(1) = copy;
        }

        /// Appends copies of every vertex of `other` (which must be another list).
        void appendAll(const SpriteBatchVertexList& other);

    private:
        void _grow(std::size_t needed);

        // Every element of the storage is a vertex; only the first mSize are the list's.
        std::vector<Vertex> mStorage;
        std::size_t mSize = 0;
        std::size_t mCapacity = 0; ///< mStorage.size(), kept so the hot path needs no division by 24
    };
}
