// The loading overlay on the generated content: the main character over the layout's placeholder, playing its
// loading animation on a backdrop that covers the screen behind, with its caption, seen in the picture the overlay
// draws.
#include <Pondle/Screens/Screen_LoadingOverlay.h>

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/Graphics/GraphicsGL.h>

#include "HubTestSupport.h"

using Kelvane::Color;
using Kelvane::Vector2;

namespace PondleTest
{
    class LoadingOverlayTest : public HubContentFixture
    {
    protected:
        /// The overlay drawn into a frame cleared to `behind`.
        std::vector<Color> render(Pondle::Screen_LoadingOverlay& overlay, const Color& behind = Color(255, 255, 255, 255))
        {
            clear(behind);
            overlay.draw(1);
            return readPixels();
        }

        /// The pixels inside the square of side 80 around `centre` that differ between two pictures.
        static int changedAround(const std::vector<Color>& picture, const std::vector<Color>& other,
                                 const Vector2& centre)
        {
            int count = 0;
            for (int y = static_cast<int>(centre.y) - 40; y < static_cast<int>(centre.y) + 40; ++y)
                for (int x = static_cast<int>(centre.x) - 40; x < static_cast<int>(centre.x) + 40; ++x)
                {
                    const std::size_t i = static_cast<std::size_t>(y * WIDTH + x);
                    count += picture[i] == other[i] ? 0 : 1;
                }
            return count;
        }
    };
}

using PondleTest::LoadingOverlayTest;

TEST_F(LoadingOverlayTest, TheCharacterStandsOnItsPlaceholderAndPlaysItsLoadingAnimation)
{
    Pondle::Screen_LoadingOverlay overlay;
    overlay.enter();
    ASSERT_TRUE(overlay.isReady());
    Kelvane::WidgetManager& widgets = *overlay.mWidgetManager;
    Kelvane::Widget* placeholder = widgets.getWidget(Pondle::Screen_LoadingOverlay::CHARACTER_PLACEHOLDER);
    auto* character = dynamic_cast<Kelvane::Widget_Animation*>(widgets.getWidget(Pondle::Screen_LoadingOverlay::CHARACTER));
    ASSERT_NE(placeholder, nullptr);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->getLocalPosition2D(), placeholder->getLocalPosition2D());
    EXPECT_EQ(character->getLayer(), placeholder->getLayer());
    ASSERT_NE(character->mActor, nullptr);
    EXPECT_TRUE(character->mActor->mDescriptionLoaded);
    EXPECT_TRUE(character->mActor->isCurrentAnimationMemberOfGroup("Group_Loading"));

    // Drawn as the shell blends: the layout hides whatever lies behind it, and the character and the caption stand
    // on it.
    Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    overlay.update(0.016f, true);
    const Vector2 at = placeholder->getLocalPosition2D();
    const std::vector<Color> first = render(overlay);
    character->setVisible(false);
    const std::vector<Color> bare = render(overlay);
    EXPECT_TRUE(bare == render(overlay, Color(0, 0, 0, 255))) << "the screen behind is covered";
    EXPECT_GT(changedAround(first, bare, at), 300) << "the character stands on the placeholder";
    Kelvane::Widget* caption = widgets.getWidget(2); // the layout's caption
    ASSERT_NE(caption, nullptr);
    caption->setVisible(false);
    EXPECT_GT(changedAround(bare, render(overlay), caption->getWorldPosition2D()), 100) << "the caption shows";
    caption->setVisible(true);
    character->setVisible(true);

    // A quarter of a second later it has moved: the animation runs, and keeps running past its first round.
    for (int frame = 0; frame < 15; ++frame)
        overlay.update(1.0f / 60.0f, true);
    const std::vector<Color> later = render(overlay);
    EXPECT_GT(changedAround(later, first, at), 50);
    for (int frame = 0; frame < 120; ++frame)
        overlay.update(1.0f / 60.0f, true);
    EXPECT_TRUE(character->mActor->isCurrentAnimationMemberOfGroup("Group_Loading")) << "after two seconds";
    overlay.exit();
}
