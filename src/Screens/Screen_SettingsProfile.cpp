/*
 * Runs a settings page whose rows appear, shrink away and close up as login and cloud states
 * change. Once the layout has loaded, the rows become mEntries in stacking order, and broadcast
 * requests lead to notifications that reveal the hidden ones. Logout presses start a row's hiding
 * timer, which update counts down before it stacks the rows again. An entry's timer is also its
 * state: -1 is hidden, 0 is shown, and a positive value is the time left until the row is gone.
 */
#include <Pondle/Screens/Screen_SettingsProfile.h>

#include <cmath>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/AudioSwitches.h>
#include <Pondle/Screens/ModalFade.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

using Kelvane::Vector2;

namespace Pondle
{
    const char* const Screen_SettingsProfile::LAYOUT_PATH = "/Pondle/Data/SN_SettingsProfile.xml";

    namespace
    {
        // These must match the layout. A group's members have to use the four ids right after its
        // own: 130 to 133 belong to group 129, and 140 to 143 to group 139.
        enum ProfileWidget
        {
            BACK_BUTTON = 100,
            RESET_BUTTON = 110,
            LOGOUT_BUTTON = 120,
            MICROBLOG_LOGOUT_BUTTON = 125,
            CLOUD_GROUP = 129,
            CLOUD_TOGGLE = 130,
            CLOUD_CAPTION = 132,
            CLOUD_TEXT = 133,
            POSTING_GROUP = 139,
            POSTING_TOGGLE = 140,
            POSTING_CAPTION = 142,
            POSTING_TEXT = 143,
            CLEAR_CLOUD_BUTTON = 1000,
            ACCOUNT_BUTTON = 1001
        };

        const float kHalfPi = 1.5707963f;
        const float kPi = 3.14159265f;
        // Russian entry texts are long: they wrap at a smaller scale.
        const int kRussian = 13;

        // A missing key counts as false, just like any value other than 1.
        bool flagOf(const Kelvane::Message& message, const char* key)
        {
            return message.mProperties.keyExists(key) && message.mProperties.getValueForKey(key)->asInt() == 1;
        }
    }

    Screen_SettingsProfile::Screen_SettingsProfile()
        : RWScreen(ST_SETTINGS_PROFILE), Kelvane::MessageReceiver(Kelvane::MC_Game)
    {
    }

    void Screen_SettingsProfile::enter()
    {
        _buildUI();
    }

    void Screen_SettingsProfile::exit()
    {
        // Uses the setting as it stands on leaving, whatever the toggle did in between.
        if (GameSettings::getCloudSyncSetting())
            broadcastMessage(MID_RequestCloudFetch);
    }

