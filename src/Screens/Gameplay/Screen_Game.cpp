// The gameplay screen: construction, its properties, the level-loading chain, enter and exit, the frame order,
// the fixed-step world and the finger path into the world.

#include <Pondle/Screens/Gameplay/Screen_Game.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/CameraController.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_FingerCatcher.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_Slider.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/KelvaneGame.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/ValueTweaker.h>
#include <Pondle/Actions/Action_Fades.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Screens/Boot/ScreenSettings.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Hints/VisualHint.h>
#include <Pondle/Widgets/Widget_ToolTip.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    // Shared by all instances of the screen. _updateHUD clears it on each pass, so a raised flag
    // does not outlast the next one.
    bool Screen_Game::mStarseedDead = false;

    namespace
    {
        const char* const LOG_CHANNEL = "GVK";
        const char* const BOUNCE_FADE_CURVE = "/Pondle/Curves/one_to_one_bounce_fade.xml";
        const char* const BRICK_BOUNCE_CURVE = "/Pondle/Curves/brick_bounce.xml";
        // The order matters: loadLevel hands these to the world one by one and then takes index 3
        // as the level's background.
        const char* const MATERIAL_TEXTURES[] = {"/Pondle/Textures/materials_dirt.webp",
                                                 "/Pondle/Textures/materials_stone_beach.webp",
                                                 "/Pondle/Textures/materials_ice.webp",
                                                 "/Pondle/Textures/materials_bg_beach_pondle.webp",
                                                 "/Pondle/Textures/materials_bg_BRIGHT.webp"};
        const float MUSIC_FADE_IN_TIME = 1.5f;
    }

    Screen_Game::Screen_Game() : Screen_Game(new GameWorldServices()) {}

    // Whether the results portal is wanted is fixed here from the global bonus flag, so that flag
    // must be set for the coming level before the screen is made.
    Screen_Game::Screen_Game(GameWorldServices* services)
        : RWScreen(ST_GAME), Kelvane::MessageReceiver(Kelvane::MC_Game), mPlaying(1), mPhysicsAccumulator(0.0f),
          mStars(0), mFailures(0), mReloading(false), mSkipHUD(false), mTitleTimer(0.0f), mPlayTime(0.0f),
          mCameFromEditor(false), mWorldLoaded(false), mHintsLoaded(false), mWidgetsLoaded(false), mReady(false),
          mTimesPlayed(0), mTimesFinished(0), mTimesRetried(0), mConsecutiveRetries(0), mParTime(0),
          mGoalOverflow(0),           mIsHighScore(false), mPlayTimeWritten(false), mGameEnded(false), mBonusStarted(false), mBonusClockRunning(false),
          mCameraPanning(false), mTouchAllowed(true), mInputOpen(false), mSandbox(false), mPerformanceTest(false),
          mCheckWinLose(true), mResultsPortalWanted(!GameSettings::currentLevelIsBonus), mCameFromNextLevel(false),
          mHeldUntilPlayable(false),
          mBonusResultsCountdown(0.0f), mInitialCameraPosition(0.0f, 0.0f), mInitialCameraSize(64.0f, 96.0f),
          mExtraTopAllowance(0.0f), mViewLeft(0.0f), mViewBottom(0.0f), mViewRight(0.0f), mViewTop(0.0f),
          mSliderShown(false), mInstructionAlpha(1.0f), mCountdownAlpha(1.0f), mTooltipShown(false),
          mRetriesSinceTooltip(0), mTooltipIdleTimer(0.0f), mLevelMusicGroup(-1), mLevelMusicTrack(0),
          mChallengeProgress(-1.0f), mWorld(nullptr), mServices(services), mCamera(nullptr),
          mCameraController(nullptr), mSlider(nullptr), mTooltip(nullptr), mCurveLoaded(false), mShowTopEdge(true),
          mShowBottomEdge(true), mDrawPause(false), mStarsShown(0), mSkullsShown(0), mTitleBackingId(W_TITLE_BACKING),
          mCollectibleTimer(0.0f), mFingerWidget(-1), mFingerTimer(0.0f), mFingerFadeIn(0.0f),
          mHUDPositionsSaved(false), mSavedHUDx(), mTopBarHidden(false), mSavedSlotVisible(false),
          mSavedIconVisible(false), mVisualHint(new VisualHint()), mHintOverlayWasShowing(false)
    {
        // Fingers are tracked by id all the way into the world, so several can act at once.
        mWidgetManager->mAllowMultipleFingers = true;
        mTimeline.reserve(4);
        mCamera = new Kelvane::Camera(Vector2(0.0f, 0.0f), Vector2(64.0f, 96.0f));
        mCameraController = new Kelvane::CameraController();
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        mTooltip = new Widget_ToolTip(W_TOOLTIP, Kelvane::TextManager::getString("HINT_TOOLTIP"),
                                      Kelvane::Color(0, 0, 0, 191));
        mTooltip->setPointUp(true);
        mTooltip->setLayer(55);
        mTooltip->setToolTipOffset(Vector2(0.0f, 18.0f));
        mTooltip->setArrowPadding(5.0f);
        // A share of the screen: 1000 by 2000 points give a base of 300 by 100. The screen size
        // must therefore be known before this screen is built.
        mTooltip->setBaseSize(Vector2(0.3f * screen.x, 0.05f * screen.y));
        mTooltip->setVisible(false);
        mWidgetManager->addWidget(mTooltip, 1);
    }

    // mWorld may already be null after unloadLevel, which delete allows. The tweaker's mappings
    // are registered under this screen's address and must go with it.
    Screen_Game::~Screen_Game()
    {
        delete mWorld;
        delete mCamera;
        delete mCameraController;
        _releaseVoiceCallbacks();
        delete mVisualHint;
        Kelvane::ValueTweaker::removeMappingsForOwner(this);
    }

    // The sandbox and bonus levels are entered without the loading thread.
    bool Screen_Game::shouldLoadAsync() { return !mSandbox && !GameSettings::currentLevelIsBonus; }

    void Screen_Game::beginAsyncEnter(Kelvane::PropertyList& properties) { _enterOnLoadingThread(properties); }

    // Takes the visit's settings and then starts the load. loadLevel comes last because it uses
    // the level path and requirements read here. Most absent keys leave their member as it was,
    // but a missing "Level" falls back to DEFAULT_LEVEL.
    void Screen_Game::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        if (properties.keyExists("CameraPos"))
        {
            mInitialCameraPosition = properties["CameraPos"].asVector2();
            mCamera->setPosition(mInitialCameraPosition);
        }
        if (properties.keyExists("CameraSize") && screen.y > 0.0f)
        {
            // Only the height of "CameraSize" counts; the width follows the screen's shape so that
            // nothing is stretched. A height of 96 on a 1000 by 2000 screen gives a width of 48.
            // The check above keeps the division away from zero.
            const float height = properties["CameraSize"].asVector2().y;
            mInitialCameraSize = Vector2(height * screen.x / screen.y, height);
            mCamera->setSize(mInitialCameraSize);
        }
        mLevelPath = properties.keyExists("Level") ? properties["Level"].asString() : std::string(DEFAULT_LEVEL);
        const std::string metaFile = properties.keyExists("MetaFile") ? properties["MetaFile"].asString() : "";
        // The key's presence alone decides; its value is not read.
        mCameFromEditor = properties.keyExists("CameFromEditor");
        if (properties.keyExists("JustWatching"))
            mPlaying = properties["JustWatching"].asInt() != 1;
        if (properties.keyExists("PerformanceTest"))
            mPerformanceTest = properties["PerformanceTest"].asInt() == 1;
        if (properties.keyExists("LevelRequirements"))
            mLevelRequirements = properties["LevelRequirements"].asString();
        mCameraController->initCamera(mCamera);
        loadLevel(mLevelPath, metaFile);
    }

    void Screen_Game::_writeVisit()
    {
        // The live level behind a pack's level grid is a backdrop the player browses past, not a play of it:
        // neither its load nor the time the grid stays open belongs in the level's record.
        if (mSandbox)
            return;
        // A challenge keeps its own record, so a visit is written to one of the two and never to
        // both.
        if (GameSettings::currentLevelIsChallenge)
            _updateDatabaseChallengeInfo();
        else
            updateDatabase(false);
    }

    // Closes the previous visit, resets what belongs to a single play, builds a fresh world and
    // starts its load. The method returns before the level is playable: the load reports to
    // _loadLevelPart2, and mReady turns true only in _finalLoadStep.
    void Screen_Game::loadLevel(const std::string& levelPath, const std::string& metaFile)
    {
        // The previous visit's record belongs to the level it was played on, so it is written before this
        // visit's play is counted.
        _writeVisit();
        ++mTimesPlayed;
        ++mPlaysStarted;
        // A reload is still counted as a play above, but it is not announced to the settings as a
        // newly started level.
        if (!mReloading)
            GameSettings::levelStarted();
        // reloadLevel passes this very member as the argument. Assigning a string to itself leaves
        // it intact, so levelPath can still be used below.
        mLevelPath = levelPath;
        // Names shorter than two characters count as no meta file, which selects the shorter
        // loadLevel call below.
        mMetaFile = metaFile.size() > 1 ? metaFile : std::string();
        mStars = mFailures = mGoalOverflow = 0;
        mStarsShown = mSkullsShown = 0;
        mCameraPanning = false;
        mTitleTimer = 0.0f;
        mGameEnded = false;
        mHintsLoaded = false;

        delete mWorld;
        mWorld = new World(CELL_SIZE, gridWidthFor(Kelvane::ScreenCoord::sScreenSize));
        // A new world knows nothing of the screen's input state, so it is told before any finger
        // can reach it.
        mServices->setAcceptsTouches(*mWorld, mInputOpen);
        mWorldLoaded = mReady = false;

        for (const char* path : MATERIAL_TEXTURES)
            mWorld->addMaterialTexture(Kelvane::TextureManager::getManager()->getTexture(path));
        // Index 3 is the fourth path of MATERIAL_TEXTURES, so this has to follow the loop that
        // adds them.
        GameSettings::currentLevelBackgroundTexture = mWorld->materialTextures()[3];
        if (!mLevelRequirements.empty())
            mWorld->setLevelRequirements(mLevelRequirements);
        // The challenge flag, the requirements and both callbacks are set before the load begins,
        // so they are in place whenever it finishes.
        mWorld->setChallenge(GameSettings::currentLevelIsChallenge);
        mWorld->setTouchCallback(Kelvane::CreateMemberCallbackPtr(*this, &Screen_Game::_touchCallback));
        mWorld->setCollectibleCallback(Kelvane::CreateMemberCallbackPtr(*this, &Screen_Game::_collectibleCallback));
        _loadLevelHints();
        const auto loaded = Kelvane::CreateMemberCallbackPtr(*this, &Screen_Game::_loadLevelPart2);
        if (mMetaFile.empty())
            mWorld->loadLevel(levelPath, loaded);
        else
            mWorld->loadLevel(levelPath, mMetaFile, loaded);
        mTooltipIdleTimer = 0.0f;
        mTopBarHidden = false;
        mSavedSlotVisible = mSavedIconVisible = false;
    }

    // Picks the number of columns that makes cells square when 120 rows fill the screen's height,
    // rounded to the nearest. 640 by 960 points give cells of 8 points and 80 columns. The result
    // is held between MIN_GRID_WIDTH and MAX_GRID_WIDTH, and a screen without height gets the
    // minimum.
    int Screen_Game::gridWidthFor(const Vector2& screen)
    {
        const int width = screen.y > 0.0f ? static_cast<int>(screen.x / (screen.y / 120.0f) + 0.5f) : MIN_GRID_WIDTH;
        return std::min(std::max(width, MIN_GRID_WIDTH), MAX_GRID_WIDTH);
    }

    void Screen_Game::unloadLevel()
    {
        delete mWorld;
        mWorld = nullptr;
        // With mReady false, update returns before it reaches the code that uses the world, which
        // is null from here on.
        mWorldLoaded = mReady = false;
        _setupHintButtons();
    }

    // The widgets stay loaded, so the final step waits only for the new world and the hints.
    // Because the world is deleted first, loadLevel writes the old visit with mWorld null; the
    // code that writes the record must not rely on it.
    void Screen_Game::reloadLevel()
    {
        unloadLevel();
        loadLevel(mLevelPath, mMetaFile);
    }

    void Screen_Game::enter()
    {
        GameSettings::currentLevelIsSandbox = mSandbox;
        if (mResultsPortalWanted)
        {
            // Committed at once rather than left pending, so that _loadLevelPart2 can look the
            // portal up by name.
            Kelvane::ScreenManager::pushScreen(ST_RESULTS_PORTAL, Kelvane::PropertyList());
            Kelvane::ScreenManager::commitScreenChanges();
        }
        if (!mSandbox)
        {
            SaveKeys::setEventValue(PDE_SpeedDemon_PreviousLevelPack, GameSettings::currentLevelPackIndex);
            Kelvane::SharedPtr<Kelvane::Callback> loaded =
                Kelvane::CreateMemberCallbackPtr(*this, &Screen_Game::_curveLoadCallback);
            Kelvane::CurveManager::getManager()->getCurve(&mBounceFadeCurve, BOUNCE_FADE_CURVE, loaded);
            Kelvane::CurveManager::getManager()->getCurve(&mBrickBounceCurve, BRICK_BOUNCE_CURVE, loaded);
        }
        _fillHUDTextures();
        // The pointer would belong to an earlier layout; _finishedLoadingWidgets finds the slider
        // again.
        mSlider = nullptr;
        Kelvane::WidgetHelper::loadWidgetsXML(LAYOUT_PATH, mWidgetManager,
                                              Kelvane::CreateMemberCallbackPtr(*this, &Screen_Game::_finishedLoadingWidgets));
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        sound->clearHubMusicChannels();
        // The music starts silent and is faded up over MUSIC_FADE_IN_TIME. With music switched off
        // no fade is added and the volume stays at 0.
        sound->setMusicVolume(0.0f);
        if (GameSettings::musicOn)
            mTimeline.addActionToTrack(TRACK_MUSIC, new Action_FadeMusic(MUSIC_VOL, MUSIC_FADE_IN_TIME, false));
        mTooltipShown = false;
        mRetriesSinceTooltip = 0;
    }

    // Both curves report here, but only the bounce fade sets the flag; mCurveLoaded says nothing
    // about the brick curve.
    void Screen_Game::_curveLoadCallback(void* parameters)
    {
        const auto* loaded = static_cast<const Kelvane::CurveManager::CurveLoadedCallbackParameters*>(parameters);
        if (loaded->mName == BOUNCE_FADE_CURVE)
            mCurveLoaded = true;
    }

    void Screen_Game::_fillHUDTextures()
    {
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        const struct
        {
            std::vector<Kelvane::SharedPtr<Kelvane::Texture>>* list;
            const char* main;
            const char* second;
        } lists[] = {{&mEmptyStars, "/Pondle/Textures/star_hud_head_empty.png",
                      "/Pondle/Textures/tarbo_star_hud_head_empty.png"},
                     {&mFullStars, "/Pondle/Textures/star_hud_head.png", "/Pondle/Textures/tarbo_star_hud_head.png"},
                     {&mSkulls, "/Pondle/Textures/star_hud_skull.png", "/Pondle/Textures/tarbo_star_hud_skull.png"}};
        for (const auto& entry : lists)
        {
            // Slots 0 to 2 hold the main picture and slot 3 the second one. assign replaces the
            // old content, so entering again does not make the lists grow.
            entry.list->assign(3, textures->getTexture(entry.main));
            entry.list->push_back(textures->getTexture(entry.second));
        }
    }

    void Screen_Game::exit()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        // Bonus and secret levels leave the music playing when the screen closes.
        if (!GameSettings::currentLevelIsBonus && !GameSettings::currentLevelIsSecret)
            sound->stopMusic();
        _stopVoiceLines();
        // enter began at volume 0, and its fade may not have finished, so the full volume is put
        // back for whatever plays next.
        if (GameSettings::musicOn)
            sound->setMusicVolume(MUSIC_VOL);
        _writeVisit();
        sound->debugLogMemory();
    }

    void Screen_Game::recreateGraphicsContext()
    {
        if (mWorld)
            mWorld->recreateGraphicsContext();
    }

    void Screen_Game::beingStacked() { mWidgetManager->_clearFingers(); }

    // Runs when the world has finished loading, well or badly. On success it resets the play
    // clock, reads the level's own settings and marks the world as loaded; on failure it replaces
    // the whole screen stack.
    void Screen_Game::_loadLevelPart2(void* parameters)
    {
        const auto* loaded = static_cast<const Pondle::LevelLoadedParameters*>(parameters);
        if (!_playable(loaded->result))
        {
            // A level that cannot be played goes back to where the player came from, with one line saying why.
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR,
                                    "level '%s' could not be loaded (result %d, level file %s, %s)\n",
                                    mLevelPath.c_str(), loaded->result,
                                    mWorld->levelFileReadable() ? "read" : "unreadable",
                                    mWorld->hasGoal() ? "a goal" : "no goal");
            Kelvane::PropertyList alert;
            alert.setValueForKey("Header", Kelvane::Property("WHOOPS"));
            alert.setValueForKey("Body", Kelvane::Property("ERROR_LEVEL_LOAD"));
            // Everything is popped, this screen included, so the method must return right after
            // the commit without touching the level again.
            Kelvane::ScreenManager::popAllScreens();
            Kelvane::ScreenManager::pushScreen(ST_MAIN_MENU_V2);
            Kelvane::ScreenManager::pushScreen(ST_DIALOGUE, alert);
            Kelvane::ScreenManager::commitScreenChanges();
            return;
        }
        mPlayTime = 0.0f;
        mPlayTimeWritten = false;
        mTooltipIdleTimer = 0.0f;
        _loadCharacter();
        // The world's answer is the default for the top edge and true for the bottom one; the
        // level's properties override either when present.
        mShowTopEdge = mWorld->showsTopEdge();
        mShowBottomEdge = true;
        const Kelvane::PropertyList& level = mWorld->levelProperties();
        if (level.keyExists("ShowTopEdge"))
            mShowTopEdge = level["ShowTopEdge"].asInt() == 1;
        if (level.keyExists("ShowBottomEdge"))
            mShowBottomEdge = level["ShowBottomEdge"].asInt() == 1;
        // Set only after the character and edges are known, because the next call may run
        // _finalLoadStep at once if widgets and hints are already there.
        mWorldLoaded = true;
        _runFinalStepWhenComplete();
        if (mResultsPortalWanted)
        {
            if (Kelvane::ScreenManager::getScreenWithName(ST_RESULTS_PORTAL))
                _onSetPortalPositions();
            else
                mTimeline.addActionToTrack(
                    TRACK_PORTAL,
                    new Kelvane::Action_Callback(
                        Kelvane::CreateMemberCallbackPtr(*this, &Screen_Game::_onSetPortalPositions), nullptr));
        }
    }

    bool Screen_Game::_playable(int loadResult) const
    {
        if (loadResult != Pondle::LevelLoad::LR_Loaded || !mWorld->levelFileReadable())
            return false;
        // The sandbox's live level has nothing to win, and a level tried out of the editor may not have its goal yet.
        return mWorld->hasGoal() || mSandbox || mCameFromEditor;
    }

    void Screen_Game::_onHintsLoaded(void*)
    {
        mHintsLoaded = true;
        _runFinalStepWhenComplete();
    }

    void Screen_Game::_runFinalStepWhenComplete()
    {
        // World, widgets and hints arrive in any order; the last of them finishes the load, once.
        if (mWorldLoaded && mWidgetsLoaded && mHintsLoaded && !mReady)
            _finalLoadStep();
    }

    // A layout that fails to load still counts as finished. Otherwise the level would never become
    // ready; code that uses widgets therefore has to accept null from _widget.
    void Screen_Game::_finishedLoadingWidgets(void* result)
    {
        if (*static_cast<int*>(result) == Kelvane::WidgetHelper::LR_Built)
        {
            if (Kelvane::Widget* icon = _widget(W_COLLECTIBLE_ICON))
            {
                // The icon's size and place are noted as the layout gives them, as the target for
                // the collectible's animation.
                mCollectibleTargetSize = icon->mBaseSize;
                mCollectibleTarget = icon->getLocalPosition2D();
            }
            if (auto* catcher = dynamic_cast<Kelvane::Widget_FingerCatcher*>(_widget(W_FINGER_CATCHER)))
                catcher->mAcceptsEntered = false;
            if (GameSettings::currentLevelIsBonus)
                _show(W_PORTAL_BUTTON_2, false);
            mSlider = dynamic_cast<Kelvane::Widget_Slider*>(_widget(W_CAMERA_SLIDER));
            mSliderShown = false;
            if (mSlider)
                mSliderShownPosition = mSlider->getLocalPosition2D();
            _setupChallengeButton();
            _show(W_END_LEVEL, false);
        }
        else
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR, "the gameplay layout '%s' did not load\n",
                                    LAYOUT_PATH);
        mWidgetsLoaded = true;
        _runFinalStepWhenComplete();
    }

    // Makes the loaded level playable: buttons, title, camera, tutorial finger and music are set
    // up once world, widgets and hints are all there. On a reload it runs again with the same
    // widgets, so each part has to set its state anew rather than assume a fresh layout.
    void Screen_Game::_finalLoadStep()
    {
        mTouchAllowed = true;
        mReady = true;
        _setupHintButtons();
        GameSettings::AllowDeviceRotation = true;
        if (auto* shortName = dynamic_cast<Kelvane::Widget_Label*>(_widget(W_SHORT_NAME)))
            shortName->_setTextTopLeft();
        mTitleBackingId = W_TITLE_BACKING;
        _showLevelTitle();
        _placeStarIcons();
        _fitCamera();
        for (int id : {W_FINGER_0, W_FINGER_1, W_FINGER_MARKER})
            _show(id, false);
        _setupTutorialFinger();
        _setupMusic();
        _updateWorldTopEdge();
        if (isBonusLevel())
            _startBonusIntro();
        if (mPerformanceTest)
        {
            // The frame-rate test runs over the level without the level's own controls.
            for (int id : {W_TITLE, W_PAUSE, W_RETRY})
                _show(id, false);
            // The star widgets' ids form one unbroken range, which this loop depends on.
            for (int id = W_STAR_FIRST; id <= W_STAR_LAST; ++id)
                _show(id, false);
            ScreenSettings::goPerformanceTest();
        }
        // Sent last, so receivers find the screen ready and fully set up.
        broadcastMessage(MID_NotifyLevelLoaded);
    }

    // Advances the world in steps of fixed length, whatever the frame rate, and returns how many
    // were made. A frame worth 2.5 steps makes two and keeps the half; an equal frame after it
    // makes three. The pre- and post-update run once per call, even when no step is due.
    int Screen_Game::updateWorld(float dt)
    {
        mServices->preUpdate(*mWorld, dt);
        mPhysicsAccumulator += PhysicsUpdateScaleFactor * dt;
        int steps = 0;
        while (mPhysicsAccumulator >= PhysicsUpdateRate)
        {
            mWorld->update(PhysicsUpdateRate);
            mPhysicsAccumulator -= PhysicsUpdateRate;
            ++steps;
        }
        mWorld->postUpdate(dt);
        return steps;
    }

    // While paused nothing moves, not even the timeline. Loading continues before the level is
    // ready, and the HUD and world follow only after that.
    void Screen_Game::update(float dt, bool)
    {
        if (GameSettings::gamePaused)
            return;
        mTimeline.execute(dt);
        if (mWorld && !mWorldLoaded)
            mWorld->updateLoading(dt);
        if (!mReady)
            return;
        // mInputOpen still holds the last frame's value here. As long as input is closed, each
        // frame drops the fingers and restarts the touch delay, so the delay effectively begins
        // when the pause button becomes enabled.
        if (mWorldLoaded && mTouchAllowed && !mInputOpen)
        {
            mWidgetManager->mEnabled = true;
            mWidgetManager->_clearFingers();
            mServices->allowTouches(*mWorld);
        }
        Kelvane::Widget* pauseButton = _widget(W_PAUSE);
        // Input follows the pause button, except that it stays open once the game has ended.
        mInputOpen = mGameEnded || (pauseButton && pauseButton->mEnabled);
        _applyIntroAlphas();
        if (!mSkipHUD)
            _updateHUD(dt);
        mWidgetManager->update(dt);
    }

    // One frame of the running level: camera, title, counters and character first, then the win or
    // loss check, and the world last. The HUD therefore shows the state that the previous frame's
    // steps left behind.
    void Screen_Game::_updateHUD(float dt)
    {
        _updateTransition(dt);
        _updateCameras(dt);
        _updateTitleWidgets(dt);
        if (isBonusLevel())
            _updateStarCounterBonus();
        else
            _updateStarCounter();
        _updateCollectibleAnimation(dt);
        _updateCharacterButtonPlacement();
        _updateSpecialAnimations(dt);
        _updateCharacter(dt);
        // Cleared after the HUD's animations and before the world's steps, so a flag raised during
        // those steps survives until the next frame's HUD pass.
        GameSettings::didExplode = false;
        mStarseedDead = false;
        _updateChallengeButton(dt);
        if (mCheckWinLose)
            _checkWinLoseCondition();
        // A level the portal is still bringing in stands still: its water waits for the player.
        if (mHeldUntilPlayable)
            return;
        // Read after the win check. Once the level is won its time stands still, though the world
        // keeps running.
        const bool won = mServices->gameState(*mWorld).gameWon;
        if (!won)
        {
            if (isBonusLevel())
                _updateBonusClock(dt);
            else
                mPlayTime += dt;
        }
        updateWorld(dt);
        _checkSandboxAchievement();
        _updateIdleTooltip(dt);
    }

    void Screen_Game::_applyIntroAlphas()
    {
        const auto fade = [this](int id, float alpha) {
            if (Kelvane::Widget* widget = _widget(id))
            {
                widget->mTransparency = alpha;
                // A fully faded widget is hidden as well. A rising alpha does not bring it back;
                // that takes a separate setVisible(true).
                if (alpha <= 0.0f)
                    widget->setVisible(false);
            }
        };
        for (int id = W_BONUS_INSTRUCTION_FIRST; id <= W_BONUS_INSTRUCTION_LAST; ++id)
            fade(id, mInstructionAlpha);
        fade(W_TITLE, mCountdownAlpha);
        fade(W_BONUS_COUNTDOWN, mCountdownAlpha);
        if (mPerformanceTest)
            _show(W_TITLE, false);
    }

    // Maps screen points, with y down, to world units, with y up, around the camera's centre. With
    // the camera at (0, 0), a view of 64 by 96 and a screen of 640 by 960, the point (160, 240)
    // becomes (-16, 24).
    Vector2 Screen_Game::screenToWorld(const Vector2& p) const
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const Vector2 position = mCamera->getPosition();
        const Vector2 size = mCamera->getSize();
        return Vector2(position.x - size.x / 2.0f + (p.x / screen.x) * size.x,
                       position.y + size.y / 2.0f - (p.y / screen.y) * size.y);
    }

    // Passes the finger catcher's fingers on to the world in world units. Without the catcher or a
    // world it does nothing.
    void Screen_Game::_handleFingers()
    {
        auto* catcher = dynamic_cast<Kelvane::Widget_FingerCatcher*>(_widget(W_FINGER_CATCHER));
        if (!catcher || !mWorld)
            return;
        for (const auto& entry : catcher->mCaughtFingers)
        {
            // Fingers do not reach the level while the camera moves. A touch cuts the movement
            // short, unless it is the pan marked by mCameraPanning, which runs to its end.
            if (mCameraController->isAnimating())
            {
                if (!mCameraPanning)
                    mCamera->endAnimations(false);
                continue;
            }
            // In a bonus level the first finger starts the countdown, and fingers are held back
            // until the bonus clock runs.
            if (isBonusLevel() && !mBonusStarted)
                _startBonusCountdownNow();
            if (isBonusLevel() && !mBonusClockRunning)
                continue;
            const Kelvane::FingerInfo* finger = entry.second.finger;
            const Vector2 position = screenToWorld(finger->position);
            // States other than FS_MOVED are passed on as a touch down.
            if (finger->state == Kelvane::FingerInfo::FS_MOVED)
                mServices->touchMoved(*mWorld, entry.first, position, screenToWorld(finger->prevPosition));
            else
                mServices->touchDown(*mWorld, entry.first, position);
        }
        // Walks over a copy, because lostFingerHandled may change mLostFingers during the loop.
        // Lifted fingers are reported even while the camera moves, so the world does not go on
        // holding a finger that has left the screen.
        for (int id : std::vector<int>(catcher->mLostFingers.begin(), catcher->mLostFingers.end()))
        {
            mServices->touchUp(*mWorld, id, screenToWorld(catcher->getLostFingerPosition(id)));
            catcher->lostFingerHandled(id);
        }
    }

    bool Screen_Game::finishedLoading() const { return mWorldLoaded && mReady && mTouchAllowed; }

    bool Screen_Game::isPauseButtonEnabled() const
    {
        // A layout without a pause button counts as disabled.
        const Kelvane::Widget* pause = _widget(W_PAUSE);
        return pause && pause->mEnabled;
    }

    bool Screen_Game::isBonusLevel() const { return mWorld && mWorld->isBonusLevel(); }

    bool Screen_Game::isGamePreset(int preset) const
    {
        if (!mWorld)
            return false;
        const GameStateView state = mServices->gameState(*mWorld);
        // The default view also has preset 0, so exists must be checked too; otherwise a level
        // without rules would pass for the main storyline.
        return state.exists && state.preset == preset;
    }

    FluidSimulation* Screen_Game::getFluidSimulation() { return mWorld ? mWorld->getFluidSimulation() : nullptr; }

    // The position is a fraction of the screen: (0.5, 0.25) on 640 by 960 points puts the button
    // at (320, 240).
    void Screen_Game::setPortalButtonPosition(const Vector2& fraction)
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        if (Kelvane::Widget* button = _widget(W_PORTAL_BUTTON_2))
            button->setLocalPosition2D(Vector2(fraction.x * screen.x, fraction.y * screen.y));
    }

    Kelvane::Widget* Screen_Game::_widget(int id) const { return mWidgetManager->getWidget(id); }

    // An id the layout does not have is ignored, so callers can hide widgets without checking for
    // them first.
    void Screen_Game::_show(int id, bool visible)
    {
        if (Kelvane::Widget* widget = _widget(id))
            widget->setVisible(visible);
    }

    std::string Screen_Game::_levelRowFile() const { return Kelvane::StringHelper::removeExtension(mLevelPath); }
}
