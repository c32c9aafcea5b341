// The results screen's own layout drawn at a phone's and a tablet's size: the character, the notification line,
// the star seeds and the score panel each keep to their own part of the screen while the line shows and the rows
// and seeds bob.
#include "ResultsPortalTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <Kelvane/Graphics/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/Graphics/GUI/Widgets/Widget_Label.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Screens/FloatingPortal.h>

using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::FloatingPortal;
using Pondle::Screen_ResultsPortal;

namespace
{
    /// One part of the results that is taken away and put back to find the pixels it draws.
    struct Part
    {
        std::string name;
        std::function<void(bool)> show;
    };

    class ResultsLayoutTest : public PondleTest::ResultsPortalFixture
    {
    protected:
        /// The results of a won level, full screen, with the time bonus line on its way in.
        Screen_ResultsPortal& openWonResults(const Vector2& size)
        {
            Kelvane::ScreenCoord::sScreenSize = size;
            Screen_ResultsPortal& screen = openResults();
            FloatingPortal& portal = *screen.getPortal();
            portal.setPortalScreenPositions(Vector2(0.5f, 0.8f), 0.1f, Vector2(0.5f, 0.65f));
            portal.setPortalToWorld(false);
            portal.transitionPortalToPayoff(FloatingPortal::GES_SUCCESS);
            run(screen, 6.0f);
            screen.updateUI(PondleTest::wonResults(3, 1000, 10, false));
            return screen;
        }

        std::vector<Part> parts(Screen_ResultsPortal& screen)
        {
            const auto widget = [&screen](int id) { return [&screen, id](bool on) { screen._widget(id)->setVisible(on); }; };
            return {
                {"character",
                 [&screen](bool on) {
                     const float s = on ? screen.getPortal()->getAnimationScale() : 0.0f;
                     screen.mResultsAnimation->setSkeletonScale(Vector2(s, -s));
                 }},
                {"notification line", widget(Screen_ResultsPortal::W_NOTIFICATION)},
                {"star seeds",
                 [&screen](bool on) {
                     for (Pondle::StarSeed* seed : screen.mStarSeeds)
                         seed->setColor(on ? Color(255, 255, 255, 255) : Color(0, 0, 0, 0));
                 }},
                {"score panel", widget(Screen_ResultsPortal::W_SCORE_PANEL)},
            };
        }

        /// The frame as drawn now, the portal showing the scene picture of this frame.
        std::vector<Color> frame(Screen_ResultsPortal& screen)
        {
            clear(Color(0, 0, 0, 0));
            drawFrame(screen);
            return readPixels();
        }

        /// Which pixels of the frame `part` draws: those that change when it is taken away.
        std::vector<bool> pixelsOf(Screen_ResultsPortal& screen, const Part& part, const std::vector<Color>& shown)
        {
            part.show(false);
            const std::vector<Color> without = frame(screen);
            part.show(true);
            std::vector<bool> mask(shown.size());
            for (size_t i = 0; i < shown.size(); ++i)
                mask[i] = std::abs(shown[i].r - without[i].r) + std::abs(shown[i].g - without[i].g) +
                              std::abs(shown[i].b - without[i].b) >
                          40;
            return mask;
        }
    };
}

TEST_F(ResultsLayoutTest, TheCharacterTheLineTheStarsAndThePanelKeepApartAtPhoneAndTabletSizes)
{
    for (const Vector2& size : {Vector2(320.0f, 480.0f), Vector2(768.0f, 1024.0f)})
    {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        Screen_ResultsPortal& screen = openWonResults(size);
        ASSERT_TRUE(screen.mResultsAnimation);
        const auto* line = dynamic_cast<const Kelvane::Widget_Label*>(screen._widget(Screen_ResultsPortal::W_NOTIFICATION));
        ASSERT_NE(nullptr, line);
        const std::vector<Part> all = parts(screen);
        int samples = 0;
        // The line fades in 1.5 s after the results arrive and out 5 s after; the rows and seeds bob meanwhile.
        for (float t = 0.0f; t < 5.0f; t += 0.2f)
        {
            run(screen, 0.2f);
            if (line->mTextColor.a < 200)
                continue;
            ++samples;
            ASSERT_NE(std::string::npos, line->mText.find("0:10")) << "the time bonus line";
            const std::vector<Color> shown = frame(screen);
            std::vector<std::vector<bool>> masks;
            for (const Part& part : all)
                masks.push_back(pixelsOf(screen, part, shown));
            for (size_t a = 0; a < all.size(); ++a)
            {
                EXPECT_GT(std::count(masks[a].begin(), masks[a].end(), true), 100) << all[a].name << " is drawn";
                for (size_t b = a + 1; b < all.size(); ++b)
                {
                    int both = 0;
                    for (size_t i = 0; i < shown.size(); ++i)
                        both += masks[a][i] && masks[b][i];
                    EXPECT_EQ(0, both) << all[a].name << " over " << all[b].name << " at " << t << " s";
                }
            }
        }
        EXPECT_GT(samples, 5);
    }
}
