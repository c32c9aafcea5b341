/*
 * Shows a skeletal actor as a widget and plays named animations or animation groups on it. The
 * actor is either loaded and owned here or borrowed through setSkeletonActor, and mOwnsActor
 * decides whether it is deleted. Loading ends in onFinishedLoading, which runs initActor; that
 * registers the event callback and starts the idle animation. From then on the actor's looped and
 * finished events drive the queue: each one invokes the current callback and starts the next
 * queued entry. Updating and drawing the actor wait until its description and skeleton are both
 * ready.
 */
#include <Kelvane/GUI/Widgets/Widget_Animation.h>

#include <Kelvane/SkeletalAnimation/Skeleton.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/ScreenCoord.h>

namespace Kelvane
{
    namespace
    {
        // The name every widget's skeleton is loaded under.
        const char* const SKELETON_NAME = "VoRidoz";
        // Skeleton, props and emitters.
        const unsigned DRAWN_PARTS = 13;
    }

    Widget_Animation::Widget_Animation(int id, Vector2 position, Vector2 size)
        : Widget(id, WT_ANIMATION, position, size, WO_PORTRAIT, 1), mActor(nullptr), mOwnsActor(false)
    {
    }

    // The actor fields are set to null and false first because the assignment begins with
    // _releaseActor, which reads them.
    Widget_Animation::Widget_Animation(const Widget_Animation& other)
        : Widget(other), mActor(nullptr), mOwnsActor(false)
    {
        *this = other;
    }

    Widget_Animation& Widget_Animation::operator=(const Widget_Animation& other)
    {
        if (this == &other)
            return *this;
        _releaseActor();
        Widget::operator=(other);
        mIdleName = other.mIdleName;
        mTappedName = other.mTappedName;
        mQueue = other.mQueue;
        mAnimationCallback = other.mAnimationCallback;
        // A borrowed actor is not taken over by the copy, which then has no actor and no files. An
        // owned one is loaded afresh from the same files, so that two widgets do not delete the
        // same actor.
        mActorFiles = ActorFiles();
        mSceneName = other.mSceneName;
        if (other.mOwnsActor)
        {
            const ActorFiles files = other.mActorFiles;
            loadSkeletonActor(files.skeleton, files.description, other.mSceneName, files.groups, files.scenes);
        }
        return *this;
    }

    Widget_Animation::~Widget_Animation()
    {
        _releaseActor();
    }

    void Widget_Animation::_releaseActor()
    {
        if (!mActor)
            return;
        // The actor's callback map is keyed by the widget. A borrowed actor lives on after this,
        // so an entry left behind would call into a widget that has let go of it or is gone.
        mActor->mEventCallbacks.erase(this);
        if (mOwnsActor)
            delete mActor;
        mActor = nullptr;
        mOwnsActor = false;
    }

    float Widget_Animation::_screenScale()
    {
        // Ratio of the two diagonals: a 300 x 400 design has length 500 and a 600 x 800 screen
        // 1000, which gives 2. A design of zero length falls back to 1 instead of dividing by
        // zero.
        const float design = ScreenCoord::sDesignRes.length();
        return design > 0.0f ? ScreenCoord::sScreenSize.length() / design : 1.0f;
    }

    bool Widget_Animation::_actorReady() const
    {
        return mActor && mActor->mDescriptionLoaded && mActor->mSkeletonInitialised;
    }

    void Widget_Animation::loadSkeletonActor(const std::string& skeletonFile, const std::string& descriptionFile,
                                             const std::string& sceneName, const std::string& loadGroups,
                                             const std::string& loadScenes)
    {
        // An owned actor is replaced by a new one, while a borrowed actor is kept and loads the
        // files itself. mActorFiles is filled for the owned case alone, as copying reloads nothing
        // else.
        if (mOwnsActor || !mActor)
        {
            _releaseActor();
            mActor = new SkeletonActor();
            mOwnsActor = true;
            mActorFiles = ActorFiles{skeletonFile, descriptionFile, loadGroups, loadScenes};
        }
        // Stored before loading starts, because initActor reads it once the load reports back.
        mSceneName = sceneName;
        mActor->loadSkeleton(SKELETON_NAME, skeletonFile);
        mActor->loadAnimationDescription(descriptionFile, loadGroups, loadScenes,
                                         CreateMemberCallbackPtr(*this, &Widget_Animation::onFinishedLoading));
    }

    void Widget_Animation::onFinishedLoading(void*)
    {
        initActor();
    }

    void Widget_Animation::initActor()
    {
        if (!mActor)
            return;
        const float k = _screenScale();
        // The negative y factor mirrors the skeleton vertically, while its size follows the screen
        // scale.
        mActor->init(getLocalPosition2D(), mSceneName, Vector2(k, -k), true);
        mActor->mEventCallbacks[this] = CreateMemberCallbackPtr(*this, &Widget_Animation::_animationEventCallback);
        if (!mIdleName.empty())
            playAnimation(mIdleName, APM_PlayOnce, 0, SharedPtr<Callback>());
    }

