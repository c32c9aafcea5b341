// The results screen on the game's own layouts and save database: the score groups and times as tables, the
// star reveal, the notification line, the bonus times, the portal's poses, a won level's results read back from
// a headless render, the kept scene picture against the scene drawn afresh, and next and replay handing play back
// to the gameplay screen under the portal.
#include "GameplayScreenTestSupport.h"
#include "ResultsPortalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <DatabaseBuilder.h>
#include <GLCallCounter.h>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/SkeletalAnimation/Skeleton.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/Graphics/Textures/TextureSettings.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Interactive/GoalScreens.h>
#include <Pondle/Screens/FloatingPortal.h>
#include <Pondle/Screens/VudadMeter.h>

using Kelvane::Color;
using Kelvane::Property;
using Kelvane::PropertyList;
using Kelvane::Vector2;
using Pondle::FloatingPortal;
using Pondle::GameSettings;
using Pondle::Screen_ResultsPortal;
using PondleTest::ResultsPortalFixture;
using PondleTest::wonResults;

namespace
{
    std::string text(Screen_ResultsPortal& screen, int id)
    {
        auto* label = dynamic_cast<Kelvane::Widget_Label*>(screen._widget(id));
        return label ? label->mText : "<none>";
    }

    bool visible(Screen_ResultsPortal& screen, int id) { return screen._widget(id) && screen._widget(id)->isVisible(); }

    /// The sound groups the score track will play, in order.
    std::vector<int> scoreSounds(Screen_ResultsPortal& screen)
    {
        std::vector<int> groups;
        std::vector<const Kelvane::ActionList*> lists = {screen.mTimeline.mTracks[Screen_ResultsPortal::TRACK_SCORE].get()};
        for (size_t i = 0; i < lists.size(); ++i)
            for (const auto& child : lists[i]->mChildren)
            {
                if (const auto* sound = dynamic_cast<const Kelvane::Action_PlayGroupSound*>(child.get()))
                    groups.push_back(sound->mGroupID);
                if (const auto* list = dynamic_cast<const Kelvane::ActionList*>(child.get()))
                    lists.push_back(list);
            }
        return groups;
    }
}

TEST(ResultsPortalTimeText, MinutesAndSecondsThenHours)
{
    const struct
    {
        int seconds;
        const char* text;
    } cases[] = {{0, "0:00"}, {7, "0:07"}, {75, "1:15"}, {3599, "59:59"}, {3605, "1:00:05"}, {3727, "1:02:07"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Screen_ResultsPortal::_getTime(c.seconds)) << c.seconds;
}

TEST(FloatingPortalClamp, CoordinatesStayAMarginInsideTheScreen)
{
    const struct
    {
        Vector2 p;
        float margin;
        Vector2 expected;
    } cases[] = {{{0.05f, 0.97f}, 0.1f, {0.1f, 0.9f}},
                 {{0.5f, 0.5f}, 0.1f, {0.5f, 0.5f}},
                 {{0.7f, 0.2f}, 0.6f, {0.4f, 0.6f}},
                 {{0.55f, 0.65f}, 0.6f, {0.6f, 0.4f}}};
    for (const auto& c : cases)
    {
        const Vector2 got = FloatingPortal::screenClampWorldPosition(c.p, c.margin);
        EXPECT_FLOAT_EQ(c.expected.x, got.x);
        EXPECT_FLOAT_EQ(c.expected.y, got.y);
    }
}

TEST_F(ResultsPortalFixture, AFreshScreenIsHiddenWithoutInputAndKeepsItsHighScoreFlagFalse)
{
    Screen_ResultsPortal& screen = openResults();
    EXPECT_FALSE(screen.mIsHighScore);
    EXPECT_FLOAT_EQ(0.0f, screen.getPortal()->getScale());
    EXPECT_LT(screen.getPortal()->mScreenPos.x, 0.0f) << "off screen until placed";
    for (int id : {150, 151, 152, 153, 160, 182, 183, 184, 186})
        EXPECT_FALSE(visible(screen, id)) << id;
    PropertyList withoutFlag = wonResults(2, 500, 0, false);
    withoutFlag.removeValueForKey("IsHighScore");
    screen.updateUI(withoutFlag);
    EXPECT_FALSE(screen.mIsHighScore);
    screen.updateUI(wonResults(2, 500, 0, true));
    screen.updateUI(withoutFlag);
    EXPECT_TRUE(screen.mIsHighScore) << "results without the key keep the previous flag";
}

// The screen enters on the loading thread while the next level already plays: it must not take the level's
// numbers, or a seeded level would play differently from one run to the next.
TEST_F(ResultsPortalFixture, EnteringDrawsNoneOfTheLevelsRandomNumbers)
{
    std::srand(5);
    const int expected = std::rand();
    std::srand(5);
    openResults();
    EXPECT_EQ(expected, std::rand());
}

TEST_F(ResultsPortalFixture, ScoreRowsTotalsMessagesAndSoundsAsATable)
{
    Kelvane::DatabaseManager::updateEntry(1000, "LevelInfo", "BestScore = 2750", "Name = 'varore_02'");
    GameSettings::currentLevelName = "varore_02";
    const struct
    {
        int stars, timeScore, overflow;
        bool highScore;
        int totalSound;
        bool burst;
        const char* messageKey; ///< null: the message stays hidden
    } cases[] = {
        {3, 1000, 10, false, 22, true, "MAX_SCORE"},   // a perfect run: 5000
        {3, 1000, 9, true, 21, false, "HI_SCORE"},     // 4900
        {2, 0, 10, false, 21, false, "PREV_HI_SCORE"}, // 3000
        {2, 900, 0, false, 20, false, "PREV_HI_SCORE"}, // 2900
    };
    for (const auto& c : cases)
    {
        Screen_ResultsPortal& screen = openResults();
        screen.updateUI(wonResults(c.stars, c.timeScore, c.overflow, c.highScore));
        screen.mGagOver = true; // the gag ended before the score
        screen._showScoreUI();
        const std::vector<int> sounds = scoreSounds(screen);
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), c.totalSound), sounds.end()) << c.timeScore << "/" << c.stars;
        run(screen, 6.0f); // the message follows the total by three seconds
        const int total = c.timeScore + c.stars * 1000 + std::min(c.overflow, 10) * 100;
        EXPECT_EQ(std::to_string(c.timeScore), text(screen, 150));
        EXPECT_EQ(std::to_string(c.stars * 1000), text(screen, 151));
        EXPECT_EQ(std::to_string(total), text(screen, 153));
        for (int id : {150, 151, 152, 153, 182, 183, 184})
            EXPECT_TRUE(visible(screen, id)) << id;
        EXPECT_EQ(c.burst, visible(screen, 186)) << total;
        const std::string expected = !c.messageKey ? ""
                                     : std::string(c.messageKey) == "PREV_HI_SCORE"
                                         ? "Best: 2750"
                                         : Kelvane::TextManager::getString(c.messageKey);
        EXPECT_EQ(expected, text(screen, 160)) << total;
        EXPECT_EQ(c.stars, screen.mStarsShown == 3 ? c.stars : -1);
        closeResults();
    }
}

