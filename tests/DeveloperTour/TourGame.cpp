/*
 * Boots the whole game for one device and keeps it in a single static slot, so later tests reuse
 * it. Game time moves in `refresh` alone, which steps the virtual clock and then fires the run
 * loop; `_boot` and `settle` wait by calling it a bounded number of times. The game leaves state
 * in statics, so one game is torn down before the next is built.
 */
#include "TourGame.h"

#include <cstdlib>
#include <filesystem>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/KelvaneGame.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Platform/Shell/DeviceHelpers.h>
#include <Pondle/Platform/Shell/FrameCapture.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_AgeGate.h>

#include "AgeGateAnswer.h"
#include "ScreenManagerState.h"

namespace PondleTest
{
    namespace
    {
        std::unique_ptr<TourGame>& current()
        {
            static std::unique_ptr<TourGame> game;
            return game;
        }

        // Null while a screen change still waits in the prep list, so the boot does not act on a
        // screen that is about to change.
        Kelvane::GameScreen* top()
        {
            Kelvane::GameScreen* screen = Kelvane::ScreenManager::peekTop();
            return Kelvane::ScreenManager::mPrepList.empty() ? screen : nullptr;
        }
    }

    TourGame* TourGame::at(const TourDevice& device)
    {
        std::unique_ptr<TourGame>& game = current();
        // Devices are told apart by name, compared as text and not as pointers; the sizes are not
        // looked at.
        if (game && std::string(game->mDevice.name) == device.name)
            return game.get();
        // The old game has to go first: `reset(new ...)` alone would construct the new one before
        // destroying the old. `game` refers to the same slot, so it is empty from here on.
        shutDown();
        game.reset(new TourGame(device));
        if (!game->_boot())
            game.reset();
        return game.get();
    }

    void TourGame::shutDown()
    {
        current().reset();
    }

    TourGame::TourGame(const TourDevice& device) : mDevice(device) {}

    TourGame::~TourGame()
    {
        mContext.makeCurrent();
        // The controller was given pointers to the clock, the run loop and the contexts, so it
        // goes while they still live, and before the static state below is reset.
        mController.reset();
        Pondle::PondleGame::setPlatformFactory(nullptr);
        resetScreenManagerState();
        Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
        Kelvane::SoundManager::teardown();
        Kelvane::KelvaneGame::mLoadingThreadIsRunning = false;
    }

    bool TourGame::_boot()
    {
        // Nothing here is for hearing.
        setenv("AUDIOKIT_OUTPUT", "silent", 0);
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
        if (!mContext.create(mDevice.width, mDevice.height) || !mContext.makeCurrent())
            return false;
        Pondle::DeviceProfile profile;
        profile.tablet = mDevice.tablet;
        profile.viewWidth = mDevice.width;
        profile.viewHeight = mDevice.height;
        Pondle::DeviceHelpers::setProfile(profile);
        Kelvane::FontManager::getInstancePtr()->removeAllFonts();
        mContexts.reset(new Pondle::HeadlessGLContexts(mContext));
        Pondle::ShellServices shell;
        shell.contexts = mContexts.get();
        shell.clock = &mClock;
        shell.runLoop = &mRunLoop;
        shell.bundlePath = std::filesystem::path(PONDLE_CONTENT_DIR).parent_path().string();
        shell.libraryPath = mLibrary.path();
        mController.reset(new Pondle::BriskoGameViewController(shell));
        mController->viewDidLoad();
        mController->viewWillAppear();
        mController->viewDidAppear();
        for (int refresh = 0; refresh < 600; ++refresh)
        {
            if (top() && top()->mName == Pondle::ST_AGE_GATE)
                break;
            this->refresh(1);
        }
        // A null `top()` casts to null as well, so this also catches a gate that did not come up
        // within the 600 refreshes.
        auto* gate = dynamic_cast<Pondle::Screen_AgeGate*>(top());
        if (!gate)
            return false;
        answerAgeGate(*gate, 20);
        return settle() && top() && mController->hasReachedMenus();
    }

    void TourGame::refresh(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // The clock moves first, so that this refresh runs at the new time; 60 refreshes make
            // one second.
            mClock.advance(1.0 / 60.0);
            mRunLoop.displayRefreshed();
        }
    }

    bool TourGame::settle(int limit)
    {
        // Rest is tested before each refresh, so a game already at rest returns true without being
        // refreshed.
        for (int refresh = 0; refresh < limit; ++refresh)
        {
            if (!Kelvane::ScreenManager::isTransitioning() && Kelvane::ScreenManager::mPrepList.empty() &&
                !Kelvane::KelvaneGame::mLoadingThreadIsRunning)
                return true;
            this->refresh(1);
        }
        return false;
    }

    bool TourGame::backToHub()
    {
        Kelvane::ScreenManager::destroyDebugInfoOverlay();
        Pondle::ScreenSettings::goMainMenu(false);
        return settle();
    }

    std::vector<Kelvane::Color> TourGame::frame() const
    {
        mContext.makeCurrent();
        return mContext.readPixels();
    }

    bool TourGame::writePicture(const std::string& path) const
    {
        // The error code keeps a folder failure from throwing; the result is that of `writePNG`
        // alone.
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        // `writePNG` is given no context, so this game's own must be current.
        mContext.makeCurrent();
        return Pondle::FrameCapture::writePNG(path, mDevice.width, mDevice.height);
    }
}
