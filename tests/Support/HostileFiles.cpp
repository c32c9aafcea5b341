/*
 * Builds small byte strings whose headers, counts or entities claim far more than the bytes
 * present, for feeding to image, XML, animation and property list readers. The binary ones are put
 * together field by field through two little-endian helpers, so the order of the appends is the
 * file layout. binaryPropertyListOf() instead lets libplist convert XML, which xmlPropertyList()
 * can frame.
 */
#include "HostileFiles.h"

#include <cstdlib>

#include <plist/plist.h>

namespace PondleTest
{
    namespace
    {
        // Low byte first: 320 (0x0140) becomes 40 01. Bits above the sixteenth are dropped.
        void appendU16(std::string& bytes, int value)
        {
            bytes += static_cast<char>(value & 0xFF);
            bytes += static_cast<char>((value >> 8) & 0xFF);
        }

        void appendU32(std::string& bytes, unsigned value)
        {
            appendU16(bytes, static_cast<int>(value & 0xFFFF));
            appendU16(bytes, static_cast<int>(value >> 16));
        }
    }

    std::string tgaClaiming(int imageType, int width, int height, int dataBytes)
    {
        // These 12 bytes, the two sizes and the two bytes after them make the 18-byte TGA header.
        // The sizes are not checked against dataBytes, so the claim and the data can disagree.
        std::string bytes{0, 0, static_cast<char>(imageType), 0, 0, 0, 0, 0, 0, 0, 0, 0};
        appendU16(bytes, width);
        appendU16(bytes, height);
        bytes += static_cast<char>(24); // bits per pixel
        bytes += static_cast<char>(0);  // descriptor
        return bytes + std::string(static_cast<size_t>(dataBytes), '\x7F');
    }

    std::string gifClaiming(int width, int height)
    {
        std::string bytes = "GIF89a";
        appendU16(bytes, width);
        appendU16(bytes, height);
        bytes += std::string{'\x00', 0, 0}; // no colour table, background, aspect
        bytes += '\x2C';                    // image descriptor
        appendU16(bytes, 0);
        appendU16(bytes, 0);
        appendU16(bytes, width);
        appendU16(bytes, height);
        bytes += '\x00';
        bytes += std::string{2, 2, 0x4C, 0x01, 0, 0x3B}; // a tiny LZW block and the trailer
        // 29 bytes have been written by now; the other 9 repeat the trailer byte.
        bytes.resize(38, '\x3B');
        return bytes;
    }

    std::string entityExpansionXML(const std::string& root, const std::string& attribute)
    {
        // 2,000 references of 3 bytes and one 25,000-byte entity come to about 31 KB of text,
        // which expands to 50,000,000 bytes.
        std::string references;
        for (int i = 0; i < 2000; ++i)
            references += "&e;";
        return "<?xml version=\"1.0\"?><!DOCTYPE " + root + " [<!ENTITY e \"" + std::string(25000, 'x') + "\">]><" +
               root + " " + attribute + "=\"" + references + "\"/>";
    }

    std::string animationBinaryWithEmptyRecord(unsigned magic)
    {
        std::string bytes;
        appendU32(bytes, magic);
        appendU32(bytes, 1);          // version
        appendU32(bytes, 0xFFFFFFFF); // animation count
        appendU32(bytes, 0);          // no curve collection
        appendU32(bytes, 4);          // the record's name
        bytes += "loop";
        // A reader that steps to the next record by this size would not move forward at all.
        appendU32(bytes, 0);          // the record's size
        return bytes;
    }

    std::string binaryPropertyListOf(const std::string& xml)
    {
        plist_t root = nullptr;
        plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
        if (root == nullptr)
            return std::string();
        char* bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &bytes, &length);
        plist_free(root);
        // Copied with its length because the binary form can hold zero bytes. The buffer from
        // plist_to_bin() belongs to this function and is freed after the copy.
        const std::string binary = bytes ? std::string(bytes, length) : std::string();
        free(bytes);
        return binary;
    }

    std::string xmlPropertyList(const std::string& body)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + body + "</plist>";
    }
}
