/*
 * Runs one download on the queue's worker thread and waits there until a callback reports how it
 * ended. main hands the operation itself to the downloader as delegate, then sleeps in a loop
 * until a finish, a failure or a cancel sets mDone. Since the downloader holds a plain pointer to
 * the operation, main has to stay until one of those has come. mSendErrNotify tells whether a
 * failure is still to be posted here.
 */
#include <VANTlib/ZVOAssetDownloadOperation.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <Kelvane/Core/Logger.h>
#include <VANTlib/ZVOAssetDownloadItem.h>
#include <VANTlib/ZVOAssetDownloader.h>
#include <VANTlib/ZVONetworkReachability.h>

namespace VANT
{
    namespace
    {
        using Kelvane::Logger;
        const long kNetworkNotReachable = 400;
        const auto kPollInterval = std::chrono::milliseconds(50);

    }

    ZVOAssetDownloadOperation::ZVOAssetDownloadOperation(std::shared_ptr<const ZVOAssetDownloadItem> item,
                                                         int networkReachabilityMode)
        : mItem(std::move(item)), mMode(networkReachabilityMode)
    {
    }

    void ZVOAssetDownloadOperation::main()
    {
        mDone = false;
        auto downloader = std::make_shared<ZVOAssetDownloader>(mItem, this);
        if (!ZVONetworkReachability::isNetworkReachable(mMode))
        {
            Logger::printf("VANT", Logger::ERROR, "[libVANT]%s Network not reachable for mode %i\n", __func__, mMode);
            // The downloader posts nothing for failures found before the transfer begins, so this
            // side does. The flag has to be set before the call that reads it; that call also sets
            // mDone, so the loop below is skipped.
            mSendErrNotify = true;
            downloadDidFailWithError(*mItem, URLError{kCocoaErrorDomain, kNetworkNotReachable, "Network not reachable", {}});
        }
        else
        {
            URLError error;
            if (!downloader->startDownload(error))
            {
                Logger::printf("VANT", Logger::ERROR, "[libVANT]%s Error starting download\n", __func__);
                mSendErrNotify = true;
                downloadDidFailWithError(*mItem, error);
            }
        }
        bool cancelPassedOn = false;
        while (!mDone)
        {
            // cancelDownload calls downloadDidCancel before it returns, which sets mDone; the flag
            // keeps a further pass from cancelling the shared copier's transfers again.
            if (isCancelled() && !cancelPassedOn)
            {
                Logger::printf("VANT", Logger::DEBUG, "[libVANT]%s Cancellation received, notifying downloader\n", __func__);
                cancelPassedOn = true;
                downloader->cancelDownload();
            }
            std::this_thread::sleep_for(kPollInterval);
        }
    }

    void ZVOAssetDownloadOperation::downloadDidFinishLoading(const ZVOAssetDownloadItem&)
    {
        mDone = true;
    }

    void ZVOAssetDownloadOperation::downloadDidFailWithError(const ZVOAssetDownloadItem& item, const URLError& error)
    {
        // Failures the downloader found it has posted itself.
        if (mSendErrNotify)
            postDownloadNotification(DownloadFailedNotification, item, &error);
        Logger::printf("VANT", Logger::ERROR, "[libVANT]%s Download did fail with error: %s\n", __func__,
                       error.description.c_str());
        // Set last, because main may return as soon as it sees this.
        mDone = true;
    }

    void ZVOAssetDownloadOperation::downloadDidCancel(const ZVOAssetDownloadItem& item)
    {
        Logger::printf("VANT", Logger::DEBUG, "[libVANT]%s Cancel complete\n", __func__);
        const std::string path = item.downloadPath();
        Logger::printf("VANT", Logger::DEBUG, "[libVANT]%s Download cancelled, removing %s\n", __func__, path.c_str());
        // The partial file at downloadPath goes, not the destination, so a copy installed earlier
        // stays.
        std::remove(path.c_str());
        mDone = true;
    }
}
