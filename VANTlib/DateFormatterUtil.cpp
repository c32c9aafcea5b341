/*
 * Converts between time values and text using Unicode-style date patterns. A pattern is translated
 * once into a C library format and cached in the formatter under a lock; both directions then
 * fetch it through formatterForFormat. Parsing and printing both treat the fields as UTC.
 */
#include <VANTlib/DateFormatterUtil.h>

#include <cstring>

namespace VANT
{
    namespace
    {
        // The Unicode pattern letters HTTP dates use, longest first, with their C library conversions. A zone
        // is always written and read as GMT: the service clients deal in UTC only.
        const struct
        {
            const char* unicode;
            const char* conversion;
        } kPatternLetters[] = {
            {"EEEE", "%A"}, {"EEE", "%a"}, {"MMMM", "%B"}, {"MMM", "%b"}, {"MM", "%m"}, {"yyyy", "%Y"},
            {"yy", "%y"},   {"dd", "%d"},  {"HH", "%H"},   {"mm", "%M"},  {"ss", "%S"}, {"zzz", "GMT"},
            {"z", "GMT"},   {"a", "%p"},
        };

        // The first table entry that matches at a position wins, so longer runs must stay ahead of
        // shorter ones; otherwise "EEEE" would be read as "EEE" and a stray "E". For example, "dd
        // MMM yyyy" becomes "%d %b %Y".
        std::string translate(const std::string& format)
        {
            std::string out;
            for (std::size_t i = 0; i < format.size();)
            {
                bool matched = false;
                for (const auto& letter : kPatternLetters)
                {
                    const std::size_t length = std::strlen(letter.unicode);
                    if (format.compare(i, length, letter.unicode) == 0)
                    {
                        out += letter.conversion;
                        i += length;
                        matched = true;
                        break;
                    }
                }
                if (matched)
                    continue;
                // A literal percent sign is doubled so the C library does not take it for a
                // conversion. Letters without a table entry, such as a single "d", are copied as
                // they stand.
                if (format[i] == '%')
                    out += '%';
                out += format[i++];
            }
            return out;
        }
    }

    DateFormatterUtil& DateFormatterUtil::sharedFormatter()
    {
        static DateFormatterUtil formatter;
        return formatter;
    }

    std::string DateFormatterUtil::formatterForFormat(const std::string& format)
    {
        std::lock_guard<std::mutex> guard(mLock);
        auto found = formatters.find(format);
        if (found == formatters.end())
            found = formatters.emplace(format, translate(format)).first;
        // The result is copied while the lock is still held, so the caller's string is independent
        // of the shared map.
        return found->second;
    }

    bool DateFormatterUtil::dateFromString(const std::string& text, const std::string& format, std::time_t& out)
    {
        std::tm fields{};
        const char* end = ::strptime(text.c_str(), formatterForFormat(format).c_str(), &fields);
        // The whole text has to be consumed: trailing characters make the parse fail, and out is
        // then left untouched.
        if (end == nullptr || *end != '\0')
            return false;
        out = ::timegm(&fields);
        return true;
    }

    std::string DateFormatterUtil::stringFromDate(std::time_t date, const std::string& format)
    {
        std::tm fields{};
        ::gmtime_r(&date, &fields);
        char text[128];
        // strftime returns 0 when the text and its terminator do not fit in 128 bytes, and the
        // result is then an empty string.
        const std::size_t length = std::strftime(text, sizeof(text), formatterForFormat(format).c_str(), &fields);
        return std::string(text, length);
    }
}
