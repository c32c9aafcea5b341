#pragma once

#include <VANTlib/URLTypes.h>

namespace VANT
{
    /// An HTTP response rebuilt from a cache's disk store, keeping the headers and status it was stored with.
    struct EasyHTTPURLResponse : HTTPURLResponse
    {
        EasyHTTPURLResponse(const std::string& responseURL, const std::string& mime, std::int64_t length,
                            const std::string& encodingName, const HeaderFields& allHeaderFields, long status)
        {
            url = responseURL;
            mimeType = mime;
            expectedContentLength = length;
            textEncodingName = encodingName;
            headers = allHeaderFields;
            statusCode = status;
        }
    };
}
