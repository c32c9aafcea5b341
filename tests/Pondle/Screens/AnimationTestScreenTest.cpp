// The animation test screen on the generated test character: its animations play in order and wrap both ways,
// the toggles steer playback, pause and replay act on the playing animation, the actor buttons reload the
// character, the back key leaves once, and the character is drawn between the widget layers.
#include <Pondle/Screens/Screen_AnimationTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/SkeletalAnimation/Skeleton.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Pondle/Screens/DeveloperScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "MenuScreenBench.h"

using Pondle::Screen_AnimationTest;

namespace PondleTest
{
    class AnimationTestScreenTest : public MenuScreenFixture
    {
    protected:
        void SetUp() override
        {
            MenuScreenFixture::SetUp();
            Pondle::DeveloperScreenLoader::registerWithScreenManager();
            // The character wears the home character's look from the hub's atlas; the buttons are in the UI's.
            for (const char* atlas : {"/Pondle/Textures/ui_atlas.imagelist", "/Pondle/Textures/MainMenu_Hub_atlas.imagelist"})
                Kelvane::TextureManager::getManager()->loadTextureAtlas(atlas, Kelvane::SharedPtr<Kelvane::Callback>());
            Kelvane::CurveManager::getManager()->loadCurveCollection("/Pondle/Curves/GameCurves.bin",
                                                                    Kelvane::SharedPtr<Kelvane::Callback>());
        }
        Screen_AnimationTest* open(const Kelvane::PropertyList& properties = Kelvane::PropertyList())
        {
            auto* screen = static_cast<Screen_AnimationTest*>(push(Pondle::ST_ANIMATION_TEST, properties));
            frames(2);
            return screen;
        }
        static void press(Screen_AnimationTest* screen, int id)
        {
            Kelvane::Widget::WidgetActionRet ret;
            screen->handleEvent(id, ret, nullptr);
        }
        static std::string shownName(Screen_AnimationTest* screen)
        {
            return dynamic_cast<Kelvane::Widget_Label*>(widgetOf(screen, Screen_AnimationTest::LABEL_ANIMATION_NAME))->mText;
        }
        static Kelvane::SkeletonAnimationManager& animations(Screen_AnimationTest* screen)
        {
            return screen->actor()->mSkeleton->getAnimationManager();
        }
        static std::string playing(Screen_AnimationTest* screen)
        {
            Kelvane::Animation* current = animations(screen).getCurrentAnimation();
            return current ? current->getName() : "none";
        }
    };
}

using PondleTest::AnimationTestScreenTest;

TEST_F(AnimationTestScreenTest, AnimationsPlayInOrderAndWrapAtBothEnds)
{
    Screen_AnimationTest* screen = open();
    ASSERT_NE(screen->actor(), nullptr);
    EXPECT_EQ(shownName(screen), "rock") << "the first animation plays as soon as the layout is in";
    EXPECT_EQ(playing(screen), "rock");
    const std::vector<std::string> forward = {"pulse", "dance", "rock"};
    for (const std::string& name : forward)
    {
        press(screen, Screen_AnimationTest::BUTTON_NEXT);
        EXPECT_EQ(shownName(screen), name);
        EXPECT_EQ(playing(screen), name);
    }
    press(screen, Screen_AnimationTest::BUTTON_PREVIOUS);
    EXPECT_EQ(shownName(screen), "dance") << "back from the first is the last";
    press(screen, Screen_AnimationTest::BUTTON_PREVIOUS);
    EXPECT_EQ(shownName(screen), "pulse");
}

// The loop toggle is the playback mode of the next play; replay starts the current animation again without
// touching the label; pause stops and resumes it.
TEST_F(AnimationTestScreenTest, TogglesReplayAndPauseActOnThePlayingAnimation)
{
    Screen_AnimationTest* screen = open();
    EXPECT_EQ(screen->actor()->mPlaybackMode, Kelvane::APM_PlayOnce);
    dynamic_cast<Kelvane::Widget_Toggle*>(widgetOf(screen, Screen_AnimationTest::TOGGLE_LOOP))->mOn = true;
    press(screen, Screen_AnimationTest::BUTTON_NEXT);
    EXPECT_EQ(screen->actor()->mPlaybackMode, Kelvane::APM_Loop);

    frames(20);
    shownName(screen);
    dynamic_cast<Kelvane::Widget_Label*>(widgetOf(screen, Screen_AnimationTest::LABEL_ANIMATION_NAME))->setText("kept");
    press(screen, Screen_AnimationTest::BUTTON_REPLAY);
    EXPECT_EQ(shownName(screen), "kept");
    EXPECT_EQ(playing(screen), "pulse");
    EXPECT_EQ(screen->actor()->mCurrentAnimationIndex, 1);

    ASSERT_TRUE(animations(screen).isCurrentAnimationPlaying());
    press(screen, Screen_AnimationTest::BUTTON_PAUSE);
    EXPECT_FALSE(animations(screen).isCurrentAnimationPlaying());
    press(screen, Screen_AnimationTest::BUTTON_PAUSE);
    EXPECT_TRUE(animations(screen).isCurrentAnimationPlaying());
    press(screen, 42);
    EXPECT_EQ(playing(screen), "pulse");
}

