/*
 * Measures the frame rate during a short run and lowers the graphics level until the rate is good
 * enough, then saves the outcome and starts the first pack. enter() applies the starting level and
 * loads the layout, and update() measures only once that layout is built and the screen is on top.
 * After a warm-up, frames are gathered in windows of WINDOW_TIME, and _judgeWindow() ends each one
 * by accepting the level, giving up or trying a lower level. The two longest frames outlive a
 * window, while time and frame count start again.
 */
#include <Pondle/Screens/Screen_PerformanceTest.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Screens/LayeredDrawing.h>
#include <Pondle/Screens/NotificationSingleton.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_DebugInfoOverlay.h>
#include <Pondle/Screens/VoiceController.h>

namespace Pondle
{
    const char* const Screen_PerformanceTest::LAYOUT = "/Pondle/Data/SN_PerformanceTest.xml";
    const char* const Screen_PerformanceTest::FIRST_PACK = "LP_VARORE";

    namespace
    {
        const char* const kLog = "PerformanceTest";
        const int kBestMemoryClass = 512;
        const int kMediumMemoryClass = 128;
        const int kLowMemoryClass = 64;
        const float kMusicVolume = 0.5f;

        // Null when the id is unknown or the widget is of another type, so each use is guarded by
        // an if.
        template <typename WidgetType>
        WidgetType* widgetOf(Kelvane::WidgetManager* manager, int id)
        {
            return dynamic_cast<WidgetType*>(manager->getWidget(id));
        }
    }

    int Screen_PerformanceTest::memoryClassFor(int level)
    {
        // Any level from 3 upwards gets the best class. Below that, medium gets 128 and whatever
        // is left gets 64.
        if (level >= 3)
            return kBestMemoryClass;
        return level == LEVEL_MEDIUM ? kMediumMemoryClass : kLowMemoryClass;
    }

    // Frame rate without the two longest frames, so that a single hitch does not fail a level.
    // With 60 frames in 1.2 seconds, two of them taking 0.1 each, it gives 58 / 1.0 = 58, where
    // the plain average would be 50. The measured time must be above zero, which holds for a
    // window that has run its full length.
    float Screen_PerformanceTest::trimmedRate(float measuredTime, int frameCount, float longest, float secondLongest)
    {
        // The longest frames are kept from earlier windows too, so they may not fit in this one: such a window
        // is judged by its plain average rather than by a rate of nothing or below nothing.
        const float trimmedTime = measuredTime - longest - secondLongest;
        if (frameCount <= 2 || trimmedTime <= 0.0f)
            return static_cast<float>(frameCount) / measuredTime;
        return static_cast<float>(frameCount - 2) / trimmedTime;
    }

    Screen_PerformanceTest::Screen_PerformanceTest()
        : RWScreen(ST_PERFORMANCE_TEST), mMeasuredTime(0.0f), mFrameCount(0), mGraphicsLevel(LEVEL_BEST),
          mWarmUpDone(false), mFinished(false), mWidgetsLoaded(false), mHeadedToGame(false), mLongestFrame(0.0f),
          mSecondLongestFrame(0.0f)
    {
    }

    Screen_PerformanceTest::~Screen_PerformanceTest() = default;

    bool Screen_PerformanceTest::_renderToTextureSupported() const
    {
        return Kelvane::GraphicsGL::getExtensions().renderToTexture;
    }

    void Screen_PerformanceTest::enter()
    {
        // Without render-to-texture support the higher levels are not tried, and measuring starts
        // at the low one.
        if (!_renderToTextureSupported())
            mGraphicsLevel = LEVEL_LOW;
        // The memory class is set first, so that the game screen's graphics context is rebuilt
        // under the new class and not the old one.
        _applyMemoryClass(memoryClassFor(mGraphicsLevel));
        reconfigureAppForRevisedGraphicSettings(false, 1.0f);
        _loadLayout();
    }

    void Screen_PerformanceTest::exit()
    {
        _shushAudio();
    }

