#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Gameplay/GameWorldServices.h>
#include <Pondle/Screens/Gameplay/PausableGameScreen.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Camera;
    class CameraController;
    class Curve;
    class Texture;
    class Widget_Label;
    class Widget_Slider;
}

namespace Pondle
{
    class Screen_ResultsPortal;
    class Screen_VisualHints;
    class VisualHint;
    class Widget_ToolTip;
}

namespace Pondle
{
    class FluidSimulation;
    class World;

    /// The screen on which one level is played (id 518). It owns the level's World and steps it at a fixed
    /// 1/60 s, fits and follows the level with its camera, builds the heads-up display from "SN_Game.xml",
    /// turns the fingers on its full-screen finger catcher into world input, decides when the level is won or
    /// lost, writes the visit's progress into the save database and decides the achievements of play. Main
    /// thread, except loadPropertyList and enter when the screen is entered on the engine's loading thread.
    class Screen_Game : public RWScreen, public Kelvane::MessageReceiver, public PausableGameScreen
    {
    public:
        // Widget ids of "SN_Game.xml".
        enum WidgetIds
        {
            W_STAR_FIRST = 100,
            W_STAR_LAST = 102,
            W_COLLECTIBLE_SLOT = 105,
            W_COLLECTIBLE_ICON = 106,
            W_TITLE = 110,
            W_SHORT_NAME = 120,
            W_TARBO_HINT = 125,
            W_TITLE_BACKING = 130,
            W_TITLE_BACKING_2 = 131,
            W_BONUS_CLOCK = 133,
            W_PAUSE = 200,
            W_RETRY = 210,
            W_RETRY_2 = 211,
            W_CHALLENGE = 212,
            W_END_LEVEL = 215,
            W_FINGER_CATCHER = 220,
            W_CAMERA_SLIDER = 230,
            W_PORTAL_BUTTON = 240,
            W_PORTAL_BUTTON_2 = 241,
            W_FINGER_0 = 281,
            W_FINGER_0_END = 282,
            W_FINGER_1 = 283,
            W_FINGER_1_END = 284,
            W_FINGER_MARKER = 285,
            W_BONUS_INSTRUCTION_FIRST = 290,
            W_BONUS_INSTRUCTION_LAST = 294,
            W_BONUS_COUNTDOWN = 295,
            W_BONUS_TITLE_ANCHOR = 296,
            W_COLLECTIBLE_TEXTURES = 300,
            W_HINT = 500,
            W_SAVE_HINT = 501,
            W_TOOLTIP = 502,
            W_TOOLTIP_CLOSE = 503
        };

        // Timeline tracks.
        enum Tracks
        {
            TRACK_MESSAGES = 0,
            TRACK_MUSIC = 1,
            TRACK_PORTAL = 2,
            TRACK_BONUS = 3
        };

        /// The largest grid width, in cells, and the smallest.
        static constexpr int MAX_GRID_WIDTH = 90;
        static constexpr int MIN_GRID_WIDTH = 80;
        static constexpr float CELL_SIZE = 0.8f;
        /// Seconds of idling before the hint tooltip shows.
        static constexpr float TOOLTIP_IDLE_TIME = 15.0f;
        static constexpr const char* LAYOUT_PATH = "/Pondle/Data/SN_Game.xml";
        static constexpr const char* DEFAULT_LEVEL = "/Pondle/Levels/test.png";

        /// Set when a star seed died this frame; cleared every frame.
        static bool mStarseedDead;

        /// A gameplay screen with the default world services.
        Screen_Game();
        /// A gameplay screen whose level world is reached through `services` (owned).
        explicit Screen_Game(GameWorldServices* services);
        ~Screen_Game() override;

        // ---- the screen ----
        bool shouldLoadAsync() override;
        void beginAsyncEnter(Kelvane::PropertyList& properties) override;
        void enter() override;
        void exit() override;
        void recreateGraphicsContext() override;
        void beingStacked() override;
        void regainedTop() override {}
        void update(float dt, bool isTop) override;
        void draw(int layer) override;
        /// While the level plays and is drawn, when its world covers the camera's view.
        bool coversView() const override;
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        void backKeyPressed() override;
        void accelerometerChanged(float, float, float) override {}
        void pause(bool paused) override;
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override;
        bool messageRx(const Kelvane::Message& message) override;

