// The ways out of the episode and pack select and its broadcast messages: a pack's level select (after the
// content pack has been fetched when it is missing), the main hub, the collection and achievements, the social
// pages, the answers to the rate and gift prompts, and the rebuild of the storyline star text.
#include <Pondle/Screens/Screen_WorldSelect_v2.h>

#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableCamera.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

using Kelvane::Property;
using Kelvane::PropertyList;

namespace Pondle
{
    namespace
    {
        // Used when a tap on another page's button scrolls to that page. The first positioning in
        // _finishedLoadingWidgets() passes 0 instead.
        const float kNeighbourGlideSeconds = 0.15f;
        const int kDeveloperEntry = 99999;
        const int kGiftDialogue = 5;
        const int kRateDialogue = 4;

        // The value is sent only together with a key; without one the message carries no
        // properties at all.
        void broadcast(int id, const char* key = nullptr, int value = 0)
        {
            Kelvane::Message message(16, id);
            if (key)
                message.setValueForKey(key, Property(value));
            Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
        }

        // The page is chosen by number: handleEvent() sends 0 for Facebook and 1 for Twitter,
        // while messageRx() sends 2 for an accepted gift prompt and 3 for an accepted rate prompt.
        void openPage(int urlName)
        {
            broadcast(MID_RequestOpenPage, "URLName", urlName);
        }

        bool isPackButton(int id)
        {
            // The first range holds the cards (pack ID + 692) and the second the play buttons
            // (pack ID + 992), so pack 10 answers to both 702 and 1002. A change to the ID scheme
            // in _buildPage() has to be repeated here.
            return (id >= 702 && id <= 749) || (id >= 1002 && id <= 1099);
        }

        /// Makes `info`'s pack the current one and opens its level grid over its live level.
        void openPackLevelSelect(const Screen_WorldSelect_v2::ButtonInfo& info)
        {
        // The choice of pack travels in these GameSettings fields alone, as the property list
        // handed on is empty. They must therefore be set before goLevelSelect() is called.
        GameSettings::currentStoryline = info.storyline;
        GameSettings::currentLevelPackName = info.packName;
        GameSettings::currentLevelPackIndex = info.packIndex;
        GameSettings::currentIAPPackIndex = info.itemIndex;
        ScreenSettings::goLevelSelect(PropertyList());
        }
    }

    // Names the current page for the analytics events; pages are counted from 0.
    std::string Screen_WorldSelect_v2::_location() const
    {
        PropertyList values;
        values.setValueForKey("d", Property(mCurrentPage));
        return Kelvane::StringHelper::formatString("episode_select_page_%d", values);
    }

