// The editor's level browser: a listing split into sub-folders and levels, the text and icon lists, opening a
// folder, going back, and launching the chosen level into the editor or into play.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <GLTestFixture.h>
#include <MemoryFileHandler.h>
#include <ScreenManagerState.h>
#include <TempDir.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_IconList.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/Editor/EditorFileService.h>
#include <Pondle/Screens/Editor/Screen_EditorLevelSelect.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "EditorTestSupport.h"

using Kelvane::Vector2;
using Pondle::GameSettings;
using Pondle::Screen_EditorLevelSelect;

namespace EditorTest
{
    namespace
    {
        // The using-declaration makes the inherited widget manager public here, which is how the
        // fixture's widget() can look widgets up by id. The class adds no behaviour of its own, so
        // the tests run the real browser.
        class OpenLevelSelect : public Screen_EditorLevelSelect
        {
        public:
            using Screen_EditorLevelSelect::mWidgetManager;
        };

        // Holds plain pointers: clearing it in TearDown frees nothing, as each screen was handed
        // to the manager through the request. It is not emptied by freshScreenManager, so it grows
        // within a test; only its last entry is read.
        std::vector<RecordedScreen*> pushedScreens;

        void recordPushedScreen(void* parameters)
        {
            // The void pointer is the manager's request, used both ways: the name comes in, and
            // the new screen goes back in the request's screen field.
            auto* request = static_cast<Kelvane::ScreenManager::ScreenLoaderParameters*>(parameters);
            pushedScreens.push_back(new RecordedScreen(request->name));
            request->screen = pushedScreens.back();
        }

        std::string browserLayout(bool playOn)
        {
            // Ids 100 (back), 200 (folder path), 210 (icons), 300 (play or edit) and 310 (text or
            // icons) are the ones the tests press or read. Ids from 400 up are absent on purpose:
            // the browser makes those itself once a listing arrives.
            return std::string("<?xml version=\"1.0\"?>\n<Widgets>"
                               "<Widget type=\"WT_PUSH_BUTTON\" id=\"100\" pos=\"0.1 0.04\" size=\"0.1 0.04\" layer=\"3\"/>"
                               "<Widget type=\"WT_LABEL\" id=\"200\" pos=\"0.5 0.1\" size=\"0.9 0.04\" layer=\"3\"/>"
                               "<Widget type=\"WT_ICON_LIST\" id=\"210\" pos=\"0.5 0.55\" size=\"0.9 0.8\" layer=\"1\" "
                               "iconSize=\"0.25 0.2\" iconsPerRow=\"3\" listHeight=\"0.8\"/>"
                               "<Widget type=\"WT_GROUP\" id=\"220\" pos=\"0.5 0.5\" size=\"0.9 0.8\" layer=\"1\"/>"
                               "<Widget type=\"WT_TOGGLE\" id=\"300\" pos=\"0.9 0.04\" size=\"0.08 0.05\" layer=\"3\" "
                               "startOn=\"") +
                   (playOn ? "true" : "false") +
                   "\"/>"
                   "<Widget type=\"WT_PUSH_BUTTON\" id=\"310\" pos=\"0.6 0.04\" size=\"0.2 0.04\" layer=\"3\"/>"
                   "</Widgets>\n";
        }

    }

