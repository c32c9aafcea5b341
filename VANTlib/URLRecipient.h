#pragma once

#include <cstddef>

#include <VANTlib/URLTypes.h>

namespace VANT
{
    /// The receiving end of one transfer of the URL clients. Every call comes on the main thread.
    class URLRecipient
    {
    public:
        virtual ~URLRecipient() = default;
        virtual void notifyResponse(const HTTPURLResponse& response) = 0;
        virtual void appendData(const char* bytes, std::size_t length) = 0;
        virtual void notifyRequestComplete(const URLRequest& request) = 0;
        virtual void notifyError(const URLError& error) = 0;
        /// The caller behind the recipient, to cancel a caller's transfers by.
        virtual const void* caller() const = 0;
    };
}
