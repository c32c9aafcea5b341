/*
 * Builds the world a menu screen runs in and takes it apart again, and turns what the screens did
 * into short strings a test can compare. SetUp fills process-wide state (log level, save database,
 * fonts, navigation, one feature flag, screen size) and TearDown puts it back, so both must be
 * kept in step when either gains a line. In between, a test pushes a screen through the screen
 * manager, runs frames, and reads the operation queue, the stack, the recorded messages or the
 * save database.
 */
#include "MenuScreenBench.h"

#include <filesystem>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenNavigation.h>

#include <ContentSave.h>
#include <NavigationState.h>
#include <NotificationOverlayState.h>
#include <ScreenManagerState.h>
#include <SkeletonActors.h>

using Kelvane::ScreenManager;

namespace PondleTest
{
    namespace
    {
        // The settings hold only a pointer to it between SetUp and TearDown, so it has to outlive
        // each fixture object; resetNavigationState runs on both sides of a test.
        Pondle::ScreenNavigation sNavigation;
    }

    // An index past the last event gives "none", so a missing event shows up as a readable
    // mismatch. A key the event lacks still prints: with keys a and b and only a=1 set, event "x"
    // reads "x a=1 b=".
    std::string MenuTestGame::eventText(size_t index, const std::vector<std::string>& keys) const
    {
        if (index >= events.size())
            return "none";
        std::string text = events[index].name;
        for (const std::string& key : keys)
        {
            const Kelvane::PropertyList& properties = events[index].properties;
            text += " " + key + "=" + (properties.keyExists(key) ? properties.getValueForKey(key)->asString() : "");
        }
        return text;
    }

    // The order matters: the GL context comes first, and the content tree has to be in place
    // before the fonts are loaded from it. Values that TearDown restores are saved before they are
    // overwritten.
    void MenuScreenFixture::SetUp()
    {
        GLTestFixture::SetUp();
        savedSeverity = Kelvane::Logger::mMinimalSeverityToLog;
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::WARN;
        useGameContent();
        const std::string database = folder.file("brisko.db");
        // Tests write to the save, so they get a copy in their own temporary folder and the
        // content tree stays as generated.
        std::filesystem::copy_file(std::string(PONDLE_CONTENT_DIR) + "/Pondle/Data/brisko.db", database);
        ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(database, Pondle::PondleGame::SAVE_DATABASE_KEY));
        resetScreens();
        Pondle::GameFonts::reloadGameFonts();
        Pondle::GameSettings::setNavigation(&sNavigation);
        resetNavigationState();
        savedSocial = Pondle::GameSettings::enabledFeatures[Pondle::GameSettings::FEATURE_SocialNetwork];
        Pondle::GameSettings::enabledFeatures[Pondle::GameSettings::FEATURE_SocialNetwork] = true;
        Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(float(WIDTH), float(HEIGHT));
    }

    void MenuScreenFixture::resetScreens()
    {
        resetScreenManagerState();
        Pondle::ScreenLoader::registerWithScreenManager();
    }

    void MenuScreenFixture::TearDown()
    {
        // Screens go first, while the navigation, fonts and database they may still use exist; the
        // GL context goes last.
        resetScreenManagerState();
        resetNotificationOverlay();
        resetSkeletonActors();
        Pondle::GameSettings::setNavigation(nullptr);
        resetNavigationState();
        Pondle::GameSettings::enabledFeatures[Pondle::GameSettings::FEATURE_SocialNetwork] = savedSocial;
        Kelvane::FontManager::getInstancePtr()->removeAllFonts();
        Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
        Kelvane::SoundManager::teardown();
        Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(320.0f, 480.0f);
        Kelvane::Logger::mMinimalSeverityToLog = savedSeverity;
        GLTestFixture::TearDown();
    }

    // A push is only queued until it is committed. The update of zero seconds then runs one frame
    // without moving any clock, and the result is whatever screen is on top after it.
    Kelvane::GameScreen* MenuScreenFixture::push(unsigned int screenId, const Kelvane::PropertyList& properties)
    {
        ScreenManager::pushScreen(screenId, properties);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(0.0f);
        return ScreenManager::peekTop();
    }

    void MenuScreenFixture::frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i)
            ScreenManager::update(dt);
    }

    std::string MenuScreenFixture::queueText()
    {
        std::string text;
        for (const ScreenManager::ScreenOperationDetails& operation : ScreenManager::mPrepList)
        {
            // An operation that is neither a push nor a forced pop is written as a soft pop. The
            // count appears only when it differs from one, so a forced pop of two reads "pop*2".
            std::string one = operation.operation == ScreenManager::SO_Push
                                  ? "push " + std::to_string(operation.screenName)
                                  : (operation.operation == ScreenManager::SO_ForcedPop ? "pop" : "soft pop") +
                                        std::string(operation.count == 1 ? "" : "*" + std::to_string(operation.count));
            text += (text.empty() ? "" : " ") + one;
        }
        return text;
    }

    std::string MenuScreenFixture::stackText()
    {
        std::string text;
        for (const Kelvane::GameScreen* screen : ScreenManager::mScreenStack)
            text += (text.empty() ? "" : " ") + std::to_string(screen->mName);
        return text;
    }

    std::vector<PlatformAnswerer::Request> MenuScreenFixture::messagesWithId(int id) const
    {
        std::vector<PlatformAnswerer::Request> found;
        for (const PlatformAnswerer::Request& request : platform.mRequests)
            if (request.id == id)
                found.push_back(request);
        return found;
    }

    std::string MenuScreenFixture::settingsValue(const std::string& name)
    {
        Kelvane::DatabaseIterator row(Pondle::PondleGame::SAVE_DATABASE_KEY, "Value", "Settings", "Name = '" + name + "'");
        // The row must be stepped to before a column can be read; a failed step means there is no
        // such setting.
        return row.next() ? row.getStringAtIndex(0) : "none";
    }

    void MenuScreenFixture::execute(const std::string& sql)
    {
        // A failing statement ends this helper and marks the test failed with the SQL as message,
        // but the calling test runs on.
        ASSERT_TRUE(Kelvane::DatabaseManager::queryDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY, sql)) << sql;
    }

    // Gives null for a null screen and for one without a widget manager, so callers can check a
    // single result.
    Kelvane::Widget* MenuScreenFixture::widgetOf(Kelvane::GameScreen* screen, int id)
    {
        return screen && screen->mWidgetManager ? screen->mWidgetManager->getWidget(id) : nullptr;
    }
}
