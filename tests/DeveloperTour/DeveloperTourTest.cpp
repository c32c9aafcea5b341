// The tour of the developer screens of a developer build, at a phone's size and a tablet's: each stop is brought
// up from the hub as the game brings it up, on whatever levels and objects the content holds, its picture is
// written under the build folder's tour/<device>/, and what a level designer would see wrong fails it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/Editor/EditorFileService.h>
#include <Pondle/Screens/Editor/EditorLayout.h>
#include <Pondle/Screens/Editor/Screen_Editor.h>
#include <Pondle/Screens/Editor/Screen_EditorLevelSelect.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "TourChecks.h"
#include "TourGame.h"

namespace PondleTest
{
    namespace
    {
        using Kelvane::ScreenManager;

        // The device's name is also the folder its pictures are written to.
        const TourDevice kPhone = {"phone", 320, 480, false};
        const TourDevice kTablet = {"tablet", 768, 1024, true};

        // One row of the tour. The name serves as the picture's file name and as the last part of
        // the test's name, so it must be unique and, as GoogleTest requires, made of letters,
        // digits and underscores only.
        struct TourStop
        {
            std::string name;                      ///< the picture's name: the screen id, then what it shows
            std::function<bool(TourGame&)> show;   ///< brings the screen up from the hub; false when it cannot
            // The widget numbers of rows filled from content. Their texts are not looked up as
            // keys in the text tables, and they may lie partly off the screen.
            ListedRows rows = ListedRows();
        };

        // The value handed to a screen's handleEvent to act as a button press, which spares the
        // tour from aiming touches at widgets.
        Kelvane::Widget::WidgetActionRet pressed()
        {
            Kelvane::Widget::WidgetActionRet ret;
            ret.valBool = true;
            return ret;
        }

        // Empties the stack before pushing, so the hub does not lie beneath the screen and
        // textFaults reads this screen alone.
        void showAlone(unsigned int screen, const Kelvane::PropertyList& properties = Kelvane::PropertyList())
        {
            ScreenManager::popAllScreens();
            ScreenManager::pushScreen(screen, properties);
            ScreenManager::commitScreenChanges();
        }

        // The names the file service lists in a game folder: sub-folders (no dot) or files (with one).
        std::vector<std::string> listed(const std::string& dir, const std::string& extension, bool files)
        {
            std::vector<std::string> names;
            std::vector<std::string> entries;
            // Without a file service the list stays empty, which callers treat like a folder that
            // holds nothing.
            if (Pondle::EditorFileService* service = Pondle::EditorFileService::instance())
                service->list(dir, extension, entries);
            for (const std::string& entry : entries)
            {
                // Keeps what follows the last slash: "/Content/Pondle/Levels/Pack" becomes "Pack".
                // An entry without a slash is kept whole, because npos + 1 is 0.
                const std::string name = entry.substr(entry.find_last_of('/') + 1);
                // A dot alone tells files from folders, so a folder with a dot in its name counts
                // as a file. The name "Levels" is left out in both cases.
                if ((name.find('.') != std::string::npos) == files && name != "Levels")
                    names.push_back(name);
            }
            return names;
        }

        // The browser on the first folder of the content's levels that holds a level, in edit mode.
        bool browseFirstPack(TourGame& game)
        {
            for (const std::string& folder : listed("/Content/Pondle/Levels", "png", false))
            {
                // Levels are recognised by their png files, so a folder without one is passed
                // over.
                if (listed("/Content/Pondle/Levels/" + folder, "png", true).empty())
                    continue;
                Kelvane::PropertyList properties = Pondle::EditorLayout::folderProperties({folder});
                properties.setValueForKey("EditMode", Kelvane::Property(true));
                // The index is static and outlives a stop. It is set here so that the browser
                // opens the same way whichever stops ran before in the shared game.
                Pondle::GameSettings::currentLevelIndex = -1;
                Pondle::ScreenSettings::goEditorLevelSelect(properties);
                return game.settle();
            }
            return false;
        }

