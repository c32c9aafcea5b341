#pragma once

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class PropertyList;
    class WidgetManager;

    /// The abstract base of every screen: a unit of the user interface that the ScreenManager makes by screen id
    /// through its loaders, stacks, updates, draws, feeds with input and deletes. Its open flags steer the manager;
    /// its loading actions run (instead of update) until they are done; its timeline is the subclass's own.
    /// Main thread, except loadPropertyList and enter of a screen that loads on the loading thread.
    class GameScreen
    {
    public:
        /// A screen with the given id: may be popped, lets lower screens update, not paused, no widget manager,
        /// no loading actions, a timeline of three empty tracks.
        explicit GameScreen(unsigned int name);
        GameScreen(const GameScreen&) = delete;
        GameScreen& operator=(const GameScreen&) = delete;

        /// Clears the timeline's actions and tracks and the loading actions.
        virtual ~GameScreen();
        /// For a screen that loads asynchronously: starts its loading with the push properties (typically shows
        /// the loading overlay and launches the game's loading thread). The base does nothing.
        virtual void beginAsyncEnter(PropertyList& properties);
        /// Builds the screen.
        virtual void enter() = 0;
        /// One step of the loading actions (finished ones leave the list); called instead of update while any
        /// remain. `dt` in seconds.
        virtual void loading(float dt);
        /// Tears the screen down before it is deleted.
        virtual void exit() = 0;
        /// GL objects must be rebuilt; the base does nothing.
        virtual void recreateGraphicsContext();
        /// Another screen was pushed over this one; the base does nothing.
        virtual void beingStacked();
        /// This screen is the top again after a pop; the base does nothing.
        virtual void regainedTop();
        /// One frame of `dt` seconds; `isTop` is true only for the top screen of the stack.
        virtual void update(float dt, bool isTop) = 0;
        /// Draws layer `layer`; called once per layer per frame.
        virtual void draw(int layer) = 0;
        /// Receives the push properties before enter; the base ignores them.
        virtual void loadPropertyList(const PropertyList& properties);
        /// A finger `id` went down at `position` (screen points); the base ignores it.
        virtual void touchDown(int id, Vector2 position);
        /// Finger `id` moved from `previousPosition` to `position` (screen points); the base ignores it.
        virtual void touchMoved(int id, Vector2 position, Vector2 previousPosition);
        /// Finger `id` was lifted at `position` (screen points); the base ignores it.
        virtual void touchUp(int id, Vector2 position);
        /// Finger `id` was lost to the system; the base ignores it.
        virtual void touchLost(int id);
        /// The platform's back key; the base ignores it.
        virtual void backKeyPressed();
        /// An accelerometer reading; the base ignores it.
        virtual void accelerometerChanged(float x, float y, float z);
        /// Stores the argument in mPaused.
        virtual void pause(bool paused);
        /// Whether input offered to this screen stays from the screens below; true in the base.
        virtual bool consumesInput();
        /// Told every change of the running transition's phase (0 set up, 1 covering, 2 midpoint, 3 uncovering,
        /// 4 done); the base does nothing.
        virtual void notifyTransitionPhaseChange(unsigned int phase);
        /// True makes the manager push the screen without entering it and call beginAsyncEnter; false in the base.
        virtual bool shouldLoadAsync();
        /// Whether the screen's next draw fills every pixel of the view with opaque colour, so that nothing the
        /// view held before shows; false in the base.
        virtual bool coversView() const;

        /// The screen id; the manager finds screens by it.
        unsigned int mName;
        /// Set by subclasses once they have started to leave, so that a repeated request is ignored.
        bool mLeaving;
        /// When false, a pop that is not forced leaves the screen on the stack.
        bool mMayBePopped;
        /// When true, the manager goes on to update the screen below after this one.
        bool mLetsLowerScreensUpdate;
        /// A paused screen is not updated; the screens below it still are considered.
        bool mPaused;
        /// The screen's widget tree, owned by the game's screen base; null until it makes one.
        WidgetManager* mWidgetManager;
        /// While set (and mTransitionReady clear) on the top screen, running transitions do not advance.
        bool mHoldsTransition;
        /// Lets a held transition advance again.
        bool mTransitionReady;
        /// Work that must finish before the screen gets its regular updates; all run at once.
        ActionConcurrent mLoadingActions;
        /// The subclass's own sequenced actions (three tracks); the manager does not run it.
        ActionTimeline mTimeline;
    };
}
