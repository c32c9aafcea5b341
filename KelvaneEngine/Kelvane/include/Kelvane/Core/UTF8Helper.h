#pragma once

#include <cstddef>
#include <string>

namespace Kelvane
{
    /// Decoding of single UTF-8 sequences for text rendering, and mending text that is not UTF-8.
    class UTF8Helper
    {
    public:
        /// Sequence length announced by a lead byte: 1, 2, 3 or 4; 0 for continuation bytes and 0xF8..0xFF.
        static int getNumCodeBytes(unsigned int leadByte);
        /// Code point of `count` (1..4) bytes without validating continuation bytes; 0 for any other count.
        /// The caller guarantees `count` readable bytes.
        static int decimalForUTF8Bytes(const unsigned char* bytes, int count);

        /// Decodes the well-formed sequence at `bytes`, reading at most `available` bytes. Returns its length
        /// (1..4) and sets `codePoint`; returns 0 and leaves `codePoint` alone for a truncated, overlong,
        /// surrogate, out-of-range or otherwise malformed sequence.
        static int decodeSequence(const unsigned char* bytes, std::size_t available, int& codePoint);
        /// decodeSequence on the bytes of `text` from `pos`; 0 when `pos` is at or past the end.
        static int decodeSequence(const std::string& text, std::size_t pos, int& codePoint);
        /// `text` with every byte that starts no well-formed sequence replaced by U+FFFD.
        static std::string wellFormed(const std::string& text);
    };
}
