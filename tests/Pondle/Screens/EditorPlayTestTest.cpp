// The editor's play test: the level the editor saves into the user store is the level the gameplay screen
// plays, and a replay plays it again.
#include "GameplayScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <TempDir.h>
#include <Kelvane/Core/Property.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Screens/Editor/Screen_Editor.h>

namespace PondleTest
{
    class EditorPlayTestFixture : public GameplayScreenFixture
    {
    protected:
        std::vector<std::string> worldNames()
        {
            std::vector<std::string> names;
            for (const Pondle::InteractiveObject* object : screen->getWorld()->levelObjects().mObjects)
                names.push_back(object->getName());
            return names;
        }
    };

    TEST_F(EditorPlayTestFixture, TheGameplayScreenPlaysWhatTheEditorSavedAndReplaysIt)
    {
        TempDir store;
        const std::string savedStore = Pondle::GameSettings::UserStoreBasePath;
        Pondle::GameSettings::UserStoreBasePath = store.path();
        serveLevel(40, 60, 6);
        files.add("/Pondle/Objects/editor_played_box.hs",
                  "<?xml version=\"1.0\"?>\n<InteractiveObject><DefaultProperties/></InteractiveObject>\n");
        files.add("/Pondle/Levels/unit_level.xml",
                  "<?xml version=\"1.0\"?>\n<Objects><Object name=\"OnDisk\"><AbsoluteLocation value=\"0 0\"/>"
                  "<Properties><Property name=\"Filename\" value=\"/Pondle/Objects/editor_played_box.hs\"/>"
                  "</Properties></Object></Objects>\n");
        {
            // The editor on the level: one object, renamed there, then saved for the play test.
            Pondle::Screen_Editor editor;
            Kelvane::PropertyList properties;
            properties.setValueForKey("Level", Kelvane::Property(LEVEL));
            editor.loadPropertyList(properties);
            editor.enter();
            ASSERT_TRUE(editor.isReady());
            editor.getObjectByName("OnDisk")->setName("Edited");
            bool groups = false;
            ASSERT_TRUE(editor.saveLevel(Pondle::Screen_Editor::playTestPath(), groups));
        }

        Kelvane::PropertyList play;
        play.setValueForKey("MetaFile", Kelvane::Property(Pondle::Screen_Editor::playTestPath()));
        play.setValueForKey("CameFromEditor", Kelvane::Property(true));
        ASSERT_NE(openLevel(play), nullptr);
        EXPECT_EQ(worldNames(), (std::vector<std::string>{"Edited"}));
        screen->reloadLevel();
        EXPECT_EQ(worldNames(), (std::vector<std::string>{"Edited"}));

        // Without a level file of its own (one character is none), the one named after the image is played.
        Kelvane::PropertyList plain;
        plain.setValueForKey("MetaFile", Kelvane::Property("x"));
        plain.setValueForKey("CameFromEditor", Kelvane::Property(true)); // the level on disk has no goal either
        ASSERT_NE(openLevel(plain), nullptr);
        EXPECT_EQ(worldNames(), (std::vector<std::string>{"OnDisk"}));
        Pondle::GameSettings::UserStoreBasePath = savedStore;
    }
}
