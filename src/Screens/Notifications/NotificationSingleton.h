#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Utilities/MessageReceiver.h>

namespace Kelvane
{
    class Callback;
    class Texture;
    class Widget_Label;
    class Widget_ProgressBar;
}

namespace Pondle
{
    class Notification;

    /// The one overlay over every screen, installed at boot as the screen manager's post-update, post-draw and
    /// first-touch callbacks and as the achievement manager's notification callback. It shows one banner at a
    /// time from a priority queue, the subtitle bar of voice lines in the speaker's colour, the voice-over
    /// download message and a spinning busy indicator while content downloads, and it drives the voice lines
    /// each frame. One instance, made on first use and kept until destroyInstance; main thread only.
    class NotificationSingleton : public Kelvane::WidgetManagerEventHandler, public Kelvane::MessageReceiver
    {
    public:
        /// One waiting banner.
        struct NotificationData
        {
            std::string text;
            float duration;    ///< clock units of the banner; negative = until told to leave
            int priority;      ///< the smaller number is served first and interrupts a larger one
            std::string kind;
            Kelvane::Vector2 position; ///< pixels
            unsigned long sequence = 0; ///< arrival order: equal priorities are served first come, first served
        };

        /// Serving order of the queue, the order the interrupt rule uses: the smaller priority number first,
        /// then the earlier arrival.
        struct NotificationCompare
        {
            bool operator()(const NotificationData& a, const NotificationData& b) const
            {
                return a.priority != b.priority ? a.priority < b.priority : a.sequence < b.sequence;
            }
        };

        /// The priority that stands for "no current banner".
        static constexpr int NO_PRIORITY = 100000000;
        /// The shortest time a subtitle stays, seconds.
        static constexpr float MIN_SUBTITLE_TIME = 1.5f;
        /// A subtitle lasts this share of its sound.
        static constexpr float SUBTITLE_LENGTH_FACTOR = 0.95f;

        /// The overlay, made on first use with the screen size of that moment.
        static NotificationSingleton* getInstancePtr();
        /// Deletes the overlay, which stops listening and, when installed, leaves the screen manager's and the
        /// achievement manager's callbacks empty; the next getInstancePtr makes a new one.
        static void destroyInstance();

        /// Installs the overlay as the screen manager's post-update, post-draw and first-touch callbacks and as
        /// the achievement manager's notification callback.
        void install();
        /// Clears the banners, then registers the boot's kinds "standard", "lotw_assets" and "results" with their
        /// layouts, behaviours and speeds.
        void registerBootKinds();
        /// Registers (and takes ownership of) `banner` under `kind`; false, nothing stored, when the kind exists.
        bool addNotification(const std::string& kind, Notification* banner);
        /// Deletes every banner, forgets the current one and empties the queue.
        void clearNotifications();
        /// Queues a banner; a strictly smaller priority than the current one's makes the current leave at once
        /// and wait in the queue to be shown again. `relativePosition` is in fractions of the screen.
        void notify(const std::string& text, const std::string& kind, float duration, int priority,
                    Kelvane::Vector2 relativePosition);
        /// Post-update callback; `params` points to dt (float seconds).
        void update(void* params);
        /// Post-draw callback; `params` is not read.
        void draw(void* params);
        /// First-touch callback (a Kelvane::ScreenManager::TouchResponderParameters*); a press on the banner is
        /// consumed.
        void touchFirstResponder(void* params);
        /// The achievement manager's callback (a Kelvane::AchievementManager::AchievementNotificationParameters*).
        void notifyAchievement(void* params);
        /// Installs subtitleCallback as the sound manager's subtitle callback.
        void registerForSubtitles();
        /// The sound manager's subtitle report (a Kelvane::SoundManager::SubtitlePlayedParameters*).
        void subtitleCallback(void* params);
        /// Shows `text` for at least `seconds` (never below 1.5) in `colour`; nothing while subtitles are off
        /// or a banner is current.
        void showSubtitle(const std::string& text, float seconds, const Kelvane::Color& colour);
        /// Fades the subtitle bar out within a tenth of a second.
        void hideSubtitle();
        /// Loads the busy indicator's texture.
        void setBusyTexture(const std::string& file);
        /// Reloads the fonts of every banner and of the voice-over message (after a language change).
        void reloadFont();
        /// Takes the current screen size for the subtitles and rebuilds every banner's widgets.
        void reloadWidgets();
        /// Download availability, the subtitle bar's bottom inset, the voice-over download text.
        bool messageRx(const Kelvane::Message& message) override;

