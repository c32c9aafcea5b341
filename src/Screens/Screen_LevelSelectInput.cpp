// The first-generation level select's frame and input: the update order, the drawing, the name tooltips, the
// buttons, the share answers and the back key.
#include <Pondle/Screens/Screen_LevelSelect.h>

#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/MenuBands.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const unsigned int kTransitionEnded = 4;
    }

    void Screen_LevelSelect::update(float dt, bool)
    {
        mList.gifts().updateIdle(dt);
        mSquash.update(dt);
        // A pressed gift squashes around the scale that fits it to its button.
        mGiftSquash.update(dt, [this](Kelvane::Node* node) {
            // The cast relies on mGiftSquash being given sprites, as _onLevelButton does, and not
            // other nodes.
            auto* sprite = static_cast<Kelvane::Sprite*>(node);
            for (const auto& entry : mList.buttonInfos())
                if (Kelvane::Widget* button = mWidgetManager->getWidget(LevelList::FIRST_BUTTON_ID + entry.first))
                    if (mList.gifts().spriteOn(button) == sprite)
                        return CalendarGifts::fittedScale(*sprite, *button);
            // A sprite that is on none of the listed buttons has no fitted scale, so its present
            // scale serves as the rest scale.
            return sprite->getLocalScale2D();
        });
        mList.gifts().updateOpening(dt);
        mShare.update(dt);
        // The particle set is made in enter, so until then there is nothing to step; draw makes
        // the same test.
        if (mParticles)
            _updateParticles(dt);
        mTimeline.execute(dt);
        mWidgetManager->update(dt);
    }

    void Screen_LevelSelect::draw(int layer)
    {
        _startScreenPass();
        drawMenuBands(mSpriteBatch, *mWidgetManager);
        // Layer 0 gets the bands alone. On the other layers the gifts come over the widgets and
        // the particles over the gifts, so a burst is not covered by the gift it comes from.
        if (layer == 0)
            return;
        mList.gifts().drawOverWidgets(mSpriteBatch, *mWidgetManager);
        if (!mParticles)
            return;
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        mParticles->drawParticles(mSpriteBatch, mParticleTextures, Kelvane::Color(255, 255, 255, 255), 1);
        mSpriteBatch.flush();
    }

    void Screen_LevelSelect::notifyTransitionPhaseChange(unsigned int phase)
    {
        // The gift countdown waits for the end of the screen transition and does not run while the
        // screen is still coming in.
        if (phase == kTransitionEnded)
            mList.gifts().startCountdown();
    }

    void Screen_LevelSelect::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        RWScreen::handleFocus(widget, event);
        if (!widget || widget->mType != Kelvane::WT_PUSH_BUTTON)
            return;
        const int id = widget->getWidgetNameAsInt();
        // Buttons without an entry in the level list get no tooltip. For the others the tooltip is
        // told whether the level is unlocked.
        if (const LevelButtonInfo* entry = mList.entry(id))
            mToolTip.handleFocus(widget, event, entry->unlocked, mList.nameKey(id));
    }

    void Screen_LevelSelect::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget* widget)
    {
        // While a share is active, presses stop here, the back button's included. Otherwise the
        // share gets the first look at the id, and what it does not take goes on to the switch.
        if (mShare.active() || mShare.onButton(widgetId, LOCATION, false, ""))
            return;
        switch (widgetId)
        {
        case W_BACK:
            backKeyPressed();
            return;
        default:
            // A press that ends a tooltip does not start the level.
            if (mToolTip.count() == 0)
                _onLevelButton(widgetId, widget);
            return;
        }
    }

    void Screen_LevelSelect::_onLevelButton(int widgetId, Kelvane::Widget* button)
    {
        // An unlocked level starts at once. For a locked one the answer of explainLockedLevel
        // decides what moves: on false the button itself is squashed and noted for the tooltip, on
        // true the gift sprite on the button is squashed, if there is one.
        const LevelButtonInfo* entry = mList.entry(widgetId);
        if (!entry)
            return;
        if (entry->unlocked)
        {
            mSelectedLevelFile = entry->levelFile;
            GameSettings::goPlayLevel(mSelectedLevelFile, false, -1, false, false);
            return;
        }
        if (!mList.explainLockedLevel(widgetId))
        {
            mSquash.press(button);
            mToolTip.noteLocked(button);
        }
        else if (Kelvane::Sprite* gift = mList.gifts().spriteOn(button))
            mGiftSquash.press(gift);
    }

    bool Screen_LevelSelect::messageRx(const Kelvane::Message& message)
    {
        // The file list of a select without a pack is asked for and not used.
        return message.mID == MID_NotifyFileList || mShare.messageRx(message);
    }

    void Screen_LevelSelect::backKeyPressed()
    {
        // The back button and the back key both end up here, and the flag lets the first of them
        // through, so a quick second press does not ask for the chapter select again.
        if (mBackKeyHandled)
            return;
        mBackKeyHandled = true;
        ScreenSettings::goChapterSelect(false, Kelvane::PropertyList());
    }
}
