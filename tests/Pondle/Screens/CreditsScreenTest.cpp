// The credits: the first wave of star seeds, the page buttons behind the connection test and their captions at one
// size, the version label.
#include <Pondle/Screens/Story/Screen_Credits.h>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Screens/Boot/ScreenLoader.h>

#include "ContentFolder.h"
#include "GLTestFixture.h"
#include "ScreenManagerState.h"

using Kelvane::Vector2;

namespace PondleTest
{
    /// The pages the credits ask the shell to open, and the version it is asked for.
    class CreditsShell : public Kelvane::MessageReceiver
    {
    public:
        CreditsShell() : Kelvane::MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            if (message.mID == Pondle::MID_RequestOpenPageInGame)
                pages.push_back(message.mProperties.getValueForKey("URLName")->asInt());
            else if (message.mID == Pondle::MID_RequestConnectionTest)
                ++tests;
            return false;
        }
        std::vector<int> pages;
        int tests = 0;
    };

    class CreditsScreenTest : public GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            resetScreenManagerState();
            Pondle::ScreenLoader::registerWithScreenManager();
            Kelvane::ScreenCoord::sScreenSize = Vector2(WIDTH, HEIGHT);
            registerContentFolder(PONDLE_CONTENT_DIR);
            screen.reset(new Pondle::Screen_Credits());
            screen->enter();
        }
        void TearDown() override
        {
            screen.reset();
            resetScreenManagerState();
            GLTestFixture::TearDown();
        }
        void answer(int connected)
        {
            Kelvane::Message message(Kelvane::MC_Game, Pondle::MID_NotifyConnectionTest);
            message.setValueForKey("IsConnected", Kelvane::Property(connected));
            Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
        }
        void press(int id) { screen->handleEvent(id, Kelvane::Widget::WidgetActionRet(), nullptr); }

        CreditsShell shell;
        std::unique_ptr<Pondle::Screen_Credits> screen;
    };
}

using PondleTest::CreditsScreenTest;

TEST_F(CreditsScreenTest, TheFirstWaveFallsSideBySideAfterAQuarterSecond)
{
    ASSERT_EQ(screen->getStars().size(), 3u);
    const float expected[] = {0.19f, 0.5f, 0.81f};
    for (int i = 0; i < 3; ++i)
    {
        const Vector2 at = screen->getStars()[i]->getLocalPosition2D();
        EXPECT_NEAR(at.x, expected[i] * WIDTH, 0.01f) << i;
        EXPECT_NEAR(at.y, -0.3f * HEIGHT, 0.01f) << i;
    }
    screen->update(0.2f, true);
    EXPECT_NEAR(screen->getStars()[1]->getLocalPosition2D().y, -0.3f * HEIGHT, 0.01f) << "still waiting";
    for (int i = 0; i < 10; ++i)
        screen->update(0.1f, true);
    EXPECT_GT(screen->getStars()[1]->getLocalPosition2D().y, -0.3f * HEIGHT) << "falling";
    // Once all three have fallen (6.5 to 8.5 s each), the next wave starts above the screen, spread left to right.
    bool newWave = false;
    for (int i = 0; i < 100 && !newWave; ++i)
    {
        const float before = screen->getStars()[0]->getLocalPosition2D().y;
        screen->update(0.1f, true);
        newWave = screen->getStars()[0]->getLocalPosition2D().y < before;
    }
    ASSERT_TRUE(newWave);
    EXPECT_NEAR(screen->getStars()[0]->getLocalPosition2D().y, -1.4f * HEIGHT, 0.01f);
    EXPECT_NEAR(screen->getStars()[0]->getLocalPosition2D().x, 0.09f * WIDTH, 0.01f);
    for (const Pondle::StarSeed* star : screen->getStars())
        EXPECT_LE(star->getLocalPosition2D().x, 0.91f * WIDTH + 0.01f);
}

TEST_F(CreditsScreenTest, TheLastPressedPageOpensOnceTheNetworkAnswersAndTheVersionFillsItsLabel)
{
    press(Pondle::Screen_Credits::W_TERMS);
    press(Pondle::Screen_Credits::W_HELP);
    EXPECT_EQ(shell.tests, 2);
    answer(1);
    answer(1);
    EXPECT_EQ(shell.pages, std::vector<int>{4}) << "the help page, once";
    EXPECT_EQ(screen->getPendingPage(), Pondle::Screen_Credits::NO_PAGE);

    // An answer nobody here asked for, with no network, passes by; to a press of the credits' own it tells of the
    // missing network, and nothing opens.
    const std::size_t queued = Kelvane::ScreenManager::mPrepList.size();
    answer(0);
    EXPECT_EQ(Kelvane::ScreenManager::mPrepList.size(), queued) << "no dialogue for another screen's answer";
    press(Pondle::Screen_Credits::W_PRIVACY);
    answer(0);
    EXPECT_GT(Kelvane::ScreenManager::mPrepList.size(), queued);
    EXPECT_EQ(screen->getPendingPage(), Pondle::Screen_Credits::NO_PAGE);
    EXPECT_EQ(shell.pages.size(), 1u);

    auto* label = dynamic_cast<Kelvane::Widget_Label*>(screen->mWidgetManager->getWidget(Pondle::Screen_Credits::W_VERSION));
    ASSERT_NE(label, nullptr);
    label->setText("Version %s %n");
    Kelvane::Message version(Kelvane::MC_Game, Pondle::MID_NotifyVersion);
    version.setValueForKey("version", Kelvane::Property(std::string("1.2")));
    Kelvane::BroadcastManager::getInstancePtr()->messageTx(version);
    EXPECT_EQ(label->mText, "Version 1.2 %n") << "only the one string field is filled";
}

// The page buttons are of one size in two rows; with the game's fonts a shorter caption would fit at a larger
// scale than a longer one, but the four read alike.
TEST_F(CreditsScreenTest, ThePageButtonsCaptionsShareOneScale)
{
    Pondle::GameFonts::reloadGameFonts();
    Pondle::Screen_Credits credits;
    credits.enter();
    const int buttons[] = {Pondle::Screen_Credits::W_TERMS, Pondle::Screen_Credits::W_PRIVACY,
                           Pondle::Screen_Credits::W_HELP, Pondle::Screen_Credits::W_HOME};
    std::vector<float> scales;
    for (int id : buttons)
    {
        const auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(credits.mWidgetManager->getWidget(id));
        EXPECT_TRUE(button && button->mFont) << "button " << id << " with its caption's font";
        scales.push_back(button ? button->mTextScale : -1.0f);
    }
    Kelvane::FontManager::getInstancePtr()->removeAllFonts();
    for (size_t i = 1; i < scales.size(); ++i)
        EXPECT_FLOAT_EQ(scales[i], scales[0]) << "button " << buttons[i] << " against " << buttons[0];
}
