/*
 * Boots the game headless and drives it one display refresh at a time on a virtual clock. At most
 * one shell is kept: at() hands back the running one or replaces it, and _boot() takes a first
 * start through the age gate to the main menu, then copies the save. Tests send touches or the
 * back key and refresh so that the game acts on them, while reset() puts that save copy back
 * between stops. Much of the engine's state is static and outlives a shell, so the destructor has
 * to undo what the boot changed before another shell can start.
 */
#include "TourShell.h"

#include <cstdlib>
#include <filesystem>
#include <algorithm>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/KelvaneGame.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Platform/Shell/DeviceHelpers.h>
#include <Pondle/Platform/Shell/FrameCapture.h>
#include <Pondle/Screens/Boot/ScreenSettings.h>
#include <Pondle/Screens/Boot/Screen_AgeGate.h>
#include <Pondle/Widgets/Widget_NumberSpinner.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>

#include "NavigationState.h"
#include "NotificationOverlayState.h"
#include "ScreenManagerState.h"
#include "TextureCacheState.h"
#include "TouchScript.h"

using Kelvane::ScreenManager;

namespace PondleTest
{
    namespace
    {
        // Owns the running shell. The plain pointers at() returns dangle once shutDown() runs or a
        // device of another name is asked for.
        std::unique_ptr<TourShell> gShell;
        const int kPlayerAge = 21;
        const int kAgeGateConfirm = 23; ///< the age gate's OK button

        // A change asked for since the last update may not show in these signs yet, which is why
        // settle() refreshes twice before it asks.
        bool atRest()
        {
            return !ScreenManager::isTransitioning() && ScreenManager::mPrepList.empty() &&
                   !Kelvane::KelvaneGame::mLoadingThreadIsRunning;
        }
    }

    unsigned int TourShell::topScreen()
    {
        // An empty stack gives 0, so callers can compare the result with a screen id without
        // checking for null.
        Kelvane::GameScreen* top = ScreenManager::peekTop();
        return top ? top->mName : 0u;
    }

    TourShell* TourShell::at(const TourDevice& device)
    {
        // Devices are told apart by name alone: the same name with another size gets the shell
        // already running.
        if (gShell && std::string(gShell->mDevice.name) == device.name)
            return gShell.get();
        // The old shell must go before the new one boots. Both use the same static managers and
        // save database key, and a destructor run at the assignment below would wipe the state
        // just booted.
        shutDown();
        std::unique_ptr<TourShell> shell(new TourShell(device));
        // On failure the local pointer destroys the half-booted shell and gShell stays empty, so
        // the next call boots from the start.
        if (!shell->_boot())
            return nullptr;
        gShell = std::move(shell);
        return gShell.get();
    }

    void TourShell::shutDown() { gShell.reset(); }

    TourShell::TourShell(const TourDevice& device) : mDevice(device) {}

    TourShell::~TourShell()
    {
        // The controller goes first because it was handed pointers to the clock, the run loop and
        // the contexts, which are members that live until after this body.
        mController.reset();
        Pondle::PondleGame::setPlatformFactory(nullptr);
        resetScreenManagerState();
        Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
        Kelvane::SoundManager::teardown();
        // Null when the boot gave up before taking the copy, as when no GL context could be made;
        // there is then nothing to put back.
        if (mSavedPlatform)
        {
            *Kelvane::PlatformManager::getInstancePtr() = *mSavedPlatform;
            Kelvane::PlatformManager::getInstancePtr()->updateFileManagerTags();
        }
        // atRest() reads this static flag, so one left up could keep the next shell from settling.
        Kelvane::KelvaneGame::mLoadingThreadIsRunning = false;
        // The textures are names in this shell's context, which goes with it; the banners hold some.
        resetNotificationOverlay();
        resetTextureCache();
        Kelvane::Logger::mMinimalSeverityToLog = 0;
    }

