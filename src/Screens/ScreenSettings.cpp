/*
 * Moves the game between screens by queuing pops and pushes on the static ScreenManager and then
 * committing them. The go methods replace the whole stack, reveal a screen already in it or push
 * one on top, then commit plainly or through the fade and slide helpers, which share one set of
 * transition properties. Pack movies take a detour: a file query carries the request to
 * _payoffFileExists, which picks the movie or the screen to go to without it. The refresh methods
 * copy the stacked ids before popping, because the rebuilt stack is made from them. Flags and the
 * current pack name come from GameSettings.
 */
#include <Pondle/Screens/ScreenSettings.h>

#include <algorithm>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_MenuBackground.h>

namespace Pondle
{
    namespace
    {
        const char* const kNavigationLog = "ScreenSettings";
        const char* const kCheckmarkDialogueLayout = "/Pondle/Data/SN_Dialogue_Checkmark.xml";
        const int kNoticeDialogue = 1;

        using Kelvane::Property;
        using Kelvane::PropertyList;
        using Kelvane::ScreenManager;
        using Kelvane::Transition;

        // Both texts are looked up when the dialogue is requested, so Header and Body carry
        // finished strings, while the layout goes in as a file path.
        PropertyList noInternetDialogue(const std::string& headerKey, const std::string& bodyKey)
        {
            PropertyList properties;
            properties.setValueForKey("DialogueType", Property(kNoticeDialogue));
            properties.setValueForKey("Header", Property(Kelvane::TextManager::getString(headerKey)));
            properties.setValueForKey("Layout", Property(kCheckmarkDialogueLayout));
            properties.setValueForKey("Body", Property(Kelvane::TextManager::getString(bodyKey)));
            return properties;
        }

        /// The ids of the stacked screens, bottom first, without the top `dropCount`.
        std::vector<unsigned int> stackedIdsBelowTop(int dropCount)
        {
            // The count is signed so that a dropCount beyond the stack size goes negative and the
            // loop is skipped, where an unsigned count would wrap round. With 5 screens, a
            // dropCount of 2 keeps 3 and one of 7 gives -2, so no ids. A negative dropCount counts
            // as 0.
            const int kept = static_cast<int>(ScreenManager::mScreenStack.size()) - std::max(dropCount, 0);
            // Ids are copied rather than screen pointers, so the list stays usable once the
            // screens have been popped.
            std::vector<unsigned int> ids;
            for (int i = 0; i < kept; ++i)
                ids.push_back(ScreenManager::mScreenStack[static_cast<std::size_t>(i)]->mName);
            return ids;
        }
    }

    // ---- commit styles ----

    float ScreenSettings::transitionTextScale(float screenWidth)
    {
        // The caption is drawn at half the size text grows to.
        return 0.5f * screenTextFactor(screenWidth);
    }

    Kelvane::Vector2 ScreenSettings::transitionTextPosition()
    {
        return Kelvane::Vector2(0.5f, 0.8f);
    }

    // Writes into the caller's list, so keys a caller has already set, such as the slide
    // direction, travel to the same commit. The pause length is set in either case; without
    // showText the caption keys are left out altogether.
    void ScreenSettings::_setDefaultTransitionProperties(PropertyList& properties, bool showText)
    {
        properties.setValueForKey(Transition::tk_pauseLength, Property(0));
        if (!showText)
            return;
        properties.setValueForKey(Transition::tk_fontName, Property("outlined"));
        properties.setValueForKey(Transition::tk_fontColor, Property(Kelvane::Color(255, 255, 255, 255)));
        properties.setValueForKey(Transition::tk_fontText, Property(Kelvane::TextManager::getString("LOADING")));
        properties.setValueForKey(Transition::tk_fontPosition, Property(transitionTextPosition()));
        // The width is read at each commit. A width of 544 gives a text factor of 1.5 and so a
        // caption scale of 0.75.
        properties.setValueForKey(Transition::tk_fontScale,
                                  Property(transitionTextScale(Kelvane::ScreenCoord::sScreenSize.x)));
    }

