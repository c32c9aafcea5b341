#pragma once

#include <memory>
#include <string>

#include <VANTlib/OperationQueue.h>
#include <VANTlib/URLTypes.h>

namespace VANT
{
    class EasyURLCopy;
    class EasyURLCopyNotifyDelegate;

    /// One download of the URL copier: a GET on a worker thread whose body goes, piece by piece and in order,
    /// to its recipient on the main thread. The cache is consulted according to the behaviour; nothing a copy
    /// downloads is ever stored.
    class EasyURLCopyOperation : public QueueOperation
    {
    public:
        enum CacheBehavior
        {
            CacheStandard = 0, ///< answer from the cache when it has the response, else ask conditionally
            CacheNone = 1,     ///< always the network, no conditional or encoding headers
            CacheOnly = 2      ///< only the cache; nothing at all when it has no response
        };

        EasyURLCopyOperation(const EasyURLCopy& copier, const std::string& source, const std::string& destination,
                             std::shared_ptr<EasyURLCopyNotifyDelegate> recipient, CacheBehavior behavior,
                             const HeaderFields& headers);

        void main() override;
        /// "(EasyURLOperation:<source> -> <destination>, cacheBehavior:<n>, running:<YES|NO>, ...)".
        std::string description() const;

        const std::shared_ptr<EasyURLCopyNotifyDelegate>& recipient() const { return mRecipient; }
        const URLRequest& request() const { return mRequest; }

    private:
        bool _answerFromCache(int hostStatus);
        void _addConditionalHeaders();
        void _transfer();

        std::string srcURL;
        std::string dstURL;
        std::shared_ptr<EasyURLCopyNotifyDelegate> mRecipient;
        URLRequest mRequest;
        CacheBehavior cacheBehavior;
        HeaderFields headers;
        std::string mUserAgent;
        std::string mApplicationName;
        std::function<int(const std::string&)> mHostStatus;
        bool finished = false;
    };
}