    // Gives up with false when there is no GL context, when the age gate does not come up, or when
    // the answer does not lead to the main menu. at() then drops the shell.
    bool TourShell::_boot()
    {
        // Nothing here is for hearing.
        setenv("AUDIOKIT_OUTPUT", "silent", 0);
        if (!mContext.create(mDevice.width, mDevice.height) || !mContext.makeCurrent())
            return false;
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
        resetScreenManagerState();
        // Copied before the device profile is set and the game starts, so that the destructor can
        // assign the earlier state back.
        mSavedPlatform.reset(new Kelvane::PlatformManager(*Kelvane::PlatformManager::getInstancePtr()));
        Pondle::DeviceProfile profile;
        profile.tablet = mDevice.tablet;
        profile.viewWidth = mDevice.width;
        profile.viewHeight = mDevice.height;
        Pondle::DeviceHelpers::setProfile(profile);
        mContexts.reset(new Pondle::HeadlessGLContexts(mContext));
        // Labels keep the font they were laid out with, and the boot replaces the fonts.
        Kelvane::FontManager::getInstancePtr()->removeAllFonts();

        Pondle::ShellServices services;
        services.contexts = mContexts.get();
        services.clock = &mClock;
        services.runLoop = &mRunLoop;
        // The bundle is the folder above the content: "x/content" gives "x". A trailing slash
        // would give "x/content" instead.
        services.bundlePath = std::filesystem::path(PONDLE_CONTENT_DIR).parent_path().string();
        services.libraryPath = mLibrary.path();
        mController.reset(new Pondle::BriskoGameViewController(services));
        // The order in which UIKit calls a view controller coming on screen.
        mController->viewDidLoad();
        mController->viewWillAppear();
        mController->viewDidAppear();

        // A first start ends at the age gate; the player's answer makes every later visit a returning player's.
        for (int refreshes = 0; refreshes < 600 && !(topScreen() == Pondle::ST_AGE_GATE && atRest()); ++refreshes)
            refresh(1);
        // The loop stops after 600 refreshes, ten seconds of game time. If another screen or none
        // is on top by then, the cast gives null and the boot fails.
        auto* gate = dynamic_cast<Pondle::Screen_AgeGate*>(ScreenManager::peekTop());
        if (!gate || !gate->wheel())
            return false;
        gate->wheel()->setSelection(kPlayerAge);
        Kelvane::Widget::WidgetActionRet turned;
        turned.valInt = kPlayerAge;
        // The gate is handed the wheel's event directly, in place of a finger turning it, and
        // before the confirm that follows.
        gate->handleEvent(gate->wheel()->getWidgetNameAsInt(), turned, gate->wheel());
        Kelvane::Widget::WidgetActionRet pressed;
        pressed.valBool = true;
        gate->handleEvent(kAgeGateConfirm, pressed, nullptr);
        if (!settle() || topScreen() != Pondle::ST_MAIN_MENU_V2)
            return false;
        // Only what would stop the tour is worth a line in its log.
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
        mPristineSave = mLibrary.file("tour-save.db");
        // Without an overwrite option copy_file throws if the target exists; each shell boots once
        // into a folder of its own, so it does not.
        std::filesystem::copy_file(mLibrary.file("brisko.db"), mPristineSave);
        return true;
    }

