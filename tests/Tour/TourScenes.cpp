/*
 * Builds the table of stops that the tour test walks, each pairing a name with a function that
 * steers the game to one screen, the extra refreshes to run after it and the rules its buttons are
 * judged by. The small functions return closures, so nothing touches the game while the table is
 * built; the test runs them later, one per visit. Many go through hub(), which writes the save,
 * opens the hub and waits for it to rest, and then change one thing from there. They share the
 * save database, the static fields of GameSettings and the screen stack, so rows and fields must
 * be set before the screen that depends on them is opened.
 */
#include "TourScenes.h"

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/Notifications/NotificationSingleton.h>
#include <Pondle/Screens/Boot/ScreenSettings.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Downloads/Screen_IAPProcessing.h>
#include <Pondle/Screens/Menus/Screen_MainMenu_v2.h>
#include <Pondle/Screens/Results/Screen_ResultsPortal.h>
#include <Pondle/Screens/LevelSelect/Screen_WorldSelect.h>
#include <Pondle/Screens/LevelSelect/Screen_WorldSelect_v2.h>

#include "TourShell.h"

using Kelvane::Property;
using Kelvane::PropertyList;
using Kelvane::ScreenManager;
using Kelvane::Vector2;
using Pondle::GameSettings;
using Pondle::ScreenSettings;

namespace PondleTest
{
    namespace
    {
        // Read anew at each call, since the same scene functions run at the phone's size and at
        // the tablet's; a point worked out while the table is built would fit neither for certain.
        Vector2 screen() { return Kelvane::ScreenCoord::sScreenSize; }
    }

