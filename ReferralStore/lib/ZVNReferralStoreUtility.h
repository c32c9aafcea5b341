#pragma once

#include <map>
#include <optional>
#include <string>

namespace ZVN
{
    /// The referral store's address helpers.
    class ZVNReferralStoreUtility
    {
    public:
        /// Addresses longer than this are refused everywhere.
        static constexpr std::size_t kMaxURLLength = 4096;

        /// Whether `text` is an http or https address with a dotted host: "http(s)://", then a name made of
        /// letters, digits and "-" followed by a ".", and nothing after that on another line. Checked in one
        /// pass (the service's pattern reduces to exactly this), so no text can make it slow.
        static bool validateUrl(const std::string& text);
        /// Percent-escapes what may not stand in an address (space, quotes, angle brackets, non-ASCII, ...);
        /// characters legal in an address, reserved ones included, stay.
        static std::string urlEscapeString(const std::string& text);
        /// The address followed by "&key=value" for every pair whose key and value are not empty; none for an
        /// empty address.
        static std::optional<std::string> appendQueryToURL(const std::string& address,
                                                           const std::map<std::string, std::string>& pairs);
    };
}
