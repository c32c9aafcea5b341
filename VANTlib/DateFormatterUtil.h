#pragma once

#include <ctime>
#include <map>
#include <mutex>
#include <string>

namespace VANT
{
    /// Dates to and from text by Unicode date patterns ("EEE, dd MMM yyyy HH:mm:ss zzz"), in UTC, with the
    /// English month and day names HTTP dates use. Each pattern is translated once and kept.
    class DateFormatterUtil
    {
    public:
        /// The process-wide formatter, made on first use.
        static DateFormatterUtil& sharedFormatter();

        /// The strftime/strptime form of the Unicode pattern `format`, translated on first use.
        std::string formatterForFormat(const std::string& format);
        /// Seconds since 1970 of `text` read with `format`; false when the text does not match.
        bool dateFromString(const std::string& text, const std::string& format, std::time_t& out);
        /// `date` (seconds since 1970) written with `format`.
        std::string stringFromDate(std::time_t date, const std::string& format);

    private:
        std::mutex mLock;
        std::map<std::string, std::string> formatters;
    };
}
