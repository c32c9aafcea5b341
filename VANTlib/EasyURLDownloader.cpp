/*
 * Starts in-memory downloads: each call pairs a recipient, which gathers the body and converts it,
 * with an operation, which does the transfer and updates the cache, and passes the operation to
 * `_enqueue`. The shared downloader sets up the cache before it exists itself, so operations
 * started through it find the cache in place. The shorter overloads forward to the full one.
 */
#include <VANTlib/EasyURLDownloader.h>

#include <VANTlib/EasyCache.h>
#include <VANTlib/EasyURLDownloaderNotifyDelegate.h>
#include <VANTlib/EasyURLOperation.h>

namespace VANT
{
    EasyURLDownloader& EasyURLDownloader::sharedDownloader(const std::string& cachesFolder)
    {
        // The initialiser runs once, so only the first call's `cachesFolder` counts: after a call
        // with "/a", a call with "/b" returns the same downloader and leaves the cache where it
        // is.
        static EasyURLDownloader* downloader = [&cachesFolder] {
            EasyCache::initCache(cachesFolder);
            return new EasyURLDownloader();
        }();
        return *downloader;
    }

    void EasyURLDownloader::startDownloading(const std::string& url,
                                             std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                             const HeaderFields& headers, const std::string& type, bool noCache,
                                             bool highPriority, std::int64_t tag)
    {
        // `type` is not checked here. The recipient compares it when the body is complete, and an
        // unknown name is then treated like "DATA".
        auto recipient = std::make_shared<EasyURLDownloaderNotifyDelegate>(std::move(delegate), type, url);
        // Must precede `_enqueue`, after which callbacks that carry the tag may begin.
        recipient->tag = tag;
        _enqueue(std::make_shared<EasyURLOperation>(*this, url, recipient,
                                                    noCache ? EasyURLOperation::CacheNone : EasyURLOperation::CacheStandard,
                                                    headers),
                 highPriority);
    }

    void EasyURLDownloader::startDownloading(const std::string& url,
                                             std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                             const std::string& type, bool noCache, bool highPriority, std::int64_t tag)
    {
        startDownloading(url, std::move(delegate), HeaderFields(), type, noCache, highPriority, tag);
    }

    void EasyURLDownloader::startDownloading(const std::string& url,
                                             std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate, std::int64_t tag)
    {
        // A plain int also selects this overload, as it does not convert to the `std::string` of
        // the one above. The caller gets the raw bytes, from the cache or the network, at ordinary
        // priority.
        startDownloading(url, std::move(delegate), HeaderFields(), "DATA", false, false, tag);
    }

    void EasyURLDownloader::startDownloadingOnlyFromCache(const std::string& url,
                                                          std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                                          const std::string& type)
    {
        auto recipient = std::make_shared<EasyURLDownloaderNotifyDelegate>(std::move(delegate), type, url);
        recipient->tag = 0;
        // Takes its turn in the same queue as ordinary downloads, without priority.
        _enqueue(std::make_shared<EasyURLOperation>(*this, url, recipient, EasyURLOperation::CacheOnly, HeaderFields()),
                 false);
    }
}
