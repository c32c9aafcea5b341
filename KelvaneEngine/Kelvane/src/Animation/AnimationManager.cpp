/*
 * Owns animations by name and plays one, or two during a cross-fade: mPreviousAnimation fades out
 * while mCurrentAnimation fades in. playAnimation() and crossFade() choose them, update() advances
 * them, and the event bits of the current one are turned into listener calls. Fading an animation
 * into itself needs a second object, so the current one is then a temporary copy outside the map,
 * marked by mCurrentIsCopy, and the stored one is the previous. Callbacks can call back into the
 * manager, so its pointers are checked again after they run.
 */
#include <Kelvane/Animation/AnimationManager.h>

#include <vector>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Animation/NodeAnimationTrack.h>
#include <Kelvane/Animation/NumericAnimationTrack.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        const char* const ANIMATION_MANAGER_CHANNEL = "TRV";
    }

    AnimationManager::AnimationManager()
        : mCurrentAnimation(nullptr), mPreviousAnimation(nullptr), mFadeElapsed(0.0f), mFadeDuration(0.0f),
          mCurrentIsCopy(false), mScreenSpace(false)
    {
    }

    AnimationManager::~AnimationManager()
    {
        clear();
        mEventCallbacks.clear();
    }

    Animation* AnimationManager::_find(const std::string& name) const
    {
        std::map<std::string, Animation*>::const_iterator it = mAnimations.find(name);
        return it == mAnimations.end() ? nullptr : it->second;
    }

    // The copy is not in mAnimations, so it has to be deleted here before mCurrentAnimation is
    // pointed elsewhere, or it would leak. Does nothing when the current animation is a stored
    // one.
    void AnimationManager::_dropCopy()
    {
        if (!mCurrentIsCopy)
            return;
        Animation* copy = mCurrentAnimation;
        mCurrentAnimation = nullptr;
        mCurrentIsCopy = false;
        delete copy;
    }

    void AnimationManager::clear()
    {
        _dropCopy();
        std::map<std::string, Animation*> animations;
        // The map is emptied before the animations are deleted, so a lookup made meanwhile cannot
        // find a deleted one.
        animations.swap(mAnimations);
        mCurrentAnimation = nullptr;
        mPreviousAnimation = nullptr;
        for (std::map<std::string, Animation*>::iterator it = animations.begin(); it != animations.end(); ++it)
            delete it->second;
        if (!mCurveCollectionName.empty())
            CurveManager::getManager()->unloadCurveCollection(mCurveCollectionName);
    }

    // Takes ownership. An animation already stored under the same name is deleted, but adding the
    // same object again is harmless to it. Replacing either side of a cross-fade ends both sides.
    void AnimationManager::addAnimation(Animation* animation)
    {
        if (!animation)
            return;
        animation->mManager = this;
        Animation*& slot = mAnimations[animation->getName()];
        Animation* replaced = slot;
        slot = animation;
        if (!replaced || replaced == animation)
            return;
        // The old animation goes; nothing may keep playing or fading it.
        if (replaced == mCurrentAnimation || replaced == mPreviousAnimation)
        {
            _dropCopy();
            mCurrentAnimation = nullptr;
            mPreviousAnimation = nullptr;
        }
        delete replaced;
    }

    Animation* AnimationManager::createAnimation(const std::string& name)
    {
        Animation* animation = new Animation(name, this);
        addAnimation(animation);
        return animation;
    }

    Animation* AnimationManager::getAnimation(const std::string& name)
    {
        Animation* animation = _find(name);
        if (!animation)
            Logger::printf(ANIMATION_MANAGER_CHANNEL, Logger::FATAL,
                           "Cannot getAnimation. Animation [%s] does not exist!\n", name.c_str());
        return animation;
    }

    void AnimationManager::addNumericTrackToAnimation(const std::string& name, NumericAnimationTrack* track)
    {
        Animation* animation = _find(name);
        if (!animation)
        {
            Logger::printf(ANIMATION_MANAGER_CHANNEL, Logger::FATAL,
                           "Cannot addNumericTrackToAnimation. Animation [%s] does not exist!\n", name.c_str());
            delete track; // handed over to be owned; with no animation to own it, it would be lost
            return;
        }
        animation->addNumericTrack(track);
    }

    // As with numeric tracks, the track is deleted when the name is unknown, so the caller must
    // not use it after the call.
    void AnimationManager::addNodeTrackToAnimation(const std::string& name, NodeAnimationTrack* track)
    {
        Animation* animation = _find(name);
        if (!animation)
        {
            Logger::printf(ANIMATION_MANAGER_CHANNEL, Logger::FATAL,
                           "Cannot addNodeTrackToAnimation. Animation [%s] does not exist!\n", name.c_str());
            delete track;
            return;
        }
        animation->addNodeTrack(track);
    }

    void AnimationManager::playAnimation(const std::string& name, AnimationPlaybackMode mode, int loops)
    {
        playAnimation(name, 0.0f, mode, loops);
    }

    // The name is looked up first, so an unknown one leaves the present playback alone. Otherwise
    // a running fade is cut off, and the animation that played before is no longer updated, though
    // it gets no stop event.
    void AnimationManager::playAnimation(const std::string& name, float startTime, AnimationPlaybackMode mode,
                                         int loops)
    {
        Animation* animation = _find(name);
        if (!animation)
        {
            Logger::printf(ANIMATION_MANAGER_CHANNEL, Logger::FATAL,
                           "Cannot playAnimation. Animation [%s] does not exist!\n", name.c_str());
            return;
        }
        _dropCopy();
        mPreviousAnimation = nullptr;
        mCurrentAnimation = animation;
        // An earlier cross-fade may have left this animation's sprites suspended.
        animation->setSpriteTracksSuspended(false);
        animation->play(mode, startTime, loops, ABM_Set);
        // The pose at the start time shows at once, not one frame later.
        const int bits = animation->update(0.0f, 1.0f, mScreenSpace);
        // Tells the manager's listeners; the animation's own callback was told inside play(). The
        // bits can already hold a marker that lies exactly at the start time.
        _fireCallback(mCurrentAnimation, AET_Began, -1);
        _handleAnimationEventCallbackWithBitmask(bits);
    }

    void AnimationManager::crossFade(const std::string& name, float fadeTime, AnimationPlaybackMode mode, int loops)
    {
        crossFade(name, 0.0f, fadeTime, mode, loops);
    }

    void AnimationManager::crossFade(const std::string& name, float startTime, float fadeTime,
                                     AnimationPlaybackMode mode, int loops)
    {
        if (!mCurrentAnimation)
        {
            playAnimation(name, mode, loops);
            if (mCurrentAnimation)
                _fireCallback(mCurrentAnimation, AET_Began, -1);
            return;
        }
        Animation* target = _find(name);
        if (!target)
        {
            Logger::printf(ANIMATION_MANAGER_CHANNEL, Logger::FATAL,
                           "Cannot crossFade. Animation [%s] does not exist!\n", name.c_str());
            return;
        }

        Animation* current = mCurrentAnimation;
        Animation* outgoing = nullptr;
        if (mCurrentIsCopy)
        {
            // The current animation is a fresh start of the stored one: the stored one takes over where the copy
            // stands and fades out from there.
            outgoing = mPreviousAnimation;
            outgoing->copyProperties(*current);
        }
        else
        {
            mPreviousAnimation = current;
            outgoing = current;
        }
        // The outgoing animation sets the pose and the incoming one adds to it. This must follow
        // copyProperties(), which has just brought over the copy's ABM_Add.
        outgoing->setBlendMode(ABM_Set);

        Animation* incoming = nullptr;
        if (current->getName() != name)
        {
            // May delete `current`, which must not be used after this.
            _dropCopy();
            mCurrentAnimation = target;
            incoming = target;
        }
        else
        {
            if (!mCurrentIsCopy)
            {
                // One object holds one playback time, so the stored animation keeps the old
                // position while a copy starts anew. If a copy exists already, its position has
                // just moved to the stored one and the copy itself is restarted.
                mCurrentAnimation = new Animation(*outgoing);
                mCurrentIsCopy = true;
            }
            incoming = mCurrentAnimation;
        }

        // Sprites show one frame at a time and cannot be mixed, so the incoming animation alone
        // drives them.
        outgoing->setSpriteTracksSuspended(true);
        incoming->setSpriteTracksSuspended(false);
        incoming->play(mode, startTime, loops, ABM_Add);
        mFadeElapsed = 0.0f;
        mFadeDuration = fadeTime;
        const int bits = incoming->update(0.0f, 0.0f, false);
        _fireCallback(mCurrentAnimation, AET_Began, -1);
        _handleAnimationEventCallbackWithBitmask(bits);
    }

    void AnimationManager::update(float dt)
    {
        if (mPreviousAnimation)
        {
            mFadeElapsed += dt;
            // Once the fade is over the incoming animation stands alone and sets the pose again.
            // This call then returns without advancing it; the next update does.
            if (mFadeElapsed > mFadeDuration)
            {
                if (mCurrentIsCopy)
                {
                    Animation* copy = mCurrentAnimation;
                    // The stored animation takes over the copy's position before the copy goes, so
                    // the current animation is once more the one in the map.
                    mPreviousAnimation->copyProperties(*copy);
                    mCurrentAnimation = mPreviousAnimation;
                    mCurrentIsCopy = false;
                    delete copy;
                }
                if (mCurrentAnimation)
                    mCurrentAnimation->setBlendMode(ABM_Set);
                mPreviousAnimation = nullptr;
                return;
            }
            // A fade of no length that no time has passed through yet shows the incoming animation whole.
            const float w = mFadeDuration > 0.0f ? mFadeElapsed / mFadeDuration : 1.0f;
            // The weights add up to 1: 0.1 into a fade of 0.4 gives 0.25 for the incoming and 0.75
            // for the outgoing animation. The outgoing one goes first because the other adds to
            // its result. Its bits are dropped, so listeners hear of the incoming one's loops,
            // markers and finish, not of its own.
            mPreviousAnimation->update(dt, 1.0f - w, mScreenSpace);
            // A cue or callback run by the outgoing animation may have cleared the manager.
            if (!mCurrentAnimation)
                return;
            const int bits = mCurrentAnimation->update(dt, w, mScreenSpace);
            _handleAnimationEventCallbackWithBitmask(bits);
            return;
        }
        if (mCurrentAnimation)
        {
            const int bits = mCurrentAnimation->update(dt, 1.0f, mScreenSpace);
            _handleAnimationEventCallbackWithBitmask(bits);
        }
    }

    // Resumes where the animation stands, without rewinding. The animation's own callback hears of
    // it before the listeners do.
    void AnimationManager::playCurrentAnimation()
    {
        if (!mCurrentAnimation)
            return;
        mCurrentAnimation->play();
        _fireCallback(mCurrentAnimation, AET_Began, -1);
    }

    void AnimationManager::stopCurrentAnimation()
    {
        if (!mCurrentAnimation)
            return;
        mCurrentAnimation->stop();
        _fireCallback(mCurrentAnimation, AET_Stopped, -1);
    }

    void AnimationManager::pauseCurrentAnimation()
    {
        if (!mCurrentAnimation)
            return;
        mCurrentAnimation->pause();
        _fireCallback(mCurrentAnimation, AET_Paused, -1);
    }

    bool AnimationManager::isCurrentAnimationPlaying()
    {
        return mCurrentAnimation && mCurrentAnimation->isPlaying();
    }

    // The listener's address serves purely as a key, so each listener has one callback and a
    // second registration replaces the first.
    void AnimationManager::addEventCallback(const void* listener, const SharedPtr<Callback>& callback)
    {
        mEventCallbacks[const_cast<void*>(listener)] = callback;
    }

    void AnimationManager::removeEventCallback(const void* listener)
    {
        mEventCallbacks.erase(const_cast<void*>(listener));
    }

    void AnimationManager::_fireCallback(Animation* animation, AnimationEventType type, int markerID)
    {
        if (mEventCallbacks.empty())
            return;
        AnimationCallbackParameters params = {animation, markerID, type};
        // Walked by key, not by iterator: a listener may register or remove listeners (itself included).
        std::map<void*, SharedPtr<Callback>>::iterator it = mEventCallbacks.begin();
        while (it != mEventCallbacks.end())
        {
            void* key = it->first;
            // Holding the pointer keeps the callback alive while it runs, even if the listener
            // removes itself.
            SharedPtr<Callback> callback = it->second;
            callback->invoke(&params);
            // Goes on at the next larger key, whether or not the present one still exists. A
            // listener added during the walk is called in the same round if its key is larger than
            // the present one.
            it = mEventCallbacks.upper_bound(key);
        }
    }

    // Reports in a fixed order: loop, finish, then markers, although the animation's own callback
    // hears of the markers first. mCurrentAnimation is tested before each report because a
    // listener may have cleared it.
    void AnimationManager::_handleAnimationEventCallbackWithBitmask(int bits)
    {
        if (bits == 0 || mEventCallbacks.empty())
            return;
        if ((bits & AET_Looped) && mCurrentAnimation)
            _fireCallback(mCurrentAnimation, AET_Looped, -1);
        if ((bits & AET_Finished) && mCurrentAnimation)
            _fireCallback(mCurrentAnimation, AET_Finished, -1);
        if ((bits & AET_Marker) && mCurrentAnimation)
        {
            // Copied: a listener may start another animation, which empties the list.
            const std::vector<int> markers = mCurrentAnimation->getMarkersHit();
            for (int id : markers)
            {
                if (!mCurrentAnimation)
                    return;
                _fireCallback(mCurrentAnimation, AET_Marker, id);
            }
        }
    }
}
