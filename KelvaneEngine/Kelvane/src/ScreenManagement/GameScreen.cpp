/*
 * Supplies the default behaviour of a screen: most hooks do nothing, and the few answers and flags
 * set here decide how ScreenManager treats a screen that overrides nothing.
 */
#include <Kelvane/ScreenManagement/GameScreen.h>

namespace Kelvane
{
    namespace
    {
        const int kTimelineTracks = 3;
    }

    GameScreen::GameScreen(unsigned int name)
        : mName(name),
          mLeaving(false),
          mMayBePopped(true),
          mLetsLowerScreensUpdate(true),
          mPaused(false),
          mWidgetManager(nullptr),
          mHoldsTransition(false),
          mTransitionReady(false)
    {
        mTimeline.reserve(kTimelineTracks);
    }

    GameScreen::~GameScreen()
    {
        mTimeline.clearActions();
        mTimeline.mTracks.clear();
        mLoadingActions.clear();
    }

    void GameScreen::beginAsyncEnter(PropertyList&)
    {
    }

    // ScreenManager calls this instead of update() while mLoadingActions still holds at least one
    // action unit.
    void GameScreen::loading(float dt)
    {
        mLoadingActions.execute(dt);
    }

    void GameScreen::recreateGraphicsContext()
    {
    }

    void GameScreen::beingStacked()
    {
    }

    void GameScreen::regainedTop()
    {
    }

    void GameScreen::loadPropertyList(const PropertyList&)
    {
    }

    void GameScreen::touchDown(int, Vector2)
    {
    }

    void GameScreen::touchMoved(int, Vector2, Vector2)
    {
    }

    void GameScreen::touchUp(int, Vector2)
    {
    }

    void GameScreen::touchLost(int)
    {
    }

    void GameScreen::backKeyPressed()
    {
    }

    void GameScreen::accelerometerChanged(float, float, float)
    {
    }

    void GameScreen::pause(bool paused)
    {
        // A paused screen misses its update() calls but is still drawn, gets touches and lets the
        // screens below update.
        mPaused = paused;
    }

    bool GameScreen::consumesInput()
    {
        // Input stops at this screen; false passes it on to the one below as well.
        return true;
    }

    void GameScreen::notifyTransitionPhaseChange(unsigned int)
    {
    }

    bool GameScreen::shouldLoadAsync()
    {
        // With false the screen is pushed through loadPropertyList() and enter() rather than
        // beginAsyncEnter().
        return false;
    }

    bool GameScreen::coversView() const
    {
        return false;
    }
}