TEST_F(ResultsPortalFixture, StarsLightUpOneAfterAnotherAndMissedOnesTurnGrey)
{
    Screen_ResultsPortal& screen = openResults();
    screen.updateUI(wonResults(1, 300, 0, false));
    for (Pondle::StarSeed* seed : screen.mStarSeeds)
    {
        ASSERT_NE(seed, nullptr);
        EXPECT_EQ(0, seed->mColor.a) << "invisible until revealed";
    }
    screen._showScoreUI();
    EXPECT_EQ(3, screen.mStarsShown) << "every reveal is queued at once";
    std::vector<int> shown;
    for (int frame = 0; frame < 40; ++frame)
    {
        run(screen, 1.0f / 60.0f);
        int coloured = 0;
        for (Pondle::StarSeed* seed : screen.mStarSeeds)
            coloured += seed->mColor.a > 0;
        if (shown.empty() || shown.back() != coloured)
            shown.push_back(coloured);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3}), shown) << "one star after another, the first at once";
    EXPECT_TRUE(PondleTest::sameColor(Color(255, 255, 255, 255), screen.mStarSeeds[0]->mColor));
    EXPECT_TRUE(PondleTest::sameColor(Color(200, 200, 200, 255), screen.mStarSeeds[1]->mColor));
    EXPECT_TRUE(PondleTest::sameColor(Color(200, 200, 200, 255), screen.mStarSeeds[2]->mColor));
    screen._showScoreUI();
    EXPECT_EQ(3, screen.mStarsShown) << "once per results";
}

TEST_F(ResultsPortalFixture, TheNotificationLineFadesInHoldsAndFadesOutUnlessItIsAKeptLastLine)
{
    const struct
    {
        bool highScore;
        size_t lines;
        bool lastStays;
    } cases[] = {{false, 1, false}, {true, 2, true}};
    for (const auto& c : cases)
    {
        Screen_ResultsPortal& screen = openResults();
        screen.updateUI(wonResults(2, 400, 0, c.highScore)); // bonus time 4 s
        ASSERT_EQ(c.lines, screen.mNotificationLines.size());
        EXPECT_EQ(Kelvane::TextManager::getString("BONUS_TIME") + " 0:04", screen.mNotificationLines[0]);
        auto* line = dynamic_cast<Kelvane::Widget_Label*>(screen._widget(170));
        const int base = screen.mNotificationBaseColor.a;
        ASSERT_GT(base, 0);
        // Alpha of the line at these seconds after the results: invisible for 1.5 s, in by 2.2 s, out at the end.
        const struct
        {
            float at;
            int alpha;
        } moments[] = {{1.0f, 0}, {2.5f, base}, {4.65f, base / 2}};
        float elapsed = 0.0f;
        for (const auto& m : moments)
        {
            while (elapsed < m.at - 1e-4f)
            {
                screen._updateNotifications(0.01f);
                elapsed += 0.01f;
            }
            EXPECT_NEAR(m.alpha, line->mTextColor.a, 5) << "at " << m.at;
        }
        for (int i = 0; i < 200; ++i)
            screen._updateNotifications(0.05f);
        EXPECT_EQ(c.lastStays ? base : 0, line->mTextColor.a) << "the last line";
        closeResults();
    }
}

