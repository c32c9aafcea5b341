/*
 * Escapes and unescapes URL text, builds and splits query strings, and replaces a few HTML
 * entities. Encoding goes through the analytics library with a list of characters to leave alone,
 * and the helpers differ in how they make up that list or prepare the text. Decoding is done here,
 * byte by byte, and leaves malformed escapes as they are.
 */
#include <Pondle/Platform/Shell/QueryStringHelpers.h>

#include <cctype>

#include <ZVOAnalytics/URLEncoding.h>

namespace Pondle
{
    namespace
    {
        // The characters besides letters and digits that stand in a URL as they are: the unreserved marks and
        // the reserved characters that separate a URL's parts.
        const std::string kURLCharacters = "-_.!~*'();/?:@&=+$,#[]";

        int hexValue(char c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            // The cast matters because tolower is undefined for negative char values other than
            // EOF.
            const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
        }

        void replaceAll(std::string& text, const std::string& from, const std::string& to)
        {
            // The search resumes behind the inserted text, so a replacement is not itself searched
            // again in the same pass.
            for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        }
    }

    std::string encodePercentEscapesPerRFC2396(const std::string& text)
    {
        return ZVO::percentEncoded(text, kURLCharacters.c_str());
    }

    std::string encodePercentEscapesStrictlyPerRFC2396(const std::string& text)
    {
        // Decoding first keeps existing escapes from being escaped twice: "a%20b" becomes "a b"
        // and then "a%20b" again, not "a%2520b".
        return encodePercentEscapesPerRFC2396(decodeAllPercentEscapes(text));
    }

    std::string encodePercentEscapesPerRFC2396ButNot(const std::string& text, const std::string& leaveUnescaped,
                                                     const std::string& alsoEscape)
    {
        // A character of both sets stays as it is.
        std::string kept = leaveUnescaped;
        // Characters in neither set keep their usual treatment; `alsoEscape` only takes characters
        // off the usual list.
        for (char c : kURLCharacters)
            if (alsoEscape.find(c) == std::string::npos)
                kept += c;
        return ZVO::percentEncoded(text, kept.c_str());
    }

    std::string decodeAllPercentEscapes(const std::string& text)
    {
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            // Both digits must lie inside the text, so a "%" at the end or with one character
            // after it is copied as it stands.
            const int high = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
            const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
            if (low < 0)
            {
                out += text[i];
                continue;
            }
            // "%2F" gives 2 * 16 + 15 = 47, which is "/".
            out += static_cast<char>(high * 16 + low);
            // Steps over the digits, so decoded output is not decoded again: "%252F" yields "%2F".
            i += 2;
        }
        return out;
    }

    std::string stringWithQueryDictionary(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        std::string out;
        // Pairs keep their order and repeated keys stay: ("a", "1&2") and ("b", "c") give
        // "a=1%262&b=c".
        for (const auto& entry : entries)
        {
            if (!out.empty())
                out += '&';
            // "&" and "#" too: a key or value holding them would otherwise end its pair or the query.
            out += encodePercentEscapesPerRFC2396ButNot(entry.first, "", "+=;&#") + "=" +
                   encodePercentEscapesPerRFC2396ButNot(entry.second, "", "+=;&#");
        }
        return out;
    }

    std::map<std::string, std::string> queryDictionaryUsingEncoding(const std::string& text)
    {
        // The result is a map, so it holds one value per key and does not keep the order of the
        // pairs.
        return ZVO::queryDictionaryUsingEncoding(text);
    }

    std::string stringByReplacingHTMLEntities(const std::string& text)
    {
        std::string out = text;
        replaceAll(out, "&amp;", "&");
        replaceAll(out, "&apos;", "'");
        replaceAll(out, "&apos;", "'");
        replaceAll(out, "&quot;", "\"");
        replaceAll(out, "&lt;", "<");
        replaceAll(out, "&gt;", ">");
        return out;
    }
}
