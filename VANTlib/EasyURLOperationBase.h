#pragma once

#include <functional>
#include <memory>
#include <string>

#include <VANTlib/OperationQueue.h>
#include <VANTlib/URLTypes.h>

namespace VANT
{
    class EasyURLClient;
    class URLRecipient;

    /// One transfer of the URL clients, on a worker thread: builds the GET with the client's headers, consults
    /// the shared response cache as the behaviour says, and leaves the transfer itself to the kind of client.
    class EasyURLOperationBase : public QueueOperation
    {
    public:
        enum CacheBehavior
        {
            CacheStandard = 0, ///< answer from the cache when it has the response, else ask conditionally
            CacheNone = 1,     ///< always the network, no conditional or encoding headers
            CacheOnly = 2      ///< only the cache; nothing at all when it has no response
        };

        EasyURLOperationBase(const EasyURLClient& client, const std::string& url, std::shared_ptr<URLRecipient> recipient,
                             CacheBehavior behavior, const HeaderFields& headers);

        void main() override;

        const std::shared_ptr<URLRecipient>& recipient() const { return mRecipient; }
        const URLRequest& request() const { return mRequest; }

    protected:
        /// Runs the request against the network; the operation's recipient hears of it.
        virtual void _transfer() = 0;
        /// The behaviour's text for descriptions, and whether the transfer has ended.
        CacheBehavior cacheBehavior;
        bool finished = false;
        std::string mURL;
        std::shared_ptr<URLRecipient> mRecipient;
        URLRequest mRequest;

    private:
        bool _answerFromCache(int hostStatus);
        void _addConditionalHeaders();

        HeaderFields headers;
        std::string mUserAgent;
        std::string mApplicationName;
        std::function<int(const std::string&)> mHostStatus;
    };
}
