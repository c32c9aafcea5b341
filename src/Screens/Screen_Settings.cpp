/*
 * Runs the main settings screen as a set of layout-defined widgets whose state is filled in two
 * stages. When the layout has loaded, a callback sets what is known locally and then broadcasts
 * requests; the answers come back through messageRx and adjust the cloud toggle and the posting
 * and logout buttons. Presses reach handleEvent, which stores the new value in GameSettings or
 * moves to another screen, and passes ids it does not know to AudioSwitches. All of this works
 * through mWidgetManager, so the widgets must be loaded before a request goes out whose answer
 * touches them.
 */
#include <Pondle/Screens/Screen_Settings.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/AudioSwitches.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    const char* const Screen_Settings::LAYOUT_PATH = "/Pondle/Data/SN_Settings.xml";

    namespace
    {
        // Each value is looked up in the widget manager after the layout has loaded, so it has to
        // match the id used in the layout file.
        enum SettingsWidget
        {
            BACK_BUTTON = 100,
            CLOUD_TOGGLE = 112,
            LANGUAGES_BUTTON = 120,
            RESET_BUTTON = 121,
            CREDITS_BUTTON = 122,
            POSTING_ON_BUTTON = 124,
            POSTING_OFF_BUTTON = 125,
            LOGOUT_BUTTON = 126,
            CLEAR_CLOUD_BUTTON = 127,
            CLOUD_CAPTION = 312
        };

        const int kHubSettingsTheme = 7;
        // The font draws this character (U+2708) as the languages icon.
        const char* const kLanguagesIcon = "\xE2\x9C\x88 ";

        void sendSettingsChange(const std::string& type)
        {
            AnalyticsEvents::send(AnalyticsEvents::gameAction("settings", "change", type));
        }
    }

    Screen_Settings::Screen_Settings() : RWScreen(ST_SETTINGS), Kelvane::MessageReceiver(Kelvane::MC_Game)
    {
    }

    void Screen_Settings::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        // Only the presence of the key counts; its value is not read.
        if (properties.keyExists("ReloadFonts"))
            GameFonts::reloadGameFonts();
    }

    void Screen_Settings::enter()
    {
        AnalyticsEvents::send(AnalyticsEvents::pageView("screen_settings"));
        _buildUI();
        Kelvane::SoundManager::getInstancePtr()->switchThemeMusicTo(kHubSettingsTheme);
    }

    void Screen_Settings::exit()
    {
        // Judged by the setting as it stands on leaving, so flipping the toggle several times in
        // one visit still gives a single fetch request here, or none if it ends up off.
        if (GameSettings::getCloudSyncSetting())
            broadcastMessage(MID_RequestCloudFetch);
    }

    void Screen_Settings::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            LAYOUT_PATH, mWidgetManager, Kelvane::CreateMemberCallbackPtr(*this, &Screen_Settings::_finishedLoadingWidgets));
    }

    void Screen_Settings::_finishedLoadingWidgets(void* result)
    {
        // Sent ahead of the load check, so this request goes out even when the layout could not be
        // built.
        broadcastMessage(MID_RequestAccountLoginState);
        // The result points to an int load code. With a null pointer or any code other than
        // LR_Built, the steps below are skipped because there are no widgets to rely on.
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        AudioSwitches::showStates(mWidgetManager, AudioSwitches::SETTINGS_SCREEN);
        // The cloud switch keeps its layout state unless the platform says the cloud is there; its caption must
        // match that state, not the layout's text.
        AudioSwitches::updateCaption(mWidgetManager, CLOUD_TOGGLE, CLOUD_CAPTION);
        // The cast gives null both for an absent widget and for one of another type, so this one
        // test covers both.
        if (auto* languages = dynamic_cast<Kelvane::Widget_PushButton*>(mWidgetManager->getWidget(LANGUAGES_BUTTON)))
        {
            languages->mText = kLanguagesIcon + Kelvane::TextManager::getString("LANGUAGES");
            languages->_resizeFont();
        }
        // Asked for only now because the answer is applied to the cloud toggle, which has to exist
        // by then.
        broadcastMessage(MID_RequestCloudAvailable);
        // German captions need wider posting buttons.
        if (Kelvane::TextManager::mCurrentLanguage == 2)
            for (int id : {POSTING_ON_BUTTON, POSTING_OFF_BUTTON})
                if (Kelvane::Widget* button = mWidgetManager->getWidget(id))
                    button->setLocalScale2D(Kelvane::Vector2(1.35f, 1.0f));
        // Comes after the languages text and the posting button widths are final, since both can
        // affect the text scale a button needs.
        ScreenSettings::setTextToSmallestScale(mWidgetManager, 0, mWidgetManager->mHighestId, Kelvane::WT_PUSH_BUTTON);
        broadcastMessage(MID_RequestFacebookLoggedIn);
        _setVisible(CLEAR_CLOUD_BUTTON, false);
    }

    // Returns true for both notifications it knows, even when the cloud is unavailable or the
    // toggle is absent, and false for everything else.
    bool Screen_Settings::messageRx(const Kelvane::Message& message)
    {
        if (message.mID == MID_NotifyFacebookLoggedIn)
        {
            _showPostingButtons(message.mProperties.getValueForKey("isLoggedIn")->asInt() == 1);
            return true;
        }
        if (message.mID == MID_NotifyCloudAvailable)
        {
            auto* cloud = dynamic_cast<Kelvane::Widget_Toggle*>(mWidgetManager->getWidget(CLOUD_TOGGLE));
            if (cloud && message.mProperties.getValueForKey("iCloudAvailable")->asInt() == 1)
            {
                cloud->mOn = GameSettings::getCloudSyncSetting();
                // mOn was assigned directly, so the caption set at load time may no longer agree
                // with it.
                AudioSwitches::updateCaption(mWidgetManager, CLOUD_TOGGLE, CLOUD_CAPTION);
            }
            return true;
        }
        return false;
    }

    void Screen_Settings::_showPostingButtons(bool loggedIn)
    {
        // The stored value is 1 for posting on, 0 for off and negative for no choice. Logged in
        // with 1 shows logout and the "on" button, with 0 logout and the "off" button, with -1
        // logout alone. Logged out hides all three.
        const int posting = loggedIn ? GameSettings::getAllowFacebookPublishing() : -1;
        _setVisible(LOGOUT_BUTTON, loggedIn);
        _setVisible(POSTING_ON_BUTTON, loggedIn && posting == 1);
        _setVisible(POSTING_OFF_BUTTON, loggedIn && posting >= 0 && posting != 1);
    }

    // Ids that the layout does not contain are passed over silently, so callers need not check
    // first.
    void Screen_Settings::_setVisible(int id, bool visible)
    {
        if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
            widget->setVisible(visible);
    }

    void Screen_Settings::update(float dt, bool)
    {
        mWidgetManager->update(dt);
    }

    void Screen_Settings::draw(int layer)
    {
        if (layer == 0)
            return;
        _drawWidgets();
    }

    void Screen_Settings::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        RWScreen::handleFocus(widget, event);
        AudioSwitches::playToggleSound(widget, event);
    }

    void Screen_Settings::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget*)
    {
        switch (widgetId)
        {
        case BACK_BUTTON:
            backKeyPressed();
            break;
        case CLOUD_TOGGLE:
            // Stored before the sync starts, so that cloudSync already runs under the new setting.
            GameSettings::setCloudSyncSetting(ret.valBool);
            if (ret.valBool && PondleGame::getInstance())
                PondleGame::getInstance()->cloudSync();
            sendSettingsChange(ret.valBool ? "cloud_on" : "cloud_off");
            AudioSwitches::updateCaption(mWidgetManager, CLOUD_TOGGLE, CLOUD_CAPTION);
            break;
        case LANGUAGES_BUTTON:
            _goLanguages();
            sendSettingsChange("language");
            break;
        case RESET_BUTTON:
            ScreenSettings::goSettingsReset(true);
            sendSettingsChange("reset");
            break;
        case CREDITS_BUTTON:
            ScreenSettings::goCredits(true);
            sendSettingsChange("credits");
            break;
        // The visible button tells the present state, not the action: pressing "on" stores 0 and
        // brings up the "off" button, and the other case does the reverse. One of the two is
        // hidden as the other appears, so they never show together after a press.
        case POSTING_ON_BUTTON:
            GameSettings::setAllowFacebookPublishing(0);
            _setVisible(POSTING_ON_BUTTON, false);
            _setVisible(POSTING_OFF_BUTTON, true);
            break;
        case POSTING_OFF_BUTTON:
            GameSettings::setAllowFacebookPublishing(1);
            _setVisible(POSTING_OFF_BUTTON, false);
            _setVisible(POSTING_ON_BUTTON, true);
            break;
        case LOGOUT_BUTTON:
            broadcastMessage(MID_RequestFacebookLogout);
            // Back to the "no choice" value, so neither posting button shows after a later login
            // until a choice of 0 or 1 has been stored again.
            GameSettings::setAllowFacebookPublishing(-1);
            // Hides the buttons at once instead of waiting for a login notification to arrive.
            _showPostingButtons(false);
            break;
        case CLEAR_CLOUD_BUTTON:
            broadcastMessage(MID_RequestClearCloudData);
            break;
        default:
            AudioSwitches::flip(mWidgetManager, widgetId, AudioSwitches::SETTINGS_SCREEN, true);
            break;
        }
    }

    // Replaces the whole screen stack with the languages screen, so no settings screen is left
    // underneath to return to. The pop and push come before the commit, which gives the fade its
    // length and pause for both changes together.
    void Screen_Settings::_goLanguages()
    {
        Kelvane::SoundManager::getInstancePtr()->stopVoices();
        Kelvane::ScreenManager::popAllScreens();
        Kelvane::ScreenManager::pushScreen(ST_LANGUAGES);
        Kelvane::PropertyList properties;
        properties.setValueForKey(Kelvane::Transition::tk_pauseLength,
                                  Kelvane::Property(PondleConstants::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
        Kelvane::ScreenManager::commitScreenChanges(ScreenSettings::TRANSITION_FADE,
                                                    PondleConstants::DEFAULT_TRANSITION_FADE_LENGTH, properties);
    }

    void Screen_Settings::backKeyPressed()
    {
        // A second back press while the screen is already on its way out must not start another
        // change to the main menu.
        if (mLeaving)
            return;
        mLeaving = true;
        ScreenSettings::goMainMenu(false);
    }
}
