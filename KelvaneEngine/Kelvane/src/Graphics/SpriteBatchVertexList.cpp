#include <Kelvane/Graphics/SpriteBatchVertexList.h>

#include <algorithm>

namespace Kelvane
{
    void SpriteBatchVertexList::appendAll(const SpriteBatchVertexList& other)
    {
        KELVANE_ASSERT(&other != this);
        Vertex* out = append(other.mSize);
        std::copy(other.begin(), other.end(), out);
    }

    void SpriteBatchVertexList::_grow(std::size_t needed)
    {
        // Doubling keeps growth rare; after the first frames an action's storage fits its frame.
        mStorage.resize(std::max(needed, mStorage.size() * 2));
        mCapacity = mStorage.size();
    }
}
