// The shell's developer options: refused by a build without the developer screens, and in a run they open the
// screen asked for once the game has come to its first menu.
#include <Pondle/Platform/Shell/ShellApplication.h>
#include <Pondle/Platform/Shell/ShellOptions.h>
#include <Pondle/Screens/DeveloperScreenLoader.h>

#include <algorithm>
#include <string>
#include <vector>

#include <ScreenManagerState.h>
#include <Kelvane/Containers/Callback.h>

#include "ShellFixture.h"

namespace PondleTest
{
    /// Every screen the game asks the screen loaders for, in order; it builds none itself.
    std::vector<unsigned int> sAskedScreens;

    void noteAskedScreen(void* parameters)
    {
        sAskedScreens.push_back(static_cast<Kelvane::ScreenManager::ScreenLoaderParameters*>(parameters)->name);
    }

    const char* homeOnly(const char* name)
    {
        return std::string(name) == "HOME" ? "/home/p" : nullptr;
    }

    class DeveloperStartTest : public ShellFixture
    {
    };
}

using PondleTest::DeveloperStartTest;

TEST(DeveloperOptionsTest, TheDeveloperOptionsNeedADeveloperBuildAndAScreenId)
{
    const bool built = Pondle::ShellOptions::developerScreensBuilt();
    const struct
    {
        std::vector<std::string> arguments;
        unsigned int screen; ///< 0: refused
    } cases[] = {
        {{"--developer-menu"}, 527},
        {{"--developer-screen", "530"}, 530},
        {{"--developer-screen", "499"}, 0},
        {{"--developer-screen", "555"}, 0},
        {{"--developer-screen", "5x"}, 0},
    };
    for (const auto& c : cases)
    {
        Pondle::ShellOptions options;
        std::string error;
        const bool parsed = options.parse(c.arguments, &PondleTest::homeOnly, error);
        const bool wanted = built && c.screen != 0;
        EXPECT_EQ(parsed, wanted) << c.arguments.back() << ": " << error;
        EXPECT_EQ(options.developerScreen, wanted ? c.screen : 0u) << c.arguments.back();
        if (!built)
        {
            EXPECT_NE(error.find("needs a developer build"), std::string::npos) << error;
        }
    }
    Pondle::ShellOptions plain;
    std::string error;
    ASSERT_TRUE(plain.parse({}, &PondleTest::homeOnly, error));
    EXPECT_EQ(plain.developerScreen, 0u);
}

// A first start's run waits for the age gate's answer (the README's touches: the wheel turned to 3, then OK);
// then a whole developer screen such as the developer menu comes in place of the hub, alone on the stack, while
// the debug menu comes over the hub. Each is opened once.
TEST_F(DeveloperStartTest, ADeveloperScreenWaitsForTheAgeGatesAnswerThenReplacesTheHubOrComesOverIt)
{
    const std::string script = mLibrary.write("answer.txt", "30 down 1 160 240\n32 move 1 160 225\n34 move 1 160 210\n"
                                                            "36 move 1 160 195\n38 up 1 160 195\n120 down 1 160 345\n"
                                                            "122 up 1 160 345\n");
    const struct
    {
        unsigned int screen;
        bool alone;
    } cases[] = {{Pondle::ST_DROPBOX_MAIN_MENU, true}, {Pondle::ST_DEBUG_MENU, false}};
    for (const auto& c : cases)
    {
        PondleTest::sAskedScreens.clear();
        Kelvane::ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&PondleTest::noteAskedScreen), 0);
        // A build without the developer screens does not register their loader: the test does.
        if (!Pondle::ShellOptions::developerScreensBuilt())
            Kelvane::ScreenManager::addScreenLoader(
                Kelvane::CreateCallbackPtr(&Pondle::DeveloperScreenLoader::screenFromName),
                Pondle::DeveloperScreenLoader::PRIORITY);
        Pondle::ShellOptions options;
        options.mode = Pondle::ShellOptions::MODE_HEADLESS;
        options.bundleDir = std::filesystem::path(PONDLE_CONTENT_DIR).parent_path().string();
        options.dataDir = mLibrary.file("data" + std::to_string(c.screen));
        options.scriptPath = script;
        options.frames = 400;
        options.developerScreen = c.screen;
        bool openedOverTheGate = false;
        size_t stackUnder = 0;
        Pondle::ShellApplication application(options);
        application.setRefreshObserver([&](long long, Pondle::BriskoGameViewController&) {
            Kelvane::GameScreen* top = Kelvane::ScreenManager::peekTop();
            if (!top || top->mName != c.screen)
                return;
            openedOverTheGate = openedOverTheGate || Kelvane::ScreenManager::getScreenWithName(Pondle::ST_AGE_GATE);
            stackUnder = Kelvane::ScreenManager::mScreenStack.size() - 1;
        });
        EXPECT_EQ(application.run(), Pondle::ShellApplication::EXIT_OK);
        const std::vector<unsigned int>& asked = PondleTest::sAskedScreens;
        EXPECT_EQ(std::count(asked.begin(), asked.end(), c.screen), 1) << c.screen;
        EXPECT_FALSE(openedOverTheGate) << c.screen;
        if (c.alone)
            EXPECT_EQ(stackUnder, 0u) << c.screen;
        else
            EXPECT_GT(stackUnder, 0u) << c.screen;
        // The hub came after the gate, and the developer screen after the hub.
        const auto gate = std::find(asked.begin(), asked.end(), static_cast<unsigned int>(Pondle::ST_AGE_GATE));
        const auto hub = std::find(gate, asked.end(), static_cast<unsigned int>(Pondle::ST_MAIN_MENU_V2));
        EXPECT_LT(hub, std::find(hub, asked.end(), c.screen)) << c.screen;
        PondleTest::resetScreenManagerState();
    }
}
