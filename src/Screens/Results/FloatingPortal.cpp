// The floating portal: its poses over the level, at the payoff, full screen and in the intro, each built as
// actions on the results screen's timeline from the portal settings of the current pack, and its drawing.

#include <Pondle/Screens/Results/FloatingPortal.h>

#include <algorithm>
#include <string>

#include <GLES/gl.h>
#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Actions/Action_AnimationWidget.h>
#include <Pondle/Actions/Action_Fades.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/Results/PortalSettings.h>
#include <Pondle/Screens/Boot/ScreenSettings.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Gameplay/Screen_Game.h>
#include <Pondle/Screens/Results/Screen_ResultsPortal.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Vector2;

    namespace
    {
        const int SUCCESS_SOUND_GROUP = 700;
        const int SUCCESS_SOUND_GROUP_PONDLE = 701;
        const int SUCCESS_SOUND_GROUP_TARBO = 702;
        // Seconds the motion track waits, after the payoff motion, before a won level of the week
        // hands over to its results.
        const float LOTW_HAND_OVER_TIME = 0.5f;
        // Seconds the portal rests before moving to its world pose; the pack's own "to_delay"
        // comes on top of it.
        const float WORLD_LEAD_IN_TIME = 1.0f;
        // A win fades the music out only if one of these two groups is playing; other music is
        // left running.
        const int LEVEL_MUSIC_GROUP = 4;
        const int TARBO_LEVEL_MUSIC_GROUP = 5;

        const std::string& pack() { return GameSettings::currentLevelPackName; }
        // This helper and the next two read the settings at the moment of the call. A transition
        // therefore fixes its targets and durations when it is queued, not when its actions run.
        Vector2 pos(const std::string& t, const std::string& k)
        {
            return PortalSettings::getInstance()->getTransitionPosition(pack(), t, k);
        }
        float scale(const std::string& t, const std::string& k)
        {
            return PortalSettings::getInstance()->getTransitionScale(pack(), t, k);
        }
        float time(const std::string& t, const std::string& k)
        {
            return PortalSettings::getInstance()->getTransitionTime(pack(), t, k);
        }
        // Unlike positions, scales and times, animations also depend on the level index. The name
        // can be empty, which the callers use to detect optional animations.
        std::string anim(const std::string& id)
        {
            return PortalSettings::getInstance()->getAnimation(pack(), GameSettings::currentLevelIndex, id);
        }
        Vector2 screenSize() { return Kelvane::ScreenCoord::sScreenSize; }
        // Converts screen fractions to pixels, each axis by its own size: (0.5, 0.25) on a 480 by
        // 320 screen gives (240, 80).
        Vector2 onScreen(const Vector2& fraction) { return Vector2(fraction.x * screenSize().x, fraction.y * screenSize().y); }

        // Null when the screen is not there or is of another type, so each caller tests the
        // result.
        Screen_Game* gameScreen()
        {
            return dynamic_cast<Screen_Game*>(Kelvane::ScreenManager::getScreenWithName(ST_GAME));
        }

        // Goes through a temporary shared pointer of the base type to get a weak one. A queued
        // move therefore does not keep the character widget alive.
        Kelvane::WeakPtr<Kelvane::Node> nodeOf(const Kelvane::SharedPtr<Kelvane::Widget_Animation>& widget)
        {
            return Kelvane::WeakPtr<Kelvane::Node>(Kelvane::SharedPtr<Kelvane::Node>(widget));
        }

        // False while no world exists, in which case the scene keeps its ordinary scale.
        bool largeSpace() { return World::mInstance && World::mInstance->isSpaceEnvironment(); }

        // Wraps a method of the results screen as an action, so that it runs when the timeline
        // reaches it instead of while the transition is being built.
        template <typename Member>
        Kelvane::SharedPtr<Kelvane::IAction> call(Screen_ResultsPortal* screen, Member member)
        {
            return Kelvane::CreateActionPtr(
                new Kelvane::Action_Callback(Kelvane::CreateMemberCallbackPtr(*screen, member), nullptr));
        }
    }

    // The portal settings must be available by now, because the scene offset is read from them
    // here. The horizontal position of -10 lies ten screen widths to the left, and the pending
    // flag lets the first setPortalToWorld through without force.
    FloatingPortal::FloatingPortal(Screen_ResultsPortal* results)
        : mWorldPlacementPending(true), mLevelEnded(false), mScreenScale(0.0f), mUVScale(1.0f),
          mUVPos(pos("world", "uv_pos")), mWorldScreenPos(0.5f, 0.5f), mWorldScreenScale(1.0f), mAnimationScale(1.0f),
          mPosition(0.0f, 0.0f), mScreenPos(-10.0f, 0.0f), mPayoffScreenPos(0.5f, 0.5f), mVudadMeter(this),
          mResultsScreen(results)
    {
    }

    void FloatingPortal::update(float dt) { mVudadMeter.update(dt); }

    float FloatingPortal::getPayoffScale() const { return scale("payoff", "screen_scale"); }

    void FloatingPortal::draw(Kelvane::SpriteBatch& batch)
    {
        // getPosition returns this value, so it must be refreshed before the meter draws. Between
        // draws it can lag behind mScreenPos, which the timeline moves.
        mPosition = onScreen(mScreenPos);
        const Vector2 screen = screenSize();
        // The width alone sets the radius, so the disc stays round whatever the screen's
        // proportions: 0.1 on a 480 pixel wide screen is 48 pixels.
        const float radius = mScreenScale * screen.x;
        const Kelvane::SharedPtr<Kelvane::RenderTexture2D>& scene = mResultsScreen->mRenderTexture;
        // The scene picture and the meter's pictures keep their colour apart from their alpha, so under the
        // premultiplied blending the screens draw with the clear middle of a ring would wash the scene out.
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        // The screen sizes and mUVScale are divisors below. When one of them is unusable or there
        // is no scene yet, only the disc is skipped and the meter is still drawn.
        if (scene && screen.x > 0.0f && screen.y > 0.0f && mUVScale != 0.0f)
        {
            // The scene may fill only part of its texture, so every coordinate is scaled into the
            // used range.
            const Vector2 low = scene->getMinUV();
            const Vector2 extent = scene->getMaxUV() - low;
            // An offset of (0, 0) means the middle of the scene: with a used range of 0 to 0.8,
            // the centre lands on 0.4.
            const Vector2 centre(low.x + extent.x * (mUVPos.x + 0.5f), low.y + extent.y * (mUVPos.y + 0.5f));
            // At a UV scale of 1 the scene appears at its full-screen size. With a radius of 48 on
            // a width of 480 and a full texture range, half the window spans 0.1 of the scene; at
            // a UV scale of 0.5 it spans 0.2, so the scene looks half as large.
            const Vector2 half(extent.x * radius / (screen.x * mUVScale), extent.y * radius / (screen.y * mUVScale));
            batch.drawCircle(scene, mPosition, radius, Kelvane::Rect(centre, half), Kelvane::Color(255, 255, 255, 255),
                             DISC_SEGMENTS, Kelvane::VCBM_MODULATE);
        }
        mVudadMeter.draw(batch);
        batch.flush();
    }

    void FloatingPortal::setPortalScreenPositions(Vector2 world, float worldScale, Vector2 payoff)
    {
        mWorldScreenPos = world;
        mWorldScreenScale = worldScale;
        mPayoffScreenPos = payoff;
        // Lets gameEnded act again; without this the new level's ending would be ignored.
        mLevelEnded = false;
    }

    void FloatingPortal::setPortalToWorld(bool force)
    {
        // No method of this class sets the pending flag again, so after the first placement only a
        // forced call gets through.
        if (!mWorldPlacementPending && !force)
            return;
        mWorldPlacementPending = false;
        mScreenPos = mWorldScreenPos;
        mScreenScale = mWorldScreenScale;
        mUVPos = pos("world", "uv_pos");
        mUVScale = scale("world", "uv_scale");
        mAnimationScale = scale("world", "widget_scale");
        // A missing character or actor skips only its own part; the portal is still placed and
        // shown.
        if (Kelvane::Widget_Animation* character = mResultsScreen->mResultsAnimation.get())
        {
            if (Kelvane::SkeletonActor* actor = character->mActor)
            {
                // Props are cleared first so that those of an earlier level do not remain beside
                // the ones added for this level.
                actor->clearSceneProps();
                if (const PortalSettings::PropTable* props =
                        PortalSettings::getInstance()->getInitialSceneProps(pack(), GameSettings::currentLevelIndex))
                    for (const auto& prop : *props)
                        actor->makePropSceneProp(prop.first, prop.second.scenes, prop.second.animation, true);
            }
            character->setLocalPosition2D(onScreen(pos("world", "widget_pos")));
        }
        // Halving shows twice as much of the scene in each direction. It does not build up over
        // repeated calls, since mUVScale was reloaded from the settings above.
        // transitionPortalToWorld applies the same factor, and the two must agree or the portal
        // would end in different poses.
        if (largeSpace())
            mUVScale *= 0.5f;
        mResultsScreen->_onDisableWidgetMgr();
        mResultsScreen->setPortalPositionForGame(mScreenPos);
        mResultsScreen->showPortal(nullptr);
    }

    void FloatingPortal::gameEnded(GameEndState state)
    {
        // Each door of a goal reports the win, and the level may still run dry under the opening portal; a second
        // ending would queue its payoff behind the results and ask for the score of a level already unloaded.
        if (mLevelEnded)
            return;
        mLevelEnded = true;
        transitionPortalToPayoff(state);
    }

    // Queues the portal's swing on the motion track and the character's reaction on the character
    // track, where they run side by side. A failure ends with the replay callback and idle; a win
    // goes on to the full screen or to the results of a level of the week.
    void FloatingPortal::transitionPortalToPayoff(GameEndState state)
    {
        Kelvane::ActionTimeline& timeline = mResultsScreen->mTimeline;
        const Kelvane::SharedPtr<Kelvane::Widget_Animation>& character = mResultsScreen->mResultsAnimation;
        const bool success = state == GES_SUCCESS;
        // Done before any animation below is looked up and queued for the character.
        if (success)
            mResultsScreen->setAnimationsForResults();
        std::string t = "payoff";
        // A pack without a failure pose uses the ordinary payoff for both outcomes. The target
        // position, the minimum wait and the character's delay do not follow this choice: they
        // come from mPayoffScreenPos and "payoff" in either case.
        if (!success && PortalSettings::getInstance()->hasTransition(pack(), "payoffFail"))
            t = "payoffFail";
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        if (success)
        {
            // A win plays two sounds together, one common to every win and one chosen by
            // storyline.
            sound->playSoundFromGroup(SUCCESS_SOUND_GROUP, 1.0f, 1.0f);
            sound->playSoundFromGroup(GameSettings::currentStoryline == PondleConstants::ST_Tarbo
                                          ? SUCCESS_SOUND_GROUP_TARBO
                                          : SUCCESS_SOUND_GROUP_PONDLE,
                                      1.0f, 1.0f);
        }

        auto* motion = new Kelvane::ActionConcurrent();
        motion->addAction(new Kelvane::Action_VectorSlerpTo(&mScreenPos, mPayoffScreenPos, time(t, "to_pos")));
        motion->addAction(new Kelvane::Action_FloatSlerpTo(&mScreenScale, scale(t, "screen_scale"), time(t, "to_scale")));
        motion->addAction(new Kelvane::Action_VectorSlerpTo(&mUVPos, pos(t, "uv_pos"), time(t, "to_uv_pos")));
        motion->addAction(new Kelvane::Action_FloatSlerpTo(&mUVScale, scale(t, "uv_scale"), time(t, "to_uv_scale")));
        motion->addAction(new Kelvane::Action_NodeLerpTo(nodeOf(character),
                                                         onScreen(pos(t, "widget_pos")), time(t, "to_widget_pos")));
        motion->addAction(
            new Kelvane::Action_FloatSlerpTo(&mAnimationScale, scale(t, "widget_scale"), time(t, "to_widget_scale")));
        // Keeps the group from ending early: if the longest move takes 0.8 seconds and this wait
        // is 1.5, whatever follows on the motion track starts after 1.5.
        motion->addAction(new Kelvane::Action_Delay(time("payoff", "minimum_to_wait")));
        if (const Kelvane::SharedPtr<Kelvane::SoundEffectInstance>& loop = mResultsScreen->mAmbientLoop)
        {
            // Started and silenced at once, so the loop is already running when the fade brings it
            // up from zero.
            loop->play(1.0f);
            loop->setVolume(0.0f);
            motion->addAction(new Action_FadeSoundEffect(loop, 1.0f, 0.5f, false));
        }

        // Indexed by the GameEndState value, so the order must match the enum: GES_FAIL_NO_LIQUID
        // is 1 and picks "failNoLiquid". The range test below keeps other values out of the array
        // and gives them an empty name.
        static const char* const REACTIONS[] = {"success", "failNoLiquid", "failWrongLiquid"};
        const std::string reaction = state >= GES_SUCCESS && state <= GES_FAIL_WRONG_LIQUID ? anim(REACTIONS[state]) : "";
        auto* react = new Kelvane::ActionSequence();
        react->addAction(
            new Action_PlayAnimationOnWidgetAndWaitForCompletion(character, reaction, Kelvane::APM_PlayOnce, 0));

        // Only the character waits, so the portal can already be moving when the reaction starts.
        const float delay = time("payoff", "to_delay");
        if (delay > 0.0f)
            timeline.addActionToTrack(TRACK_CHARACTER, new Kelvane::Action_Delay(delay));
        // Both groups are queued here but still grow below through the raw pointers. That relies
        // on the timeline holding them and on no timeline update running before this method
        // returns.
        const Kelvane::SharedPtr<Kelvane::IAction> motionAction = Kelvane::CreateActionPtr(motion);
        timeline.addActionToTrack(TRACK_MOTION, motionAction);
        timeline.addActionToTrack(TRACK_CHARACTER, Kelvane::CreateActionPtr(react));

        if (!success)
        {
            // Sits in the same sequence as the reaction, so the replay step waits until the
            // reaction has played out.
            react->addAction(new Kelvane::Action_TimedCallback(
                0.01f,
                Kelvane::CreateMemberCallbackPtr(*mResultsScreen, &Screen_ResultsPortal::_onProgressToFailedReplayLevel),
                nullptr));
            // This variant does not wait for the animation to complete, so idling does not hold up
            // the track.
            react->addAction(new Action_PlayAnimationOnWidget(character, anim("idle"), Kelvane::APM_PlayOnce, 0));
            return;
        }
        const int musicGroup = sound->mCurrentMusicGroup;
        // Added to the motion group, so the music fades during the swing and not after it.
        if ((musicGroup == LEVEL_MUSIC_GROUP || musicGroup == TARBO_LEVEL_MUSIC_GROUP) && sound->isMusicPlaying())
            motion->addAction(new Action_FadeMusic(0.0f, 2.0f, false));
        // An ordinary win receives its results later, from the snapshot sent during the fullscreen
        // transition. A level of the week leaves through LOTWTransitionToResults instead and must
        // not leave the screen expecting them.
        if (!GameSettings::currentLevelIsLOTW)
            mResultsScreen->expectResults();
        if (GameSettings::currentLevelIsLOTW)
            timeline.addActionToTrack(
                TRACK_MOTION,
                new Kelvane::Action_TimedCallback(
                    LOTW_HAND_OVER_TIME, Kelvane::CreateMemberCallbackPtr(*this, &FloatingPortal::LOTWTransitionToResults),
                    nullptr));
        else
            transitionPortalToFullscreen();
    }

    // Queues the takeover behind whatever the two tracks already hold. The code before the first
    // group acts immediately, though, while the payoff is still to play.
    void FloatingPortal::transitionPortalToFullscreen()
    {
        Kelvane::ActionTimeline& timeline = mResultsScreen->mTimeline;
        const Kelvane::SharedPtr<Kelvane::Widget_Animation>& character = mResultsScreen->mResultsAnimation;
        const Kelvane::WeakPtr<Kelvane::Node> characterNode = nodeOf(character);
        const std::string f = "fullscreen";
        // Takes effect at once, so the player cannot pause or reset a level that is already won
        // while the queued motion plays.
        if (Screen_Game* game = gameScreen())
            game->setEnabledPauseAndReset(false);
        mResultsScreen->_show(Screen_ResultsPortal::W_COLLECTIBLE_PICTURE, false);
        mResultsScreen->_show(Screen_ResultsPortal::W_COLLECTION, false);

        // The character's walk runs beside the whole takeover, not as one of its steps.
        auto* walk = new Kelvane::ActionConcurrent();
        walk->addAction(new Kelvane::Action_NodeLerpTo(characterNode, onScreen(pos(f, "widget_pos")), time(f, "to_widget_pos")));
        walk->addAction(new Kelvane::Action_FloatSlerpTo(&mAnimationScale, scale(f, "widget_scale"), time(f, "to_widget_scale")));

        auto* move = new Kelvane::ActionConcurrent();
        move->addAction(call(mResultsScreen, &Screen_ResultsPortal::disableRewindButton));
        move->addAction(new Kelvane::Action_VectorSlerpTo(&mScreenPos, pos(f, "screen_pos"), time(f, "to_pos")));
        move->addAction(new Kelvane::Action_VectorSlerpTo(&mUVPos, pos(f, "uv_pos"), time(f, "to_uv_pos")));

        const float growTime = time(f, "to_scale");
        auto* grow = new Kelvane::ActionConcurrent();
        grow->addAction(new Kelvane::Action_FloatSlerpTo(&mScreenScale, scale(f, "screen_scale"), growTime));
        grow->addAction(new Kelvane::Action_FloatSlerpTo(&mUVScale, scale(f, "uv_scale"), time(f, "to_uv_scale")));
        // The game stops halfway through the growth: with a growth of 2 seconds, after 1 second.
        grow->addAction(new Kelvane::Action_TimedCallback(
            0.5f * growTime, Kelvane::CreateMemberCallbackPtr(*mResultsScreen, &Screen_ResultsPortal::pauseGame), nullptr));

        // This sequence starts only when the growth group has finished, so its 0.6 is extra time:
        // a growth of 1 second puts the snapshot 0.6 seconds after the growth group ends. The
        // snapshot must precede unloadLevel, because the results come from the gameplay screen
        // while its level is still loaded.
        auto* results = new Kelvane::ActionSequence();
        results->addAction(new Kelvane::Action_TimedCallback(
            0.6f * growTime,
            Kelvane::CreateMemberCallbackPtr(*this, &FloatingPortal::_onSendScoreSnapshotToResultsScreen), nullptr));
        results->addAction(call(mResultsScreen, &Screen_ResultsPortal::unloadLevel));

        // Strictly in order: the portal reaches its spot, grows, the results are taken and the
        // level unloaded. Only then is the results screen's widget manager enabled.
        auto* takeOver = new Kelvane::ActionSequence();
        takeOver->addAction(move);
        takeOver->addAction(grow);
        takeOver->addAction(results);
        takeOver->addAction(call(mResultsScreen, &Screen_ResultsPortal::_onEnableWidgetMgr));

        // Goes on the character track, so it follows the reaction and overlaps the takeover. The
        // rewind button, disabled when the move begins, comes back only after the gag animations,
        // and the score appears after that.
        auto* gag = new Kelvane::ActionSequence();
        gag->addAction(call(mResultsScreen, &Screen_ResultsPortal::_onSendGagStartAnalytics));
        gag->addAction(new Action_PlayAnimationOnWidgetAndWaitForCompletion(character, anim("resultsGag"), Kelvane::APM_PlayOnce, 0));
        // Optional: without a name the sequence goes straight from the gag to the steps after it.
        const std::string postGag = anim("resultsPostGag");
        if (!postGag.empty())
            gag->addAction(new Action_PlayAnimationOnWidgetAndWaitForCompletion(character, postGag, Kelvane::APM_PlayOnce, 0));
        gag->addAction(call(mResultsScreen, &Screen_ResultsPortal::_onSendGagEndAnalytics));
        gag->addAction(call(mResultsScreen, &Screen_ResultsPortal::enableRewindButton));
        gag->addAction(call(mResultsScreen, &Screen_ResultsPortal::_doPostGagSoundTasks));
        gag->addAction(call(mResultsScreen, &Screen_ResultsPortal::_showScoreUI));
        gag->addAction(new Action_PlayAnimationOnWidget(character, anim("resultsIdle"), Kelvane::APM_PlayOnce, 0));

        auto* all = new Kelvane::ActionConcurrent();
        all->addAction(walk);
        all->addAction(takeOver);

        const float delay = time(f, "to_delay");
        // Both tracks get the same delay, so the gag and the portal's move keep their timing
        // relative to each other.
        if (delay > 0.0f)
        {
            timeline.addActionToTrack(TRACK_MOTION, new Kelvane::Action_Delay(delay));
            timeline.addActionToTrack(TRACK_CHARACTER, new Kelvane::Action_Delay(delay));
        }
        timeline.addActionToTrack(TRACK_MOTION, all);
        timeline.addActionToTrack(TRACK_CHARACTER, gag);
    }

    void FloatingPortal::transitionPortalToIntro(void* properties)
    {
        // A null pointer stands for an empty list, which selects the plain intro. Working on a
        // local list means nothing queued below depends on the caller's one.
        const Kelvane::PropertyList given =
            properties ? *static_cast<Kelvane::PropertyList*>(properties) : Kelvane::PropertyList();
        Kelvane::ActionTimeline& timeline = mResultsScreen->mTimeline;
        const Kelvane::SharedPtr<Kelvane::Widget_Animation>& character = mResultsScreen->mResultsAnimation;
        mVudadMeter.reset();
        mResultsScreen->setAnimationsForPortal();
        const std::string t = "intro";
        std::string intro = anim("intro");
        const std::string replayIntro = anim("replayIntro");
        // Only the presence of the key counts, not its value. A pack without a replay intro uses
        // the ordinary one for replays too.
        if (given.keyExists("Replay") && !replayIntro.empty())
            intro = replayIntro;

        // The character's intro runs inside the motion group instead of on the character track, so
        // the portal cannot leave for the world pose before the animation has finished.
        auto* group = new Kelvane::ActionConcurrent();
        // With music switched off no fade is queued, so the intro does not bring the volume up.
        if (GameSettings::musicOn)
            group->addAction(new Action_FadeMusic(1.0f, 1.0f, false));
        group->addAction(new Action_PlayAnimationOnWidgetAndWaitForCompletion(character, intro, Kelvane::APM_PlayOnce, 0));
        group->addAction(new Kelvane::Action_NodeLerpTo(nodeOf(character),
                                                        onScreen(pos(t, "widget_pos")), time(t, "to_widget_pos")));
        group->addAction(new Kelvane::Action_VectorSlerpTo(&mScreenPos, pos(t, "screen_pos"), time(t, "to_pos")));
        group->addAction(new Kelvane::Action_FloatSlerpTo(&mScreenScale, scale(t, "screen_scale"), time(t, "to_scale")));
        group->addAction(
            new Kelvane::Action_FloatSlerpTo(&mAnimationScale, scale(t, "widget_scale"), time(t, "to_widget_scale")));
        group->addAction(new Kelvane::Action_VectorSlerpTo(&mUVPos, pos(t, "uv_pos"), time(t, "to_uv_pos")));
        group->addAction(new Kelvane::Action_FloatSlerpTo(&mUVScale, scale(t, "uv_scale"), time(t, "to_uv_scale")));
        const float delay = time(t, "to_delay");
        if (delay > 0.0f)
            timeline.addActionToTrack(TRACK_MOTION, new Kelvane::Action_Delay(delay));
        timeline.addActionToTrack(TRACK_MOTION, group);
        // Its moves line up behind the intro on the same track, but its direct calls, such as
        // disabling the widget manager and unpausing the game, happen now, before the intro has
        // played.
        transitionPortalToWorld();
    }

    void FloatingPortal::transitionPortalToWorld()
    {
        Kelvane::ActionTimeline& timeline = mResultsScreen->mTimeline;
        const Kelvane::SharedPtr<Kelvane::Widget_Animation>& character = mResultsScreen->mResultsAnimation;
        const std::string w = "world";
        // Adds to the delay below: with a "to_delay" of 0.5 the portal waits 1.5 seconds in all.
        timeline.addActionToTrack(TRACK_MOTION, new Kelvane::Action_Delay(WORLD_LEAD_IN_TIME));
        mResultsScreen->_onDisableWidgetMgr();

        // The environment is checked now, so the level's world must already exist when this is
        // called; otherwise the ordinary scale is used.
        const float uvScale = scale(w, "uv_scale") * (largeSpace() ? 0.5f : 1.0f);
        auto* group = new Kelvane::ActionConcurrent();
        group->addAction(new Action_PlayAnimationOnWidget(character, anim("idle"), Kelvane::APM_PlayOnce, 0));
        // The target is the one given to setPortalScreenPositions, so that call must come first
        // for each level; the current pose serves as the starting point.
        group->addAction(new Kelvane::Action_VectorSlerpTo(&mScreenPos, mWorldScreenPos, time(w, "to_pos")));
        group->addAction(new Kelvane::Action_FloatSlerpTo(&mScreenScale, mWorldScreenScale, time(w, "to_scale")));
        group->addAction(new Kelvane::Action_VectorSlerpTo(&mUVPos, pos(w, "uv_pos"), time(w, "to_uv_pos")));
        group->addAction(new Kelvane::Action_NodeLerpTo(nodeOf(character),
                                                        onScreen(pos(w, "widget_pos")), time(w, "to_widget_pos")));
        group->addAction(
            new Kelvane::Action_FloatSlerpTo(&mAnimationScale, scale(w, "widget_scale"), time(w, "to_widget_scale")));
        group->addAction(new Kelvane::Action_FloatSlerpTo(&mUVScale, uvScale, time(w, "to_uv_scale")));
        const float delay = time(w, "to_delay");
        if (delay > 0.0f)
            timeline.addActionToTrack(TRACK_MOTION, new Kelvane::Action_Delay(delay));
        timeline.addActionToTrack(TRACK_MOTION, group);
        // Queued behind the group, so the results screen hears of it only once the portal has
        // reached its place.
        timeline.addActionToTrack(TRACK_MOTION, call(mResultsScreen, &Screen_ResultsPortal::_onPlayable));
        // Runs immediately: the button is placed at the portal's destination, not at its present
        // position, and the game is unpaused while the portal is still on its way.
        if (Screen_Game* game = gameScreen())
        {
            game->setPortalButtonPosition(mWorldScreenPos);
            game->pause(false);
        }
    }

    void FloatingPortal::LOTWTransitionToResults(void*)
    {
        Screen_Game* game = gameScreen();
        if (!game)
            return;
        // The database and achievements are brought up to date before the results are collected
        // and the screen change is requested.
        game->updateDatabase(true);
        game->checkAchievements();
        Kelvane::PropertyList results = game->getLevelResultsProperties();
        results.setValueForKey("IsLOTWResults", Kelvane::Property(true));
        ScreenSettings::goLevelResults(results);
    }

    void FloatingPortal::_onSendScoreSnapshotToResultsScreen(void*)
    {
        // Without a gameplay screen nothing is sent, and the sequence that called this still moves
        // on to its next step.
        if (Screen_Game* game = gameScreen())
            game->updateLevelResultsScreen();
    }

    void FloatingPortal::addFluidToMeter(bool drop) { mVudadMeter.addDrop(drop); }

    void FloatingPortal::resetVudadMeter() { mVudadMeter.reset(); }

    Vector2 FloatingPortal::screenClampWorldPosition(Vector2 p, float margin)
    {
        // With a margin of 0.1, 0.05 becomes 0.1, 0.95 becomes 0.9 and 0.5 is unchanged. The
        // margin should be at most 0.5, since beyond that the lower and upper limits cross.
        const auto clamp = [margin](float c) { return c <= margin ? margin : std::min(c, 1.0f - margin); };
        return Vector2(clamp(p.x), clamp(p.y));
    }
}