        // ---- the level ----
        /// Starts loading the level at `levelPath` (the grid image) with the level file `metaFile` when that is
        /// longer than one character (the editor's play test), else the level file named after the image.
        void loadLevel(const std::string& levelPath, const std::string& metaFile);
        /// Deletes the World; the screen is not ready until a load finishes.
        void unloadLevel();
        void reloadLevel();
        /// One frame of the World: its pre-update, a fixed step for every 1/60 s the accumulator holds after
        /// growing by 1.5 x dt, its post-update. Returns the number of fixed steps; dt in seconds.
        int updateWorld(float dt);
        /// World loaded, ready and touches allowed.
        bool finishedLoading() const override;
        int playsStarted() const override { return mPlaysStarted; }
        /// Not entered with "JustWatching".
        bool isInPlayingMode() const override { return mPlaying != 0; }
        bool isPauseButtonEnabled() const override;
        bool hasLevelEnded() const override { return mGameEnded; }
        bool isBonusLevel() const;
        bool isGamePreset(int preset) const;
        FluidSimulation* getFluidSimulation();
        /// The level's visual hint; owned by the screen.
        VisualHint* getVisualHint() { return mVisualHint; }
        World* getWorld() { return mWorld; }
        void setIsDrawPause(bool pause) { mDrawPause = pause; }
        /// Places the results-portal button at the fraction (x, y) of the screen.
        void setPortalButtonPosition(const Kelvane::Vector2& fraction);
        /// Where a screen position (points) lies in the world seen through the camera.
        Kelvane::Vector2 screenToWorld(const Kelvane::Vector2& screen) const;

        // ---- level end, scores and progress ----
        void updateDatabase(bool won);
        void updateLevelResultsScreen();
        Kelvane::PropertyList getLevelResultsProperties();
        void replayLevel(bool unused);
        void nextLevel(bool unused1, bool unused2);
        void checkAchievements();
        void setEnabledPauseAndReset(bool enabled);
        /// Holds the level still, its world unstepped and its play time not counting, while the results portal
        /// brings it in; enabling pause and reset (play handed to the player) lets it go.
        void holdUntilPlayable() { mHeldUntilPlayable = true; }
        void ensureMusicIsPlaying(bool force);
        /// The level's collectible report (a World::CollectibleNotice*).
        void _collectibleCallback(void* parameters);
        /// The properties the last results carried (the results screen's copy while none is stacked).
        const Kelvane::PropertyList& getLastResults() const { return mLastResults; }

        /// The World's grid width, in cells, for a screen of `screen` points: 120 rows high, 80 to 90 wide.
        static int gridWidthFor(const Kelvane::Vector2& screen);
        /// Stars a bonus level earns for `seconds` against `required`: 3 up to the requirement, 2 up to 1.5 times,
        /// 1 up to twice, else 0.
        static int bonusStarsFor(int seconds, float required);
        /// The bonus clock's text: minutes, ":" and two-digit seconds.
        static std::string clockText(float seconds);

        // State other parts of the game read and set.
        int mPlaying;
        float mPhysicsAccumulator;
        int mStars;
        int mFailures;
        bool mReloading;
        std::string mLevelPath;
        std::string mMetaFile; ///< the level file a replay loads again; empty: the one named after the image
        bool mSkipHUD;
        float mTitleTimer;
        float mPlayTime;
        bool mCameFromEditor;
        bool mWorldLoaded;
        bool mHintsLoaded;
        bool mWidgetsLoaded;
        bool mReady;
        int mTimesPlayed;
        int mPlaysStarted = 0; ///< loads of a level on this screen, never reset (mTimesPlayed is, per visit)
        int mTimesFinished;
        int mTimesRetried;
        int mConsecutiveRetries;
        int mParTime;
        int mGoalOverflow;       ///< drops past the goal's quota at the moment the level was won
        bool mIsHighScore;
        bool mPlayTimeWritten;   ///< the visit's play time is in the database already (a won write)
        std::string mCollectibleID;
        bool mGameEnded;
        bool mBonusStarted;
        bool mBonusClockRunning;
        bool mCameraPanning;
        bool mTouchAllowed;
        bool mInputOpen;
        bool mSandbox;
        bool mPerformanceTest;
        bool mCheckWinLose;
        bool mResultsPortalWanted;
        bool mCameFromNextLevel;
        bool mHeldUntilPlayable;
        float mBonusResultsCountdown;
        Kelvane::Vector2 mInitialCameraPosition;
        Kelvane::Vector2 mInitialCameraSize;
        float mExtraTopAllowance;
        float mViewLeft, mViewBottom, mViewRight, mViewTop;
        bool mSliderShown;
        float mInstructionAlpha;
        float mCountdownAlpha;
        bool mTooltipShown;
        int mRetriesSinceTooltip;
        float mTooltipIdleTimer;
        int mLevelMusicGroup;
        int mLevelMusicTrack;
        float mChallengeProgress;

