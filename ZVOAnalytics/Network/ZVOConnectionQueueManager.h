#pragma once

#include <memory>

#include <VANTlib/OperationQueue.h>
#include <VANTlib/URLTypes.h>

namespace ZVO
{
    class ZVOHTTPRequest;

    /// One transfer of the connection queue: runs the request on its worker thread and replays each event on
    /// the main thread without waiting. A cancelled operation reports nothing more.
    class ZVOConnectionOperation : public VANT::QueueOperation
    {
    public:
        ZVOConnectionOperation(std::shared_ptr<ZVOHTTPRequest> delegate, const VANT::URLRequest& request);
        void main() override;

    private:
        std::shared_ptr<ZVOHTTPRequest> mDelegate;
        VANT::URLRequest mRequest;
    };

    /// The process's queue of analytics and backend transfers.
    class ZVOConnectionQueueManager
    {
    public:
        static ZVOConnectionQueueManager& sharedConnectionQueueManager();
        /// Queues a transfer of `request` reporting to `delegate`; returns it.
        std::shared_ptr<ZVOConnectionOperation> addRequestToQueue(const VANT::URLRequest& request,
                                                                  std::shared_ptr<ZVOHTTPRequest> delegate);

    private:
        ZVOConnectionQueueManager();
        VANT::OperationQueue queue;
    };
}
