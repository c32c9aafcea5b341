/*
 * Runs transfers on a queue of worker threads and hands their events to a ZVOHTTPRequest on the
 * main thread. addRequestToQueue wraps request and delegate in an operation, whose main performs
 * the transfer and posts each event, ending with either didFinishLoading or didFailWithError.
 * Cancelling is checked on the worker, so events posted before it still reach the request.
 */
#include <ZVOAnalytics/Network/ZVOConnectionQueueManager.h>

#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/URLTransfer.h>
#include <ZVOAnalytics/Network/ZVOHTTPRequest.h>

namespace ZVO
{
    namespace
    {
        // As many transfers at once as a platform's default queue would run on a small device.
        const int kQueueWidth = 4;
    }

    ZVOConnectionOperation::ZVOConnectionOperation(std::shared_ptr<ZVOHTTPRequest> delegate, const VANT::URLRequest& request)
        : mDelegate(std::move(delegate)), mRequest(request)
    {
    }

    void ZVOConnectionOperation::main()
    {
        VANT::MainThreadQueue& main = VANT::MainThreadQueue::shared();
        // The posted closures hold the request itself and not this operation, because they may run
        // after the operation is gone.
        std::shared_ptr<ZVOHTTPRequest> target = mDelegate;
        VANT::URLTransferEvents events;
        events.response = [this, target, &main](const VANT::HTTPURLResponse& response) {
            if (!isCancelled())
                main.post([target, response] { target->didReceiveResponse(response); });
        };
        events.data = [this, target, &main](const char* bytes, std::size_t length) {
            if (isCancelled())
                return false;
            // The bytes are copied because the closure may run after this callback has returned.
            std::vector<char> piece(bytes, bytes + length);
            main.post([target, piece] { target->didReceiveData(piece.data(), piece.size()); });
            return true;
        };
        events.shouldStop = [this] { return isCancelled(); };
        VANT::URLError error;
        const bool completed = VANT::performURLTransfer(mRequest, events, error);
        if (isCancelled())
            return;
        if (completed)
            main.post([target] { target->didFinishLoading(); });
        else
            main.post([target, error] { target->didFailWithError(error); });
    }

    ZVOConnectionQueueManager::ZVOConnectionQueueManager() : queue(kQueueWidth) {}

    ZVOConnectionQueueManager& ZVOConnectionQueueManager::sharedConnectionQueueManager()
    {
        // Never deleted, so the queue stays usable while static objects are destroyed at exit.
        static ZVOConnectionQueueManager* manager = new ZVOConnectionQueueManager();
        return *manager;
    }

    std::shared_ptr<ZVOConnectionOperation> ZVOConnectionQueueManager::addRequestToQueue(
        const VANT::URLRequest& request, std::shared_ptr<ZVOHTTPRequest> delegate)
    {
        auto operation = std::make_shared<ZVOConnectionOperation>(std::move(delegate), request);
        queue.addOperation(operation);
        return operation;
    }
}
