#include <VANTlib/URLTypes.h>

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
            static std::shared_ptr<URLCache> cache = std::make_shared<URLCache>();
            return cache;
        }
    }

    std::string headerValue(const HeaderFields& headers, const std::string& name)
    {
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

    std::shared_ptr<CachedURLResponse> URLCache::cachedResponseForRequest(const URLRequest&)
    {
        return nullptr;
    }

    void URLCache::storeCachedResponse(const CachedURLResponse&, const URLRequest&) {}

    std::shared_ptr<URLCache> URLCache::sharedURLCache()
    {
        std::lock_guard<std::mutex> guard(sharedCacheLock());
        return sharedCacheSlot();
    }

    void URLCache::setSharedURLCache(std::shared_ptr<URLCache> cache)
    {
        std::lock_guard<std::mutex> guard(sharedCacheLock());
        sharedCacheSlot() = cache ? cache : std::make_shared<URLCache>();
    }
}
