#include <Pondle/Screens/Screen_LoadingOverlay.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GUI/WidgetHelper.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    Screen_LoadingOverlay::Screen_LoadingOverlay()
        : RWScreen(ST_LOADING_OVERLAY), Kelvane::MessageReceiver(Kelvane::MC_Game)
    {
    }

    void Screen_LoadingOverlay::enter()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            "/Pondle/Data/SN_LoadingOverlay.xml", mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_LoadingOverlay::_finishedLoadingWidgets));
    }

    void Screen_LoadingOverlay::_finishedLoadingWidgets(void* result)
    {
        const int loaded = result ? *static_cast<int*>(result) : 0;
        if (loaded != Kelvane::WidgetHelper::LR_Built)
            Kelvane::Logger::printf("Screen_LoadingOverlay", Kelvane::Logger::ERROR,
                                    "loading overlay layout not built (%d); the overlay shows nothing\n", loaded);
        // The animated character needs the toolkit's animation widget; the layout's placeholder shows meanwhile.
        mReady = true;
    }

    void Screen_LoadingOverlay::exit()
    {
    }

    void Screen_LoadingOverlay::update(float dt, bool)
    {
        mWidgetManager->update(dt);
    }

    void Screen_LoadingOverlay::draw(int layer)
    {
        if (layer == 0 || !mReady)
            return;
        _drawWidgets();
    }
}
