#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Core/PropertyList.h>
#include <VANTlib/ZVOAssetManagerDelegateProtocol.h>

namespace Kelvane
{
    class Message;
}

namespace VANT
{
    class ZVOAssetManager;
    struct ZVOAsset;
}

namespace Pondle
{
    class DownloadInstaller;
    class IAPAssetManager;
    class LevelOfWeekAssetManager;
    class ShellAlerts;
    class VoiceAssetManager;
    class VudadDemoAssetManager;

    /// The shell's downloads of content packs: it owns the main pack's catalogue and the managers of the other
    /// kinds, decides when the main catalogue is asked for (its due date and interrupted flag in the save
    /// database), queues the main downloads, hears every download's notifications, tells the kinds apart by
    /// their flags, counts bytes and downloads, tells the game through its download messages and hands what
    /// arrived to the installer. Main thread only; notifications from other threads are passed to it.
    class DownloadCoordinator : public VANT::ZVOAssetManagerDelegateProtocol
    {
    public:
        /// The main pack's server application name and catalogue file.
        static const char* const MAIN_APP_NAME;
        static const char* const MAIN_CATALOGUE_FILE;
        /// Seconds between two main catalogue checks.
        static constexpr std::int64_t CHECK_INTERVAL_SECONDS = 86400;

        /// The coordinator of `contentFolder` (the user's Library / "VANT"), showing its questions through
        /// `alerts`, installing through `installer` (neither owned) and reading the clock through `now`
        /// (seconds since 1970). Nothing is made before setUpMainManager.
        DownloadCoordinator(const std::string& contentFolder, ShellAlerts& alerts, DownloadInstaller& installer,
                            std::function<std::int64_t()> now);
        ~DownloadCoordinator() override;
        DownloadCoordinator(const DownloadCoordinator&) = delete;
        DownloadCoordinator& operator=(const DownloadCoordinator&) = delete;

        /// The game's download requests; true when the id is one of them, with `consumed` the answer.
        bool handleMessage(const Kelvane::Message& message, bool& consumed);

        /// The content folder, the main catalogue (restored when saved) and the notifications (message 1039).
        void setUpMainManager();
        /// Asks for the main catalogue when a check is due (message 1040).
        void checkMainCatalogue();
        /// Sends the main catalogue request when a network is there; MID_NotifyAssetCatalogCheckDone otherwise.
        void requestVANTAssetCatalog();
        void assetManagerServerListDidFinishLoading() override;
        void assetManagerServerListDidFailWithError(const VANT::URLError& error) override;
        /// Queues every main entry the server has newer or that is not installed.
        void downloadVANTAssets();
        /// Makes the weekly level's manager when missing and asks it for its catalogue.
        void requestLOTWVANTDownload();
        /// The network changed to `status`; `hasDetails` when the report said from what.
        void reachabilityStatusChanged(int status, bool hasDetails);
        /// Asks the player whether to fetch the main downloads in hand (over a megabyte).
        void presentDownloadAlert();
        void presentConnectionProblemAlert();

        /// Focus lost (`background` false) or to the background: the queues of the kinds that wait are held.
        void suspendQueues(bool background);
        /// Back: the held queues go on.
        void resumeQueues();
        /// To the background: the main catalogue is saved.
        void saveMainCatalogue();
        /// The end: the water-demo, voice-over and bonus-pack downloads stop.
        void stopOnTermination();

        // The state, for the bridge, the installer and tests.
        VANT::ZVOAssetManager* mainManager() const { return mMainManager.get(); }
        LevelOfWeekAssetManager* lotwAssetManager() const { return mLotw.get(); }
        IAPAssetManager* iapAssetManager() const { return mIap.get(); }
        VoiceAssetManager* voiceOverAssetManager() const { return mVoice.get(); }
        VudadDemoAssetManager* vudadDemoAssetManager() const { return mVudad.get(); }
        const std::string& contentFolder() const { return mContentFolder; }
        bool hasAssetsToDownload() const { return mHasAssetsToDownload; }
        int numBytesForDownload() const { return mNumBytesForDownload; }
        int totalBytesDownloaded() const { return mTotalBytesDownloaded; }
        bool successfullyQueriedVant() const { return mSuccessfullyQueriedVant; }
        bool currentlyQueryingVant() const { return mCurrentlyQueryingVant; }
        bool shouldRequestVANTCatalog() const { return mShouldRequestVANTCatalog; }
        /// The notification overlay's busy indicator, which the main downloads switch.
        bool isBusyIndicatorShown() const;
        int reachabilityStatus() const { return mReachabilityStatus; }
        bool initialReachabilityChecked() const { return mInitialReachabilityChecked; }
        /// Set on every loss of focus; the next Wi-Fi report lets the voice-over queue go on.
        bool deviceWasLocked = false;

        /// One download notification, as the main thread handles it: its name, the item's user info and the
        /// notification's own.
        void handleDownloadNotification(const std::string& name, const Kelvane::PropertyList& item,
                                        const Kelvane::PropertyList& details);

    private:
        enum Kind
        {
            KIND_MAIN,
            KIND_LOTW,
            KIND_IAP,
            KIND_VOICE,
            KIND_VUDAD,
            KIND_REWARD
        };

        Kind _kindOf(const Kelvane::PropertyList& item, const std::vector<Kind>& order) const;
        void _started(const Kelvane::PropertyList& item);
        void _progress(const Kelvane::PropertyList& item, const Kelvane::PropertyList& details);
        void _succeeded(const Kelvane::PropertyList& item);
        void _mainSucceeded(const Kelvane::PropertyList& item);
        void _failedOrCancelled(const Kelvane::PropertyList& item, const Kelvane::PropertyList& details, bool cancelled);
        void _mainEnded(bool cancelled);
        void _sendMainProgress(double fraction);
        void _setBusyIndicator(bool shown);
        void _setEvent(int event, std::int64_t value);
        bool _readEvent(int event, std::int64_t& value) const;
        void _downloadsMessage(int id);
        IAPAssetManager& _iap();
        VoiceAssetManager& _voice();
        VudadDemoAssetManager& _vudad();
        VANT::ZVOAsset* _mainEntryOf(const Kelvane::PropertyList& item) const;

        std::string mContentFolder;
        ShellAlerts& mAlerts;
        DownloadInstaller& mInstaller;
        std::function<std::int64_t()> mNow;
        std::unique_ptr<VANT::ZVOAssetManager> mMainManager;
        std::unique_ptr<LevelOfWeekAssetManager> mLotw;
        std::unique_ptr<IAPAssetManager> mIap;
        std::unique_ptr<VoiceAssetManager> mVoice;
        std::unique_ptr<VudadDemoAssetManager> mVudad;
        std::vector<std::uint64_t> mObservers;
        std::shared_ptr<int> mLifetime = std::make_shared<int>(0);

        bool mBuildAssetCatalog = true;
        bool mSuccessfullyQueriedVant = false;
        bool mCurrentlyQueryingVant = false;
        bool mShouldRequestVANTCatalog = false;
        bool mInitialReachabilityChecked = false;
        bool mHasAssetsToDownload = false;
        int mReachabilityStatus = 0;
        int mNumBytesForDownload = 0;
        int mTotalBytesDownloaded = 0;
        int mBytesDownloaded = 0;
        int mNumDownloads = 0;
        int mCurrentDownloadCount = 0;
        int mTotalNumDownloads = 0;
        int mReturnedDownloads = 0;
    };
}
