// The hub's frame: the per-frame update (paging, clouds, logo, intro slide, idle nudge), drawing through the hub
// camera, and touches in hub world coordinates.
#include <Pondle/Screens/Screen_MainMenu_v2.h>

#include <cmath>

#include <GLES/gl.h>

#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableCamera.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/HubQueries.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const int kFirstCloud = 4451;
        // The nudge and the slide use separate tracks, so the check for an empty slide track is
        // not upset by a nudge.
        const int kNudgeTrack = 1;
        const int kSlideTrack = 3;
        // Measured in pages and compared with the scroller's fractional index, so 0.175 means
        // 17.5% of a page beyond the page just reached.
        const float kSnapOvershoot = 0.175f;
        const float kSnapSeconds = 0.425f;
        const float kArrowTransparency = 0.7f;
        const float kTapCooldown = 2.5f;
        const float kNudgeDelay = 10.0f;
        // Unlike the slide target, this distance does not grow with the screen width.
        const float kSlideOvershoot = 200.0f;
        const int kFixedControlsGroup = 1901;

        Kelvane::Vector2 screenSize()
        {
            return Kelvane::ScreenCoord::sScreenSize;
        }

        bool inRange(int id, int low, int high)
        {
            return id >= low && id <= high;
        }
    }

    void Screen_MainMenu_v2::update(float dt, bool isTop)
    {
        // Runs before the loaded check, so queued actions advance even while the widgets are
        // missing. It also comes before the state switch, so values written by actions, such as
        // mIntroCameraX and mIdleTime, are already fresh when the code below reads them.
        mTimeline.execute(dt);
        if (!mWidgetsLoaded)
            return;
        // mCurrentPage changes further down, in _updateBrowsing, so a page view is sent on the
        // update after the change, and once per change because the reported page is remembered.
        if (mCurrentPage != mLastReportedPage)
        {
            AnalyticsEvents::send(AnalyticsEvents::pageView(pageName(mCurrentPage)));
            mLastReportedPage = mCurrentPage;
        }
        // Comes before the widget manager and camera updates, so the logo is scaled by the camera
        // position from before those updates.
        _updateLogoScroll();
        mWidgetManager->update(dt);
        mCamera->update(dt);
        _updateClouds(dt);

        const bool calm = isTop && !Kelvane::ScreenManager::isTransitioning();
        // The flag is cleared before the call, so one request starts the reward level once. While
        // the hub is covered or in transition the request stays pending.
        if (mRewardLevelPending && calm)
        {
            mRewardLevelPending = false;
            GameSettings::mHiddenLevelPreviousScreen = ST_MAIN_MENU_V2;
            GameSettings::goPlayRewardLevel();
        }
        // A running nudge holds mIdleTime at -1, so the prompt cannot appear in the middle of one.
        // With the feature switched off the flag stays set and nothing is shown.
        if (mRatePromptPending && calm && mIdleTime > 0.75f && GameSettings::enabledFeatures[kFeatureRatePrompt])
        {
            mRatePromptPending = false;
            _showRatingDialogue();
        }

        switch (mHubState)
        {
        case HS_BROWSING:
            _updateBrowsing(dt);
            break;
        case HS_INTRO_WAIT:
            // Only the state changes here; the slide itself is queued on the next update, when the
            // switch reaches HS_INTRO_SLIDE.
            if (mIntroReady)
            {
                mIntroReady = false;
                mHubState = HS_INTRO_SLIDE;
            }
            break;
        case HS_INTRO_SLIDE:
            _updateIntroSlide();
            break;
        }
        // Tested again after the switch because the callback that ends the slide can already have
        // moved the hub to browsing. The group's x is the left edge of the view: on a screen 1000
        // wide, a camera at x = 500 gives 0 and one at 700 gives 200.
        if (mHubState != HS_BROWSING)
        {
            // The scroller keeps the fixed controls and the sky at its scroll position, which the intro leaves
            // alone while it moves the camera: they go with the camera here as they do with the scroller, so
            // the sky is behind every view of the slide.
            if (Kelvane::Widget* fixed = mWidgetManager->getWidget(kFixedControlsGroup))
                fixed->setLocalPosition2D(Kelvane::Vector2(mCamera->getPosition().x - screenSize().x * 0.5f,
                                                           fixed->getLocalPosition2D().y));
        }
    }

    // The page is brought up to date first, since the snap, the Tarbo flag, the music and the
    // nudge below all depend on it.
    void Screen_MainMenu_v2::_updateBrowsing(float dt)
    {
        const int index = mPageScroller->getCurrentIndex();
        // With mNoStars set the scroller's index is ignored, so the current page and subscreen
        // stay as they were.
        if (index != mCurrentPage && !mNoStars)
        {
            mCurrentPage = index;
            mCurrentSubscreen = _getSubscreenIDForCurrentIndex();
            // The character with id 1101 belongs to page 0, so it is heard there and muted on the
            // other pages.
            _setCharacterSilenced(index != 0);
        }
        _snapOnePagePerDrag();
        // Zero means that no cooldown is running. A positive value starts one, which counts up to
        // 2.5 seconds and then falls back to zero.
        if (mTapCooldown > 0.0f)
        {
            mTapCooldown += dt;
            if (mTapCooldown >= kTapCooldown)
                mTapCooldown = 0.0f;
        }
        if (!mNoStars)
        {
            const int pages = mPageScroller->mPageCount;
            // Each arrow shows only when there is a page on its side: with three pages, index 0
            // hides widget 30 and index 2 hides widget 31.
            if (Kelvane::Widget* left = mWidgetManager->getWidget(30))
            {
                left->setVisible(mPageScroller->getCurrentIndex() > 0);
                left->mTransparency = kArrowTransparency;
            }
            if (Kelvane::Widget* right = mWidgetManager->getWidget(31))
            {
                right->setVisible(mPageScroller->getCurrentIndex() < pages - 1);
                right->mTransparency = kArrowTransparency;
            }
        }
        // The stored value keeps the visit beyond this screen, while the member stops this block
        // from writing again and also ends the nudges.
        if (mCurrentPage == 1 && !mPlayerSeenTarbo)
        {
            HubQueries::setPlayerEventValue("Player_Seen_Tarbo", 1);
            mPlayerSeenTarbo = true;
        }
        // Repeated on each browsing update, so a page change or music being switched on takes
        // effect without a separate signal. A different volume set elsewhere lasts only until the
        // next such update.
        if (GameSettings::musicOn)
        {
            Kelvane::SoundManager::getInstancePtr()->setMusicVolume(PondleConstants::MUSIC_VOL);
            _playMusicForCurrentScreen();
        }
        // Waits for the first browsing update, so these requests go out after the intro and not
        // during it.
        if (!mStartupMessagesSent)
        {
            broadcastMessage(MID_RequestAuthenticatePlayer);
            broadcastMessage(MID_RequestAssetCatalogCheck);
            // The hint dialogue shows this count; until it is read the player seems to hold no tokens.
            GameSettings::currency.init();
            mStartupMessagesSent = true;
        }
        // Comes after the Tarbo check, so arriving on page 1 rules out a nudge in the same update.
        _updateNudgeOrIdle(dt);
    }

    void Screen_MainMenu_v2::_setCharacterSilenced(bool silenced)
    {
        auto* character = static_cast<Kelvane::Widget_Animation*>(mWidgetManager->getWidget(1101));
        // The widget can exist without an actor, so both are tested before the mute flag is
        // touched.
        if (!character || !character->mActor)
            return;
        // The flag is cleared before resumeSounds is called, so the actor is no longer muted when
        // its sounds resume.
        character->mActor->mMuteSounds = silenced;
        if (!silenced)
            character->mActor->resumeSounds();
    }

    // Ends a drag once it has carried the view one page from mSettledPage, the page recorded by
    // handleFocus when a finger entered. From page 1, the index becomes 2 and the snap fires past
    // 2.175; going from page 2 to 1 it fires below 0.825. A move of less than that overshoot is
    // left to the scroller.
    void Screen_MainMenu_v2::_snapOnePagePerDrag()
    {
        const int moved = mCurrentPage - mSettledPage;
        const float position = mPageScroller->getCurrentIndexPercentage();
        if ((moved == -1 && position < float(mCurrentPage) - kSnapOvershoot) ||
            (moved == 1 && position > float(mCurrentPage) + kSnapOvershoot))
        {
            // Makes the page difference zero, so the same drag does not start the timed move again
            // on the next update.
            mSettledPage = mCurrentPage;
            mPageScroller->setIndex(mCurrentPage, kSnapSeconds);
            // Dropping the fingers stops the current drag from pulling against the timed move.
            mWidgetManager->_clearFingers();
        }
    }

    void Screen_MainMenu_v2::_updateClouds(float dt)
    {
        const float width = screenSize().x;
        for (size_t k = 0; k < mCloudSpeeds.size(); ++k)
        {
            // The index ties speed and id together, so a missing cloud is skipped without shifting
            // the speeds of those after it.
            Kelvane::Widget* cloud = mWidgetManager->getWidget(kFirstCloud + int(k));
            if (!cloud)
                continue;
            const Kelvane::Vector2 at = cloud->getLocalPosition2D();
            // A cloud drifts left until its x is one screen width below zero, then starts again
            // far to the right. On a width of 1000, a speed of 20 moves it 2 units in 0.1 seconds,
            // and at -1000 it jumps to 3500.
            cloud->setLocalPosition2D(at.x / width > -1.0f ? Kelvane::Vector2(at.x - mCloudSpeeds[k] * dt, at.y)
                                                           : Kelvane::Vector2(3.5f * width, at.y));
        }
    }

    void Screen_MainMenu_v2::_updateIntroSlide()
    {
        // An empty track means the slide has not been queued yet. Later updates find actions on it
        // and only move the camera.
        if (mTimeline.getActionUnitsForTrack(kSlideTrack) == 0)
        {
            // On a width of 1000 the usual target is 350, so the camera runs to 550 and then
            // settles back; with mOpenLOTWPage the target is 1750.
            const float target = (mOpenLOTWPage ? 5.0f : 1.0f) * screenSize().x * 0.35f;
            // The actions write to this member by address, so it has to hold the camera's real x
            // first, or the slide would jump from an old value.
            mIntroCameraX = mCamera->getPosition().x;
            mTimeline.addActionToTrack(kSlideTrack,
                                       new Kelvane::Action_FloatSlerpOut(&mIntroCameraX, target + kSlideOvershoot, 1.0f));
            mTimeline.addActionToTrack(kSlideTrack, new Kelvane::Action_FloatSlerpIn(&mIntroCameraX, target, 0.2f));
            mTimeline.addActionToTrack(
                kSlideTrack,
                new Kelvane::Action_Callback(
                    Kelvane::CreateMemberCallbackPtr(*this, &Screen_MainMenu_v2::_loadSlideFinished), nullptr));
        }
        // The timeline changes only the float. This passes it on to the camera and leaves the
        // camera's y alone.
        if (mHubState == HS_INTRO_SLIDE)
            mCamera->setPosition(Kelvane::Vector2(mIntroCameraX, mCamera->getPosition().y));
    }

    // Called by the last action on the slide track, from inside mTimeline.execute, so the rest of
    // that same update already runs as browsing.
    void Screen_MainMenu_v2::_loadSlideFinished(void*)
    {
        mCamera->setPosition(Kelvane::Vector2(screenSize().x * 0.5f, mCameraStartPosition.y));
        // The scroller gets the camera back only after it stands at the start position, so it does
        // not take over from the slide's end point.
        mPageScroller->mCameraLocked = false;
        mWidgetManager->getWidget(4000)->setVisible(false);
        mHubState = HS_BROWSING;
        // Without stars, neither the ads nor the page-loaded notice is wanted, but the connection
        // test and reward level message below still go out.
        if (!mNoStars)
        {
            if (PondleGame* game = PondleGame::getInstance())
                game->showAds(ST_MAIN_MENU_V2);
            if (mFirstLoad)
                broadcastMessage(MID_NotifyHubPageLoaded);
        }
        broadcastMessage(MID_RequestConnectionTest);
        if (!GameSettings::getRewardLevelList().empty())
            broadcastMessage(REWARD_LEVELS_AVAILABLE_MESSAGE);
    }

    void Screen_MainMenu_v2::_updateNudgeOrIdle(float dt)
    {
        const bool scrollerIdle = mPageScroller->mState == Kelvane::Widget_ScrollableCamera::SC_IDLE;
        // The nudge hints at the next page, so it needs a resting scroller on page 0 and a player
        // who has not yet been to Tarbo's page.
        if (mIdleTime >= kNudgeDelay && scrollerIdle && !mNoStars && mCurrentPage == 0 && !mPlayerSeenTarbo)
        {
            // The value -1 marks a nudge in progress: it fails the delay test and also stops the
            // counting below, so a second nudge cannot be queued on top.
            mIdleTime = -1.0f;
            float* offset = &mPageScroller->mScrollPos;
            // Read once, so both returns aim at the same resting place however far the actions
            // have moved the scroller.
            const float rest = *offset;
            // A swing of 65 units and back is followed by a bounce a quarter as large, 0.75
            // seconds in all. The actions write straight into the scroller, which must therefore
            // stay alive while they run.
            mTimeline.addActionToTrack(kNudgeTrack, new Kelvane::Action_FloatSlerpOut(offset, rest - 65.0f, 0.5f));
            mTimeline.addActionToTrack(kNudgeTrack, new Kelvane::Action_FloatSlerpOut(offset, rest, 0.1f));
            mTimeline.addActionToTrack(kNudgeTrack, new Kelvane::Action_FloatSlerpOut(offset, rest - 16.25f, 0.075f));
            mTimeline.addActionToTrack(kNudgeTrack, new Kelvane::Action_FloatSlerpOut(offset, rest, 0.075f));
            // Ends the nudge by setting the idle time back to zero; without it the time would stay
            // at -1 and no further nudge could come.
            mTimeline.addActionToTrack(kNudgeTrack, new Kelvane::Action_FloatLerpTo(&mIdleTime, 0.0f, 0.0f));
        }
        else if (mIdleTime != -1.0f)
            mIdleTime += dt;
    }

    void Screen_MainMenu_v2::_updateLogoScroll()
    {
        Kelvane::Widget* logo = mWidgetManager->getWidget(101);
        if (!logo)
            return;
        const float width = screenSize().x;
        const float distance = mCamera->getPosition().x - logo->getWorldPosition2D().x;
        if (distance <= 0.0f)
        {
            logo->setLocalScale2D(mLogoBaseScale);
            return;
        }
        // Runs from 0 when the camera is 0.3 widths right of the logo to 1 at 0.8 widths. Up to
        // the first point the logo keeps its full size.
        const float t = (distance - 0.3f * width) / (0.5f * width);
        const float halfPi = float(M_PI) * 0.5f;
        // The angle goes from a quarter turn to a half turn, so its sine falls from 1 to 0.
        // Halfway, s is about 0.707, which gives a scale of 0.74 and a rotation of -5.9 degrees;
        // at the end they are 0.1 and -20.
        const float angle = t <= 0.0f ? halfPi : (t >= 1.0f ? float(M_PI) : halfPi + t * halfPi);
        const float s = std::sin(angle);
        logo->setLocalScale2D(mLogoBaseScale * (0.9f * s + 0.1f));
        logo->setRotation((1.0f - s) * -20.0f);
    }

    void Screen_MainMenu_v2::draw(int layer)
    {
        if (layer == 0 || !mWidgetsLoaded)
            return;
        // These factors suit colours already multiplied by their alpha; other textures would come
        // out too bright at soft edges.
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Flushing after each range makes a later range paint over an earlier one.
        auto batch = [this](int low, int high)
        {
            mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            mWidgetManager->drawLayerRange(mSpriteBatch, mCamera, low, high);
            mSpriteBatch.flush();
        };
        mCamera->updateViewport(true);
        batch(0, 1);
        // While the intro waits, only the two lowest layers are drawn, so the rest of the hub
        // stays unseen until the slide starts.
        if (mHubState == HS_INTRO_WAIT)
            return;
        batch(2, 6);
        batch(7, 8);
        if (mCurrentSubscreen == SUBSCREEN_PONDLE)
            batch(7, 8);
        batch(9, -1);
    }

    bool Screen_MainMenu_v2::_touchesBlocked() const
    {
        // The scroller is tested for null before its state is read. A timed move blocks input so
        // that a finger cannot disturb it.
        return mHubState != HS_BROWSING || !mPageScroller ||
               mPageScroller->mState == Kelvane::Widget_ScrollableCamera::SC_TIMED_MOVE;
    }

    Kelvane::Vector2 Screen_MainMenu_v2::_toWorld(Kelvane::Vector2 position) const
    {
        const Kelvane::Vector2 size = screenSize();
        const Kelvane::Vector2 camera = mCamera->getPosition();
        // The camera position is the centre of the view, so half a screen is taken off to find its
        // corner. On a width of 1000 with the camera at x = 1500, a touch at 200 becomes 1200.
        return position + Kelvane::Vector2(camera.x - size.x * 0.5f, camera.y - size.y * 0.5f);
    }

    void Screen_MainMenu_v2::touchDown(int id, Kelvane::Vector2 position)
    {
        if (!_touchesBlocked())
            mWidgetManager->touchDown(id, _toWorld(position));
    }

    void Screen_MainMenu_v2::touchMoved(int id, Kelvane::Vector2 position, Kelvane::Vector2 previousPosition)
    {
        if (_touchesBlocked())
            return;
        const float width = screenSize().x;
        const float x = mCamera->getPosition().x;
        // The limit grows by 0.7 screen widths per subscreen; five of them give 3.5 widths plus
        // the edge offset.
        const float right = (0.7f * float(mSubscreenIds.size()) + SCREEN_CAMERA_RIGHT_EDGE_OFFSET.x) * width;
        if (x <= SCREEN_CAMERA_LEFT_EDGE.x * width || x >= right)
        {
            // At either edge the drag is dropped altogether, so it cannot push the camera further
            // out.
            mWidgetManager->_clearFingers();
            return;
        }
        // Both points use the same camera position, so their difference is the finger's movement
        // alone and not the camera's.
        mWidgetManager->touchMoved(id, _toWorld(position), _toWorld(previousPosition));
    }

    void Screen_MainMenu_v2::touchUp(int id, Kelvane::Vector2 position)
    {
        if (!_touchesBlocked())
            mWidgetManager->touchUp(id, _toWorld(position));
    }

    void Screen_MainMenu_v2::pause(bool paused)
    {
        Kelvane::GameScreen::pause(paused);
        auto* character = static_cast<Kelvane::Widget_Animation*>(mWidgetManager->getWidget(1101));
        if (!character || !character->mActor)
            return;
        character->mActor->mMuteSounds = paused;
        if (!paused)
            character->mActor->resumeSounds();
    }

    void Screen_MainMenu_v2::notifyTransitionPhaseChange(unsigned int phase)
    {
        if (phase == 0)
        {
            // Counterpart of the showAds call at the end of the intro slide, with the same screen
            // type.
            if (PondleGame* game = PondleGame::getInstance())
                game->hideAds(ST_MAIN_MENU_V2);
        }
        else if (phase == 4)
            broadcastMessage(MID_RequestConnectionTest);
    }

    void Screen_MainMenu_v2::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        const int id = widget->getWidgetNameAsInt();
        // The page tap areas fall in the last range: storyline 1000 gives id 1152. They are push
        // buttons, but they act as page background here and make no button sounds.
        const bool silentRange = inRange(id, 152, 200) || inRange(id, 801, 875) || inRange(id, 1152, 1200);
        if (widget->mType != Kelvane::WT_PUSH_BUTTON || silentRange)
        {
            // Records where a drag begins; _snapOnePagePerDrag measures the page change from this
            // value.
            if (event == Kelvane::FE_FINGER_ENTERED)
                mSettledPage = mCurrentPage;
            return;
        }
        // Buttons that react on the way down get neither the sounds nor the label shift from this
        // method.
        if (static_cast<Kelvane::Widget_PushButton*>(widget)->mReactOnDown)
            return;
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        if (event == Kelvane::FE_FINGER_DOWN)
        {
            if (widget->mEnabled)
                sound->playSoundFromGroup(BUTTON_DOWN_SOUND_GROUP, 1.0f, 1.0f);
            if (id == 3501)
                _lotwButtonTouch(event);
        }
        else if ((event == Kelvane::FE_FINGER_LEFT || event == Kelvane::FE_FINGER_UP) && widget->mEnabled)
        {
            sound->playSoundFromGroup(BUTTON_UP_SOUND_GROUP, 1.0f, 1.0f);
            if (id == 3501)
                _lotwButtonTouch(event);
        }
    }

    void Screen_MainMenu_v2::_lotwButtonTouch(Kelvane::FocusEvent event)
    {
        Kelvane::Widget* label = mWidgetManager->getWidget(3502);
        if (!label)
            return;
        const float sign = event == Kelvane::FE_FINGER_DOWN ? 1.0f : -1.0f;
        const Kelvane::Vector2 size = screenSize();
        // The shift is relative, so a release must follow each press to bring the label back. On a
        // screen of 1000 by 600 it is 3 units each way.
        label->applyPositionOffset2D(Kelvane::Vector2(0.003f * size.x, 0.005f * size.y) * sign);
    }
}
