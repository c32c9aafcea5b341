// The shell's developer options: refused by a build without the developer screens, and in a run they open the
// screen asked for over the first screen, once the game has loaded.
#include <Pondle/Platform/ShellApplication.h>
#include <Pondle/Platform/ShellOptions.h>

#include <algorithm>
#include <string>
#include <vector>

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

// A headless run asks for the developer screen once, and only after the boot has asked for its first screen.
TEST_F(DeveloperStartTest, ARunOpensTheDeveloperScreenOverTheFirstScreen)
{
    PondleTest::sAskedScreens.clear();
    Kelvane::ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&PondleTest::noteAskedScreen), 0);
    Pondle::ShellOptions options;
    options.mode = Pondle::ShellOptions::MODE_HEADLESS;
    options.bundleDir = std::filesystem::path(PONDLE_CONTENT_DIR).parent_path().string();
    options.dataDir = mLibrary.file("data");
    options.frames = 100;
    options.developerScreen = Pondle::ST_DROPBOX_MAIN_MENU;
    {
        Pondle::ShellApplication application(options);
        EXPECT_EQ(application.run(), Pondle::ShellApplication::EXIT_OK);
    }
    const std::vector<unsigned int>& asked = PondleTest::sAskedScreens;
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), static_cast<unsigned int>(Pondle::ST_LOADING));
    size_t developer = 0;
    size_t firstScreen = 0;
    for (size_t i = 0; i < asked.size(); ++i)
    {
        if (asked[i] == Pondle::ST_DROPBOX_MAIN_MENU)
            developer = developer ? developer : i;
        else if (asked[i] == Pondle::ST_AGE_GATE && !firstScreen)
            firstScreen = i;
    }
    EXPECT_EQ(std::count(asked.begin(), asked.end(), static_cast<unsigned int>(Pondle::ST_DROPBOX_MAIN_MENU)), 1);
    ASSERT_GT(firstScreen, 0u);
    EXPECT_GT(developer, firstScreen);
}
