/*
 * Rolls a score counter to its value and checks the digits it passes through, where they are drawn
 * and how a tap is reported. A test sets mValue and calls init(), which works out the number of
 * positions and puts the shown digits back to zero; roll() then updates the counter until it stops
 * and returns the path it took. Position 0 is the leftmost digit, and one position climbs to its
 * target before the next one starts.
 */
#include <Kelvane/GUI/Widgets/Widget_ScoreCounter.h>

#include <set>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "WidgetKit.h"
#include <Kelvane/Text/TextManager.h>

using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::TextManager;
using Kelvane::Vector2;
using Kelvane::WidgetManager;
using Kelvane::Widget_ScoreCounter;

// A 60 x 20 counter at (160, 100) in the code font, the digits localised as themselves.
class DigitReels : public ::testing::Test
{
protected:
    DigitReels() : fonts(SharedPtr<Texture>(new PondleTest::NamedTexture(9))), manager(&screen, Vector2(320, 480))
    {
        // The digit texts are looked up in the dictionary of the current language, so the entries
        // have to be there before a test calls init().
        for (int digit = 0; digit < 10; ++digit)
            TextManager::mDictionary[TextManager::mCurrentLanguage][std::to_string(digit)] = std::to_string(digit);
        counter = new Widget_ScoreCounter(1, Vector2(160, 100), Vector2(60, 20));
        counter->mSpeed = 400.0f;
        counter->mBounceTime = 0.05f;
        manager.addWidget(counter, 0);
    }
    ~DigitReels() override
    {
        manager.clearAndDestroyAllWidgets();
        // The dictionary is static and would otherwise carry these entries into the tests that run
        // next.
        TextManager::mDictionary.clear();
    }

    // Runs until the counter stops; every distinct (position, shown digits) on the way, and the roll states seen.
    std::vector<std::string> roll(std::set<int>* states = nullptr)
    {
        std::vector<std::string> seen;
        Kelvane::Widget::WidgetActionRet ret;
        // The limit of 5000 updates, 50 seconds of counter time, turns a counter that never stops
        // into a failed expectation below instead of a hang.
        for (int i = 0; i < 5000 && counter->isRolling(); ++i)
        {
            std::string state = std::to_string(counter->mCurrentIndex) + ":";
            for (int digit : counter->mShownDigits)
                state += std::to_string(digit);
            // Many updates pass between two digit steps, so a state equal to the one before it is
            // dropped. States are read before each update, which is why the final index of -1 is
            // not in the list.
            if (seen.empty() || seen.back() != state)
                seen.push_back(state);
            if (states)
                states->insert(counter->mRollState);
            counter->update(0.01f, ret);
        }
        EXPECT_FALSE(counter->isRolling());
        return seen;
    }

    PondleTest::CodeFontScope fonts;
    PondleTest::RecordingScreen screen;
    WidgetManager manager;
    Widget_ScoreCounter* counter = nullptr;
};

TEST_F(DigitReels, ReelsRollOneDigitStepAtATimeFromTheLastPosition)
{
    counter->mValue = 407;
    counter->init();
    EXPECT_EQ(counter->mMaxIndex, 2);
    EXPECT_EQ(counter->mDigitStrings[7].text, "7");
    EXPECT_EQ(counter->mDigitStrings[7].size, Vector2(10, 10));
    std::set<int> states;
    // The units climb from 0 to 7 first. The tens digit is already at its target 0, so position 1
    // appears once and the roll moves on to the hundreds.
    EXPECT_EQ(roll(&states), (std::vector<std::string>{"2:000", "2:001", "2:002", "2:003", "2:004", "2:005", "2:006",
                                                       "2:007", "1:007", "0:007", "0:107", "0:207", "0:307",
                                                       "0:407"}));
    EXPECT_EQ(states, (std::set<int>{0, 1, 2})) << "the last steps decelerate and bounce";
    EXPECT_EQ(counter->mCurrentIndex, -1);
    Kelvane::Widget::WidgetActionRet ret;
    EXPECT_FALSE(counter->update(0.01f, ret)) << "stopped: nothing more happens";
    EXPECT_EQ(counter->mShownDigits, (std::vector<int>{4, 0, 7}));

    // With this order the roll starts at the leftmost position: 21 shows 10 and 20 before the
    // units move.
    counter->mOrder = 1;
    counter->mValue = 21;
    counter->init();
    EXPECT_EQ(roll(), (std::vector<std::string>{"0:00", "0:10", "0:20", "1:20", "1:21"}));
}

TEST_F(DigitReels, NegativeValuesShowZeroAndNoFontDrawsNothing)
{
    // A negative value is logged and then treated as 0, which leaves a single position with target
    // 0.
    counter->mValue = -42;
    const std::string log = PondleTest::loggedDuring([&] { counter->init(); });
    EXPECT_NE(log.find("is shown as 0"), std::string::npos) << log;
    EXPECT_EQ(counter->mMaxIndex, 0);
    EXPECT_EQ(counter->targetDigit(0), 0);
    roll();
    EXPECT_EQ(counter->mShownDigits, (std::vector<int>{0}));

    // Without a font nothing is queued, but the roll does not depend on drawing and still reaches
    // 5.
    counter->mFont = nullptr;
    counter->mValue = 5;
    counter->init();
    PondleTest::RecordingBatch batch;
    counter->draw(&batch);
    EXPECT_TRUE(PondleTest::queuedQuads(batch).empty());
    roll();
    EXPECT_EQ(counter->mShownDigits, (std::vector<int>{5}));
}

TEST_F(DigitReels, DigitsAreDrawnInTheirPositionsClippedToTheTextArea)
{
    counter->mValue = 40;
    counter->init();
    roll();
    PondleTest::RecordingBatch batch;
    counter->draw(&batch);
    // 9 is the number of the font texture given in the fixture, so these quads are the digits.
    const std::vector<PondleTest::QueuedQuad> glyphs = PondleTest::queuedQuads(batch, 9);
    ASSERT_EQ(glyphs.size(), 2u);
    // x = -30 + (i + 1) x 5 + i x 5 from the centre: 135 and 145, each glyph 10 wide.
    EXPECT_NEAR(glyphs[0].centre().x, 135.0f, 1e-3f);
    EXPECT_NEAR(glyphs[1].centre().x, 145.0f, 1e-3f);
    // The counter is 20 tall around y = 100, which makes 90 to 110 the band the glyphs must stay
    // in.
    for (const auto& glyph : glyphs)
        EXPECT_TRUE(glyph.minY >= 90.0f && glyph.maxY <= 110.0f);
}

TEST_F(DigitReels, ATapOnTheCounterIsReportedOnce)
{
    manager.touchDown(1, Vector2(160, 100));
    manager.update(0.01f);
    manager.touchUp(1, Vector2(160, 100));
    manager.update(0.01f);
    // A further update after the lift shows that the tap is not reported again. The counter was
    // never given init(), so taps do not depend on a roll.
    manager.update(0.01f);
    EXPECT_EQ(screen.takeEvents(), (std::vector<std::string>{"event:1:1"}));
    manager.touchDown(2, Vector2(160, 100));
    manager.update(0.01f);
    manager.touchMoved(2, Vector2(160, 300), Vector2());
    manager.update(0.01f);
    manager.touchUp(2, Vector2(160, 300));
    manager.update(0.01f);
    EXPECT_TRUE(screen.takeEvents().empty()) << "ended outside";
}
