// The first-generation level select's frame and input: the update order, the drawing, the name tooltips, the
// buttons, the share answers and the back key.
#include <Pondle/Screens/Screen_LevelSelect.h>

#include <Kelvane/Graphics/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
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

        bool isLevelButton(int id)
        {
            return id >= LevelList::FIRST_BUTTON_ID && id < LevelList::FIRST_BUTTON_ID + LevelList::MAX_BUTTONS;
        }
    }

    void Screen_LevelSelect::update(float dt, bool)
    {
        mGifts.updateIdle(dt);
        mSquash.update(dt);
        // A pressed gift squashes around the scale that fits it to its button.
        mGiftSquash.update(dt, [this](Kelvane::Node* node) {
            auto* sprite = static_cast<Kelvane::Sprite*>(node);
            for (const auto& entry : mButtonInfos)
                if (Kelvane::Widget* button = mWidgetManager->getWidget(LevelList::FIRST_BUTTON_ID + entry.first))
                    if (mGifts.spriteOn(button) == sprite)
                        return CalendarGifts::fittedScale(*sprite, *button);
            return sprite->getLocalScale2D();
        });
        mGifts.updateOpening(dt);
        mShare.update(dt);
        if (mParticles)
            _updateParticles(dt);
        mTimeline.execute(dt);
        mWidgetManager->update(dt);
    }

    void Screen_LevelSelect::draw(int layer)
    {
        _startScreenPass();
        drawMenuBands(mSpriteBatch, *mWidgetManager);
        if (layer == 0)
            return;
        mGifts.drawOverWidgets(mSpriteBatch, *mWidgetManager);
        if (!mParticles)
            return;
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        mParticles->drawParticles(mSpriteBatch, mParticleTextures, Kelvane::Color(255, 255, 255, 255), 1);
        mSpriteBatch.flush();
    }

    void Screen_LevelSelect::notifyTransitionPhaseChange(unsigned int phase)
    {
        if (phase == kTransitionEnded)
            mGifts.startCountdown();
    }

    void Screen_LevelSelect::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        RWScreen::handleFocus(widget, event);
        if (!widget || widget->mType != Kelvane::WT_PUSH_BUTTON)
            return;
        const int id = widget->getWidgetNameAsInt();
        const auto found = mButtonInfos.find(id - LevelList::FIRST_BUTTON_ID);
        if (!isLevelButton(id) || found == mButtonInfos.end())
            return;
        mToolTip.handleFocus(widget, event, found->second.unlocked, mLevelNames[size_t(found->first)]);
    }

    void Screen_LevelSelect::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget* widget)
    {
        if (mShare.active())
            return;
        switch (widgetId)
        {
        case W_BACK:
            backKeyPressed();
            return;
        case TriStarShare::FACEBOOK_BUTTON:
            AnalyticsEvents::send(AnalyticsEvents::navigationAction("tristar_facebook", LOCATION));
            mShare.requestFacebook();
            return;
        case TriStarShare::TWEET_BUTTON:
            AnalyticsEvents::send(AnalyticsEvents::navigationAction("tristar_tweet", LOCATION));
            mShare.requestTweet();
            return;
        default:
            if (mToolTip.count() == 0 && isLevelButton(widgetId))
                _onLevelButton(widgetId - LevelList::FIRST_BUTTON_ID, widget);
            return;
        }
    }

    void Screen_LevelSelect::_onLevelButton(int row, Kelvane::Widget* button)
    {
        const auto found = mButtonInfos.find(row);
        if (found == mButtonInfos.end())
            return;
        if (found->second.unlocked)
        {
            mSelectedLevelFile = found->second.levelFile;
            GameSettings::goPlayLevel(mSelectedLevelFile, false, -1, false, false);
            return;
        }
        const std::string text = LevelList::lockedLevelText(mLevelNames[size_t(row)], GameSettings::currentLevelPackName);
        if (text.empty())
        {
            mSquash.press(button);
            return;
        }
        Kelvane::PropertyList alert;
        alert.setValueForKey("Text", Kelvane::Property(text));
        Kelvane::ScreenManager::pushScreen(ST_FULL_SCREEN_ALERT, alert);
        Kelvane::ScreenManager::commitScreenChanges();
        if (Kelvane::Sprite* gift = mGifts.spriteOn(button))
            mGiftSquash.press(gift);
    }

    bool Screen_LevelSelect::messageRx(const Kelvane::Message& message)
    {
        // The file list of a select without a pack is asked for and not used.
        return message.mID == MID_NotifyFileList || mShare.messageRx(message);
    }

    void Screen_LevelSelect::backKeyPressed()
    {
        if (mBackKeyHandled)
            return;
        mBackKeyHandled = true;
        ScreenSettings::goChapterSelect(false, Kelvane::PropertyList());
    }
}
