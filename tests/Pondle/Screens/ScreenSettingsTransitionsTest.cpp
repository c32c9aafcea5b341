// Navigation through the engine's own transitions on the generated content: the caption every menu fade shows,
// read from the fade and from the picture it draws, and the slide that takes the menus away when play begins.
#include <Pondle/Screens/ScreenSettings.h>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition_Fade.h>
#include <Kelvane/ScreenManagement/Transition_Widget_Slide.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_MenuBackground.h>

#include "HubTestSupport.h"
#include "ScreenManagerState.h"

using Kelvane::Color;
using Kelvane::ScreenManager;
using Kelvane::Vector2;
using Pondle::ScreenSettings;

namespace PondleTest
{
    class NavigationTransitionsTest : public HubContentFixture
    {
    protected:
        /// The running transition `index` as the kind `T`; null when it is another kind.
        template <typename T>
        static T* transitionAt(std::size_t index)
        {
            return index < ScreenManager::mTransitions.size() ? dynamic_cast<T*>(ScreenManager::mTransitions[index])
                                                              : nullptr;
        }

        /// Screens of these ids stacked bottom first and entered, with the queue held for the next operation.
        static void stack(const std::vector<unsigned int>& ids)
        {
            resetScreenManagerState();
            Pondle::ScreenLoader::registerWithScreenManager();
            for (unsigned int id : ids)
                ScreenManager::pushScreen(id);
            ScreenManager::commitScreenChanges();
            ScreenManager::update(0.016f);
            ASSERT_EQ(ScreenManager::mScreenStack.size(), ids.size());
            ScreenManager::mPrepList.clear();
            ScreenManager::beginScreenChanges(ScreenManager::SCM_Hold);
        }
    };
}

using PondleTest::NavigationTransitionsTest;

TEST_F(NavigationTransitionsTest, AMenuFadeCarriesTheLocalisedLoadingCaptionScaledAndPlacedForTheScreen)
{
    const struct
    {
        Vector2 screen;
        float scale;
    } cases[] = {{Vector2(320.0f, 480.0f), 0.5f}, {Vector2(544.0f, 816.0f), 0.75f}, {Vector2(1024.0f, 768.0f), 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.screen.x);
        Kelvane::ScreenCoord::sScreenSize = c.screen;
        stack({Pondle::ST_MAIN_MENU_V2});
        ScreenSettings::goAchievements(0);
        ASSERT_EQ(ScreenManager::mTransitions.size(), 1u);
        const Kelvane::Transition_Fade* fade = transitionAt<Kelvane::Transition_Fade>(0);
        ASSERT_NE(fade, nullptr);
        EXPECT_NE(fade->mFont, nullptr);
        EXPECT_EQ(fade->mFont, Kelvane::FontManager::getInstancePtr()->getFont("outlined"));
        EXPECT_EQ(fade->mFontText, Kelvane::TextManager::getString("LOADING"));
        EXPECT_FLOAT_EQ(fade->mFontPosition.x, 0.5f * c.screen.x);
        EXPECT_FLOAT_EQ(fade->mFontPosition.y, 0.8f * c.screen.y);
        EXPECT_FLOAT_EQ(fade->mFontScale, c.scale);
        EXPECT_TRUE(PondleTest::sameColor(Color(255, 255, 255, 255), fade->mFontColor));
        EXPECT_FLOAT_EQ(fade->mPauseLength, 0.0f);
    }
}

TEST_F(NavigationTransitionsTest, TheCoveredScreenShowsTheCaptionLowDown)
{
    stack({Pondle::ST_MAIN_MENU_V2});
    ScreenSettings::goAchievements(0);
    Kelvane::Transition* fade = ScreenManager::mTransitions.at(0);
    ASSERT_EQ(fade->update(0.3f), Kelvane::Transition::PHASE_COVERING); // the first fully covered frame
    clear(Color(0, 0, 0, 0));
    fade->draw();
    const std::vector<Color> pixels = readPixels();
    auto lightIn = [&pixels](int top, int bottom) {
        int light = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < WIDTH; ++x)
            {
                const Color& p = pixels[static_cast<std::size_t>(y * WIDTH + x)];
                light += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
            }
        return light;
    };
    // The caption's line around 0.8 of the height is drawn in white; everything else is the black cover.
    EXPECT_GT(lightIn(HEIGHT * 7 / 10, HEIGHT * 9 / 10), 50);
    EXPECT_EQ(lightIn(0, HEIGHT * 7 / 10), 0);
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 0, 255), pixelAt(WIDTH / 2, HEIGHT / 2)));
}

