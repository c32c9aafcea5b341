#pragma once

#include <string>
#include <vector>

namespace VANT
{
    /// Digests as text. The MD5 digest of the text's bytes as 32 upper-case hexadecimal digits.
    std::string StringAsMD5(const std::string& text);
    /// The MD5 digest of `data` as 32 upper-case hexadecimal digits.
    std::string DataAsMD5(const std::vector<char>& data);
    /// The SHA-256 digest of the file's bytes as 64 lower-case hexadecimal digits; empty when it cannot be read.
    std::string FileAsSHA256(const std::string& path);
}
