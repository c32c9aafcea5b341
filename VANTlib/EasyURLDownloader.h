#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <VANTlib/EasyURLClient.h>
#include <VANTlib/URLTypes.h>

namespace VANT
{
    class EasyURLDownloaderNotifyProtocol;

    /// The in-memory twin of the URL copier: fetches a URL into a buffer and hands the caller the body as
    /// data, an image or a property list ("DATA", "IMAGE", "DICTIONARY", "ARRAY"; "CUSTOM" delivers nothing),
    /// keeping the shared response cache up to date with what it fetched.
    class EasyURLDownloader : public EasyURLClient
    {
    public:
        /// The program's downloader, made on first use; making it makes the cache folder in `cachesFolder`.
        static EasyURLDownloader& sharedDownloader(const std::string& cachesFolder);

        void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                              const HeaderFields& headers, const std::string& type, bool noCache, bool highPriority,
                              std::int64_t tag);
        void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                              const std::string& type = "DATA", bool noCache = false, bool highPriority = false,
                              std::int64_t tag = -1);
        void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                              std::int64_t tag);
        /// Answers only from the cache (tag 0); a response the cache lacks is never reported at all.
        void startDownloadingOnlyFromCache(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                           const std::string& type);
    };
}
