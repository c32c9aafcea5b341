#pragma once

#include <VANTlib/URLTypes.h>

namespace VANT
{
    struct ZVOAssetDownloadItem;

    /// What a downloader tells its delegate; every callback is optional.
    class ZVOAssetDownloaderNotifyProtocol
    {
    public:
        virtual ~ZVOAssetDownloaderNotifyProtocol() = default;
        virtual void downloadDidStart(const ZVOAssetDownloadItem& /*item*/) {}
        virtual void downloadDidFinishLoading(const ZVOAssetDownloadItem& /*item*/) {}
        virtual void downloadDidFailWithError(const ZVOAssetDownloadItem& /*item*/, const URLError& /*error*/) {}
        virtual void downloadDidCancel(const ZVOAssetDownloadItem& /*item*/) {}
        virtual void downloadDidCompletePercentage(const ZVOAssetDownloadItem& /*item*/, float /*fraction*/) {}
        virtual void downloadDidReceiveResponse(const ZVOAssetDownloadItem& /*item*/, const HTTPURLResponse& /*r*/) {}
    };
}
