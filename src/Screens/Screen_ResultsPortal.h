#pragma once

#include <string>
#include <utility>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Graphics/KeptPicture.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Interactive/GoalScreens.h>
#include <Pondle/Screens/RWScreen.h>

namespace Kelvane
{
    class ActionConcurrent;
    class Callback;
    class Curve;
    class RenderTexture2D;
    class SoundEffectInstance;
    class Widget_Animation;
}

namespace Pondle
{
    class FloatingPortal;
    class Screen_Game;
    class StarSeed;

    /// The level results screen (id 531). Over a level it sits above the gameplay screen the whole time: it draws
    /// its character and widget layers 0 to 99 into a render texture that its floating portal shows over the
    /// level, takes no touches while the level is played, and at the end reveals stars, score rows, the total,
    /// the score message and the notification line, then offers next, replay, levels, home and collection.
    /// For bonus and level-of-the-week levels it stands alone and shows its results as soon as its layout is
    /// loaded. Notable results are queued for the social network and published through the platform's
    /// answers. Main thread, except loadPropertyList and enter when entered on the loading thread.
    class Screen_ResultsPortal : public RWScreen, public Kelvane::MessageReceiver, public ResultsMeter
    {
    public:
        // Widget ids of the results layouts.
        enum WidgetIds
        {
            W_TAP_AREA = 1,
            W_BONUS_PICTURE = 10,
            W_CHARACTER_PLACE = 90,
            W_SCORE_PANEL = 100,
            W_STAR_FIRST = 120,
            W_LABEL_TIME = 150,
            W_LABEL_STARS = 151,
            W_LABEL_OVERFLOW = 152,
            W_LABEL_TOTAL = 153,
            W_LABEL_EXTRA = 154,
            W_SCORE_MESSAGE = 160,
            W_NOTIFICATION = 170,
            W_SHARE = 175,
            W_SHARE_CAPTION = 180,
            W_SHARE_LABEL = 181,
            W_ICON_TIME = 182,
            W_ICON_STARS = 183,
            W_ICON_OVERFLOW = 184,
            W_ICON_OVERFLOW_TARBO = 185,
            W_BURST = 186,
            W_REPLAY = 200,
            W_LEVELS = 201,
            W_COLLECTION = 202,
            W_NEXT = 203,
            W_HOME = 204,
            W_MAIN_MENU = 206,
            W_COLLECTIBLE_PICTURE = 310,
            W_COLLECTIBLE_HOLDERS = 311,
            W_TIME_USED = 1001,
            W_MARKER_ONE_STAR = 1002,
            W_MARKER_TWO_STARS = 1003,
            W_MARKER_THREE_STARS = 1004,
            W_TIME_NEEDED = 1005,
            W_CHARACTER = 1006,
            W_REWIND = 1500,
            W_CHARACTER_TAP = 1501,
            W_LINK = 1600,
            W_LINK_PICTURE = 1601
        };

        // Timeline tracks.
        enum Tracks
        {
            TRACK_PORTAL = 1,
            TRACK_CHARACTER = 2,
            TRACK_PROGRESSION = 3,
            TRACK_LOTW = 4,
            TRACK_SCORE = 5,
            TRACK_AMBIENT = 6,
            TRACK_COUNT = 7
        };

        // Dialogue ids.
        static constexpr int DIALOGUE_POST_PROMPT = 19;
        static constexpr int DIALOGUE_NETWORK_ERROR = 6;

        static constexpr const char* POP_CURVE = "/Pondle/Curves/zero_to_one_with_bounce.xml";
        static constexpr const char* BOB_CURVE = "/Pondle/Curves/test_curve_1.xml";
        /// The bob phase of each score row, and of the star seeds.
        static const float ROW_PHASES[4];

        Screen_ResultsPortal();
        ~Screen_ResultsPortal() override;

