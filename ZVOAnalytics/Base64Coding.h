#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ZVO
{
    /// Standard Base64 with "=" padding; empty bytes give the empty text.
    std::string base64Encoding(const std::vector<unsigned char>& bytes);
    /// The bytes of a Base64 text. White space and "=" are skipped wherever they stand; any other character
    /// outside the alphabet, text that is not ASCII, or a last group of one character gives none.
    std::optional<std::vector<unsigned char>> dataWithBase64EncodedString(const std::string& text);
}