TEST_F(ResultsPortalFixture, BonusTimesGiveTheirStarsAndTheTimeNeededForTheNextOne)
{
    const struct
    {
        int used, required, stars;
        int marker;        ///< 0: no time-requirement label
        const char* needed;
    } cases[] = {{20, 20, 3, 0, ""}, {21, 20, 2, 1004, "0:20"}, {31, 20, 1, 1003, "0:30"}, {41, 20, 0, 1002, "0:40"}};
    for (const auto& c : cases)
    {
        PropertyList bonus;
        bonus.setValueForKey("IsBonus", Property(1));
        bonus.setValueForKey("Stars", Property(3));
        bonus.setValueForKey("TimeUsed", Property(c.used));
        bonus.setValueForKey("TimeRequired", Property(c.required));
        GameSettings::currentLevelIsBonus = true;
        Screen_ResultsPortal& screen = openResults(bonus);
        EXPECT_TRUE(screen.mIsBonus);
        EXPECT_EQ(std::string("/Pondle/Data/SN_ResultsPortal_bonus.xml"), screen.layoutPath());
        EXPECT_FLOAT_EQ(static_cast<float>(c.stars), screen.mStars) << c.used;
        EXPECT_EQ(Screen_ResultsPortal::_getTime(c.used), text(screen, 1001));
        run(screen, 1.0f);
        if (c.marker)
        {
            EXPECT_TRUE(visible(screen, c.marker)) << c.used;
            EXPECT_TRUE(visible(screen, 1005));
            EXPECT_EQ(c.needed, text(screen, 1005));
        }
        else
            EXPECT_FALSE(visible(screen, 1005));
        closeResults();
        GameSettings::currentLevelIsBonus = false;
    }
}

TEST_F(ResultsPortalFixture, OnlyTheIntegerOneSelectsTheBonusFormAndAHiddenLevelAlwaysItsOwn)
{
    const struct
    {
        Property isBonus;
        bool secret;
        const char* layout;
    } cases[] = {{Property(1), false, "/Pondle/Data/SN_ResultsPortal_bonus.xml"},
                 {Property(2), false, "/Pondle/Data/SN_ResultsPortal.xml"},
                 {Property("true"), false, "/Pondle/Data/SN_ResultsPortal.xml"},
                 {Property(1), true, "/Pondle/Data/SN_ResultsPortal_HiddenLevel.xml"}};
    for (const auto& c : cases)
    {
        Screen_ResultsPortal screen;
        PropertyList properties;
        properties.setValueForKey("IsBonus", c.isBonus);
        GameSettings::currentLevelIsSecret = c.secret;
        screen.loadPropertyList(properties);
        EXPECT_EQ(std::string(c.layout), screen.layoutPath());
    }
    GameSettings::currentLevelIsSecret = false;
}

