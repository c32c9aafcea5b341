#pragma once

#include <cstddef>
#include <string>

namespace VANT
{
    // Reading property lists the service clients receive or keep. Nodes are libplist's (`plist_t`, which is a
    // `void*`), so this header needs no libplist header of its own.

    /// A property list of `length` bytes in either of its encodings (binary or XML); null when the bytes are
    /// none. The caller frees it with plist_free.
    void* parsePropertyList(const char* bytes, std::size_t length);
    /// The text of `node` when it is a string node; false (and `out` untouched) otherwise.
    bool propertyListString(void* node, std::string& out);
    /// The text under `key` of the dictionary `dict`; empty when absent or not a string.
    std::string propertyListStringAt(void* dict, const char* key);
}
