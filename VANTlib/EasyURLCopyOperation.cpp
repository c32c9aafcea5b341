#include <VANTlib/EasyURLCopyOperation.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <mutex>

#include <curl/curl.h>

#include <VANTlib/EasyCache.h>
#include <VANTlib/EasyURLCopy.h>
#include <VANTlib/EasyURLCopyNotifyDelegate.h>
#include <VANTlib/MainThreadQueue.h>

namespace VANT
{
    namespace
    {
        const long kTimeoutSeconds = 10;
        const int kNotReachable = 0;


        std::string trimmed(const std::string& text)
        {
            const std::size_t first = text.find_first_not_of(" \t\r\n");
            if (first == std::string::npos)
                return std::string();
            const std::size_t last = text.find_last_not_of(" \t\r\n");
            return text.substr(first, last - first + 1);
        }

        // What the transfer hands the recipient, gathered from curl's callbacks on the worker thread.
        struct TransferState
        {
            EasyURLCopyOperation* operation;
            std::shared_ptr<EasyURLCopyNotifyDelegate> recipient;
            HTTPURLResponse response;
            bool responseDelivered = false;

            void deliverResponse()
            {
                if (responseDelivered || operation->isCancelled())
                    return;
                responseDelivered = true;
                std::shared_ptr<EasyURLCopyNotifyDelegate> target = recipient;
                const HTTPURLResponse copy = response;
                MainThreadQueue::shared().postAndWait([target, copy] { target->notifyResponse(copy); });
            }
        };

        size_t onHeader(char* bytes, size_t size, size_t count, void* context)
        {
            TransferState& state = *static_cast<TransferState*>(context);
            const std::string line(bytes, size * count);
            if (line.compare(0, 5, "HTTP/") == 0)
            {
                // A new status line: a redirect or an interim reply came before; start the response again.
                state.response.headers.clear();
                state.response.expectedContentLength = -1;
                const std::size_t space = line.find(' ');
                state.response.statusCode = space == std::string::npos ? 0 : std::strtol(line.c_str() + space, nullptr, 10);
                return size * count;
            }
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos)
                return size * count;
            const std::string name = trimmed(line.substr(0, colon));
            const std::string value = trimmed(line.substr(colon + 1));
            state.response.headers[name] = value;
            if (::strcasecmp(name.c_str(), "Content-Length") == 0)
                state.response.expectedContentLength = std::strtoll(value.c_str(), nullptr, 10);
            else if (::strcasecmp(name.c_str(), "Content-Type") == 0)
            {
                state.response.mimeType = trimmed(value.substr(0, value.find(';')));
                const std::size_t charset = value.find("charset=");
                if (charset != std::string::npos)
                    state.response.textEncodingName = trimmed(value.substr(charset + 8));
            }
            return size * count;
        }

        size_t onBody(char* bytes, size_t size, size_t count, void* context)
        {
            TransferState& state = *static_cast<TransferState*>(context);
            if (state.operation->isCancelled())
                return 0;
            state.deliverResponse();
            std::shared_ptr<EasyURLCopyNotifyDelegate> target = state.recipient;
            std::vector<char> piece(bytes, bytes + size * count);
            MainThreadQueue::shared().postAndWait([target, piece] { target->appendData(piece.data(), piece.size()); });
            return size * count;
        }

        // Called often while the transfer runs: a cancel reaches a waiting connection within moments.
        int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
        {
            return static_cast<TransferState*>(context)->operation->isCancelled() ? 1 : 0;
        }

        void initialiseCurlOnce()
        {
            static std::once_flag once;
            std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        }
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
        initialiseCurlOnce();
        CURL* curl = curl_easy_init();
        if (curl == nullptr)
            return;
        TransferState state{this, mRecipient, HTTPURLResponse(), false};
        state.response.url = srcURL;

        curl_slist* fields = nullptr;
        for (const auto& header : mRequest.headers)
        {
            // curl writes the encoding header itself so that it can also decode the body.
            if (header.first != "Accept-Encoding")
                fields = curl_slist_append(fields, (header.first + ": " + header.second).c_str());
        }
        curl_easy_setopt(curl, CURLOPT_URL, srcURL.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, fields);
        if (mRequest.headers.count("Accept-Encoding"))
            curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, mRequest.headers["Accept-Encoding"].c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
        // The request's time-out is one of idleness, as the platform's is: a slow body is fine, a stalled one not.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

        const CURLcode result = curl_easy_perform(curl);
        curl_slist_free_all(fields);
        curl_easy_cleanup(curl);
        finished = true;
        if (isCancelled())
            return;

        std::shared_ptr<EasyURLCopyNotifyDelegate> target = mRecipient;
        if (result != CURLE_OK)
        {
            const URLError error{"curl", static_cast<long>(result), curl_easy_strerror(result)};
            MainThreadQueue::shared().postAndWait([target, error] { target->notifyError(error); });
            return;
        }
        state.deliverResponse();
        const URLRequest request = mRequest;
        MainThreadQueue::shared().post([target, request] { target->notifyRequestComplete(request); });
    }
}
