// The window's events in the application's terms: the mouse and fingers become touches (the mouse pressed with
// Ctrl held is two fingers, for pinching and twisting), focus and minimising become the lifecycle events, Escape
// is the back key; the platform's alerts become message boxes over the window.
#include <Pondle/Platform/Shell/ShellApplication.h>

#include <SDL.h>

#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Platform/Shell/BriskoGameAppDelegate.h>
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>
#include <Pondle/Platform/Downloads/ShellAlerts.h>
#include <Pondle/Platform/Shell/MouseFingers.h>
#include <Pondle/Platform/Shell/WindowGLContexts.h>

namespace Pondle
{
    namespace
    {
        // Sets the kind alone, which is enough for background and foreground: _applyEvent reads no
        // other field for them.
        ScriptEvent lifecycleEvent(ScriptEvent::Kind kind)
        {
            ScriptEvent event;
            event.kind = kind;
            return event;
        }
    }

    // Empties SDL's queue once per refresh, before the frame is run. False means the window was
    // closed: whatever is still queued is left, and _play breaks out of its loop to shut down.
    bool ShellApplication::_pollWindowEvents(WindowGLContexts& window)
    {
        const Kelvane::Vector2 bounds = mViewController->getView().getBoundsSize();
        int windowWidth = 1;
        int windowHeight = 1;
        SDL_GetWindowSize(window.getWindow(), &windowWidth, &windowHeight);
        // Scales window coordinates to view units, each axis by itself: in a window 960 wide over
        // a view 480 wide, x = 480 becomes 240. The window's size is read once per call, before
        // the queue is emptied.
        const auto inView = [&](int x, int y) {
            return Kelvane::Vector2(static_cast<float>(x) * bounds.x / static_cast<float>(windowWidth),
                                    static_cast<float>(y) * bounds.y / static_cast<float>(windowHeight));
        };

        // Repeated at each call since mMouse starts out with a view size of 1 by 1.
        mMouse.setViewSize(bounds);
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            switch (event.type)
            {
            case SDL_QUIT:
                mQuit = true;
                return false;
            case SDL_WINDOWEVENT:
                // Focus events go straight to the active state, minimising and restoring through
                // _applyEvent, where the background call also resigns first. Restoring does not
                // activate the game; the focus event does.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    _loseFocus();
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    _gainFocus();
                else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    _applyEvent(lifecycleEvent(ScriptEvent::EnterBackground));
                else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
                    _applyEvent(lifecycleEvent(ScriptEvent::EnterForeground));
                else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    mViewController->getView().clearFramebuffer();
                break;
            case SDL_APP_LOWMEMORY:
                mViewController->didReceiveMemoryWarning();
                break;
            case SDL_KEYDOWN:
                // Key repeats are dropped, so holding Escape counts as one press.
                if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat)
                    Kelvane::ScreenManager::mBackKeyPressed = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID; without
                // this test a finger would arrive twice, here and as a finger event. Ctrl is read
                // at the press and not passed on for later moves.
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                    _mouseTouches(mMouse.buttonDown(inView(event.button.x, event.button.y),
                                                    (SDL_GetModState() & KMOD_CTRL) != 0));
                break;
            case SDL_MOUSEMOTION:
                // Motion is passed on with or without a button held; the touches MouseFingers
                // returns decide what reaches the view.
                if (event.motion.which != SDL_TOUCH_MOUSEID)
                    _mouseTouches(mMouse.moved(inView(event.motion.x, event.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                    _mouseTouches(mMouse.buttonUp(inView(event.button.x, event.button.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
            {
                // SDL gives finger positions as fractions of the window from 0 to 1, so they are
                // multiplied by the view's size without inView: 0.5 over a view 480 wide is 240.
                const ScriptEvent::Kind kind = event.type == SDL_FINGERDOWN   ? ScriptEvent::TouchDown
                                               : event.type == SDL_FINGERUP ? ScriptEvent::TouchUp
                                                                            : ScriptEvent::TouchMove;
                _touch(kind, static_cast<long long>(event.tfinger.fingerId),
                       Kelvane::Vector2(event.tfinger.x * bounds.x, event.tfinger.y * bounds.y));
                break;
            }
            default:
                break;
            }
        }
        return true;
    }

    // Touches are delivered one at a time in the order given, so two fingers reach the view as two
    // calls.
    void ShellApplication::_mouseTouches(const std::vector<MouseFingers::Touch>& touches)
    {
        for (const MouseFingers::Touch& touch : touches)
            _touch(touch.kind, touch.id, touch.location);
    }

    // Runs after the frame and blocks until the box is closed, so no further refresh happens
    // meanwhile.
    void ShellApplication::_showAlert(WindowGLContexts& window)
    {
        ShellAlerts& alerts = mViewController->getAlerts();
        if (!alerts.isShowing())
            return;
        const ShellAlerts::Alert& alert = alerts.current();
        std::vector<SDL_MessageBoxButtonData> buttons;
        for (size_t index = 0; index < alert.buttons.size(); ++index)
        {
            // Escape presses the cancel button (the first), Return the last one.
            Uint32 flags = 0;
            // Two separate tests, because a single button is both first and last and then gets
            // both keys.
            if (index == 0)
                flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            if (index + 1 == alert.buttons.size())
                flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            // The button's id is its index, so what SDL reports as pressed can go to answer()
            // unchanged. The text pointers refer into the alert, which is therefore answered after
            // the box has returned.
            buttons.push_back({flags, static_cast<int>(index), alert.buttons[index].c_str()});
        }
        const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                        window.getWindow(),
                                        alert.title.c_str(),
                                        alert.message.c_str(),
                                        static_cast<int>(buttons.size()),
                                        buttons.data(),
                                        nullptr};
        // A box that SDL could not show is answered like one that was closed, with button 0.
        int pressed = -1;
        // The box waits for the player; closing it without a button is the cancel button.
        if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0)
            pressed = 0;
        alerts.answer(pressed);
    }
}
