/*
 * Turns each request into a recipient, which owns the destination file, and an operation, which
 * runs the transfer, then hands the operation to `_enqueue`. The shorter overloads only fill in
 * defaults and forward to the full one; the cache-only call builds its own pair. The recipient is
 * made before anything is queued, so the destination is opened and emptied during the call itself.
 */
#include <VANTlib/EasyURLCopy.h>

#include <VANTlib/EasyURLCopyNotifyDelegate.h>
#include <VANTlib/EasyURLCopyOperation.h>

namespace VANT
{
    EasyURLCopy& EasyURLCopy::sharedCopier()
    {
        // Held by a pointer that is never deleted, so no destructor runs at exit while a worker
        // may still be using the copier.
        static EasyURLCopy* copier = new EasyURLCopy();
        return *copier;
    }

    void EasyURLCopy::startDownloading(const std::string& source, const std::string& destination,
                                       std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, const HeaderFields& headers,
                                       bool noCache, bool highPriority, std::int64_t tag, std::uint64_t largestBody)
    {
        auto recipient = std::make_shared<EasyURLCopyNotifyDelegate>(std::move(delegate), source, destination);
        // Set before `_enqueue`, since every callback passes the tag on and the operation may
        // start as soon as it is queued.
        recipient->tag = tag;
        _enqueue(std::make_shared<EasyURLCopyOperation>(*this, source, destination, recipient,
                                                        noCache ? EasyURLCopyOperation::CacheNone
                                                                : EasyURLCopyOperation::CacheStandard,
                                                        headers, largestBody),
                 highPriority);
    }

    void EasyURLCopy::startDownloading(const std::string& source, const std::string& destination,
                                       std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache,
                                       bool highPriority, std::int64_t tag)
    {
        startDownloading(source, destination, std::move(delegate), HeaderFields(), noCache, highPriority, tag);
    }

    void EasyURLCopy::startDownloading(const std::string& source, const std::string& destination,
                                       std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, std::int64_t tag)
    {
        // The fourth argument must be a `std::int64_t` to land here: a plain int converts equally
        // well to the bool of the overload above, which makes the call ambiguous.
        startDownloading(source, destination, std::move(delegate), HeaderFields(), false, false, tag);
    }

    void EasyURLCopy::startDownloadingOnlyFromCache(const std::string& source, const std::string& destination,
                                                    std::shared_ptr<EasyURLCopyNotifyProtocol> delegate)
    {
        // The destination is emptied here too, before it is known whether the cache has an answer.
        auto recipient = std::make_shared<EasyURLCopyNotifyDelegate>(std::move(delegate), source, destination);
        recipient->tag = 0;
        _enqueue(std::make_shared<EasyURLCopyOperation>(*this, source, destination, recipient,
                                                        EasyURLCopyOperation::CacheOnly, HeaderFields(), 0),
                 false);
    }

    void EasyURLCopy::cancelDownloadsFor(const EasyURLCopyNotifyProtocol* delegate)
    {
        // Downloads of any other `EasyURLCopy` object are not touched.
        sharedCopier().cancelAllPendingDownloadsForDelegate(delegate);
    }
}
