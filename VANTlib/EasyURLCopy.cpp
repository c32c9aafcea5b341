#include <VANTlib/EasyURLCopy.h>

#include <VANTlib/EasyURLCopyNotifyDelegate.h>
#include <VANTlib/EasyURLCopyOperation.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/OperationQueue.h>

namespace VANT
{
    EasyURLCopy& EasyURLCopy::sharedCopier()
    {
        static EasyURLCopy* copier = new EasyURLCopy();
        return *copier;
    }

    EasyURLCopy::EasyURLCopy() : queue(new OperationQueue(3))
    {
        queue->setCountObserver([this](int count) {
            mCurrentlyDownloading = count;
            mIsOperating = count > 0;
            if (mCountObserver)
                mCountObserver(count);
        });
    }

    EasyURLCopy::~EasyURLCopy()
    {
        queue->cancelAllOperations();
        // A running download may be waiting for the main thread; this is the main thread.
        MainThreadQueue& main = MainThreadQueue::shared();
        while (mCurrentlyDownloading > 0)
            main.drainUntil([this] { return mCurrentlyDownloading == 0; }, 0.05);
        queue.reset();
        main.drain();
    }

    void EasyURLCopy::startDownloading(const std::string& source, const std::string& destination,
                                       std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, const HeaderFields& headers,
                                       bool noCache, bool highPriority, std::int64_t tag)
    {
        auto recipient = std::make_shared<EasyURLCopyNotifyDelegate>(std::move(delegate), source, destination);
        recipient->tag = tag;
        auto operation = std::make_shared<EasyURLCopyOperation>(
            *this, source, destination, recipient,
            noCache ? EasyURLCopyOperation::CacheNone : EasyURLCopyOperation::CacheStandard, headers);
        if (highPriority)
            operation->setQueuePriority(QueueOperation::PriorityVeryHigh);
        queue->addOperation(operation);
    }

    void EasyURLCopy::startDownloading(const std::string& source, const std::string& destination,
                                       std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache,
                                       bool highPriority, std::int64_t tag)
    {
        startDownloading(source, destination, std::move(delegate), HeaderFields(), noCache, highPriority, tag);
    }

    void EasyURLCopy::startDownloading(const std::string& source, const std::string& destination,
                                       std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, std::int64_t tag)
    {
        startDownloading(source, destination, std::move(delegate), HeaderFields(), false, false, tag);
    }

    void EasyURLCopy::startDownloadingOnlyFromCache(const std::string& source, const std::string& destination,
                                                    std::shared_ptr<EasyURLCopyNotifyProtocol> delegate)
    {
        auto recipient = std::make_shared<EasyURLCopyNotifyDelegate>(std::move(delegate), source, destination);
        recipient->tag = 0;
        queue->addOperation(std::make_shared<EasyURLCopyOperation>(*this, source, destination, recipient,
                                                                   EasyURLCopyOperation::CacheOnly, HeaderFields()));
    }

    void EasyURLCopy::cancelAllPendingDownloads()
    {
        queue->cancelAllOperations();
    }

    void EasyURLCopy::cancelAllPendingDownloadsForDelegate(const EasyURLCopyNotifyProtocol* delegate)
    {
        for (const std::shared_ptr<QueueOperation>& operation : queue->operations())
        {
            auto* copy = static_cast<EasyURLCopyOperation*>(operation.get());
            if (copy->recipient()->delegate().get() == delegate)
                copy->cancel();
        }
    }

    void EasyURLCopy::cancelDownloadsFor(const EasyURLCopyNotifyProtocol* delegate)
    {
        sharedCopier().cancelAllPendingDownloadsForDelegate(delegate);
    }

    void EasyURLCopy::setMaxConnections(int count)
    {
        mMaxConnections = count;
        queue->setMaxConcurrentOperationCount(count);
    }
}
