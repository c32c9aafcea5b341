/*
 * Runs a stack of screens whose changes are queued and carried out at the start of an update.
 * Pushes and pops go into mPrepList; update() runs the queue through _goFlush() when mFlushMethod
 * allows it, then updates overlays, screens and transitions. A commit with transitions leaves the
 * queue to them: it opens when the first transition reaches its midpoint. Screens come from
 * registered loaders, belong to the stack and are deleted when popped. Input goes from the top of
 * the stack down, drawing from the bottom up. The state is static, so the program has one stack.
 */
#include <Kelvane/ScreenManagement/ScreenManager.h>

#include <algorithm>
#include <cstddef>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/KelvaneGame.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/ScreenManagement/TransitionLoader.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Core/Assert.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        const char* const kScreenManagerLog = "Kelvane";

        // Handed to the first responder callback as the kind of its record, so the numbers must
        // match what that callback expects.
        enum TouchKind : int
        {
            TOUCH_DOWN = 0,
            TOUCH_MOVED = 1,
            TOUCH_UP = 2
        };
    }

    // The last element is the top screen. The stack owns its screens: _popScreen() deletes them.
    std::vector<GameScreen*> ScreenManager::mScreenStack;
    std::vector<ScreenManager::ScreenOperationDetails> ScreenManager::mPrepList;
    // update() runs the queue only while this is SCM_NextUpdate. After a finished flush it becomes
    // SCM_Hold, so later requests wait until a commit, a transition's midpoint or
    // beginScreenChanges() opens the queue again.
    int ScreenManager::mFlushMethod = ScreenManager::SCM_NextUpdate;
    // Sorted by key, so the loaders with the lowest priority number are asked first.
    std::multimap<unsigned int, SharedPtr<Callback>> ScreenManager::mLoaderFunctions;
    // Owned here. The first one sets the phase for the whole group.
    std::vector<Transition*> ScreenManager::mTransitions;
    int ScreenManager::mCurrentTransitionPhase = 5;
    int ScreenManager::mLayerCount = 1;
    GameScreen* ScreenManager::mDebugInfoOverlay = nullptr;
    GameScreen* ScreenManager::mLoadingOverlay = nullptr;
    int ScreenManager::mLoadingOverlayCount = 0;
    bool ScreenManager::mShouldDestroyLoadingOverlay = false;
    bool ScreenManager::mBackKeyPressed = false;
    SharedPtr<Callback> ScreenManager::mPreUpdateCallback;
    SharedPtr<Callback> ScreenManager::mPostUpdateCallback;
    SharedPtr<Callback> ScreenManager::mPreDrawCallback;
    SharedPtr<Callback> ScreenManager::mPostDrawCallback;
    SharedPtr<Callback> ScreenManager::mTouchFirstResponderCallback;

    // ---- queue and commit ----

    void ScreenManager::addScreenLoader(SharedPtr<Callback> loader, unsigned int priority)
    {
        // A multimap inserts equal keys after the existing ones: registration order within a priority.
        mLoaderFunctions.insert(std::make_pair(priority, loader));
    }

    void ScreenManager::pushScreen(unsigned int name)
    {
        pushScreen(name, PropertyList());
    }

    void ScreenManager::pushScreen(unsigned int name, const PropertyList& properties)
    {
        // Without a loader nothing could create the screen, so the request is dropped without a
        // log line.
        if (mLoaderFunctions.empty())
            return;
        mPrepList.push_back(ScreenOperationDetails{SO_Push, 1, name, properties});
    }

    void ScreenManager::popScreen(bool forced)
    {
        mPrepList.push_back(ScreenOperationDetails{forced ? SO_ForcedPop : SO_Pop, 1, 0, PropertyList()});
    }

    void ScreenManager::popAllScreens()
    {
        // The count is taken now: pushes still waiting in the queue are not included in it.
        mPrepList.push_back(ScreenOperationDetails{SO_ForcedPop, mScreenStack.size(), 0, PropertyList()});
    }

    void ScreenManager::beginScreenChanges(ScreenChangeMethod method)
    {
        mFlushMethod = method;
    }

    void ScreenManager::commitScreenChanges()
    {
        mFlushMethod = SCM_NextUpdate;
    }

    void ScreenManager::commitScreenChanges(unsigned int transitionType, float duration, const PropertyList& properties)
    {
        commitScreenChanges(std::vector<unsigned int>(1, transitionType), duration, properties);
    }

    // Creates one transition for each type and skips the types for which none can be made. The
    // queue is not opened here; _updateTransitions() does that at the midpoint.
    void ScreenManager::commitScreenChanges(std::vector<unsigned int> transitionTypes, float duration,
                                            const PropertyList& properties)
    {
        for (unsigned int type : transitionTypes)
        {
            Transition* transition = TransitionLoader::createTransition(type);
            if (!transition)
                continue;
            mTransitions.push_back(transition);
            transition->setup(duration, properties);
        }
        if (mTransitions.empty())
        {
            // No transition would ever reach a midpoint to open a held queue: change the screens without one.
            commitScreenChanges();
            return;
        }
        // Set and announced here, so _updateTransitions() reports a phase only when it differs
        // from this one.
        mCurrentTransitionPhase = Transition::PHASE_SETUP;
        _notifyPhase(Transition::PHASE_SETUP);
    }

    // Operations stay listed until the flush clears the queue, so a screen that asks from its own
    // enter() still counts as queued.
    bool ScreenManager::isScreenInQueue(unsigned int name)
    {
        for (const ScreenOperationDetails& operation : mPrepList)
            if (operation.operation == SO_Push && operation.screenName == name)
                return true;
        return false;
    }

    // ---- stack queries ----

    GameScreen* ScreenManager::peekTop()
    {
        return mScreenStack.empty() ? nullptr : mScreenStack.back();
    }

    GameScreen* ScreenManager::getScreenAt(int index)
    {
        const std::size_t i = static_cast<std::size_t>(index); // a negative index wraps and fails as well
        KELVANE_ASSERT(i < mScreenStack.size());
        return mScreenStack[i];
    }

    // Searches from the bottom, so of two screens with the same name the lower one is returned.
    GameScreen* ScreenManager::getScreenWithName(unsigned int name)
    {
        for (GameScreen* screen : mScreenStack)
            if (screen->mName == name)
                return screen;
        return nullptr;
    }

    bool ScreenManager::isTransitioning()
    {
        return !mTransitions.empty();
    }

    void ScreenManager::abandonScreenChanges()
    {
        mPrepList.clear();
        _deleteTransitions();
        mCurrentTransitionPhase = Transition::PHASE_DONE;
    }

    void ScreenManager::_deleteTransitions()
    {
        while (!mTransitions.empty())
        {
            delete mTransitions.back();
            mTransitions.pop_back();
        }
    }

    // ---- loaders and the queue ----

    GameScreen* ScreenManager::_askLoaders(unsigned int name)
    {
        // Copied: a loader may register another loader while it runs.
        const std::multimap<unsigned int, SharedPtr<Callback>> loaders = mLoaderFunctions;
        // The first loader that fills in a screen wins and the rest are not asked; null comes back
        // when none knows the name.
        for (const auto& entry : loaders)
        {
            ScreenLoaderParameters request{name, nullptr};
            SharedPtr<Callback> loader = entry.second;
            loader->invoke(&request);
            if (request.screen)
                return request.screen;
        }
        return nullptr;
    }

    // Returns true only when it stopped because the loading thread runs; the operations not yet
    // carried out then stay in the queue.
    bool ScreenManager::_goFlush()
    {
        // By position, reading the length again after every operation: what a screen's enter queues runs now.
        for (std::size_t i = 0; i < mPrepList.size(); ++i)
        {
            // A copy: entering a screen may queue more and move the queue's storage.
            ScreenOperationDetails operation = mPrepList[i];
            switch (operation.operation)
            {
            case SO_Push:
            {
                GameScreen* screen = _askLoaders(operation.screenName);
                if (!screen)
                {
                    Logger::printf(kScreenManagerLog, Logger::FATAL, "ERROR loading screen with name [%d], loader returned NULL.\n",
                                   static_cast<int>(operation.screenName));
                    // A screen that could not be made costs just this operation; the rest of the
                    // queue still runs.
                    break;
                }
                // The asynchronous way calls beginAsyncEnter() in place of loadPropertyList() and
                // enter(), and puts the screen on the stack without waiting for its loading. If no
                // loading thread is running afterwards, the flush simply goes on.
                if (screen->shouldLoadAsync())
                {
                    screen->beginAsyncEnter(operation.properties);
                    GameScreen* top = peekTop();
                    if (top)
                        top->beingStacked();
                    mScreenStack.push_back(screen);
                    if (KelvaneGame::mLoadingThreadIsRunning)
                    {
                        // The rest waits for the loading thread: it runs at the first update after it has finished.
                        mPrepList.erase(mPrepList.begin(), mPrepList.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                        return true;
                    }
                }
                else
                {
                    screen->loadPropertyList(operation.properties);
                    _pushScreen(screen);
                }
                break;
            }
            case SO_Pop:
            case SO_ForcedPop:
                for (std::uint64_t n = 0; n < operation.count; ++n)
                    _popScreen(operation.operation == SO_ForcedPop);
                break;
            default:
                break;
            }
        }
        mPrepList.clear();
        mFlushMethod = SCM_NextUpdate;
        return false;
    }

    // enter() runs before the screen is on the stack, so peekTop() inside it still gives the
    // screen below, which hears beingStacked() only afterwards.
    void ScreenManager::_pushScreen(GameScreen* screen)
    {
        screen->enter();
        GameScreen* top = peekTop();
        if (top)
            top->beingStacked();
        mScreenStack.push_back(screen);
    }

    void ScreenManager::_popScreen(bool forced)
    {
        Logger::printf(kScreenManagerLog, Logger::DEBUG, "ScreenManager::_popScreen\n");
        if (mScreenStack.empty())
            return;
        GameScreen* top = mScreenStack.back();
        // A screen that refuses the pop stays on the stack and gets regainedTop(), although
        // nothing above it went away.
        if (!forced && !top->mMayBePopped)
        {
            top->regainedTop();
            return;
        }
        // exit() runs while the screen is still on the stack. The new top hears regainedTop()
        // last, after the calls to the texture and sound managers.
        top->exit();
        delete top;
        mScreenStack.pop_back();
        TextureManager::getManager()->memoryWarning(false);
        SoundManager::getInstancePtr()->optimize(false);
        GameScreen* newTop = peekTop();
        if (newTop)
            newTop->regainedTop();
    }

    // ---- frame ----

    void ScreenManager::update(float dt)
    {
        // The queue runs before the rest of the frame, so no screen is deleted while the loop
        // below walks the stack.
        if (!mPrepList.empty() && mFlushMethod == SCM_NextUpdate)
        {
            // A flush that stopped for the loading thread keeps the queue open for what is left, however quickly
            // that thread finishes, so the rest runs at the first update after it.
            const bool stoppedForLoadingThread = _goFlush();
            if (!stoppedForLoadingThread || mPrepList.empty())
                mFlushMethod = SCM_Hold;
        }
        if (mShouldDestroyLoadingOverlay)
            _releaseLoadingOverlay();
        // While the loading thread runs, the frame ends here: callbacks, screens and transitions
        // stand still. The loading overlay can be stepped by loadingOverlayUpdate() instead.
        if (KelvaneGame::mLoadingThreadIsRunning)
            return;

        if (mPreUpdateCallback)
            mPreUpdateCallback->invoke(&dt);

        // Taken after the flush, and still valid at the end of the frame because popScreen() only
        // queues.
        GameScreen* top = peekTop();
        if (mBackKeyPressed)
        {
            // Cleared even without a screen to hear it, so a key press is not kept for a later
            // screen.
            mBackKeyPressed = false;
            if (top)
                top->backKeyPressed();
        }

        _updateOverlay(mDebugInfoOverlay, dt);
        _updateOverlay(mLoadingOverlay, dt);

        // From the top down. A loading or paused screen does not stop the walk; an updated one
        // does if it does not let lower screens update. With A, B and C from the bottom and B
        // blocking, C and B update and A stands still.
        for (std::size_t i = mScreenStack.size(); i-- > 0;)
        {
            GameScreen* screen = mScreenStack[i];
            if (screen->mLoadingActions.calculateActionUnits() >= 1)
            {
                screen->loading(dt);
                continue;
            }
            if (screen->mPaused)
                continue;
            screen->update(dt, i + 1 == mScreenStack.size());
            if (!screen->mLetsLowerScreensUpdate)
                break;
        }

        if (mPostUpdateCallback)
            mPostUpdateCallback->invoke(&dt);

        _updateTransitions(dt, top);
    }

    // Overlays are updated as if they were the top screen, and mPaused is not looked at.
    void ScreenManager::_updateOverlay(GameScreen* overlay, float dt)
    {
        if (!overlay)
            return;
        if (overlay->mLoadingActions.calculateActionUnits() >= 1)
            overlay->loading(dt);
        else
            overlay->update(dt, true);
    }

    void ScreenManager::_updateTransitions(float dt, GameScreen* top)
    {
        if (mTransitions.empty())
            return;
        // The top screen can freeze the transitions in their current phase until its
        // mTransitionReady is set.
        if (top && top->mHoldsTransition && !top->mTransitionReady)
            return;
        // The first transition's phase counts for all; the others are stepped along and their own
        // phases are ignored.
        const unsigned int phase = mTransitions[0]->update(dt);
        for (std::size_t i = 1; i < mTransitions.size(); ++i)
            mTransitions[i]->update(dt);
        // Screens are told before the transitions are deleted, so PHASE_DONE reaches them while
        // isTransitioning() is still true.
        if (static_cast<int>(phase) != mCurrentTransitionPhase)
            _notifyPhase(phase);
        if (phase == Transition::PHASE_DONE)
            _deleteTransitions();
        else if (phase == Transition::PHASE_MIDPOINT)
        {
            // The screen is covered: the queue runs at the next update.
            mFlushMethod = SCM_NextUpdate;
        }
        mCurrentTransitionPhase = static_cast<int>(phase);
    }

    void ScreenManager::_notifyPhase(unsigned int phase)
    {
        for (std::size_t i = mScreenStack.size(); i-- > 0;)
            mScreenStack[i]->notifyTransitionPhaseChange(phase);
    }

    void ScreenManager::draw(DrawMode mode)
    {
        if ((mode & DM_PreDrawCallback) && mPreDrawCallback)
            mPreDrawCallback->invoke(nullptr);
        if (mode & DM_Screens)
        {
            // Layers are the outer loop: layer 1 of the bottom screen is drawn after layer 0 of
            // the top screen. Within a layer the overlays come last.
            for (int layer = 0; layer < mLayerCount; ++layer)
            {
                for (GameScreen* screen : mScreenStack)
                    screen->draw(layer);
                if (mDebugInfoOverlay)
                    mDebugInfoOverlay->draw(layer);
                if (mLoadingOverlay)
                    mLoadingOverlay->draw(layer);
            }
        }
        if (mode & DM_Transitions)
        {
            // Backwards, so the first transition is drawn last, over the others.
            for (std::size_t i = mTransitions.size(); i-- > 0;)
                mTransitions[i]->draw();
        }
        if ((mode & DM_PostDrawCallback) && mPostDrawCallback)
            mPostDrawCallback->invoke(nullptr);
    }

    bool ScreenManager::screensCoverView()
    {
        // Screens draw bottom first and layer by layer: one that covers the view hides whatever the view held,
        // whichever layer it fills it in.
        return std::any_of(mScreenStack.begin(), mScreenStack.end(),
                           [](const GameScreen* screen) { return screen->coversView(); });
    }

    void ScreenManager::loadingOverlayUpdate(float dt)
    {
        _updateOverlay(mLoadingOverlay, dt);
    }

    // Draws the transitions first and the overlay over them, while draw() puts the transitions
    // last.
    void ScreenManager::loadingOverlayDraw()
    {
        for (std::size_t i = mTransitions.size(); i-- > 0;)
            mTransitions[i]->draw();
        if (!mLoadingOverlay)
            return;
        for (int layer = 0; layer < mLayerCount; ++layer)
            mLoadingOverlay->draw(layer);
    }

    void ScreenManager::recreateGraphicsContext()
    {
        for (GameScreen* screen : mScreenStack)
            screen->recreateGraphicsContext();
    }

    // ---- input ----

    void ScreenManager::touchDown(int id, Vector2 position)
    {
        _routeTouch(TOUCH_DOWN, id, position, Vector2(0.0f, 0.0f));
    }

    void ScreenManager::touchMoved(int id, Vector2 position, Vector2 previousPosition)
    {
        _routeTouch(TOUCH_MOVED, id, position, previousPosition);
    }

    void ScreenManager::touchUp(int id, Vector2 position)
    {
        _routeTouch(TOUCH_UP, id, position, Vector2(0.0f, 0.0f));
    }

    // Positions come in as fractions of the screen: on 800 by 480, (0.5, 0.25) becomes (400, 120).
    void ScreenManager::_routeTouch(int kind, int id, Vector2 position, Vector2 previousPosition)
    {
        position = position * ScreenCoord::sScreenSize;
        previousPosition = previousPosition * ScreenCoord::sScreenSize;

        // The first responder sees touches even during a transition; the screens do not.
        if (mTouchFirstResponderCallback)
        {
            TouchResponderParameters record{kind, position, previousPosition, static_cast<std::int64_t>(id), false};
            mTouchFirstResponderCallback->invoke(&record);
            if (record.consumed)
                return;
        }
        if (!mTransitions.empty())
            return;

        for (std::size_t i = mScreenStack.size(); i-- > 0;)
        {
            GameScreen* screen = mScreenStack[i];
            switch (kind)
            {
            case TOUCH_DOWN:
                screen->touchDown(id, position);
                break;
            case TOUCH_MOVED:
                screen->touchMoved(id, position, previousPosition);
                break;
            default:
                screen->touchUp(id, position);
                break;
            }
            // Asked after the screen has handled the touch, so a screen that lets it through has
            // still seen it.
            if (screen->consumesInput())
                return;
        }
    }

    // Unlike touches, this is not blocked by a transition.
    void ScreenManager::accelerometerChanged(float x, float y, float z)
    {
        for (std::size_t i = mScreenStack.size(); i-- > 0;)
        {
            GameScreen* screen = mScreenStack[i];
            screen->accelerometerChanged(x, y, z);
            if (screen->consumesInput())
                return;
        }
    }

    // ---- overlays ----

    void ScreenManager::initDebugInfoOverlay(unsigned int name)
    {
        // The overlay lives outside the stack, and at most one exists. A failed load leaves the
        // pointer null, so a later call tries again.
        if (mDebugInfoOverlay)
            return;
        mDebugInfoOverlay = _askLoaders(name);
        if (!mDebugInfoOverlay)
        {
            Logger::printf(kScreenManagerLog, Logger::FATAL, "ERROR loading debug info overlay, loader returned NULL.\n");
            return;
        }
        mDebugInfoOverlay->enter();
    }

    void ScreenManager::destroyDebugInfoOverlay()
    {
        if (!mDebugInfoOverlay)
            return;
        GameScreen* overlay = mDebugInfoOverlay;
        overlay->exit();
        delete overlay;
        mDebugInfoOverlay = nullptr;
    }

    void ScreenManager::initLoadingOverlay(unsigned int name)
    {
        // Counted even if the overlay exists already or cannot be loaded.
        ++mLoadingOverlayCount;
        KELVANE_ASSERT(mLoadingOverlayCount >= 0);
        if (mLoadingOverlay)
            return;
        mLoadingOverlay = _askLoaders(name);
        if (!mLoadingOverlay)
        {
            Logger::printf(kScreenManagerLog, Logger::FATAL, "ERROR loading loading overlay, loader returned NULL.\n");
            return;
        }
        mLoadingOverlay->enter();
    }

    void ScreenManager::requestDestroyLoadingOverlay()
    {
        // Just sets a flag; the count is lowered in a later update().
        mShouldDestroyLoadingOverlay = true;
    }

    // Lowers the count by one per update while the request stands. After two initLoadingOverlay()
    // calls and one request, the first update brings the count to 1 and the second to 0, where the
    // overlay is deleted.
    void ScreenManager::_releaseLoadingOverlay()
    {
        KELVANE_ASSERT(mLoadingOverlayCount > 0);
        --mLoadingOverlayCount;
        if (mLoadingOverlayCount > 0)
            return; // the request stands: the next update releases one more
        if (mLoadingOverlay)
        {
            recreateGraphicsContext();
            GameScreen* overlay = mLoadingOverlay;
            overlay->exit();
            delete overlay;
            mLoadingOverlay = nullptr;
            // The overlay stood for the wait; a transition that waited under it uncovers the loaded screen
            // without a caption that still says it is loading.
            for (Transition* transition : mTransitions)
                transition->dropCaption();
        }
        mShouldDestroyLoadingOverlay = false;
    }
}
