/*
 * Runs a menu whose widgets come from an XML layout: entering loads them, updating and drawing
 * pass straight through to them, and a button event leaves for the level editor's selection or the
 * settings by way of ScreenSettings. The widgets report nothing back after loading, because the
 * callback passed along is empty.
 */
#include <Pondle/Screens/Screen_DropboxMainMenu.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    const char* const Screen_DropboxMainMenu::LAYOUT = "/Pondle/Data/SN_DropboxMainMenu.xml";

    Screen_DropboxMainMenu::Screen_DropboxMainMenu()
        : RWScreen(ST_DROPBOX_MAIN_MENU), Kelvane::MessageReceiver(Kelvane::MC_Game)
    {
    }

    Screen_DropboxMainMenu::~Screen_DropboxMainMenu() = default;

    void Screen_DropboxMainMenu::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        // The key's presence alone triggers the reload; its value is not read.
        if (properties.keyExists("ReloadFonts"))
            GameFonts::reloadGameFonts();
    }

    void Screen_DropboxMainMenu::enter()
    {
        // The menu needs nothing of its widgets once they are built.
        Kelvane::WidgetHelper::loadWidgetsXML(LAYOUT, mWidgetManager, Kelvane::SharedPtr<Kelvane::Callback>());
    }

    void Screen_DropboxMainMenu::exit()
    {
    }

    void Screen_DropboxMainMenu::update(float dt, bool)
    {
        // The unnamed flag is ignored, so the widgets advance whatever it says.
        mWidgetManager->update(dt);
    }

    void Screen_DropboxMainMenu::draw(int layer)
    {
        if (layer != 0)
            _drawWidgets();
    }

    void Screen_DropboxMainMenu::backKeyPressed()
    {
        if (!mLeaving)
            mLeaving = true;
    }

    void Screen_DropboxMainMenu::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        if (widgetId == BUTTON_LEVEL_EDITOR)
        {
            // Set before the call, so whatever the call runs already sees -1 instead of the last
            // level's index.
            GameSettings::currentLevelIndex = -1;
            ScreenSettings::goEditorLevelSelect(Kelvane::PropertyList());
        }
        else if (widgetId == BUTTON_SETTINGS)
            ScreenSettings::goSettings(true, Kelvane::PropertyList());
    }

    bool Screen_DropboxMainMenu::messageRx(const Kelvane::Message&)
    {
        return false;
    }
}
