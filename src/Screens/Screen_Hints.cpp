/*
 * Asks the player whether to spend a hint token or skip the level, holding the game paused from
 * enter to exit. The property list picks one of two layouts, and the load callback fills in the
 * token count and the question. Each button closes the screen first and then passes the choice on,
 * by a message for the token or by a direct call for the skip.
 */
#include <Pondle/Screens/Screen_Hints.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/TextTableFormat.h>
#include <Pondle/Screens/HintGamePause.h>
#include <Pondle/Screens/LevelSkipper.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    Screen_Hints::Screen_Hints() : RWScreen(ST_HINTS), mActive(false), mUnlockStep(false), mSkipButton(false) {}

    void Screen_Hints::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        AnalyticsEvents::send(AnalyticsEvents::pageView("Screen_Hints"));
        // The key is tested before it is read, so a missing one counts as false.
        mUnlockStep = properties.keyExists("UnlockStep") && properties["UnlockStep"].asBool();
        mSkipButton = properties.keyExists("SkipButton") && properties["SkipButton"].asBool();
    }

    void Screen_Hints::enter()
    {
        _buildUI();
        _pauseGame(true);
    }

    // Undoes the pause taken in enter; the two calls must stay paired or the game would remain
    // paused after the dialogue.
    void Screen_Hints::exit() { _pauseGame(false); }

    void Screen_Hints::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(mSkipButton ? SKIP_LAYOUT_PATH : LAYOUT_PATH, mWidgetManager,
                                              Kelvane::CreateMemberCallbackPtr(*this, &Screen_Hints::_finishedLoadingWidgets));
    }

    void Screen_Hints::_finishedLoadingWidgets(void* result)
    {
        // The callback's argument points to the load result. On a failure mActive stays false and
        // update leaves the widgets alone.
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
        {
            Kelvane::Logger::printf("VisualHint", Kelvane::Logger::ERROR, "the hint dialogue's layout did not load\n");
            return;
        }
        mActive = true;
        // The cast gives null for a missing widget or one of another type, so a layout may leave
        // this label out.
        if (auto* count = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_TOKEN_COUNT)))
            count->setText(Kelvane::StringHelper::intToStr(GameSettings::currency.getCount(CurrencySystem::CT_HintTokens)));
        if (auto* message = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_MESSAGE)))
        {
            // Opened by the pause menu's Skip, the question asks first what the player chose there.
            const char* key = mSkipButton ? "HINT_SKIP_MSG" : "HINT_UNLOCK_MSG";
            message->setText(TextTableFormat::fillNumber(Kelvane::TextManager::getString(key), 1));
            // The question is a sentence: on one line the label would shrink it to a size hard to read.
            ScreenSettings::wrapTextInLabel(message, 1.0f);
        }
    }

    void Screen_Hints::_pauseGame(bool paused) { pauseGameUnderHints(paused, true); }

    void Screen_Hints::update(float dt, bool)
    {
        if (mActive)
            mWidgetManager->update(dt);
    }

    void Screen_Hints::draw(int layer)
    {
        if (layer != 0)
            _drawWidgets();
    }

    void Screen_Hints::_close()
    {
        // The pop is only a request until the commit carries it out.
        Kelvane::ScreenManager::popScreen(true);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    void Screen_Hints::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget*)
    {
        if (!ret.valBool)
            return;
        switch (widgetId)
        {
        case W_USE_TOKEN:
            // Closed before the broadcast, so that a receiver acts with the dialogue already
            // dismissed.
            _close();
            broadcastMessage(MID_UseHintToken);
            break;
        case W_SKIP_LEVEL:
            // The overlay is looked up before closing. Without one the press does nothing and the
            // dialogue stays open.
            if (Kelvane::GameScreen* overlay = Kelvane::ScreenManager::getScreenWithName(ST_MENU_OVERLAY))
            {
                _close();
                if (auto* skipper = dynamic_cast<LevelSkipper*>(overlay))
                    skipper->skipLevel();
            }
            break;
        case W_CLOSE:
        case W_CLOSE_2:
            _close();
            break;
        default:
            break;
        }
    }

    void Screen_Hints::backKeyPressed()
    {
        // A second press would pop whatever screen lies beneath this one.
        if (mLeaving)
            return;
        mLeaving = true;
        _close();
    }
}