        // ---- the screen ----
        void beginAsyncEnter(Kelvane::PropertyList& properties) override;
        void enter() override;
        void exit() override;
        void recreateGraphicsContext() override;
        void regainedTop() override;
        void update(float dt, bool isTop) override;
        void draw(int layer) override;
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        void touchDown(int id, Kelvane::Vector2 position) override;
        void touchMoved(int id, Kelvane::Vector2 position, Kelvane::Vector2 previousPosition) override;
        void touchUp(int id, Kelvane::Vector2 position) override;
        void accelerometerChanged(float, float, float) override {}
        /// Whether the widgets take touches (not while a level is played).
        bool consumesInput() override;
        bool shouldLoadAsync() override;
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override;
        /// True only for the messages it fully handles (its dialogue answers and connection tests).
        bool messageRx(const Kelvane::Message& message) override;
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        // ---- what the gameplay screen, the portal and the goal doors call ----
        /// The portal (owned by this screen).
        Kelvane::SharedPtr<FloatingPortal> getPortal() const;
        /// Shows `results` (a level-results property list, copied).
        void updateUI(const Kelvane::PropertyList& results);
        /// A won level's results are on their way: a score asked for before they arrive waits for them.
        void expectResults();
        void showPortal(void* unused);
        /// Passes the portal's position (screen fractions) to the gameplay screen's portal button.
        void setPortalPositionForGame(Kelvane::Vector2 position);
        void setAnimationsForPortal();
        void setAnimationsForResults();
        void startSkeletonTapAnimation();
        /// Empties the timeline and puts the character back to its idle animation (a retry).
        void clearFlowTrack();
        void gotCollectibleAfterLevelComplete(std::string id);
        void resetAfterLevelSkip();
        /// The goal door's drops and its end of the level, forwarded to the portal.
        void addFluidToMeter(bool drop) override;
        void gameEnded(int endState) override;

        // ---- flow callbacks, put on the timeline by the portal ----
        void _onDisableWidgetMgr(void* unused = nullptr);
        void _onEnableWidgetMgr(void* unused = nullptr);
        void disableRewindButton(void* unused = nullptr);
        void enableRewindButton(void* unused = nullptr);
        void pauseGame(void* unused = nullptr);
        void unloadLevel(void* unused = nullptr);
        void _onSendGagStartAnalytics(void* unused = nullptr);
        void _onSendGagEndAnalytics(void* unused = nullptr);
        void _doPostGagSoundTasks(void* unused = nullptr);
        void _showScoreUI(void* unused = nullptr);
        void _onPlayable(void* unused = nullptr);
        void _onProgressToNextLevel(void* unused = nullptr);
        void _onProgressToReplayLevel(void* unused = nullptr);
        void _onProgressToFailedReplayLevel(void* unused = nullptr);
        void _onProgressToGame(void* unused = nullptr);

        // ---- score and stars ----
        void _updateWidgetsWithLoadedProperties(const Kelvane::PropertyList& results);
        void _resetUI();
        void _setupScoreUI();
        void _startScoreBonus();
        void _onShowNextStar(void* unused = nullptr);
        /// "StarIndex" and "Color" of a Kelvane::PropertyList*.
        void _setStarColor(void* properties);
        void _onShowFinalScore(void* unused = nullptr);
        void _onShowScoreMessage(void* unused = nullptr);
        void _onShowTimeRequirementLabel(void* unused = nullptr);
        void _updateNotifications(float dt);
        void _drawClock();
        /// "0:07", "1:15", "1:00:05" (" : " between the parts in the French PAL language).
        static std::string _getTime(int seconds);
        /// Stars a bonus level earns for `used` seconds against `required`.
        static int bonusStars(int used, int required);

        // ---- navigation ----
        void _replayPressed();
        void _nextPressed();
        void _levelsPressed();
        void _homePressed();
        void _rewindPressed();
        void _animationPressed();
        void _collectionPressed();
        void _linkPressed();
        void _playMusic();

        // ---- social publishing ----
        void _publishLevelResultsToFacebook();
        bool _findPendingFacebookPost(Kelvane::PropertyList post);
        void _publishNextFacebookAction();
        void _doFacebookLogin();

        // ---- loading ----
        void _onFinishedLoadingWidgets(void* result);
        void _ambientLoopLoaded(void* parameters);
        void _curveLoadCallback(void* parameters);
        void createRenderableTextures();
        /// The scene (the character and widget layers 0 to 99) through the sprite batch, in the projection of
        /// the render texture's picture, into whatever target is bound.
        void _queueScene();

        /// The layout of the form the properties choose.
        std::string layoutPath() const;

