// The challenge list's extra level: its button on the list as the game ships it starts the level and earns "Mining
// Laser", read back from the save database (the level itself is played through with every other shipped level).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <Kelvane/GUI/WidgetManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_Challenges.h>

#include <NavigationRecorder.h>

#include "LevelAchievements.h"
#include "LevelPlay.h"

namespace
{
    class MiningLaserLevel : public PondleTest::ShippedLevelFixture
    {
    };
}

TEST_F(MiningLaserLevel, TheListsLaserButtonStartsItsLevelAndEarnsTheAchievement)
{
    const PondleTest::ShippedLevel level = PondleTest::shippedLevel("mining_lazer");
    ASSERT_FALSE(level.file.empty()) << "the extra level ships";
    ASSERT_EQ(0.0f, PondleTest::savedAchievementPercent("ACH_MINING_LASER"));

    PondleTest::NavigationRecorder navigation;
    Pondle::GameSettings::setNavigation(&navigation);
    Pondle::GameSettings::currentStoryline = PondleConstants::ST_Vexo;
    std::unique_ptr<Kelvane::GameScreen> list(Pondle::ScreenLoader::createScreen(Pondle::ST_CHALLENGES));
    ASSERT_NE(list, nullptr);
    list->enter();
    Kelvane::Widget* laser = list->mWidgetManager->getWidget(8011);
    ASSERT_NE(laser, nullptr) << "the list shows the extra level's button";
    EXPECT_TRUE(laser->isVisible());
    Kelvane::Widget::WidgetActionRet pressed;
    pressed.valBool = true;
    static_cast<Pondle::Screen_Challenges*>(list.get())->handleEvent(8011, pressed, laser);
    list->exit();
    Pondle::GameSettings::setNavigation(nullptr);
    EXPECT_EQ(std::vector<std::string>{"game " + level.file + ".png"}, navigation.went);
    EXPECT_FLOAT_EQ(100.0f, PondleTest::savedAchievementPercent("ACH_MINING_LASER"));
}
