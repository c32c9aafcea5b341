// The first-version main menu on the generated content and a copy of the project's own save database: its
// boot frame by frame, the layout read once and slid into place, the holiday loading picture, the stored audio
// switches, the voice-over and referral-store network checks, the buttons, the messages and the drawing.
#include <Pondle/Screens/Screen_MainMenu.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/SceneGraph/PCSNode.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/HubCalendar.h>
#include <Pondle/Screens/HubQueries.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "ContentSave.h"
#include "HubTestSupport.h"
#include "NavigationState.h"
#include "ScreenManagerState.h"

using Kelvane::Color;
using Kelvane::PropertyList;
using Kelvane::ScreenManager;
using Pondle::GameSettings;
using Pondle::Screen_MainMenu;

namespace PondleTest
{
    /// The menu tests' game object: a chosen version for the player's database and the bundle's, update steps
    /// and sign-ins counted instead of run.
    class MenuBootGame : public HubTestGame
    {
    public:
        int getDatabaseVersion(int, const std::string& path) const override
        {
            return path == getUserDatabasePath() ? mUserVersion : mBundleVersion;
        }
        void updateDatabase(int) override { ++mUpdates; }
        void authenticatePlayerWithPlatform() override { ++mSignIns; }

        int mUserVersion = 4;
        int mBundleVersion = 4;
        int mUpdates = 0;
        int mSignIns = 0;
    };

