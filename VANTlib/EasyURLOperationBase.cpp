/*
 * Runs one GET on a worker thread: main() builds the request, tries the shared response cache, and
 * hands what is left to the subclass's _transfer(). The cache is asked before the conditional
 * headers go in, as those only matter once the network is needed. A cached answer reaches the
 * recipient through the main thread's queue as response, data, completion, and it ends the
 * operation without a transfer.
 */
#include <VANTlib/EasyURLOperationBase.h>

#include <VANTlib/EasyCache.h>
#include <VANTlib/EasyURLClient.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/URLRecipient.h>

namespace VANT
{
    namespace
    {
        const double kTimeoutSeconds = 10.0;
        const int kNotReachable = 0;
    }

    EasyURLOperationBase::EasyURLOperationBase(const EasyURLClient& client, const std::string& url,
                                               std::shared_ptr<URLRecipient> recipient, CacheBehavior behavior,
                                               const HeaderFields& extraHeaders)
        : cacheBehavior(behavior), mURL(url), mRecipient(std::move(recipient)), headers(extraHeaders),
          mUserAgent(client.userAgent()), mApplicationName(client.applicationName()),
          mHostStatus(client.hostStatusProvider())
    {
    }

    void EasyURLOperationBase::main()
    {
        const std::string host = hostOfURL(mURL);
        // Without a status provider the host counts as 2, which differs from kNotReachable, so the
        // cache's age rule stays in force.
        const int hostStatus = mHostStatus ? mHostStatus(host) : 2;

        mRequest.url = mURL;
        mRequest.method = "GET";
        mRequest.timeoutSeconds = kTimeoutSeconds;
        mRequest.headers["Host"] = host;
        mRequest.headers["User-Agent"] = mUserAgent;
        mRequest.headers["X-Application"] = mApplicationName;
        // Copied last, so an extra header under the same key replaces the value set above.
        for (const auto& header : headers)
            mRequest.headers[header.first] = header.second;

        if (cacheBehavior != CacheNone)
        {
            // With CacheOnly a miss returns here too: the recipient hears nothing and `finished`
            // stays false.
            if (_answerFromCache(hostStatus) || cacheBehavior == CacheOnly)
                return;
            _addConditionalHeaders();
        }
        if (!isCancelled())
            _transfer();
    }

    bool EasyURLOperationBase::_answerFromCache(int hostStatus)
    {
        std::shared_ptr<URLCache> shared = URLCache::sharedURLCache();
        auto* easy = dynamic_cast<EasyCache*>(shared.get());
        // The age of a stored response is ignored only when the network is no option. With
        // CacheStandard, status 0 accepts an outdated entry, while status 2 takes the ordinary
        // lookup.
        const bool ignoreAge = easy != nullptr && (cacheBehavior == CacheOnly || hostStatus == kNotReachable);
        std::shared_ptr<CachedURLResponse> stored =
            ignoreAge ? easy->cachedResponseForRequestIgnoringTimeout(mRequest) : shared->cachedResponseForRequest(mRequest);
        if (!stored)
            return false;
        // The queued pieces hold copies, not `this`: the completion is posted without waiting and
        // may run after the operation is gone.
        std::shared_ptr<URLRecipient> target = mRecipient;
        const URLRequest request = mRequest;
        MainThreadQueue& main = MainThreadQueue::shared();
        main.postAndWait([target, stored] { target->notifyResponse(stored->response); });
        main.postAndWait([target, stored] { target->appendData(stored->data.data(), stored->data.size()); });
        main.post([target, request] { target->notifyRequestComplete(request); });
        finished = true;
        return true;
    }

    void EasyURLOperationBase::_addConditionalHeaders()
    {
        std::shared_ptr<URLCache> shared = URLCache::sharedURLCache();
        auto* easy = dynamic_cast<EasyCache*>(shared.get());
        // Looks past the age limit, so an entry that was too old to answer with can still supply
        // its validators.
        std::shared_ptr<CachedURLResponse> stored =
            easy ? easy->cachedResponseForRequestIgnoringTimeout(mRequest) : shared->cachedResponseForRequest(mRequest);
        if (stored)
        {
            const std::string etag = headerValue(stored->response.headers, "Etag");
            const std::string modified = headerValue(stored->response.headers, "Last-Modified");
            if (!etag.empty())
                mRequest.headers["If-None-Match"] = etag;
            if (!modified.empty())
                mRequest.headers["If-Modified-Since"] = modified;
        }
        // Set even when nothing is stored.
        mRequest.headers["Accept-Encoding"] = "gzip";
    }
}
