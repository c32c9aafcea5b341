#pragma once

// The shell on the test program's headless context: a view controller over a virtual clock and a run loop of
// its own, with the content tree as its bundle and a temporary Library folder. The engine's globals the boot
// writes are put back afterwards, the file manager's folders and index (which the boot and the downloads add to)
// when the fixture goes.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PlayerDataSerializer.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>
#include <Pondle/Platform/Shell/DeviceHelpers.h>
#include <Pondle/Platform/Shell/DisplayLink.h>
#include <Pondle/Platform/Shell/HeadlessGLContexts.h>
#include <Pondle/Platform/Shell/HostClock.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "FileManagerState.h"
#include "GLTestFixture.h"
#include "NotificationOverlayState.h"
#include "PushCommandState.h"
#include "ScreenManagerState.h"
#include "SkeletonActors.h"
#include "TempDir.h"
#include "TextureCacheState.h"

namespace PondleTest
{
    class ShellFixture : public GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            // Nothing here is for hearing.
            setenv("AUDIOKIT_OUTPUT", "silent", 0);
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
            resetScreenManagerState();
            mSavedPlatform.reset(new Kelvane::PlatformManager(*Kelvane::PlatformManager::getInstancePtr()));
            mSavedLanguage = Kelvane::TextManager::mCurrentLanguage;
            Pondle::DeviceHelpers::setProfile(Pondle::DeviceProfile());
            mContexts.reset(new Pondle::HeadlessGLContexts(context()));
            // Labels keep the font they were laid out with, and the boot replaces the fonts: every boot starts
            // without fonts, as a run of the program does.
            Kelvane::FontManager::getInstancePtr()->removeAllFonts();
        }

        void TearDown() override
        {
            mController.reset();
            // The controller names the Linux game as the platform's; the next test starts with none.
            Pondle::PondleGame::setPlatformFactory(nullptr);
            resetScreenManagerState();
            resetNotificationOverlay();
            resetSkeletonActors();
            resetPushCommands();
            resetTextureCache();
            // The progress records outlive a run in this process as they would not in a program's; left over, the
            // next boot's merge would raise its fresh save to them and announce their achievements over its menus.
            Pondle::PlayerDataSerializer::resetAll();
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            Kelvane::SoundManager::teardown();
            *Kelvane::PlatformManager::getInstancePtr() = *mSavedPlatform;
            Kelvane::PlatformManager::getInstancePtr()->updateFileManagerTags();
            Kelvane::TextManager::mCurrentLanguage = mSavedLanguage;
            Kelvane::KelvaneGame::mLoadingThreadIsRunning = false;
            Pondle::GameSettings::frameTime = 0.016f;
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            context().makeCurrent();
            GLTestFixture::TearDown();
        }

        /// The services of a view controller on this fixture's context, clock, run loop and folders.
        Pondle::ShellServices services()
        {
            Pondle::ShellServices shell;
            shell.contexts = mContexts.get();
            shell.clock = &mClock;
            shell.runLoop = &mRunLoop;
            shell.bundlePath = std::filesystem::path(PONDLE_CONTENT_DIR).parent_path().string();
            shell.libraryPath = mLibrary.path();
            return shell;
        }

        /// Makes the view controller and loads its view.
        Pondle::BriskoGameViewController& makeController(const Pondle::ShellServices& shell)
        {
            mController.reset(new Pondle::BriskoGameViewController(shell));
            mController->viewDidLoad();
            return *mController;
        }

        /// The view's first appearance (the boot) and the frame loop started.
        void boot()
        {
            if (!mController)
                makeController(services());
            mController->viewWillAppear();
            mController->viewDidAppear();
        }

        /// Display refreshes at 60 Hz until the top screen is `screenId` (at most `limit`); whether it got there.
        bool refreshUntilTop(unsigned int screenId, int limit = 300)
        {
            for (int refresh = 0; refresh < limit; ++refresh)
            {
                Kelvane::GameScreen* top = Kelvane::ScreenManager::peekTop();
                if (top && top->mName == screenId && Kelvane::ScreenManager::mPrepList.empty())
                    return true;
                refreshOnce();
            }
            return false;
        }

        void refreshOnce()
        {
            mClock.advance(1.0 / 60.0);
            mRunLoop.displayRefreshed();
        }

        // First, so that it puts the file manager back after everything else of the test has gone.
        FileManagerState mFileManager;
        TempDir mLibrary;
        Pondle::VirtualClock mClock;
        Pondle::RunLoop mRunLoop;
        std::unique_ptr<Pondle::HeadlessGLContexts> mContexts;
        std::unique_ptr<Pondle::BriskoGameViewController> mController;
        std::unique_ptr<Kelvane::PlatformManager> mSavedPlatform;
        Kelvane::Language mSavedLanguage = Kelvane::ENGLISH_NTSC;
    };
}