    // Commits whatever the caller has queued. The list is built afresh here, so the properties
    // given to a pushed screen don't reach the transition.
    void ScreenSettings::_fadeCommitScreen(bool showText)
    {
        PropertyList properties;
        _setDefaultTransitionProperties(properties, showText);
        ScreenManager::commitScreenChanges(TRANSITION_FADE, PondleConstants::DEFAULT_TRANSITION_FADE_LENGTH, properties);
    }

    // Runs the widget slide, with extraTransition placed before it when that is not negative.
    // TRANSITION_FADE gives the list 1, 5, while -1 leaves the slide alone. The caller's list is
    // extended in place.
    void ScreenSettings::_slideCommitScreen(PropertyList& properties, int extraTransition)
    {
        _setDefaultTransitionProperties(properties, true);
        properties.setValueForKey(Transition::tk_numScreensInStack, Property(1));
        std::vector<unsigned int> transitions;
        // The sign has to be tested before the cast, as a negative value would turn into a huge
        // unsigned transition id.
        if (extraTransition >= 0)
            transitions.push_back(static_cast<unsigned int>(extraTransition));
        transitions.push_back(TRANSITION_WIDGET_SLIDE);
        // The texture key belongs to the iris, so it is added for that transition alone.
        if (extraTransition == static_cast<int>(TRANSITION_IRIS))
            properties.setValueForKey(Transition::tk_irisTextureName, Property("/Pondle/Textures/black.webp"));
        ScreenManager::commitScreenChanges(transitions, PondleConstants::DEFAULT_TRANSITION_FADE_LENGTH, properties);
    }

    // Common path of the menus that stand alone: the old stack goes completely, including overlays
    // and dialogues, before the one new screen is queued. The commit comes last so that the pop
    // and the push take effect together.
    void ScreenSettings::_goMenuScreen(unsigned int screenId, const PropertyList& properties)
    {
        Kelvane::Logger::printf(kNavigationLog, Kelvane::Logger::DEBUG, "[ScreenSettings] In _goMenuScreen.\n");
        ScreenManager::popAllScreens();
        ScreenManager::pushScreen(screenId, properties);
        _fadeCommitScreen(true);
    }

    bool ScreenSettings::_isStacked(unsigned int screenId)
    {
        return ScreenManager::getScreenWithName(screenId) != nullptr;
    }

    // ---- the boot and the menus ----

    void ScreenSettings::goLoadingScreen()
    {
        ScreenManager::popAllScreens();
        ScreenManager::pushScreen(ST_LOADING);
        ScreenManager::commitScreenChanges();
    }

    void ScreenSettings::goMainMenu(bool firstLoad)
    {
        goMainMenu_v2(firstLoad);
    }

    void ScreenSettings::goMainMenu_v2(bool firstLoad)
    {
        Kelvane::Logger::printf(kNavigationLog, Kelvane::Logger::DEBUG, "[ScreenSettings] popAllScreens\n");
        ScreenManager::popAllScreens();
        PropertyList properties;
        // Later visits leave the key out instead of setting it to 0.
        if (firstLoad)
            properties.setValueForKey("FirstLoad", Property(1));
        ScreenManager::pushScreen(ST_MAIN_MENU_V2, properties);
        if (firstLoad)
            ScreenManager::commitScreenChanges();
        else
            _fadeCommitScreen(true);
    }

    void ScreenSettings::goHub(bool, const PropertyList& properties)
    {
        _goMenuScreen(ST_HUB, properties);
    }

    void ScreenSettings::goChapterSelect(bool, const PropertyList& properties)
    {
        goChapterSelect_v2(properties);
    }

    void ScreenSettings::goChapterSelect_v2(const PropertyList& properties)
    {
        _goMenuScreen(ST_WORLD_SELECT_V2, properties);
    }

    void ScreenSettings::goInspiredByLevelSelect()
    {
        Kelvane::Logger::printf(kNavigationLog, Kelvane::Logger::DEBUG, "[ScreenSettings] popAllScreens\n");
        _goMenuScreen(ST_LEVEL_SELECT_INSPIRED_BY, PropertyList());
    }

