#include <VANTlib/EasyURLCopyOperation.h>

#include <VANTlib/EasyCache.h>
#include <VANTlib/EasyURLCopy.h>
#include <VANTlib/EasyURLCopyNotifyDelegate.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/URLTransfer.h>

namespace VANT
{
    namespace
    {
        const long kTimeoutSeconds = 10;
        const int kNotReachable = 0;
    }

    EasyURLCopyOperation::EasyURLCopyOperation(const EasyURLCopy& copier, const std::string& source,
                                               const std::string& destination,
                                               std::shared_ptr<EasyURLCopyNotifyDelegate> recipient,
                                               CacheBehavior behavior, const HeaderFields& extraHeaders)
        : srcURL(source), dstURL(destination), mRecipient(std::move(recipient)), cacheBehavior(behavior),
          headers(extraHeaders), mUserAgent(copier.userAgent()), mApplicationName(copier.applicationName()),
          mHostStatus(copier.hostStatusProvider())
    {
    }

    std::string EasyURLCopyOperation::description() const
    {
        return "(EasyURLOperation:" + srcURL + " -> " + dstURL + ", cacheBehavior:" + std::to_string(cacheBehavior) +
               ", running:" + (isExecuting() ? "YES" : "NO") + ", cancelled:" + (isCancelled() ? "YES" : "NO") +
               ", finished:" + (finished ? "YES" : "NO") + ")";
    }

    void EasyURLCopyOperation::main()
    {
        const std::string host = hostOfURL(srcURL);
        const int hostStatus = mHostStatus ? mHostStatus(host) : 2;

        mRequest.url = srcURL;
        mRequest.method = "GET";
        mRequest.timeoutSeconds = kTimeoutSeconds;
        mRequest.headers["Host"] = host;
        mRequest.headers["User-Agent"] = mUserAgent;
        mRequest.headers["X-Application"] = mApplicationName;
        for (const auto& header : headers)
            mRequest.headers[header.first] = header.second;

        if (cacheBehavior != CacheNone)
        {
            if (_answerFromCache(hostStatus) || cacheBehavior == CacheOnly)
                return;
            _addConditionalHeaders();
        }
        if (!isCancelled())
            _transfer();
    }

    bool EasyURLCopyOperation::_answerFromCache(int hostStatus)
    {
        std::shared_ptr<URLCache> shared = URLCache::sharedURLCache();
        auto* easy = dynamic_cast<EasyCache*>(shared.get());
        const bool ignoreAge = easy != nullptr && (cacheBehavior == CacheOnly || hostStatus == kNotReachable);
        std::shared_ptr<CachedURLResponse> stored =
            ignoreAge ? easy->cachedResponseForRequestIgnoringTimeout(mRequest) : shared->cachedResponseForRequest(mRequest);
        if (!stored)
            return false;
        std::shared_ptr<EasyURLCopyNotifyDelegate> target = mRecipient;
        const URLRequest request = mRequest;
        MainThreadQueue& main = MainThreadQueue::shared();
        main.postAndWait([target, stored] { target->notifyResponse(stored->response); });
        main.postAndWait([target, stored] { target->appendData(stored->data.data(), stored->data.size()); });
        main.post([target, request] { target->notifyRequestComplete(request); });
        finished = true;
        return true;
    }

    void EasyURLCopyOperation::_addConditionalHeaders()
    {
        std::shared_ptr<URLCache> shared = URLCache::sharedURLCache();
        auto* easy = dynamic_cast<EasyCache*>(shared.get());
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
        mRequest.headers["Accept-Encoding"] = "gzip";
    }

    void EasyURLCopyOperation::_transfer()
    {
        std::shared_ptr<EasyURLCopyNotifyDelegate> target = mRecipient;
        MainThreadQueue& main = MainThreadQueue::shared();
        URLTransferEvents events;
        events.response = [this, target, &main](const HTTPURLResponse& response) {
            if (!isCancelled())
                main.postAndWait([target, response] { target->notifyResponse(response); });
        };
        events.data = [this, target, &main](const char* bytes, std::size_t length) {
            if (isCancelled())
                return false;
            std::vector<char> piece(bytes, bytes + length);
            main.postAndWait([target, piece] { target->appendData(piece.data(), piece.size()); });
            return true;
        };
        // Polled while the transfer waits: a cancel reaches a stalled connection within moments.
        events.shouldStop = [this] { return isCancelled(); };

        URLError error;
        const bool completed = performURLTransfer(mRequest, events, error);
        finished = true;
        if (isCancelled())
            return;
        if (!completed)
        {
            main.postAndWait([target, error] { target->notifyError(error); });
            return;
        }
        const URLRequest request = mRequest;
        main.post([target, request] { target->notifyRequestComplete(request); });
    }
}
