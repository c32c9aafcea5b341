// The hub's buttons and messages. Every outside link first sets what it waits for, then asks for a network
// test; the answer arrives during that broadcast and runs whatever is pending.
#include <Pondle/Screens/Screen_MainMenu_v2.h>

#include <algorithm>

#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableCamera.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/HubQueries.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        // These dialogue ids travel in the "ID" property of a pushed dialogue, and messageRx tells
        // the answers apart by the same numbers, so each must stay distinct from the others and
        // from -1, its mark for a missing id.
        const int kRatingDialogue = 4;
        const int kGiftDialogue = 5;
        const int kRootBackDialogue = 7;
        const int kNetworkErrorDialogue = 16;
        const int kRewardDialogue = 23;
        const char* const kHiddenLevel = "/Pondle/Levels/tal_vossen";
        // One glide time for the arrow buttons and for taps that land on another storyline's page.
        const float kPageGlideSeconds = 0.15f;
        // A storyline page's play button is 302 + idx and its tap area (which covers its picture) 1152 + idx,
        // idx being its Storyline less 1000; the third storyline's page lies outside the first ranges.
        const int kThirdStorylineIdx = HubQueries::THIRD_STORYLINE_PAGE - 1000;

        // Accepts 302 to 399, so idx 0 to 97, plus the third storyline's single id. Callers
        // subtract 302 to get idx back, so the two must change together.
        bool isPlayButton(int id)
        {
            return (id >= 302 && id <= 399) || id == 302 + kThirdStorylineIdx;
        }

        // The same scheme with base 1152, which covers idx 0 to 48: 1153 is idx 1 and so belongs
        // to SUBSCREEN_TARBO (1001).
        bool isTapArea(int id)
        {
            return (id >= 1152 && id <= 1200) || id == 1152 + kThirdStorylineIdx;
        }

        // The answer to a network test may come when another screen has covered the hub. Dialogues
        // and processing screens are held back then, and an empty screen stack counts as not on
        // top.
        bool hubOnTop()
        {
            Kelvane::GameScreen* top = Kelvane::ScreenManager::peekTop();
            return top && top->mName == ST_MAIN_MENU_V2;
        }
    }

    // The event's source is the page in mCurrentPage at the moment of the call, so send it while
    // the hub still shows the page the tap came from.
    void Screen_MainMenu_v2::_navigationEvent(const std::string& button, const std::string& to)
    {
        AnalyticsEvents::send(AnalyticsEvents::navigationAction(button, pageName(mCurrentPage), to));
    }

    // Controls with fixed ids are settled in the switch and return there. The remaining ids fall
    // through to the range tests below, where storyline widgets are first checked against the page
    // on show.
    void Screen_MainMenu_v2::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        PondleGame* game = PondleGame::getInstance();
        switch (widgetId)
        {
        case 1:
            backKeyPressed();
            return;
        case 2:
            _navigationEvent("settings", "screen_settings");
            if (game)
                game->hideAds(ST_MAIN_MENU_V2);
            ScreenSettings::goSettings(true, Kelvane::PropertyList());
            HubQueries::setPlayerEventValue("DateOfNextVANTCheck", 0);
            broadcastMessage(MID_RequestAssetCatalogCheck);
            broadcastMessage(MID_RequestDownloadAvailability);
            return;
        case 3:
            mWidgetManager->_clearFingers();
            // Set before the broadcast because messageRx looks at this flag while the broadcast is
            // still running; set afterwards, it would wait for some later test.
            mReferralStorePending = true;
            _navigationEvent("referral_store", "referral_store");
            broadcastMessage(MID_RequestConnectionTest);
            return;
        case 4:
        case 5:
        case 4356:
            // The widget id itself is the note of what to do: _onConnectionTest reads it back,
            // acts on it and returns it to -1. There is one slot, so a new tap replaces an id
            // still waiting.
            mPendingButton = widgetId;
            broadcastMessage(MID_RequestConnectionTest);
            return;
        case 7:
            if (game)
                game->hideAds(ST_MAIN_MENU_V2);
            ScreenSettings::goDebugMenu(false);
            return;
        case 30:
        case 31:
            // Button 30 goes one page back and 31 one page on: from page 2 they ask for pages 1
            // and 3.
            _glideToPage(mCurrentPage + (widgetId == 30 ? -1 : 1));
            return;
        case 3501:
            _goLOTW(pageName(mCurrentPage));
            return;
        case 4355:
        case 4361:
            // US players pass through onLOTWButtonHit, which first checks that the content is
            // available. Elsewhere _goLOTW leads to the shorts link, which has no such condition.
            if (GameSettings::localeIsUSA)
                onLOTWButtonHit();
            else
                _goLOTW(pageName(mCurrentPage));
            return;
        case 9999:
            GameSettings::mHiddenLevelPreviousScreen = ST_MAIN_MENU_V2;
            GameSettings::goPlayLevel(kHiddenLevel, false, -1, false, false);
            _navigationEvent("hidden_level", "screen_game");
            return;
        case 99998:
            // Both callbacks are empty, so the hub gets no word of how the script ended.
            Kelvane::DatabaseManager::runSQL(PondleGame::SAVE_DATABASE_KEY, "/Pondle/Data/debugLOTWUpdateScript.sql",
                                             Kelvane::SharedPtr<Kelvane::Callback>(),
                                             Kelvane::SharedPtr<Kelvane::Callback>());
            return;
        case 99999:
        {
            Kelvane::ScreenManager::popAllScreens();
            Kelvane::PropertyList properties;
            properties.setValueForKey("CameraSize", Kelvane::Property(Kelvane::Vector2(64.0f, 96.0f)));
            properties.setValueForKey("CameraPos", Kelvane::Property(Kelvane::Vector2(0.0f, 0.0f)));
            Kelvane::ScreenManager::pushScreen(ST_ANIMATION_TEST, properties);
            Kelvane::PropertyList transition;
            transition.setValueForKey(Kelvane::Transition::tk_pauseLength,
                                      Kelvane::Property(PondleConstants::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
            Kelvane::ScreenManager::commitScreenChanges(ScreenSettings::TRANSITION_FADE,
                                                        PondleConstants::DEFAULT_TRANSITION_FADE_LENGTH, transition);
            return;
        }
        default:
            break;
        }
        // A tap on a widget of another storyline's page just brings that page in; the button acts
        // on a further tap, once its page is current. With page 0 on show and SUBSCREEN_TARBO at
        // page 1, button 303 glides to page 1 instead of playing. A result of -1 also goes on to
        // the range tests.
        const int storylinePage = _pageOfStorylineWidget(widgetId);
        if (storylinePage >= 0 && storylinePage != mCurrentPage)
            _glideToPage(storylinePage);
        else if (isPlayButton(widgetId))
            _handlePlayButton(widgetId);
        else if (isTapArea(widgetId))
            _handleCharacterTap(widgetId);
        else if (widgetId >= 4400 && widgetId <= 4450)
            _handlePropTapped(widgetId);
    }

    // Turns a play button or tap area into a position in mSubscreenIds, or -1 when the widget is
    // neither or its storyline has no page.
    int Screen_MainMenu_v2::_pageOfStorylineWidget(int widgetId) const
    {
        // Both id ranges reduce to the same idx, and SUBSCREEN_PONDLE + idx is the page's
        // identifier. Page order comes from the list and not from idx: if it held 1002, 1000,
        // 1001, tap area 1153 would give idx 1, identifier 1001 and page 2.
        const int idx = isPlayButton(widgetId) ? widgetId - 302 : (isTapArea(widgetId) ? widgetId - 1152 : -1);
        const auto page = std::find(mSubscreenIds.begin(), mSubscreenIds.end(), SUBSCREEN_PONDLE + idx);
        // The idx test comes first, so a widget of neither kind gives -1 whatever the search for
        // 999 found.
        return idx < 0 || page == mSubscreenIds.end() ? -1 : int(page - mSubscreenIds.begin());
    }

    // Starts the glide and leaves mCurrentPage as it is; mSettledPage takes the page being left,
    // not the one asked for.
    void Screen_MainMenu_v2::_glideToPage(int page)
    {
        mPageScroller->setIndex(page, kPageGlideSeconds);
        mSettledPage = mCurrentPage;
    }

    // Takes one of two routes: a player without stars in the first storyline goes straight into
    // its first pack, and everyone else goes to chapter select for the button's storyline.
    void Screen_MainMenu_v2::_handlePlayButton(int buttonId)
    {
        // Button 303 becomes page identifier 1001, which HubQueries translates to the storyline
        // number used by the settings and by chapter select.
        const int storyline = HubQueries::storylineOfPage(buttonId - 302 + SUBSCREEN_PONDLE);
        // Written ahead of the branch so that both routes leave the hub with the chosen storyline
        // already in the settings.
        GameSettings::currentStoryline = storyline;
        // Both conditions matter: the shortcut belongs to button 302 alone, so another storyline's
        // button opens chapter select even at zero stars.
        if (buttonId == 302 && GameSettings::getStarCount(PondleConstants::ST_Pondle) == 0)
        {
            _navigationEvent("pondle_play", "screen_game");
            HubQueries::requestFirstPackLikes();
            Kelvane::SoundManager::getInstancePtr()->clearHubMusicChannels();
            bool showedLevelSelect = false;
            GameSettings::goPlayPack("LP_VARORE", 0, showedLevelSelect);
            return;
        }
        if (storyline == PondleConstants::ST_Pondle)
            _navigationEvent("pondle_play", "screen_episodeselect");
        else if (storyline == PondleConstants::ST_Tarbo)
            _navigationEvent("tarbo_play", "screen_episodeselect");
        Kelvane::ScreenManager::popAllScreens();
        if (PondleGame* game = PondleGame::getInstance())
            game->hideAds(ST_MAIN_MENU_V2);
        Kelvane::PropertyList properties;
        // Chapter select is told its storyline through this property as well as through
        // GameSettings::currentStoryline, so keep the two equal.
        properties.setValueForKey("StorylineToDisplay", Kelvane::Property(storyline));
        ScreenSettings::goChapterSelect_v2(properties);
    }

    // Plays the tap animation of the character on a storyline page, at most once per cooldown.
    void Screen_MainMenu_v2::_handleCharacterTap(int buttonId)
    {
        // Exactly zero means ready. The tiny value set next is enough to refuse further taps until
        // the cooldown is back at zero.
        if (mTapCooldown != 0.0f)
            return;
        mTapCooldown = 0.00001f;
        // Just the first two storylines have a character here: 1152 maps to widget 1101 and 1153
        // to 1102. Other tap areas give -1 and skip the lookup, though they have started the
        // cooldown too.
        const int characterId = buttonId == 1152 ? 1101 : (buttonId == 1153 ? 1102 : -1);
        // The type is checked before the static_cast because a layout may give this id to another
        // kind of widget, or to none.
        if (Kelvane::Widget* widget = characterId < 0 ? nullptr : mWidgetManager->getWidget(characterId))
            if (widget->mType == Kelvane::WT_ANIMATION)
                static_cast<Kelvane::Widget_Animation*>(widget)->playTapAnimation();
    }

    // US players get the in-game level select at once, with no network test. For others the shorts
    // link opens from _onConnectionTest, or the network error dialogue appears if the test fails.
    void Screen_MainMenu_v2::_goLOTW(const std::string& fromLocation)
    {
        if (GameSettings::localeIsUSA)
        {
            ScreenSettings::goInspiredByLevelSelect();
            return;
        }
        AnalyticsEvents::send(AnalyticsEvents::navigationAction("shorts", fromLocation, "external_pondle_shorts"));
        mShortsCheckPending = true;
        broadcastMessage(MID_RequestConnectionTest);
    }

    // With the content at hand this goes directly to _goLOTW. Otherwise it needs the network:
    // _onConnectionTest then shows the processing screen, or the dialogue saying a download is
    // required.
    void Screen_MainMenu_v2::onLOTWButtonHit()
    {
        if (GameSettings::isInspiredByContentAvailable())
        {
            _goLOTW(pageName(mCurrentPage));
            return;
        }
        mLOTWCheckPending = true;
        broadcastMessage(MID_RequestConnectionTest);
    }

    // Plays a burst of small pops for prop 4401, provided it is a toggle that is switched on;
    // other props in the range do nothing.
    void Screen_MainMenu_v2::_handlePropTapped(int widgetId)
    {
        // The dynamic_cast gives null both for a missing widget and for one that is not a toggle,
        // so the single test below covers both.
        auto* prop = dynamic_cast<Kelvane::Widget_Toggle*>(mWidgetManager->getWidget(widgetId));
        if (widgetId != 4401 || !prop || !prop->mOn)
            return;
        auto* pops = new Kelvane::ActionConcurrent();
        // Looks for up to eleven pops, ids 4500 to 4510, and stops at the first gap, so the layout
        // must number them without holes.
        for (int k = 0; k <= 10; ++k)
        {
            Kelvane::Widget* pop = mWidgetManager->getWidget(4500 + k);
            if (!pop)
                break;
            pop->setVisible(true);
            // Scaled to nothing before its delay begins; otherwise each pop would stand at its old
            // size until its turn came.
            pop->setLocalScale2D(Kelvane::Vector2(0.0f, 0.0f));
            // Pops start 0.04 seconds apart, the first at 0.04 and the last of eleven at 0.44.
            const float delay = float(k + 1) * 0.04f;
            auto* sequence = new Kelvane::ActionSequence();
            sequence->addAction(new Kelvane::Action_Delay(delay));
            sequence->addAction(new Kelvane::Action_NodeScaleTo(pop, Kelvane::Vector2(1.0f, 1.0f), 0.14f, true));
            sequence->addAction(new Kelvane::Action_NodeScaleByCurve(pop, 0.25f, 0.2f, mBounceCurve));
            // Taking the starting delay off again makes the two cancel: the first pop waits 2.56
            // seconds here and the eleventh 2.16, so they grow one after another but all begin to
            // shrink together.
            sequence->addAction(new Kelvane::Action_Delay(2.6f - delay));
            sequence->addAction(new Kelvane::Action_NodeScaleTo(pop, Kelvane::Vector2(0.0f, 0.0f), 0.18f, true));
            pops->addAction(sequence);
        }
        mTimeline.addActionToTrack(6, pops);
        Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(207, 1.0f, 1.0f);
    }

    // Collects dialogue answers, network test results and level of the week news. The pending
    // flags set by the buttons are resolved from here.
    bool Screen_MainMenu_v2::messageRx(const Kelvane::Message& message)
    {
        const Kelvane::Property* idProperty = message.mProperties.getValueForKey("ID");
        const int dialogueId = idProperty ? idProperty->asInt() : -1;
        const Kelvane::PropertyList& properties = message.mProperties;
        switch (message.mID)
        {
        case MID_DialogueAccepted:
            if (dialogueId == kRatingDialogue)
            {
                AnalyticsEvents::send(AnalyticsEvents::miscEvent("RatePrompt", Kelvane::Property(1)));
                // Accepting and declining both write 0, so either answer ends the player's
                // eligibility for the prompt.
                HubQueries::setPlayerEventValue("RateMePromptEligible", 0);
                broadcastMessage(MID_RequestOpenPage, "URLName", Kelvane::Property(3));
            }
            else if (dialogueId == kGiftDialogue)
            {
                AnalyticsEvents::send(AnalyticsEvents::miscEvent("GiftApp", Kelvane::Property(1)));
                broadcastMessage(MID_RequestOpenPage, "URLName", Kelvane::Property(2));
            }
            else if (dialogueId == kRootBackDialogue)
                broadcastMessage(MID_BackKeyOnRootScreen);
            else if (dialogueId == kRewardDialogue)
            {
                mRewardLevelPending = true;
                broadcastMessage(REWARD_LEVEL_ACCEPTED_MESSAGE);
                AnalyticsEvents::send(AnalyticsEvents::rewardPrompt("level_play"));
            }
            else
                return false;
            return true;
        case MID_DialogueDeclined:
            if (dialogueId == kRatingDialogue)
            {
                AnalyticsEvents::send(
                    AnalyticsEvents::miscEvent("RatePrompt", Kelvane::Property(GameSettings::currentLevelPackName)));
                HubQueries::setPlayerEventValue("RateMePromptEligible", 0);
                return true;
            }
            if (dialogueId == kGiftDialogue)
            {
                AnalyticsEvents::send(AnalyticsEvents::miscEvent("GiftApp", Kelvane::Property(0)));
                return true;
            }
            if (dialogueId == kRewardDialogue)
                AnalyticsEvents::send(AnalyticsEvents::rewardPrompt("level_play_cancel"));
            return false;
        case MID_NotifyPlayerAuthenticated:
            broadcastMessage(MID_RequestRegisterPush);
            return true;
        case MID_NotifyPushRegistered:
        case MID_NotifyAssetExists:
            return true;
        case MID_NotifyConnectionTest:
        {
            const Kelvane::Property* connected = properties.getValueForKey("IsConnected");
            // The referral store takes this answer for itself and returns before
            // _onConnectionTest, so anything else pending stays set for a later test.
            if (mReferralStorePending)
            {
                broadcastMessage(MID_RequestReferralStore);
                mReferralStorePending = false;
                return true;
            }
            // A message without "IsConnected" counts as offline, so what is pending gets its
            // failure handling and is not left waiting.
            _onConnectionTest(connected && connected->asInt() != 0);
            return false;
        }
        case MID_NotifyCountryCode:
        {
            const Kelvane::Property* code = properties.getValueForKey("CountryCode");
            // A missing code counts as outside the USA. This flag steers _goLOTW, buttons 4355 and
            // 4361 and the level of the week download request, so a change takes effect from the
            // next tap or test.
            GameSettings::localeIsUSA = code && code->asString() == "US";
            return false;
        }
        case MID_NotifyLOTWUpdateApplied:
            if (const Kelvane::Property* storyline = properties.getValueForKey("AssetStoryLine"))
                _rebuildTextLabelForStoryLine(storyline->asInt());
            return false;
        case MID_NotifyLOTWDownloadFailed:
        {
            const Kelvane::Property* asset = properties.getValueForKey("assetName");
            AnalyticsEvents::send(AnalyticsEvents::levelOfTheWeekDownloadFailure(asset ? asset->asString() : ""));
            return false;
        }
        case MID_NotifyTimeUntilDate:
            // Without the property the last known number of seconds is kept.
            if (const Kelvane::Property* seconds = properties.getValueForKey("timeInterval"))
                mLOTWSecondsLeft = seconds->asInt();
            return true;
        case MID_RequestRebuildHubTexts:
            // Goes through the storyline pages alone; the shorts and cross-promotion pages are not
            // in this list.
            for (SubscreenIdentifier id : {SUBSCREEN_PONDLE, SUBSCREEN_TARBO, SUBSCREEN_STORY_EXTRA})
                _rebuildTextInHubForStoryLine(id);
            return false;
        default:
            return false;
        }
    }

    // Runs everything that waited for this one test, so several items can be served by the same
    // answer. Each is cleared whether the test passed or failed, so a failed request has to be
    // made again by a new tap.
    void Screen_MainMenu_v2::_onConnectionTest(bool connected)
    {
        // While mNoStars is set, the download request, the rating rule and the level of the week
        // and shorts checks are passed over; mPendingButton is still served below.
        if (!mNoStars)
        {
            if (connected)
                _notifyNetworkConnectionTest(true);
            if (mLOTWCheckPending)
            {
                // The offline dialogue shows regardless of the top screen, but the processing
                // screen needs the hub on top. If it is covered, the request is dropped, as the
                // flag is cleared either way.
                if (!connected)
                    ScreenSettings::goNoInternetDownloadRequiredDialogue();
                else if (hubOnTop())
                    ScreenSettings::goLOTWProcessing();
                mLOTWCheckPending = false;
            }
            if (mShortsCheckPending)
            {
                mShortsCheckPending = false;
                if (connected)
                    _openLink(mShortsLink);
                else
                    _showNetworkErrorDialogue();
            }
        }
        if (mPendingButton != -1)
        {
            if (connected)
                _handleButtonAfterConnectionTestSuccess();
            else
                _showNetworkErrorDialogue();
            mPendingButton = -1;
        }
    }

    void Screen_MainMenu_v2::_notifyNetworkConnectionTest(bool)
    {
        if (!mLOTWUpdateRequested && GameSettings::localeIsUSA)
        {
            // Latched before the broadcast, so a further test result, even one arriving during
            // that broadcast, does not ask for the download again.
            mLOTWUpdateRequested = true;
            broadcastMessage(MID_RequestLOTWDownloadAfterTest);
        }
        if (GameSettings::enabledFeatures[kFeatureRatePrompt])
            _applyRatingRule();
    }

    // Shows the rating dialogue now or leaves it for later, once HubQueries has granted a turn.
    void Screen_MainMenu_v2::_applyRatingRule()
    {
        if (!HubQueries::takeRatePromptTurn(true, true))
            return;
        // The dialogue waits for more than 0.75 seconds without activity so that it does not cut
        // into a touch or glide; until then mRatePromptPending keeps the turn that was granted.
        if (mIdleTime > 0.75f && GameSettings::enabledFeatures[kFeatureRatePrompt])
            _showRatingDialogue();
        else
            mRatePromptPending = true;
    }

    // Expects mPendingButton to hold 4, 5 or 4356, the ids handleEvent stores. The last branch
    // takes whatever is not 4 or 4356, so a new id needs a branch of its own.
    void Screen_MainMenu_v2::_handleButtonAfterConnectionTestSuccess()
    {
        if (mPendingButton == 4356)
        {
            _openLink(mCrossPromotionLink);
            _navigationEvent("promos", "exteral_promo");
        }
        else if (mPendingButton == 4)
        {
            AnalyticsEvents::send(AnalyticsEvents::navigationAction("facebook", "", "Facebook"));
            // "URLName" carries a number, not a name: 0 here, 1 for button 5, and 2 and 3 from the
            // accepted gift and rating dialogues.
            broadcastMessage(MID_RequestOpenPage, "URLName", Kelvane::Property(0));
        }
        else
        {
            _navigationEvent("twitter", "Twitter");
            broadcastMessage(MID_RequestOpenPage, "URLName", Kelvane::Property(1));
        }
        mPendingButton = -1;
    }

    // The last step for the shorts and cross-promotion links. An address that is not http or https
    // is logged and dropped, and the player sees no dialogue.
    void Screen_MainMenu_v2::_openLink(const std::string& link)
    {
        if (!isWebLink(link))
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::WARN, "hub link \"%s\" is not a web address\n",
                                    link.c_str());
            return;
        }
        if (PondleGame* game = PondleGame::getInstance())
            game->openURL(link, false);
    }

    void Screen_MainMenu_v2::_showNetworkErrorDialogue()
    {
        // Keeps one dialogue at a time. If a shorts check and a pending button fail on the same
        // test, _onConnectionTest calls this twice, and the second call finds the first dialogue
        // queued or open and returns.
        if (!hubOnTop() || Kelvane::ScreenManager::isScreenInQueue(ST_DIALOGUE) ||
            Kelvane::ScreenManager::getScreenWithName(ST_DIALOGUE))
            return;
        Kelvane::PropertyList properties;
        properties.setValueForKey("DialogueType", Kelvane::Property(0));
        properties.setValueForKey("Header", Kelvane::Property(Kelvane::TextManager::getString("WHOOPS")));
        properties.setValueForKey("Body", Kelvane::Property(Kelvane::TextManager::getString("ERROR_NETWORK")));
        properties.setValueForKey("ID", Kelvane::Property(kNetworkErrorDialogue));
        Kelvane::ScreenManager::pushScreen(ST_DIALOGUE, properties);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    void Screen_MainMenu_v2::_showRatingDialogue()
    {
        Kelvane::PropertyList properties;
        // messageRx recognises the player's answer by this id, so it has to be the same constant
        // there.
        properties.setValueForKey("ID", Kelvane::Property(kRatingDialogue));
        properties.setValueForKey("DialogueType", Kelvane::Property(3));
        properties.setValueForKey("Header", Kelvane::Property(Kelvane::TextManager::getString("RATE_TITLE")));
        properties.setValueForKey("Body", Kelvane::Property(Kelvane::TextManager::getString("RATE_PROMPT")));
        Kelvane::ScreenManager::pushScreen(ST_DIALOGUE, properties);
        Kelvane::ScreenManager::commitScreenChanges();
    }
}
