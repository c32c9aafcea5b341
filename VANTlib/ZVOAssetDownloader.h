#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include <VANTlib/EasyURLCopyNotifyProtocol.h>

namespace VANT
{
    struct ZVOAssetDownloadItem;
    class ZVOAssetDownloaderNotifyProtocol;

    /// Names of the download notifications; the object of each is the download's item.
    extern const char* const DownloadStartedNotification;
    extern const char* const DownloadProgressUpdateNotification; ///< "PercentKey": the fraction as "%f" text
    extern const char* const DownloadSucceededNotification;
    extern const char* const DownloadFailedNotification;         ///< "ErrorMsgKey", "ErrorCodeKey", "ErrorDomainKey"
    extern const char* const DownloadCancelledNotification;
    /// The pipeline's own error domain.
    extern const char* const kZVOVantErrorDomain;

    /// One asset download: has the shared URL copier write the body into a file beside the destination,
    /// stopping it once it passes the expected size, checks the HTTP status, the size and (when the catalogue
    /// gives one) the SHA-256, only then renames it over the destination, unpacks archives into place on a
    /// thread of its own and posts the download notifications.
    class ZVOAssetDownloader : public EasyURLCopyNotifyProtocol, public std::enable_shared_from_this<ZVOAssetDownloader>
    {
    public:
        enum Status
        {
            StatusStarted = 0,
            StatusResponse = 1,
            StatusComplete = 2,
            StatusCancelled = 5,
            StatusFailed = 6
        };

        /// `delegate` is not owned and must outlive the download.
        ZVOAssetDownloader(std::shared_ptr<const ZVOAssetDownloadItem> item, ZVOAssetDownloaderNotifyProtocol* delegate);

        /// Hands the transfer to the shared copier; false, with `error`, when the destination cannot be made.
        bool startDownload(URLError& error);
        /// Cancels every transfer of the shared copier, then tells the delegate and posts the cancel.
        void cancelDownload();
        /// Unpacks the archive at `path` into place; false, with `error`, when it was refused or failed.
        bool unzipTheFile(const std::string& path, URLError& error);

        void downloadForURLCompleteWithObject(const std::string& source, const std::string& destination,
                                              const std::vector<char>& object, std::int64_t tag) override;
        void downloadForURLFailedWithError(const std::string& source, const std::string& destination,
                                           const URLError& error, std::int64_t tag) override;
        void downloadForURLHasCompletedPercent(const std::string& source, const std::string& destination, float fraction,
                                               std::int64_t tag) override;
        void downloadForURLStartedWithResponse(const std::string& source, const std::string& destination,
                                               const HTTPURLResponse& response, std::int64_t tag) override;

        /// The most an archive may unpack to (a setting; 1 GiB unless set).
        static void setMaxUnpackedBytes(std::uint64_t bytes);

        int currentStatus() const { return mStatus; }
        float percentageDownloaded() const { return mPercentage; }
        const ZVOAssetDownloadItem& item() const { return *mItem; }

    private:
        void _fail(const URLError& error);
        void _finish();
        bool _checkDownload(URLError& error) const;
        /// Renames the checked download over the destination.
        bool _putInPlace(URLError& error) const;

        std::shared_ptr<const ZVOAssetDownloadItem> mItem;
        // Guards the delegate: after a cancel the delegate may be gone, and late callbacks must not reach it.
        std::recursive_mutex mDelegateLock;
        ZVOAssetDownloaderNotifyProtocol* mDelegate;
        std::atomic<int> mStatus{StatusStarted};
        float mPercentage = 0.0f;
        long mHTTPStatus = 0;
    };

    /// Posts a download notification for `item`, with the error's facts when one is given.
    void postDownloadNotification(const char* name, const ZVOAssetDownloadItem& item, const URLError* error = nullptr);
}
