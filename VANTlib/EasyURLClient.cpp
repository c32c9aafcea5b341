/*
 * Runs transfers through an owned operation queue and mirrors the queue's count in two fields that
 * callers can read. Subclasses hand work in through _enqueue, and cancelling goes either to the
 * whole queue or to the operations of one caller. Destruction cancels first, then keeps serving
 * main-thread work until the count is zero.
 */
#include <VANTlib/EasyURLClient.h>

#include <VANTlib/EasyURLOperationBase.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/OperationQueue.h>
#include <VANTlib/URLRecipient.h>

namespace VANT
{
    EasyURLClient::EasyURLClient() : queue(new OperationQueue(3))
    {
        queue->setCountObserver([this](int count) {
            mCurrentlyDownloading = count;
            mIsOperating = count > 0;
        });
    }

    EasyURLClient::~EasyURLClient()
    {
        queue->cancelAllOperations();
        // A running transfer may be waiting for the main thread; this is the main thread.
        MainThreadQueue& main = MainThreadQueue::shared();
        // Blocking without draining could deadlock with a transfer that waits for this thread.
        while (mCurrentlyDownloading > 0)
            main.drainUntil([this] { return mCurrentlyDownloading == 0; }, 0.05);
        queue.reset();
        main.drain();
    }

    void EasyURLClient::_enqueue(std::shared_ptr<EasyURLOperationBase> operation, bool highPriority)
    {
        // The priority is set first because `operation` is empty after the move.
        if (highPriority)
            operation->setQueuePriority(QueueOperation::PriorityVeryHigh);
        queue->addOperation(std::move(operation));
    }

    void EasyURLClient::cancelAllPendingDownloads()
    {
        queue->cancelAllOperations();
    }

    void EasyURLClient::cancelAllPendingDownloadsForDelegate(const void* delegate)
    {
        for (const std::shared_ptr<QueueOperation>& operation : queue->operations())
        {
            // The cast relies on _enqueue being the only way in.
            auto* transfer = static_cast<EasyURLOperationBase*>(operation.get());
            if (transfer->recipient()->caller() == delegate)
                transfer->cancel();
        }
    }

    void EasyURLClient::setMaxConnections(int count)
    {
        mMaxConnections = count;
        queue->setMaxConcurrentOperationCount(count);
    }
}
