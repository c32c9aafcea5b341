#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <VANTlib/EasyURLClient.h>
#include <VANTlib/URLTypes.h>

namespace VANT
{
    class EasyURLCopyNotifyProtocol;

    /// Downloads URLs straight into files, three at a time on a queue of its own, writing each body into its
    /// destination as it arrives and telling the caller of start, progress, completion and failure on the main
    /// thread (MainThreadQueue). The HTTP status is not examined: callers check what they received.
    class EasyURLCopy : public EasyURLClient
    {
    public:
        /// The program's copier, made on first use and kept until the program ends.
        static EasyURLCopy& sharedCopier();

        /// Downloads `source` into the existing file `destination` (a path or a file URL), telling `delegate`.
        /// `noCache` skips the cache entirely; `highPriority` starts it before every queued ordinary download;
        /// a body longer than `largestBody` (0: any length) stops the download, which then fails.
        void startDownloading(const std::string& source, const std::string& destination,
                              std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, const HeaderFields& headers,
                              bool noCache, bool highPriority, std::int64_t tag, std::uint64_t largestBody = 0);
        void startDownloading(const std::string& source, const std::string& destination,
                              std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache = false,
                              bool highPriority = false, std::int64_t tag = -1);
        void startDownloading(const std::string& source, const std::string& destination,
                              std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, std::int64_t tag);
        /// Answers only from the cache (tag 0); a response the cache lacks is never reported at all.
        void startDownloadingOnlyFromCache(const std::string& source, const std::string& destination,
                                           std::shared_ptr<EasyURLCopyNotifyProtocol> delegate);

        /// cancelAllPendingDownloadsForDelegate on the shared copier.
        static void cancelDownloadsFor(const EasyURLCopyNotifyProtocol* delegate);
    };
}
