/*
 * Takes one asset from an empty partial file to installed content, reporting to the delegate and
 * to notification observers. startDownload prepares the file and gives it to the shared copier,
 * whose callbacks drive the rest: the response supplies the HTTP status, and completion checks the
 * file, renames it and has an archive unpacked on another thread. mDelegateLock is held through
 * these callbacks, the unpacking and the delegate step of a cancel, so they run one at a time. A
 * cancel sets the status and clears the delegate, and callbacks coming later return at once.
 */
#include <VANTlib/ZVOAssetDownloader.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include <Kelvane/Core/Logger.h>
#include <VANTlib/EasyURLCopy.h>
#include <VANTlib/MD5Text.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/NotificationCenter.h>
#include <VANTlib/SafeUnzip.h>
#include <VANTlib/ZVOAssetDownloadItem.h>
#include <VANTlib/ZVOAssetDownloaderNotifyProtocol.h>

namespace VANT
{
    const char* const DownloadStartedNotification = "DownloadStartedNotification";
    const char* const DownloadProgressUpdateNotification = "DownloadProgressUpdateNotification";
    const char* const DownloadSucceededNotification = "DownloadSucceededNotification";
    const char* const DownloadFailedNotification = "DownloadFailedNotification";
    const char* const DownloadCancelledNotification = "DownloadCancelledNotification";
    const char* const kZVOVantErrorDomain = "ZVO_VANT_Error";

    namespace
    {
        namespace fs = std::filesystem;
        using Kelvane::Logger;

        // These numbers reach observers under ErrorCodeKey; 666 covers both a partial file that
        // cannot be created and a failed rename.
        const long kCannotCreateDestination = 666;
        const long kWrongFileSize = 667;
        const long kHTTPFailure = 668;
        const long kWrongDigest = 669;
        const long kArchiveRefused = 670;
        // An archive may unpack to at most this much: a content pack is tens of megabytes.
        std::atomic<std::uint64_t> gMaxUnpackedBytes{1ull << 30};