    protected:
        // ---- load chain ----
        virtual void _loadCharacter() {}
        virtual void _loadLevelPart2(void* parameters);
        /// Whether the level the world loaded with `loadResult` can be played: its grid image and level file read,
        /// and it has a goal.
        bool _playable(int loadResult) const;
        virtual void _finalLoadStep();
        void _finishedLoadingWidgets(void* result);
        void _onHintsLoaded(void* unused);
        void _curveLoadCallback(void* parameters);
        void _runFinalStepWhenComplete();
        void _fillHUDTextures();
        void _showLevelTitle();
        void _placeStarIcons();
        void _setupMusic();

        // ---- per frame ----
        virtual void _updateCharacterButtonPlacement() {}
        virtual void _updateTransition(float dt);
        virtual void _updateCameras(float dt);
        virtual void _updateTitleWidgets(float dt);
        /// Takes the level's title banner away at once: its time is up, or something opens over the level.
        void _endLevelTitle();
        virtual void _updateSpecialAnimations(float dt);
        virtual void _updateCharacter(float) {}
        void _updateHUD(float dt);
        void _updateBonusClock(float dt);
        void _applyIntroAlphas();
        void _handleFingers();

        // ---- camera ----
        void _fitCamera();
        void _setSliderFromCamera();
        void _setCameraFromSlider();
        void _clipCameraToWorld();
        void _focusOnPosition(Kelvane::Vector2 position, float zoom, float moveTime, float holdTime, bool queueOnly);
        void _onSetPortalPositions(void* unused = nullptr);
        void _updateWorldTopEdge();

        // ---- HUD ----
        void _updateStarCounter();
        void _updateStarCounterBonus();
        void _updateCollectibleAnimation(float dt);
        void _startCollectibleFlyIn(const Kelvane::Vector2& worldPosition, const Kelvane::Vector2& worldSize,
                                    const Kelvane::Color& colour);
        void _setupTutorialFinger();
        void _setupChallengeButton();
        void _updateChallengeButton(float dt);
        void _startBonusIntro();
        void _startBonusCountdownNow();
        void _runBonusTutorialStage2();
        void _onBonusIntroDone(void* unused);

        // ---- level end ----
        void _checkWinLoseCondition();
        virtual void _gameWon();
        virtual void _gameLost();
        void _recordSpeedRun();
        void _updateDatabaseChallengeInfo();
        /// Writes the visit's counters to the level it was played on (its challenge row on challenge levels).
        void _writeVisit();
        void _checkCollectibleReceived();
        void _onRetryEvent();
        void _checkProgressAchievements();
        void _checkOneTimeAchievements(float playTime);
        void _checkSpecialAchievements();
        void _checkSandboxAchievement();

        // ---- events, hints, sound ----
        void _showChallengeDialog();
        void _activateVisualHints(bool on);
        void _showTopMenuBar(bool show);
        void _hideHints(bool hide, bool remember, bool hideTooltip);
        void _setupHintButtons();
        void _offsetWidget(int id, float x, float dx);
        void _popAllChildScreens();
        void _pauseSounds();
        void _resumeSounds();
        void _updateIdleTooltip(float dt);
        /// The challenge dialogue's "Try now", and the bonus character's download once it is in: plays the level
        /// again with the challenge it offered.
        void _onChallenge(void*);
        /// The World's report of every processed finger event (a World::TouchCallbackParameters*).
        void _touchCallback(void* parameters);
        void _showTooltip(bool show);
        bool _hintFileExists() const;

