#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace VANT
{
    // Reading and writing the property lists the service clients receive or keep. Nodes are libplist's
    // (`plist_t`, which is a `void*`), so this header needs no libplist header of its own.
    //
    // libplist stops the program on an assertion when its string calls meet a string or key holding U+0000.
    // Every list read here is refused before that when it holds one, and every text written here is well-formed
    // UTF-8, as the binary form turns some ill-formed bytes (C0 80) into U+0000.

    /// A property list of `length` bytes in either of its encodings (binary or XML); null when the bytes are
    /// none, or (with a log line) when a string or key in them holds U+0000 or the binary form's table of
    /// objects does not fit the bytes. The caller frees it with plist_free.
    void* parsePropertyList(const char* bytes, std::size_t length);
    /// The text of `node` when it is a string node; false (and `out` untouched) otherwise.
    bool propertyListString(void* node, std::string& out);
    /// The text under `key` of the dictionary `dict`; empty when absent or not a string.
    std::string propertyListStringAt(void* dict, const char* key);
    /// The entries of the dictionary `dict`, every one a string, into `out`; false when `dict` is no
    /// dictionary or holds a value that is no string (the strings are read all the same).
    bool propertyListStrings(void* dict, std::map<std::string, std::string>& out);

    /// A new string node of `text`, ill-formed UTF-8 replaced by U+FFFD.
    void* newPropertyListString(const std::string& text);
    /// A new dictionary of the strings `values`, keys and values made as newPropertyListString makes them.
    void* newPropertyListStrings(const std::map<std::string, std::string>& values);
}
