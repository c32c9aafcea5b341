// The results screen: construction, its forms and layouts, loading its widgets and character, the render
// texture the portal shows, the frame update and drawing, and the calls the gameplay screen and the portal make.

#include <Pondle/Screens/Screen_ResultsPortal.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include <GLES/gl.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/SkeletalAnimation/SkeletonActorManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Graphics/Textures/TextureSettings.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Kelvane/Utilities/ValueTweaker.h>
#include <Pondle/Actions/Action_Fades.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Screens/FloatingPortal.h>
#include <Pondle/Screens/PortalSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_Game.h>

namespace Pondle
{
    using Kelvane::Vector2;

    const float Screen_ResultsPortal::ROW_PHASES[4] = {0.1f, 0.3f, 0.5f, 0.7f};

    namespace
    {
        const char* const LAYOUT_OVERLAY = "/Pondle/Data/SN_ResultsPortal.xml";
        const char* const LAYOUT_BONUS = "/Pondle/Data/SN_ResultsPortal_bonus.xml";
        const char* const LAYOUT_LOTW = "/Pondle/Data/SN_ResultsPortal_lotw.xml";
        const char* const LAYOUT_HIDDEN = "/Pondle/Data/SN_ResultsPortal_HiddenLevel.xml";
        const char* const MAIN_MENU_ACTOR_CHANNEL = "mainmenu";
        // In phase units a second: one whole unit takes 7.5 s.
        const float BOB_PHASE_RATE = 0.13333334f;
        const float CLOCK_TURN_RATE = 10.0f;
        const float LOTW_SCORE_DELAY = 0.25f;
        const int POST_GAG_MUSIC_PONDLE = 2;
        const int POST_GAG_MUSIC_TARBO = 3;
        const float POST_GAG_MUSIC_VOLUME = 0.7f;
        const int CHARACTER_LAYER = 50;
        /// Widget layers drawn into the portal's picture, and drawn straight over it.
        const int SCENE_LAYER_LAST = 99;
        // Scene layers end at 99 and front layers begin at 100, so a widget is drawn in one of the
        // two passes and not in both.
        const int FRONT_LAYER_FIRST = 100;
        const int FRONT_LAYER_LAST = 1000;

        /// One of 10001 evenly spaced phases from 0 to 1. The screen enters on the loading thread while the level
        /// already plays, so it draws from numbers of its own: a draw from the level's would change how a seeded
        /// level plays.
        float randomBobPhase()
        {
            // One generator for each thread, so no lock is needed. The remainder runs from 0 to
            // 10000; 2500, for example, gives a phase of 0.25.
            thread_local std::minstd_rand numbers{std::random_device{}()};
            return static_cast<float>(numbers() % 10001) * 0.0001f;
        }
    }

    // Drawing stays off until loadPropertyList() or showPortal() turns it on. mGagOver starts out
    // true because no gag is running yet, and regainedTop() and _doPostGagSoundTasks() both read
    // it that way.
    Screen_ResultsPortal::Screen_ResultsPortal()
        : RWScreen(ST_RESULTS_PORTAL), Kelvane::MessageReceiver(Kelvane::MC_Game), mActive(true), mStars(0.0f), mBonusTime(-1),
          mStarsShown(0), mStarScore(0), mTimeScore(0), mOverflowScore(0), mTotalScore(0), mClockValue(0),
          mOverflowDropCount(0), mIsHighScore(false), mAllMaxed(false), mTimeUsed(-1), mTimeRequired(-1),
          mIsLOTWResults(false), mIsBonus(false), mTimeRequirementMarker(nullptr), mTimeRequirementLabel(nullptr),
          mNotificationIndex(0), mNotificationTimer(0.0f), mNotificationBaseColor(0, 0, 0, 255),
          mKeepLastNotification(false), mIsFirstCollectible(false), mIsFirstTristar(false), mForceLogin(false),
          mMayRequestPermissions(false), mPublishAfterPermission(false), mAwaitingConnection(false),
          mAskPermissionsNextUpdate(false), mDrawEnabled(false), mStarSeeds{nullptr, nullptr, nullptr},
          mGagTimingOn(false), mGagElapsed(0.0f), mGagOver(true), mScoreShown(false), mBobPhase(0.0f),
          mClockRotationTime(0.0f), mLinkPending(false), mAwaitingResults(false),
          mScoreRequestedEarly(false)
    {
        mPortal = Kelvane::SharedPtr<FloatingPortal>(new FloatingPortal(this));
        mTimeline.reserve(TRACK_COUNT);
    }

