/*
 * Carries one HTTP transfer at a time and gathers its data, last status and progress. A start
 * queues an operation, whose events come back through the did... methods on the main thread;
 * finishing or failing calls the target function first, then the delegate, then _ended.
 * mConnectionStarted marks a run in flight, and mKeepAlive holds the object until that run ends,
 * so a caller may drop its own reference meanwhile.
 */
#include <ZVOAnalytics/Network/ZVOHTTPRequest.h>

#include <VANTlib/NotificationCenter.h>
#include <ZVOAnalytics/Network/ZVOConnectionQueueManager.h>

namespace ZVO
{
    const char* const kZVOBackendConnectionFailureNotification = "BackendConnectionFailureNotification";

    namespace
    {
        const long kFirstErrorStatus = 400;

        void postFailure()
        {
            VANT::Notification notification;
            notification.name = kZVOBackendConnectionFailureNotification;
            VANT::NotificationCenter::defaultCenter().post(notification);
        }
    }

    ZVOHTTPRequest::ZVOHTTPRequest(const VANT::URLRequest& request) : mRequest(request) {}

    std::shared_ptr<ZVOHTTPRequest> ZVOHTTPRequest::dataWithRequest(const VANT::URLRequest& request)
    {
        return std::shared_ptr<ZVOHTTPRequest>(new ZVOHTTPRequest(request));
    }

    std::shared_ptr<ZVOHTTPRequest> ZVOHTTPRequest::dataWithURL(const std::string& url)
    {
        VANT::URLRequest request;
        request.url = url;
        request.timeoutSeconds = 60.0;
        return dataWithRequest(request);
    }

    void ZVOHTTPRequest::setTarget(std::function<void(ZVOHTTPRequest&)> done, std::function<void(ZVOHTTPRequest&)> failed)
    {
        mDone = std::move(done);
        mFailed = std::move(failed);
    }

    void ZVOHTTPRequest::startRequest()
    {
        startRequestWithUsername(std::string(), std::string());
    }

    // A second start during a run is ignored. Empty credentials leave those already in the request
    // untouched.
    void ZVOHTTPRequest::startRequestWithUsername(const std::string& username, const std::string& password)
    {
        if (mConnectionStarted)
            return;
        if (!username.empty())
            mRequest.authUsername = username;
        if (!password.empty())
            mRequest.authPassword = password;
        mData.clear();
        mLastResponseCode = 0;
        mConnectionStarted = true;
        mKeepAlive = shared_from_this();
        mOperation = ZVOConnectionQueueManager::sharedConnectionQueueManager().addRequestToQueue(mRequest, mKeepAlive);
    }

    void ZVOHTTPRequest::cancelRequest()
    {
        if (!mConnectionStarted)
            return;
        // The operation is cancelled before _ended lets go of it. This path calls neither target
        // nor delegate.
        mOperation->cancel();
        _ended();
    }

    void ZVOHTTPRequest::didReceiveResponse(const VANT::HTTPURLResponse& response)
    {
        // An error status only posts the notification; the body is still gathered, and a transfer
        // that completes ends in didFinishLoading.
        if (response.statusCode >= kFirstErrorStatus)
            postFailure();
        mLastResponseCode = response.statusCode;
        mData.clear();
        mExpectedContentLength = response.expectedContentLength;
        _updateProgress();
    }

    void ZVOHTTPRequest::didReceiveData(const char* bytes, std::size_t length)
    {
        mData.insert(mData.end(), bytes, bytes + length);
        _updateProgress();
    }

    void ZVOHTTPRequest::didFailWithError(const VANT::URLError& error)
    {
        // Keeps the object alive if a callback cancels the request and drops the last other
        // reference. A start made from a callback is ignored while the run still counts as in
        // flight, which lasts until _ended.
        std::shared_ptr<ZVOHTTPRequest> self = mKeepAlive;
        postFailure();
        if (mFailed)
            mFailed(*this);
        if (mDelegate)
            mDelegate->httpRequestDidFailWithError(*this, error);
        _ended();
    }

    void ZVOHTTPRequest::didFinishLoading()
    {
        std::shared_ptr<ZVOHTTPRequest> self = mKeepAlive;
        if (mDone)
            mDone(*this);
        if (mDelegate)
            mDelegate->httpRequestDidFinishLoading(*this);
        _ended();
    }

    // Dropping mKeepAlive may release the last reference, so another one has to be held across
    // this call.
    void ZVOHTTPRequest::_ended()
    {
        // The operation holds this request until it ends; dropping both ends lets them go.
        mConnectionStarted = false;
        mOperation.reset();
        mKeepAlive.reset();
    }

    void ZVOHTTPRequest::_updateProgress()
    {
        unsigned progress = mCompleteProgress;
        // Multiplying before dividing keeps the percentage from being cut to 0: 512 of 2048 bytes
        // gives 25. Without a determinate length the last value stays.
        if (determinateLength())
            progress = static_cast<unsigned>(static_cast<std::int64_t>(mData.size()) * 100 / mExpectedContentLength);
        // The first update is reported even when the value is unchanged, later ones only on a
        // change. mCompleteProgress is set after the call, so the delegate gets the new value as
        // the argument.
        if ((progress != mCompleteProgress || !mSentProgressOnce) && mDelegate)
            mDelegate->httpRequestChangedCompleteProgress(*this, progress);
        mSentProgressOnce = true;
        mCompleteProgress = progress;
    }
}
