#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <VANTlib/URLTypes.h>

namespace ZVO
{
    class ZVOConnectionOperation;
    class ZVOHTTPRequest;

    /// What a request tells its delegate, on the main thread.
    class ZVOHTTPRequestDelegate
    {
    public:
        virtual ~ZVOHTTPRequestDelegate() = default;
        virtual void httpRequestDidFinishLoading(ZVOHTTPRequest& request) = 0;
        virtual void httpRequestDidFailWithError(ZVOHTTPRequest& request, const VANT::URLError& error) = 0;
        virtual void httpRequestChangedCompleteProgress(ZVOHTTPRequest& /*request*/, unsigned /*percentage*/) {}
    };

    /// One asynchronous HTTP transfer of the analytics library: handed to the shared connection queue, which
    /// runs it on a thread of its own and replays its events on the main thread. A 4xx or 5xx reply posts
    /// "BackendConnectionFailureNotification" and still completes.
    class ZVOHTTPRequest : public std::enable_shared_from_this<ZVOHTTPRequest>
    {
    public:
        /// A new, unstarted request for `request`.
        static std::shared_ptr<ZVOHTTPRequest> dataWithRequest(const VANT::URLRequest& request);
        /// A new, unstarted GET of `url` (60 s time-out).
        static std::shared_ptr<ZVOHTTPRequest> dataWithURL(const std::string& url);

        /// Called with the request on completion and on failure (either may be empty).
        void setTarget(std::function<void(ZVOHTTPRequest&)> done, std::function<void(ZVOHTTPRequest&)> failed);
        void startRequest();
        /// Starts the transfer unless one runs; the credentials answer authentication challenges only.
        void startRequestWithUsername(const std::string& username, const std::string& password);
        void cancelRequest();

        const VANT::URLRequest& request() const { return mRequest; }
        const std::vector<char>& data() const { return mData; }
        bool determinateLength() const { return mExpectedContentLength > 0; }
        unsigned completeProgress() const { return mCompleteProgress; }
        long lastResponseCode() const { return mLastResponseCode; }
        void setDelegate(ZVOHTTPRequestDelegate* delegate) { mDelegate = delegate; }

        // The connection's events, on the main thread.
        void didReceiveResponse(const VANT::HTTPURLResponse& response);
        void didReceiveData(const char* bytes, std::size_t length);
        void didFailWithError(const VANT::URLError& error);
        void didFinishLoading();

    private:
        explicit ZVOHTTPRequest(const VANT::URLRequest& request);
        void _updateProgress();
        void _ended();

        VANT::URLRequest mRequest;
        std::function<void(ZVOHTTPRequest&)> mDone;
        std::function<void(ZVOHTTPRequest&)> mFailed;
        std::vector<char> mData;
        bool mSentProgressOnce = false;
        std::int64_t mExpectedContentLength = -1;
        unsigned mCompleteProgress = 0;
        long mLastResponseCode = 0;
        ZVOHTTPRequestDelegate* mDelegate = nullptr;
        bool mConnectionStarted = false;
        std::shared_ptr<ZVOConnectionOperation> mOperation;
        std::shared_ptr<ZVOHTTPRequest> mKeepAlive; ///< held while the transfer runs
    };

    /// Posted when a backend transfer fails or answers with an HTTP error.
    extern const char* const kZVOBackendConnectionFailureNotification;
}