    Screen_ResultsPortal::~Screen_ResultsPortal()
    {
        // The timeline's actions point into the portal and at this screen: they go first.
        mTimeline.clearActions();
        // Mappings registered under this owner must not outlive the screen.
        Kelvane::ValueTweaker::removeMappingsForOwner(this);
        _deleteStarSeeds();
    }

    // ---- forms and loading ----

    std::string Screen_ResultsPortal::layoutPath() const
    {
        // The order sets the priority: a secret level takes its own layout even when the bonus or
        // LOTW flag is set. Those two flags come from loadPropertyList(), which therefore has to
        // run before _buildUI() asks for the path.
        if (GameSettings::currentLevelIsSecret)
            return LAYOUT_HIDDEN;
        if (mIsBonus)
            return LAYOUT_BONUS;
        return mIsLOTWResults ? LAYOUT_LOTW : LAYOUT_OVERLAY;
    }

    void Screen_ResultsPortal::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        // Kept because the widgets do not exist yet; _onFinishedLoadingWidgets() passes the stored
        // list to updateUI() for the bonus and LOTW forms. A key that is absent leaves its flag as
        // it was.
        mStoredProperties = properties;
        if (properties.keyExists("IsBonus"))
            mIsBonus = properties["IsBonus"].asInt() == 1;
        if (properties.keyExists("IsLOTWResults"))
            mIsLOTWResults = properties["IsLOTWResults"].asBool();
        mPortal->resetVudadMeter();
        mDrawEnabled = true;
    }

    bool Screen_ResultsPortal::shouldLoadAsync()
    {
        // Only the results of an ordinary level are loaded in the background. Both the flag from
        // the properties and the one in the settings are checked, and either is enough to rule it
        // out.
        return !GameSettings::currentLevelIsBonus && !mIsLOTWResults && !GameSettings::currentLevelIsLOTW;
    }

    void Screen_ResultsPortal::beginAsyncEnter(Kelvane::PropertyList& properties)
    {
        _enterOnLoadingThread(properties);
    }

    void Screen_ResultsPortal::enter()
    {
        Kelvane::CurveManager* curves = Kelvane::CurveManager::getManager();
        curves->getCurve(&mPopCurve, POP_CURVE, Kelvane::SharedPtr<Kelvane::Callback>());
        // This curve needs a callback because its looping can be set only once it has loaded; the
        // pop curve is used as it comes.
        curves->getCurve(&mBobCurve, BOB_CURVE,
                         Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_curveLoadCallback));
        mBobPhase = randomBobPhase();
        _buildUI();
        _playMusic();
        // Cleared before the question goes out, while update() sets the flag before asking the
        // same question. The order matters if the answer comes back during the broadcast.
        mMayRequestPermissions = false;
        broadcastMessage(MID_RequestHasFacebookPublishPermissions);
    }

    void Screen_ResultsPortal::_curveLoadCallback(void* parameters)
    {
        const auto* loaded = static_cast<const Kelvane::CurveManager::CurveLoadedCallbackParameters*>(parameters);
        // mBobPhase grows without limit, so the curve has to repeat past its end. A curve that
        // failed to load is skipped.
        if (loaded->mCurve)
            loaded->mCurve->setPostLoop(Kelvane::CLT_Cycle);
    }

    void Screen_ResultsPortal::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            layoutPath(), mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_onFinishedLoadingWidgets));
    }

    void Screen_ResultsPortal::exit() { _stopCharacterSounds(); }

    // Textures are lost with the old context, so the portal's picture needs a new one.
    void Screen_ResultsPortal::recreateGraphicsContext() { createRenderableTextures(); }

    void Screen_ResultsPortal::regainedTop()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        // Reads the track without a check, so the timeline must already hold TRACK_SCORE; the
        // constructor reserves TRACK_COUNT tracks. Actions still waiting there mean that the score
        // sequence has not finished, and music must not play over it or over the gag.
        const bool scoreRunning = !mTimeline.mTracks[TRACK_SCORE]->mChildren.empty();
        if ((!mGagOver || scoreRunning) && sound->isMusicPlaying())
            sound->stopMusic();
    }

    void Screen_ResultsPortal::_onFinishedLoadingWidgets(void* result)
    {
        // Any other result leaves the screen without its character, render texture and results.
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        Kelvane::SkeletonActorManager::getInstancePtr()->clearChannel(MAIN_MENU_ACTOR_CHANNEL);
        if (mIsBonus)
            if (Kelvane::Widget* picture = _widget(W_BONUS_PICTURE))
                picture->setTexture(0, GameSettings::currentLevelBackgroundTexture);
        // The reset must come before updateUI(), or it would wipe the results just filled in.
        _resetUI();
        createRenderableTextures();
        // The three forms part here. A bonus level and LOTW already have their results in the
        // stored properties and show them now. An ordinary level only gets its character, and its
        // results follow when updateUI() is called from outside.
        if (mIsBonus)
        {
            updateUI(mStoredProperties);
            _show(W_REWIND, false);
            _show(W_CHARACTER_TAP, false);
        }
        else if (!mIsLOTWResults)
            _createCharacter();
        else
        {
            updateUI(mStoredProperties);
            for (int id : {W_SHARE_CAPTION, W_SHARE_LABEL, W_SHARE, W_CHARACTER_PLACE, W_REWIND})
                _show(id, false);
            // The score appears 0.25 s later, counted by the timeline in update(), so a paused
            // game holds it back.
            mTimeline.addActionToTrack(
                TRACK_LOTW, new Kelvane::Action_TimedCallback(
                                LOTW_SCORE_DELAY,
                                Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_showScoreUI), nullptr));
            // SQL cannot bind column names, so they are joined in from the constant map; the
            // short's name is a value and is bound to the question mark.
            const std::string sql = "SELECT " +
                                    PondleConstants::InspiredByShortsInfoFieldMap.at(PondleConstants::IBS_URL) + ", " +
                                    PondleConstants::InspiredByShortsInfoFieldMap.at(PondleConstants::IBS_Texture) +
                                    " FROM InspiredByShortsInfo WHERE " +
                                    PondleConstants::InspiredByShortsInfoFieldMap.at(PondleConstants::IBS_Name) + " = ?";
            Kelvane::DatabaseIterator row(PondleConstants::SaveDatabaseKey, sql,
                                          {Kelvane::DatabaseValue(GameSettings::currentInspiredByShortName)});
            // Only the first matching row is read. Without one, the link stays empty and both of
            // its widgets are hidden below.
            const bool film = row.next();
            if (film)
            {
                mLinkURL = row.getStringAtIndex(0);
                if (auto* link = dynamic_cast<Kelvane::Widget_PushButton*>(_widget(W_LINK_PICTURE)))
                    link->setTexture(0, Kelvane::TextureManager::getManager()->getTexture(row.getStringAtIndex(1)));
            }
            // A week's level without a short film would otherwise show the film's button as an empty frame.
            _show(W_LINK, film);
            _show(W_LINK_PICTURE, film);
        }
        // Comes last so that it overrides whatever the forms above have shown.
        if (!GameSettings::enabledFeatures[GameSettings::FEATURE_SocialNetwork])
        {
            _show(W_SHARE_CAPTION, false);
            _show(W_SHARE, false);
        }
    }

    void Screen_ResultsPortal::_createCharacter()
    {
        Kelvane::Widget* place = _widget(W_CHARACTER_PLACE);
        // The second check keeps one character for the life of the screen, even if the widgets are
        // loaded again.
        if (!place || mResultsAnimation)
            return;
        // The character stands outside the widget manager, so the scale its placeholder inherits
        // is worked into its size here: a base width of 100 at a world scale of 0.5 gives 50.
        const Vector2 worldScale = place->getWorldScale2D();
        mResultsAnimation = Kelvane::SharedPtr<Kelvane::Widget_Animation>(new Kelvane::Widget_Animation(
            W_CHARACTER, place->getLocalPosition2D(),
            Vector2(place->mBaseSize.x * worldScale.x, place->mBaseSize.y * worldScale.y)));
        // _queueScene() splits the scene at this layer, so the character takes the place in depth
        // that the layout gives its placeholder.
        mResultsAnimation->setLayer(place->getLayer());
        const PortalSettings::SkeletonActorData& data = PortalSettings::getInstance()->getAnimationSkeletonActorData(
            GameSettings::currentLevelPackName, GameSettings::currentLevelIndex);
        setAnimationsForPortal();
        Kelvane::SkeletonActor* actor = Kelvane::SkeletonActorManager::getInstancePtr()->getSkeletonActorWithID(
            data.channel, data.id, Kelvane::SkeletonActorManager::CCB_ReturnExisting,
            Kelvane::SkeletonActorManager::CB_ClearChannel);
        mResultsAnimation->setSkeletonActor(actor);
        // The manager may return an actor that is already loaded, which then only needs attaching.
        // Otherwise its files are loaded, provided the settings name a skeleton.
        if (actor && actor->mDescriptionLoaded && actor->mSkeletonInitialised)
            mResultsAnimation->initActor();
        else if (actor && !data.skeleton.empty())
            mResultsAnimation->loadSkeletonActor(data.skeleton, data.animation, data.scene, data.groupsToLoad,
                                                 data.scenesToLoad);
        mResultsAnimation->setVisible(true);
        // The opposite signs turn the skeleton upside down relative to its own axes. update()
        // keeps the same pattern with the portal's scale, so 0.8 lasts only until the first frame.
        mResultsAnimation->setSkeletonScale(Vector2(0.8f, -0.8f));
        const int loop = PortalSettings::getInstance()->getAmbientLoop(GameSettings::currentLevelPackName);
        // A negative group means that the pack has no ambient loop.
        if (loop >= 0)
            Kelvane::SoundManager::getInstancePtr()->newSoundFromGroup(
                loop, Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_ambientLoopLoaded),
                Kelvane::PropertyList());
    }

    void Screen_ResultsPortal::_ambientLoopLoaded(void* parameters)
    {
        const auto* loaded = static_cast<const Kelvane::SoundManager::SoundInstanceLoadedParameters*>(parameters);
        // If the load fails mAmbientLoop is left as it was, and an empty one makes
        // _fadeAmbientLoopOut() do nothing.
        if (loaded->sound)
            mAmbientLoop = loaded->sound;
    }

    void Screen_ResultsPortal::createRenderableTextures()
    {
        mRenderTexture.reset();
        // The new texture starts out empty, so the remembered scene must go too, or an unchanged
        // scene would count as already drawn.
        mScenePicture.forget();
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const float displayScale = Kelvane::PlatformManager::getInstancePtr()->mScreenScale;
        // The fraction is cut off before scaling as well as after it: 480.6 at a scale of 2 gives
        // 960, not 961.
        const unsigned width = static_cast<unsigned>(static_cast<float>(static_cast<int>(screen.x)) * displayScale);
        const unsigned height = static_cast<unsigned>(static_cast<float>(static_cast<int>(screen.y)) * displayScale);
        // With no area there is no texture, and _drawScreenToTexture() then skips the scene.
        if (width == 0 || height == 0)
            return;
        mRenderTexture = Kelvane::createRenderTexture2D(width, height, Kelvane::TextureSettings(4), Kelvane::TIMC_R4G4B4A4);
        mRenderTexture->bind();
        mRenderTexture->setViewport();
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        // The contents of a new texture are undefined, so it is made transparent until the scene
        // is first drawn.
        gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        mRenderTexture->unbind();
    }

    // ---- per frame ----

    void Screen_ResultsPortal::update(float dt, bool)
    {
        // Returns before anything moves, so the timeline, the gag clock and the notifications all
        // stop with the game.
        if (!mActive || GameSettings::gamePaused)
            return;
        if (mAskPermissionsNextUpdate)
        {
            // Cleared before the broadcast so that the question is asked once.
            mAskPermissionsNextUpdate = false;
            mMayRequestPermissions = true;
            broadcastMessage(MID_RequestHasFacebookPublishPermissions);
        }
        mBobPhase += dt * BOB_PHASE_RATE;
        if (mResultsAnimation)
        {
            Kelvane::Widget::WidgetActionRet unused;
            mResultsAnimation->update(dt, unused);
            const float s = mPortal->getAnimationScale();
            mResultsAnimation->setSkeletonScale(Vector2(s, -s));
        }
        if (mGagTimingOn)
            mGagElapsed += dt;
        mWidgetManager->update(dt);
        mTimeline.execute(dt);
        // Comes after the widgets and the timeline, so that a change they make to a star's widget
        // shows in the same frame.
        _updateStarSeeds(dt);
        _updateBobbing();
        const bool collectible = !mPendingCollectibleID.empty();
        // In a bonus form without a collectible the two widgets are left as the layout and the
        // reset set them; in the other forms they are hidden until an id is pending.
        if (collectible || !mIsBonus)
        {
            _show(W_COLLECTIBLE_PICTURE, collectible);
            _show(W_COLLECTION, collectible);
        }
        mPortal->update(dt);
        mClockRotationTime += dt;
        if (Kelvane::Widget* burst = _widget(W_BURST))
            burst->setRotation(mClockRotationTime * CLOCK_TURN_RATE);
        _updateNotifications(dt);
    }

    void Screen_ResultsPortal::_updateStarSeeds(float dt)
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        for (int i = 0; i < 3; ++i)
        {
            Kelvane::Widget* place = _widget(W_STAR_FIRST + i);
            // Must come before the sizes are read: _deleteStarSeeds() empties that container along
            // with the seeds.
            if (!mStarSeeds[i] || !place)
                continue;
            const Vector2 sprite = mStarSpriteSizes[static_cast<size_t>(i)];
            const Vector2 local = place->getLocalScale2D();
            // Height cancels out of the second term, so both axes are measured against a quarter
            // of the screen's width. With a screen of 1024 by 768, a sprite of 128 by 128 and a
            // local scale of 1, both factors are 2. A zero size would divide by zero, so the seed
            // then keeps its last scale.
            if (sprite.x != 0.0f && sprite.y != 0.0f && screen.y > 0.0f)
                mStarSeeds[i]->setLocalScale2D(Vector2(local.x * screen.x * 0.25f / sprite.x,
                                                       local.y * screen.y * 0.25f / sprite.y * screen.x / screen.y));
            mStarSeeds[i]->update(dt);
        }
    }

    void Screen_ResultsPortal::draw(int layer)
    {
        if (layer == 0 || !mDrawEnabled)
            return;
        // Standing alone, the screen draws all its widgets directly. Otherwise the scene goes into
        // the portal's texture first, and only the front layers are drawn to the screen.
        if (_standAlone())
        {
            _startScreenPass();
            mWidgetManager->drawAll(mSpriteBatch);
            // Flushed before the seeds are queued, so that the stars lie over the widgets whatever
            // their layers.
            mSpriteBatch.flush();
            mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            for (StarSeed* seed : mStarSeeds)
                if (seed)
                    seed->draw(&mSpriteBatch, InteractiveObject::DL_Front, false, 0.2f);
            if (mIsLOTWResults)
                _drawClock();
            mSpriteBatch.flush();
            return;
        }
        _drawScreenToTexture();
        _startScreenPass();
        for (StarSeed* seed : mStarSeeds)
            if (seed)
                seed->draw(&mSpriteBatch, InteractiveObject::DL_Front, false, 0.2f);
        mWidgetManager->drawLayerRange(mSpriteBatch, FRONT_LAYER_FIRST, FRONT_LAYER_LAST);
        _drawClock();
        mSpriteBatch.flush();
    }

    void Screen_ResultsPortal::_drawScreenToTexture()
    {
        if (!mRenderTexture)
            return;
        // The scene stays still through most of a level: its picture is drawn again only when it has changed.
        if (!mScenePicture.needsDrawing(mSpriteBatch, [this] { _queueScene(); }))
            return;
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        mRenderTexture->bind();
        mRenderTexture->setViewport();
        gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        _queueScene();
        // Without this, the drawing that follows in draw() would still go into the texture and not
        // to the screen.
        mRenderTexture->unbind();
    }

    void Screen_ResultsPortal::_queueScene()
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        // Rows of a render texture run upwards, so the picture is drawn the other way up from the screen.
        gl.Orthof(0.0f, screen.x, 0.0f, screen.y, 0.1f, 1.0f);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        // Sprites at z = 0 would lie in front of the near plane at 0.1 and be clipped; moved back
        // by 0.11 they fall just inside the range from 0.1 to 1.0.
        gl.Translatef(0.0f, 0.0f, -0.11f);
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        // The batch keeps the scene's layers in order, but the character draws itself at once: the layers under
        // its own go first, or the scene's backdrop would cover it.
        const int characterLayer = mResultsAnimation ? std::min(mResultsAnimation->getLayer(), SCENE_LAYER_LAST + 1) : 0;
        if (characterLayer > 0)
            mWidgetManager->drawLayerRange(mSpriteBatch, 0, characterLayer - 1);
        if (mResultsAnimation)
            mResultsAnimation->draw(&mSpriteBatch);
        if (characterLayer <= SCENE_LAYER_LAST)
            mWidgetManager->drawLayerRange(mSpriteBatch, std::max(characterLayer, 0), SCENE_LAYER_LAST);
        mSpriteBatch.flush();
    }

    void Screen_ResultsPortal::touchDown(int id, Vector2 position) { mWidgetManager->touchDown(id, position); }

    void Screen_ResultsPortal::touchMoved(int id, Vector2 position, Vector2 previous)
    {
        mWidgetManager->touchMoved(id, position, previous);
    }

    void Screen_ResultsPortal::touchUp(int id, Vector2 position) { mWidgetManager->touchUp(id, position); }

    // Tied to the same switch as the flow callbacks, so input is no longer claimed while the
    // widgets are disabled.
    bool Screen_ResultsPortal::consumesInput() { return mWidgetManager->mEnabled; }

    // ---- what others call ----

    Kelvane::SharedPtr<FloatingPortal> Screen_ResultsPortal::getPortal() const { return mPortal; }

    // Stars from earlier results are deleted before the new values go in. The argument may be
    // mStoredProperties itself, as it is when the widgets have just loaded.
    void Screen_ResultsPortal::updateUI(const Kelvane::PropertyList& results)
    {
        _deleteStarSeeds();
        mStoredProperties = results;
        _updateWidgetsWithLoadedProperties(results);
        mAwaitingResults = false;
        // The other half of expectResults(): a score asked for before its results had arrived is
        // shown now. Both flags are cleared first, so that _showScoreUI() finds the results
        // present and no request outstanding.
        if (mScoreRequestedEarly)
        {
            mScoreRequestedEarly = false;
            _showScoreUI();
        }
    }

    void Screen_ResultsPortal::expectResults()
    {
        // Called before the matching updateUI(). It also drops an early request left over from a
        // previous round, which would otherwise show the next score too soon.
        mAwaitingResults = true;
        mScoreRequestedEarly = false;
    }

    void Screen_ResultsPortal::showPortal(void*) { mDrawEnabled = true; }

    void Screen_ResultsPortal::setPortalPositionForGame(Vector2 position)
    {
        if (Screen_Game* game = _game())
            game->setPortalButtonPosition(position);
    }

    // Chooses the character's animations for its time inside the portal; setAnimationsForResults()
    // swaps in the results pair. Both do nothing until _createCharacter() has run, which is why
    // that method calls this one itself.
    void Screen_ResultsPortal::setAnimationsForPortal()
    {
        if (!mResultsAnimation)
            return;
        PortalSettings* settings = PortalSettings::getInstance();
        const std::string& pack = GameSettings::currentLevelPackName;
        mResultsAnimation->setTappedAnimationOrGroup(settings->getAnimation(pack, GameSettings::currentLevelIndex, "tapped"));
        mResultsAnimation->setIdleAnimationOrGroup(settings->getAnimation(pack, GameSettings::currentLevelIndex, "idle"));
    }

    void Screen_ResultsPortal::setAnimationsForResults()
    {
        if (!mResultsAnimation)
            return;
        PortalSettings* settings = PortalSettings::getInstance();
        const std::string& pack = GameSettings::currentLevelPackName;
        const int level = GameSettings::currentLevelIndex;
        mResultsAnimation->setTappedAnimationOrGroup(settings->getAnimation(pack, level, "resultsTapped"));
        mResultsAnimation->setIdleAnimationOrGroup(settings->getAnimation(pack, level, "resultsIdle"));
    }

    void Screen_ResultsPortal::startSkeletonTapAnimation()
    {
        if (mResultsAnimation)
            mResultsAnimation->playTapAnimation();
    }

    void Screen_ResultsPortal::clearFlowTrack()
    {
        // Empties the whole timeline and not just one track, so a pending LOTW score or a running
        // ambient fade is dropped as well. The character is then put back to its idle animation,
        // in case an action was halfway through another.
        mTimeline.clearActions();
        if (mResultsAnimation)
            mResultsAnimation->playAnimation(
                PortalSettings::getInstance()->getAnimation(GameSettings::currentLevelPackName,
                                                            GameSettings::currentLevelIndex, "idle"),
                Kelvane::APM_PlayOnce, 0, Kelvane::SharedPtr<Kelvane::Callback>());
    }

    void Screen_ResultsPortal::gotCollectibleAfterLevelComplete(std::string id)
    {
        // A pending id is what makes update() show the collectible widgets.
        mPendingCollectibleID = id;
        // The picture is borrowed from the layout's holder widget for this collectible: index 3
        // reads the widget numbered W_COLLECTIBLE_HOLDERS + 3. If there is no such holder, or it
        // has no texture, the old picture stays.
        Kelvane::Widget* holder = _widget(W_COLLECTIBLE_HOLDERS + GameSettings::getCollectibleTextureIndex(id));
        Kelvane::Widget* picture = _widget(W_COLLECTIBLE_PICTURE);
        if (holder && picture && !holder->mTextures.empty())
            picture->setTexture(0, holder->mTextures[0]);
    }

    void Screen_ResultsPortal::resetAfterLevelSkip()
    {
        // With no id pending, the next update() hides the collectible widgets again, except in a
        // bonus form.
        mPendingCollectibleID.clear();
        mPortal->resetVudadMeter();
    }

    void Screen_ResultsPortal::addFluidToMeter(bool drop) { mPortal->addFluidToMeter(drop); }

    void Screen_ResultsPortal::gameEnded(int endState)
    {
        // The cast is unchecked, so callers must pass a value of FloatingPortal::GameEndState.
        mPortal->gameEnded(static_cast<FloatingPortal::GameEndState>(endState));
    }

    // ---- flow callbacks ----

    void Screen_ResultsPortal::_onDisableWidgetMgr(void*)
    {
        mWidgetManager->mEnabled = false;
        // A finger that is down at this moment would otherwise still be tracked when the widgets
        // are enabled again.
        mWidgetManager->_clearFingers();
    }

    void Screen_ResultsPortal::_onEnableWidgetMgr(void*) { mWidgetManager->mEnabled = true; }

    void Screen_ResultsPortal::disableRewindButton(void*)
    {
        if (Kelvane::Widget* rewind = _widget(W_REWIND))
            rewind->setEnabled(false);
    }

    void Screen_ResultsPortal::enableRewindButton(void*)
    {
        if (Kelvane::Widget* rewind = _widget(W_REWIND))
            rewind->setEnabled(true);
    }

    void Screen_ResultsPortal::pauseGame(void*)
    {
        if (Screen_Game* game = _game())
        {
            game->pause(true);
            // Touches held when the game stops are forgotten, so they cannot press a widget later.
            mWidgetManager->_clearFingers();
        }
    }

    void Screen_ResultsPortal::unloadLevel(void*)
    {
        Screen_Game* game = _game();
        // A bonus level stays loaded, and a missing game screen is ignored.
        if (game && !game->isBonusLevel())
            game->unloadLevel();
    }

    void Screen_ResultsPortal::_doPostGagSoundTasks(void*)
    {
        _fadeAmbientLoopOut();
        // While the gag is running, a call only marks it as over. The music starts on a call that
        // finds it already over, so a gag needs one call to end it and another to go on to the
        // music.
        if (!mGagOver)
        {
            mGagOver = true;
            return;
        }
        // The character's looping sounds stop even when music is switched off.
        if (mResultsAnimation && mResultsAnimation->mActor)
            mResultsAnimation->mActor->stopAllLoopingSFX();
        if (GameSettings::musicOn)
        {
            Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
            sound->playMusicFromGroup(
                GameSettings::currentStoryline == PondleConstants::ST_Tarbo ? POST_GAG_MUSIC_TARBO : POST_GAG_MUSIC_PONDLE,
                false);
            sound->setMusicVolume(POST_GAG_MUSIC_VOLUME);
        }
    }

    // ---- helpers ----

    Kelvane::Widget* Screen_ResultsPortal::_widget(int id) const { return mWidgetManager->getWidget(id); }

    void Screen_ResultsPortal::_show(int id, bool visible)
    {
        // The layouts need not hold the same widgets, so an id that is missing is passed over.
        // Callers can therefore name a widget without knowing which form is loaded, but a wrong id
        // goes unnoticed too.
        if (Kelvane::Widget* widget = _widget(id))
            widget->setVisible(visible);
    }

    void Screen_ResultsPortal::_setText(int id, const std::string& text)
    {
        if (auto* label = dynamic_cast<Kelvane::Widget_Label*>(_widget(id)))
            label->setText(text);
    }

    void Screen_ResultsPortal::_broadcast(int id, const Kelvane::PropertyList& properties)
    {
        Kelvane::Message message(Kelvane::MC_Game, id);
        message.mProperties = properties;
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
    }

    Screen_Game* Screen_ResultsPortal::_game()
    {
        // Null when the game screen is not there or is of another type, so callers check before
        // using it.
        return dynamic_cast<Screen_Game*>(Kelvane::ScreenManager::getScreenWithName(ST_GAME));
    }

    void Screen_ResultsPortal::_deleteStarSeeds()
    {
        // The screen owns the seeds through raw pointers. Taking the slots by reference sets them
        // to null, which the update and the drawing test for and which makes a second call
        // harmless.
        for (StarSeed*& seed : mStarSeeds)
        {
            delete seed;
            seed = nullptr;
        }
        mStarSpriteSizes.clear();
    }

    void Screen_ResultsPortal::_fadeAmbientLoopOut()
    {
        if (mAmbientLoop)
            mTimeline.addActionToTrack(TRACK_AMBIENT, new Action_FadeSoundEffect(mAmbientLoop, 0.0f, 0.5f, true));
    }

    void Screen_ResultsPortal::_stopCharacterSounds()
    {
        if (mResultsAnimation && mResultsAnimation->mActor)
            mResultsAnimation->mActor->stopAllSounds();
    }
}