        /// A voice-over download started: the message names the language and shows with an empty bar.
        void showVODownloadProgress();
        /// The voice-over download's progress, 0 to 1; at exactly 1 the message says it succeeded.
        void notifyVODownloadProgress(float fraction);
        /// The voice-over pack is installed: the success text, shown one more second.
        void notifyVODownloadSucceeded();
        /// The voice-over download failed or was cancelled: the failure text, shown one more second.
        void notifyVODownloadFailed();
        /// The factor the voice-over message's lines are wrapped with in `language`: the long-worded languages
        /// wrap wider, the ideographic ones narrower.
        static float voWrapScale(int language);

        /// The colour of a speaker's subtitles; white for one not listed.
        Kelvane::Color speakerColor(const std::string& speaker) const;
        /// The registered banner of `kind`; null when none.
        Notification* getNotification(const std::string& kind) const;
        Notification* getCurrent() const { return mCurrent; }
        const std::string& getCurrentKind() const { return mCurrentKind; }
        std::size_t getPendingCount() const { return mPending.size(); }
        float getSubtitleClock() const { return mSubtitleClock; }
        Kelvane::Widget_Label* getSubtitleLabel() const { return mSubtitleLabel; }
        Kelvane::Widget_Label* getVOLabel() const { return mVOLabel; }
        Kelvane::Widget_ProgressBar* getVOProgressBar() const { return mVOProgressBar; }
        const Kelvane::Vector2& getBusyPosition() const { return mBusyPosition; }
        const std::string& getLOTWSizeText() const { return mLOTWSizeText; }

        /// Set while no subtitle shows; the gameplay screen and the shell write it directly.
        bool mSubtitleFinished = false;
        /// The busy indicator spins while on; the download handlers write both directly.
        bool mBusyOn = false;
        float mBusyClock = 1.0f;
        /// The voice-over download message; written by the voice-over download operations.
        bool mVODownloading = false;
        float mVOClock = 1.0f;
        float mVOProgress = 0.0f;

    private:
        NotificationSingleton();
        ~NotificationSingleton() override;
        NotificationSingleton(const NotificationSingleton&) = delete;
        NotificationSingleton& operator=(const NotificationSingleton&) = delete;

        void _forgetCurrent();
        void _startNext();
        void _updateBusyIndicator(float dt);
        void _updateVOMessage();
        void _setVOText(const std::string& textKey);
        std::string _voDownloadingText() const;
        void _updateSubtitle(float dt);
        void _buildSubtitleUI();
        void _buildVODownloadUI();
        void _placeSubtitle(const std::string& text);
        void _resetCheckDateWhilePlaying() const;
        bool _gameIsStacked() const;

        bool _isPending(const std::string& kind) const;

        bool mInstalled = false; ///< install() has handed out the screen and achievement callbacks
        Kelvane::SharedPtr<Kelvane::Callback> mSubtitleHook; ///< what registerForSubtitles gave the sound manager
        std::multiset<NotificationData, NotificationCompare> mPending;
        unsigned long mArrivals = 0;
        std::map<std::string, Notification*> mKinds;
        Notification* mCurrent = nullptr;
        NotificationData mCurrentData{};
        std::string mCurrentKind;
        int mCurrentPriority = NO_PRIORITY;
        Kelvane::Vector2 mCurrentPosition;
        std::string mLOTWSizeText;
        std::string mIAPSizeText;
        Kelvane::SpriteBatch mSpriteBatch;

        Kelvane::SharedPtr<Kelvane::Texture> mBusyTexture;
        Kelvane::Vector2 mBusyShownPosition;
        Kelvane::Vector2 mBusyHiddenPosition;
        Kelvane::Vector2 mBusyPosition;
        Kelvane::Vector2 mBusySize;
        float mBusyAngle = 0.0f;

        Kelvane::WidgetManager* mSubtitleManager;
        Kelvane::Widget_Label* mSubtitleLabel = nullptr;
        float mSubtitleClock = 0.0f;
        Kelvane::Color mSpeakerColor;
        float mBackgroundAlpha = 0.0f;
        float mTextAlpha = 0.0f;
        float mSubtitleTextScale = 0.4f;

        Kelvane::WidgetManager* mVOManager;
        Kelvane::Widget_Label* mVOLabel = nullptr;
        Kelvane::Widget_ProgressBar* mVOProgressBar = nullptr;

        int mBottomInset = 0;
        std::map<std::string, Kelvane::Color> mSpeakerColors;
    };
}