    class EditorLevelSelectTest : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            // The screen size and log level are static, so both are saved before they are
            // overwritten; otherwise the values set here would leak into later tests.
            savedScreen = Kelvane::ScreenCoord::sScreenSize;
            savedSeverity = Kelvane::Logger::mMinimalSeverityToLog;
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
            // Expected sizes follow from this screen: a row of 0.075 of the height is 36 points,
            // and the button width of 256 is 0.8 of 320.
            Kelvane::ScreenCoord::sScreenSize = Vector2(320, 480);
            freshScreenManager();
            GameSettings::currentLevelIndex = -1;
            files.add(Screen_EditorLevelSelect::LAYOUT_PATH, browserLayout(true));
        }
        void TearDown() override
        {
            // The browser goes first, while the screen manager's state and the base fixture it was
            // opened under still stand. The base TearDown comes last, mirroring SetUp.
            browser.reset();
            PondleTest::resetScreenManagerState();
            pushedScreens.clear();
            GameSettings::mLevelList.clear();
            GameSettings::currentLevelIndex = -1;
            Kelvane::ScreenCoord::sScreenSize = savedScreen;
            Kelvane::Logger::mMinimalSeverityToLog = savedSeverity;
            GLTestFixture::TearDown();
        }

        /// An empty screen manager whose loader makes recorded screens (a push needs a loader).
        void freshScreenManager()
        {
            // The reset also drops queued operations. Tests that open several browsers rely on
            // this, since lastPush would otherwise find the push of an earlier case.
            PondleTest::resetScreenManagerState();
            Kelvane::ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&recordPushedScreen), 1);
        }

        /// A browser entered on `folders`, with EditMode when asked.
        OpenLevelSelect& open(const std::vector<std::string>& folders, bool editMode = false)
        {
            browser.reset(new OpenLevelSelect());
            Kelvane::PropertyList properties;
            // Folders are passed as numbered keys plus a count: {"Pack1", "Sub"} gives Folder0,
            // Folder1 and a FolderSize of 2. An empty list gives only a FolderSize of 0, which
            // stands for the top level folder.
            for (size_t i = 0; i < folders.size(); ++i)
                properties.setValueForKey("Folder" + std::to_string(i), Kelvane::Property(folders[i]));
            properties.setValueForKey("FolderSize", Kelvane::Property(static_cast<int>(folders.size())));
            // The key is left out rather than set to false, because the tests for opening a folder
            // and going back check whether the key exists, not its value.
            if (editMode)
                properties.setValueForKey("EditMode", Kelvane::Property(true));
            // Properties go in before enter, so the folder and mode are known by the time the
            // browser starts. If a file service is alive, its listing has already been handled
            // when this function returns.
            browser->loadPropertyList(properties);
            browser->enter();
            return *browser;
        }

        /// The browser in Pack1 listing a sub-folder, two levels and the folders it must leave out.
        OpenLevelSelect& openPack(bool editMode = false)
        {
            open({"Pack1"}, editMode);
            // The listing is delivered by hand, as no file service runs in these tests. Of the
            // five paths, Levels and the inner Pack1 repeat folders of the current path and must
            // be dropped, leaving the folder Sub and the levels a and b.
            EXPECT_TRUE(browser->messageRx(listing(
                {"/Content/Pondle/Levels/Pack1/Levels", "/Content/Pondle/Levels/Pack1/a.png",
                 "/Content/Pondle/Levels/Pack1/Pack1", "/Content/Pondle/Levels/Pack1/Sub",
                 "/Content/Pondle/Levels/Pack1/b.png"})));
            return *browser;
        }

        Kelvane::Widget* widget(int id) const { return browser->mWidgetManager->getWidget(id); }
        // Gives null both for an unknown id and for a widget that is not a push button, so check
        // it before use where the widget may be missing.
        Kelvane::Widget_PushButton* button(int id) const { return dynamic_cast<Kelvane::Widget_PushButton*>(widget(id)); }

        void press(int id, int value = 0)
        {
            // Calls the handler directly, without touches or hit tests. For the icon list the
            // integer is the index of the chosen icon; for buttons it stays 0.
            Kelvane::Widget::WidgetActionRet ret;
            ret.valBool = true;
            ret.valInt = value;
            browser->handleEvent(id, ret, widget(id));
        }

        /// The id and properties of the last screen pushed (queued or made).
        const Kelvane::ScreenManager::ScreenOperationDetails* lastPush() const
        {
            // Searches from the newest operation back and skips other kinds, such as the pop
            // queued before a push. The result points into the queue, so read it before the queue
            // is reset or changed.
            const auto& queue = Kelvane::ScreenManager::mPrepList;
            for (auto it = queue.rbegin(); it != queue.rend(); ++it)
                if (it->operation == Kelvane::ScreenManager::SO_Push)
                    return &*it;
            return nullptr;
        }

        PondleTest::MemoryFileHandler files;
        std::unique_ptr<OpenLevelSelect> browser;
        Vector2 savedScreen;
        int savedSeverity = 0;
    };

    TEST_F(EditorLevelSelectTest, AListingGivesFolderButtonsThenLevelButtonsLeavingOutLevelsAndThePathsOwnFolders)
    {
        openPack();
        EXPECT_EQ(browser->getFolderButtons(), std::vector<std::string>{"Sub"});
        // Stored paths lose the /Content prefix but keep folder and extension, while the buttons
        // show the bare name: /Pondle/Levels/Pack1/a.png becomes "a".
        EXPECT_EQ(GameSettings::mLevelList,
                  (std::vector<std::string>{"/Pondle/Levels/Pack1/a.png", "/Pondle/Levels/Pack1/b.png"}));
        EXPECT_EQ(dynamic_cast<Kelvane::Widget_Label*>(widget(200))->mText, "Pack1/");
        // Ids run on from 401 with folders first, whatever the listing order. One folder takes
        // 401, so the levels get 402 and 403 even though a.png was listed before Sub.
        ASSERT_NE(button(401), nullptr);
        EXPECT_EQ(button(401)->mText, "Sub");
        EXPECT_EQ(button(402)->mText, "a");
        EXPECT_EQ(button(403)->mText, "b");
        EXPECT_EQ(widget(404), nullptr);
        // Rows 0.075 of the screen height apart, in the group that scroll group 400 moves.
        EXPECT_NEAR(button(403)->mBaseSize.x, 256.0f, 1e-3f);
        ASSERT_NE(widget(400), nullptr);
        // Only levels get icons: two here, although there are three text buttons.
        EXPECT_EQ(dynamic_cast<Kelvane::Widget_IconList*>(widget(210))->mIcons.size(), 2u);
        EXPECT_TRUE(browser->isListMode());
        EXPECT_TRUE(button(402)->isVisible());
        EXPECT_FALSE(widget(210)->isVisible());
        // The button names the view it would switch to, not the one shown, hence ICONS while the
        // text list is visible.
        EXPECT_EQ(button(310)->mText, "ICONS");
    }

    TEST_F(EditorLevelSelectTest, TheLastChosenLevelIsTintedAndTheListSwitchesBetweenTextAndIcons)
    {
        // Must be set before the listing arrives, because the tint is checked right after it.
        // Index 1 counts levels only: 401 plus one folder plus 1 is button 403, level b.
        GameSettings::currentLevelIndex = 1;
        openPack();
        EXPECT_EQ(button(403)->mNormalColor, Kelvane::Color(255, 220, 85, 255));
        EXPECT_NE(button(402)->mNormalColor, Kelvane::Color(255, 220, 85, 255));
        EXPECT_EQ(button(401)->mNormalColor, Kelvane::Color(173, 212, 243, 255));

        press(310);
        EXPECT_FALSE(browser->isListMode());
        EXPECT_FALSE(button(402)->isVisible());
        EXPECT_TRUE(widget(210)->isVisible());
        EXPECT_EQ(button(310)->mText, "TEXT");
        press(310);
        EXPECT_TRUE(button(402)->isVisible());
        EXPECT_FALSE(widget(210)->isVisible());
        EXPECT_EQ(button(310)->mText, "ICONS");
    }

    TEST_F(EditorLevelSelectTest, ALevelOpensInTheEditorWithThePathOrInPlayAsTheToggleSays)
    {
        const struct
        {
            bool editMode;
            int pick;   // widget id, or -1 for the icon list's first icon
            unsigned int screen;
            const char* level;
        } cases[] = {
            {true, 403, Pondle::ST_EDITOR, "/Pondle/Levels/Pack1/b.png"},
            {false, 402, Pondle::ST_GAME, "/Pondle/Levels/Pack1/a.png"},
            {true, -1, Pondle::ST_EDITOR, "/Pondle/Levels/Pack1/a.png"},
        };
        for (const auto& c : cases)
        {
            freshScreenManager();
            // Any value other than "NULL" will do; it lets the check further down prove that
            // launching a level overwrites the name.
            GameSettings::currentLevelName = "Something";
            openPack(c.editMode);
            // The layout starts the toggle on, meaning play, so finding it off in the edit cases
            // shows that EditMode overrides the layout.
            EXPECT_EQ(dynamic_cast<Kelvane::Widget_Toggle*>(widget(300))->mOn, !c.editMode);
            if (c.pick < 0)
                press(210, 0);
            else
                press(c.pick);
            EXPECT_EQ(lastPush(), nullptr); // the level opens at the next update
            browser->update(0.0f, true);
            const auto* push = lastPush();
            ASSERT_NE(push, nullptr) << c.level;
            EXPECT_EQ(push->screenName, c.screen);
            EXPECT_EQ(push->properties["Level"].asString(), c.level);
            EXPECT_EQ(push->properties["FolderSize"].asInt(), 1);
            EXPECT_EQ(push->properties["Folder0"].asString(), "Pack1");
            // The view has the screen's shape: 96 units high times 320 / 480 gives 64 wide.
            EXPECT_EQ(push->properties["CameraSize"].asVector2(), Vector2(64, 96));
            EXPECT_EQ(push->properties["CameraPos"].asVector2(), Vector2(0, 0));
            EXPECT_EQ(GameSettings::currentLevelName, "NULL");
            const size_t queued = Kelvane::ScreenManager::mPrepList.size();
            browser->update(0.0f, true); // once only
            EXPECT_EQ(Kelvane::ScreenManager::mPrepList.size(), queued);
        }
    }

    TEST_F(EditorLevelSelectTest, AFolderOpensAFreshBrowserOnItAndBackClimbsOneFolderThenToTheMainMenu)
    {
        // Starts at a valid index so that the -1 expected below shows that opening a folder
        // forgets the choice, which counted within the old folder's list.
        GameSettings::currentLevelIndex = 0;
        openPack(true);
        press(401);
        const auto* deeper = lastPush();
        ASSERT_NE(deeper, nullptr);
        EXPECT_EQ(deeper->screenName, static_cast<unsigned int>(Pondle::ST_EDITOR_LEVEL_SELECT));
        EXPECT_EQ(deeper->properties["FolderSize"].asInt(), 2);
        EXPECT_EQ(deeper->properties["Folder1"].asString(), "Sub");
        EXPECT_TRUE(deeper->properties.keyExists("EditMode"));
        EXPECT_EQ(GameSettings::currentLevelIndex, -1);

        freshScreenManager();
        openPack(false);
        browser->backKeyPressed();
        press(100); // a second press before the change is ignored
        const auto* up = lastPush();
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(up->screenName, static_cast<unsigned int>(Pondle::ST_EDITOR_LEVEL_SELECT));
        EXPECT_EQ(up->properties["FolderSize"].asInt(), 0);
        EXPECT_FALSE(up->properties.keyExists("EditMode"));
        EXPECT_EQ(Kelvane::ScreenManager::mPrepList.size(), 2u); // pop all, push

        freshScreenManager();
        // With no folder left to climb out of, back leads to the main menu instead of another
        // browser.
        open({});
        browser->backKeyPressed();
        const auto* menu = lastPush();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->screenName, static_cast<unsigned int>(Pondle::ST_MAIN_MENU_V2));
    }

    TEST_F(EditorLevelSelectTest, TheFileServiceListsTheLevelFolderOfTheContent)
    {
        // Declared before the service, so it is destroyed after it and the directory outlives its
        // reader. The service in turn must exist before open, which is when the listing is asked
        // for.
        PondleTest::TempDir content;
        content.write("Pondle/Levels/test.png", "grid");
        content.write("Pondle/Levels/test.xml", "not listed");
        content.write("Pondle/Levels/Pack1/one.png", "grid");
        Pondle::EditorFileService service(content.path(), std::string());
        open({});
        EXPECT_EQ(browser->getFolderButtons(), std::vector<std::string>{"Pack1"});
        EXPECT_EQ(GameSettings::mLevelList, std::vector<std::string>{"/Pondle/Levels/test.png"});
        open({"Pack1"});
        EXPECT_TRUE(browser->getFolderButtons().empty());
        EXPECT_EQ(GameSettings::mLevelList, std::vector<std::string>{"/Pondle/Levels/Pack1/one.png"});
    }

    TEST_F(EditorLevelSelectTest, WithoutAListingThereAreNoButtonsAndBackStillWorks)
    {
        open({"Pack1"});
        // Both the rows and their scroll group come from the listing, so neither may exist before
        // one arrives.
        EXPECT_EQ(widget(401), nullptr);
        EXPECT_EQ(widget(400), nullptr);
        browser->backKeyPressed();
        ASSERT_NE(lastPush(), nullptr);
        EXPECT_EQ(lastPush()->properties["FolderSize"].asInt(), 0);
    }

    TEST_F(EditorLevelSelectTest, DrawsItsWidgetsInTheScreenPassOnly)
    {
        openPack();
        clear(Kelvane::Color(0, 0, 0, 0));
        browser->draw(0);
        // The sampled row is 0.075 * 2 * 480 + 240 = 312, in the centre column. It must still hold
        // the transparent clear colour after pass 0.
        EXPECT_TRUE(PondleTest::sameColor(Kelvane::Color(0, 0, 0, 0), pixelAt(160, 0.075f * 2 * 480 + 240)));
        browser->update(0.0f, true);
        browser->draw(1);
        // Somewhere along the level rows the file texture's yellow shows.
        bool yellow = false;
        // Walks down the centre column in steps of two and stops at the first match, so the test
        // does not depend on exactly where a row lies.
        for (int y = 0; y < 480 && !yellow; y += 2)
        {
            const Kelvane::Color c = pixelAt(160, y);
            // The blue range, 61 to 159, rules out white as well as pure yellow. The folder tint
            // (173, 212, 243) fails on both red and blue.
            yellow = c.r > 200 && c.g > 150 && c.b < 160 && c.b > 60;
        }
        EXPECT_TRUE(yellow);
    }
}
