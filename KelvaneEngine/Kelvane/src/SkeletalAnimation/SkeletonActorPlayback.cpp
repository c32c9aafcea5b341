// Skeleton actors at run time: scenes, playing by name and group, skeleton events and their actions, loops by
// restart, follow-up groups, props, emitters, sounds, listeners and drawing.

#include <Kelvane/SkeletalAnimation/SkeletonActor.h>

#include <cstdlib>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/SkeletalAnimation/Skeleton.h>
#include <Kelvane/SkeletalAnimation/SkeletonAnimationManager.h>
#include <Kelvane/Graphics/Particles/ParticleEmitter.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    namespace
    {
        /// Stops whatever animation the prop's object plays.
        void stopPropAnimation(SkeletonActor::Prop* prop)
        {
            if (prop->propType == SkeletonActor::PropType_Skeleton)
                static_cast<Skeleton*>(prop->mPropObject)->mAnimationManager.stopCurrentAnimation();
            else if (prop->propType == SkeletonActor::PropType_Sprite)
            {
                const SharedPtr<SpriteAnimation>& animation = static_cast<Sprite*>(prop->mPropObject)->getCurrentAnimation();
                if (animation)
                    animation->stop();
            }
        }

        /// One of `n` choices, drawn from the process's random numbers; with nothing to choose nothing is drawn, so
        /// an actor that loops one animation leaves the numbers to whoever else draws them, such as a level loading
        /// beside a loading screen's character.
        int drawChoice(int n)
        {
            // The remainder lies between 0 and n - 1, so n = 3 gives 0, 1 or 2, ready to use as an
            // index.
            return n > 1 ? rand() % n : 0;
        }
    }

    // A scene name can be turned into an id only once the description is loaded. Before that the
    // arguments are stored and mInitPending is set; afterwards the overload that takes an id does
    // the work.
    void SkeletonActor::init(const Vector2& position, const std::string& sceneName, const Vector2& scale,
                             bool screenSpace)
    {
        mPendingSceneName = sceneName;
        if (mDescriptionLoaded)
        {
            init(position, getSceneNameIdentifier(sceneName), scale, screenSpace);
            return;
        }
        mInitPending = true;
        mPendingPosition = position;
        mPendingScale = scale;
        mPendingScreenSpace = screenSpace;
    }

    // Places the actor and switches it to a scene. Without a loaded description the call is only
    // remembered, and a later waiting call overwrites it.
    void SkeletonActor::init(const Vector2& position, unsigned sceneID, const Vector2& scale, bool screenSpace)
    {
        if (!mDescriptionLoaded)
        {
            // The latest waiting call wins, so a name kept by an earlier init must not override this id.
            mInitPending = true;
            mPendingSceneName.clear();
            mPendingSceneID = sceneID;
            mPendingPosition = position;
            mPendingScale = scale;
            mPendingScreenSpace = screenSpace;
            return;
        }
        mPosition = position;
        mScale = scale;
        mScreenSpace = screenSpace;
        if (mSkeleton)
        {
            mSkeleton->setLocalPosition2D(position);
            mSkeleton->setLocalAngleZ(mAngle);
            mSkeleton->setLocalScale2D(scale);
            mSkeleton->setScreenSpace(screenSpace);
            mSkeletonInitialised = true;
        }
        // Must be set before the props are walked, because _initProp() tests each prop against
        // mCurrentScene.
        mCurrentScene = sceneID;
        // The active set is rebuilt from nothing, so props that are not part of the new scene are
        // no longer updated or drawn.
        mActiveProps.clear();
        for (auto& entry : mProps)
            _initProp(entry.second);
        mInitPending = false;
    }

    // Activates a prop if it belongs to the current scene. sceneBits is a mask: a prop with 6
    // takes part in scenes 2 and 4 but not in scene 1, and a prop with 0 is in no scene.
    void SkeletonActor::_initProp(Prop* prop)
    {
        if ((static_cast<unsigned>(prop->sceneBits) & mCurrentScene) == 0)
            return;
        if (!prop->startAnimation.empty())
        {
            if (prop->propType == PropType_Skeleton)
            {
                SkeletonAnimationManager& manager = static_cast<Skeleton*>(prop->mPropObject)->mAnimationManager;
                manager.playAnimation(prop->startAnimation, APM_PlayOnce, 0);
                // The pause comes after the start because it acts on the current animation, which
                // must already be the start animation.
                if (prop->flags & PF_PauseOnStart)
                    manager.pauseCurrentAnimation();
            }
            else if (prop->propType == PropType_Sprite)
            {
                Sprite* sprite = static_cast<Sprite*>(prop->mPropObject);
                sprite->playAnimation(prop->startAnimation);
                // The sprite may have no current animation even after the play call, so the
                // pointer is tested before pausing.
                if ((prop->flags & PF_PauseOnStart) && sprite->getCurrentAnimation())
                    sprite->getCurrentAnimation()->pause();
            }
        }
        // Assigning by name means that initialising the same prop twice still leaves one entry.
        mActiveProps[prop->getPropName()] = prop;
    }

    // Repeats the sound state of the last animation started, which _playAnimation() stores in
    // mSoundState.
    bool SkeletonActor::playAnimation(const std::string& name, float startTime, AnimationPlaybackMode mode, int loops,
                                      bool crossFade)
    {
        return playAnimation(name, mSoundState, startTime, mode, loops, crossFade);
    }

    // Returns false when the description is not loaded or the name is unknown, and in both cases
    // whatever is playing carries on untouched.
    bool SkeletonActor::playAnimation(const std::string& name, AnimationSoundState soundState, float startTime,
                                      AnimationPlaybackMode mode, int loops, bool crossFade)
    {
        if (!mDescriptionLoaded)
            return false;
        auto found = mAnimationIndices.find(name);
        if (found == mAnimationIndices.end())
        {
            Logger::printf("Kelvane", Logger::WARN, "Cannot play actor animation [ %s ]: the actor has no such animation\n",
                           name.c_str());
            return false;
        }
        // An animation played by name belongs to no group. _aggregateEvent() looks for follow-up
        // groups only from 1 upwards, so -1 stops one from being chosen when this animation ends.
        mCurrentGroup = -1;
        _playAnimation(found->second, soundState, startTime, mode, loops, crossFade);
        return true;
    }

    bool SkeletonActor::playAnimationFromGroup(const std::string& group, AnimationPlaybackMode mode, int loops,
                                               bool crossFade)
    {
        return playAnimationFromGroup(group, mSoundState, mode, loops, crossFade);
    }

    // Returns false for an unknown or empty group. Otherwise the member is drawn at random by
    // _playAnimationFromGroup(), which also takes the current scene into account.
    bool SkeletonActor::playAnimationFromGroup(const std::string& group, AnimationSoundState soundState,
                                               AnimationPlaybackMode mode, int loops, bool crossFade)
    {
        if (!mDescriptionLoaded)
            return false;
        auto found = mGroupIDs.find(group);
        if (found == mGroupIDs.end())
        {
            Logger::printf("Kelvane", Logger::WARN, "Cannot play from actor group [ %s ]: the actor has no such group\n",
                           group.c_str());
            return false;
        }
        auto members = mGroupAnimations.find(found->second);
        if (members == mGroupAnimations.end() || members->second.empty())
            return false;
        _playAnimationFromGroup(found->second, soundState, mode, loops, crossFade);
        return true;
    }

    // The group's id is tested as a mask against groupsMask, so one animation can belong to
    // several groups. With no current animation the index finds no data and the answer is false.
    bool SkeletonActor::isCurrentAnimationMemberOfGroup(const std::string& group)
    {
        auto found = mGroupIDs.find(group);
        if (found == mGroupIDs.end())
            return false;
        const AnimationData* data = _dataForIndex(mCurrentAnimationIndex);
        return data && (data->groupsMask & found->second) != 0;
    }

    // Steps through the animations with a cursor of its own, apart from mCurrentAnimationIndex.
    // Returns the armature's name for the animation, not the actor's, or an empty string if there
    // are none.
    std::string SkeletonActor::playNextAnimation(bool forward, AnimationPlaybackMode mode, bool crossFade)
    {
        const int count = static_cast<int>(mAnimationNames.size());
        if (count == 0)
        {
            Logger::printf("Kelvane", Logger::WARN, "Cannot play the next actor animation: the actor has none\n");
            return std::string();
        }
        int cursor = mAnimationCursor;
        // Wraps at both ends: with 3 animations, forward from 2 gives 0, and backward from 0 gives
        // 2.
        if (forward)
            cursor = (cursor + 1 > count - 1) ? 0 : cursor + 1;
        else
            cursor = (cursor <= 0) ? count - 1 : cursor - 1;
        mAnimationCursor = static_cast<int16_t>(cursor);
        Logger::printf("Kelvane", Logger::DEBUG, "Play Animation %d/%d\n", cursor, count - 1);
        _playAnimation(cursor, ASS_Play, 0.0f, mode, -1, crossFade);
        return mArmatureNames[cursor];
    }

    // The position is also kept in the actor, so it is recorded even while there is no skeleton to
    // move.
    void SkeletonActor::setPosition(const Vector2& position)
    {
        mPosition = position;
        if (mSkeleton)
            mSkeleton->setLocalPosition2D(position);
    }

    // Goes from index to name to data. An index out of range, such as the -1 that
    // _getAnimationNameIndex() returns for an unknown name, gives null, so callers need no range
    // check of their own but must test the result.
    SkeletonActor::AnimationData* SkeletonActor::_dataForIndex(int index)
    {
        if (index < 0 || index >= static_cast<int>(mAnimationNames.size()))
            return nullptr;
        auto found = mAnimationData.find(mAnimationNames[index]);
        return found == mAnimationData.end() ? nullptr : &found->second;
    }

    // Every start of an actor animation ends up here, whether by name, from a group, by an action
    // or as a loop restart. The checks come first, so a start that cannot happen leaves the
    // current animation, props and emitters as they are.
    void SkeletonActor::_playAnimation(int index, AnimationSoundState soundState, float startTime,
                                       AnimationPlaybackMode mode, int loops, bool crossFade)
    {
        if (!mDescriptionLoaded || !mSkeleton)
            return;
        const AnimationData* data = _dataForIndex(index);
        if (!data)
            return;
        // Props brought in by the previous animation's actions go, while scene props stay.
        // Emitters are switched off as well, until an emitter action turns them on again.
        clearNonSceneProps();
        for (ParticleEmitter* emitter : mEmitters)
            emitter->mActive = false;
        // The actor's state is set before the skeleton is told to play, so an event raised during
        // the start would already find the new sound state and mode.
        mSoundState = soundState;
        mCurrentAnimationIndex = index;
        mPlaybackMode = mode;
        // Prop animations awaited for the previous animation must not hold back the end of this
        // one.
        mWaitingAnimations.clear();
        mAnimationFinished = false;

        // The actor repeats looping animations itself, so the skeleton plays each pass once.
        const AnimationPlaybackMode skeletonMode = (mode == APM_Loop) ? APM_PlayOnce : mode;
        const std::string armature = mArmatureNames[index];
        // Cross fading needs the consent of both the animation's data and the caller. The loop
        // count is handed on even though the skeleton plays one pass, because _aggregateEvent()
        // and update() read mLoopsRemaining from the current animation to decide on another.
        if (data->canCrossFade && crossFade)
            mSkeleton->mAnimationManager.crossFade(armature, startTime, 0.5f, skeletonMode, loops);
        else
            mSkeleton->mAnimationManager.playAnimation(armature, startTime, skeletonMode, loops);
    }

    // Draws members at random until one fits the current scene. The first draw and up to ten
    // redraws are tested; if none of them fits, the search is given up so that a group with
    // nothing for this scene cannot loop for ever.
    void SkeletonActor::_playAnimationFromGroup(int groupID, AnimationSoundState soundState, AnimationPlaybackMode mode,
                                                int loops, bool crossFade)
    {
        auto members = mGroupAnimations.find(groupID);
        if (members == mGroupAnimations.end() || members->second.empty())
            return;
        const std::vector<std::string> names = members->second;
        const int n = static_cast<int>(names.size());
        int drawn = drawChoice(n);
        int redraws = 0;
        bool gaveUp = false;
        while ((static_cast<unsigned>(mAnimationData[names[drawn]].scenesMask) & mCurrentScene) == 0)
        {
            const int previous = drawn;
            drawn = drawChoice(n);
            // Tries up to ten more times to get a member other than the one just rejected. With a
            // single member the same one must come back, so the loop is skipped.
            for (int retry = 0; retry < 10 && n >= 2 && drawn == previous; ++retry)
                drawn = drawChoice(n);
            if (++redraws > 10)
            {
                gaveUp = true;
                break;
            }
        }
        // After giving up, the current animation is started again if there is one, so the actor
        // does not stand still, and mCurrentGroup keeps its value.
        if (!gaveUp)
        {
            auto index = mAnimationIndices.find(names[drawn]);
            if (index == mAnimationIndices.end())
                return;
            // Remembered so that _aggregateEvent() can look up the follow-up groups when this
            // animation ends.
            mCurrentGroup = groupID;
            _playAnimation(index->second, soundState, 0.0f, mode, loops, crossFade);
        }
        else if (mCurrentAnimationIndex >= 0)
            _playAnimation(mCurrentAnimationIndex, soundState, 0.0f, mode, loops, crossFade);
    }

    // Searches by the armature's name, which is what skeleton events carry. Returns -1 if nothing
    // matches, and the lowest index if several entries share one armature name.
    int SkeletonActor::_getAnimationNameIndex(const std::string& armatureName) const
    {
        for (size_t i = 0; i < mArmatureNames.size(); ++i)
            if (mArmatureNames[i] == armatureName)
                return static_cast<int>(i);
        return -1;
    }

    // Handles events from the actor's own skeleton: runs the actions listed for the event, then
    // treats a finish as the end of the body's animation unless an action has already started
    // another.
    void SkeletonActor::_animationEventCallback(void* params)
    {
        const AnimationCallbackParameters* event = static_cast<const AnimationCallbackParameters*>(params);
        if (!event->animation)
            return;
        // Animations started on the skeleton behind the actor's back have no actions and no actor state.
        AnimationData* data = _dataForIndex(_getAnimationNameIndex(event->animation->getName()));
        if (!data)
            return;
        // Markers do not count as the last event, so under ASS_BeganOnly a marker that follows
        // Began still plays its sounds, while the sounds of a Finished event stay silent.
        if (event->eventType != AET_Marker)
            mLastEventType = event->eventType;

        // Holds the result of the last action that ran. True means it started an animation, so the
        // finish must not be reported.
        bool lastWasAnimation = false;
        auto list = data->events.find(event->eventType);
        if (list != data->events.end())
        {
            // A copy: actions may start other animations, which must not disturb this walk.
            const std::vector<SharedPtr<EventActionData>> actions = list->second;
            for (const SharedPtr<EventActionData>& action : actions)
            {
                // The list holds the actions of all markers together, so those meant for another
                // marker are passed over.
                if (event->eventType == AET_Marker && action->markerID != event->markerID)
                    continue;
                lastWasAnimation = _doEventAction(action);
            }
        }

        if (event->eventType == AET_Finished && !lastWasAnimation)
        {
            // The actor has finished only when its body and all awaited prop animations are done.
            // Body and props each call _aggregateEvent(), and the call that finds nothing left to
            // wait for goes on.
            mAnimationFinished = true;
            if (!mWaitingAnimations.empty())
                mSkeleton->mAnimationManager.playCurrentAnimation();
            _aggregateEvent(AET_Finished, event->markerID);
        }
    }

    // Strikes a finished prop animation off the waiting list. Animations that were never put
    // there, such as the start animations of scene props, match nothing and are ignored.
    void SkeletonActor::_propSkeletonEventCallback(void* params)
    {
        const AnimationCallbackParameters* event = static_cast<const AnimationCallbackParameters*>(params);
        if (event->eventType != AET_Finished)
            return;
        for (auto it = mWaitingAnimations.begin(); it != mWaitingAnimations.end(); ++it)
        {
            if (*it == event->animation)
            {
                // Erasing invalidates the iterator, so the method must return rather than go on
                // with the loop. If the same animation is listed twice, one finish removes one
                // entry.
                mWaitingAnimations.erase(it);
                _aggregateEvent(AET_Finished, event->markerID);
                return;
            }
        }
    }

    // Does for sprite props what _propSkeletonEventCallback() does for skeleton props, with the
    // sprite's own event numbers.
    void SkeletonActor::_propSpriteEventCallback(void* params)
    {
        const SpriteAnimationCallbackParameters* event = static_cast<const SpriteAnimationCallbackParameters*>(params);
        // Sprites report the end of a play-once animation as 4; 16 is accepted too.
        if (event->eventType != 4 && event->eventType != 16)
            return;
        for (auto it = mWaitingAnimations.begin(); it != mWaitingAnimations.end(); ++it)
        {
            // Waiting animations are known by address, so the shared pointer is compared through
            // its raw pointer.
            if (*it == event->animation.get())
            {
                mWaitingAnimations.erase(it);
                _aggregateEvent(AET_Finished, event->markerID);
                return;
            }
        }
    }

    // Decides what the end of an animation leads to: another pass, a follow-up group or a plain
    // finish. It only queues the result, because it runs inside an animation callback; update()
    // acts on it later.
    void SkeletonActor::_aggregateEvent(AnimationEventType type, int value)
    {
        // If the body ends while two props still play, this returns then and again after the first
        // prop. The second prop empties the list and lets the call through.
        if (type != AET_Finished || !mWaitingAnimations.empty() || !mAnimationFinished || !mSkeleton)
            return;
        Animation* current = mSkeleton->mAnimationManager.getCurrentAnimation();
        AnimationEventType outcome = AET_Finished;
        // Any count other than 0 asks for another pass, a negative one included. A count of 0
        // means the pass just ended was the last.
        if (mPlaybackMode == APM_Loop && current && current->mLoopsRemaining != 0)
            outcome = AET_Looped;
        else if (mCurrentGroup >= 1)
        {
            // A follow-up group is drawn by weight. With probabilities 1 and 3 the sum is 4: a
            // pick of 0 takes the first group, and picks of 1, 2 or 3 take the second. The weights
            // need not add up to 100.
            auto followUps = mNextGroups.find(mCurrentGroup);
            if (followUps != mNextGroups.end() && !followUps->second.empty())
            {
                int sum = 0;
                for (const AnimationGroupData& followUp : followUps->second)
                    sum += followUp.probability;
                // If all weights are zero there is nothing to choose, and the animation simply
                // finishes.
                if (sum > 0)
                {
                    // A single follow-up is taken without a draw, since a pick of 0 is always
                    // below its positive weight.
                    const int pick = followUps->second.size() > 1 ? drawChoice(sum) : 0;
                    int total = 0;
                    for (const AnimationGroupData& followUp : followUps->second)
                    {
                        total += followUp.probability;
                        if (total > pick)
                        {
                            // Only noted here. update() starts the group once the queued events
                            // have been handled.
                            mNextGroupData = followUp;
                            break;
                        }
                    }
                }
            }
        }
        mSkeleton->mAnimationManager.stopCurrentAnimation();
        mPendingEvents.push_back(CallbackAnimationEvent{outcome, value});
    }

    // Returns true only when an animation action has started something. The casts rely on
    // actionType matching the real type of the object, so whoever creates an action must keep the
    // two in step.
    bool SkeletonActor::_doEventAction(const SharedPtr<EventActionData>& action)
    {
        switch (action->actionType)
        {
        case EAT_Sound:
            _doSoundAction(static_cast<const SoundActionData&>(*action));
            return false;
        case EAT_Prop:
            _doPropAction(static_cast<const PropActionData&>(*action));
            return false;
        case EAT_Animation:
            return _doAnimationAction(static_cast<const AnimationActionData&>(*action));
        case EAT_Emitter:
            _doEmitterAction(static_cast<const EmitterActionData&>(*action));
            return false;
        default:
            return false;
        }
    }

    // Requests a sound if the sound state allows it: ASS_Play always does, ASS_BeganOnly only
    // while Began is the last event recorded. The sound is delivered through a callback, which
    // adds it to mSounds.
    void SkeletonActor::_doSoundAction(const SoundActionData& sound)
    {
        if (!(mSoundState == ASS_Play || (mSoundState == ASS_BeganOnly && mLastEventType == AET_Began)))
            return;
        SoundManager* manager = SoundManager::getInstancePtr();
        if (sound.isFile)
        {
            if (sound.soundFile.empty())
                return;
            PropertyList properties;
            // These properties come back with the loaded sound as its user data, where takeSound()
            // reads them.
            properties.setValueForKey("playOnLoad", Property(true));
            properties.setValueForKey("vol", Property(1.0f));
            properties.setValueForKey("pitch", Property(1.0f));
            manager->getSoundFile(sound.soundFile, CreateMemberCallbackPtr(*this, &SkeletonActor::_gotSoundFile),
                                  properties, sound.isVO);
        }
        else if (sound.soundGroup != -1)
        {
            // Volume and pitch are not given for group sounds, so takeSound() sets the volume to 1
            // and leaves the pitch alone.
            PropertyList properties;
            properties.setValueForKey("playOnLoad", Property(true));
            SharedPtr<Callback> callback = CreateMemberCallbackPtr(*this, &SkeletonActor::_soundLoaded);
            // A soundSpecific of -1 names no particular sound, so the request is made for the
            // group as a whole.
            if (sound.soundSpecific == -1)
                manager->newSoundFromGroup(sound.soundGroup, callback, properties);
            else
                manager->newSoundSpecific(sound.soundGroup, sound.soundSpecific, callback, properties);
        }
    }

    // Changes a prop as an action asks. The flags say which fields of the action count, so a prop
    // keeps its visibility, layer or animation when the matching flag is not set.
    void SkeletonActor::_doPropAction(const PropActionData& action)
    {
        auto found = mProps.find(action.propName);
        if (found == mProps.end())
            return;
        Prop* prop = found->second;
        // Puts the prop among those that update() and draw() walk. A prop that is already active
        // keeps its entry.
        mActiveProps.emplace(action.propName, prop);
        if (action.flags & PropActionData::PAF_Visible)
            prop->mPropObject->setVisible(action.visible);
        if (action.flags & PropActionData::PAF_Layer)
            prop->mPropObject->setLayer(action.layer);
        // 2 ends the prop's membership in scenes, so the next animation start removes it from the
        // active set. 1 ties it to the scenes of the named animation, or to none if that name is
        // unknown. Any other value changes nothing.
        if (action.sceneProp == 2)
        {
            prop->sceneBits = 0;
            prop->flags &= ~PF_SceneProp;
        }
        else if (action.sceneProp == 1)
        {
            auto animation = mAnimationData.find(action.animationName);
            prop->sceneBits = animation == mAnimationData.end() ? 0 : animation->second.scenesMask;
            prop->flags |= PF_SceneProp;
        }
        if (action.flags & PropActionData::PAF_Animation)
            _playPropAnimation(prop, action);
    }

    // Starts an animation on a prop and adds it to the waiting list, which makes the actor's
    // finish wait for it. An animation that cannot start must not be added, because no finish
    // would ever take it off again.
    void SkeletonActor::_playPropAnimation(Prop* prop, const PropActionData& action)
    {
        if (prop->propType == PropType_Skeleton)
        {
            SkeletonAnimationManager& manager = static_cast<Skeleton*>(prop->mPropObject)->mAnimationManager;
            // An unknown name would leave the stopped animation current and the actor waiting for ever.
            if (manager.mAnimations.find(action.animationName) == manager.mAnimations.end())
            {
                Logger::printf("Kelvane", Logger::WARN, "Actor prop [ %s ] has no animation [ %s ]\n",
                               action.propName.c_str(), action.animationName.c_str());
                return;
            }
            manager.stopCurrentAnimation();
            manager.playAnimation(action.animationName, action.playOffset, action.playbackMode, action.numLoops);
            // Taken after the start, so that the new animation is listed and not the stopped one.
            // The pointer serves only for comparison with the one in the finish event.
            mWaitingAnimations.push_back(manager.getCurrentAnimation());
        }
        else if (prop->propType == PropType_Sprite)
        {
            Sprite* sprite = static_cast<Sprite*>(prop->mPropObject);
            // The old animation is stopped before the new one is requested, so an unknown name
            // leaves the sprite's animation stopped.
            if (sprite->getCurrentAnimation())
                sprite->getCurrentAnimation()->stop();
            SharedPtr<SpriteAnimation> started =
                sprite->playAnimation(action.animationName, action.playOffset, action.playbackMode, action.numLoops);
            if (started)
                mWaitingAnimations.push_back(started.get());
            else
                Logger::printf("Kelvane", Logger::WARN, "Actor prop [ %s ] has no animation [ %s ]\n",
                               action.propName.c_str(), action.animationName.c_str());
        }
    }

    // Starts the animation or group named by the action. The result tells
    // _animationEventCallback() whether a finish has been overtaken by a new animation, so each
    // path that starts nothing must return false.
    bool SkeletonActor::_doAnimationAction(const AnimationActionData& action)
    {
        if (action.animation.empty())
            return false;
        // Any count but 0 means looping: 3 and -1 both give APM_Loop, and 0 plays once.
        const AnimationPlaybackMode mode = action.loops != 0 ? APM_Loop : APM_PlayOnce;
        if (action.isSpecific)
        {
            auto found = mAnimationIndices.find(action.animation);
            if (found == mAnimationIndices.end())
            {
                Logger::printf("Kelvane", Logger::WARN, "Actor animation action names no animation [ %s ]\n",
                               action.animation.c_str());
                return false;
            }
            mCurrentGroup = -1;
            _playAnimation(found->second, mSoundState, action.playOffset, mode, action.loops, action.crossFade);
            return true;
        }
        auto group = mGroupIDs.find(action.animation);
        if (group == mGroupIDs.end())
        {
            Logger::printf("Kelvane", Logger::WARN, "Actor animation action names no group [ %s ]\n",
                           action.animation.c_str());
            return false;
        }
        auto members = mGroupAnimations.find(group->second);
        // _playAnimationFromGroup() returns nothing, so an empty group has to be caught here.
        // Returning true for it would suppress the finish with no new animation to follow.
        if (members == mGroupAnimations.end() || members->second.empty())
            return false;
        _playAnimationFromGroup(group->second, mSoundState, mode, action.loops, action.crossFade);
        return true;
    }

    // Switches an emitter on or off. An index of -1 stands for no emitter and is passed over
    // silently, while other indices out of range are logged.
    void SkeletonActor::_doEmitterAction(const EmitterActionData& action)
    {
        if (action.emitterIndex == -1)
            return;
        if (action.emitterIndex < 0 || action.emitterIndex >= static_cast<int>(mEmitters.size()))
        {
            Logger::printf("Kelvane", Logger::WARN, "Actor emitter action names no emitter %d (the actor has %d)\n",
                           action.emitterIndex, static_cast<int>(mEmitters.size()));
            return;
        }
        ParticleEmitter* emitter = mEmitters[action.emitterIndex];
        emitter->mActive = action.active;
        // The vertical sign is flipped only when emitter and actor disagree about screen space.
        // Copying the actor's setting afterwards keeps the next action from flipping it back: a
        // sign of 1 becomes -1 and stays so.
        if (mScreenSpace != emitter->mScreenSpace)
        {
            emitter->mVerticalSign = -emitter->mVerticalSign;
            emitter->mScreenSpace = mScreenSpace;
        }
        // Values from -1 upwards replace the remaining count. Anything lower, such as -2, leaves
        // it as it is.
        if (action.numParticles >= -1)
            emitter->mRemainingParticleCount = action.numParticles;
    }

    // Tells the listeners about an event, giving the actor's name for the animation rather than
    // the armature's. If the skeleton's current animation is not one of the actor's, the name is
    // left unset.
    void SkeletonActor::_fireCallback(AnimationEventType type, int value)
    {
        if (mEventCallbacks.empty())
            return;
        // Lives on the stack, so a listener must not keep the pointer it is given after it
        // returns.
        SkeletonActorCallbackParameters parameters;
        Animation* current = mSkeleton ? mSkeleton->mAnimationManager.getCurrentAnimation() : nullptr;
        const int index = current ? _getAnimationNameIndex(current->getName()) : -1;
        if (index >= 0)
            parameters.animationName = mAnimationNames[index];
        parameters.eventType = type;
        parameters.value = value;
        // A copy: a listener may unregister itself (or another) while it is called.
        const std::map<void*, SharedPtr<Callback>> listeners = mEventCallbacks;
        for (const auto& entry : listeners)
            entry.second->invoke(&parameters);
    }

    // Advances the skeleton, props and emitters first, since their callbacks fill the event queue.
    // Then it handles the queue, starts a follow-up group and drops finished sounds, so an end
    // reached in this step is answered in the same step.
    void SkeletonActor::update(float dt)
    {
        if (mSkeleton)
            mSkeleton->update(dt);
        // Repeated on every update while muted, so sounds that were delivered since the last one
        // are stopped too.
        if (mMuteSounds)
            stopAllSounds();

        // Prop updates can run actions that change the active set; walk a snapshot.
        std::vector<Prop*> active;
        for (auto& entry : mActiveProps)
            active.push_back(entry.second);
        for (Prop* prop : active)
        {
            // Hidden props stand still: their animations do not advance until they are visible
            // again.
            if (!prop->mPropObject->isVisible())
                continue;
            if (prop->propType == PropType_Skeleton)
                static_cast<Skeleton*>(prop->mPropObject)->update(dt);
            else if (prop->propType == PropType_Sprite)
                static_cast<Sprite*>(prop->mPropObject)->update(dt);
        }
        for (ParticleEmitter* emitter : mEmitters)
            emitter->update(dt);

        while (!mPendingEvents.empty())
        {
            // Copied and removed before it is handled, because a restart or a listener may queue
            // further events. Those are handled in this same loop.
            const CallbackAnimationEvent event = mPendingEvents.front();
            mPendingEvents.pop_front();
            if (event.type == AET_Looped)
            {
                mWaitingAnimations.clear();
                Animation* current = mSkeleton ? mSkeleton->mAnimationManager.getCurrentAnimation() : nullptr;
                // Only a positive count goes down: 2 restarts with 1, and 1 restarts with 0, after
                // which _aggregateEvent() reports a finish. A count of -1 is passed on unchanged
                // and so keeps looping.
                int loops = current ? current->mLoopsRemaining : 0;
                if (loops > 0)
                    --loops;
                // The restart takes the full path through _playAnimation(), so each pass begins
                // without the props and emitters the previous one brought in. Cross fading is off,
                // and the mode stays APM_Loop so that the next end is judged as a loop again.
                _playAnimation(mCurrentAnimationIndex, mSoundState, 0.0f, APM_Loop, loops, false);
            }
            // Listeners are called after the restart, so an animation started by one of them is
            // not replaced by the next pass.
            _fireCallback(event.type, event.value);
        }

        // A group id of 0 means that no follow-up is waiting. The request is copied and reset
        // before it is played, so it is carried out once.
        if (mNextGroupData.groupID != 0)
        {
            const AnimationGroupData next = mNextGroupData;
            mNextGroupData = AnimationGroupData{0, 0, 1, true};
            _playAnimationFromGroup(next.groupID, mSoundState, next.loops != 0 ? APM_Loop : APM_PlayOnce, next.loops,
                                    next.crossFade);
        }

        for (auto it = mSounds.begin(); it != mSounds.end();)
        {
            // Only stopped sounds are dropped. Paused ones stay in the list, where resumeSounds()
            // can still reach them.
            if ((*it)->getState() == SoundEffectInstance::STATE_STOPPED)
                it = mSounds.erase(it);
            else
                ++it;
        }
    }

    // Draws the parts chosen by a bit mask: 1 is the skeleton, 4 the active props and 8 the
    // emitters, so 5 draws the skeleton and props without the emitters. The batch is handed back
    // in the mode it came in.
    void SkeletonActor::draw(SpriteBatch* batch, unsigned parts)
    {
        // The actor's pieces interleave by depth, whatever order the screen batches in.
        const SpriteBatch::BatchMode previous = batch->getMode();
        // What the caller has already batched must go out under the caller's own mode before the
        // mode changes.
        if (previous != SpriteBatch::BM_NONE)
            batch->flush();
        batch->start(SpriteBatch::BM_DEPTH);
        if ((parts & 1u) && mSkeleton)
            mSkeleton->draw(batch);
        if (parts & 4u)
            for (auto& entry : mActiveProps)
                entry.second->mPropObject->draw(batch);
        if (parts & 8u)
            for (ParticleEmitter* emitter : mEmitters)
                emitter->draw(batch);
        batch->flush();
        // A batch that was not running on entry is left not running.
        if (previous != SpriteBatch::BM_NONE)
            batch->start(previous);
    }

    // Binds a prop to the named scenes and replaces any earlier binding. Unknown scene names are
    // skipped, so if none is known the mask stays 0 and the prop is not activated.
    void SkeletonActor::makePropSceneProp(const std::string& propName, const std::vector<std::string>& scenes,
                                          const std::string& startAnimation, bool pauseOnStart)
    {
        auto found = mProps.find(propName);
        if (found == mProps.end())
            return;
        Prop* prop = found->second;
        prop->sceneBits = 0;
        for (const std::string& scene : scenes)
        {
            auto bit = mSceneIDs.find(scene);
            // The bits add up: scenes with ids 1 and 4 give a mask of 5.
            if (bit != mSceneIDs.end())
                prop->sceneBits |= bit->second;
        }
        prop->startAnimation = startAnimation;
        prop->flags |= PF_SceneProp;
        if (pauseOnStart)
            prop->flags |= PF_PauseOnStart;
        // Shows the prop at once if the current scene is among those named. Otherwise it waits for
        // an init() with a matching scene.
        _initProp(prop);
    }

    // Removes the props that belong only to the running animation. They stay in mProps, so a later
    // action can bring them back by name.
    void SkeletonActor::clearNonSceneProps()
    {
        for (auto it = mActiveProps.begin(); it != mActiveProps.end();)
        {
            if (it->second->flags & PF_SceneProp)
                ++it;
            else
            {
                stopPropAnimation(it->second);
                // erase() returns the next entry, so the iterator is advanced either here or in
                // the other branch, but not in both.
                it = mActiveProps.erase(it);
            }
        }
    }

    // The counterpart of clearNonSceneProps(). The props keep their scene mask and flag, so the
    // next init() with a matching scene activates them again.
    void SkeletonActor::clearSceneProps()
    {
        for (auto it = mActiveProps.begin(); it != mActiveProps.end();)
        {
            if (!(it->second->flags & PF_SceneProp))
                ++it;
            else
            {
                stopPropAnimation(it->second);
                it = mActiveProps.erase(it);
            }
        }
    }

    // Gives up the actor's references as well, so sounds stopped here cannot be resumed through
    // resumeSounds().
    void SkeletonActor::stopAllSounds()
    {
        for (const SharedPtr<SoundEffectInstance>& sound : mSounds)
            sound->stop();
        mSounds.clear();
    }

    void SkeletonActor::pauseSounds()
    {
        for (const SharedPtr<SoundEffectInstance>& sound : mSounds)
            sound->pause();
    }

    void SkeletonActor::resumeSounds()
    {
        for (const SharedPtr<SoundEffectInstance>& sound : mSounds)
            sound->resume();
    }

    // Leaves the list untouched; update() removes the sounds that have stopped.
    void SkeletonActor::stopAllLoopingSFX()
    {
        for (const SharedPtr<SoundEffectInstance>& sound : mSounds)
            sound->stopIfLooping();
    }

    // Takes the sound state as a plain number and casts it without a range check, so callers must
    // pass a value of AnimationSoundState. The result is dropped, and an unknown name shows only
    // in the log.
    void SkeletonActor::playCueAnimation(const std::string& name, int soundState, float playOffset,
                                         AnimationPlaybackMode mode, int loops, bool crossFade)
    {
        playAnimation(name, static_cast<AnimationSoundState>(soundState), playOffset, mode, loops, crossFade);
    }

    // Pauses the skeleton alone. Props, emitters and sounds carry on.
    void SkeletonActor::pauseCueAnimation()
    {
        if (mSkeleton)
            mSkeleton->mAnimationManager.pauseCurrentAnimation();
    }

    namespace
    {
        /// Keeps a delivered sound and starts it as the request's properties say.
        void takeSound(std::vector<SharedPtr<SoundEffectInstance>>& sounds, const SharedPtr<SoundEffectInstance>& sound,
                       const PropertyList& properties)
        {
            // A delivery without a sound is ignored, so mSounds never receives a null from here
            // and the loops over it need no test.
            if (!sound)
                return;
            sounds.push_back(sound);
            const Property* pitch = properties.getValueForKey("pitch");
            if (pitch && pitch->asFloat() != 1.0f)
                sound->setPitch(pitch->asFloat());
            const Property* volume = properties.getValueForKey("vol");
            sound->setVolume(volume ? volume->asFloat() : 1.0f);
            const Property* playOnLoad = properties.getValueForKey("playOnLoad");
            // Started last, so that pitch and volume are in place before the first sample is
            // heard.
            if (playOnLoad && playOnLoad->asBool())
                sound->play(1.0f);
        }
    }

    // Receives the sounds that _doSoundAction() requested from a sound group.
    void SkeletonActor::_soundLoaded(void* params)
    {
        const SoundManager::SoundInstanceLoadedParameters* loaded =
            static_cast<const SoundManager::SoundInstanceLoadedParameters*>(params);
        takeSound(mSounds, loaded->sound, loaded->userData);
    }

    // Receives the sounds that were requested by file name. The result is checked first, and a
    // failed load is only logged, so the animation goes on without the sound.
    void SkeletonActor::_gotSoundFile(void* params)
    {
        const SoundManager::SoundFileInstanceLoadedParameters* loaded =
            static_cast<const SoundManager::SoundFileInstanceLoadedParameters*>(params);
        if (loaded->result != FileManager::RC_Success)
        {
            if (loaded->result == FileManager::RC_NotFound)
                Logger::printf("Animation", Logger::ERROR, "Cannot find sound file: [ %s ]\n", loaded->filename.c_str());
            else
                Logger::printf("Animation", Logger::ERROR, "Error playing sound [ %s ]\n", loaded->filename.c_str());
            return;
        }
        takeSound(mSounds, loaded->sound, loaded->userData);
    }
}
