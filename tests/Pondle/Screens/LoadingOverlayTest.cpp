// The loading overlay on the generated content: the main character over the layout's placeholder, playing its
// loading animation, seen in the picture the overlay draws.
#include <Pondle/Screens/Screen_LoadingOverlay.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <GLES/gl.h>

#include <Kelvane/Animation/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/Graphics/GUI/WidgetManager.h>
#include <Kelvane/Graphics/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/Graphics/GraphicsGL.h>

#include "HubTestSupport.h"

using Kelvane::Color;
using Kelvane::Vector2;

namespace PondleTest
{
    class LoadingOverlayTest : public HubContentFixture
    {
    protected:
        /// The overlay drawn into a cleared frame.
        std::vector<Color> render(Pondle::Screen_LoadingOverlay& overlay)
        {
            clear(Color(255, 255, 255, 255));
            overlay.draw(1);
            return readPixels();
        }

        /// The pixels of `picture` inside the square of side 80 around `centre` for which `counted` holds.
        template <typename Counted>
        static int countAround(const std::vector<Color>& picture, const Vector2& centre, Counted counted)
        {
            int count = 0;
            for (int y = static_cast<int>(centre.y) - 40; y < static_cast<int>(centre.y) + 40; ++y)
                for (int x = static_cast<int>(centre.x) - 40; x < static_cast<int>(centre.x) + 40; ++x)
                {
                    const std::size_t i = static_cast<std::size_t>(y * WIDTH + x);
                    count += counted(picture[i], i) ? 1 : 0;
                }
            return count;
        }

        /// Pixels brighter than the dimmed screen behind the overlay can be.
        static int brightAround(const std::vector<Color>& picture, const Vector2& centre)
        {
            return countAround(picture, centre, [](const Color& c, std::size_t) {
                return std::max(c.r, std::max(c.g, c.b)) > 150;
            });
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

    // Drawn over a white screen, as the shell blends: the dimming layout and, undimmed over it, the character.
    Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    overlay.update(0.016f, true);
    const Vector2 at = placeholder->getLocalPosition2D();
    const std::vector<Color> first = render(overlay);
    character->setVisible(false);
    EXPECT_EQ(brightAround(render(overlay), at), 0) << "the screen behind is dimmed";
    character->setVisible(true);
    EXPECT_GT(brightAround(first, at), 300) << "the character stands undimmed on the placeholder";

    // A quarter of a second later it has moved: the animation runs, and keeps running past its first round.
    for (int frame = 0; frame < 15; ++frame)
        overlay.update(1.0f / 60.0f, true);
    const std::vector<Color> later = render(overlay);
    EXPECT_GT(countAround(later, at, [&first](const Color& c, std::size_t i) { return !(c == first[i]); }), 50);
    for (int frame = 0; frame < 120; ++frame)
        overlay.update(1.0f / 60.0f, true);
    EXPECT_TRUE(character->mActor->isCurrentAnimationMemberOfGroup("Group_Loading")) << "after two seconds";
    overlay.exit();
}
