// The level grid's frame and input: the update order, the drawing over the live level, the name tooltips, the
// buttons, the share answers and the back key.
#include <Pondle/Screens/LevelSelect/Screen_LevelSelect_Sandbox.h>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/LevelSelect/MenuBands.h>
#include <Pondle/Screens/Boot/ScreenSettings.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Gameplay/Screen_Game.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    namespace
    {
        const unsigned int kTransitionEnded = 4;
        const int kBackSoundGroup = 142;
        const int kMicroBlogFeature = 2;
    }

    void Screen_LevelSelect_Sandbox::update(float dt, bool)
    {
        // While this flag is set the whole step is skipped, so gifts, share fade, timeline and
        // widgets all stand still.
        if (GameSettings::twitterOpen)
            return;
        // The flag set below keeps this to one event however many touches follow; the world
        // pointer is tested before use because it may be null.
        if (!mSandboxEventSent && World::mInstance && World::mInstance->touchInput().wasTouched())
        {
            AnalyticsEvents::send(AnalyticsEvents::gameAction(_packContext(), "sandbox"));
            mSandboxEventSent = true;
        }
        mList.gifts().updateIdle(dt);
        mShare.update(dt);
        mList.gifts().updateOpening(dt);
        mTimeline.execute(dt);
        // Widgets update last, so what the gifts, the share fade and the timeline changed this
        // frame is already in place.
        mWidgetManager->update(dt);
    }

    void Screen_LevelSelect_Sandbox::draw(int layer)
    {
        _startScreenPass();
        drawMenuBands(mSpriteBatch, *mWidgetManager);
        // Layer 0 gets the widget bands alone; on other layers the gifts follow them and so lie
        // over the buttons.
        if (layer != 0)
            mList.gifts().drawOverWidgets(mSpriteBatch, *mWidgetManager);
    }

    void Screen_LevelSelect_Sandbox::notifyTransitionPhaseChange(unsigned int phase)
    {
        if (phase == kTransitionEnded)
            mList.gifts().startCountdown();
    }

    void Screen_LevelSelect_Sandbox::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        if (!widget || widget->mType != Kelvane::WT_PUSH_BUTTON)
            return;
        const int id = widget->getWidgetNameAsInt();
        // The lookup passes FE_FINGER_DOWN whatever the event, and its result is only a test: a
        // negative group keeps the button silent for every event, otherwise the group to play is
        // chosen below.
        if (buttonSoundGroup(widget, Kelvane::FE_FINGER_DOWN) >= 0)
        {
            const int group = id == W_BACK ? kBackSoundGroup
                              : event == Kelvane::FE_FINGER_DOWN ? BUTTON_DOWN_SOUND_GROUP
                                                                 : BUTTON_UP_SOUND_GROUP;
            Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f);
            if (id == W_BACK)
                return;
        }
        // entry() is null for ids that are no level row. nameKey() indexes without a check, so it
        // may only be called behind this test.
        if (const LevelButtonInfo* entry = mList.entry(id))
            mToolTip.handleFocus(widget, event, entry->unlocked, mList.nameKey(id));
    }

    void Screen_LevelSelect_Sandbox::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&,
                                                 Kelvane::Widget* widget)
    {
        // While the share fade runs every event stops here, so neither back nor a level press can
        // interrupt it. Otherwise onButton() takes the two share buttons and returns false for the
        // rest.
        if (mShare.active() || mShare.onButton(widgetId, LOCATION, true, _packContext()))
            return;
        switch (widgetId)
        {
        case W_BACK:
            backKeyPressed();
            return;
        case W_RESET:
            // The cast gives null when no screen of that name and type exists, and the press then
            // does nothing.
            if (auto* level = dynamic_cast<Screen_Game*>(Kelvane::ScreenManager::getScreenWithName(ST_GAME)))
                level->reloadLevel();
            return;
        default:
            _onLevelButton(widgetId, widget);
            return;
        }
    }

    void Screen_LevelSelect_Sandbox::_onLevelButton(int widgetId, Kelvane::Widget* button)
    {
        const LevelButtonInfo* entry = mList.entry(widgetId);
        // The lift that ends a tooltip reports a press; it starts nothing.
        if (mToolTip.count() != 0 || !entry)
            return;
        if (!entry->unlocked)
        {
            // explainLockedLevel() returns false when there is no text for this level; only then
            // does the tooltip show its short locked note, which needs a button to point at.
            if (!mList.explainLockedLevel(widgetId) && button)
                mToolTip.noteLocked(button);
            return;
        }
        mLevelToPlay = entry->levelFile;
        GameSettings::goPlayLevel(mLevelToPlay, true, -1, true, false);
    }

    bool Screen_LevelSelect_Sandbox::messageRx(const Kelvane::Message& message)
    {
        // The share sees each message first but does not end the handling: even one it consumes
        // still reaches the tests below.
        const bool consumed = mShare.messageRx(message);
        if (message.mID == MID_NotifyTwitterAvailable || message.mID == MID_NotifyFacebookAvailable)
            _updateShareButtons();
        else if (message.mID == MID_RequestResumeSounds)
            Kelvane::SoundManager::getInstancePtr()->setAllPaused(false);
        return consumed;
    }

    void Screen_LevelSelect_Sandbox::_updateShareButtons()
    {
        const auto visible = [this](int id) {
            const Kelvane::Widget* widget = mWidgetManager->getWidget(id);
            return widget && widget->isVisible();
        };
        const bool sharing = GameSettings::enabledFeatures[kMicroBlogFeature] ||
                             GameSettings::enabledFeatures[GameSettings::FEATURE_SocialNetwork];
        // With both share buttons in the header the short title leaves them room.
        const bool shortTitle = visible(TriStarShare::FACEBOOK_BUTTON) && visible(TriStarShare::TWEET_BUTTON) && sharing;
        // The two titles are opposites: with both share buttons visible and either feature on, the
        // short one shows; with one button visible, the long one does.
        if (Kelvane::Widget* title = mWidgetManager->getWidget(W_TITLE))
            title->setVisible(!shortTitle);
        if (Kelvane::Widget* title = mWidgetManager->getWidget(W_SHORT_TITLE))
            title->setVisible(shortTitle);
    }

    void Screen_LevelSelect_Sandbox::backKeyPressed()
    {
        if (mBackKeyHandled)
            return;
        // Set before leaving, so the back button and the back key, which both come through here,
        // cause one event and one screen change however often they are pressed.
        mBackKeyHandled = true;
        AnalyticsEvents::send(AnalyticsEvents::navigationAction("back", LOCATION, "screen_episodeselect", _packContext()));
        ScreenSettings::goChapterSelect(false, Kelvane::PropertyList());
    }
}
