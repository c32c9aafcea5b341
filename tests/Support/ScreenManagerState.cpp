/*
 * Empties the screen manager's static state between tests, deleting the screens, transitions and
 * overlays it points to and resetting its flags and callbacks. Screens under test must not be used
 * after the call, since those still on the stack are deleted.
 */
#include "ScreenManagerState.h"

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>

namespace PondleTest
{
    void resetScreenManagerState()
    {
        using Kelvane::ScreenManager;
        for (Kelvane::GameScreen* screen : ScreenManager::mScreenStack)
            delete screen;
        // The list still holds pointers to the deleted screens, so it is cleared before anything
        // can walk it again.
        ScreenManager::mScreenStack.clear();
        ScreenManager::mPrepList.clear();
        ScreenManager::mFlushMethod = ScreenManager::SCM_NextUpdate;
        ScreenManager::mLoaderFunctions.clear();
        for (Kelvane::Transition* transition : ScreenManager::mTransitions)
            delete transition;
        ScreenManager::mTransitions.clear();
        ScreenManager::mCurrentTransitionPhase = 5;
        ScreenManager::mLayerCount = 1;
        delete ScreenManager::mDebugInfoOverlay;
        // Nulled so that a second reset deletes nothing twice; deleting a null overlay does no
        // harm.
        ScreenManager::mDebugInfoOverlay = nullptr;
        delete ScreenManager::mLoadingOverlay;
        ScreenManager::mLoadingOverlay = nullptr;
        ScreenManager::mLoadingOverlayCount = 0;
        ScreenManager::mShouldDestroyLoadingOverlay = false;
        ScreenManager::mBackKeyPressed = false;
        ScreenManager::mPreUpdateCallback.reset();
        ScreenManager::mPostUpdateCallback.reset();
        ScreenManager::mPreDrawCallback.reset();
        ScreenManager::mPostDrawCallback.reset();
        ScreenManager::mTouchFirstResponderCallback.reset();
    }
}