TEST_F(ResultsPortalFixture, AWonLevelsPortalGrowsToFullScreenAndShowsItsStarsAndScore)
{
    Screen_ResultsPortal& screen = openResults();
    FloatingPortal& portal = *screen.getPortal();
    // Over the goal while the level is played.
    portal.setPortalScreenPositions(Vector2(0.5f, 0.8f), 0.1f, Vector2(0.5f, 0.65f));
    portal.setPortalToWorld(false);
    EXPECT_FALSE(screen.mWidgetManager->mEnabled) << "touches fall through while the level is played";
    clear(Color(0, 0, 0, 0));
    drawFrame(screen);
    EXPECT_GT(opaqueIn(0, 0, WIDTH, HEIGHT), 0) << "the small portal is drawn";
    EXPECT_EQ(0, opaqueIn(0, 0, WIDTH, 200)) << "nothing above it";

    portal.transitionPortalToPayoff(FloatingPortal::GES_SUCCESS);
    run(screen, 6.0f);
    EXPECT_FLOAT_EQ(1.2f, portal.getScale()) << "full screen";
    EXPECT_TRUE(screen.mWidgetManager->mEnabled) << "the results take touches";
    EXPECT_FALSE(screen.mScoreShown) << "the character's gag is over, but the score waits for the results";
    screen.updateUI(wonResults(3, 1000, 10, false)); // the gameplay screen's score snapshot
    run(screen, 6.0f);
    EXPECT_TRUE(screen.mScoreShown);
    EXPECT_EQ("5000", text(screen, 153));

    clear(Color(0, 0, 0, 0));
    drawFrame(screen);
    EXPECT_GT(opaqueIn(0, 0, WIDTH, 40), WIDTH * 30) << "the scene fills the screen";
    // The lit star seeds at their places 120-122 and the total's label: each region differs from the same frame
    // drawn with them taken away.
    const std::vector<Color> shown = readPixels();
    for (Pondle::StarSeed* seed : screen.mStarSeeds)
        seed->setColor(Color(0, 0, 0, 0));
    screen._widget(153)->setVisible(false);
    clear(Color(0, 0, 0, 0));
    drawFrame(screen);
    const std::vector<Color> without = readPixels();
    const auto changed = [&](const Kelvane::Widget* widget, int half) {
        const Vector2 at = widget->getLocalPosition2D();
        int count = 0;
        for (int y = int(at.y) - half; y < int(at.y) + half; ++y)
            for (int x = int(at.x) - 2 * half; x < int(at.x) + 2 * half; ++x)
                count += !PondleTest::sameColor(shown[size_t(y * WIDTH + x)], without[size_t(y * WIDTH + x)]);
        return count;
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(changed(screen._widget(120 + i), 10), 20) << "star " << i;
    EXPECT_GT(changed(screen._widget(153), 12), 20) << "the total is written";
}

// The portal settings' character: loaded from its skeleton and description, its gag (the gag, then the post-gag)
// takes as long as their two skeleton animations, and it is drawn into the portal's scene.
TEST_F(ResultsPortalFixture, TheCharactersGagLastsAsLongAsItsAnimations)
{
    Screen_ResultsPortal& screen = openResults();
    ASSERT_TRUE(screen.mResultsAnimation);
    Kelvane::SkeletonActor* actor = screen.mResultsAnimation->mActor;
    ASSERT_NE(actor, nullptr);
    ASSERT_TRUE(actor->mDescriptionLoaded && actor->mSkeletonInitialised) << "the portal settings name a character";
    const auto length = [actor](const char* name) {
        const auto index = actor->mAnimationIndices.find(name);
        if (index == actor->mAnimationIndices.end())
            return 0.0f;
        Kelvane::Animation* animation =
            actor->mSkeleton->mAnimationManager.getAnimation(actor->mArmatureNames[size_t(index->second)]);
        return animation ? animation->getLength() : 0.0f;
    };
    const float gag = length("resultsGag") + length("resultsPostGag");
    ASSERT_GT(length("resultsGag"), 1.0f);
    ASSERT_GT(length("resultsPostGag"), 0.0f);

    FloatingPortal& portal = *screen.getPortal();
    portal.setPortalScreenPositions(Vector2(0.5f, 0.8f), 0.1f, Vector2(0.5f, 0.65f));
    portal.setPortalToWorld(false);
    portal.transitionPortalToPayoff(FloatingPortal::GES_SUCCESS);
    float waited = 0.0f;
    while (!screen.mGagTimingOn && waited < 2.0f)
    {
        run(screen, 1.0f / 60.0f);
        waited += 1.0f / 60.0f;
    }
    ASSERT_TRUE(screen.mGagTimingOn) << "the gag started";
    run(screen, gag * 0.5f);
    EXPECT_TRUE(screen.mGagTimingOn) << "half way through";
    EXPECT_TRUE(actor->isCurrentAnimationMemberOfGroup("Group_Gag"));
    run(screen, gag * 0.5f + 0.1f);
    EXPECT_FALSE(screen.mGagTimingOn) << "over";
    // Each animation's end reaches the timeline on the frame after it, and the timeline moves on a frame later.
    EXPECT_NEAR(screen.mGagElapsed, gag, 6.0f / 60.0f);

    clear(Color(0, 0, 0, 0));
    drawFrame(screen);
    const std::vector<Color> shown = readPixels();
    actor->mSkeleton->setVisible(false);
    clear(Color(0, 0, 0, 0));
    drawFrame(screen);
    const std::vector<Color> without = readPixels();
    int changed = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        changed += PondleTest::sameColor(shown[i], without[i]) ? 0 : 1;
    EXPECT_GT(changed, 1000) << "the character is drawn";
}

TEST_F(ResultsPortalFixture, ALevelOfTheWeekStandsAloneWithoutTheShareButtonAndShowsItsScoreAtOnce)
{
    PropertyList lotw = wonResults(2, 600, 2, false);
    lotw.setValueForKey("IsLOTWResults", Property(true));
    GameSettings::enabledFeatures[GameSettings::FEATURE_SocialNetwork] = true;
    Screen_ResultsPortal& screen = openResults(lotw);
    EXPECT_FALSE(visible(screen, 175));
    run(screen, 3.0f);
    EXPECT_TRUE(screen.mScoreShown);
    EXPECT_EQ("2800", text(screen, 153));
    EXPECT_FALSE(visible(screen, Screen_ResultsPortal::W_LINK) || visible(screen, Screen_ResultsPortal::W_LINK_PICTURE))
        << "a level without a short film shows no film button";
    GameSettings::enabledFeatures[GameSettings::FEATURE_SocialNetwork] = false;
}

TEST_F(ResultsPortalFixture, ALevelOfTheWeekWithAShortFilmShowsItsTitleCardOnTheFilmButton)
{
    ASSERT_TRUE(PondleTest::runStatements(
        mDir.file("brisko.db"), "INSERT INTO InspiredByShortsInfo (ID, Name, Title, URL, Texture, DisplayOrder) VALUES "
                                "(1, 'Rain', 'RAIN_TITLE', 'http://127.0.0.1/rain', 'MM_shortstitle.webp', 1)"));
    GameSettings::currentInspiredByShortName = "Rain";
    PropertyList lotw = wonResults(2, 600, 2, false);
    lotw.setValueForKey("IsLOTWResults", Property(true));
    Screen_ResultsPortal& screen = openResults(lotw);
    run(screen, 3.0f);
    EXPECT_TRUE(visible(screen, Screen_ResultsPortal::W_LINK) && visible(screen, Screen_ResultsPortal::W_LINK_PICTURE));
    EXPECT_EQ("http://127.0.0.1/rain", screen.mLinkURL);
}

namespace
{
    /// The storyline gameplay screen under the results, with its portal placement opened to the tests.
    class PortalGameScreen : public PondleTest::OpenGameScreen
    {
    public:
        using OpenGameScreen::OpenGameScreen;
        using Screen_Game::_onSetPortalPositions;
    };

    class ResultsNavigationTest : public ResultsPortalFixture
    {
    protected:
        /// A content level on the gameplay screen with the results over it, won by the rules, the portal gone
        /// full screen and the score shown; `lateEnds` are end states reported after the win, as the frames go on.
        void winLevel(const std::vector<FloatingPortal::GameEndState>& lateEnds = {})
        {
            startLevel();
            if (!HasFatalFailure())
                winStartedLevel(lateEnds);
        }

        /// A content level on the gameplay screen with the results over it, the portal over the goal.
        void startLevel()
        {
            rules = new PondleTest::ScriptedWorldServices();
            game = new PortalGameScreen(rules);
            Kelvane::PropertyList properties;
            properties.setValueForKey("Level", Property("/Pondle/Levels/Pondle/varore_01.png"));
            game->loadPropertyList(properties);
            game->enter();
            ASSERT_TRUE(game->finishedLoading());
            Kelvane::ScreenManager::mScreenStack.push_back(game);
            Screen_ResultsPortal& results = openResults();
            game->mResultsPortalWanted = true;
            game->_onSetPortalPositions();
            ASSERT_FLOAT_EQ(results.getPortal()->mWorldScreenScale, results.getPortal()->getScale())
                << "over the goal";
        }

        /// The started level won by the rules (see winLevel).
        void winStartedLevel(const std::vector<FloatingPortal::GameEndState>& lateEnds = {})
        {
            Screen_ResultsPortal& results = *mResults;
            rules->state.exists = true;
            rules->state.gameWon = true;
            rules->state.secondaryGoals = 3;
            rules->state.secondarySuccesses = 3;
            run(results, 0.1f);
            ASSERT_TRUE(game->mGameEnded);
            // What the goal door reports through its seam: more than a full meter of drops, then the win.
            Pondle::ResultsMeter* meter = Pondle::GoalScreens::resultsMeter();
            ASSERT_EQ(static_cast<Pondle::ResultsMeter*>(&results), meter);
            for (int drop = 0; drop < 25; ++drop)
                meter->addFluidToMeter(true);
            meter->gameEnded(FloatingPortal::GES_SUCCESS);
            for (FloatingPortal::GameEndState state : lateEnds)
            {
                run(results, 0.2f);
                meter->gameEnded(state);
            }
            run(results, 6.0f);
            ASSERT_TRUE(results.mScoreShown);
            ASSERT_EQ(nullptr, game->getWorld()) << "the level is unloaded behind the full-screen results";
            rules->state = Pondle::GameStateView();
        }

        /// Two frames of every stacked screen drawn as the screen manager draws them, layer by layer, bottom
        /// screen first (the portal shows the scene picture of the frame before); the second is read back.
        std::vector<Color> drawStack()
        {
            // The premultiplied blending the level's renderer leaves behind.
            Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            for (int frame = 0; frame < 2; ++frame)
            {
                clear(Color(0, 0, 0, 255));
                for (int layer = 0; layer < 2; ++layer)
                    for (Kelvane::GameScreen* screen : Kelvane::ScreenManager::mScreenStack)
                        screen->draw(layer);
            }
            return readPixels();
        }

        /// Taps the results screen's widget `id` through its finger input.
        void tap(Screen_ResultsPortal& results, int id)
        {
            const Vector2 at = results._widget(id)->getLocalPosition2D();
            results.touchDown(7, at);
            run(results, 1.0f / 60.0f);
            results.touchUp(7, at);
            run(results, 1.0f / 60.0f);
        }

        /// Plays until the level is playable again, writing down what the screens did, in order.
        std::vector<std::string> recordReturnToPlay(Screen_ResultsPortal& results)
        {
            std::vector<std::string> record;
            const auto note = [&record](bool happened, const std::string& what) {
                if (happened && std::find(record.begin(), record.end(), what) == record.end())
                    record.push_back(what);
            };
            FloatingPortal& portal = *results.getPortal();
            for (int frame = 0; frame < 60 * 8; ++frame)
            {
                run(results, 1.0f / 60.0f);
                note(game->getWorld() != nullptr, "level " + game->mLevelPath);
                note(game->finishedLoading(), "level loaded");
                note(std::fabs(portal.getScale() - 0.35f) < 0.01f, "intro pose");
                note(record.size() > 2 && std::fabs(portal.getScale() - portal.mWorldScreenScale) < 1e-4f, "world pose");
                note(game->_widget(200)->mEnabled, "playable");
            }
            return record;
        }

        PondleTest::ScriptedWorldServices* rules = nullptr;
        PortalGameScreen* game = nullptr;
    };
}

// The results' scene picture is kept in its render texture while it stays the same. Each frame through a level's
// play, its end, the next level's entrance under the closing portal and its play, the picture the results screen
// draws is compared with the scene drawn afresh into a second target, as it was drawn every frame before; the
// kept picture is drawn again only on the frames the scene changes.
TEST_F(ResultsNavigationTest, TheScenePictureIsDrawnOnlyWhenItChangesAndIsAlwaysTheSceneOfTheFrame)
{
    startLevel();
    ASSERT_FALSE(HasFatalFailure());
    Screen_ResultsPortal& results = *mResults;
    const Kelvane::RenderTexture2D& kept = *results.mRenderTexture;
    const unsigned width = unsigned(kept.getRealSize().x);
    const unsigned height = unsigned(kept.getRealSize().y);
    const Kelvane::SharedPtr<Kelvane::RenderTexture2D> fresh =
        Kelvane::createRenderTexture2D(width, height, Kelvane::TextureSettings(4), Kelvane::TIMC_R4G4B4A4);
    const auto picture = [width, height](const Kelvane::RenderTexture2D& target) {
        std::vector<Color> pixels(size_t(width) * height);
        auto& bound = const_cast<Kelvane::RenderTexture2D&>(target);
        bound.bind();
        Kelvane::gl().ReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        bound.unbind();
        return pixels;
    };
    const std::string bindKept =
        PondleTest::GLCallCounter::format("BindFramebufferOES", GL_FRAMEBUFFER_OES, kept.getFramebuffer());
    std::vector<int> drawn; // per frame: 1 when the kept picture was drawn
    int firstDifference = -1;
    afterFrame = [&] {
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        {
            PondleTest::GLCallCounter calls(PondleTest::GLCallCounter::Forward);
            results.draw(1);
            drawn.push_back(std::min(1, calls.countExactly(bindKept)));
        }
        fresh->bind();
        fresh->setViewport();
        clear(Color(0, 0, 0, 0));
        results._queueScene();
        fresh->unbind();
        if (firstDifference < 0 && picture(kept) != picture(*fresh))
            firstDifference = int(drawn.size()) - 1;
    };
    const auto drawnSince = [&drawn](size_t from) { return int(std::count(drawn.begin() + from, drawn.end(), 1)); };

    run(results, 2.5f);
    EXPECT_GT(drawnSince(0), 60) << "the character's entrance into the portal";
    size_t from = drawn.size();
    run(results, 2.0f);
    EXPECT_EQ(0, drawnSince(from)) << "the still scene of the play is not drawn again";
    from = drawn.size();
    winStartedLevel();
    EXPECT_GT(drawnSince(from), 60) << "the level's end moves the scene";
    EXPECT_LT(drawnSince(from), int(drawn.size() - from)) << "until the score stands";
    from = drawn.size();
    tap(results, Screen_ResultsPortal::W_NEXT);
    run(results, 7.0f);
    EXPECT_GT(drawnSince(from), 10) << "the next level's entrance moves the character";
    from = drawn.size();
    run(results, 1.0f);
    EXPECT_EQ(0, drawnSince(from)) << "the next level's play";
    afterFrame = nullptr;
    EXPECT_EQ(-1, firstDifference) << "the first frame whose kept picture is not the scene of the frame";
}

TEST_F(ResultsNavigationTest, NextLoadsTheNextLevelUnderThePortalAndItsIntroPlays)
{
    winLevel();
    Screen_ResultsPortal& results = *mResults;
    EXPECT_EQ("1|1", PondleTest::queryText(mDir.file("brisko.db"),
                                         "SELECT (Stars = 3) || '|' || TimesFinished FROM LevelInfo WHERE Name = 'varore_01'"))
        << "the progress is written before the results show";
    tap(results, Screen_ResultsPortal::W_NEXT);
    EXPECT_FALSE(results.mWidgetManager->mEnabled);
    EXPECT_EQ((std::vector<std::string>{"level /Pondle/Levels/Pondle/varore_02.png", "level loaded", "intro pose",
                                        "world pose", "playable"}),
              recordReturnToPlay(results));
    EXPECT_EQ(1, GameSettings::currentLevelIndex);
    EXPECT_EQ("varore_02", GameSettings::currentLevelName);
    EXPECT_FALSE(game->mGameEnded);
    EXPECT_FALSE(results.mWidgetManager->mEnabled) << "touches go to the level again";
    EXPECT_EQ(2u, Kelvane::ScreenManager::mScreenStack.size());
    EXPECT_TRUE(Kelvane::ScreenManager::mPrepList.empty()) << "no screen is pushed or popped";
}

// After Next the portal closes over the next level. The level stands still under it, its water waiting and its
// clock not running, until play is handed to the player; its title banner comes up as the portal reaches the goal,
// clear of it.
TEST_F(ResultsNavigationTest, TheNextLevelStandsStillUnderTheClosingPortalAndItsTitleShowsAsPlayBegins)
{
    winLevel();
    Screen_ResultsPortal& results = *mResults;
    tap(results, Screen_ResultsPortal::W_NEXT);
    const FloatingPortal& portal = *results.getPortal();
    int stepsWhileCovered = 0;
    int framesCovered = 0;
    bool played = false;
    bool bannerShown = false;
    for (int frame = 0; frame < 60 * 8; ++frame)
    {
        const int stepsBefore = rules->preUpdates;
        run(results, 1.0f / 60.0f);
        if (!game->getWorld() || !game->finishedLoading())
            continue;
        if (!game->_widget(200)->mEnabled && !played)
        {
            ++framesCovered;
            stepsWhileCovered += rules->preUpdates - stepsBefore;
            EXPECT_FLOAT_EQ(0.0f, game->mPlayTime) << "frame " << frame;
            continue;
        }
        played = true;
        const auto* title = dynamic_cast<const Kelvane::Widget_Label*>(game->_widget(110));
        ASSERT_NE(nullptr, title);
        if (!title->isVisible() || title->mTextColor.a < 250 || bannerShown)
            continue;
        bannerShown = true;
        const Vector2 at = title->getLocalPosition2D();
        const Vector2 centre(portal.mScreenPos.x * WIDTH, portal.mScreenPos.y * HEIGHT);
        EXPECT_GT(std::hypot(at.x - centre.x, at.y - centre.y), portal.getScale() * WIDTH)
            << "the portal is off the banner";
    }
    EXPECT_GT(framesCovered, 60) << "the portal brings the level in";
    EXPECT_EQ(0, stepsWhileCovered) << "the level's world stood still under the portal";
    EXPECT_TRUE(played);
    EXPECT_TRUE(bannerShown) << "the next level's title banner";
    EXPECT_GT(game->mPlayTime, 0.0f) << "the level plays once the player has it";
}

// A goal high in a level stands where the title banner does; the banner is drawn over the goal's portal, so the
// level's name reads whole wherever the portal is.
TEST_F(ResultsNavigationTest, TheTitleBannerIsDrawnOverTheGoalsPortal)
{
    winLevel();
    Screen_ResultsPortal& results = *mResults;
    tap(results, Screen_ResultsPortal::W_NEXT);
    const auto* title = dynamic_cast<const Kelvane::Widget_Label*>(game->_widget(110));
    ASSERT_NE(nullptr, title);
    for (int frame = 0; frame < 60 * 8 && (!title->isVisible() || title->mTextColor.a < 250); ++frame)
        run(results, 1.0f / 60.0f);
    ASSERT_TRUE(title->isVisible() && title->mTextColor.a >= 250) << "the next level's title banner";
    const Kelvane::Widget* panel = game->_widget(130);
    const Vector2 at = panel->getLocalPosition2D();
    const Vector2 half(panel->mBaseSize.x * panel->getWorldScale2D().x * 0.4f,
                       panel->mBaseSize.y * panel->getWorldScale2D().y * 0.4f);
    FloatingPortal& portal = *results.getPortal();
    portal.mScreenScale = 0.15f;
    std::vector<Color> frames[2];
    const Vector2 places[2] = {Vector2(at.x / WIDTH, at.y / HEIGHT), Vector2(0.15f, 0.85f)};
    for (int i = 0; i < 2; ++i)
    {
        portal.mScreenPos = places[i];
        frames[i] = drawStack();
    }
    int changed = 0;
    for (int y = int(at.y - half.y); y < int(at.y + half.y); ++y)
        for (int x = int(at.x - half.x); x < int(at.x + half.x); ++x)
            changed += !PondleTest::sameColor(frames[0][size_t(y * WIDTH + x)], frames[1][size_t(y * WIDTH + x)]);
    EXPECT_EQ(0, changed) << "pixels of the banner the portal over its middle changed";
    int moved = 0;
    for (int y = int(0.85f * HEIGHT) - 5; y < int(0.85f * HEIGHT) + 5; ++y)
        for (int x = int(0.15f * WIDTH) - 5; x < int(0.15f * WIDTH) + 5; ++x)
            moved += !PondleTest::sameColor(frames[0][size_t(y * WIDTH + x)], frames[1][size_t(y * WIDTH + x)]);
    EXPECT_GT(moved, 50) << "the portal is drawn where it was moved to";
    // Once the level is decided the portal opens out from the goal, and the banner goes rather than lie over it.
    rules->state.exists = true;
    rules->state.gameWon = true;
    run(results, 0.1f);
    ASSERT_TRUE(game->mGameEnded);
    EXPECT_FALSE(title->isVisible() || game->_widget(130)->isVisible());
}

// The results over a level won with a full meter, drawn as the game draws its screens: the score and the
// buttons of the scene picture reach the screen through the full-screen portal, and the meter ring stays
// outside the view.
TEST_F(ResultsNavigationTest, TheScoreAndButtonsReachTheScreenThroughTheFullScreenPortal)
{
    winLevel();
    Screen_ResultsPortal& results = *mResults;
    ASSERT_GT(results.getPortal()->mVudadMeter.mLevel, 1.0f) << "the meter is full";
    run(results, 4.0f);
    ASSERT_TRUE(visible(results, Screen_ResultsPortal::W_LABEL_TOTAL));
    const std::vector<Color> shown = drawStack();
    const int ids[] = {Screen_ResultsPortal::W_LABEL_TOTAL, Screen_ResultsPortal::W_REPLAY, Screen_ResultsPortal::W_LEVELS,
                       Screen_ResultsPortal::W_NEXT, Screen_ResultsPortal::W_HOME};
    for (int id : ids)
        results._widget(id)->setVisible(false);
    const std::vector<Color> without = drawStack();
    for (int id : ids)
    {
        const Kelvane::Widget* widget = results._widget(id);
        const Vector2 at = widget->getLocalPosition2D();
        const Vector2 half(widget->mBaseSize.x * widget->getWorldScale2D().x * 0.5f,
                           widget->mBaseSize.y * widget->getWorldScale2D().y * 0.5f);
        int changed = 0;
        for (int y = std::max(0, int(at.y - half.y)); y < std::min(int(HEIGHT), int(at.y + half.y)); ++y)
            for (int x = std::max(0, int(at.x - half.x)); x < std::min(int(WIDTH), int(at.x + half.x)); ++x)
                changed += !PondleTest::sameColor(shown[size_t(y * WIDTH + x)], without[size_t(y * WIDTH + x)]);
        EXPECT_GT(changed, int(half.x * half.y)) << "widget " << id << " is on the screen";
    }
    // The character stands above the score panel rather than over its rows.
    const Kelvane::Widget* panel = results._widget(Screen_ResultsPortal::W_SCORE_PANEL);
    const float panelTop =
        panel->getLocalPosition2D().y - panel->mBaseSize.y * panel->getWorldScale2D().y * 0.5f;
    EXPECT_LT(results.mResultsAnimation->getLocalPosition2D().y + results.mResultsAnimation->mBaseSize.y * 0.5f,
              panelTop + 1.0f);
    // The scene's backdrop is lit from the top alike across the view: no band of another picture over its corner.
    const auto brightness = [&shown](int x, int y) {
        const Color& c = shown[size_t(y * WIDTH + x)];
        return int(c.r) + int(c.g) + int(c.b);
    };
    for (int y : {2, 20})
        EXPECT_NEAR(brightness(10, y), brightness(WIDTH - 11, y), 30) << "row " << y;
}

TEST_F(ResultsNavigationTest, ReplayReloadsTheSameLevelUnderThePortal)
{
    winLevel();
    Screen_ResultsPortal& results = *mResults;
    tap(results, Screen_ResultsPortal::W_REPLAY);
    EXPECT_EQ((std::vector<std::string>{"level /Pondle/Levels/Pondle/varore_01.png", "level loaded", "intro pose",
                                        "world pose", "playable"}),
              recordReturnToPlay(results));
    EXPECT_EQ(0, GameSettings::currentLevelIndex);
    EXPECT_TRUE(game->mReloading) << "a replay";
    EXPECT_TRUE(Kelvane::ScreenManager::mPrepList.empty());
}

// A portal with two doors hears the win from each, and the level may still run dry under the opening portal: the
// level ends once, with the first report.
TEST_F(ResultsNavigationTest, ALevelEndsOnceThoughItsEndIsReportedAgainBehindTheWin)
{
    winLevel({FloatingPortal::GES_SUCCESS, FloatingPortal::GES_FAIL_NO_LIQUID});
    run(*mResults, 6.0f);
    EXPECT_EQ("1", PondleTest::queryText(mDir.file("brisko.db"),
                                         "SELECT TimesFinished FROM LevelInfo WHERE Name = 'varore_01'"));
    EXPECT_TRUE(mResults->mScoreShown);
    EXPECT_EQ(nullptr, game->getWorld()) << "no replay starts behind the results";
}

TEST_F(ResultsNavigationTest, NextWithNoLevelToUnlockGoesBackToTheLevelsInsteadOfLeavingTheScreenDead)
{
    winLevel();
    Screen_ResultsPortal& results = *mResults;
    GameSettings::currentLevelIsBonus = true; // a bonus level unlocks nothing
    tap(results, Screen_ResultsPortal::W_NEXT);
    GameSettings::currentLevelIsBonus = false;
    ASSERT_FALSE(Kelvane::ScreenManager::mPrepList.empty()) << "the player is taken somewhere";
    EXPECT_EQ(nullptr, game->getWorld()) << "no level is loaded under the portal";
}
