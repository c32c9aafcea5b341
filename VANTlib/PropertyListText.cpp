#include <VANTlib/PropertyListText.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <plist/plist.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/UTF8Helper.h>

namespace VANT
{
    namespace
    {
        // The binary form ends in a trailer of 32 bytes: the offsets' width at 6, the count of objects at 8,
        // the table of offsets' own offset at 24.
        const std::size_t kTrailerLength = 32;
        const std::size_t kHeaderLength = 8;
        const unsigned kAsciiString = 0x5;
        const unsigned kUTF16String = 0x6;
        const unsigned kInteger = 0x1;
        // A marker's low half holding this says the object's length follows as an integer object.
        const unsigned kLengthFollows = 0xF;

        std::uint64_t bigEndian(const unsigned char* bytes, std::size_t width)
        {
            std::uint64_t value = 0;
            for (std::size_t i = 0; i < width; ++i)
                value = value << 8 | bytes[i];
            return value;
        }

        // Reads the length of the object whose marker is at `at` into `count` and moves `at` to its first
        // unit; false when the length does not fit the bytes.
        bool readObjectLength(const unsigned char* bytes, std::size_t length, std::size_t& at, std::uint64_t& count)
        {
            count = bytes[at] & 0xFu;
            ++at;
            if (count != kLengthFollows)
                return true;
            if (at >= length || (bytes[at] >> 4) != kInteger)
                return false;
            const std::size_t width = std::size_t(1) << (bytes[at] & 0xFu);
            if (width > sizeof(count) || width > length - at - 1)
                return false;
            count = bigEndian(bytes + at + 1, width);
            at += 1 + width;
            return true;
        }

        bool holdsNul(const unsigned char* units, std::uint64_t count, std::size_t unitLength)
        {
            for (std::uint64_t i = 0; i < count; ++i)
            {
                const unsigned char* unit = units + i * unitLength;
                if (unit[0] == 0 && (unitLength == 1 || unit[1] == 0))
                    return true;
            }
            return false;
        }

        // Why the binary list cannot be read safely, or null. Every string object of the table is looked at
        // (keys are string objects too); together they cannot be longer than the list, or objects overlap,
        // which no writer makes and which would make the look quadratic.
        const char* binaryFault(const unsigned char* bytes, std::size_t length)
        {
            if (length < kHeaderLength + kTrailerLength)
                return "it is too short for its trailer";
            const unsigned char* trailer = bytes + length - kTrailerLength;
            const std::size_t offsetWidth = trailer[6];
            const std::uint64_t objects = bigEndian(trailer + 8, 8);
            const std::uint64_t table = bigEndian(trailer + 24, 8);
            if (offsetWidth < 1 || offsetWidth > 8 || table >= length || objects > (length - table) / offsetWidth)
                return "its table of objects does not fit it";
            std::uint64_t scanned = 0;
            for (std::uint64_t i = 0; i < objects; ++i)
            {
                std::size_t at = static_cast<std::size_t>(bigEndian(bytes + table + i * offsetWidth, offsetWidth));
                if (at >= length)
                    return "an object lies outside it";
                const unsigned kind = bytes[at] >> 4;
                if (kind != kAsciiString && kind != kUTF16String)
                    continue;
                const std::size_t unitLength = kind == kUTF16String ? 2 : 1;
                std::uint64_t count = 0;
                if (!readObjectLength(bytes, length, at, count) || count > (length - at) / unitLength)
                    return "a string runs past its end";
                scanned += count * unitLength;
                if (scanned > length)
                    return "its strings overlap";
                if (holdsNul(bytes + at, count, unitLength))
                    return "a string or key holds U+0000";
            }
            return nullptr;
        }

        // Why the list cannot be read safely, or null. The XML form holds U+0000 only as a NUL byte: libplist
        // refuses the character references of it.
        const char* fault(const char* bytes, std::size_t length, bool binary)
        {
            if (binary)
                return binaryFault(reinterpret_cast<const unsigned char*>(bytes), length);
            return std::memchr(bytes, 0, length) != nullptr ? "a string or key holds U+0000" : nullptr;
        }
    }

    void* parsePropertyList(const char* bytes, std::size_t length)
    {
        if (length == 0)
            return nullptr;
        const bool binary = length >= kHeaderLength && std::memcmp(bytes, "bplist", 6) == 0;
        if (const char* why = fault(bytes, length, binary))
        {
            Kelvane::Logger::printf("VANT", Kelvane::Logger::WARN, "property list of %zu bytes refused: %s\n", length,
                                    why);
            return nullptr;
        }
        plist_t root = nullptr;
        if (binary)
            plist_from_bin(bytes, static_cast<uint32_t>(length), &root);
        else
            plist_from_xml(bytes, static_cast<uint32_t>(length), &root);
        return root;
    }

    bool propertyListString(void* node, std::string& out)
    {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(static_cast<plist_t>(node), &length);
        if (text == nullptr)
            return false;
        out.assign(text, static_cast<std::size_t>(length));
        return true;
    }

    std::string propertyListStringAt(void* dict, const char* key)
    {
        std::string text;
        propertyListString(plist_dict_get_item(static_cast<plist_t>(dict), key), text);
        return text;
    }

    bool propertyListStrings(void* dict, std::map<std::string, std::string>& out)
    {
        plist_t node = static_cast<plist_t>(dict);
        if (node == nullptr || plist_get_node_type(node) != PLIST_DICT)
            return false;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        bool allStrings = true;
        for (;;)
        {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (key == nullptr)
                break;
            std::string text;
            allStrings = propertyListString(value, text) && allStrings;
            out[key] = text;
            free(key);
        }
        free(iter);
        return allStrings;
    }

    void* newPropertyListString(const std::string& text)
    {
        return plist_new_string(Kelvane::UTF8Helper::wellFormed(text).c_str());
    }

    void* newPropertyListStrings(const std::map<std::string, std::string>& values)
    {
        plist_t dict = plist_new_dict();
        for (const auto& value : values)
            plist_dict_set_item(dict, Kelvane::UTF8Helper::wellFormed(value.first).c_str(),
                                static_cast<plist_t>(newPropertyListString(value.second)));
        return dict;
    }
}
