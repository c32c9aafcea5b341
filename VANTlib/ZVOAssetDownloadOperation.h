#pragma once

#include <atomic>
#include <memory>

#include <VANTlib/OperationQueue.h>
#include <VANTlib/ZVOAssetDownloaderNotifyProtocol.h>

namespace VANT
{
    struct ZVOAssetDownloadItem;

    /// One queued asset download: on a worker thread of its manager's queue it tests the network for the
    /// manager's mode, runs a downloader and polls every 0.05 s until it is done, passing a cancel on.
    class ZVOAssetDownloadOperation : public QueueOperation, public ZVOAssetDownloaderNotifyProtocol
    {
    public:
        ZVOAssetDownloadOperation(std::shared_ptr<const ZVOAssetDownloadItem> item, int networkReachabilityMode);

        void main() override;

        void downloadDidFinishLoading(const ZVOAssetDownloadItem& item) override;
        void downloadDidFailWithError(const ZVOAssetDownloadItem& item, const URLError& error) override;
        void downloadDidCancel(const ZVOAssetDownloadItem& item) override;

        const ZVOAssetDownloadItem& downloadItem() const { return *mItem; }
        bool isDone() const { return mDone; }
        bool sendErrNotify() const { return mSendErrNotify; }
        void setSendErrNotify(bool send) { mSendErrNotify = send; }
        int networkReachabilityMode() const { return mMode; }

    private:
        std::shared_ptr<const ZVOAssetDownloadItem> mItem;
        std::atomic<bool> mDone{false};
        std::atomic<bool> mSendErrNotify{false};
        int mMode;
    };
}