    void ScreenSettings::goCollectibles(int, bool popAll)
    {
        if (popAll)
            ScreenManager::popAllScreens();
        ScreenManager::pushScreen(ST_COLLECTION);
        _fadeCommitScreen(true);
    }

    void ScreenSettings::goAchievements(int)
    {
        _goMenuScreen(ST_ACHIEVEMENTS, PropertyList());
    }

    void ScreenSettings::goLevelResults(const PropertyList& properties)
    {
        _goMenuScreen(ST_RESULTS_PORTAL, properties);
    }

    // Keeps a stacked settings backdrop and swaps what lies above it. From backdrop and settings,
    // going to the credits pops the settings and leaves backdrop and credits. Without a backdrop
    // the whole stack is popped and both screens are pushed. The caller's properties go to the
    // upper screen only.
    void ScreenSettings::_goSettingsScreen(unsigned int screenId, const PropertyList& properties)
    {
        _popToRevealScreen(ST_SETTINGS_BACKGROUND, PropertyList());
        ScreenManager::pushScreen(screenId, properties);
        _fadeCommitScreen(true);
    }

    void ScreenSettings::goSettings(bool, const PropertyList& properties)
    {
        _goSettingsScreen(ST_SETTINGS, properties);
    }

    void ScreenSettings::goSettingsReset(bool)
    {
        _goSettingsScreen(ST_SETTINGS_RESET, PropertyList());
    }

    void ScreenSettings::goCredits(bool)
    {
        _goSettingsScreen(ST_CREDITS, PropertyList());
    }

    // ---- play ----

    void ScreenSettings::_commitGameplayEntry()
    {
        // Asked before the commit, while the menus being left still count as stacked even though
        // their pops are already queued.
        const bool fromMenus = _isStacked(ST_MENU_BACKGROUND) || _isStacked(ST_SETTINGS_BACKGROUND);
        // The slide is kept for leaving a menu or settings backdrop. Any other entry takes the
        // fade, and challenge2game forces the fade from the menus too.
        if (GameSettings::challenge2game || !fromMenus)
        {
            _fadeCommitScreen(true);
            return;
        }
        // The screens fade while the menu's widgets slide up and away, and the backdrop glides the other way.
        PropertyList properties;
        // Must stay opposite to the direction passed to animate() below, or the widgets and the
        // backdrop would move the same way.
        properties.setValueForKey(Transition::tk_slideDirection, Property(Kelvane::Vector2(0.0f, -1.0f)));
        properties.setValueForKey(Transition::tk_widgetSlideOut, Property(0));
        // This is null when only the settings backdrop is stacked. The cast then gives null as
        // well, so the animation is skipped and the slide still runs.
        Kelvane::GameScreen* backdrop = ScreenManager::getScreenWithName(ST_MENU_BACKGROUND);
        if (auto* background = dynamic_cast<Screen_MenuBackground*>(backdrop))
            background->animate(Kelvane::Vector2(0.0f, 1.0f), PondleConstants::DEFAULT_TRANSITION_WIDGET_SLIDE_LENGTH,
                                false);
        _slideCommitScreen(properties, static_cast<int>(TRANSITION_FADE));
    }

    // The properties reach the game screen only when it has to be pushed; a revealed one is not
    // handed them. The first call only queues, and the second picks the transition and commits.
    void ScreenSettings::goGame(const PropertyList& properties)
    {
        _popToRevealScreen(ST_GAME, properties);
        _commitGameplayEntry();
    }

    // No list screen is pushed here: the call leads straight to the current pack's sandbox level.
    void ScreenSettings::goLevelSelect(const PropertyList& properties)
    {
        goGameSandbox(properties);
    }

