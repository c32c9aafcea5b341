/*
 * Puts a gameplay screen on a level that exists only in memory. SetUp serves the HUD layout and
 * fixes the screen size and the global settings, serveLevel adds an image and its level file, and
 * openLevel builds the screen on them and runs its load. Tests then move time on with frame or
 * playUntilTouchable. The order matters: the files have to be served before the level is opened.
 * The screen size, log level and game settings are static, so they are set for each test, and
 * TearDown puts the first two back.
 */
#include "GameplayScreenTestSupport.h"

#include "ContentSave.h"
#include "NavigationState.h"
#include "NotificationOverlayState.h"

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Pondle/Core/GameSettings.h>

namespace PondleTest
{
    namespace
    {
        // The HUD widgets the tests drive: stars, title, pause, retry, the finger catcher and the slider.
        const char* const HUD_LAYOUT = R"(<?xml version="1.0"?>
<Widgets>
  <Widget type="WT_FINGER_CATCHER" id="220" pos="0.5 0.5" size="1 1" layer="0"/>
  <Widget type="WT_LABEL" id="100" pos="0.1 0.05" size="0.08 0.08" layer="20"/>
  <Widget type="WT_LABEL" id="101" pos="0.2 0.05" size="0.08 0.08" layer="20"/>
  <Widget type="WT_LABEL" id="102" pos="0.3 0.05" size="0.08 0.08" layer="20"/>
  <Widget type="WT_LABEL" id="105" pos="0.4 0.05" size="0.08 0.08" layer="20"/>
  <Widget type="WT_LABEL" id="106" pos="0.4 0.05" size="0.06 0.06" layer="21"/>
  <Widget type="WT_LABEL" id="110" pos="0.5 0.3" size="0.7 0.06" layer="31" text="" visible="false"/>
  <Widget type="WT_LABEL" id="120" pos="0.5 0.35" size="0.6 0.04" layer="31" text="" visible="false"/>
  <Widget type="WT_LABEL" id="130" pos="0.5 0.3" size="0.8 0.1" layer="30" visible="false"/>
  <Widget type="WT_PUSH_BUTTON" id="200" pos="0.9 0.05" size="0.1 0.1" layer="40"/>
  <Widget type="WT_PUSH_BUTTON" id="210" pos="0.8 0.05" size="0.1 0.1" layer="40"/>
  <Widget type="WT_SLIDER" id="230" pos="0.05 0.5" size="0.06 0.6" layer="45" visible="false"/>
</Widgets>)";
    }

    void GameplayScreenFixture::SetUp()
    {
        GLTestFixture::SetUp();
        // The served files stand in front of the content, which gives the rest (the widgets' curves): the engine
        // keeps a curve it could not read as a miss for the program's life.
        useGameContent();
        // The old values are kept before they are overwritten, since TearDown restores them from
        // here.
        savedScreen = Kelvane::ScreenCoord::sScreenSize;
        savedSeverity = Kelvane::Logger::mMinimalSeverityToLog;
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
        // With 320 x 480 points, a level of 80 x 120 cells fills the view exactly, and the tests'
        // pixel and unit sums rest on that.
        Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(320.0f, 480.0f);
        files.add(Pondle::Screen_Game::LAYOUT_PATH, HUD_LAYOUT);
        resetNavigationState();
        Pondle::GameSettings::currentLevelIsBonus = false;
        Pondle::GameSettings::currentLevelName = "NULL";
        Pondle::GameSettings::musicOn = false;
        Pondle::GameSettings::gamePaused = false;
    }

    void GameplayScreenFixture::TearDown()
    {
        // The screen goes first, while the GL context and the static state it may still use are in
        // place; the base fixture comes last.
        screen.reset();
        resetNavigationState();
        resetNotificationOverlay();
        Kelvane::ScreenCoord::sScreenSize = savedScreen;
        Kelvane::Logger::mMinimalSeverityToLog = savedSeverity;
        GLTestFixture::TearDown();
    }

    // Rows count from the top of the image. For 80 x 120 cells with 20 rows of dirt, the dirt is
    // rows 100 to 119, the pool rows 94 to 99 and columns 34 to 45, and the goal stands at column
    // 74, row 4. The indices are not checked, so a level needs at least 12 columns and six rows
    // more than its dirt.
    void GameplayScreenFixture::serveLevel(int columns, int rows, int dirtRows, const std::string& path,
                                           const std::string& properties)
    {
        std::vector<Kelvane::Color> pixels(static_cast<size_t>(columns * rows),
                                           PondleConstants::LevelEditorPalette[PondleConstants::PE_Empty]);
        for (int y = rows - dirtRows; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                pixels[static_cast<size_t>(y * columns + x)] = PondleConstants::LevelEditorPalette[PondleConstants::PE_Dirt];
        for (int y = rows - dirtRows - 6; y < rows - dirtRows; ++y)
            for (int x = columns / 2 - 6; x < columns / 2 + 6; ++x)
                pixels[static_cast<size_t>(y * columns + x)] = PondleConstants::LevelEditorPalette[PondleConstants::PE_Water];
        // PNG keeps colours exactly, which matters because each palette colour stands for a
        // material. The level file takes the image's path with another extension.
        files.addTexture(path, encodePNG(columns, rows, pixels));
        // The goal in the top right corner, clear of the pool and the dirt.
        files.add(Kelvane::StringHelper::changeExtension(path, ".xml"),
                  "<?xml version=\"1.0\"?>\n<Objects><Object name=\"Goal\"><GridLocation value=\"" +
                      std::to_string(columns - 6) + ",4\"/><Properties><Property name=\"Type\" value=\"portal\"/>"
                      "<Property name=\"Filename\" value=\"/Pondle/Objects/portal.hs\"/></Properties></Object>" +
                      properties + "</Objects>\n");
    }

    OpenGameScreen* GameplayScreenFixture::openLevel(const Kelvane::PropertyList& extra)
    {
        // The fixture keeps this pointer only to script and read the services, and never deletes
        // it. Each call makes a new pair, so a pointer to an earlier screen or its services must
        // not be used afterwards.
        rules = new ScriptedWorldServices();
        screen.reset(new OpenGameScreen(rules));
        Kelvane::PropertyList properties = extra;
        if (!properties.keyExists("Level"))
            properties.setValueForKey("Level", Kelvane::Property(LEVEL));
        screen->loadPropertyList(properties);
        screen->enter();
        // The screen is kept even when null is returned, so a test of a failed load can still look
        // at it.
        return screen->mReady ? screen.get() : nullptr;
    }

    void GameplayScreenFixture::frame(float dt) { screen->update(dt, true); }

    void GameplayScreenFixture::playUntilTouchable()
    {
        // The pause button opens input; the world takes touches a second after that.
        for (int i = 0; i < 90 && !rules->acceptsTouches(*screen->getWorld()); ++i)
            frame();
    }
}