    void Screen_SettingsProfile::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            LAYOUT_PATH, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_SettingsProfile::_finishedLoadingWidgets));
    }

    void Screen_SettingsProfile::_finishedLoadingWidgets(void* result)
    {
        // Without a built layout no entries are made, and _reveal and _startHiding then find
        // nothing to change.
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        const float wrapScale = Kelvane::TextManager::mCurrentLanguage == kRussian ? 0.7f : 1.0f;
        for (int id : {CLOUD_TEXT, POSTING_TEXT})
            if (auto* text = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(id)))
                ScreenSettings::wrapTextInLabel(text, wrapScale);
        // Ids 131 and 141 have no constant above, but the loop still adds them if the layout has
        // them. Absent members are skipped.
        for (int group : {CLOUD_GROUP, POSTING_GROUP})
            if (auto* members = dynamic_cast<Kelvane::Widget_Group*>(mWidgetManager->getWidget(group)))
                for (int id = group + 1; id <= group + 4; ++id)
                    if (Kelvane::Widget* member = mWidgetManager->getWidget(id))
                        members->addWidget(member);
        // The order here is the stacking order of the rows. Only the reset row starts as shown;
        // the others wait at -1 until a notification reveals them.
        const struct
        {
            int id;
            float timer;
        } list[] = {{RESET_BUTTON, 0.0f},
                    {LOGOUT_BUTTON, -1.0f},
                    {MICROBLOG_LOGOUT_BUTTON, -1.0f},
                    {CLOUD_GROUP, -1.0f},
                    {POSTING_GROUP, -1.0f}};
        // A row missing from the layout gets no entry and so takes up no room. The entry keeps a
        // plain pointer, so the widget must stay alive as long as its entry is used.
        for (const auto& item : list)
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(item.id))
                mEntries.push_back(Entry{widget, item.timer, false});
        // A step of zero time applies the start states and positions at once, so the hidden rows
        // do not wait for the first timed update to disappear.
        _updateWidgetsUsingTimer(0.0f);
        for (int id : {CLEAR_CLOUD_BUTTON, ACCOUNT_BUTTON})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(false);
        // The requests go last because their answers call _reveal, which needs the entries to be
        // in place.
        for (int id : {MID_RequestCloudAvailable, MID_RequestAccountLoginState, MID_RequestFacebookLoggedIn,
                       MID_RequestTwitterLoggedIn})
            broadcastMessage(id);
    }

    // Notifications can only add to the page: a flag that is not 1 leaves the rows as they are.
    // Hiding is started by the logout presses in handleEvent instead.
    bool Screen_SettingsProfile::messageRx(const Kelvane::Message& message)
    {
        switch (message.mID)
        {
        case MID_NotifyAccountLoginState:
            if (flagOf(message, "loggedIn"))
                if (Kelvane::Widget* account = mWidgetManager->getWidget(ACCOUNT_BUTTON))
                    account->setVisible(true);
            return true;
        case MID_NotifyTwitterLoggedIn:
            if (flagOf(message, "isLoggedInTwitter"))
                _reveal(MICROBLOG_LOGOUT_BUTTON);
            return true;
        case MID_NotifyFacebookLoggedIn:
            if (flagOf(message, "isLoggedIn"))
            {
                _reveal(LOGOUT_BUTTON);
                const int posting = GameSettings::getAllowFacebookPublishing();
                // A negative value means that no posting choice is stored, so only the logout row
                // appears. With 0 or 1 the posting group joins it, its toggle on for 1.
                if (posting >= 0)
                {
                    _reveal(POSTING_GROUP);
                    if (auto* toggle = dynamic_cast<Kelvane::Widget_Toggle*>(mWidgetManager->getWidget(POSTING_TOGGLE)))
                        toggle->mOn = posting == 1;
                    _updateFacebookPostsToggle();
                }
            }
            return true;
        case MID_NotifyCloudAvailable:
            if (flagOf(message, "iCloudAvailable"))
            {
                _reveal(CLOUD_GROUP);
                if (auto* toggle = dynamic_cast<Kelvane::Widget_Toggle*>(mWidgetManager->getWidget(CLOUD_TOGGLE)))
                    toggle->mOn = GameSettings::getCloudSyncSetting();
                _updateCloudButton();
            }
            return true;
        default:
            return false;
        }
    }

    // Returns the element inside mEntries, not a copy, so callers change the real timer through
    // it. Null means that the layout had no such row.
    Screen_SettingsProfile::Entry* Screen_SettingsProfile::_entry(int id)
    {
        for (Entry& entry : mEntries)
            if (entry.widget->getWidgetNameAsInt() == id)
                return &entry;
        return nullptr;
    }

    const Screen_SettingsProfile::Entry* Screen_SettingsProfile::entryOf(int id) const
    {
        // The cast only lets both versions share one search; _entry itself changes nothing, and
        // the result is const again.
        return const_cast<Screen_SettingsProfile*>(this)->_entry(id);
    }

    void Screen_SettingsProfile::_reveal(int id)
    {
        Entry* entry = _entry(id);
        // Repeated notifications do nothing to a row that is already shown or on its way out. A
        // row that has gone stays gone for the life of this screen, because nothing resets that
        // flag. Comparing with -1 exactly works because the value is assigned, not calculated.
        if (!entry || entry->timer != -1.0f || entry->gone)
            return;
        entry->timer = 0.0f;
        // Shows the row at full size and moves the later rows right away, even during a screen
        // transition when update leaves the timers alone.
        _updateWidgetsUsingTimer(0.0f);
    }

    void Screen_SettingsProfile::_startHiding(int id)
    {
        Entry* entry = _entry(id);
        // Only a row that is fully shown can start the one-second countdown, so a second press
        // does not restart it and a hidden row is not affected.
        if (entry && entry->timer == 0.0f && !entry->gone)
            entry->timer = 1.0f;
    }

    // All scales are settled before the layout pass, because the spacing of the rows depends on
    // them.
    void Screen_SettingsProfile::_updateWidgetsUsingTimer(float dt)
    {
        for (Entry& entry : mEntries)
            _animateEntry(entry, dt);
        _layOutEntries();
    }

    void Screen_SettingsProfile::_animateEntry(Entry& entry, float dt)
    {
        Kelvane::Widget* widget = entry.widget;
        if (entry.gone)
            return;
        if (entry.timer > 0.0f)
        {
            // Holds only at the start of the countdown. Disabling the widget stops further presses
            // and makes a button use its disabled colours, which are the ones faded below.
            if (entry.timer == 1.0f)
                widget->setEnabled(false);
            entry.timer -= dt;
            // The first half second fades the entry out, the second shrinks it to nothing.
            const int a = ModalFade::alphaOf((entry.timer - 0.5f) * 2.0f);
            const float twice = 2.0f * entry.timer;
            // Eases the scale along a sine over the last half second: a timer of 0.5 gives k = 1,
            // 0.25 gives 0.5 and 0 gives 0. The limits keep the full size while the row is still
            // fading, and hold k at 0 when a long frame takes the timer below zero.
            const float angle = twice >= 1.0f ? kHalfPi : (twice <= 0.0f ? -kHalfPi : twice * kPi - kHalfPi);
            const float k = 0.5f + 0.5f * std::sin(angle);
            // Only push buttons have these colours, so a group goes through the same second
            // without this fade and then shrinks. All four channels get the same value, which dims
            // the colour together with the alpha.
            if (auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(widget))
            {
                button->mDisabledColor = Kelvane::Color(a, a, a, a);
                button->mDisabledTextColor = Kelvane::Color(a, a, a, a);
            }
            widget->setLocalScale2D(Vector2(k, k));
            // The flag is needed because a timer that lands exactly on 0 would otherwise read as
            // "shown" and bring the row back at full size on the next pass.
            entry.gone = entry.timer <= 0.0f;
        }
        else if (entry.timer == -1.0f)
        {
            widget->setLocalScale2D(Vector2(0.0f, 0.0f));
            widget->setVisible(false);
        }
        else if (entry.timer == 0.0f)
        {
            widget->setLocalScale2D(Vector2(1.0f, 1.0f));
            widget->setVisible(true);
        }
    }

    void Screen_SettingsProfile::_layOutEntries()
    {
        if (mEntries.empty())
            return;
        // Starts from where the first row already is and writes that same position back, so
        // repeated passes do not make the list drift.
        Vector2 cursor = mEntries.front().widget->getLocalPosition2D();
        const float gap = 0.01f * Kelvane::ScreenCoord::sScreenSize.y;
        bool first = true;
        for (Entry& entry : mEntries)
        {
            Kelvane::Widget* widget = entry.widget;
            // Half of the space a row needs, added once before and once after its centre. On a
            // screen 1000 high the gap is 10, so two full-scale rows of height 80 each have a room
            // of 50 and stand 100 apart. The gap follows the row's scale and closes as the row
            // shrinks.
            const float room = 0.5f * widget->getSize().y + gap * widget->getLocalScale2D().y;
            if (!first)
                cursor.y += room;
            widget->setLocalPosition2D(cursor);
            cursor.y += room;
            first = false;
        }
    }

    void Screen_SettingsProfile::update(float dt, bool)
    {
        mWidgetManager->update(dt);
        // Timers stand still during a transition, so a row does not fade out while the screen
        // itself is still moving.
        if (!Kelvane::ScreenManager::isTransitioning())
            _updateWidgetsUsingTimer(dt);
    }

    void Screen_SettingsProfile::draw(int layer)
    {
        if (layer == 0)
            return;
        _drawWidgets();
    }

    void Screen_SettingsProfile::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget*)
    {
        switch (widgetId)
        {
        case BACK_BUTTON:
            backKeyPressed();
            break;
        case RESET_BUTTON:
            ScreenSettings::goSettingsReset(true);
            break;
        case LOGOUT_BUTTON:
            broadcastMessage(MID_RequestFacebookLogout);
            GameSettings::setAllowFacebookPublishing(-1);
            // Both rows start in the same frame and therefore collapse together, without waiting
            // for an answer to the logout. If the posting group was never revealed, its call does
            // nothing.
            _startHiding(LOGOUT_BUTTON);
            _startHiding(POSTING_GROUP);
            break;
        case MICROBLOG_LOGOUT_BUTTON:
            broadcastMessage(MID_RequestTwitterLogin);
            _startHiding(MICROBLOG_LOGOUT_BUTTON);
            break;
        case CLOUD_TOGGLE:
            GameSettings::setCloudSyncSetting(ret.valBool);
            _updateCloudButton();
            break;
        case POSTING_TOGGLE:
            // Flips the stored value rather than reading the toggle: 1 becomes 0, and anything
            // else, including -1, becomes 1.
            GameSettings::setAllowFacebookPublishing(GameSettings::getAllowFacebookPublishing() != 1 ? 1 : 0);
            _updateFacebookPostsToggle();
            break;
        case CLEAR_CLOUD_BUTTON:
            broadcastMessage(MID_RequestClearCloudData);
            break;
        case ACCOUNT_BUTTON:
            broadcastMessage(MID_RequestAccountLogin);
            break;
        default:
            break;
        }
    }

    void Screen_SettingsProfile::_updateCloudButton()
    {
        AudioSwitches::updateCaption(mWidgetManager, CLOUD_TOGGLE, CLOUD_CAPTION);
    }

    void Screen_SettingsProfile::_updateFacebookPostsToggle()
    {
        AudioSwitches::updateCaption(mWidgetManager, POSTING_TOGGLE, POSTING_CAPTION);
    }

    void Screen_SettingsProfile::backKeyPressed()
    {
        // Keeps a second press from requesting the settings screen again while this one is
        // leaving.
        if (mLeaving)
            return;
        mLeaving = true;
        ScreenSettings::goSettings(false, Kelvane::PropertyList());
    }
}
