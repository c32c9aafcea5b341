#pragma once

#include <functional>

#include <VANTlib/URLTypes.h>

namespace VANT
{
    /// What a transfer tells its caller, on the transfer's own thread.
    struct URLTransferEvents
    {
        /// The response, before the first piece of the body (or at the end for a body of nothing).
        std::function<void(const HTTPURLResponse&)> response;
        /// One piece of the body; false stops the transfer.
        std::function<bool(const char*, std::size_t)> data;
        /// Asked often while the transfer runs; true stops it.
        std::function<bool()> shouldStop;
    };

    /// Runs `request` (GET or POST with its headers and body) through libcurl on the calling thread, with
    /// certificate and host checks on, following at most kMostRedirects redirects over HTTP and HTTPS (from an
    /// HTTPS URL over HTTPS only), and an idle time-out of the request's time-out. The "Accept-Encoding" header
    /// is honoured by decoding the body, and the request's largest reply bounds the decoded body. Returns true
    /// when the transfer completed (whatever the HTTP status); false with `error` otherwise, also when stopped.
    /// The most redirects one transfer follows.
    constexpr long kMostRedirects = 5;

    bool performURLTransfer(const URLRequest& request, URLTransferEvents& events, URLError& error);
}
