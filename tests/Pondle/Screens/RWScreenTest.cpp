// The game screen base: the button sounds of the game's push buttons.
#include <Pondle/Screens/RWScreen.h>

#include <gtest/gtest.h>

using Pondle::RWScreen;

TEST(RWScreenTest, OnlyEnabledPushButtonsThatFireOnReleaseSoundTheirFocusChanges)
{
    const int down = 0, left = 2, up = 5, other = 1;
    const struct
    {
        bool pushButton;
        bool enabled;
        bool reactsOnDown;
        int event;
        int group;
    } cases[] = {
        {true, true, false, down, RWScreen::BUTTON_DOWN_SOUND_GROUP},
        {true, true, false, up, RWScreen::BUTTON_UP_SOUND_GROUP},
        {true, true, false, left, RWScreen::BUTTON_UP_SOUND_GROUP},
        {true, true, false, other, -1},
        {true, false, false, down, -1},
        {true, true, true, down, -1},
        {true, true, true, up, -1},
        {false, true, false, down, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RWScreen::buttonSoundGroup(c.pushButton, c.enabled, c.reactsOnDown, c.event), c.group)
            << c.pushButton << c.enabled << c.reactsOnDown << " event " << c.event;
    EXPECT_EQ(RWScreen::BUTTON_DOWN_SOUND_GROUP, 140);
    EXPECT_EQ(RWScreen::BUTTON_UP_SOUND_GROUP, 141);
}
