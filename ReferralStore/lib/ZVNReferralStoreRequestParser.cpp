/*
 * Turns the query of a bridge address into a map of event fields. The query is cut out between the
 * first "?" and the "#" after it, percent-decoded as a whole, and only then split at "&" and "=",
 * so an escaped "%26" separates pairs just as a literal "&" does. Values are escaped again on
 * their way into the map. A refused address gives an empty map, which a caller cannot tell from an
 * address that held no pairs.
 */
#include <ReferralStore/lib/ZVNReferralStoreRequestParser.h>

#include <cctype>
#include <optional>

#include <Kelvane/Core/Logger.h>
#include <ReferralStore/lib/ZVNReferralStoreUtility.h>

namespace ZVN
{
    namespace
    {
        // Gives -1 for a character that is no hex digit; percentDecoded tests for that before it
        // calculates with the result.
        int hexValue(char c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        }

        // The text with its percent escapes replaced; none when an escape is broken or the bytes are no UTF-8.
        std::optional<std::string> percentDecoded(const std::string& text)
        {
            std::string out;
            for (std::size_t i = 0; i < text.size(); ++i)
            {
                if (text[i] != '%')
                {
                    out += text[i];
                    continue;
                }
                // The length test comes first so that neither digit is read past the end: "%4" has
                // size 2 and is refused, while "%41" has size 3 and passes.
                if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
                    return std::nullopt;
                out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
                i += 2;
            }
            // The UTF-8 check runs on the decoded bytes, because one escape may hold only part of
            // a character. The lead byte gives the length: 0xC3 shifted right by 5 is 6, so one
            // more byte of the form 10xxxxxx must follow.
            for (std::size_t i = 0; i < out.size();)
            {
                const unsigned char c = static_cast<unsigned char>(out[i]);
                const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
                if (length == 0 || i + length > out.size())
                    return std::nullopt;
                for (std::size_t k = 1; k < length; ++k)
                {
                    if ((static_cast<unsigned char>(out[i + k]) >> 6) != 0x2)
                        return std::nullopt;
                }
                i += length;
            }
            return out;
        }

        std::string lowered(std::string text)
        {
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // values, which bytes above 0x7F may have as plain char.
            for (char& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        }
    }

    std::map<std::string, std::string> ZVNReferralStoreRequestParser::analyticsDataDict(const std::string& address)
    {
        std::map<std::string, std::string> pairs;
        const std::size_t question = address.find('?');
        if (address.empty() || question == std::string::npos)
            return pairs;
        const std::size_t hash = address.find('#', question);
        const std::optional<std::string> query =
            percentDecoded(address.substr(question + 1, hash == std::string::npos ? std::string::npos : hash - question - 1));
        if (!query)
            return pairs;
        if (ZVNReferralStoreUtility::validateUrl(*query))
        {
            Kelvane::Logger::printf("ReferralStore", Kelvane::Logger::DEBUG, "Url passed through bridge is not valid.\n");
            return pairs;
        }
        std::size_t start = 0;
        while (start <= query->size())
        {
            std::size_t end = query->find('&', start);
            if (end == std::string::npos)
                end = query->size();
            const std::string part = query->substr(start, end - start);
            // After the last part this sets start to size + 1, which ends the loop.
            start = end + 1;
            const std::size_t equals = part.find('=');
            if (equals == std::string::npos || equals == 0)
                continue;
            const std::string key = part.substr(0, equals);
            // A value stops at a second "=", so "a=b=c" stores "b" under "a".
            const std::size_t valueEnd = part.find('=', equals + 1);
            const std::string value =
                part.substr(equals + 1, valueEnd == std::string::npos ? std::string::npos : valueEnd - equals - 1);
            if (key == "url" && !ZVNReferralStoreUtility::validateUrl(value))
                return {};
            // Keys that differ only in case share one entry, and the later pair replaces the
            // earlier one.
            pairs[lowered(key)] = ZVNReferralStoreUtility::urlEscapeString(value);
        }
        return pairs;
    }
}
