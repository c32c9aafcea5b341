/*
 * Runs one copy on a worker thread and carries its events over to the main thread. The response,
 * each piece of the body and an error are posted with a wait, which keeps them in order and holds
 * the transfer back to the pace of the file writes; the completion is posted without one.
 * Cancellation is looked at before every event and once more after the transfer.
 */
#include <VANTlib/EasyURLCopyOperation.h>

#include <vector>

#include <VANTlib/EasyURLCopy.h>
#include <VANTlib/EasyURLCopyNotifyDelegate.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/URLTransfer.h>

namespace VANT
{
    EasyURLCopyOperation::EasyURLCopyOperation(const EasyURLCopy& copier, const std::string& source,
                                               const std::string& destination,
                                               std::shared_ptr<EasyURLCopyNotifyDelegate> recipient,
                                               CacheBehavior behavior, const HeaderFields& extraHeaders,
                                               std::uint64_t largestBody)
        : EasyURLOperationBase(copier, source, std::move(recipient), behavior, extraHeaders), dstURL(destination)
    {
        // The limit travels inside the request, which is how `performURLTransfer` gets to know it.
        mRequest.largestReply = largestBody;
    }

    std::string EasyURLCopyOperation::description() const
    {
        return "(EasyURLOperation:" + mURL + " -> " + dstURL + ", cacheBehavior:" + std::to_string(cacheBehavior) +
               ", running:" + (isExecuting() ? "YES" : "NO") + ", cancelled:" + (isCancelled() ? "YES" : "NO") +
               ", finished:" + (finished ? "YES" : "NO") + ")";
    }

    void EasyURLCopyOperation::_transfer()
    {
        // Posted tasks hold the recipient rather than the operation, so a completion that is still
        // queued when this method returns finds it alive.
        std::shared_ptr<URLRecipient> target = mRecipient;
        MainThreadQueue& main = MainThreadQueue::shared();
        URLTransferEvents events;
        events.response = [this, target, &main](const HTTPURLResponse& response) {
            if (!isCancelled())
                main.postAndWait([target, response] { target->notifyResponse(response); });
        };
        events.data = [this, target, &main](const char* bytes, std::size_t length) {
            // False tells the transfer to stop; the piece in hand is dropped.
            if (isCancelled())
                return false;
            // The task gets its own copy and does not depend on the transfer's buffer.
            std::vector<char> piece(bytes, bytes + length);
            main.postAndWait([target, piece] { target->appendData(piece.data(), piece.size()); });
            return true;
        };
        // Polled while the transfer waits: a cancel reaches a stalled connection within moments.
        events.shouldStop = [this] { return isCancelled(); };

        URLError error;
        const bool completed = performURLTransfer(mRequest, events, error);
        finished = true;
        // Must stay ahead of the failure branch: a transfer stopped by a cancel would otherwise be
        // reported as an error. A cancelled copy reports neither completion nor failure.
        if (isCancelled())
            return;
        if (!completed)
        {
            main.postAndWait([target, error] { target->notifyError(error); });
            return;
        }
        // Copied because the task may run after this operation is gone.
        const URLRequest request = mRequest;
        main.post([target, request] { target->notifyRequestComplete(request); });
    }
}
