/*
 * Shows free memory, used memory and frame rate as three text labels drawn over the game. Entering
 * the screen starts a layout load, whose callback looks the labels up; until then the pointers are
 * null and refreshes skip them. The update method sums frame times and, past a fixed interval, has
 * the labels filled from the game object. The static text builders turn raw figures into display
 * strings and touch no screen state.
 */
#include <Pondle/Screens/Screen_DebugInfoOverlay.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenTypes.h>

using Kelvane::Property;
using Kelvane::PropertyList;

namespace Pondle
{
    const char* const Screen_DebugInfoOverlay::LAYOUT = "/Pondle/Data/SN_DebugInfoOverlay.xml";

    namespace
    {
        const float kBytesToMebibytes = 1.0f / (1024.0f * 1024.0f);

        // Each pattern has one placeholder, and the key must match the letter after its percent
        // sign: "m" for "%m", "d" for "%d".
        std::string format(const char* pattern, const char* key, const Property& value)
        {
            PropertyList values;
            values.setValueForKey(key, value);
            return Kelvane::StringHelper::formatString(pattern, values);
        }
    }

    std::string Screen_DebugInfoOverlay::freeMemoryText(unsigned int freeBytes)
    {
        // The count becomes a float before scaling, so fractions of a mebibyte survive: 1572864
        // bytes gives 1.5.
        return format("Free: %m", "m", Property(static_cast<float>(freeBytes) * kBytesToMebibytes));
    }

    std::string Screen_DebugInfoOverlay::usedMemoryText(unsigned int usedBytes)
    {
        return format("Used: %m", "m", Property(static_cast<float>(usedBytes) * kBytesToMebibytes));
    }

    std::string Screen_DebugInfoOverlay::frameRateText(unsigned int framesPerSecond)
    {
        return format("FPS: %d", "d", Property(static_cast<int>(framesPerSecond)));
    }

    Screen_DebugInfoOverlay::Screen_DebugInfoOverlay()
        : RWScreen(ST_DEBUG_INFO_OVERLAY), Kelvane::MessageReceiver(Kelvane::MC_Game), mFreeMemoryLabel(nullptr),
          mUsedMemoryLabel(nullptr), mFrameRateLabel(nullptr), mRefreshTimer(100.0f)
    {
    }

    Screen_DebugInfoOverlay::~Screen_DebugInfoOverlay() = default;

    void Screen_DebugInfoOverlay::enter()
    {
        _loadLayout();
    }

    void Screen_DebugInfoOverlay::exit()
    {
    }

    void Screen_DebugInfoOverlay::_loadLayout()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            LAYOUT, mWidgetManager, Kelvane::CreateMemberCallbackPtr(*this, &Screen_DebugInfoOverlay::_finishedLoadingWidgets));
    }

    void Screen_DebugInfoOverlay::_finishedLoadingWidgets(void*)
    {
        // The cast gives null when the widget is of another type, and _refreshLabels then leaves
        // that figure out.
        mFreeMemoryLabel = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(LABEL_FREE_MEMORY));
        mUsedMemoryLabel = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(LABEL_USED_MEMORY));
        mFrameRateLabel = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(LABEL_FRAME_RATE));
    }

    void Screen_DebugInfoOverlay::reloadWidgets()
    {
        // The manager's screen box is fixed when it is made: a fresh one takes the new screen size.
        mFreeMemoryLabel = mUsedMemoryLabel = mFrameRateLabel = nullptr;
        // The label pointers are cleared first because the widgets they point to are destroyed
        // here. The new manager must exist before _loadLayout, which loads into it.
        mWidgetManager->clearAndDestroyAllWidgets();
        delete mWidgetManager;
        mWidgetManager = new Kelvane::WidgetManager(this, Kelvane::ScreenCoord::sScreenSize);
        _loadLayout();
    }

    void Screen_DebugInfoOverlay::update(float dt, bool)
    {
        mRefreshTimer += dt;
        // The test is strict, so a sum equal to the interval waits one more frame.
        if (mRefreshTimer > REFRESH_INTERVAL)
        {
            // The excess is dropped: the refresh follows the frame rate's granularity.
            mRefreshTimer = 0.0f;
            _refreshLabels();
        }
        mWidgetManager->update(dt);
    }

    void Screen_DebugInfoOverlay::_refreshLabels()
    {
        PondleGame* game = PondleGame::getInstance();
        // Without a game object there are no figures to read, and the labels keep their last text.
        if (!game)
            return;
        // The figures are read only for labels that exist: the memory ones cost a read of /proc each.
        if (mFreeMemoryLabel)
            mFreeMemoryLabel->setText(freeMemoryText(game->getFreeMemory()));
        if (mUsedMemoryLabel)
            mUsedMemoryLabel->setText(usedMemoryText(game->getMemoryUsedByGame()));
        if (mFrameRateLabel)
            mFrameRateLabel->setText(frameRateText(game->getFPS()));
    }

    void Screen_DebugInfoOverlay::draw(int layer)
    {
        // Layer 0 gets nothing from this screen; any other layer draws the widgets.
        if (layer != 0)
            _drawWidgets();
    }

    bool Screen_DebugInfoOverlay::messageRx(const Kelvane::Message&)
    {
        // Incoming messages are neither used nor reported as handled.
        return false;
    }
}