// The caption stands low on the screen, where the menus have their buttons (the hub's Play, the pack select's):
// it comes up only once the screen it leaves is mostly covered, and goes before the next one shows through.
TEST_F(NavigationTransitionsTest, TheFadesCaptionShowsOnlyWhileTheScreensUnderItAreMostlyCovered)
{
    stack({Pondle::ST_MAIN_MENU_V2});
    for (int frame = 0; frame < 5; ++frame)
        ScreenManager::update(0.016f);
    Kelvane::GameScreen* hub = ScreenManager::mScreenStack.at(0);
    ScreenSettings::goAchievements(0);
    auto* fade = transitionAt<Kelvane::Transition_Fade>(0);
    ASSERT_NE(fade, nullptr);
    Kelvane::BitmapFont* font = fade->mFont;
    ASSERT_NE(font, nullptr);
    // The pixels of the caption's band that the caption changes in this frame, the hub under the fade.
    const auto captionPixels = [&] {
        std::vector<Color> frames[2];
        for (int withCaption = 0; withCaption < 2; ++withCaption)
        {
            fade->mFont = withCaption ? font : nullptr;
            clear(Color(0, 0, 0, 255));
            hub->draw(0);
            hub->draw(1);
            fade->draw();
            frames[withCaption] = readPixels();
        }
        fade->mFont = font;
        int changed = 0;
        for (int y = HEIGHT * 7 / 10; y < HEIGHT * 9 / 10; ++y)
            for (int x = 0; x < WIDTH; ++x)
                changed += !PondleTest::sameColor(frames[0][size_t(y * WIDTH + x)], frames[1][size_t(y * WIDTH + x)]);
        return changed;
    };
    int coveredFrames = 0;
    for (int frame = 0; frame < 60; ++frame)
    {
        const unsigned int phase = fade->update(1.0f / 60.0f);
        if (phase == Kelvane::Transition::PHASE_DONE)
            break;
        const int cover = fade->mCurrentColor.a;
        const int caption = captionPixels();
        if (cover < 128)
        {
            EXPECT_EQ(0, caption) << "frame " << frame << ": the screens under the fade still read (cover " << cover
                                  << ")";
        }
        if (cover == 255)
        {
            ++coveredFrames;
            EXPECT_GT(caption, 50) << "frame " << frame << ": the caption on the full cover";
        }
    }
    EXPECT_GT(coveredFrames, 0);
}

TEST_F(NavigationTransitionsTest, PlayFromTheMenusFadesWhileTheirWidgetsSlideUpAndTheBackdropGlides)
{
    stack({Pondle::ST_MENU_BACKGROUND, Pondle::ST_WORLD_SELECT_V2});
    auto* background = dynamic_cast<Pondle::Screen_MenuBackground*>(ScreenManager::mScreenStack.front());
    ASSERT_NE(background, nullptr);
    ScreenSettings::goGame(Kelvane::PropertyList());

    ASSERT_EQ(ScreenManager::mTransitions.size(), 2u);
    const Kelvane::Transition_Fade* fade = transitionAt<Kelvane::Transition_Fade>(0);
    const Kelvane::Transition_Widget_Slide* slide = transitionAt<Kelvane::Transition_Widget_Slide>(1);
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(fade->mFontText, Kelvane::TextManager::getString("LOADING"));
    // The widgets leave upward (y grows downward) and the gameplay screen's own do not slide back in.
    EXPECT_FLOAT_EQ(slide->mDirectionIn.x, 0.0f);
    EXPECT_FLOAT_EQ(slide->mDirectionIn.y, -1.0f);
    EXPECT_FALSE(slide->mOut);
    // The top screen and the one below it take part: the pack select and the backdrop.
    EXPECT_EQ(slide->mNumScreensInStack, 1);
    for (Kelvane::GameScreen* screen : ScreenManager::mScreenStack)
    {
        bool collected = false;
        for (const auto& entry : slide->mWidgetTimes)
        {
            const Kelvane::Widget* widget = entry.first;
            collected = collected || screen->mWidgetManager->getWidget(widget->getWidgetNameAsInt()) == widget;
        }
        EXPECT_TRUE(collected) << screen->mName;
    }
    // Under them the backdrop glides the other way for the widget slide's length.
    EXPECT_FLOAT_EQ(background->direction().x, 0.0f);
    EXPECT_FLOAT_EQ(background->direction().y, 1.0f);
    ASSERT_FALSE(background->animated().empty());
    EXPECT_FLOAT_EQ(background->animated().begin()->second.timeLeft, 1.0f);
}