    void Widget_Animation::setSkeletonActor(SkeletonActor* actor)
    {
        _releaseActor();
        // _releaseActor has left mOwnsActor false, so the caller keeps ownership and must keep the
        // actor alive while it is set here. The event callback is registered by initActor, not by
        // this call.
        mActor = actor;
    }

    void Widget_Animation::setSkeletonScale(Vector2 scale)
    {
        if (!mActor || !mActor->mSkeleton)
            return;
        mActor->mSkeleton->setLocalScale2D(scale * _screenScale());
    }

    void Widget_Animation::setIdleAnimationOrGroup(const std::string& name)
    {
        // Nothing starts playing here; the name is read by initActor and by the next tap.
        mIdleName = name;
    }

    void Widget_Animation::setTappedAnimationOrGroup(const std::string& name)
    {
        mTappedName = name;
    }

    bool Widget_Animation::playAnimation(const std::string& name, AnimationPlaybackMode mode, int loops,
                                         SharedPtr<Callback> callback)
    {
        return _playAnimation(name, mode, loops, callback, true);
    }

    void Widget_Animation::enqueueAnimation(const std::string& name, AnimationPlaybackMode mode, int loops,
                                            SharedPtr<Callback> callback)
    {
        // Waits for the next looped or finished event; adding to an empty queue does not start
        // anything by itself.
        mQueue.push_back(QueuedAnimation{name, mode, loops, callback});
    }

    void Widget_Animation::clearAnimationQueue()
    {
        mQueue.clear();
    }

    void Widget_Animation::clearCompletionCallback()
    {
        mAnimationCallback.reset();
    }

    bool Widget_Animation::_playAnimation(const std::string& name, AnimationPlaybackMode mode, int,
                                          SharedPtr<Callback> callback, bool clearQueue)
    {
        if (clearQueue)
            clearAnimationQueue();
        // Replaced even if the name turns out to be unknown and nothing plays, so the previous
        // callback is dropped in either case.
        mAnimationCallback = callback;
        if (!mActor)
            return false;
        const bool isGroup = mActor->mGroupIDs.count(name) != 0;
        const bool isAnimation = mActor->mAnimationIndices.count(name) != 0;
        if (isGroup && isAnimation)
            Logger::printf("Kelvane", Logger::ERROR,
                           "Widget_Animation: [%s] is both a group and an animation of the actor; the animation plays\n",
                           name.c_str());
        if (isAnimation)
            return mActor->playAnimation(name, 0.0f, mode, -1, false);
        if (isGroup)
            return mActor->playAnimationFromGroup(name, mode, -1, false);
        return false;
    }

    void Widget_Animation::playTapAnimation()
    {
        if (mTappedName.empty() || !mActor)
            return;
        // A tap counts only while the idle animation, or a member of the idle group, is playing.
        // Further taps during the tapped animation therefore do not restart it. The range check
        // covers a negative index, when there is no name to compare.
        const int current = mActor->mCurrentAnimationIndex;
        const bool idleAnimation = current >= 0 && current < static_cast<int>(mActor->mAnimationNames.size()) &&
                                   mActor->mAnimationNames[static_cast<std::size_t>(current)] == mIdleName;
        if (!idleAnimation && !mActor->isCurrentAnimationMemberOfGroup(mIdleName))
            return;
        _playAnimation(mTappedName, APM_PlayOnce, 0, SharedPtr<Callback>(), true);
        // Must follow _playAnimation, which empties the queue; queued earlier, the return to idle
        // would be lost.
        enqueueAnimation(mIdleName, APM_PlayOnce, 0, SharedPtr<Callback>());
    }

    void Widget_Animation::_animationEventCallback(void* params)
    {
        const auto* event = static_cast<const SkeletonActor::SkeletonActorCallbackParameters*>(params);
        if (event->eventType != AET_Looped && event->eventType != AET_Finished)
            return;
        // Held here: the callback may replace what the widget holds.
        const SharedPtr<Callback> callback = mAnimationCallback;
        if (callback)
            callback->invoke(params);
        // Checked after the callback, so an animation enqueued by the callback starts at once.
        // With an empty queue the callback stays set and is invoked again at the next loop.
        if (mQueue.empty())
            return;
        // Copied because pop_front destroys the entry. The queue is then left uncleared, so that
        // the entries behind this one still get their turn.
        const QueuedAnimation next = mQueue.front();
        mQueue.pop_front();
        _playAnimation(next.name, next.mode, 0, next.callback, false);
    }

    bool Widget_Animation::acceptNewFingerDown(int, FingerInfo*)
    {
        if (!mEnabled)
            return false;
        // An enabled widget takes the finger even when the tap starts no animation.
        playTapAnimation();
        return true;
    }

    bool Widget_Animation::update(float dt, WidgetActionRet&)
    {
        if (_actorReady())
            mActor->update(dt);
        return false;
    }

    void Widget_Animation::draw(SpriteBatch* batch)
    {
        if (_actorReady())
        {
            // Passed on at every draw so that the actor follows the widget when it moves.
            mActor->setPosition(getLocalPosition2D());
            mActor->draw(batch, DRAWN_PARTS);
        }
        Widget::draw(batch);
    }

    bool Widget_Animation::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
