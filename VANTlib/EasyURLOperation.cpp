/*
 * Runs one in-memory download on a worker thread, relays its events to the recipient on the main
 * thread and then brings the shared cache up to date. While the recipient gathers the body on its
 * side, the operation keeps the response and a second copy of the body for the cache. A failed
 * transfer ends before the cache step, so a partial body is never stored.
 */
#include <VANTlib/EasyURLOperation.h>

#include <vector>

#include <VANTlib/EasyCache.h>
#include <VANTlib/EasyURLDownloader.h>
#include <VANTlib/EasyURLDownloaderNotifyDelegate.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/URLTransfer.h>

namespace VANT
{
    namespace
    {
        const long kOK = 200;
        const long kNotModified = 304;
    }

    EasyURLOperation::EasyURLOperation(const EasyURLDownloader& downloader, const std::string& url,
                                       std::shared_ptr<EasyURLDownloaderNotifyDelegate> recipient,
                                       CacheBehavior behavior, const HeaderFields& extraHeaders)
        : EasyURLOperationBase(downloader, url, std::move(recipient), behavior, extraHeaders)
    {
    }

    std::string EasyURLOperation::description() const
    {
        // `finished` turns YES as soon as the transfer returns, whether it succeeded or failed,
        // and possibly before the recipient has heard of it.
        return "(EasyURLOperation:" + mURL + ", cacheBehavior:" + std::to_string(cacheBehavior) +
               ", running:" + (isExecuting() ? "YES" : "NO") + ", cancelled:" + (isCancelled() ? "YES" : "NO") +
               ", finished:" + (finished ? "YES" : "NO") + ")";
    }

    void EasyURLOperation::_transfer()
    {
        std::shared_ptr<URLRecipient> target = mRecipient;
        MainThreadQueue& main = MainThreadQueue::shared();
        // Filled by the callbacks during the transfer and read by `_updateCache` after it. The
        // worker keeps its own body because the recipient's buffer belongs to the main thread.
        auto response = std::make_shared<HTTPURLResponse>();
        auto body = std::make_shared<std::vector<char>>();
        URLTransferEvents events;
        events.response = [target, &main, response](const HTTPURLResponse& received) {
            *response = received;
            main.postAndWait([target, received] { target->notifyResponse(received); });
        };
        events.data = [target, &main, body](const char* bytes, std::size_t length) {
            // The posted task owns this copy, so it does not rely on the transfer's buffer.
            std::vector<char> piece(bytes, bytes + length);
            body->insert(body->end(), piece.begin(), piece.end());
            main.postAndWait([target, piece] { target->appendData(piece.data(), piece.size()); });
            // Never asks the transfer to stop, not even after a cancel, so a completed body
            // reaches the cache whole.
            return true;
        };

        URLError error;
        const bool completed = performURLTransfer(mRequest, events, error);
        finished = true;
        if (!completed)
        {
            main.postAndWait([target, error] { target->notifyError(error); });
            return;
        }
        const URLRequest request = mRequest;
        // Does not wait, so the recipient may complete before, during or after the cache update.
        // For a 304 it looks up the stored reply regardless of age and therefore does not depend
        // on the touch being done first.
        main.post([target, request] { target->notifyRequestComplete(request); });
        _updateCache(*response, *body);
    }

    // Any status other than 200 and 304 leaves the cache alone: the body of a 404 reaches the
    // caller but is not stored.
    void EasyURLOperation::_updateCache(const HTTPURLResponse& response, const std::vector<char>& body)
    {
        std::shared_ptr<URLCache> shared = URLCache::sharedURLCache();
        if (response.statusCode == kOK)
        {
            CachedURLResponse stored;
            stored.response = response;
            stored.data = body;
            stored.storagePolicy = URLCacheStorageAllowed;
            // Stored under the request that was sent, the same key that `touchRequest` and the
            // recipient's lookup use.
            shared->storeCachedResponse(stored, mRequest);
        }
        else if (response.statusCode == kNotModified)
        {
            // Only `EasyCache` can renew an entry; with another kind of cache a 304 changes
            // nothing.
            if (auto* easy = dynamic_cast<EasyCache*>(shared.get()))
                easy->touchRequest(mRequest);
        }
    }
}
