#pragma once

#include <functional>
#include <memory>
#include <string>

#include <VANTlib/URLTypes.h>
#include <ZVOAnalytics/Network/ZVOSignature.h>

namespace ZVO
{
    class ZVOBackendConnection;
    class ZVOHTTPRequest;

    /// One signed POST of a backend connection and its reply: a multipart body of the fields, fetched
    /// synchronously or asynchronously; the reply is a property list whose "status"/"code" 1 means accepted.
    class ZVOBackendResponse : public std::enable_shared_from_this<ZVOBackendResponse>
    {
    public:
        /// The boundary of every multipart body.
        static const char* const kBoundary;

        ZVOBackendResponse(std::shared_ptr<ZVOBackendConnection> connection, const RequestFields& fields,
                           const VANT::HeaderFields& headers = VANT::HeaderFields());

        /// The reply's status code (fetching synchronously first when none arrived); 0 for no reply.
        long statusCode();
        bool ok() { return statusCode() == 1; }
        std::string statusText();
        /// Fetches and parses the reply on the calling thread.
        void fetchResponseSyncronously();
        /// Fetches asynchronously; `handler` runs on the main thread with this response when the reply arrived.
        void returnTarget(std::function<void(ZVOBackendResponse&)> handler);
        /// Cancels the transfer in flight; the handler is not called.
        void cancel();

        const RequestFields& params() const { return _params; }
        const VANT::URLRequest& request() const { return mRequest; }
        const std::shared_ptr<ZVOBackendConnection>& connection() const { return mConnection; }
        void setAuth(const std::string& username, const std::string& password);

        /// The multipart body of `fields`.
        static std::vector<char> multipartBody(const RequestFields& fields);

    private:
        void _storeReply(const std::vector<char>& body);

        VANT::URLRequest mRequest;
        RequestFields _params;
        std::shared_ptr<ZVOBackendConnection> mConnection;
        bool mHasReply = false;
        long mStatusCode = 0;
        std::string mStatusText;
        bool dontReturn = false;
        std::shared_ptr<ZVOHTTPRequest> mHTTPRequest;
    };
}