        bool mActive;
        float mStars;
        int mBonusTime;
        int mStarsShown;
        int mStarScore;
        int mTimeScore;
        int mOverflowScore;
        int mTotalScore;
        int mClockValue;
        int mOverflowDropCount;
        bool mIsHighScore;
        bool mAllMaxed;
        std::string mPendingCollectibleID;
        int mTimeUsed;
        int mTimeRequired;
        bool mIsLOTWResults;
        bool mIsBonus;
        Kelvane::Widget* mTimeRequirementMarker;
        Kelvane::Widget* mTimeRequirementLabel;
        std::string mLocationTag;
        Kelvane::PropertyList mStoredProperties;
        std::vector<std::string> mNotificationLines;
        int mNotificationIndex;
        float mNotificationTimer;
        Kelvane::Color mNotificationBaseColor;
        bool mKeepLastNotification;
        bool mIsFirstCollectible;
        bool mIsFirstTristar;
        std::vector<Kelvane::PropertyList> mPendingPosts;
        bool mForceLogin;
        bool mMayRequestPermissions;
        bool mPublishAfterPermission;
        bool mAwaitingConnection;
        bool mAskPermissionsNextUpdate;
        bool mDrawEnabled;
        Kelvane::SharedPtr<Kelvane::RenderTexture2D> mRenderTexture;
        /// What the render texture holds: the scene is drawn into it again only when it has changed.
        Kelvane::KeptPicture mScenePicture;
        Kelvane::SharedPtr<FloatingPortal> mPortal;
        StarSeed* mStarSeeds[3];
        std::vector<Kelvane::Vector2> mStarSpriteSizes;
        Kelvane::SharedPtr<Kelvane::Widget_Animation> mResultsAnimation;
        bool mGagTimingOn;
        float mGagElapsed;
        bool mGagOver;
        bool mScoreShown;
        Kelvane::SharedPtr<Kelvane::Curve> mPopCurve;
        Kelvane::SharedPtr<Kelvane::Curve> mBobCurve;
        float mBobPhase;
        std::vector<std::pair<Kelvane::Widget*, Kelvane::Vector2>> mBobbingWidgets;
        float mClockRotationTime;
        Kelvane::SharedPtr<Kelvane::SoundEffectInstance> mAmbientLoop;
        bool mLinkPending;
        std::string mLinkURL;
        /// A won level's results are on their way (the score snapshot has not arrived yet).
        bool mAwaitingResults;
        /// The score was asked for while the results were on their way: it shows when they arrive.
        bool mScoreRequestedEarly;

        Kelvane::Widget* _widget(int id) const;
        void _show(int id, bool visible);
        void _setText(int id, const std::string& text);

    protected:
        /// The gameplay screen under this one; null when none is stacked.
        static Screen_Game* _game();
        /// Sends message `id` of category 16 with `properties` to every receiver, before returning.
        static void _broadcast(int id, const Kelvane::PropertyList& properties);
        /// Whether a layout form stands alone (bonus or level of the week).
        bool _standAlone() const { return mIsBonus || mIsLOTWResults; }
        void _deleteStarSeeds();
        void _createCharacter();
        void _updateStarSeeds(float dt);
        void _updateBobbing();
        void _chooseBonusStars();
        void _createStarSeeds();
        void _showCollectible();
        void _queueNotifications();
        int _overflowIcon() const;
        void _addPop(Kelvane::ActionConcurrent& group, int widgetId, float magnitude, float duration);
        void _queueScoreRow(Kelvane::Widget* icon, Kelvane::Widget* label);
        /// Track 3 after a next or a replay: the wait for the level, the step back to play, then `then` (the
        /// portal's intro, or play at once after a lost level) with a copy of `properties` (may be null).
        void _queueReturnToPlay(Screen_Game& game, Kelvane::SharedPtr<Kelvane::Callback> then,
                                Kelvane::PropertyList* properties);
        void _fadeAmbientLoopOut();
        void _stopCharacterSounds();
        void _sendGameAction(const std::string& action);
        void _sendNavigation(const std::string& button, const std::string& to, const std::string& context = "");
        void _drawScreenToTexture();
        void _layoutForLanguage();
        void _buildUI();
    };
}
