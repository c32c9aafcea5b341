/*
 * Writes text in percent-encoded form and reads query strings back into a map. Both URL encoders
 * share one byte-by-byte routine and differ only in the punctuation they keep, while decoding is
 * left to libcurl, one key or value at a time.
 */
#include <ZVOAnalytics/URLEncoding.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <curl/curl.h>

namespace ZVO
{
    namespace
    {
        std::string percentDecoded(const std::string& text)
        {
            int length = 0;
            // The length comes back separately because the decoded bytes may include a zero; the
            // buffer belongs to libcurl, so curl_free() must release it.
            char* decoded = curl_easy_unescape(nullptr, text.c_str(), static_cast<int>(text.size()), &length);
            if (decoded == nullptr)
                return std::string();
            std::string out(decoded, static_cast<std::size_t>(length));
            curl_free(decoded);
            return out;
        }
    }

    std::string percentEncoded(const std::string& text, const char* keptPunctuation)
    {
        std::string out;
        char escape[4];
        for (unsigned char c : text)
        {
            // strchr() also matches the terminating zero, so without the test for '\0' a zero byte
            // would be kept instead of becoming %00.
            if (std::isalnum(c) || (c != '\0' && std::strchr(keptPunctuation, c) != nullptr))
                out += static_cast<char>(c);
            else
            {
                std::snprintf(escape, sizeof(escape), "%%%02X", c);
                out += escape;
            }
        }
        return out;
    }

    std::string encodedURLString(const std::string& text)
    {
        return percentEncoded(text, "-_.!~*'();@$,");
    }

    std::string encodedURLParameterString(const std::string& text)
    {
        return percentEncoded(text, "-_.~");
    }

    std::map<std::string, std::string> queryDictionaryUsingEncoding(const std::string& query)
    {
        std::map<std::string, std::string> pairs;
        std::size_t start = 0;
        while (start <= query.size())
        {
            std::size_t end = query.find_first_of("&;", start);
            if (end == std::string::npos)
                end = query.size();
            const std::string piece = query.substr(start, end - start);
            // "a=1&b&c=2=3" yields only a: "b" has no equals sign and "c=2=3" has two. Empty
            // pieces drop out the same way.
            if (std::count(piece.begin(), piece.end(), '=') == 1)
            {
                const std::size_t equals = piece.find('=');
                pairs[percentDecoded(piece.substr(0, equals))] = percentDecoded(piece.substr(equals + 1));
            }
            start = end + 1;
        }
        return pairs;
    }
}