    void Screen_WorldSelect_v2::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        // While the download prompt is flagged, every button on this screen is ignored, including
        // back.
        if (mShowDownloadPrompt)
            return;
        const std::string location = _location();
        switch (widgetId)
        {
        case 1:
            // The on-screen back button takes the same path as the back key, so the two share the
            // guard against leaving twice.
            backKeyPressed();
            return;
        case 2:
            AnalyticsEvents::send(AnalyticsEvents::navigationAction("collectibles", location, "screen_collection"));
            ScreenSettings::goCollectibles(2, true);
            // Keeps exit() from stopping the hub themes; the achievements button does the same.
            mStopMusicOnExit = false;
            return;
        case 3:
            // The achievements button reports itself under the collection's name.
            AnalyticsEvents::send(AnalyticsEvents::navigationAction("collectibles", location, "screen_achievements"));
            ScreenSettings::goAchievements(3);
            mStopMusicOnExit = false;
            return;
        case 4:
            AnalyticsEvents::send(AnalyticsEvents::navigationAction("facebook", location, "Facebook"));
            openPage(0);
            return;
        case 5:
            AnalyticsEvents::send(AnalyticsEvents::navigationAction("twitter", location, "Twitter"));
            openPage(1);
            return;
        case kDeveloperEntry:
        {
            PropertyList properties;
            properties.setValueForKey("CameraSize", Property(Kelvane::Vector2(64.0f, 96.0f)));
            properties.setValueForKey("CameraPos", Property(Kelvane::Vector2(0.0f, 0.0f)));
            Kelvane::ScreenManager::pushScreen(ST_ANIMATION_TEST, properties);
            PropertyList transition;
            transition.setValueForKey(Kelvane::Transition::tk_pauseLength, Property(0.1f));
            Kelvane::ScreenManager::commitScreenChanges(ScreenSettings::TRANSITION_FADE, 0.5f, transition);
            return;
        }
        default:
            break;
        }
        // The range test alone is not enough, because an ID inside it may belong to a pack that
        // was never built and so has no entry.
        const auto found = mButtonInfos.find(widgetId);
        if (isPackButton(widgetId) && found != mButtonInfos.end())
            _onPackButton(widgetId, found->second);
    }

    // The checks run in a fixed order: a button on another page only scrolls there, a locked pack
    // only shows its dialogue, and a pack with missing files starts the download path. Only a tap
    // that passes all three opens the level select, so a locked pack never triggers a download.
    void Screen_WorldSelect_v2::_onPackButton(int widgetId, const ButtonInfo& info)
    {
        if (info.pageIndex != mCurrentPage)
        {
            mSettledPage = mCurrentPage;
            mPageScroller->setIndex(info.pageIndex, kNeighbourGlideSeconds);
            return;
        }
        if (info.locked)
        {
            PackLocks::showLockedDialogue(info.starsMissing);
            return;
        }
        // Either content pack's cards wait for its download: a pack whose files are not here has no level to open.
        const int contentPack = GameSettings::contentPackOf(info.packName);
        // A negative number means the pack belongs to no content pack, so there is nothing to
        // download for it.
        if (contentPack >= 0 && !GameSettings::isContentPackDownloaded(contentPack))
        {
            // Remembers which button was tapped, so that MID_RequestOpenDownloadedPackLevels can
            // later open that same pack.
            mPendingButton = widgetId;
            _requestConnectionTest();
            return;
        }
        _goLevelSelect(info, _location());
    }

    void Screen_WorldSelect_v2::_requestConnectionTest()
    {
        // The flag goes up before the broadcast: the answer can arrive inside it.
        mWaitingForConnection = true;
        broadcast(MID_RequestConnectionTest);
    }

    void Screen_WorldSelect_v2::_goLevelSelect(const ButtonInfo& info, const std::string& location)
    {
        // This has to come before the event, whose level pack name is built from the GameSettings
        // fields set here.
        openPackLevelSelect(info);
        AnalyticsEvents::send(AnalyticsEvents::navigationAction(
            "play", location, "screen_levelselect_sandbox",
            GameSettings::levelPackNameForAnalytics(GameSettings::currentIAPPackIndex, GameSettings::currentLevelPackIndex,
                                                    GameSettings::currentStoryline, GameSettings::currentLevelIsBonus)));
    }

    void Screen_WorldSelect_v2::backKeyPressed()
    {
        if (mBackKeyHandled)
            return;
        // Raised before leaving begins, so a second press during the way out neither reports the
        // event again nor pops the screens twice.
        mBackKeyHandled = true;
        AnalyticsEvents::send(AnalyticsEvents::navigationAction("back", _location(), "screen_mainmenu"));
        Kelvane::ScreenManager::popAllScreens();
        ScreenSettings::goMainMenu_v2(false);
    }

    // Clears the stored eligibility for the rate prompt. Both answers to the prompt call it, so
    // declining uses it up just as accepting does.
    void Screen_WorldSelect_v2::_resetRatePrompt()
    {
        Kelvane::DatabaseManager::updateEntry(PondleGame::SAVE_DATABASE_KEY, "PlayerData", "EventValue=0",
                                              "EventName='RateMePromptEligible'");
    }

    bool Screen_WorldSelect_v2::messageRx(const Kelvane::Message& message)
    {
        // Messages without an ID get -1, which matches neither dialogue, so an answer to a
        // dialogue not handled here returns false.
        const int dialogue =
            message.mProperties.keyExists("ID") ? message.mProperties.getValueForKey("ID")->asInt() : -1;
        switch (message.mID)
        {
        case MID_DialogueAccepted:
            if (dialogue == kGiftDialogue)
            {
                AnalyticsEvents::send(AnalyticsEvents::miscEvent("GiftApp", Property(1)));
                openPage(2);
                return true;
            }
            if (dialogue == kRateDialogue)
            {
                AnalyticsEvents::send(AnalyticsEvents::miscEvent("RatePrompt", Property(1)));
                _resetRatePrompt();
                openPage(3);
                return true;
            }
            return false;
        case MID_DialogueDeclined:
            if (dialogue == kGiftDialogue)
            {
                AnalyticsEvents::send(AnalyticsEvents::miscEvent("GiftApp", Property(0)));
                return true;
            }
            if (dialogue == kRateDialogue)
            {
                AnalyticsEvents::send(AnalyticsEvents::miscEvent("RatePrompt", Property(GameSettings::currentLevelPackName)));
                _resetRatePrompt();
                return true;
            }
            return false;
        case MID_NotifyPlayerAuthenticated:
            broadcast(MID_RequestRegisterPush);
            return true;
        case MID_NotifyPushRegistered:
        case MID_NotifyAssetExists:
            return true;
        case MID_NotifyConnectionTest:
            // An answer counts only if this screen asked for the test, and clearing the flag makes
            // it act on one answer per request. A message without "IsConnected" is treated as no
            // connection.
            if (mWaitingForConnection)
            {
                mWaitingForConnection = false;
                const bool connected = message.mProperties.keyExists("IsConnected") &&
                                       message.mProperties.getValueForKey("IsConnected")->asInt() != 0;
                if (connected)
                    ScreenSettings::goIAPProcessing();
                else
                    ScreenSettings::goNoInternetDownloadRequiredDialogue();
            }
            return false;
        case MID_RequestOpenDownloadedPackLevels:
            // Opens the pack whose download was started from here.
            _goToQuartfullOrsolomireLevelSelect();
            return false;
        case MID_RequestRebuildHubTexts:
            for (int storyline : {1000, 1001, 3})
                _rebuildTextInHubForStoryLine(storyline);
            return false;
        default:
            return false;
        }
    }

    void Screen_WorldSelect_v2::_goToQuartfullOrsolomireLevelSelect()
    {
        // The tapped button comes first; if none was remembered, the LP_GOAT card stands in. When
        // that pack has no page either, mGoatButton is still -1, the lookup fails and nothing
        // opens. Unlike _goLevelSelect(), this path sends no "play" event.
        const auto found = mButtonInfos.find(mPendingButton != -1 ? mPendingButton : mGoatButton);
        if (found == mButtonInfos.end())
            return;
        openPackLevelSelect(found->second);
    }

    void Screen_WorldSelect_v2::_rebuildTextInHubForStoryLine(int storyline)
    {
        auto* group = storyline == 1000 ? dynamic_cast<Kelvane::Widget_Group*>(mWidgetManager->getWidget(storyline + 1902))
                                        : nullptr;
        if (!group)
            return;
        if (Kelvane::DatabaseManager::numResults(PondleGame::SAVE_DATABASE_KEY, "ID", "HubInfo", "Storyline = ?",
                                                 {Kelvane::DatabaseValue(storyline)}) > 0)
        {
            // The new play button takes the same ID as the old one, storyline + 1002, so the old
            // one has to be destroyed first.
            if (Kelvane::Widget* old = mWidgetManager->getWidget(storyline + 1002))
                mWidgetManager->destroyWidget(old);
            _createPlayButton(storyline, group, Kelvane::Vector2(0.0f, 0.0f));
            if (Kelvane::Widget* play = mWidgetManager->getWidget(storyline + 1002))
            {
                // The template was hidden after the pages were built, so the fresh copy is shown
                // explicitly. It was also created at offset zero and is moved by the group's own
                // position here.
                play->setVisible(true);
                play->applyPositionOffset2D(group->getLocalPosition2D());
            }
        }
        // The label shows collected and total stars of the whole storyline, such as "40/120",
        // whereas the counters on the pages count a single chapter.
        if (auto* stars = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(1602)))
            stars->setText(std::to_string(GameSettings::getStarCount(PondleConstants::ST_Pondle)) + "/" +
                           std::to_string(GameSettings::getTotalStarCount(PondleConstants::ST_Pondle)));
    }
}