    // Looks up the sandbox level of the current pack in the LevelPackInfo table and enters the
    // sandbox screen with it.
    void ScreenSettings::goGameSandbox(const PropertyList& properties)
    {
        GameSettings::mPlaySandbox = GameSettings::currentLevelPackName == "LP_ARTIST";
        std::string sandboxLevel;
        {
            // The pack name is bound to the placeholder rather than joined into the condition. The
            // enclosing block ends the iterator's life before any screen is queued.
            Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY,
                                           PondleConstants::LevelPackInfoColumns[PondleConstants::LPI_Sandbox_Level],
                                           "LevelPackInfo",
                                           std::string(PondleConstants::LevelPackInfoColumns[PondleConstants::LPI_PackName]) +
                                               " = ?",
                                           {Kelvane::DatabaseValue(GameSettings::currentLevelPackName)});
            while (rows.next())
                sandboxLevel = rows.getStringAtIndex(0); // the last row read wins
        }
        // With no matching row, or an empty level name, nothing is queued and the stack stays as
        // it was.
        if (sandboxLevel.empty())
            return;
        // A copy, because the caller's list is const and needs three more keys.
        PropertyList sandbox = properties;
        // The table holds the name without its extension: "garden" would become "garden.png".
        sandbox.setValueForKey("Level", Property(sandboxLevel + ".png"));
        sandbox.setValueForKey("CameraSize", Property(Kelvane::Vector2(64.0f, 96.0f)));
        sandbox.setValueForKey("CameraPos", Property(Kelvane::Vector2(0.0f, 0.0f)));
        _popToRevealScreen(ST_GAME_SANDBOX, sandbox);
        _commitGameplayEntry();
    }

    // ---- pack movies ----

    void ScreenSettings::goPayoff(int packIndex)
    {
        PropertyList properties;
        properties.setValueForKey("PackIndex", Property(packIndex));
        // Tells _payoffFileExists where to go when there is no movie: false leads to the pack
        // select, true to the next level.
        properties.setValueForKey("Intro", Property(false));
        _askForPackMovie("_pack_outro", properties);
    }

    // The level file travels along as NextLevelName, so that the callback can hand it to the video
    // screen or start the level itself.
    void ScreenSettings::goPreoff(int packIndex, const std::string& levelFile)
    {
        PropertyList properties;
        properties.setValueForKey("PackIndex", Property(packIndex));
        properties.setValueForKey("NextLevelName", Property(levelFile));
        properties.setValueForKey("Intro", Property(true));
        _askForPackMovie("_pack_intro", properties);
    }

    // Starts the query and leaves the navigation to the callback, so nothing is queued or
    // committed here. The pack name is read now: LP_ARTIST with "_pack_intro" asks for
    // /Pondle/Movies/LP_ARTIST_pack_intro.mp4. The properties go along as the callback's user
    // data.
    void ScreenSettings::_askForPackMovie(const std::string& suffix, const PropertyList& properties)
    {
        const std::string path = "/Pondle/Movies/" + GameSettings::currentLevelPackName + suffix + ".mp4";
        Kelvane::FileManager::getInstancePtr()->fileExists(path, Kelvane::CreateCallbackPtr(&ScreenSettings::_payoffFileExists),
                                                           properties, Kelvane::FileManager::PP_PlatformSpecific);
    }

    // Finishes goPayoff and goPreoff. An existing movie is shown on the video screen; otherwise an
    // intro starts its level and an outro moves on to the pack select. The argument must point to
    // FileExistsCallbackParameters, since the cast is unchecked.
    void ScreenSettings::_payoffFileExists(void* result)
    {
        const auto* answer = static_cast<const Kelvane::FileManager::FileExistsCallbackParameters*>(result);
        const PropertyList empty;
        // Missing user data is treated as a list without keys, which reads as an outro of pack 0.
        // The fallback is a named local so that the reference stays valid to the end of the
        // method.
        const PropertyList& request = answer->userData ? *answer->userData : empty;
        const bool intro = request.keyExists("Intro") && request["Intro"].asBool();
        const int packIndex = request.keyExists("PackIndex") ? request["PackIndex"].asInt() : 0;
        if (answer->exists)
        {
            PropertyList movie;
            movie.setValueForKey("MovieURL", Property(answer->fullPath));
            movie.setValueForKey("PackIndex", Property(packIndex));
            movie.setValueForKey("Intro", Property(intro));
            // Only goPreoff sets this key, so an outro passes none on.
            if (request.keyExists("NextLevelName"))
                movie.setValueForKey("NextLevelName", request["NextLevelName"]);
            ScreenManager::popAllScreens();
            ScreenManager::pushScreen(ST_VIDEO, movie);
            _fadeCommitScreen(true);
            return;
        }
        if (intro)
        {
            GameSettings::goPlayLevel(request.keyExists("NextLevelName") ? request["NextLevelName"].asString() : "",
                                      true, -1, false, false);
            return;
        }
        PropertyList nextPack;
        // After the outro of pack 2, the pack select is asked to move to index 3.
        nextPack.setValueForKey("DollyToPackIndex", Property(packIndex + 1));
        goChapterSelect_v2(nextPack);
    }

    // ---- overlays, dialogues and developer screens ----

    void ScreenSettings::goChallenges(int widgetPressed)
    {
        PropertyList properties;
        // The screen pushed is the scroll group. The challenges id is only a property of it, so a
        // search of the stack for ST_CHALLENGES will not find this entry.
        properties.setValueForKey("NextScreen", Property(static_cast<int>(ST_CHALLENGES)));
        properties.setValueForKey("BackgroundColor", Property(Kelvane::Color(0, 95, 99, 255)));
        properties.setValueForKey("IsChallengeScreen", Property(1));
        properties.setValueForKey("WidgetPressed", Property(widgetPressed));
        // Taken before the push, so it names the screen the list opens over; -1 stands for an
        // empty stack.
        const Kelvane::GameScreen* top = ScreenManager::peekTop();
        properties.setValueForKey("CurrentScreen", Property(top ? static_cast<int>(top->mName) : -1));
        ScreenManager::pushScreen(ST_SCROLL_GROUP, properties);
        ScreenManager::commitScreenChanges();
    }

    void ScreenSettings::goGameMenu(const PropertyList& properties)
    {
        ScreenManager::pushScreen(ST_MENU_OVERLAY, properties);
        ScreenManager::commitScreenChanges();
    }

    void ScreenSettings::goDialogue(const PropertyList& properties)
    {
        ScreenManager::pushScreen(ST_DIALOGUE, properties);
        ScreenManager::commitScreenChanges();
    }

    void ScreenSettings::goNoInternetDownloadRequiredDialogue()
    {
        // The string used as the header here is the body in goNoInternetDialogue, so rewording
        // ERROR_NETWORK changes both dialogues.
        goDialogue(noInternetDialogue("ERROR_NETWORK", "RE_DOWNLOAD_ALT"));
    }

    void ScreenSettings::goNoInternetDialogue()
    {
        goDialogue(noInternetDialogue("WHOOPS", "ERROR_NETWORK"));
    }

    void ScreenSettings::goIAPProcessing()
    {
        ScreenManager::pushScreen(ST_IAP_PROCESSING);
        ScreenManager::commitScreenChanges();
    }

    void ScreenSettings::goLOTWProcessing()
    {
        ScreenManager::pushScreen(ST_LOTW_PROCESSING);
        ScreenManager::commitScreenChanges();
    }

    void ScreenSettings::goVexoDownload(const PropertyList& properties)
    {
        ScreenManager::pushScreen(ST_VEXO_DOWNLOAD, properties);
        ScreenManager::commitScreenChanges();
    }

    void ScreenSettings::goEditorLevelSelect(const PropertyList& properties)
    {
        // Has to be asked before popAllScreens. A stacked browser is still replaced by a new one,
        // so the new properties take effect; the answer only chooses the commit.
        const bool alreadyStacked = _isStacked(ST_EDITOR_LEVEL_SELECT);
        ScreenManager::popAllScreens();
        ScreenManager::pushScreen(ST_EDITOR_LEVEL_SELECT, properties);
        if (alreadyStacked)
            ScreenManager::commitScreenChanges();
        else
            _fadeCommitScreen(true);
    }

    void ScreenSettings::goDebugMenu(bool showVersion)
    {
        PropertyList properties;
        properties.setValueForKey("ShowVersion", Property(showVersion));
        ScreenManager::pushScreen(ST_DEBUG_MENU, properties);
        ScreenManager::commitScreenChanges();
    }

    void ScreenSettings::goPerformanceTest()
    {
        ScreenManager::pushScreen(ST_PERFORMANCE_TEST);
        ScreenManager::commitScreenChanges();
    }

    // ---- rebuilding the stack ----

    bool ScreenSettings::_popToRevealScreen(unsigned int screenId, const PropertyList& properties)
    {
        const std::vector<Kelvane::GameScreen*>& stack = ScreenManager::mScreenStack;
        // Counts the screens above the target. When nothing matches, it ends up as the size of the
        // whole stack.
        std::size_t above = 0;
        bool found = false;
        // Walks from the top down, so the uppermost match wins. The decrement sits in the test
        // because an unsigned index can't go below zero.
        for (std::size_t i = stack.size(); i-- > 0;)
        {
            // While changeStoryline is set no screen matches, so even a stacked target is popped
            // and pushed anew.
            if (stack[i]->mName == screenId && !GameSettings::changeStoryline)
            {
                found = true;
                break;
            }
            ++above;
        }
        // The number of pops is fixed before the first one. With A, B, C stacked and B wanted, one
        // screen is popped; with D wanted, all three are, and D is pushed.
        for (std::size_t i = 0; i < above; ++i)
            ScreenManager::popScreen(true);
        // Cleared only after the search, which reads it at every step, so one storyline change
        // forces one rebuild.
        GameSettings::changeStoryline = false;
        if (found)
            return true;
        ScreenManager::pushScreen(screenId, properties);
        return false;
    }

    // The underscored method only queues, which lets callers choose a transition; this one adds
    // the plain commit.
    void ScreenSettings::popToRevealScreen(unsigned int screenId, const PropertyList& properties)
    {
        _popToRevealScreen(screenId, properties);
        ScreenManager::commitScreenChanges();
    }

    // The ids must run bottom first to restore the order, and each screen gets the same
    // properties.
    void ScreenSettings::_pushAll(const std::vector<unsigned int>& bottomFirst, const PropertyList& properties)
    {
        for (unsigned int id : bottomFirst)
            ScreenManager::pushScreen(id, properties);
    }

    void ScreenSettings::refreshStack(const PropertyList& properties, int dropCount, bool showText)
    {
        // Must be read before popAllScreens. With A, B, C stacked and a dropCount of 1, A and B
        // are pushed again as new screens.
        const std::vector<unsigned int> kept = stackedIdsBelowTop(dropCount);
        ScreenManager::popAllScreens();
        _fadeCommitScreen(showText);
        // Queued after the commit: they join the changes the fade applies at its midpoint.
        _pushAll(kept, properties);
    }

    void ScreenSettings::refreshStackAfterDownload(const PropertyList& properties, int dropCount)
    {
        std::vector<unsigned int> kept;
        if (properties.keyExists("goChallenges"))
        {
            // Runs from the bottom and stops after the first pack select, which is itself kept. If
            // C is that screen in A, C, D, the list is A, C.
            for (const Kelvane::GameScreen* screen : ScreenManager::mScreenStack)
            {
                kept.push_back(screen->mName);
                if (screen->mName == ST_WORLD_SELECT)
                    break;
            }
            // Without a pack select the loop has copied the whole stack, so the list is cut to its
            // bottom id. Taking the minimum keeps an empty list empty, where a plain resize to 1
            // would add an id of 0.
            if (!_isStacked(ST_WORLD_SELECT))
                kept.resize(std::min<std::size_t>(kept.size(), 1));
        }
        else
        {
            kept = stackedIdsBelowTop(dropCount);
        }
        ScreenManager::popAllScreens();
        _pushAll(kept, properties);
        _fadeCommitScreen(true);
    }
}