    void Screen_PerformanceTest::_shushAudio()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        // Bonus and secret levels keep their own music playing into the game.
        if (sound->isMusicPlaying() && !GameSettings::currentLevelIsBonus && !GameSettings::currentLevelIsSecret)
            sound->stopMusic();
        // Voices are stopped in every case, whereas the music is kept for bonus and secret levels.
        VoiceController::getInstancePtr()->stopVoices();
        if (GameSettings::musicOn)
            sound->setMusicVolume(kMusicVolume);
    }

    void Screen_PerformanceTest::recreateGraphicsContext()
    {
    }

    void Screen_PerformanceTest::beingStacked()
    {
    }

    void Screen_PerformanceTest::regainedTop()
    {
    }

    void Screen_PerformanceTest::loadPropertyList(const Kelvane::PropertyList&)
    {
    }

    void Screen_PerformanceTest::backKeyPressed()
    {
        if (!mLeaving)
            mLeaving = true;
    }

    void Screen_PerformanceTest::_loadLayout()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            LAYOUT, mWidgetManager, Kelvane::CreateMemberCallbackPtr(*this, &Screen_PerformanceTest::_finishedLoadingWidgets));
    }

    void Screen_PerformanceTest::_finishedLoadingWidgets(void* result)
    {
        // Measuring waits for this flag, so the time spent loading the layout does not count
        // against the frame rate.
        if (result && *static_cast<int*>(result) == Kelvane::WidgetHelper::LR_Built)
            mWidgetsLoaded = true;
    }

    void Screen_PerformanceTest::update(float dt, bool isTop)
    {
        // Time spent under another screen is not measured either.
        if (!mWidgetsLoaded || !isTop)
            return;
        mWidgetManager->update(dt);
        // The widgets still update after the verdict, but no more frames are counted.
        if (mFinished)
            return;
        mMeasuredTime += dt;
        ++mFrameCount;
        if (!mWarmUpDone)
        {
            if (mMeasuredTime < WARM_UP_TIME)
                return;
            // The frame that ends the warm-up is the first one measured.
            mWarmUpDone = true;
            mMeasuredTime = 0.0f;
            mFrameCount = 0;
        }
        // The frame that ends the warm-up comes here with time and count at zero, so its length
        // enters only the record of the longest frames.
        _noteFrame(dt);
        _showProgress();
        if (mMeasuredTime >= WINDOW_TIME)
            _judgeWindow();
    }

    // Keeps the two longest frames in order. Frames of 20, 50 and 30 ms leave 50 and 30: the 50
    // pushes the 20 into second place, and the 30 then replaces it. A second frame of 50 would
    // take second place, so equal lengths are both kept.
    void Screen_PerformanceTest::_noteFrame(float dt)
    {
        // Kept across windows: a hitch is left out of every window's rate that follows it.
        if (dt <= mSecondLongestFrame)
            return;
        if (dt <= mLongestFrame)
        {
            mSecondLongestFrame = dt;
            return;
        }
        mSecondLongestFrame = mLongestFrame;
        mLongestFrame = dt;
    }

    void Screen_PerformanceTest::_showProgress()
    {
        if (auto* bar = widgetOf<Kelvane::Widget_ProgressBar>(mWidgetManager, PROGRESS_BAR))
            bar->updateValue(mMeasuredTime / WINDOW_TIME);
        // The time is still zero on the frame that ends the warm-up, hence the test before
        // dividing.
        const float average = mMeasuredTime > 0.0f ? static_cast<float>(mFrameCount) / mMeasuredTime : 0.0f;
        if (auto* label = widgetOf<Kelvane::Widget_Label>(mWidgetManager, LABEL_FRAME_RATE))
            label->setText(Kelvane::StringHelper::intToStr(static_cast<int>(average)));
        // Only provisional, from the plain average; an accepted window sets it again from the
        // trimmed rate.
        GameSettings::TargetFramerate = average > HIGH_TARGET_DISPLAY_RATE ? 1 : 0;
    }

    // Ends a window in one of three ways: a good rate saves the level and starts the game, a poor
    // one below medium saves LEVEL_NONE and starts the game all the same, and any other poor rate
    // tries a lower level. The player therefore reaches the game even on the slowest device.
    void Screen_PerformanceTest::_judgeWindow()
    {
        const float fps = trimmedRate(mMeasuredTime, mFrameCount, mLongestFrame, mSecondLongestFrame);
        Kelvane::Logger::printf(kLog, Kelvane::Logger::FATAL,
                                "Avg framerate: [%f] Highest Frame: [%f] Second Highest Frame: [%f] \n", fps,
                                mLongestFrame, mSecondLongestFrame);
        if (fps > ACCEPTED_RATE)
        {
            GameSettings::TargetFramerate = fps > HIGH_TARGET_RATE ? 1 : 0;
            SaveKeys::setSetting(PondleConstants::SN_Graphics, mGraphicsLevel);
            SaveKeys::setSetting(PondleConstants::SN_TargetFramerate, GameSettings::TargetFramerate);
            headToMainGame();
        }
        else if (mGraphicsLevel < LEVEL_MEDIUM)
        {
            SaveKeys::setSetting(PondleConstants::SN_Graphics, LEVEL_NONE);
            headToMainGame();
        }
        else
            _lowerGraphicsLevel();
    }

    // Levels above medium drop straight to medium, and medium drops by one. _judgeWindow() does
    // not call this below medium, so the level cannot keep sinking.
    void Screen_PerformanceTest::_lowerGraphicsLevel()
    {
        mGraphicsLevel = mGraphicsLevel > LEVEL_MEDIUM ? LEVEL_MEDIUM : mGraphicsLevel - 1;
        _applyMemoryClass(memoryClassFor(mGraphicsLevel));
        reconfigureAppForRevisedGraphicSettings(false, 1.0f);
        // The next window starts at once; the warm-up is not repeated.
        mMeasuredTime = 0.0f;
        mFrameCount = 0;
        if (auto* label = widgetOf<Kelvane::Widget_Label>(mWidgetManager, LABEL_STATUS))
            label->setText(Kelvane::TextManager::getString(mGraphicsLevel == LEVEL_MEDIUM ? "FRAMERATE_CHECK_1"
                                                                                          : "FRAMERATE_CHECK_2"));
    }

    void Screen_PerformanceTest::_applyMemoryClass(int memoryClass)
    {
        // The other constants stay as the boot found them; the memory class is the graphics class bit.
        Kelvane::PlatformManager* platform = Kelvane::PlatformManager::getInstancePtr();
        platform->mIsIPodTouch = false;
        platform->setDeviceClasses(platform->mPixelDensity, platform->mDeviceType, platform->mProcessorClass,
                                   memoryClass);
    }

    void Screen_PerformanceTest::reconfigureAppForRevisedGraphicSettings(bool announce, float percent)
    {
        // Both calls in this class pass false, so the test keeps its own widgets and progress
        // while it changes levels. Passing true also tells the other screens and rebuilds this
        // screen's widgets.
        if (announce)
        {
            broadcastMessage(MID_NotifyGraphicSettingsChanged, "percent", Kelvane::Property(percent));
            NotificationSingleton::getInstancePtr()->reloadWidgets();
            if (auto* overlay = dynamic_cast<Screen_DebugInfoOverlay*>(Kelvane::ScreenManager::mDebugInfoOverlay))
                overlay->reloadWidgets();
            // The manager's screen box is fixed when it is made: a fresh one takes the new screen size.
            mWidgetsLoaded = false;
            // With mWidgetsLoaded cleared, update() stays idle until the new layout is built. The
            // widgets are destroyed before the manager that holds them, and any pointer to the old
            // manager is invalid from here on.
            mWidgetManager->clearAndDestroyAllWidgets();
            delete mWidgetManager;
            mWidgetManager = new Kelvane::WidgetManager(this, Kelvane::ScreenCoord::sScreenSize);
            _loadLayout();
        }
        // The game screen may not exist yet, in which case there is no context to rebuild.
        if (Kelvane::GameScreen* game = Kelvane::ScreenManager::getScreenWithName(ST_GAME))
            game->recreateGraphicsContext();
    }

    void Screen_PerformanceTest::headToMainGame()
    {
        // Makes sure that the pack is started only once, however often this is called.
        if (mHeadedToGame)
            return;
        mHeadedToGame = true;
        bool showedLevelSelect = false;
        GameSettings::goPlayPack(FIRST_PACK, 0, showedLevelSelect);
        // Stops update() from measuring further while the screen change is under way.
        mFinished = true;
    }

    void Screen_PerformanceTest::draw(int layer)
    {
        if (layer == 0)
            return;
        _startScreenPass();
        drawMultipliedLayers(mSpriteBatch, *mWidgetManager);
    }
}
