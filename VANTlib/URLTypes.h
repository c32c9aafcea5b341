#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VANT
{
    /// Header fields by name. Names keep the case they were given in; lookups through headerValue ignore case.
    using HeaderFields = std::map<std::string, std::string>;

    /// The value of the header `name` (any case), or an empty text when there is none.
    std::string headerValue(const HeaderFields& headers, const std::string& name);
    /// The path a file URL ("file:///a/b") names; any other text is taken as a path already.
    std::string pathOfFileURL(const std::string& fileURL);
    /// The host of an absolute URL ("http://host:port/path" gives "host"); empty without a scheme.
    std::string hostOfURL(const std::string& url);
    /// The scheme, host and port of an absolute URL in lower case, the port always written out
    /// ("HTTP://Host/path" gives "http://host:80"); empty without a scheme or host, with user facts before the
    /// host ("user@host"), or with a port that is not a number. Two URLs reach the same server when their
    /// origins are equal and not empty.
    std::string originOfURL(const std::string& url);

    /// An HTTP request as the service clients build it.
    struct URLRequest
    {
        std::string url;
        std::string method = "GET";
        HeaderFields headers;
        std::vector<char> body;
        double timeoutSeconds = 60.0;
        /// The most body bytes taken: a reply that announces or brings more stops the transfer, which fails.
        /// 0 for no bound.
        std::uint64_t largestReply = 0;
        /// Answers to an authentication challenge of the request's own host; never sent unasked or elsewhere.
        std::string authUsername;
        std::string authPassword;
    };

    /// An HTTP response: what the server said before the body.
    struct HTTPURLResponse
    {
        std::string url;
        std::string mimeType;
        std::int64_t expectedContentLength = -1; ///< -1 when the response announced no length
        std::string textEncodingName;
        HeaderFields headers;
        long statusCode = 0;
    };

    /// A transfer that did not complete: a domain, a code and a description.
    struct URLError
    {
        std::string domain;
        long code = 0;
        std::string description;
        std::map<std::string, std::string> userInfo; ///< further facts of the failure, by name
    };

    /// The platform's general error domain, for the clients' own failures.
    extern const char* const kCocoaErrorDomain;

    /// Whether a response may be kept by a cache.
    enum URLCacheStoragePolicy
    {
        URLCacheStorageAllowed = 0,
        URLCacheStorageAllowedInMemoryOnly = 1,
        URLCacheStorageNotAllowed = 2
    };

    /// A response as a cache keeps it: the response, its body, the cache's own notes and the storage policy.
    struct CachedURLResponse
    {
        HTTPURLResponse response;
        std::vector<char> data;
        std::map<std::string, std::string> userInfo;
        URLCacheStoragePolicy storagePolicy = URLCacheStorageAllowed;
    };

    /// The process-wide response cache the clients consult. The base keeps nothing; a real cache derives from it.
    class URLCache
    {
    public:
        virtual ~URLCache() = default;
        /// The stored response for the request, if it is still fresh.
        virtual std::shared_ptr<CachedURLResponse> cachedResponseForRequest(const URLRequest& request);
        /// Keeps `response` for `request` when its policy allows.
        virtual void storeCachedResponse(const CachedURLResponse& response, const URLRequest& request);

        /// The installed shared cache (a base cache that keeps nothing until one is installed).
        static std::shared_ptr<URLCache> sharedURLCache();
        /// Installs `cache` as the shared cache; null puts the keep-nothing cache back.
        static void setSharedURLCache(std::shared_ptr<URLCache> cache);
    };
}
