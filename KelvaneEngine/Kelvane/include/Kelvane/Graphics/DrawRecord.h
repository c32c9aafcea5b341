#pragma once

#include <cstddef>
#include <vector>

namespace Kelvane
{
    /// What a sprite batch would send GL for a picture, byte for byte (SpriteBatch::setRecord): for each flush
    /// the projection and model-view matrices, and for each draw its texture's GL name, primitive, blend factors
    /// and blend sections, then its vertices. Two equal records draw the same pixels, as long as the textures
    /// behind the names keep their pixels.
    class DrawRecord
    {
    public:
        void clear() { mBytes.clear(); }
        /// Appends `size` bytes from `bytes`.
        void add(const void* bytes, std::size_t size);
        /// Appends the bytes of one value of a type without padding.
        template <typename T>
        void add(const T& value)
        {
            add(&value, sizeof value);
        }

        bool operator==(const DrawRecord& other) const { return mBytes == other.mBytes; }
        bool operator!=(const DrawRecord& other) const { return !(*this == other); }
        void swap(DrawRecord& other) { mBytes.swap(other.mBytes); }

    private:
        std::vector<unsigned char> mBytes;
    };
}
