#pragma once

#include <string>
#include <vector>

namespace VANT
{
    /// The MD5 digest of the text's bytes as 32 upper-case hexadecimal digits.
    std::string StringAsMD5(const std::string& text);
    /// The MD5 digest of `data` as 32 upper-case hexadecimal digits.
    std::string DataAsMD5(const std::vector<char>& data);
}
