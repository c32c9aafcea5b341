/*
 * Boots the game on Linux and carries it from refresh to refresh until a frame limit, a closed
 * window or a quit request ends the run. run() settles script, folders and device profile, then
 * picks a window with real time or a pbuffer with a virtual clock; both meet in _play, which
 * starts the game through _start and owns the loop. Within a refresh, input goes first, then time,
 * then the frame, then pictures and alerts, so a scripted touch reaches the frame of its own
 * refresh. The view controller holds pointers to contexts and clock that live on the callers'
 * stacks, so _play releases it before returning.
 */
#include <Pondle/Platform/Shell/ShellApplication.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <GLES/gl.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/HeadlessGLContext.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/CloudKeyValueStore.h>
#include <Pondle/Fluids/FluidRenderer.h>
#include <Pondle/Platform/Shell/BriskoGameAppDelegate.h>
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>
#include <Pondle/Platform/Shell/DeviceHelpers.h>
#include <Pondle/Platform/Shell/DisplayLink.h>
#include <Pondle/Platform/Downloads/ShellAlerts.h>
#include <Pondle/Platform/Shell/FrameCapture.h>
#include <Pondle/Platform/Shell/HeadlessGLContexts.h>
#include <Pondle/Platform/Shell/HostClock.h>
#include <Pondle/Platform/Shell/WindowGLContexts.h>
#include <Pondle/Screens/DeveloperScreenLoader.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Shell";

        // The message goes in as an argument of "%s", so a percent sign in a path or a GL string
        // is not read as a format.
        void fatal(const std::string& message)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::FATAL, "%s\n", message.c_str());
        }

        // The folder of the running program, where its Content lies beside it.
        std::string programFolder()
        {
            // With an error code the call does not throw; a link that cannot be read gives ".",
            // the working directory. A program at /opt/game/shell gives "/opt/game".
            std::error_code error;
            const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
            return error ? std::string(".") : program.parent_path().string();
        }

        // What the game draws with: OpenGL ES 1.1 and render-to-texture.
        bool glIsUsable(std::string& error)
        {
            // Needs a current context, which is why _start calls makeCurrent first; the GL answers
            // null without one. The 16 characters compared are the whole of "OpenGL ES-CM 1.1"
            // (Common profile) or "OpenGL ES-CL 1.1" (Common-Lite), so whatever a driver appends
            // after them does not matter.
            const char* version = reinterpret_cast<const char*>(Kelvane::gl().GetString(GL_VERSION));
            if (!version || (std::strncmp(version, "OpenGL ES-CM 1.1", 16) != 0 &&
                             std::strncmp(version, "OpenGL ES-CL 1.1", 16) != 0))
            {
                // The null check matters here too: appending a null char pointer to a string is
                // undefined.
                error = std::string("the GL is not OpenGL ES 1.1 (it says: ") + (version ? version : "nothing") + ")";
                return false;
            }
            if (!Kelvane::GraphicsGL::getExtensions().renderToTexture)
            {
                error = "the GL has no GL_OES_framebuffer_object, which the game draws with";
                return false;
            }
            return true;
        }
    }

    // Keeps its own copy of the options, since the run changes them: _prepareFolders fills in an
    // empty bundleDir and _openDeveloperScreen clears the request it has served.
    ShellApplication::ShellApplication(const ShellOptions& options) : mOptions(options)
    {
    }

    // The delegate was built on a reference to the view controller, so it goes first. After a run
    // both are already null, because _play released them.
    ShellApplication::~ShellApplication()
    {
        mDelegate.reset();
        mViewController.reset();
    }

    // The cheap checks come first, so a bad script or a missing folder ends the run before any
    // window or context is made. The cursor was built on mScript before it was loaded; that works
    // because it holds a reference and asks for the events anew at each step.
    int ShellApplication::run()
    {
        std::string error;
        if (!mOptions.scriptPath.empty() && !mScript.load(mOptions.scriptPath, error))
        {
            fatal(error);
            return EXIT_FAILURE_TO_START;
        }
        if (!_prepareFolders(error))
        {
            fatal(error);
            return EXIT_FAILURE_TO_START;
        }
        // Set before either path works out its drawing size from DeviceHelpers::screenScale().
        DeviceHelpers::setProfile(mOptions.device);
        mCloudStore = CloudKeyValueStore::createFromEnvironment();

        // A headless run does not try for a display at all, even when there is one.
        if (mOptions.mode == ShellOptions::MODE_HEADLESS)
            return _runHeadless();
        // View units times the scale give pixels: a view 480 wide at scale 2 asks for a window 960
        // wide.
        const int width = static_cast<int>(mOptions.device.viewWidth * DeviceHelpers::screenScale());
        const int height = static_cast<int>(mOptions.device.viewHeight * DeviceHelpers::screenScale());
        std::unique_ptr<WindowGLContexts> window = WindowGLContexts::open("Pondle", width, height, error);
        if (window)
            return _runWindowed(*window);
        // Failing to open a window is final just when one was asked for by name; otherwise the run
        // goes on with a pbuffer, and `error` supplies the reason for the log line.
        if (mOptions.mode == ShellOptions::MODE_WINDOWED)
        {
            fatal("cannot open the game's window: " + error);
            return EXIT_FAILURE_TO_START;
        }
        Kelvane::Logger::printf(kLog, Kelvane::Logger::FATAL, "no usable display (%s): running headless\n",
                                error.c_str());
        return _runHeadless();
    }

    // Fills `error` and returns false at the first thing that is wrong. The manifest stands for
    // the whole Content folder: its presence is checked, not what it lists.
    bool ShellApplication::_prepareFolders(std::string& error)
    {
        if (mOptions.bundleDir.empty())
            mOptions.bundleDir = programFolder();
        const std::string manifest = mOptions.bundleDir + "/Content/fileManifest.txt";
        std::error_code failure;
        if (!std::filesystem::is_regular_file(manifest, failure))
        {
            error = "no game content at " + mOptions.bundleDir + "/Content (build the target PondleContent)";
            return false;
        }
        // The result is not looked at, as the write test below decides: a folder that could not be
        // created cannot take the probe file either.
        std::filesystem::create_directories(mOptions.dataDir, failure);
        const std::string probe = mOptions.dataDir + "/.pondle-write-test";
        // The stream is a temporary, closed at the end of this statement, so the probe file is no
        // longer open when it is removed. A failed open leaves the stream in a failed state, which
        // converts to false.
        const bool writable = static_cast<bool>(std::ofstream(probe, std::ios::binary | std::ios::trunc) << "ok");
        std::filesystem::remove(probe, failure);
        if (!writable)
        {
            error = "the user folder " + mOptions.dataDir + " cannot be written";
            return false;
        }
        return true;
    }

    // A result of 0 means no limit to _play. An explicit count wins in both modes, so 0 given for
    // a headless run also lets it go on until something quits it; a negative count means none was
    // given, and picks no limit for a window and 600 refreshes without one.
    long long ShellApplication::_frameLimit(bool windowed) const
    {
        if (mOptions.frames >= 0)
            return mOptions.frames;
        return windowed ? 0 : DEFAULT_HEADLESS_FRAMES;
    }

    int ShellApplication::_runHeadless()
    {
        // Nothing to hear without a display either; a run chooses its own output through the environment. The
        // sound keeps the virtual clock's time, so a captured mix lasts as long as the frames it went with.
        setenv("AUDIOKIT_OUTPUT", "silent", 0);
        // The last argument 0 leaves a value that is already in the environment as it is, here and
        // for the output above.
        setenv("AUDIOKIT_CLOCK", "manual", 0);
        // Pbuffer, contexts and clock are locals that must outlive the game objects using them;
        // _play returns after those are gone. Since `contexts` is declared after `pbuffer` it is
        // also destroyed before it.
        Kelvane::HeadlessGLContext pbuffer;
        const float scale = DeviceHelpers::screenScale();
        if (!pbuffer.create(static_cast<int>(mOptions.device.viewWidth * scale),
                            static_cast<int>(mOptions.device.viewHeight * scale)))
        {
            fatal("no OpenGL ES 1.1 context: EGL's surfaceless platform with a pbuffer could not be made");
            return EXIT_FAILURE_TO_START;
        }
        HeadlessGLContexts contexts(pbuffer);
        VirtualClock clock;
        // No window means no polling, no message boxes and no sleeping: refreshes follow one
        // another as fast as they are computed, and an alert is answered by script lines.
        return _play(contexts, clock, nullptr);
    }

    int ShellApplication::_runWindowed(WindowGLContexts& window)
    {
        PerformanceClock clock;
        return _play(window, clock, &window);
    }

    // Returns false before any game object exists, or true with the game launched and active. The
    // services carry plain pointers: run loop and cloud store belong to this object, contexts and
    // clock to the caller.
    bool ShellApplication::_start(ShellGLContexts& contexts, HostClock& clock, std::string& error)
    {
        if (!contexts.makeCurrent() || !glIsUsable(error))
        {
            // glIsUsable fills in its own reason, so an empty text here means makeCurrent was what
            // failed.
            if (error.empty())
                error = "the GL context cannot be made current";
            return false;
        }
        mRunLoop.reset(new RunLoop());
        ShellServices services;
        services.contexts = &contexts;
        services.clock = &clock;
        services.runLoop = mRunLoop.get();
        services.bundlePath = mOptions.bundleDir;
        services.libraryPath = mOptions.dataDir;
        services.preferredLanguage = mOptions.language;
        services.localeIdentifier = mOptions.localeIdentifier;
        services.cloudStore = mCloudStore.get();
        mViewController.reset(new BriskoGameViewController(services));
        mDelegate.reset(new BriskoGameAppDelegate(*mViewController));

        // The launch sequence of an iOS application: launched, view loaded and shown, then active.
        // mActive starts out true to match the didBecomeActive call here, so a focus event
        // arriving first thing does not announce it again.
        mDelegate->didFinishLaunching(LaunchOptions());
        mViewController->viewDidLoad();
        mViewController->viewWillAppear();
        mViewController->viewDidAppear();
        mDelegate->sendDefaultAnalyticsCall();
        mDelegate->didBecomeActive();
        // The boot seeds the game's random numbers with the time; a script plays the same way in every run.
        if (!mOptions.scriptPath.empty())
            std::srand(SCRIPT_RANDOM_SEED);
        if (!mOptions.url.empty())
            mDelegate->openURL(mOptions.url);
        // Takes effect from here on; what the start above logged was still filtered by the earlier
        // threshold.
        if (mOptions.verbose)
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::INFO;
        return true;
    }

    // `window` is null for a headless run. On success the result is EXIT_OK whichever way the loop
    // ended, and the last picture and the shutdown calls happen in each case.
    int ShellApplication::_play(ShellGLContexts& contexts, HostClock& clock, WindowGLContexts* window)
    {
        std::string error;
        if (!_start(contexts, clock, error))
        {
            mDelegate.reset();
            mViewController.reset();
            fatal(error);
            return EXIT_FAILURE_TO_START;
        }
        // Non-null for the headless run alone; the windowed run's clock moves by itself.
        auto* virtualClock = dynamic_cast<VirtualClock*>(&clock);
        const long long frames = _frameLimit(window != nullptr);
        const double refresh = 1.0 / REFRESH_RATE;
        long long frame = 0;
        // mQuit is looked at here and again after the events. A quit from the refresh observer
        // lets the current refresh finish and be counted; one from a script line leaves before the
        // frame is run.
        for (; !mQuit && (frames == 0 || frame < frames); ++frame)
        {
            const std::uint64_t refreshStart = clock.absoluteTime();
            _applyScriptEvents(frame);
            if (window && !_pollWindowEvents(*window))
                break;
            if (mQuit)
                break;
            if (virtualClock)
            {
                // Time moves before the frame, and game clock and sound by the same step, so 600
                // refreshes are ten seconds of both however long they took to compute.
                virtualClock->advance(refresh);
                Kelvane::SoundManager::getInstancePtr()->advanceClock(refresh);
            }
            mRunLoop->displayRefreshed();
            _openDeveloperScreen();
            // Pictures are numbered by refreshes completed, hence the + 1: with pngEvery 60 the
            // first is taken in refresh 59 and numbered 60.
            _capture(frame + 1, false, contexts);
            if (window)
                _showAlert(*window);
            // Comes after the frame, the picture and any alert, so the observer sees the refresh
            // as it ended.
            if (mRefreshObserver)
                mRefreshObserver(frame, *mViewController);
            // Without a frame to wait for (suspended, or between frames of a longer interval) the loop keeps
            // the display's pace.
            const double spent = clock.ticksToSeconds(clock.absoluteTime() - refreshStart);
            // Sleeps away the rest of the refresh: with 4 ms spent of about 16.7 ms, some 12.7 ms
            // remain. A refresh that overran is not made up for.
            if (window && spent < refresh)
                usleep(static_cast<useconds_t>((refresh - spent) * 1e6));
        }
        _capture(frame, true, contexts);
        // Still waiting at the end means the script's lines after the marker were not carried out,
        // which would otherwise go unnoticed.
        if (mCursor.isWaitingForLevel())
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN,
                                    "script line %d: no level became playable by refresh %lld\n",
                                    mCursor.markerLine(), frame);
        mDelegate->willTerminate();
        // The view controller lets go of the contexts, which the caller destroys next.
        mDelegate.reset();
        mViewController.reset();
        return EXIT_OK;
    }

    void ShellApplication::_openDeveloperScreen()
    {
        // Once the game has come to its first menu (a first start's age gate answered) and nothing else is on
        // its way. Screens draw pass by pass across the stack, so a whole screen such as the editor, whose level
        // is drawn in the first pass, comes in place of the menu, as the game itself opens it; the debug menu
        // and overlays come over it.
        if (mOptions.developerScreen == 0 || !mViewController->hasReachedMenus() ||
            Kelvane::ScreenManager::isTransitioning() || !Kelvane::ScreenManager::mPrepList.empty())
            return;
        // Stack changes are requested first and then committed together.
        if (DeveloperScreenLoader::replacesTheScreens(mOptions.developerScreen))
            Kelvane::ScreenManager::popAllScreens();
        Kelvane::ScreenManager::pushScreen(mOptions.developerScreen);
        Kelvane::ScreenManager::commitScreenChanges();
        // Clearing the request makes this happen once per run; later refreshes return at the first
        // test.
        mOptions.developerScreen = 0;
    }

    // The last picture takes the plain path, the periodic ones a path numbered by frame. Without a
    // path nothing is written, and the test for pngEvery > 0 also keeps the modulo from dividing
    // by zero.
    void ShellApplication::_capture(long long frame, bool last, ShellGLContexts& contexts)
    {
        if (mOptions.pngPath.empty())
            return;
        const bool every = mOptions.pngEvery > 0 && frame % mOptions.pngEvery == 0;
        if (!last && !every)
            return;
        if (!contexts.makeCurrent())
            return;
        FrameCapture::writePNG(last ? mOptions.pngPath : FrameCapture::numberedPath(mOptions.pngPath, frame),
                               contexts.drawableWidth(), contexts.drawableHeight());
    }

    // ---- events ----

    void ShellApplication::_applyScriptEvents(long long frame)
    {
        // Remembered before the loop, because next() clears the waiting state when the level
        // arrives. Waiting before and an origin equal to this frame together mean that the level
        // arrived in this refresh; a marker met in this refresh cannot pass before a later one.
        const bool waiting = mCursor.isWaitingForLevel();
        const auto levelPlay = [this] { return mViewController->playableLevelPlay(); };
        while (const ScriptEvent* event = mCursor.next(frame, levelPlay))
            _applyEvent(*event);
        if (!waiting || mCursor.origin() != frame)
            return;
        // The level plays on from here the same way in every run, whatever its load drew from the numbers, and
        // looks the same however many frames of it were drawn while it loaded (the water's refraction moves on with
        // every frame drawn).
        std::srand(SCRIPT_RANDOM_SEED);
        FluidRenderer::resetRefractionPhase();
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO,
                                "script line %d: a level is playable at refresh %lld; the lines after it count from "
                                "there\n",
                                mCursor.markerLine(), frame);
    }

    // Shared by script lines and window events, so minimising the window and a scripted background
    // line take the same path.
    void ShellApplication::_applyEvent(const ScriptEvent& event)
    {
        switch (event.kind)
        {
        case ScriptEvent::TouchDown:
        case ScriptEvent::TouchMove:
        case ScriptEvent::TouchUp:
        case ScriptEvent::TouchCancel:
            _touch(event.kind, event.touchId, event.position);
            break;
        case ScriptEvent::ResignActive:
            _loseFocus();
            break;
        case ScriptEvent::EnterBackground:
            // Resigning comes before the background call, and _loseFocus skips it if already done.
            // mInBackground keeps a repeated event from reaching the delegate twice.
            _loseFocus();
            if (!mInBackground)
                mDelegate->didEnterBackground();
            mInBackground = true;
            break;
        // Coming to the foreground does not make the game active; that takes a BecomeActive line
        // or the window gaining focus.
        case ScriptEvent::EnterForeground:
            if (mInBackground)
                mDelegate->willEnterForeground();
            mInBackground = false;
            break;
        case ScriptEvent::BecomeActive:
            _gainFocus();
            break;
        case ScriptEvent::BackKey:
            Kelvane::ScreenManager::mBackKeyPressed = true;
            break;
        case ScriptEvent::MemoryWarning:
            mViewController->didReceiveMemoryWarning();
            break;
        case ScriptEvent::Accelerometer:
            mViewController->accelerometerChanged(event.acceleration[0], event.acceleration[1], event.acceleration[2]);
            break;
        case ScriptEvent::Terminate:
            mQuit = true;
            break;
        case ScriptEvent::AnswerAlert:
            _answerAlert(event);
            break;
        case ScriptEvent::WaitForPlayableLevel:
            // The cursor keeps these lines to itself.
            break;
        }
    }

    void ShellApplication::_answerAlert(const ScriptEvent& event)
    {
        ShellAlerts& alerts = mViewController->getAlerts();
        // The cast turns a negative button into a huge number, so one comparison rejects both
        // ends. With two buttons, 0 and 1 are accepted, while 2 and -1 are logged and the script
        // goes on.
        if (!alerts.isShowing() || static_cast<size_t>(event.button) >= alerts.current().buttons.size())
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "script line %d: no alert with a button %d on show\n",
                                    event.line, event.button);
            return;
        }
        alerts.answer(event.button);
    }

    // Window and script can both report the same loss, as when minimising follows losing focus;
    // mActive lets the first through and drops repeats.
    void ShellApplication::_loseFocus()
    {
        if (!mActive)
            return;
        mActive = false;
        mDelegate->willResignActive();
    }

    void ShellApplication::_gainFocus()
    {
        if (mActive)
            return;
        mActive = true;
        mDelegate->didBecomeActive();
    }

    // Turns one finger's change into a call on the view. mFingers holds the last place of each
    // finger that is down, and script, mouse and touch screen share it by id.
    void ShellApplication::_touch(ScriptEvent::Kind kind, long long id, Kelvane::Vector2 location)
    {
        EAGLView::Touch touch;
        touch.identity = id;
        touch.location = location;
        const auto known = mFingers.find(id);
        // Read before the map is changed below. A finger down at (10, 20) and then moved to (15,
        // 20) reports (10, 20) as its previous place; an unknown id reports its own location, that
        // is, no movement.
        touch.previousLocation = known == mFingers.end() ? location : known->second;
        EAGLView& view = mViewController->getView();
        switch (kind)
        {
        case ScriptEvent::TouchDown:
            mFingers[id] = location;
            view.touchesBegan({touch});
            break;
        case ScriptEvent::TouchMove:
            mFingers[id] = location;
            view.touchesMoved({touch});
            break;
        case ScriptEvent::TouchUp:
            mFingers.erase(id);
            view.touchesEnded({touch});
            break;
        // TouchCancel ends up here; like TouchUp it forgets the finger, so a reused id starts
        // afresh.
        default:
            mFingers.erase(id);
            view.touchesCancelled({touch});
            break;
        }
    }
}
