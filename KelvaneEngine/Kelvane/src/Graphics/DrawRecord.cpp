/*
 * Appends a copy of raw bytes to the end of a growing record.
 */
#include <Kelvane/Graphics/DrawRecord.h>

namespace Kelvane
{
    void DrawRecord::add(const void* bytes, std::size_t size)
    {
        const unsigned char* first = static_cast<const unsigned char*>(bytes);
        mBytes.insert(mBytes.end(), first, first + size);
    }
}
