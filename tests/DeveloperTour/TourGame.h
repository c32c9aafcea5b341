#pragma once

// The game of a developer build as a level designer starts it, headless at one device size: the shell's view
// controller on a virtual clock and a run loop of its own, the generated content as its bundle, a temporary user
// folder, the first start's age gate answered. One game is booted per program and kept while its tests run.

#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/HeadlessGLContext.h>
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>
#include <Pondle/Platform/Shell/DisplayLink.h>
#include <Pondle/Platform/Shell/HeadlessGLContexts.h>
#include <Pondle/Platform/Shell/HostClock.h>

#include "TempDir.h"

namespace PondleTest
{
    /// A device the tour runs on: its view in points, one pixel per point.
    struct TourDevice
    {
        const char* name; ///< the folder of its pictures
        int width;
        int height;
        bool tablet;
    };

    class TourGame
    {
    public:
        /// The game booted at `device` up to its hub, booting it (and putting down one of another device) when
        /// needed; null when the boot did not get there.
        static TourGame* at(const TourDevice& device);
        /// Puts the game down, if any.
        static void shutDown();

        ~TourGame();

        /// Display refreshes at 60 Hz.
        void refresh(int count);
        /// Refreshes until no transition runs, no screen change waits and no loading thread works (at most
        /// `limit`); whether the screens came to rest.
        bool settle(int limit = 600);
        /// Every screen popped and the hub put up again, at rest.
        bool backToHub();
        /// The last frame drawn, top row first.
        std::vector<Kelvane::Color> frame() const;
        /// Writes the last frame drawn as a PNG (its folders made).
        bool writePicture(const std::string& path) const;

        const TourDevice& device() const { return mDevice; }

    private:
        explicit TourGame(const TourDevice& device);
        bool _boot();

        TourDevice mDevice;
        Kelvane::HeadlessGLContext mContext;
        std::unique_ptr<Pondle::HeadlessGLContexts> mContexts;
        Pondle::VirtualClock mClock;
        Pondle::RunLoop mRunLoop;
        TempDir mLibrary;
        std::unique_ptr<Pondle::BriskoGameViewController> mController;
    };
}