// With the one-row table both actor buttons reload the same character from its files: a new actor at the centre,
// unscaled, on layer 9, without the frame of the older skeleton files; the next step plays its first animation.
TEST_F(AnimationTestScreenTest, TheActorButtonsReloadTheCharacter)
{
    for (int button : {Screen_AnimationTest::BUTTON_NEXT_ACTOR, Screen_AnimationTest::BUTTON_PREVIOUS_ACTOR})
    {
        resetScreens();
        Pondle::DeveloperScreenLoader::registerWithScreenManager();
        Screen_AnimationTest* screen = open();
        press(screen, Screen_AnimationTest::BUTTON_NEXT);
        // The actor on show is moved and grown, so only a reloaded one stands at the centre, unscaled.
        screen->actor()->mPosition = Kelvane::Vector2(1.0f, 1.0f);
        screen->actor()->mScale = Kelvane::Vector2(3.0f, 3.0f);
        EXPECT_TRUE(widgetOf(screen, 502)->isVisible());
        press(screen, button);
        EXPECT_EQ(screen->currentActor(), 0u);
        ASSERT_NE(screen->actor(), nullptr);
        EXPECT_EQ(screen->actor()->mCurrentAnimationIndex, -1) << "nothing played yet";
        EXPECT_EQ(screen->actor()->mPosition, Kelvane::Vector2(WIDTH * 0.5f, HEIGHT * 0.5f));
        EXPECT_EQ(screen->actor()->mScale, Kelvane::Vector2(1.0f, 1.0f));
        EXPECT_EQ(screen->actor()->mSkeleton->getLayer(), Screen_AnimationTest::ACTOR_LAYER);
        for (int frame = 502; frame <= 505; ++frame)
            EXPECT_FALSE(widgetOf(screen, frame)->isVisible()) << frame;
        EXPECT_EQ(shownName(screen), "pulse") << "the label keeps the last name";
        press(screen, Screen_AnimationTest::BUTTON_NEXT);
        EXPECT_EQ(shownName(screen), "rock");
    }
}

// The camera only turns world sizes into screen sizes: its size takes the screen's aspect at the height given.
TEST_F(AnimationTestScreenTest, TheCameraPropertiesPlaceTheCamera)
{
    Kelvane::PropertyList properties;
    properties.setValueForKey("CameraSize", Kelvane::Property(Kelvane::Vector2(0.0f, 30.0f)));
    properties.setValueForKey("CameraPos", Kelvane::Property(Kelvane::Vector2(5.0f, 6.0f)));
    Screen_AnimationTest* screen = open(properties);
    EXPECT_EQ(screen->camera().getSize(), Kelvane::Vector2(20.0f, 30.0f));
    EXPECT_EQ(screen->camera().getPosition(), Kelvane::Vector2(5.0f, 6.0f));
    const Kelvane::Vector2 scale = screen->camera().worldSizeToScreenSize(Kelvane::Vector2(0.18f, 0.18f));
    EXPECT_EQ(screen->actor()->mScale, scale);
}

TEST_F(AnimationTestScreenTest, TheBackKeyLeavesForTheMainMenuOnce)
{
    Screen_AnimationTest* screen = open();
    press(screen, Screen_AnimationTest::BUTTON_BACK);
    const std::string queued = queueText();
    EXPECT_NE(queued, "");
    screen->backKeyPressed();
    EXPECT_EQ(queueText(), queued);
}

// Drawn headless: the character shows over the background, and layer 0 draws nothing.
TEST_F(AnimationTestScreenTest, TheCharacterIsDrawnOverTheBackground)
{
    Screen_AnimationTest* screen = open();
    frames(10);
    const auto render = [&](int layer) {
        clear(Kelvane::Color(0, 0, 0, 255));
        screen->draw(layer);
        return readPixels();
    };
    for (const Kelvane::Color& pixel : render(0))
        ASSERT_EQ(pixel, Kelvane::Color(0, 0, 0, 255));
    const std::vector<Kelvane::Color> withActor = render(1);
    const Kelvane::Vector2 centre = screen->actor()->mPosition;
    screen->exit();
    const std::vector<Kelvane::Color> without = render(1);
    int changed = 0;
    int changedFarAway = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            const size_t at = size_t(y) * WIDTH + size_t(x);
            if (withActor[at] == without[at])
                continue;
            const bool near = std::abs(x - centre.x) < 100 && std::abs(y - centre.y) < 100;
            ++(near ? changed : changedFarAway);
        }
    EXPECT_GT(changed, 200) << "the character around " << centre.x << ", " << centre.y;
    EXPECT_EQ(changedFarAway, 0);
    // The background is there in both pictures.
    size_t lit = 0;
    for (const Kelvane::Color& pixel : without)
        lit += (pixel.r + pixel.g + pixel.b) > 0 ? 1 : 0;
    EXPECT_GT(lit, without.size() / 4);
}
