#pragma once

#include <map>
#include <string>

namespace ZVO
{
    /// The UTF-8 text with every byte except letters, digits and `keptPunctuation` written as "%" and two
    /// upper-case hexadecimal digits.
    std::string percentEncoded(const std::string& text, const char* keptPunctuation);
    /// The UTF-8 text percent-encoded for a URL: letters, digits and - _ . ! ~ * ' ( ) ; @ $ , stay as they are.
    std::string encodedURLString(const std::string& text);
    /// The text percent-encoded for a query parameter: only letters, digits and - _ . ~ stay as they are.
    std::string encodedURLParameterString(const std::string& text);
    /// The pairs of a query text split at "&" and ";", each piece with exactly one "=", both sides decoded; a
    /// later key replaces an earlier one.
    std::map<std::string, std::string> queryDictionaryUsingEncoding(const std::string& query);
}