        // ---- the level's visual hint (Screen_GameHints.cpp) ----
        /// Resets, binds and loads the level's hint; a replay keeps the hint it has.
        void _loadLevelHints();
        /// The hint overlay when it is stacked; else null.
        Screen_VisualHints* _hintOverlay() const;
        /// Whether the hint overlay is stacked and shows a step of the hint.
        bool _hintOverlayShowsHints() const;
        /// The hint drawn faded during play for draw pass `pass`, while the overlay is stacked but inactive; the
        /// screen's batch is closed around it.
        void _drawHintsDuringPlay(int pass);

        // ---- the results portal ----
        /// The results screen above this one; null when none is stacked.
        Screen_ResultsPortal* _resultsPortal() const;
        /// Tells the portal of a lost level by its loss reason; reasons it has no ending for are not told.
        void _endLevelOnPortal(int lossReason);
        /// The floating portal over the screen, in a batch of its own; nothing without the results screen.
        void _drawPortal();
        // ---- voice lines and subtitles ----
        /// Ends the voice line (and its pending follow-up) and hides its subtitle.
        void _stopVoiceLines();
        /// Keeps the subtitle bar hidden while the level's sounds are paused.
        void _pauseSubtitles();
        /// Shows the subtitle bar again for a line still playing, or hides it.
        void _resumeSubtitles();
        /// The voice controller forgets the callbacks it holds for this screen.
        void _releaseVoiceCallbacks();

        // ---- helpers ----
        Kelvane::Widget* _widget(int id) const;
        void _show(int id, bool visible);
        std::string _levelRowFile() const;
        void _sendLevelAction(const std::string& action, const std::string& type, int levelIndex);

        World* mWorld;
        std::unique_ptr<GameWorldServices> mServices;
        Kelvane::Camera* mCamera;
        Kelvane::CameraController* mCameraController;
        Kelvane::Widget_Slider* mSlider;
        Widget_ToolTip* mTooltip;
        Kelvane::Vector2 mSliderShownPosition;
        std::vector<Kelvane::SharedPtr<Kelvane::Texture>> mEmptyStars;
        std::vector<Kelvane::SharedPtr<Kelvane::Texture>> mFullStars;
        std::vector<Kelvane::SharedPtr<Kelvane::Texture>> mSkulls;
        Kelvane::SharedPtr<Kelvane::Curve> mBounceFadeCurve;
        Kelvane::SharedPtr<Kelvane::Curve> mBrickBounceCurve;
        bool mCurveLoaded;
        bool mShowTopEdge;
        bool mShowBottomEdge;
        bool mDrawPause;
        int mStarsShown;
        int mSkullsShown;
        int mTitleBackingId;
        std::string mLevelRequirements;
        Kelvane::PropertyList mLastResults;

        // Collectible fly-in.
        float mCollectibleTimer;
        Kelvane::Vector2 mCollectibleStart;
        Kelvane::Vector2 mCollectibleStartSize;
        Kelvane::Vector2 mCollectibleTarget;
        Kelvane::Vector2 mCollectibleTargetSize;

        // Tutorial finger.
        int mFingerWidget;
        float mFingerTimer;
        float mFingerFadeIn;
        Kelvane::Vector2 mFingerStart;
        Kelvane::Vector2 mFingerEnd;
        Kelvane::Vector2 mFingerMarkerPosition;

        // Challenge button.
        Kelvane::Vector2 mChallengeStart;
        Kelvane::Vector2 mChallengeEnd;

        // HUD bar positions and the top-bar state.
        bool mHUDPositionsSaved;
        float mSavedHUDx[5];
        bool mTopBarHidden;
        bool mSavedSlotVisible;
        bool mSavedIconVisible;

        // The level's visual hint (owned) and the hint overlay's remembered showing state.
        VisualHint* mVisualHint;
        bool mHintOverlayWasShowing;
    };
}
