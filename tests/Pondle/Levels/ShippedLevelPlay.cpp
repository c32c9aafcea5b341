/*
 * Turns the save database's rows into levels, touch files into scripts, and a script into finger
 * input for the gameplay screen. The fixture has to open the database before shippedLevels runs;
 * TearDown closes it. ScriptedLevelPlay::start fills the static GameSettings, reads the script and
 * loads the screen, then each frame call sends the touches that are due and updates the screen.
 * Script positions are fractions, so the screen size the fixture sets decides where a touch lands.
 */
#include "ShippedLevelPlay.h"

#include <fstream>
#include <map>
#include <sstream>

#include <ContentSave.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GUI/ScreenCoord.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Core/PropertyList.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/GameWorldServices.h>

using Kelvane::Vector2;
using Pondle::GameSettings;

namespace PondleTest
{
    namespace
    {
        // Shared by the level query and the close in TearDown; it has to be the number
        // openContentSaveDatabase opens under.
        const int SAVE_DATABASE = 1000;
    }

    std::vector<ShippedLevel> shippedLevels()
    {
        std::vector<ShippedLevel> levels;
        Kelvane::DatabaseIterator rows(SAVE_DATABASE,
                                       "SELECT l.Name, l.Filename, l.PackName, p.ID, p.Storyline FROM LevelInfo l "
                                       "JOIN LevelPackInfo p ON p.PackName = l.PackName ORDER BY l.rowid");
        // A pack met for the first time starts at 0, so rows of packs A, B, A get positions 0, 0,
        // 1. The row order therefore decides a level's index in its pack.
        std::map<std::string, int> positions;
        while (rows.next())
            levels.push_back({rows.getStringAtIndex(0), rows.getStringAtIndex(1), rows.getStringAtIndex(2),
                              rows.getIntAtIndex(3), positions[rows.getStringAtIndex(2)]++, rows.getIntAtIndex(4)});
        return levels;
    }

    std::vector<ScriptedTouch> readWinScript(const std::string& levelFile)
    {
        // Without such a file the first getline fails and the script stays empty, which start
        // reports as false.
        std::ifstream file(std::string(PONDLE_CONTENT_DIR) + levelFile + "_win.touches");
        std::vector<ScriptedTouch> script;
        std::string line;
        while (std::getline(file, line))
        {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            ScriptedTouch touch{};
            fields >> touch.frame >> touch.finger >> touch.phase >> touch.fraction.x >> touch.fraction.y;
            // A line with a missing or unreadable field is dropped; "12 0 d 0.5 0.25" is kept as
            // finger 0 going down on frame 12.
            if (fields)
                script.push_back(touch);
        }
        return script;
    }

    PlayedScreen::PlayedScreen() : Screen_Game_PondleStory(new Pondle::GameWorldServices())
    {
        mResultsPortalWanted = false;
    }

    bool ScriptedLevelPlay::start(const ShippedLevel& level)
    {
        GameSettings::currentLevelName = level.name;
        GameSettings::currentLevelPackName = level.pack;
        GameSettings::currentLevelPackIndex = level.packIndex;
        GameSettings::currentLevelIndex = level.indexInPack;
        GameSettings::currentStoryline = level.storyline;
        mScript = readWinScript(level.file);
        Kelvane::PropertyList properties;
        properties.setValueForKey("Level", Kelvane::Property(level.file + ".png"));
        mScreen.loadPropertyList(properties);
        mScreen.enter();
        return !mScript.empty() && mScreen.finishedLoading();
    }

    void ScriptedLevelPlay::frame()
    {
        const Vector2 view = Kelvane::ScreenCoord::sScreenSize;
        // The script has to be sorted by frame, since the cursor waits at the first touch that is
        // not due: frames 0, 0, 3 send two touches at once, then none until frame 3.
        for (; mNext < mScript.size() && mScript[mNext].frame == mFrame; ++mNext)
        {
            const ScriptedTouch& touch = mScript[mNext];
            const Vector2 at(touch.fraction.x * view.x, touch.fraction.y * view.y);
            if (touch.phase == 'd')
                mScreen.touchDown(touch.finger, at);
            else if (touch.phase == 'm')
                mScreen.touchMoved(touch.finger, at, mLast[touch.finger % 8]);
            else
                mScreen.touchUp(touch.finger, at);
            // Kept after a down as well, so the first move of a stroke gets the point where the
            // finger landed as its previous position.
            mLast[touch.finger % 8] = at;
        }
        mScreen.update(FRAME, true);
        ++mFrame;
    }

    void ShippedLevelFixture::SetUp()
    {
        GLTestFixture::SetUp();
        mSavedScreen = Kelvane::ScreenCoord::sScreenSize;
        Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
        useGameContent();
        ASSERT_TRUE(openContentSaveDatabase(save()));
        GameSettings::musicOn = false;
        GameSettings::gamePaused = false;
        GameSettings::currentLevelIsBonus = false;
        GameSettings::currentLevelIsChallenge = false;
    }

    void ShippedLevelFixture::TearDown()
    {
        Kelvane::DatabaseManager::closeDatabase(SAVE_DATABASE);
        Kelvane::ScreenCoord::sScreenSize = mSavedScreen;
        Kelvane::Logger::mMinimalSeverityToLog = 0;
        GLTestFixture::TearDown();
    }
}
