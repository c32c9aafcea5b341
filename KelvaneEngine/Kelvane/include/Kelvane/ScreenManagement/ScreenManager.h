#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    class Callback;
    class GameScreen;
    class Transition;

    /// The stack of screens and every change to it. Callers queue pushes (by screen id, made by the registered
    /// loaders) and pops, then commit: at once (applied at the next update) or with transitions (applied when the
    /// first reaches its midpoint, while the screen is covered). A screen that asks for it is entered on the
    /// game's loading thread while the loading overlay runs. Each frame: overlays and stack updated from the top
    /// down as far as screens let lower ones update, transitions advanced, every screen drawn bottom-up per layer;
    /// touches and accelerometer readings go from the top down until a screen consumes them. Every pop trims
    /// texture and sound memory. A static class; main thread only (see KelvaneGame for the loading thread).
    class ScreenManager
    {
    public:
        /// The value kept in mFlushMethod: 0 runs the queue at the next update, any other value holds it.
        enum ScreenChangeMethod : int
        {
            SCM_NextUpdate = 0,
            SCM_Hold = 1
        };

        /// Bits of draw().
        enum DrawMode : int
        {
            DM_Screens = 1,      ///< the stack and the overlays, every layer
            DM_PreDrawCallback = 2,
            DM_PostDrawCallback = 4,
            DM_Transitions = 8,
            DM_All = 15
        };

        /// The kinds of queued operation.
        enum ScreenOperation : int
        {
            SO_Push = 0,
            SO_Swap = 1, ///< reserved; nothing queues it
            SO_Pop = 2,
            SO_ForcedPop = 3
        };

        /// One queued operation.
        struct ScreenOperationDetails
        {
            int operation;
            std::uint64_t count;     ///< how many pops (1 for single operations)
            unsigned int screenName; ///< the screen id to push; pops name none
            PropertyList properties; ///< given with a push
        };

        /// The record a screen loader is invoked with.
        struct ScreenLoaderParameters
        {
            unsigned int name;  ///< the screen id asked for
            GameScreen* screen; ///< null on entry; the loader stores a new screen (ownership passes to the manager)
        };

        /// The record the first-responder callback is invoked with.
        struct TouchResponderParameters
        {
            int kind;                 ///< 0 down, 1 moved, 2 up
            Vector2 position;         ///< screen points
            Vector2 previousPosition; ///< screen points; zero except for a move
            std::int64_t touchID;
            bool consumed;            ///< false on entry; set it to keep the touch from the screens
        };

        // ---- queue and commit ----

        /// Registers a screen loader; loaders are asked in ascending priority, equal ones in registration order.
        static void addScreenLoader(SharedPtr<Callback> loader, unsigned int priority);
        /// Queues a push of screen `name`; ignored while no loader is registered.
        static void pushScreen(unsigned int name);
        /// Queues a push of screen `name` with a copy of `properties`; ignored while no loader is registered.
        static void pushScreen(unsigned int name, const PropertyList& properties);
        /// Queues one pop; a pop that is not forced leaves a screen that may not be popped.
        static void popScreen(bool forced);
        /// Queues a forced pop of as many screens as are stacked now.
        static void popAllScreens();
        /// Stores `method` in mFlushMethod (SCM_Hold keeps the queue until a commit).
        static void beginScreenChanges(ScreenChangeMethod method);
        /// The queue runs at the next update, without a transition.
        static void commitScreenChanges();
        /// As the list form, with one transition type.
        static void commitScreenChanges(unsigned int transitionType, float duration, const PropertyList& properties);
        /// Starts the transitions (types made by TransitionLoader, each set up with `duration` seconds and the
        /// properties); a held queue then runs at the first one's midpoint. When none can be made, the queue runs
        /// at the next update as with a plain commit.
        static void commitScreenChanges(std::vector<unsigned int> transitionTypes, float duration,
                                        const PropertyList& properties);
        /// Whether a queued push names screen `name`.
        static bool isScreenInQueue(unsigned int name);

        // ---- stack queries ----

        /// The top screen, or null.
        static GameScreen* peekTop();
        /// The screen at `index` from the bottom (0); the index must lie inside the stack.
        static GameScreen* getScreenAt(int index);
        /// The lowest stacked screen with id `name`, or null.
        static GameScreen* getScreenWithName(unsigned int name);
        /// Whether any transition exists.
        static bool isTransitioning();
        /// Drops the queued screen changes and the transitions under way, unplayed: for the end of the game,
        /// when nothing more is shown.
        static void abandonScreenChanges();

        // ---- frame ----

        /// One frame of `dt` seconds: the queue, the overlay release, then (unless the loading thread runs)
        /// callbacks, overlays, stack and transitions.
        static void update(float dt);
        /// Draws what the DrawMode bits of `mode` say.
        static void draw(DrawMode mode);
        /// Whether a screen of the stack covers the view (GameScreen::coversView), so that a frame of draw()
        /// leaves no pixel of what the view held before: the frame loop then need not clear its colour.
        static bool screensCoverView();
        /// While the loading thread runs: updates the loading overlay only (nothing without one).
        static void loadingOverlayUpdate(float dt);
        /// While the loading thread runs: the transitions, last first, then the loading overlay once per layer.
        static void loadingOverlayDraw();
        /// recreateGraphicsContext on every stacked screen, bottom first (not on the overlays).
        static void recreateGraphicsContext();

        // ---- input; positions as fractions 0..1 of the view ----

        /// Scaled to screen points; offered to the first responder, then (unless it keeps it or a transition
        /// runs) to the screens from the top down until one consumes input.
        static void touchDown(int id, Vector2 position);
        /// As touchDown, with the previous position scaled as well.
        static void touchMoved(int id, Vector2 position, Vector2 previousPosition);
        /// As touchDown.
        static void touchUp(int id, Vector2 position);
        /// From the top screen down until one consumes input; transitions do not block it.
        static void accelerometerChanged(float x, float y, float z);

        // ---- overlays ----

        /// Makes screen `name` the debug-info overlay and enters it, unless one exists.
        static void initDebugInfoOverlay(unsigned int name);
        /// Exits and deletes the debug-info overlay, if any.
        static void destroyDebugInfoOverlay();
        /// Counts one more request for the loading overlay; makes screen `name` the overlay and enters it unless
        /// one exists.
        static void initLoadingOverlay(unsigned int name);
        /// Asks for the release of the loading overlay at the next updates: one request per update, and the
        /// overlay goes with the last, and with it the captions of the transitions still running.
        static void requestDestroyLoadingOverlay();

        // ---- state (open: the game reads the stack size and assigns the callbacks) ----

        static std::vector<GameScreen*> mScreenStack;             ///< bottom first; owned
        static std::vector<ScreenOperationDetails> mPrepList;     ///< queued, in order
        static int mFlushMethod;                                  ///< ScreenChangeMethod; 0 at start
        static std::multimap<unsigned int, SharedPtr<Callback>> mLoaderFunctions; ///< by priority
        static std::vector<Transition*> mTransitions;             ///< running, owned; the first drives the phase
        static int mCurrentTransitionPhase;                       ///< last phase of the first transition; 5 at start
        static int mLayerCount;                                   ///< draw layers; 1 at start
        static GameScreen* mDebugInfoOverlay;
        static GameScreen* mLoadingOverlay;
        static int mLoadingOverlayCount;                          ///< outstanding overlay requests, never negative
        static bool mShouldDestroyLoadingOverlay;
        static bool mBackKeyPressed;                              ///< delivered to the top screen at the next update
        static SharedPtr<Callback> mPreUpdateCallback;            ///< invoked with a float* to dt
        static SharedPtr<Callback> mPostUpdateCallback;           ///< invoked with a float* to dt
        static SharedPtr<Callback> mPreDrawCallback;              ///< invoked with null
        static SharedPtr<Callback> mPostDrawCallback;             ///< invoked with null
        static SharedPtr<Callback> mTouchFirstResponderCallback;  ///< invoked with a TouchResponderParameters*

    private:
        ScreenManager() = delete;

        /// The first screen a loader makes for `name`, or null.
        static GameScreen* _askLoaders(unsigned int name);
        /// Runs the queue; true when it stopped early because an async push started the loading thread.
        static bool _goFlush();
        static void _pushScreen(GameScreen* screen);
        static void _popScreen(bool forced);
        static void _releaseLoadingOverlay();
        static void _updateOverlay(GameScreen* overlay, float dt);
        static void _updateTransitions(float dt, GameScreen* top);
        static void _deleteTransitions();
        static void _notifyPhase(unsigned int phase);
        static void _routeTouch(int kind, int id, Vector2 position, Vector2 previousPosition);
    };
}
