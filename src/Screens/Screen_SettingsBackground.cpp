/*
 * Shows the backdrop of the settings screens from its own layout file and draws it in multiplied
 * layers.
 */
#include <Pondle/Screens/Screen_SettingsBackground.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Screens/LayeredDrawing.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    const char* const Screen_SettingsBackground::LAYOUT_PATH = "/Pondle/Data/SN_SettingsBackground.xml";

    Screen_SettingsBackground::Screen_SettingsBackground()
        : RWScreen(ST_SETTINGS_BACKGROUND), Kelvane::MessageReceiver(Kelvane::MC_Game)
    {
    }

    void Screen_SettingsBackground::enter()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        // Hub music that is already playing is left alone, so arriving from a screen that has it
        // does not restart the track.
        if (!sound->isHubMusicPlaying())
            sound->playMusicFromGroup(0, false);
        // The callback is empty because no step here depends on the widgets being loaded.
        Kelvane::WidgetHelper::loadWidgetsXML(LAYOUT_PATH, mWidgetManager, Kelvane::SharedPtr<Kelvane::Callback>());
    }

    void Screen_SettingsBackground::update(float dt, bool)
    {
        mWidgetManager->update(dt);
    }

    void Screen_SettingsBackground::draw(int layer)
    {
        if (layer == 0)
            return;
        _startScreenPass();
        drawMultipliedLayers(mSpriteBatch, *mWidgetManager);
    }

    void Screen_SettingsBackground::backKeyPressed()
    {
        // Only sets the flag; no screen change is started from here.
        mLeaving = true;
    }
}
