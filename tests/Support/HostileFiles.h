#pragma once

#include <string>

// Small files that once made a reader hang, stop or allocate far beyond their size. Each is what a download
// could carry; readers must fail them cleanly.
namespace PondleTest
{
    /// A document of about 56 KB whose root `root` carries one attribute `attribute` holding 2,000 references to
    /// one 25 KB internal entity: about 50 MB once expanded.
    std::string entityExpansionXML(const std::string& root, const std::string& attribute);

    /// A TGA of `imageType` (2 plain, 10 run-length) whose header claims width x height, followed by
    /// `dataBytes` bytes of pixel data.
    std::string tgaClaiming(int imageType, int width, int height, int dataBytes);
    /// A 38-byte GIF whose screen and only image claim width x height.
    std::string gifClaiming(int width, int height);

    /// A 28-byte binary animation file (magic `magic`, version 1) claiming 0xFFFFFFFF animations whose only
    /// record, named "loop", gives its size as 0: smaller than its own name and size fields.
    std::string animationBinaryWithEmptyRecord(unsigned magic);

    /// The property list written as `xml`, in the binary form as libplist writes it. The bytes C0 80 in a text
    /// become U+0000 there, on which libplist's own string calls stop the program; "" when `xml` is no list.
    std::string binaryPropertyListOf(const std::string& xml);
    /// `body` (the XML of the list's items) inside a property list's frame.
    std::string xmlPropertyList(const std::string& body);
}
