/*
 * Sets up a working menu environment for the hub tests and lets them put a single screen through
 * its real entry. SetUp loads the content around a fresh copy of the save database, and
 * enterScreen then pushes, commits and updates one screen, keeping apart what that first update
 * queued. Requests a screen broadcasts are answered on the spot, and its analytics events are kept
 * as text to compare. The screen manager, dictionary, settings and clock are shared by the whole
 * process, so TearDown has to put back what a test changed.
 */
#include "HubTestSupport.h"

#include <filesystem>

#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/Menus/HubCalendar.h>
#include <Pondle/Screens/Boot/ScreenLoader.h>

#include "ContentFolder.h"
#include "NavigationState.h"
#include "ScreenManagerState.h"

using Pondle::GameSettings;

namespace PondleTest
{
    // The answer goes out before this call returns, so the asking screen receives it while still
    // inside its own broadcast. The base sees every message first; a time request counts as
    // answered whatever the base returned.
    bool HubPlatformAnswerer::messageRx(const Kelvane::Message& message)
    {
        const bool answered = PlatformAnswerer::messageRx(message);
        if (message.mID != Pondle::MID_RequestTimeUntilDate)
            return answered;
        Kelvane::Message answer(16, Pondle::MID_NotifyTimeUntilDate);
        answer.setValueForKey("timeInterval", Kelvane::Property(mSecondsLeft));
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(answer);
        return true;
    }

    // A property that is not there becomes empty text, so an event with neither of them is
    // recorded as its name followed by ":>".
    void HubTestGame::sendAnalyticsEvent(const char* name, Kelvane::PropertyList properties)
    {
        auto text = [&properties](const char* key) {
            const Kelvane::Property* value = properties.getValueForKey(key);
            return value ? value->asString() : std::string();
        };
        mEvents.push_back(std::string(name) + ":" + text("button_pressed") + ">" + text("to_location"));
    }

    void HubContentFixture::SetUp()
    {
        GLTestFixture::SetUp();
        resetScreenManagerState();
        mSavedMinimum = Kelvane::Logger::mMinimalSeverityToLog;
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::WARN;
        // The content folder and the curves are registered once per process, and TearDown leaves
        // them in place for later tests.
        static bool contentRegistered = false;
        if (!contentRegistered)
        {
            PondleTest::registerContentFolder(PONDLE_CONTENT_DIR);
            Kelvane::CurveManager::getManager()->loadCurveCollection("/Pondle/Curves/GameCurves.bin",
                                                                    Kelvane::SharedPtr<Kelvane::Callback>());
            contentRegistered = true;
        }
        // copy_file throws if the target exists, so each test needs its own empty folder. Tests
        // write to this copy and leave the project's database as it was.
        std::filesystem::copy_file(std::string(PONDLE_CONTENT_DIR) + "/Pondle/Data/brisko.db", databasePath());
        ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(databasePath(), Pondle::PondleGame::SAVE_DATABASE_KEY));
        std::vector<Kelvane::Language> languages;
        Kelvane::TextManager::mDictionary.clear();
        Kelvane::TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", languages);
        Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
        Pondle::GameFonts::reloadGameFonts();
        for (const char* atlas : {"/Pondle/Textures/ui_atlas.imagelist", "/Pondle/Textures/MainMenu_Hub_atlas.imagelist",
                                  "/Pondle/Textures/Languages.imagelist"})
            Kelvane::TextureManager::getManager()->loadTextureAtlas(atlas, Kelvane::SharedPtr<Kelvane::Callback>());
        Pondle::ScreenLoader::registerWithScreenManager();
        Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(float(WIDTH), float(HEIGHT));
        resetNavigationState();
        GameSettings::currentScreenIndex = 0;
        GameSettings::localeIsUSA = false;
        GameSettings::musicOn = true;
        for (int feature : {2, 3, 4})
            GameSettings::enabledFeatures[feature] = true;
        GameSettings::referralStoreAvailable = true;
    }

    void HubContentFixture::TearDown()
    {
        // Screens go first, while the database, fonts and texts they were built on are still
        // there.
        resetScreenManagerState();
        resetNavigationState();
        GameSettings::referralStoreAvailable = false;
        // An empty clock means the system time again.
        Pondle::HubCalendar::setClock(nullptr);
        Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
        Kelvane::SoundManager::teardown();
        Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
        Kelvane::TextManager::mDictionary.clear();
        Kelvane::FontManager::getInstancePtr()->removeAllFonts();
        Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(320.0f, 480.0f);
        Kelvane::Logger::mMinimalSeverityToLog = mSavedMinimum;
        GLTestFixture::TearDown();
    }

    void HubContentFixture::sql(const std::string& statement)
    {
        Kelvane::DatabaseManager::queryDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY, statement);
    }

    void HubContentFixture::earnStars()
    {
        // Only the pack's lowest ID gets stars. If the pack had no rows the update would change
        // nothing, which the assertion below catches; a failure there ends this function but not
        // the calling test.
        sql("UPDATE LevelInfo SET Stars = 3 WHERE ID = (SELECT MIN(ID) FROM LevelInfo WHERE PackName = 'LP_VARORE')");
        ASSERT_GT(GameSettings::getStarCount(PondleConstants::ST_Pondle), 0);
    }

    // The manager is reset on each call, so a screen returned by an earlier call must not be used
    // after the next one.
    Kelvane::GameScreen* HubContentFixture::enterScreen(unsigned int id, const Kelvane::PropertyList& properties)
    {
        resetScreenManagerState();
        Pondle::ScreenLoader::registerWithScreenManager();
        Kelvane::ScreenManager::pushScreen(id, properties);
        Kelvane::ScreenManager::commitScreenChanges();
        Kelvane::ScreenManager::update(0.016f); // enters the screen and updates it once
        // Read before the queue is emptied, so that a later pushes() shows only what the test
        // itself set off.
        mPushesAtEntry = pushes();
        Kelvane::ScreenManager::mPrepList.clear();
        return Kelvane::ScreenManager::peekTop();
    }

    std::string HubContentFixture::pushes()
    {
        std::string text;
        // Pops and other operations are passed over, so an empty text means no push, not an empty
        // queue.
        for (const Kelvane::ScreenManager::ScreenOperationDetails& operation : Kelvane::ScreenManager::mPrepList)
            if (operation.operation == Kelvane::ScreenManager::SO_Push)
                text += (text.empty() ? "" : " ") + std::to_string(operation.screenName);
        return text;
    }
}