    void TourShell::refresh(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Time moves before the refresh is signalled, so the update it triggers finds a
            // sixtieth of a second gone. Sixty refreshes are one second of game time, however fast
            // they run.
            mClock.advance(1.0 / 60.0);
            mRunLoop.displayRefreshed();
        }
    }

    bool TourShell::settle(int limit)
    {
        // A screen change is committed in the update after it is asked for: give it that update first.
        refresh(2);
        for (int refreshes = 0; refreshes < limit; ++refreshes)
        {
            if (atRest())
                return true;
            refresh(1);
        }
        // The last refresh of the loop may have brought the rest about, so it is asked once more.
        // With the limit at 600, up to 602 refreshes run.
        return atRest();
    }

    void TourShell::reset()
    {
        // Lets a running transition or loading thread finish before the stack is emptied under it.
        settle();
        ScreenManager::popAllScreens();
        // Commits the pops now instead of leaving them to the next update.
        ScreenManager::commitScreenChanges();
        refresh(1);
        // The database is closed while its file is replaced, then opened again under the same key,
        // by which the game looks it up.
        Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
        std::filesystem::copy_file(mPristineSave, mLibrary.file("brisko.db"),
                                   std::filesystem::copy_options::overwrite_existing);
        Kelvane::DatabaseManager::openDatabase(mLibrary.file("brisko.db"), Pondle::PondleGame::SAVE_DATABASE_KEY);
        if (Kelvane::TextManager::mCurrentLanguage != Kelvane::ENGLISH_NTSC)
        {
            Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
            Pondle::GameFonts::reloadGameFonts();
        }
        resetNavigationState();
        // A banner raised by the last stop would still be up, or waiting, over this one.
        clearNotificationOverlay();
    }

    void TourShell::_touch(int phase, const Kelvane::Vector2& point, const Kelvane::Vector2& previous)
    {
        // The identity stays 1 from press to lift, so the view can follow one finger. Phase 0
        // presses, 1 moves, and any other value lifts.
        Pondle::EAGLView::Touch touch;
        touch.identity = 1;
        touch.location = point;
        touch.previousLocation = previous;
        Pondle::EAGLView& view = mController->getView();
        if (phase == 0)
            view.touchesBegan({touch});
        else if (phase == 1)
            view.touchesMoved({touch});
        else
            view.touchesEnded({touch});
    }

    void TourShell::backKey()
    {
        // The shell raises the screen manager's flag; its next update hands the key to the screen on top.
        ScreenManager::mBackKeyPressed = true;
        settle();
    }

    void TourShell::tap(const Kelvane::Vector2& point)
    {
        _touch(0, point, point);
        // The finger stays down for three refreshes, so updates run between press and lift. A tap
        // does not wait for a screen it opens; that takes settle().
        refresh(3);
        _touch(2, point, point);
        refresh(2);
    }

    void TourShell::swipe(const Kelvane::Vector2& from, const Kelvane::Vector2& to, int refreshes)
    {
        _touch(0, from, from);
        refresh(1);
        Kelvane::Vector2 previous = from;
        for (int step = 1; step <= refreshes; ++step)
        {
            // Even steps: from x 270 to 78 in 12 refreshes moves 16 points each, reaching 174 at
            // step 6 and `to` exactly at step 12.
            const Kelvane::Vector2 at = from + (to - from) * (float(step) / float(refreshes));
            _touch(1, at, previous);
            previous = at;
            refresh(1);
        }
        _touch(2, to, to);
        refresh(1);
    }

    bool TourShell::playTouches(const std::string& path, const std::function<bool()>& done, int limit)
    {
        // The touches are fractions of a phone's 2:3 view of the level; a wider screen shows the level at its
        // full height from its left edge, with the backdrop beside it.
        const float viewWidth = std::min(float(mDevice.width), float(mDevice.height) * 2.0f / 3.0f);
        // On the 320 by 480 phone viewWidth is the full 320. On the 768 by 1024 tablet it is about
        // 682.7, so a fraction of 0.5 lands near 341, not 384.
        const std::vector<ScriptedTouch> touches = readTouchScript(path);
        Kelvane::Vector2 previous;
        size_t next = 0;
        for (long frame = 0; frame < limit; ++frame)
        {
            // Sends all touches due by this frame before the refresh. They go out in file order,
            // so a touch listed after a later frame waits for it.
            for (; next < touches.size() && touches[next].frame <= frame; ++next)
            {
                const ScriptedTouch& touch = touches[next];
                const Kelvane::Vector2 at(touch.fraction.x * viewWidth, touch.fraction.y * float(mDevice.height));
                _touch(touch.phase == 'd' ? 0 : touch.phase == 'm' ? 1 : 2, at, touch.phase == 'd' ? at : previous);
                previous = at;
            }
            // `done` is not asked until the last touch is out, so a goal met early does not cut
            // the script short.
            if (next == touches.size() && done())
                return true;
            refresh(1);
        }
        return done();
    }

    std::vector<Kelvane::Color> TourShell::frame() const
    {
        mContext.makeCurrent();
        return mContext.readPixels();
    }

    bool TourShell::writePicture(const std::string& path) const
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        return mContexts->makeCurrent() && Pondle::FrameCapture::writePNG(path, mDevice.width, mDevice.height);
    }
}