    class MainMenuTest : public GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            resetScreenManagerState();
            mSavedMinimum = Kelvane::Logger::mMinimalSeverityToLog;
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL + 1;
            useGameContent();
            ASSERT_TRUE(openContentSaveDatabase(mFolder.file("brisko.db")));
            mGame.setDatabasePaths(mFolder.path() + "/", PONDLE_CONTENT_DIR, "/Pondle/Data/", mFolder.file("store"));
            std::vector<Kelvane::Language> languages;
            Kelvane::TextManager::mDictionary.clear();
            Kelvane::TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", languages);
            Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
            Pondle::GameFonts::reloadGameFonts();
            Pondle::ScreenLoader::registerWithScreenManager();
            Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(float(WIDTH), float(HEIGHT));
            mSavedClass = Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass;
            Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass = 256;
            Screen_MainMenu::mGotNumUpdateSteps = false;
            Screen_MainMenu::mNumUpdateSteps = 0;
            PondleTest::resetNavigationState();
            GameSettings::promotionSuffix.clear();
            setLocalClock(2026, 6, 1, 12, 0, 0);
        }

        void TearDown() override
        {
            resetScreenManagerState();
            Pondle::HubCalendar::setClock(nullptr);
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            Kelvane::SoundManager::teardown();
            Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
            Kelvane::TextManager::mDictionary.clear();
            Kelvane::FontManager::getInstancePtr()->removeAllFonts();
            Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(320.0f, 480.0f);
            Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass = mSavedClass;
            PondleTest::resetNavigationState();
            Kelvane::Logger::mMinimalSeverityToLog = mSavedMinimum;
            GLTestFixture::TearDown();
        }

        static void sql(const std::string& statement)
        {
            ASSERT_TRUE(Kelvane::DatabaseManager::queryDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY, statement))
                << statement;
        }

        /// The hub calendar's clock at this local wall-clock time.
        static void setLocalClock(int year, int month, int day, int hour, int minute, int second)
        {
            std::tm local{};
            local.tm_year = year - 1900;
            local.tm_mon = month - 1;
            local.tm_mday = day;
            local.tm_hour = hour;
            local.tm_min = minute;
            local.tm_sec = second;
            local.tm_isdst = -1;
            const std::time_t at = std::mktime(&local);
            Pondle::HubCalendar::setClock([at] { return at; });
        }

        /// The menu pushed (with "FirstLoad" when `firstLoad`), entered and updated once.
        Screen_MainMenu& pushMenu(bool firstLoad)
        {
            PropertyList properties;
            if (firstLoad)
                properties.setValueForKey("FirstLoad", Kelvane::Property(1));
            ScreenManager::pushScreen(Pondle::ST_MAIN_MENU, properties);
            ScreenManager::commitScreenChanges();
            ScreenManager::update(kFrame);
            mMenu = dynamic_cast<Screen_MainMenu*>(ScreenManager::peekTop());
            EXPECT_NE(mMenu, nullptr);
            return *mMenu;
        }

        /// Frames until the boot is done; each frame's step (1-based), e.g. "1 1 2 ...", starting with the frame
        /// pushMenu ran. `eachFrame` is called after every frame.
        template <typename Frame>
        std::string bootSteps(Frame eachFrame)
        {
            std::string steps = "1";
            eachFrame();
            for (int frame = 0; frame < 200 && !mMenu->isBootDone(); ++frame)
            {
                steps += " " + std::to_string(mMenu->getCurrentStep() + 1);
                ScreenManager::update(kFrame);
                eachFrame();
            }
            return steps;
        }
        std::string bootSteps()
        {
            return bootSteps([] {});
        }

        Kelvane::Widget* widget(int id) const { return mMenu->mWidgetManager->getWidget(id); }
        Kelvane::Vector2 at(int id) const { return widget(id)->getLocalPosition2D(); }

        /// The ids of the logged requests that are among `ids`, in order.
        std::vector<int> sent(std::initializer_list<int> ids) const
        {
            std::vector<int> found;
            for (int id : mPlatform.requestIds())
                if (std::find(ids.begin(), ids.end(), id) != ids.end())
                    found.push_back(id);
            return found;
        }

        /// The queued screen pushes, e.g. "509".
        static std::string pushes()
        {
            std::string text;
            for (const auto& operation : ScreenManager::mPrepList)
                if (operation.operation == ScreenManager::SO_Push)
                    text += (text.empty() ? "" : " ") + std::to_string(operation.screenName);
            return text;
        }
        static const PropertyList* pushedProperties(unsigned int screen)
        {
            for (const auto& operation : ScreenManager::mPrepList)
                if (operation.operation == ScreenManager::SO_Push && operation.screenName == screen)
                    return &operation.properties;
            return nullptr;
        }

        /// The menu drawn headless into a frame cleared to black.
        void render()
        {
            clear(Color(0, 0, 0, 255));
            mMenu->draw(0);
            mMenu->draw(1);
        }

        static constexpr float kFrame = 0.016f;
        HubPlatformAnswerer mPlatform;
        MenuBootGame mGame;
        TempDir mFolder;
        Screen_MainMenu* mMenu = nullptr;
        int mSavedMinimum = 0;
        int mSavedClass = 0;
    };

    std::string repeated(const std::string& step, int times)
    {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += (text.empty() ? "" : " ") + step;
        return text;
    }

    // Each step's frames for no, three and already counted database updates; the bar shows the count over nine
    // every frame and is full from the ninth count on; the boot's broadcasts come in order and 1035 once, after
    // the menu entry's voice-over request.
    TEST_F(MainMenuTest, BootRunsEachStepForItsFramesUnderTheBar)
    {
        struct Case
        {
            const char* name;
            int behind;
            bool alreadyCounted;
            int databaseFrames;
        };
        const Case cases[] = {{"up to date", 0, false, 2}, {"three versions behind", 3, false, 5},
                              {"counted by an earlier boot", 0, true, 1}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            resetScreenManagerState();
            Pondle::ScreenLoader::registerWithScreenManager();
            mPlatform.mRequests.clear();
            mGame.mUpdates = 0;
            mGame.mUserVersion = mGame.mBundleVersion - c.behind;
            Screen_MainMenu::mGotNumUpdateSteps = c.alreadyCounted;
            Screen_MainMenu::mNumUpdateSteps = 0;

            Screen_MainMenu& menu = pushMenu(true);
            EXPECT_EQ(menu.getProgressTotal(), 9);
            std::vector<float> barValues;
            std::vector<int> counts;
            const std::string steps = bootSteps([&] {
                counts.push_back(mMenu->getStepsDone());
                barValues.push_back(static_cast<Kelvane::Widget_ProgressBar*>(widget(60))->mValue);
            });
            EXPECT_EQ(steps, repeated("1", c.databaseFrames) + " " + repeated("2", 10) + " 3 4 5 6 7 " + repeated("8", 9));
            EXPECT_EQ(mGame.mUpdates, c.behind);
            EXPECT_EQ(menu.getStepsDone(), c.behind + 10 + 5);
            for (std::size_t i = 0; i < counts.size(); ++i)
                EXPECT_FLOAT_EQ(barValues[i], std::min(1.0f, float(counts[i]) / 9.0f)) << "frame " << i;
            EXPECT_EQ(Screen_MainMenu::mLoadingAlpha, 0);
            EXPECT_EQ(sent({1039, 1024, 1121, 1137, 1035}), (std::vector<int>{1039, 1024, 1121, 1137, 1035}));
            ScreenManager::update(kFrame);
            EXPECT_EQ(sent({1035}).size(), 1u);
        }
    }

    // The layout is read once: one full build (one version request) and the widget tree keeps its size through
    // the whole boot. The layout stands shifted
    // by the loading picture's width x -0.2355 with the settings and social buttons lowered, slides home in
    // 0.5 s eased, and then the two buttons rise into place.
    TEST_F(MainMenuTest, LayoutIsReadOnceAndSlidesIntoPlaceThenTheButtonsRise)
    {
        Screen_MainMenu& menu = pushMenu(true);
        const int treeSize = Kelvane::PCSNode::getTreeSize(mMenu->mWidgetManager->getRoot());
        const Kelvane::Vector2 playHome = menu.homePosition(widget(200));
        const float settingsY = 0.9f * HEIGHT;
        EXPECT_NEAR(menu.getFirstLoadOffset(), WIDTH * -0.2355f, 0.01f);
        EXPECT_NEAR(at(200).x, playHome.x + menu.getFirstLoadOffset(), 0.01f);
        EXPECT_NEAR(at(202).y, 1.15f * settingsY, 0.01f);
        EXPECT_NEAR(at(210).y, 1.15f * settingsY, 0.01f);
        EXPECT_FALSE(widget(220)->isVisible());
        EXPECT_EQ(widget(210)->getLayer(), 20);

        bootSteps([&] { EXPECT_EQ(Kelvane::PCSNode::getTreeSize(mMenu->mWidgetManager->getRoot()), treeSize); });
        EXPECT_EQ(sent({Pondle::MID_RequestVersion}).size(), 1u) << "one full build";
        EXPECT_FLOAT_EQ(menu.getSlideEndOffset(), 0.0f);
        ScreenManager::update(0.25f - kFrame); // half-way, where the eased share is one half
        EXPECT_NEAR(at(200).x, playHome.x + 0.5f * menu.getFirstLoadOffset(), 0.05f);
        EXPECT_NEAR(at(202).y, 1.15f * settingsY, 0.01f);
        ScreenManager::update(0.3f);
        EXPECT_TRUE(menu.isSlideFinished());
        EXPECT_NEAR(at(200).x, playHome.x, 0.01f);
        ScreenManager::update(0.25f);
        EXPECT_NEAR(at(202).y, 1.075f * settingsY, 0.05f);
        ScreenManager::update(0.3f);
        EXPECT_TRUE(menu.isButtonSlideDone());
        EXPECT_NEAR(at(202).y, settingsY, 0.01f);
        EXPECT_NEAR(at(210).y, settingsY, 0.01f);
        EXPECT_NEAR(at(200).x, playHome.x, 0.01f);
    }

    // Drawn for real: during the boot the loading picture stands shifted left, so the still sky shows at the
    // right; once slid home the picture covers it.
    TEST_F(MainMenuTest, DrawsTheLoadingPictureShiftedThenInPlace)
    {
        const Color sky(40, 60, 140, 255);
        const Color sand(230, 200, 120, 255);
        pushMenu(true);
        render();
        EXPECT_TRUE(sameColor(sky, pixelAt(300, 200)));
        EXPECT_TRUE(sameColor(sand, pixelAt(20, 200)));
        bootSteps();
        ScreenManager::update(0.6f);
        render();
        EXPECT_TRUE(sameColor(sand, pixelAt(300, 200)));
        EXPECT_TRUE(sameColor(sand, pixelAt(20, 200)));
    }

    // In the Christmas window the holiday picture is made over the loading picture in the atlas step and the two
    // cross-fade over the first nine counts; at nine the loading picture and its caption go and the ornament
    // takes its holiday look; the menu then shows the holiday picture where the loading picture stands.
    TEST_F(MainMenuTest, HolidayLoadingPictureFadesInAndStaysOnTheMenu)
    {
        setLocalClock(2026, 12, 24, 12, 0, 0);
        Screen_MainMenu& menu = pushMenu(true);
        while (menu.getStepsDone() < 3)
            ScreenManager::update(kFrame);
        EXPECT_TRUE(GameSettings::mChristmasTheme);
        ASSERT_NE(widget(1000), nullptr);
        EXPECT_NEAR(static_cast<Kelvane::Widget_Label*>(widget(10))->mBGColor.r, 170, 1);
        EXPECT_NEAR(static_cast<Kelvane::Widget_Label*>(widget(1000))->mBGColor.a, 85, 1);
        EXPECT_TRUE(widget(10)->isVisible());
        while (menu.getStepsDone() < 9)
            ScreenManager::update(kFrame);
        EXPECT_FALSE(widget(10)->isVisible());
        EXPECT_FALSE(widget(11)->isVisible());
        EXPECT_EQ(static_cast<Kelvane::Widget_PushButton*>(widget(310))->mNormalTexture.get(),
                  static_cast<Kelvane::Widget_PushButton*>(widget(500))->mNormalTexture.get());

        bootSteps();
        ScreenManager::update(0.6f);
        ScreenManager::update(kFrame); // the holiday picture follows the loading picture a frame later
        EXPECT_EQ(at(1000).x, at(10).x);
        render();
        EXPECT_TRUE(sameColor(Color(200, 30, 40, 255), pixelAt(300, 200)));
    }

    // An event is on from its start to its end second, both included, and off outside or without a row.
    TEST_F(MainMenuTest, TimebasedEventsIncludeBothEnds)
    {
        struct Case
        {
            int day, hour, minute, second;
            const char* name;
            bool on;
        };
        const Case cases[] = {{20, 0, 0, 0, "Christmas", true},   {27, 23, 59, 59, "Christmas", true},
                              {19, 23, 59, 59, "Christmas", false}, {28, 0, 0, 0, "Christmas", false},
                              {24, 12, 0, 0, "Midsummer", false}};
        for (const Case& c : cases)
        {
            setLocalClock(2026, 12, c.day, c.hour, c.minute, c.second);
            EXPECT_EQ(Screen_MainMenu::isTimebasedEvent(c.name), c.on)
                << c.name << " on the " << c.day << "th at " << c.hour << ":" << c.minute << ":" << c.second;
        }
    }

    // The menu entry applies each stored switch that has a row; music, voice and subtitles count as on without
    // one, and a missing row leaves the volume as it was.
    TEST_F(MainMenuTest, MenuEntryAppliesTheStoredAudioSwitches)
    {
        struct Case
        {
            const char* audio;
            const char* music;
            const char* voice;
            const char* subtitles;
            float soundVolume, musicVolume, voiceVolume;
            bool soundOn, musicOn, voiceOn, subtitlesOn;
        };
        const Case cases[] = {
            {"1", "1", "1", "1", 1.0f, 0.5f, 1.0f, true, true, true, true},
            {"0", "0", "0", "0", 0.0f, 0.0f, 0.0f, false, false, false, false},
            {nullptr, nullptr, "0", nullptr, 0.7f, 0.3f, 0.0f, false, true, false, true},
        };
        const char* const names[] = {"AudioOn", "MusicOn", "VoiceOn", "SubtitlesOn"};
        for (const Case& c : cases)
        {
            resetScreenManagerState();
            Pondle::ScreenLoader::registerWithScreenManager();
            const char* const values[] = {c.audio, c.music, c.voice, c.subtitles};
            for (int i = 0; i < 4; ++i)
            {
                sql(std::string("DELETE FROM Settings WHERE Name = '") + names[i] + "'");
                if (values[i])
                    sql(std::string("INSERT INTO Settings (Name, Value) VALUES ('") + names[i] + "', '" + values[i] +
                        "')");
            }
            Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
            sound->setSoundVolume(0.7f);
            sound->setMusicVolume(0.3f);
            sound->setVoiceVolume(0.4f);
            GameSettings::soundOn = false;
            GameSettings::musicOn = GameSettings::voiceOn = GameSettings::subtitlesOn = false;

            pushMenu(false);
            SCOPED_TRACE(std::string(c.audio ? c.audio : "-") + (c.music ? c.music : "-") + (c.voice ? c.voice : "-"));
            EXPECT_FLOAT_EQ(sound->mSoundVolume, c.soundVolume);
            EXPECT_FLOAT_EQ(sound->mMusicVolume, c.musicVolume);
            EXPECT_FLOAT_EQ(sound->mVoiceVolume, c.voiceVolume);
            EXPECT_EQ(GameSettings::soundOn, c.soundOn);
            EXPECT_EQ(GameSettings::musicOn, c.musicOn);
            EXPECT_EQ(GameSettings::voiceOn, c.voiceOn);
            EXPECT_EQ(GameSettings::subtitlesOn, c.subtitlesOn);
        }
    }

    // By language, device class and network: the logo of the language, the voice-over requests of the entry
    // and of the network answer, and the referral store opened or the "WHOOPS" dialogue when it was asked for.
    TEST_F(MainMenuTest, LanguageDeviceAndNetworkDecideTheVoiceOverAndReferralRequests)
    {
        struct Case
        {
            Kelvane::Language language;
            int deviceClass;
            bool wifi;
            bool pressReferral;
            std::vector<int> requests;
            const char* logo;
            bool dialogue;
        };
        const Case cases[] = {
            {Kelvane::ENGLISH_NTSC, 256, true, false, {1137}, "/Pondle/Textures/logo.png", false},
            {Kelvane::GERMAN, 256, true, false, {1027, 1135}, "/Pondle/Textures/ui_logo_de.png", false},
            {Kelvane::GERMAN, 128, true, false, {}, "/Pondle/Textures/ui_logo_de.png", false},
            {Kelvane::DUTCH, 256, true, false, {}, "/Pondle/Textures/logo.png", false},
            {Kelvane::ENGLISH_NTSC, 256, true, true, {1137, 1027, 1135, 1010}, "/Pondle/Textures/logo.png", false},
            {Kelvane::ENGLISH_NTSC, 128, false, true, {1027}, "/Pondle/Textures/logo.png", true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(int(c.language)) + " class " + std::to_string(c.deviceClass) +
                         (c.pressReferral ? " referral" : ""));
            resetScreenManagerState();
            Pondle::ScreenLoader::registerWithScreenManager();
            mPlatform.mRequests.clear();
            mPlatform.mConnected = c.wifi;
            mGame.mEvents.clear();
            Kelvane::TextManager::mCurrentLanguage = c.language;
            Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass = c.deviceClass;

            pushMenu(false);
            if (c.pressReferral)
                mMenu->handleEvent(Screen_MainMenu::W_REFERRAL_STORE, Kelvane::Widget::WidgetActionRet(), nullptr);
            EXPECT_EQ(sent({1010, 1027, 1135, 1137}), c.requests);
            EXPECT_EQ(widget(100)->getTexture(0)->getFileName(), c.logo);
            EXPECT_EQ(pushes(), c.dialogue ? "509" : "");
            if (c.dialogue)
            {
                const PropertyList* dialogue = pushedProperties(Pondle::ST_DIALOGUE);
                EXPECT_EQ((*dialogue)["ID"].asInt(), Screen_MainMenu::NETWORK_ERROR_DIALOGUE);
                EXPECT_EQ((*dialogue)["Header"].asString(), Kelvane::TextManager::getString("WHOOPS"));
            }
            if (c.pressReferral)
            {
                EXPECT_EQ(mGame.mEvents, (std::vector<std::string>{"navigation_action:referral_store>"}));
            }
            // The answer was the referral store's: a later network answer opens nothing.
            Kelvane::Message answer(16, Pondle::MID_NotifyConnectionTest);
            answer.setValueForKey("IsConnectedToWifi", Kelvane::Property(1));
            mPlatform.mRequests.clear();
            EXPECT_TRUE(mMenu->messageRx(answer));
            EXPECT_TRUE(sent({1010}).empty());
        }
    }

    // What each button does: the screens it asks for and the messages and events it sends.
    TEST_F(MainMenuTest, ButtonsOpenTheirScreensAndSendTheirRequests)
    {
        struct Case
        {
            int button;
            const char* pushes;
            std::vector<int> requests;
            const char* event;
        };
        const Case cases[] = {
            {200, "521", {}, nullptr},
            {202, "535 534", {1040, 1041}, nullptr},
            {210, "", {1026}, "navigation_action:facebook>"},
            {211, "", {1026}, "navigation_action:twitter>"},
            {220, "502", {}, nullptr},
            {221, "501", {}, nullptr},
        };
        sql("UPDATE PlayerData SET EventValue = 99 WHERE EventName = 'DateOfNextVANTCheck'");
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.button);
            resetScreenManagerState();
            Pondle::ScreenLoader::registerWithScreenManager();
            pushMenu(false);
            ScreenManager::mPrepList.clear();
            mPlatform.mRequests.clear();
            mGame.mEvents.clear();
            mMenu->handleEvent(c.button, Kelvane::Widget::WidgetActionRet(), nullptr);
            EXPECT_EQ(pushes(), c.pushes);
            EXPECT_EQ(sent({1026, 1040, 1041}), c.requests);
            EXPECT_EQ(mGame.mEvents, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        }
        EXPECT_TRUE(GameSettings::isFennick);
        int nextCheck = -1;
        Pondle::HubQueries::playerEventValue("DateOfNextVANTCheck", nextCheck);
        EXPECT_EQ(nextCheck, 0);
    }

    // The social pages by number, the developer screen's camera, and the back key: nothing during the boot,
    // the root back message once the menu is up.
    TEST_F(MainMenuTest, PagesCameraAndBackKey)
    {
        pushMenu(true);
        mMenu->backKeyPressed();
        EXPECT_TRUE(sent({1189}).empty());
        bootSteps();
        mMenu->backKeyPressed();
        EXPECT_EQ(sent({1189}).size(), 1u);

        for (int button : {210, 211})
            mMenu->handleEvent(button, Kelvane::Widget::WidgetActionRet(), nullptr);
        std::vector<int> pages;
        for (const PlatformAnswerer::Request& request : mPlatform.mRequests)
            if (request.id == Pondle::MID_RequestOpenPage)
                pages.push_back(request.properties["URLName"].asInt());
        EXPECT_EQ(pages, (std::vector<int>{0, 1}));

        mMenu->handleEvent(220, Kelvane::Widget::WidgetActionRet(), nullptr);
        const PropertyList* test = pushedProperties(Pondle::ST_ANIMATION_TEST);
        ASSERT_NE(test, nullptr);
        EXPECT_EQ((*test)["CameraSize"].asVector2(), Kelvane::Vector2(64.0f, 96.0f));
    }

    // Without "FirstLoad", "ReloadAtlases" reads the boot's atlases again, and the menu is up at once.
    TEST_F(MainMenuTest, ReloadAtlasesReadsTheBootsAtlasesAgainAndTheMenuIsUpAtOnce)
    {
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        for (int atlas = 0; atlas < Screen_MainMenu::mAtlasesToLoadCount; ++atlas)
            textures->unloadTextureAtlas(Screen_MainMenu::mAtlasesToLoad[atlas].path);
        PropertyList properties;
        properties.setValueForKey("ReloadAtlases", Kelvane::Property(1));
        ScreenManager::pushScreen(Pondle::ST_MAIN_MENU, properties);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kFrame);
        auto* menu = dynamic_cast<Screen_MainMenu*>(ScreenManager::peekTop());
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isBootDone());
        for (int atlas = 0; atlas < Screen_MainMenu::mAtlasesToLoadCount; ++atlas)
        {
            const char* path = Screen_MainMenu::mAtlasesToLoad[atlas].path;
            EXPECT_TRUE(textures->unloadTextureAtlas(path)) << path;
            textures->loadTextureAtlas(path, Kelvane::SharedPtr<Kelvane::Callback>());
        }
    }

    // The ornament and the other quiet buttons make no sound; the rest sound as on every screen.
    TEST_F(MainMenuTest, QuietButtonsMakeNoFocusSound)
    {
        pushMenu(false);
        struct Case
        {
            int button;
            Kelvane::FocusEvent event;
            int group;
        };
        const Case cases[] = {{310, Kelvane::FE_FINGER_DOWN, -1}, {310, Kelvane::FE_FINGER_UP, -1},
                              {200, Kelvane::FE_FINGER_DOWN, 140}, {200, Kelvane::FE_FINGER_UP, 141}};
        for (const Case& c : cases)
            EXPECT_EQ(Screen_MainMenu::focusSoundGroup(widget(c.button), c.event), c.group)
                << c.button << " event " << int(c.event);
    }

    // The first menu frame signs in, checks the catalogue and reads the hint tokens, once.
    TEST_F(MainMenuTest, FirstMenuFrameSignsInOnce)
    {
        sql("UPDATE PlayerData SET EventValue = 7 WHERE EventName = 'HintCurrency'");
        pushMenu(false);
        ScreenManager::update(kFrame);
        EXPECT_EQ(mGame.mSignIns, 1);
        EXPECT_EQ(sent({1040}).size(), 1u);
        EXPECT_EQ(GameSettings::currency.getCount(Pondle::CurrencySystem::CT_HintTokens), 7);
    }

    // The messages: build information as a dialogue, sign-in answered with push registration, the stored
    // language applied when the database is ready during a boot; only the messages handled fully are consumed.
    TEST_F(MainMenuTest, MessagesAreAnsweredAndOnlyTheirOwnConsumed)
    {
        pushMenu(true);
        Kelvane::Message build(16, Pondle::MID_NotifyBuildInfo);
        build.setValueForKey("buildInfo", Kelvane::Property("Build"));
        build.setValueForKey("version", Kelvane::Property("1.0.7"));
        sql("UPDATE Settings SET Value = '12' WHERE Name = 'DatabaseVersion'");
        EXPECT_TRUE(mMenu->messageRx(build));
        const int chapters = Kelvane::DatabaseManager::numResults(
            Pondle::PondleGame::SAVE_DATABASE_KEY, "ID", "LevelPackInfo", "ID > 0 AND IsLevelPack = 1 AND Storyline = 1000");
        const PropertyList* dialogue = pushedProperties(Pondle::ST_DIALOGUE);
        ASSERT_NE(dialogue, nullptr);
        EXPECT_EQ((*dialogue)["Header"].asString(), "Build");
        EXPECT_EQ((*dialogue)["Body"].asString(),
                  "1.0.7\n" + std::to_string(chapters) + " Gullo Chapters\nDB Version: 12");
        EXPECT_GT(chapters, 0);
        sql("DELETE FROM Settings WHERE Name = 'DatabaseVersion'");
        ScreenManager::mPrepList.clear();
        mMenu->messageRx(build);
        EXPECT_NE((*pushedProperties(Pondle::ST_DIALOGUE))["Body"].asString().find("DB Version: -1"), std::string::npos);

        mPlatform.mRequests.clear();
        EXPECT_TRUE(mMenu->messageRx(Kelvane::Message(16, Pondle::MID_NotifyPlayerAuthenticated)));
        EXPECT_EQ(sent({1022}), std::vector<int>{1022});
        EXPECT_TRUE(mMenu->messageRx(Kelvane::Message(16, Pondle::MID_NotifyPushRegistered)));

        sql("UPDATE PlayerData SET EventValue = 0, EventStringValue = 'german' WHERE EventName = 'PreferredLanguage'");
        EXPECT_FALSE(mMenu->messageRx(Kelvane::Message(16, Pondle::MID_NotifyDatabaseReady)));
        EXPECT_EQ(Kelvane::TextManager::mCurrentLanguage, Kelvane::GERMAN);
        EXPECT_EQ(sent({1081}), std::vector<int>{1081});
        EXPECT_FALSE(mMenu->messageRx(Kelvane::Message(16, Pondle::MID_NotifyGameLoaded)));
    }
}
