// The results screen's own layout drawn at phone and tablet sizes in the languages that lay it out their own way:
// the character, the notification line, the star seeds, the score panel and the bottom buttons each keep to their
// own part of the screen while the line shows and the rows and seeds bob, and the line reads as light ink in a dark
// outline wherever it stands.
#include "ResultsPortalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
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

    /// Where the notification line stands among the parts.
    const size_t LINE = 1;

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
                {"buttons",
                 [&screen, shown = visibleButtons(screen)](bool on) {
                     for (int id : shown)
                         screen._widget(id)->setVisible(on);
                 }},
            };
        }

        static std::vector<int> visibleButtons(Screen_ResultsPortal& screen)
        {
            std::vector<int> shown;
            for (int id : {Screen_ResultsPortal::W_REPLAY, Screen_ResultsPortal::W_LEVELS, Screen_ResultsPortal::W_COLLECTION,
                           Screen_ResultsPortal::W_NEXT, Screen_ResultsPortal::W_HOME, Screen_ResultsPortal::W_MAIN_MENU})
                if (screen._widget(id) && screen._widget(id)->isVisible())
                    shown.push_back(id);
            return shown;
        }

        /// The frame as drawn now, the portal showing the scene picture of this frame.
        std::vector<Color> frame(Screen_ResultsPortal& screen)
        {
            clear(Color(0, 0, 0, 0));
            drawFrame(screen);
            return readPixels();
        }

        /// The pixels each part draws on the backdrop when it alone shows, so that a part drawn over another
        /// still shares its pixels with it. Every part shows again afterwards.
        std::vector<std::vector<bool>> pixelsOfEach(Screen_ResultsPortal& screen, const std::vector<Part>& all,
                                                    std::vector<std::vector<Color>>& alone)
        {
            for (const Part& part : all)
                part.show(false);
            const std::vector<Color> backdrop = frame(screen);
            std::vector<std::vector<bool>> masks;
            alone.clear();
            for (const Part& part : all)
            {
                part.show(true);
                alone.push_back(frame(screen));
                part.show(false);
                const std::vector<Color>& shown = alone.back();
                std::vector<bool> mask(shown.size());
                for (size_t i = 0; i < shown.size(); ++i)
                    mask[i] = std::abs(shown[i].r - backdrop[i].r) + std::abs(shown[i].g - backdrop[i].g) +
                                  std::abs(shown[i].b - backdrop[i].b) >
                              40;
                masks.push_back(std::move(mask));
            }
            for (const Part& part : all)
                part.show(true);
            return masks;
        }
    };
}

TEST_F(ResultsLayoutTest, TheCharacterTheLineTheStarsThePanelAndTheButtonsKeepApartInEveryLayoutOfTheLine)
{
    const struct
    {
        Kelvane::Language language;
        const char* name;
    } languages[] = {
        // English keeps the line under the character; the other three move it under the score panel.
        {Kelvane::ENGLISH_NTSC, "English"},
        {Kelvane::GERMAN, "German"},
        {Kelvane::JAPANESE, "Japanese"},
        {Kelvane::RUSSIAN, "Russian"},
    };
    for (const auto& language : languages)
        for (const Vector2& size : {Vector2(320.0f, 480.0f), Vector2(640.0f, 960.0f), Vector2(768.0f, 1024.0f)})
        {
            SCOPED_TRACE(std::string(language.name) + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
            useLanguage(language.language);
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
                std::vector<std::vector<Color>> alone;
                const std::vector<std::vector<bool>> masks = pixelsOfEach(screen, all, alone);
                const size_t pixels = masks[0].size();
                for (size_t a = 0; a < all.size(); ++a)
                {
                    EXPECT_GT(std::count(masks[a].begin(), masks[a].end(), true), 100) << all[a].name << " is drawn";
                    for (size_t b = a + 1; b < all.size(); ++b)
                    {
                        int both = 0;
                        for (size_t i = 0; i < pixels; ++i)
                            both += masks[a][i] && masks[b][i];
                        EXPECT_EQ(0, both) << all[a].name << " over " << all[b].name << " at " << t << " s";
                    }
                }
                const std::vector<bool>& ink = masks[LINE];
                int light = 0, dark = 0, atEdge = 0;
                for (size_t i = 0; i < pixels; ++i)
                {
                    if (!ink[i])
                        continue;
                    const Color& c = alone[LINE][i];
                    light += c.r > 200 && c.g > 200 && c.b > 200;
                    dark += c.r < 90 && c.g < 90 && c.b < 90;
                    const size_t column = i % WIDTH;
                    atEdge += column == 0 || column == WIDTH - 1;
                }
                // Fading, the ink darkens along with its alpha.
                if (line->mTextColor.a == 255)
                {
                    EXPECT_GT(light, 40) << "the line's light ink";
                    EXPECT_GT(dark, 40) << "the dark outline round it";
                }
                EXPECT_EQ(0, atEdge) << "the line runs off the screen";
            }
            EXPECT_GT(samples, 5);
        }
}