        // The editor opened from the browser on that folder's first level, loaded.
        Pondle::Screen_Editor* editFirstLevel(TourGame& game)
        {
            if (!browseFirstPack(game))
                return nullptr;
            auto* browser = dynamic_cast<Pondle::Screen_EditorLevelSelect*>(ScreenManager::peekTop());
            if (!browser)
                return nullptr;
            // The browser numbers its entries with the folders first and the levels after them.
            // With two folder buttons, the first level is W_FIRST_ENTRY + 2.
            const int firstLevel = Pondle::Screen_EditorLevelSelect::W_FIRST_ENTRY +
                                   static_cast<int>(browser->getFolderButtons().size());
            browser->handleEvent(firstLevel, pressed(), nullptr);
            game.refresh(1);
            // The result is not needed, since the loop below decides whether the editor came up.
            game.settle();
            // The level may still be loading after the screens have settled. The top screen is
            // looked up afresh on each pass because it can change during a refresh, and after 600
            // passes the stop counts as one that cannot be shown.
            for (int refresh = 0; refresh < 600; ++refresh)
            {
                auto* editor = dynamic_cast<Pondle::Screen_Editor*>(ScreenManager::peekTop());
                if (editor && editor->isReady())
                    return editor;
                game.refresh(1);
            }
            return nullptr;
        }

        // The list is built on the first call and stays the same afterwards, so an index means the
        // same stop in both test ranges, in visit and in stopName.
        const std::vector<TourStop>& tourStops()
        {
            static const std::vector<TourStop> stops = {
                {"501_achievements_test", [](TourGame&) { showAlone(Pondle::ST_ACHIEVEMENTS_TEST); return true; }},
                {"502_animation_test", [](TourGame&) { showAlone(Pondle::ST_ANIMATION_TEST); return true; }},
                {"506_debug_menu", [](TourGame&) { Pondle::ScreenSettings::goDebugMenu(false); return true; }},
                {"506_debug_menu_version", [](TourGame&) { Pondle::ScreenSettings::goDebugMenu(true); return true; }},
                {"507_debug_info_overlay",
                 [](TourGame&) {
                     // The overlay is kept apart from the screen stack, so visit and textFaults
                     // look for it in mDebugInfoOverlay.
                     ScreenManager::initDebugInfoOverlay(Pondle::ST_DEBUG_INFO_OVERLAY);
                     return true;
                 }},
                {"513_editor", [](TourGame& game) { return editFirstLevel(game) != nullptr; },
                 {Pondle::Screen_Editor::W_ADD, Pondle::Screen_Editor::W_TOOLBAR_LAST}}, // the toolbar's pages
                {"514_level_browser",
                 [](TourGame&) {
                     // The empty properties name no folder, unlike the next stop, which opens the
                     // browser inside a pack and in edit mode.
                     Pondle::GameSettings::currentLevelIndex = -1;
                     Pondle::ScreenSettings::goEditorLevelSelect(Kelvane::PropertyList());
                     return true;
                 },
                 {Pondle::Screen_EditorLevelSelect::W_FIRST_ENTRY, Pondle::Screen_EditorLevelSelect::W_LAST_ENTRY}},
                {"514_level_browser_pack", browseFirstPack,
                 {Pondle::Screen_EditorLevelSelect::W_FIRST_ENTRY, Pondle::Screen_EditorLevelSelect::W_LAST_ENTRY}},
                {"515_object_editor",
                 [](TourGame& game) {
                     // The editor comes first because its level supplies the object to open, and
                     // the object editor is then pushed on top of it.
                     Pondle::Screen_Editor* editor = editFirstLevel(game);
                     const std::vector<std::string> objects = listed("/Content/Pondle/Objects", "hs", true);
                     if (!editor || objects.empty())
                         return false;
                     // As the editor's Edit button opens an object that has no path: on its object file.
                     Kelvane::PropertyList properties;
                     // The level's first object is preferred, and the first listed file stands in
                     // when the level has none. Listing uses the "/Content" prefix, while the path
                     // handed to the screen starts at "/Pondle".
                     const std::string file = editor->getObjects().empty() ? "/Pondle/Objects/" + objects.front()
                                                                           : editor->getObjects().front().fileName;
                     properties.setValueForKey("Object", Kelvane::Property(file));
                     ScreenManager::pushScreen(Pondle::ST_EDITOR_OBJECT_EDITOR, properties);
                     ScreenManager::commitScreenChanges();
                     return true;
                 }},
                {"516_object_palette",
                 [](TourGame& game) {
                     Pondle::Screen_Editor* editor = editFirstLevel(game);
                     if (!editor)
                         return false;
                     // The palette is reached as a designer reaches it, through the editor's add
                     // button. Nothing waits here because visit lets the screens settle after
                     // show.
                     editor->handleEvent(Pondle::Screen_Editor::W_ADD, pressed(), nullptr);
                     return true;
                 }},
                {"527_developer_menu", [](TourGame&) { showAlone(Pondle::ST_DROPBOX_MAIN_MENU); return true; }},
                {"530_performance_test", [](TourGame&) { showAlone(Pondle::ST_PERFORMANCE_TEST); return true; }},
            };
            return stops;
        }

