#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <VANTlib/URLTypes.h>

namespace VANT
{
    /// What a caller of the URL copier hears about one download, always on the main thread. Every callback is
    /// optional: the defaults do nothing.
    class EasyURLCopyNotifyProtocol
    {
    public:
        virtual ~EasyURLCopyNotifyProtocol() = default;
        /// The body is complete; `object` is the whole body as read back from the destination file.
        virtual void downloadForURLCompleteWithObject(const std::string& /*source*/, const std::string& /*destination*/,
                                                      const std::vector<char>& /*object*/, std::int64_t /*tag*/)
        {
        }
        virtual void downloadForURLFailedWithError(const std::string& /*source*/, const std::string& /*destination*/,
                                                   const URLError& /*error*/, std::int64_t /*tag*/)
        {
        }
        /// `fraction` from 0 to 1; only for responses that announced their length.
        virtual void downloadForURLHasCompletedPercent(const std::string& /*source*/, const std::string& /*destination*/,
                                                       float /*fraction*/, std::int64_t /*tag*/)
        {
        }
        virtual void downloadForURLStartedWithResponse(const std::string& /*source*/, const std::string& /*destination*/,
                                                       const HTTPURLResponse& /*response*/, std::int64_t /*tag*/)
        {
        }
    };
}
