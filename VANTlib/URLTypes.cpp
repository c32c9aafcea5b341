/*
 * Helpers for header fields and URLs, and the base response cache. The URL functions only cut text
 * and look nothing up; those that need a scheme return an empty text when "://" is missing. The
 * shared cache lives in one slot that sharedURLCache and setSharedURLCache reach under the same
 * lock.
 */
#include <VANTlib/URLTypes.h>

#include <cctype>
#include <mutex>
#include <strings.h>

namespace VANT
{
    const char* const kCocoaErrorDomain = "NSCocoaErrorDomain";

    namespace
    {
        std::mutex& sharedCacheLock()
        {
            static std::mutex lock;
            return lock;
        }

        std::shared_ptr<URLCache>& sharedCacheSlot()
        {
            // Built on first use, so the slot is ready even for callers that run during static
            // initialisation.
            static std::shared_ptr<URLCache> cache = std::make_shared<URLCache>();
            return cache;
        }
    }

    std::string headerValue(const HeaderFields& headers, const std::string& name)
    {
        // The map orders names by case, so find would miss other spellings. Of two names differing
        // only in case, the first in map order wins.
        for (const auto& field : headers)
        {
            if (::strcasecmp(field.first.c_str(), name.c_str()) == 0)
                return field.second;
        }
        return std::string();
    }

    std::string pathOfFileURL(const std::string& fileURL)
    {
        const std::string scheme = "file://";
        return fileURL.compare(0, scheme.size(), scheme) == 0 ? fileURL.substr(scheme.size()) : fileURL;
    }

    std::string hostOfURL(const std::string& url)
    {
        const std::size_t scheme = url.find("://");
        if (scheme == std::string::npos)
            return std::string();
        const std::size_t start = scheme + 3;
        const std::size_t end = url.find_first_of(":/?#", start);
        return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    std::string originOfURL(const std::string& url)
    {
        const std::size_t schemeEnd = url.find("://");
        if (schemeEnd == std::string::npos || schemeEnd == 0)
            return std::string();
        const std::size_t start = schemeEnd + 3;
        const std::size_t end = url.find_first_of("/?#", start);
        std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string scheme = url.substr(0, schemeEnd);
        for (std::string* text : {&authority, &scheme})
            for (char& c : *text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A user before the host can make one server's name the start of an address that goes to another.
        if (authority.find('@') != std::string::npos)
            return std::string();
        std::string host = authority;
        // Other schemes have no default, so their origin carries a port only when the URL does.
        std::string port = scheme == "https" ? "443" : scheme == "http" ? "80" : "";
        // "[::1]:8080" has no bracket after its last colon, so it splits into "[::1]" and "8080";
        // "[::1]" does, and stays whole.
        const std::size_t colon = authority.rfind(':');
        // The colons of a bracketed IPv6 address are not a port's.
        if (colon != std::string::npos && authority.find(']', colon) == std::string::npos)
        {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos)
                return std::string();
        }
        if (host.empty())
            return std::string();
        return scheme + "://" + host + (port.empty() ? "" : ":" + port);
    }

    std::shared_ptr<CachedURLResponse> URLCache::cachedResponseForRequest(const URLRequest&)
    {
        return nullptr;
    }

    void URLCache::storeCachedResponse(const CachedURLResponse&, const URLRequest&) {}

    std::shared_ptr<URLCache> URLCache::sharedURLCache()
    {
        std::lock_guard<std::mutex> guard(sharedCacheLock());
        // The caller gets its own shared pointer, so a cache replaced meanwhile lives until the
        // caller lets go.
        return sharedCacheSlot();
    }

    void URLCache::setSharedURLCache(std::shared_ptr<URLCache> cache)
    {
        std::lock_guard<std::mutex> guard(sharedCacheLock());
        sharedCacheSlot() = cache ? cache : std::make_shared<URLCache>();
    }
}
