#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Pondle
{
    /// The shell's helpers for URL texts: percent escapes, query strings and HTML entities. UTF-8 throughout;
    /// escaping writes each byte that may not stand in a URL as "%" and two upper-case hexadecimal digits.

    /// `text` with every character that may not stand in a URL percent-escaped (existing escapes are escaped
    /// again: "%" itself is such a character).
    std::string encodePercentEscapesPerRFC2396(const std::string& text);
    /// `text` with all escapes decoded first, then escaped as encodePercentEscapesPerRFC2396.
    std::string encodePercentEscapesStrictlyPerRFC2396(const std::string& text);
    /// As encodePercentEscapesPerRFC2396, leaving the characters of `leaveUnescaped` alone and escaping those
    /// of `alsoEscape` as well.
    std::string encodePercentEscapesPerRFC2396ButNot(const std::string& text, const std::string& leaveUnescaped,
                                                     const std::string& alsoEscape);
    /// `text` with every well-formed percent escape replaced by its byte; a "%" not followed by two
    /// hexadecimal digits stays as it is.
    std::string decodeAllPercentEscapes(const std::string& text);
    /// "key=value" pairs in the order given, joined by "&"; keys and values escaped, "+", "=", ";", "&" and
    /// "#" too.
    std::string stringWithQueryDictionary(const std::vector<std::pair<std::string, std::string>>& entries);
    /// The pairs of a query text split at "&" and ";" (runs of them skipped); a piece with exactly one "="
    /// gives a pair, both sides decoded; other pieces are ignored; a later key replaces an earlier one.
    std::map<std::string, std::string> queryDictionaryUsingEncoding(const std::string& text);
    /// `text` with "&amp;", "&apos;" (twice), "&quot;", "&lt;" and "&gt;" replaced in that order, each over
    /// the whole text, so an entity made by an earlier replacement is replaced by a later one.
    std::string stringByReplacingHTMLEntities(const std::string& text);
}
