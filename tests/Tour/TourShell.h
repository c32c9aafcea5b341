#pragma once

// The game as a player starts it, headless at one device size: the shell's view controller on a virtual clock
// and a run loop of its own, the generated content as its bundle, a temporary user folder. One shell is booted
// per device and kept while the tests of that device run; each test puts the screens and the save back first.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Graphics/HeadlessGLContext.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>
#include <Pondle/Platform/Shell/HeadlessGLContexts.h>
#include <Pondle/Platform/Shell/HostClock.h>
#include <Pondle/Platform/Shell/DisplayLink.h>

#include "TempDir.h"

namespace PondleTest
{
    /// A device the tour runs on: its view in points, one pixel per point.
    struct TourDevice
    {
        const char* name; ///< folder of its pictures
        int width;
        int height;
        bool tablet;
    };

    /// The devices the tour runs on: a phone's view and a tablet's.
    inline constexpr TourDevice kTourPhone = {"phone", 320, 480, false};
    inline constexpr TourDevice kTourTablet = {"tablet", 768, 1024, true};

    class TourShell
    {
    public:
        /// The shell booted at `device`, booting it (and putting down one of another device) when needed. Null
        /// when the boot did not reach the age gate.
        static TourShell* at(const TourDevice& device);
        /// Puts down the shell of the program, if any.
        static void shutDown();

        ~TourShell();

        /// Display refreshes at 60 Hz.
        void refresh(int count);
        /// Refreshes until no transition runs, no screen change waits and no loading thread works (at most
        /// `limit`); whether the screens came to rest.
        bool settle(int limit = 600);
        /// Pops every screen, puts the save database, the language, the game's navigation and the notification
        /// overlay's banners back as after the boot and lets the hub come up with no transition.
        void reset();
        /// The id of the screen on top, 0 when none is.
        static unsigned int topScreen();

        /// The device's back key pressed, as the platform passes it to the screens, and the screens come to rest.
        void backKey();
        /// A finger pressed and lifted at `point` (screen points), a few refreshes apart.
        void tap(const Kelvane::Vector2& point);
        /// A finger dragged from `from` to `to` over `refreshes` refreshes, then lifted.
        void swipe(const Kelvane::Vector2& from, const Kelvane::Vector2& to, int refreshes = 12);
        /// Plays the recorded touch script at `path` (the content tree's "frame finger phase x y" lines, the frame
        /// counted from now and the place as fractions of the view), then refreshes until `done` holds or
        /// `limit` refreshes have passed; whether it held.
        bool playTouches(const std::string& path, const std::function<bool()>& done, int limit);
        /// The last frame drawn, top row first.
        std::vector<Kelvane::Color> frame() const;
        /// Writes the last frame drawn as a PNG.
        bool writePicture(const std::string& path) const;

        const TourDevice& device() const { return mDevice; }

    private:
        explicit TourShell(const TourDevice& device);
        bool _boot();
        void _touch(int phase, const Kelvane::Vector2& point, const Kelvane::Vector2& previous);

        TourDevice mDevice;
        Kelvane::HeadlessGLContext mContext;
        std::unique_ptr<Pondle::HeadlessGLContexts> mContexts;
        Pondle::VirtualClock mClock;
        Pondle::RunLoop mRunLoop;
        TempDir mLibrary;
        std::unique_ptr<Pondle::BriskoGameViewController> mController;
        std::unique_ptr<Kelvane::PlatformManager> mSavedPlatform;
        std::string mPristineSave; ///< the save database as the boot left it
    };
}