    // The statement goes to the save database as it stands, so callers that join in a level name
    // put the single quotes round it themselves. An UPDATE whose WHERE matches no row changes
    // nothing, so the level must already have its row.
    void sql(const std::string& statement)
    {
        Kelvane::DatabaseManager::queryDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY, statement);
    }

    // Writes the same values on every call, so it also undoes a change to Stars or BestScore of
    // varore_01 and varore_02 made earlier in the same stop. HintsUnlocked is not written here,
    // which visualHints() relies on.
    void returningPlayer()
    {
        sql("UPDATE LevelInfo SET Unlocked = 1, Stars = 3, BestScore = 4200 WHERE Name = 'varore_01'");
        sql("UPDATE LevelInfo SET Unlocked = 1, Stars = 1, BestScore = 2100 WHERE Name = 'varore_02'");
        // These two get no stars or score, only the unlocking. growing_01 is the level the second
        // storyline's gameplay stop plays.
        sql("UPDATE LevelInfo SET Unlocked = 1 WHERE Name IN ('varore_03', 'growing_01')");
    }

    // The save is written first, so the progress is in place when the hub opens. The wait at the
    // end matters to callers that swipe at once: they need the hub at rest.
    void hub(TourShell& shell)
    {
        returningPlayer();
        ScreenSettings::goMainMenu_v2(false);
        shell.settle();
    }

    // A positive direction drags the finger leftwards and so brings in the page on the right: on a
    // screen 1000 wide it goes from 800 to 200, at 45% of the height. Zero or a negative direction
    // runs the same path backwards.
    void swipePage(TourShell& shell, int direction)
    {
        const float from = direction > 0 ? 0.8f : 0.2f;
        shell.swipe(Vector2(screen().x * from, screen().y * 0.45f), Vector2(screen().x * (1.0f - from), screen().y * 0.45f));
        shell.settle();
        // hubPage() calls this in a loop, so these refreshes also keep one swipe apart from the
        // next.
        shell.refresh(40);
    }

    // Looks from the end of the stack to its start and takes the first screen that holds the
    // widget; `onScreen` 0 accepts any screen, another value only the screen of that name. The
    // result is a world position with no view origin taken off, so it fits a tap only where the
    // screen's view starts at (0, 0).
    Vector2 centreOf(int id, unsigned int onScreen)
    {
        const std::vector<Kelvane::GameScreen*>& stack = ScreenManager::mScreenStack;
        for (auto screen = stack.rbegin(); screen != stack.rend(); ++screen)
            if ((*screen)->mWidgetManager && (onScreen == 0 || (*screen)->mName == onScreen))
                if (Kelvane::Widget* widget = (*screen)->mWidgetManager->getWidget(id))
                    return widget->getWorldPosition2D();
        // No screen held the widget. The caller gets a point above and left of the screen's corner
        // rather than an error, so a wrong id shows up as a tap that did not do its work.
        return Vector2(-1.0f, -1.0f);
    }

    // A camera's position is the middle of its view, so half its size is taken off to reach the
    // top left. A camera at (1500, 400) with a size of (1000, 800) gives (1000, 0), and a widget
    // at world x 1200 is then seen at 200. The casts give null for a screen of another class,
    // which leaves the camera null and the origin at (0, 0).
    Vector2 viewOrigin(unsigned int screenId)
    {
        const Kelvane::Camera* camera = nullptr;
        if (auto* hub = dynamic_cast<Pondle::Screen_MainMenu_v2*>(ScreenManager::getScreenWithName(screenId)))
            camera = hub->getCamera();
        if (auto* select = dynamic_cast<Pondle::Screen_WorldSelect_v2*>(ScreenManager::getScreenWithName(screenId)))
            camera = select->camera();
        return camera ? camera->getPosition() - camera->getSize() * 0.5f : Vector2(0.0f, 0.0f);
    }

    namespace
    {
        /// The hub, paged `pages` to the right by swipes.
        std::function<void(TourShell&)> hubPage(int pages)
        {
            // `pages` is captured by value because the closure outlives this call. With 0 the loop
            // does not run and the hub stays on the page it opened on; with 2 there are two
            // swipes, each brought to rest before the next.
            return [pages](TourShell& shell) {
                hub(shell);
                for (int page = 0; page < pages; ++page)
                    swipePage(shell, 1);
            };
        }

        // The pack travels through static fields, not through the properties of the screen, so
        // this must run before the level select is opened. All four fields are written, so that
        // none keeps a value from an earlier stop.
        void pack(const std::string& name, int storyline, int index)
        {
            GameSettings::currentStoryline = storyline;
            GameSettings::currentLevelPackName = name;
            GameSettings::currentLevelPackIndex = index;
            GameSettings::currentIAPPackIndex = -1;
        }

        // The property list is empty, so the storyline field alone tells the stop for 1000 from
        // the one for 1001. The screen is left still opening: a caller that wants to touch it must
        // call settle() first.
        std::function<void(TourShell&)> episodeSelect(int storyline)
        {
            return [storyline](TourShell& shell) {
                hub(shell);
                GameSettings::currentStoryline = storyline;
                ScreenSettings::goChapterSelect_v2(PropertyList());
            };
        }

        // Ends with the level opened and at rest, so longer stops can call the returned closure
        // with their shell and go on from there with taps or recorded touches.
        std::function<void(TourShell&)> play(const std::string& levelFile)
        {
            return [levelFile](TourShell& shell) {
                hub(shell);
                GameSettings::goPlayLevel(levelFile, true, -1, false, false);
                shell.settle();
            };
        }

        // For openers that need no shell. Nothing waits after `open`, since the test settles the
        // screens itself once the scene is shown; a stop that has to tap what it opened needs a
        // closure of its own.
        std::function<void(TourShell&)> fromHub(std::function<void()> open)
        {
            return [open](TourShell& shell) {
                hub(shell);
                open();
            };
        }

        // The texts are looked up inside the closure, when the stop is shown: the table is already
        // built to name the tests, before a visit boots the game. Each type gets an ID of its own,
        // so type 3 is opened as 903.
        std::function<void(TourShell&)> dialogue(int type)
        {
            return fromHub([type] {
                PropertyList properties;
                properties.setValueForKey("ID", Property(900 + type));
                properties.setValueForKey("DialogueType", Property(type));
                properties.setValueForKey("Header", Property(Kelvane::TextManager::getString("WHOOPS")));
                properties.setValueForKey("Body", Property(Kelvane::TextManager::getString("ERROR_NETWORK")));
                ScreenSettings::goDialogue(properties);
            });
        }

        // Without `viewOrigin` the checks would take world positions for screen positions and
        // misjudge the widgets once the camera has moved to another page.
        ButtonRules paged()
        {
            ButtonRules rules;
            rules.pagesSideways = true;
            rules.viewOrigin = &viewOrigin;
            return rules;
        }

        /// A download banner's panel (8) and texts (1, 2) lie over the hub's buttons: the overlay takes the presses
        /// on the banner while it shows.
        ButtonRules underDownloadBanner()
        {
            ButtonRules rules = paged();
            // An IntendedStack names a single upper widget, so the three parts of the banner need
            // an entry each.
            for (int upper : {1, 2, 8})
                rules.intendedStacks.push_back({Pondle::ST_MAIN_MENU_V2, IntendedStack::kAnyButton, upper});
            return rules;
        }

        /// A pop-up banner (1) lies over the hub's buttons for its few seconds: the overlay takes the presses on it.
        ButtonRules underBanner()
        {
            ButtonRules rules = paged();
            rules.intendedStacks.push_back({Pondle::ST_MAIN_MENU_V2, IntendedStack::kAnyButton, 1});
            return rules;
        }

        /// The first hub draws each storyline's two lines (1200 + row, 1300 + row) at the smaller scale of the two.
        ButtonRules firstHubLines()
        {
            ButtonRules rules;
            // Gives the six labels 1201, 1301, 1202, 1302, 1203 and 1303.
            for (int row = 1; row <= 3; ++row)
                for (int line : {1200, 1300})
                    rules.textsAtASharedScale.push_back({Pondle::ST_HUB, line + row});
            return rules;
        }

        /// The hub's intro cover lies over its buttons until the slide-in ends; the hub takes no touches till then.
        ButtonRules underIntroCover()
        {
            ButtonRules rules = paged();
            rules.intendedStacks.push_back({Pondle::ST_MAIN_MENU_V2, IntendedStack::kAnyButton, 4000});
            return rules;
        }

        /// `screenId` pushed over the hub with `properties` and committed at once.
        std::function<void(TourShell&)> overHub(unsigned int screenId, PropertyList properties = PropertyList())
        {
            return fromHub([screenId, properties] {
                ScreenManager::pushScreen(screenId, properties);
                ScreenManager::commitScreenChanges();
            });
        }

        /// `screenId` alone on the stack with `properties`.
        std::function<void(TourShell&)> alone(unsigned int screenId, PropertyList properties = PropertyList())
        {
            // Nothing is popped here: the stop relies on the shell's reset before each scene. The
            // save is written by hand, as hub() is not called.
            return [screenId, properties](TourShell&) {
                returningPlayer();
                ScreenManager::pushScreen(screenId, properties);
                ScreenManager::commitScreenChanges();
            };
        }

        // Starts a list with its first property; callers add more with setValueForKey. Where it is
        // called straight in the table it runs while the table is built, so the value must not
        // need a running game, as a text lookup would.
        PropertyList with(const std::string& key, const Property& value)
        {
            PropertyList properties;
            properties.setValueForKey(key, value);
            return properties;
        }

        /// The level grid of the first pack over its live level.
        void levelGrid(TourShell& shell)
        {
            hub(shell);
            pack("LP_VARORE", 1000, 0);
            ScreenSettings::goLevelSelect(PropertyList());
            // The locked-level stop taps a cell right after this, so the grid has to be at rest by
            // the end.
            shell.settle();
        }

        /// A banner of `kind` over the hub, where the game puts it.
        std::function<void(TourShell&)> banner(const std::string& kind, const std::string& textKey)
        {
            // The rules in the table must match `kind`: "standard" and "results" go with
            // underBanner(), "lotw_assets" and "iap_assets" with underDownloadBanner(), whose
            // banner has more widgets over the buttons.
            return fromHub([kind, textKey] {
                Pondle::NotificationSingleton::getInstancePtr()->notify(Kelvane::TextManager::getString(textKey), kind,
                                                                         10.0f, 0, Vector2());
            });
        }

        /// The pop-up of the achievement `id` as the achievement manager hands it to the overlay, reported by
        /// `screenId`, and held up a while.
        void achievementPopUp(const std::string& id, int screenId)
        {
            // Calls the manager's callback directly, so the stop need not earn the achievement.
            // `id` is also the key of the text, set after the prefix and a space. The record is a
            // local and the callback gets a pointer to it, good only until this function returns.
            Kelvane::AchievementManager::AchievementNotificationParameters record;
            record.text = Kelvane::TextManager::getString("ACHIEVEMENT_UNLOCKED_PREFIX") + " " +
                          Kelvane::TextManager::getString(id);
            record.displayTime = 10.0f;
            record.screenID = screenId;
            Kelvane::AchievementManager::getInstancePtr()->mNotificationCallback->invoke(&record);
        }

        /// The first level played to its win with the level's own recorded touches, until the results show
        /// their score.
        void winFirstLevel(TourShell& shell)
        {
            play("/Pondle/Levels/Pondle/varore_01")(shell);
            shell.playTouches(std::string(PONDLE_CONTENT_DIR) + "/Pondle/Levels/Pondle/varore_01_win.touches",
                              [] {
                                  // While the level is still in play there is no results portal to
                                  // cast, so the test stays false; it turns true only once the
                                  // portal exists and has its score shown.
                                  auto* results = dynamic_cast<Pondle::Screen_ResultsPortal*>(
                                      ScreenManager::getScreenWithName(Pondle::ST_RESULTS_PORTAL));
                                  return results && results->mScoreShown;
                              },
                              60 * 40);
        }

        /// The widget `id` of the gameplay screen of `level` (of the first storyline) tapped once the level is
        /// playable, `before` done just before the tap: the returning player's save is in place by then, so
        /// `before` can change the level's row.
        std::function<void(TourShell&)> tapInLevel(const std::string& level, int id,
                                                   std::function<void()> before = [] {})
        {
            // The order matters: play() goes through hub(), which writes the returning player's
            // rows, so `before` must come after it or its change would be overwritten. The 120
            // refreshes then run with that change in place, and the tap comes last.
            return [level, id, before](TourShell& shell) {
                play("/Pondle/Levels/Pondle/" + level)(shell);
                before();
                shell.refresh(120);
                // The screen is named because ids repeat between screens: the results portal has a
                // 200 too, and a search of the whole stack would find that one first.
                shell.tap(centreOf(id, Pondle::ST_GAME));
            };
        }

        /// The visual hint of `level`, its hints bought.
        std::function<void(TourShell&)> visualHints(const std::string& level)
        {
            return [level](TourShell& shell) {
                // This may come before the level is opened, because returningPlayer() leaves
                // HintsUnlocked alone. The same tap on 500 without this row change is the
                // 552_hint_dialogue stop.
                sql("UPDATE LevelInfo SET HintsUnlocked = 1 WHERE Name = '" + level + "'");
                tapInLevel(level, 500)(shell);
            };
        }

        /// The challenge list as the bonus storyline's pack select opens it: its transition takes the look of the
        /// pack select's challenges button, and the list shows the challenges of the storyline it is opened in.
        void challengesFromPackSelect(TourShell& shell)
        {
            hub(shell);
            GameSettings::currentStoryline = PondleConstants::ST_Vexo;
            // Takes the hub off, so that the pack select stands in its place instead of over it.
            // The storyline is set before the push, since the screen gets no properties.
            ScreenManager::popAllScreens();
            ScreenManager::pushScreen(Pondle::ST_WORLD_SELECT);
            ScreenManager::commitScreenChanges();
            shell.settle();
            shell.tap(centreOf(Pondle::Screen_WorldSelect::W_CHALLENGES));
        }

        /// The movie screen: its black backdrop, over which the platform shows the movie.
        TourScene movieScreen()
        {
            // `flatByDesign` is set on the finished scene, which is why this stop has a function
            // of its own. It makes the test skip the check for a frame of one colour, which a
            // black backdrop would fail.
            TourScene scene("546_video", alone(Pondle::ST_VIDEO, with("MovieURL", Property("/Pondle/Movies/LP_VARORE_pack_intro.mp4"))));
            scene.flatByDesign = true;
            return scene;
        }

        // Each entry gives the name, the function and, where needed, the extra refreshes and the
        // rules. The name serves as the test's name and the picture's file name, so it must be
        // unique and hold only letters, digits and underscores, as GoogleTest asks of parameter
        // names.
        std::vector<TourScene> scenes()
        {
            const ButtonRules results = [] {
                ButtonRules rules;
                rules.resultsFillTheScreen = true;
                return rules;
            }();
            return {
                {"500_achievements", fromHub([] { ScreenSettings::goAchievements(0); })},
                {"500_achievement_detail",
                 [](TourShell& shell) {
                     hub(shell);
                     ScreenSettings::goAchievements(0);
                     // The list must be at rest before the tap, as centreOf() reads where the
                     // widget is at that moment.
                     shell.settle();
                     shell.tap(centreOf(400));
                 }},
                {"504_collection", fromHub([] { ScreenSettings::goCollectibles(0, true); })},
                {"505_credits", fromHub([] { ScreenSettings::goCredits(false); })},
                {"508_loading_overlay", alone(Pondle::ST_LOADING_OVERLAY)},
                {"509_dialogue_0", dialogue(0)},
                {"509_dialogue_1", dialogue(1)},
                {"509_dialogue_2", dialogue(2)},
                {"509_dialogue_3", dialogue(3)},
                {"509_dialogue_4", dialogue(4)},
                {"509_dialogue_5", dialogue(5)},
                {"510_lotw_processing", fromHub([] { ScreenSettings::goLOTWProcessing(); })},
                {"511_iap_processing", fromHub([] { ScreenSettings::goIAPProcessing(); })},
                // Fifteen seconds on, the wait gives up and says so.
                {"511_iap_processing_gave_up", alone(Pondle::ST_IAP_PROCESSING),
                 int(Pondle::Screen_IAPProcessing::GIVE_UP_SECONDS * 60.0f) + 30},
                {"512_comic_strip", alone(Pondle::ST_COMIC_STRIP), 60},
                {"517_full_screen_alert", fromHub([] {
                     ScreenManager::pushScreen(Pondle::ST_FULL_SCREEN_ALERT,
                                               with("Text", Property(Kelvane::TextManager::getString("ARE_YOU_SURE"))));
                     ScreenManager::commitScreenChanges();
                 })},
                {"518_gameplay", play("/Pondle/Levels/Pondle/varore_01"), 60},
                {"518_gameplay_second_storyline", play("/Pondle/Levels/Tarbo/growing_01"), 60},
                {"518_gameplay_ember_steps_1", play("/Pondle/Levels/Pondle/flames_01"), 60},
                {"518_gameplay_ember_steps_2", play("/Pondle/Levels/Pondle/flames_02"), 60},
                {"518_gameplay_clouds", play("/Pondle/Levels/Vexo/winds_01"), 300},
                {"521_first_hub", fromHub([] { ScreenSettings::goHub(false, PropertyList()); }), 30, firstHubLines()},
                {"523_level_select", [](TourShell& shell) {
                     hub(shell);
                     pack("LP_VARORE", 1000, 0);
                     ScreenManager::pushScreen(Pondle::ST_LEVEL_SELECT);
                     ScreenManager::commitScreenChanges();
                 }},
                {"524_level_grid", levelGrid},
                {"524_level_grid_locked_level", [](TourShell& shell) {
                     levelGrid(shell);
                     shell.tap(centreOf(303));
                 }, 10},
                {"525_first_main_menu", alone(Pondle::ST_MAIN_MENU)},
                {"526_hub", hubPage(0), 30, paged()},
                // A returning player's start: the hub slides in from the left under its cover; seen half-way.
                {"526_hub_first_load", [](TourShell&) {
                     // hub() is not used here: it opens the hub with false and waits for it to
                     // rest, while this stop needs the opening made with true.
                     returningPlayer();
                     ScreenSettings::goMainMenu_v2(true);
                 }, 30, underIntroCover()},
                {"526_hub_page_1", hubPage(1), 30, paged()},
                {"526_hub_dragged", [](TourShell& shell) {
                     hub(shell);
                     // Shorter than the 0.8 to 0.2 of swipePage(), and with the last argument
                     // given, so the hub is caught as a drag leaves it rather than after a page
                     // turn.
                     shell.swipe(Vector2(screen().x * 0.7f, screen().y * 0.45f), Vector2(screen().x * 0.3f, screen().y * 0.45f),
                                 30);
                 }, 60, paged()},
                {"526_hub_page_2", hubPage(2), 30, paged()},
                {"526_hub_page_3", hubPage(3), 30, paged()},
                {"528_menu_background", alone(Pondle::ST_MENU_BACKGROUND)},
                {"529_pause", [](TourShell& shell) {
                     play("/Pondle/Levels/Pondle/varore_01")(shell);
                     ScreenSettings::goGameMenu(PropertyList());
                 }},
                {"531_results", winFirstLevel, 180, results},
                // Earned at the win, the pop-up shows while the results count up.
                {"531_results_achievement", [](TourShell& shell) {
                     winFirstLevel(shell);
                     achievementPopUp("ACH_HOWD_THAT_GET_THERE", Pondle::ST_RESULTS_PORTAL);
                 }, 60, results},
                {"531_results_next_level", [](TourShell& shell) {
                     winFirstLevel(shell);
                     // The same 180 refreshes the 531_results stop waits, so the button is tapped
                     // on the results as that picture shows them. The tap leaves the portal, so
                     // this stop does not take the `results` rules.
                     shell.refresh(180);
                     shell.tap(centreOf(Pondle::Screen_ResultsPortal::W_NEXT));
                 }, 150},
                {"531_results_bonus", [](TourShell&) {
                     // The results are opened from properties alone, with no level played, so the
                     // save has to be written here.
                     returningPlayer();
                     PropertyList properties = with("IsBonus", Property(1));
                     properties.setValueForKey("TimeUsed", Property(42));
                     properties.setValueForKey("TimeRequired", Property(30));
                     properties.setValueForKey("Stars", Property(2));
                     ScreenSettings::goLevelResults(properties);
                 }, 240, results},
                {"531_results_level_of_the_week", [](TourShell&) {
                     returningPlayer();
                     PropertyList properties = with("IsLOTWResults", Property(true));
                     properties.setValueForKey("Stars", Property(3));
                     properties.setValueForKey("ScoreStars", Property(3000));
                     properties.setValueForKey("ScoreTime", Property(600));
                     properties.setValueForKey("ScoreOverflow", Property(400));
                     // The total is handed over, not added up here: 3000 + 600 + 400 = 4000.
                     // Change it together with its parts.
                     properties.setValueForKey("ScoreTotal", Property(4000));
                     ScreenSettings::goLevelResults(properties);
                 }, 300, results},
                {"532_puppet_show", alone(Pondle::ST_PUPPET_SHOW, with("PuppetShowFile", Property("/PuppetShows/intro_01.ps"))),
                 90},
                {"534_settings", fromHub([] { ScreenSettings::goSettings(false, PropertyList()); })},
                {"535_settings_background", alone(Pondle::ST_SETTINGS_BACKGROUND)},
                {"536_settings_profile", overHub(Pondle::ST_SETTINGS_PROFILE)},
                {"537_settings_reset", fromHub([] { ScreenSettings::goSettingsReset(false); })},
                {"540_pack_select", fromHub([] {
                     ScreenManager::popAllScreens();
                     ScreenManager::pushScreen(Pondle::ST_WORLD_SELECT);
                     ScreenManager::commitScreenChanges();
                 })},
                {"541_episode_select", episodeSelect(1000), 30, paged()},
                {"541_episode_select_swiped", [](TourShell& shell) {
                     episodeSelect(1000)(shell);
                     // episodeSelect() returns with the screen still opening; the drag must start
                     // from a screen at rest.
                     shell.settle();
                     // A hand's drag of two fifths of the screen, not a flick.
                     shell.swipe(Vector2(screen().x * 0.7f, screen().y * 0.45f), Vector2(screen().x * 0.3f, screen().y * 0.45f),
                                 30);
                 }, 60, paged()},
                {"541_episode_select_second_storyline", episodeSelect(1001), 30, paged()},
                {"542_water_demo", alone(Pondle::ST_VUDAD_DEMO), 60},
                {"543_game_transition", overHub(Pondle::ST_GAME_TRANSITION)},
                {"544_vexo_download", fromHub([] { ScreenSettings::goVexoDownload(PropertyList()); })},
                {"545_challenges", challengesFromPackSelect},
                movieScreen(),
                {"547_loading", alone(Pondle::ST_LOADING), 2},
                {"548_inspired_by", fromHub([] { ScreenSettings::goInspiredByLevelSelect(); })},
                {"549_languages", alone(Pondle::ST_LANGUAGES)},
                {"550_processing", overHub(Pondle::ST_PROCESSING)},
                {"551_visual_hints", visualHints("varore_01"), 60},
                // A hint whose step is a finger held on the spout.
                {"551_visual_hints_hold", [](TourShell& shell) {
                     visualHints("varore_07")(shell);
                     for (int step = 0; step < 2; ++step)
                     {
                         // The refreshes come before each tap, so the first pass also gives the
                         // hint opened by visualHints() time to appear. The button's place is read
                         // again on each pass.
                         shell.refresh(30);
                         shell.tap(centreOf(503));
                     }
                 }, 60},
                {"552_hint_dialogue", tapInLevel("varore_01", 500)},
                // The same dialogue as the pause menu's Skip opens it.
                {"552_hint_dialogue_skip", [](TourShell& shell) {
                     // The pause menu's Skip offers the hint first on a level without all its stars or its hint;
                     // the pause button lies under the results portal's own widget 200.
                     tapInLevel("varore_01", 200, [] {
                         // Replaces the three stars returningPlayer() gave this level, which is
                         // why it is passed as `before` and not run ahead of tapInLevel().
                         sql("UPDATE LevelInfo SET Stars = 0, HintsUnlocked = 0 WHERE Name = 'varore_01'");
                         GameSettings::suppressHintUpsell = false;
                     })(shell);
                     // The tap on 200 has only just been made; the pause menu must be up before
                     // its widget 503 can be found.
                     shell.settle();
                     shell.tap(centreOf(503));
                 }},
                {"554_age_gate", overHub(Pondle::ST_AGE_GATE, with("BootSet", Property(1)))},
                {"banner_standard", banner("standard", "IMAGE_SAVED"), 30, underBanner()},
                {"banner_achievement", fromHub([] { achievementPopUp("ACH_HOWD_THAT_GET_THERE", Pondle::ST_MAIN_MENU_V2); }),
                 30, underBanner()},
                {"banner_achievement_in_play", [](TourShell& shell) {
                     play("/Pondle/Levels/Pondle/varore_01")(shell);
                     shell.refresh(60);
                     achievementPopUp("ACH_EFFICIENT_CUT", Pondle::ST_GAME);
                 }},
                {"banner_results", banner("results", "SUCCESS"), 30, underBanner()},
                {"banner_level_of_the_week", banner("lotw_assets", "LOTW_DOWNLOAD_NEW_LEVELS"), 30, underDownloadBanner()},
                {"banner_pack_download", banner("iap_assets", "DOWNLOADING"), 30, underDownloadBanner()},
            };
        }
    }

    // The table is built at the first call and kept, so the index a test gets as its parameter
    // means the same stop for the test's name and for its visit. Being a local static, it is ready
    // whenever it is first asked for, whatever the order in which the files' globals are set up.
    const std::vector<TourScene>& tourScenes()
    {
        static const std::vector<TourScene> all = scenes();
        return all;
    }
}
