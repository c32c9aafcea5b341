/*
 * Shows a widget layout for a counted number of updates and, at the last counted one, releases
 * sound and the shared atlases if the properties asked for it. loadPropertyList starts the count,
 * update advances it, and draw reads the same count to know when to stop. The unload ends with a
 * broadcast, so a listener hears of it only after the resources are gone.
 */
#include <Pondle/Screens/Screen_GameTransition.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/NotificationSingleton.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/VoiceController.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Brisko_Screen_GameTransition";
        const char* const kSharedAtlases[] = {"/Pondle/Textures/objects.imagelist", "/Pondle/Textures/particles.imagelist",
                                              "/Pondle/Textures/stars.imagelist"};
    }

    Screen_GameTransition::Screen_GameTransition()
        : RWScreen(ST_GAME_TRANSITION_SCREEN), Kelvane::MessageReceiver(Kelvane::MC_Game)
    {
    }

    void Screen_GameTransition::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        mFrameCount = 0;
        const Kelvane::Property* unload = properties.getValueForKey("UnloadCharacters");
        // Only the value 1 asks for the unload; a missing key or another number just shows the
        // screen.
        mUnloadCharacters = unload && unload->asInt() == 1;
    }

    void Screen_GameTransition::enter()
    {
        NotificationSingleton::getInstancePtr()->clearNotifications();
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "[Brisko_Screen_GameTransition] enter\n");
        Kelvane::WidgetHelper::loadWidgetsXML("/Pondle/Data/SN_GameTransition.xml", mWidgetManager,
                                              Kelvane::SharedPtr<Kelvane::Callback>());
    }

    void Screen_GameTransition::exit()
    {
    }

    void Screen_GameTransition::update(float dt, bool)
    {
        // The count stands still while a screen transition runs, so the unload cannot cut into it.
        if (Kelvane::ScreenManager::isTransitioning())
            return;
        VoiceController::getInstancePtr()->cleanupSounds();
        mWidgetManager->update(dt);
        if (mFrameCount > UNLOAD_FRAME)
            return;
        if (mFrameCount == UNLOAD_FRAME && mUnloadCharacters)
            _unload();
        // The step past UNLOAD_FRAME ends the counting and makes draw return early, so no widget
        // is drawn after the atlases are gone.
        ++mFrameCount;
    }

    void Screen_GameTransition::_unload()
    {
        // Cleared first, so the teardown cannot run twice for one request.
        mUnloadCharacters = false;
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "[Brisko_Screen_GameTransition] Unloading Brisko.\n");
        Kelvane::SoundManager::teardown();
        for (const char* atlas : kSharedAtlases)
            Kelvane::TextureManager::getManager()->unloadTextureAtlas(atlas);
        broadcastMessage(MID_NotifyGameTransitionDone);
    }

    void Screen_GameTransition::draw(int layer)
    {
        if (layer == 0 || mFrameCount > UNLOAD_FRAME)
            return;
        _drawWidgets();
    }
}