        std::string lowered(std::string text)
        {
            // tolower needs a value in the range of unsigned char; a negative char, such as a byte
            // from 0x80 up where char is signed, would be undefined behaviour.
            for (char& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        }

        // Moves the unpacked tree `from` over `to`, entry by entry: folders that exist there already are
        // entered, everything else replaces what stands at its place.
        void mergeInto(const fs::path& from, const fs::path& to)
        {
            std::error_code error;
            for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error))
            {
                const fs::path target = to / it->path().filename();
                Logger::printf("VANT", Logger::DEBUG, "[ZVO Unzip Handler]: handling file %s\n", it->path().c_str());
                // Folder onto folder is merged, so files found in the installed tree alone
                // survive: an unpacked img/a.png replaces its counterpart and leaves an existing
                // img/b.png.
                if (fs::is_directory(target) && it->is_directory())
                {
                    mergeInto(it->path(), target);
                    continue;
                }
                std::error_code failure;
                // symlink_status looks at the link itself, so a link whose target is gone still
                // counts as present and is cleared.
                if (fs::exists(fs::symlink_status(target)))
                {
                    Logger::printf("VANT", Logger::DEBUG, "[libVANT]%s File %s Already Exists, removing.\n", __func__,
                                   target.c_str());
                    fs::remove_all(target, failure);
                }
                fs::rename(it->path(), target, failure);
                if (failure)
                    Logger::printf("VANT", Logger::ERROR, "[ZVO Unzip Handler] error moving file: %s\n to %s\n Error: %s\n",
                                   it->path().c_str(), target.c_str(), failure.message().c_str());
            }
        }
    }

    // The notification carries the item's bare address, so the item must live until the observers
    // are done with it. The error keys are absent when error is null.
    void postDownloadNotification(const char* name, const ZVOAssetDownloadItem& item, const URLError* error)
    {
        Notification notification;
        notification.name = name;
        notification.object = &item;
        if (error != nullptr)
        {
            notification.userInfo.setValueForKey("ErrorMsgKey", Kelvane::Property(error->description));
            notification.userInfo.setValueForKey("ErrorCodeKey", Kelvane::Property(static_cast<int>(error->code)));
            notification.userInfo.setValueForKey("ErrorDomainKey", Kelvane::Property(error->domain));
        }
        NotificationCenter::defaultCenter().post(notification);
    }

    ZVOAssetDownloader::ZVOAssetDownloader(std::shared_ptr<const ZVOAssetDownloadItem> item,
                                           ZVOAssetDownloaderNotifyProtocol* delegate)
        : mItem(std::move(item)), mDelegate(delegate)
    {
    }

    bool ZVOAssetDownloader::startDownload(URLError& error)
    {
        const std::string path = mItem->downloadPath();
        // A leftover from an earlier try is cleared first; ENOENT just means there was none.
        if (std::remove(path.c_str()) != 0 && errno != ENOENT)
        {
            mStatus = StatusFailed;
            error = URLError{kCocoaErrorDomain, errno, std::strerror(errno), {}};
            return false;
        }
        // Opening the file and closing it again finds an unwritable folder before a transfer is
        // begun.
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
        {
            mStatus = StatusFailed;
            error = URLError{kCocoaErrorDomain, kCannotCreateDestination, "Unable to create destination file for writing", {}};
            return false;
        }
        std::fclose(file);
        // shared_from_this needs the downloader to be owned by a shared_ptr already, which the
        // operation sees to with make_shared.
        EasyURLCopy::sharedCopier().startDownloading(mItem->sourceURL, path, shared_from_this(), HeaderFields(), true,
                                                     false, -1, mItem->largestBody());
        mStatus = StatusStarted;
        return true;
    }

    void ZVOAssetDownloader::cancelDownload()
    {
        EasyURLCopy::sharedCopier().cancelAllPendingDownloads();
        {
            // Waits for a callback or an unpacking in progress, since they hold the same lock. The
            // status changes before the delegate is told, and the pointer is cleared afterwards
            // because the delegate may go away once told.
            std::lock_guard<std::recursive_mutex> guard(mDelegateLock);
            mStatus = StatusCancelled;
            if (mDelegate)
                mDelegate->downloadDidCancel(*mItem);
            mDelegate = nullptr;
        }
        postDownloadNotification(DownloadCancelledNotification, *mItem);
    }

    void ZVOAssetDownloader::downloadForURLStartedWithResponse(const std::string& source, const std::string& destination,
                                                               const HTTPURLResponse& response, std::int64_t tag)
    {
        std::lock_guard<std::recursive_mutex> guard(mDelegateLock);
        if (mStatus == StatusCancelled)
            return;
        mStatus = StatusResponse;
        // Kept for _checkDownload, which judges the status once the body is complete.
        mHTTPStatus = response.statusCode;
        if (mDelegate)
            mDelegate->downloadDidReceiveResponse(*mItem, response);
        Logger::printf("VANT", Logger::DEBUG, "[libVANT]%s downloadForURL:%s toURL:%s hasStartedWithResponse:%ld tag:%d\n",
                       __func__, source.c_str(), destination.c_str(), response.statusCode, static_cast<int>(tag));
        postDownloadNotification(DownloadStartedNotification, *mItem);
        // Tested again: an observer of the notification may cancel from this thread, which the
        // recursive lock allows, and that clears mDelegate.
        if (mDelegate)
            mDelegate->downloadDidStart(*mItem);
    }

    void ZVOAssetDownloader::downloadForURLHasCompletedPercent(const std::string&, const std::string&, float fraction,
                                                               std::int64_t)
    {
        std::lock_guard<std::recursive_mutex> guard(mDelegateLock);
        if (mStatus == StatusCancelled)
            return;
        mPercentage = fraction;
        if (mDelegate)
            mDelegate->downloadDidCompletePercentage(*mItem, fraction);
        char text[32];
        // A fraction of 0.5 goes out as the text 0.500000.
        std::snprintf(text, sizeof(text), "%f", static_cast<double>(fraction));
        Notification notification;
        notification.name = DownloadProgressUpdateNotification;
        notification.object = mItem.get();
        notification.userInfo.setValueForKey("PercentKey", Kelvane::Property(std::string(text)));
        NotificationCenter::defaultCenter().post(notification);
    }

    void ZVOAssetDownloader::downloadForURLFailedWithError(const std::string&, const std::string&, const URLError& error,
                                                           std::int64_t)
    {
        std::lock_guard<std::recursive_mutex> guard(mDelegateLock);
        if (mStatus == StatusCancelled)
            return;
        _fail(error);
    }

    void ZVOAssetDownloader::downloadForURLCompleteWithObject(const std::string& source, const std::string& destination,
                                                              const std::vector<char>&, std::int64_t)
    {
        std::lock_guard<std::recursive_mutex> guard(mDelegateLock);
        if (mStatus == StatusCancelled)
            return;
        mStatus = StatusComplete;
        URLError error;
        // The order matters: _putInPlace is reached after the checks have passed, so a bad file
        // does not touch the destination.
        if (!_checkDownload(error) || !_putInPlace(error))
        {
            _fail(error);
            return;
        }
        if (!mItem->isArchive)
        {
            _finish();
            return;
        }
        Logger::printf("VANT", Logger::DEBUG, "[libVANT]%s Unzipping archive: downloadForURL:%s toURL:%s\n", __func__,
                       source.c_str(), destination.c_str());
        // The captured pointer keeps the downloader alive until the thread ends. The thread first
        // waits for this callback to release the lock, then holds it while unpacking, so a cancel
        // arriving in that time waits too.
        std::shared_ptr<ZVOAssetDownloader> self = shared_from_this();
        std::thread([self] {
            std::lock_guard<std::recursive_mutex> guard(self->mDelegateLock);
            URLError unzipError;
            if (self->unzipTheFile(pathOfFileURL(self->mItem->destinationURL), unzipError))
                self->_finish();
            else
            {
                // A pack that did not unpack is not installed: report it, never as a success.
                self->mStatus = StatusFailed;
                // _fail is not used here: the partial file has already been renamed away, and this
                // notification is posted from the main thread.
                if (self->mDelegate)
                    self->mDelegate->downloadDidFailWithError(*self->mItem, unzipError);
                std::shared_ptr<const ZVOAssetDownloadItem> item = self->mItem;
                MainThreadQueue::shared().post(
                    [item, unzipError] { postDownloadNotification(DownloadFailedNotification, *item, &unzipError); });
            }
        }).detach();
    }

    // The checks run from cheap to costly, and the first that fails sets the error. With 5000
    // bytes listed, a 404 page of 300 bytes is answered with 667 by the size check; with no size
    // listed, the same page gives 668.
    bool ZVOAssetDownloader::_checkDownload(URLError& error) const
    {
        const std::string path = mItem->downloadPath();
        // The transfer itself stops a body longer than the listed size (largestBody); what is left to catch here
        // is one that ended short of it, cut off or another file than the one listed.
        if (mItem->checkFileSize && mItem->expectedFileSize != 0)
        {
            std::error_code failure;
            const std::uintmax_t size = fs::file_size(path, failure);
            // An unreadable file counts as 0 bytes, which cannot match, because the expected size
            // is not 0 here.
            const std::uint64_t actual = failure ? 0 : static_cast<std::uint64_t>(size);
            if (actual != mItem->expectedFileSize)
            {
                error = URLError{kZVOVantErrorDomain, kWrongFileSize, "the file is not the size expected",
                                 {{"ExpectedFileSize", std::to_string(mItem->expectedFileSize)},
                                  {"ActualFileSize", std::to_string(actual)}}};
                return false;
            }
        }
        // mHTTPStatus starts at 0, so a completion without a recorded response is refused too.
        if (mHTTPStatus < 200 || mHTTPStatus > 299)
        {
            error = URLError{kZVOVantErrorDomain, kHTTPFailure, "HTTP status " + std::to_string(mHTTPStatus), {}};
            return false;
        }
        // An empty digest skips the check. Just the catalogue's side is lowered, so the comparison
        // relies on FileAsSHA256 giving lower-case hex.
        if (!mItem->expectedSHA256.empty() && FileAsSHA256(path) != lowered(mItem->expectedSHA256))
        {
            error = URLError{kZVOVantErrorDomain, kWrongDigest, "the file's SHA-256 is not the one expected", {}};
            return false;
        }
        return true;
    }

    bool ZVOAssetDownloader::_putInPlace(URLError& error) const
    {
        // rename replaces the old file in one step, so a reader finds the old or the new one, not
        // half of it. It needs both names on one file system, which holds while the partial file
        // lies beside the destination.
        if (std::rename(mItem->downloadPath().c_str(), pathOfFileURL(mItem->destinationURL).c_str()) == 0)
            return true;
        error = URLError{kCocoaErrorDomain, kCannotCreateDestination,
                         std::string("the download could not be put in place: ") + std::strerror(errno), {}};
        return false;
    }

    void ZVOAssetDownloader::_fail(const URLError& error)
    {
        // A download that failed is of no use to anyone: nothing of it stays behind, and what it was to
        // replace stays as it was.
        std::remove(mItem->downloadPath().c_str());
        mStatus = StatusFailed;
        postDownloadNotification(DownloadFailedNotification, *mItem, &error);
        Logger::printf("VANT", Logger::ERROR, "[libVANT]%s downloadForURL:%s toURL:%s failedWithError:%s tag:-1\n", __func__,
                       mItem->sourceURL.c_str(), mItem->destinationURL.c_str(), error.description.c_str());
        // The delegate comes last: its call lets the operation's wait end. The pointer is tested
        // after the post, as an observer may have cancelled meanwhile.
        if (mDelegate)
            mDelegate->downloadDidFailWithError(*mItem, error);
    }

    // Leaves mStatus at StatusComplete. The delegate is told on the current thread, the observers
    // later on the main one, when the downloader may be gone; hence the item pointer held by the
    // lambda.
    void ZVOAssetDownloader::_finish()
    {
        if (mDelegate)
            mDelegate->downloadDidFinishLoading(*mItem);
        std::shared_ptr<const ZVOAssetDownloadItem> item = mItem;
        MainThreadQueue::shared().post([item] { postDownloadNotification(DownloadSucceededNotification, *item); });
    }

    // Shared by the downloads of the whole process; atomic because the unpacking threads read it.
    void ZVOAssetDownloader::setMaxUnpackedBytes(std::uint64_t bytes)
    {
        gMaxUnpackedBytes = bytes;
    }

    bool ZVOAssetDownloader::unzipTheFile(const std::string& path, URLError& error)
    {
        const fs::path archive(path);
        // The test is exact: pack.ZIP is refused as well as pack.dat, and the file is left alone.
        if (archive.extension() != ".zip")
        {
            error = URLError{"ZVDownloadManagerFileNotZip", kArchiveRefused,
                             "Attempted to unzip file of type \"" + archive.extension().string() + "\".", {}};
            return false;
        }
        // For /data/pack.zip the temporary folder is /data/pack_TMP, and the target is /data/pack
        // with a subdirectory or /data without one. Lying beside the target, its entries can be
        // moved by rename.
        const fs::path base = fs::path(path).replace_extension();
        const fs::path temporary = base.string() + "_TMP";
        const fs::path target = mItem->doExtractToSubdirectory ? base : archive.parent_path();
        std::error_code ignored;
        fs::remove_all(temporary, ignored);
        std::string failure;
        // Nothing has been merged yet, so a refused archive leaves the installed content as it
        // was; the archive and what came out of it are dropped.
        if (!unpackArchive(path, temporary.string(), gMaxUnpackedBytes, failure))
        {
            fs::remove_all(temporary, ignored);
            fs::remove(archive, ignored);
            error = URLError{kZVOVantErrorDomain, kArchiveRefused, "the archive was not unpacked: " + failure, {}};
            return false;
        }
        // A rename cannot replace a folder that has content, so an existing target is merged entry
        // by entry. Without a subdirectory the target is the parent folder, which exists already.
        if (!mItem->doExtractToSubdirectory || fs::exists(target))
        {
            mergeInto(temporary, target);
            // Folders that were merged rather than moved are still there, emptied.
            fs::remove_all(temporary, ignored);
        }
        else
        {
            std::error_code failed;
            fs::rename(temporary, target, failed);
            if (failed)
                Logger::printf("VANT", Logger::ERROR, "[ZVO Unzip Handler] Error moving file %s to %s, err=%s\n",
                               temporary.c_str(), target.c_str(), failed.message().c_str());
        }
        Logger::printf("VANT", Logger::DEBUG, "[libVANT]%s Unzip %s successful, removing zip file\n", __func__, path.c_str());
        fs::remove(archive, ignored);
        return true;
    }
}