        // Each line starts with its own line break, so the list begins below the heading of the
        // failure message.
        std::string joined(const std::vector<std::string>& lines)
        {
            std::string text;
            for (const std::string& line : lines)
                text += "\n  " + line;
            return text;
        }
    }

    // The parameter is an index into tourStops, not the stop itself.
    class DeveloperTour : public ::testing::TestWithParam<size_t>
    {
    protected:
        // Goes back to the hub, shows the stop, lets it settle, writes the picture and only then
        // judges it. The ASSERTs end the visit where nothing further could be examined. What the
        // checks find is collected instead, so that a single failure lists every fault of the
        // stop.
        void visit(const TourDevice& device)
        {
            const TourStop& stop = tourStops()[GetParam()];
            TourGame* game = TourGame::at(device);
            ASSERT_NE(game, nullptr) << "the game did not boot to its hub";
            ASSERT_TRUE(game->backToHub()) << "the hub did not come to rest";
            ASSERT_TRUE(stop.show(*game)) << stop.name << " could not be brought up";
            std::vector<std::string> faults;
            // A screen that never rests is a fault, but the visit goes on, as its picture and the
            // other checks help to see why.
            if (!game->settle())
                faults.push_back("the screens did not come to rest");
            game->refresh(30);
            const std::string picture = std::string(PONDLE_TOUR_DIR) + "/" + device.name + "/" + stop.name + ".png";
            // Written before the checks are made, so a stop that fails them still leaves its
            // picture to look at.
            EXPECT_TRUE(game->writePicture(picture)) << picture;
            // The screen the stop shows: the debug-info overlay over the stack, or the top of the stack.
            const Kelvane::GameScreen* shown =
                ScreenManager::mDebugInfoOverlay ? ScreenManager::mDebugInfoOverlay : ScreenManager::peekTop();
            ASSERT_NE(shown, nullptr) << stop.name;
            // The three checks differ in reach: texts are read on the whole stack and the overlay,
            // textures in the drawn frame, and buttons on the shown screen only.
            for (const std::vector<std::string>& found :
                 {textFaults(stop.rows), missingTextureFaults(game->frame()),
                  buttonFaults(*shown, Kelvane::ScreenCoord::sScreenSize, stop.rows)})
                faults.insert(faults.end(), found.begin(), found.end());
            EXPECT_TRUE(faults.empty()) << stop.name << " (" << picture << "):" << joined(faults);
        }
    };

    // The stops of one device share one booted game; it is put down when the program ends.
    class TourEnvironment : public ::testing::Environment
    {
    public:
        void TearDown() override { TourGame::shutDown(); }
    };
    // Initialising this constant registers the environment before main runs the tests. GoogleTest
    // takes ownership of the object and calls TearDown once, after the last test.
    const ::testing::Environment* const kTourEnvironment = ::testing::AddGlobalTestEnvironment(new TourEnvironment);

    using PhoneTour = DeveloperTour;
    using TabletTour = DeveloperTour;

    // The two aliases name the same fixture class, but each gives its tests a suite name of its
    // own, so one device can be run by filter without the other.
    TEST_P(PhoneTour, ReadsRight) { visit(kPhone); }
    TEST_P(TabletTour, ReadsRight) { visit(kTablet); }

    // Gives names such as Stops/PhoneTour.ReadsRight/513_editor in place of bare indices.
    std::string stopName(const ::testing::TestParamInfo<size_t>& info) { return tourStops()[info.param].name; }

    // The range follows the size of the list, so a new row in tourStops is visited on both devices
    // without a change here.
    INSTANTIATE_TEST_SUITE_P(Stops, PhoneTour, ::testing::Range<size_t>(0, tourStops().size()), stopName);
    INSTANTIATE_TEST_SUITE_P(Stops, TabletTour, ::testing::Range<size_t>(0, tourStops().size()), stopName);
}
