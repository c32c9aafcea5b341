/*
 * Checks, escapes and extends web addresses for the rest of the store. validateUrl works as a
 * gate: it looks at length, scheme, the first host label and line breaks, and builds no parsed
 * form of the address. appendQueryToURL passes keys and values through urlEscapeString but leaves
 * the address itself as it came.
 */
#include <ReferralStore/lib/ZVNReferralStoreUtility.h>

#include <cctype>
#include <cstring>

#include <ZVOAnalytics/URLEncoding.h>

namespace ZVN
{
    namespace
    {
        bool isLabelCharacter(unsigned char c)
        {
            return std::isalnum(c) || c == '-';
        }

        // The line terminators a pattern's "." does not cross: LF, CR, and U+0085, U+2028 and U+2029 in UTF-8.
        bool holdsLineTerminator(const std::string& text, std::size_t from)
        {
            for (std::size_t i = from; i < text.size(); ++i)
            {
                const unsigned char c = static_cast<unsigned char>(text[i]);
                // Vertical tab and form feed count as terminators here too.
                if (c == '\n' || c == '\r' || c == '\v' || c == '\f')
                    return true;
                if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85)
                    return true;
                if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                    (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
                    return true;
            }
            return false;
        }

    }

    bool ZVNReferralStoreUtility::validateUrl(const std::string& text)
    {
        if (text.size() > kMaxURLLength)
            return false;
        std::size_t at = 0;
        if (text.compare(0, 7, "http://") == 0)
            at = 7;
        else if (text.compare(0, 8, "https://") == 0)
            at = 8;
        else
            return false;
        const std::size_t labelStart = at;
        while (at < text.size() && isLabelCharacter(static_cast<unsigned char>(text[at])))
            ++at;
        if (at == labelStart || at >= text.size() || text[at] != '.')
            return false;
        return !holdsLineTerminator(text, at);
    }

    std::string ZVNReferralStoreUtility::urlEscapeString(const std::string& text)
    {
        // What may stand in an address stays: the unreserved and the reserved punctuation.
        return ZVO::percentEncoded(text, "-_.!~*'();/?:@&=+$,#[]");
    }

    std::optional<std::string> ZVNReferralStoreUtility::appendQueryToURL(const std::string& address,
                                                                         const std::map<std::string, std::string>& pairs)
    {
        if (address.empty())
            return std::nullopt;
        std::string out = address;
        // Pairs are added in the map's key order. Each one starts with "&" and no "?" is added, so
        // the address has to bring its own query start.
        for (const auto& pair : pairs)
        {
            if (!pair.first.empty() && !pair.second.empty())
                out += "&" + urlEscapeString(pair.first) + "=" + urlEscapeString(pair.second);
        }
        return out;
    }
}
