#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <Pondle/Platform/Shell/EAGLView.h>
#include <Pondle/Platform/Shell/MouseFingers.h>
#include <Pondle/Platform/Shell/ScriptCursor.h>
#include <Pondle/Platform/Shell/ShellOptions.h>
#include <Pondle/Platform/Shell/ShellScript.h>

namespace Pondle
{
    class BriskoGameAppDelegate;
    class BriskoGameViewController;
    class CloudKeyValueStore;
    class HostClock;
    class RunLoop;
    class ShellGLContexts;
    class WindowGLContexts;

    /// The application's main loop: checks what the game needs (content, a writable user folder, a GL that
    /// can draw it), makes the GL contexts (a window when there is a display, a pbuffer otherwise), the view
    /// controller and the application delegate, starts the game and then drives one display refresh after
    /// another: scripted and window events first, then the frame loop, then the pictures asked for.
    class ShellApplication
    {
    public:
        /// Exit codes of run.
        static constexpr int EXIT_OK = 0;
        static constexpr int EXIT_FAILURE_TO_START = 1;

        explicit ShellApplication(const ShellOptions& options);
        ~ShellApplication();
        ShellApplication(const ShellApplication&) = delete;
        ShellApplication& operator=(const ShellApplication&) = delete;

        /// Runs the game until its frames are done, the window closes or the script quits; the exit code.
        /// Whatever stops it from starting is logged as one FATAL line naming the cause.
        int run();

        /// Told after every refresh, from 0, with the view controller: what watches the game from outside (a test, a
        /// tool) looks through it.
        using RefreshObserver = std::function<void(long long refresh, BriskoGameViewController& controller)>;
        void setRefreshObserver(RefreshObserver observer) { mRefreshObserver = std::move(observer); }
        /// Ends the run after this refresh, as a script's quit line does (for an observer that has seen enough).
        void quit() { mQuit = true; }
        /// Where the script stands: a "playable" line waiting, the refresh its frames count from.
        const ScriptCursor& getScriptCursor() const { return mCursor; }

        /// The refreshes a headless run lasts by default (ten seconds at 60 Hz).
        static constexpr long long DEFAULT_HEADLESS_FRAMES = 600;
        /// What a scripted run seeds the game's random numbers with, at its start and at every level's first
        /// playable refresh a "playable" line meets.
        static constexpr unsigned SCRIPT_RANDOM_SEED = 1;
        /// The virtual display's refresh rate, Hz.
        static constexpr double REFRESH_RATE = 60.0;

    private:
        bool _prepareFolders(std::string& error);
        int _runHeadless();
        int _runWindowed(WindowGLContexts& window);
        int _play(ShellGLContexts& contexts, HostClock& clock, WindowGLContexts* window);
        bool _start(ShellGLContexts& contexts, HostClock& clock, std::string& error);
        void _applyScriptEvents(long long frame);
        void _applyEvent(const ScriptEvent& event);
        void _answerAlert(const ScriptEvent& event);
        bool _pollWindowEvents(WindowGLContexts& window);
        /// The alert on show as a message box over the window, answered with the button pressed.
        void _showAlert(WindowGLContexts& window);
        void _touch(ScriptEvent::Kind kind, long long id, Kelvane::Vector2 location);
        void _mouseTouches(const std::vector<MouseFingers::Touch>& touches);
        void _capture(long long frame, bool last, ShellGLContexts& contexts);
        void _openDeveloperScreen();
        void _loseFocus();
        void _gainFocus();
        long long _frameLimit(bool windowed) const;

        ShellOptions mOptions;
        ShellScript mScript;
        ScriptCursor mCursor{mScript};
        RefreshObserver mRefreshObserver;
        bool mQuit = false;
        bool mActive = true;
        bool mInBackground = false;
        MouseFingers mMouse{Kelvane::Vector2(1.0f, 1.0f)};
        std::map<long long, Kelvane::Vector2> mFingers;
        std::unique_ptr<CloudKeyValueStore> mCloudStore;
        std::unique_ptr<RunLoop> mRunLoop;
        std::unique_ptr<BriskoGameViewController> mViewController;
        std::unique_ptr<BriskoGameAppDelegate> mDelegate;
    };
}
