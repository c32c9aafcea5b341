#pragma once

#include <map>
#include <string>

namespace ZVN
{
    /// Reads the store page's analytics bridge: an address of the scheme "zvoanalytics" whose query holds the
    /// event's fields.
    class ZVNReferralStoreRequestParser
    {
    public:
        /// The bridge's pairs, keys in lower case and values escaped again; empty when the address is unusable
        /// (no query, escapes that do not decode, a query that is itself an address, or a "url" pair that is
        /// not an http or https address). A part without "=" is skipped.
        static std::map<std::string, std::string> analyticsDataDict(const std::string& address);
    };
}
