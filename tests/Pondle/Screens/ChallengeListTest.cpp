// The challenge list on the generated content and a copy of the project's own save database: every three
// challenge rows make a group (at most 25, where the widget ids would collide), completed rows and groups show
// and unlock their bonus level, every group's texts read on its panel, texts scale by language and screen width,
// and buttons start their levels.
#include <Pondle/Screens/Screen_Challenges.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableGroup.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "LogCapture.h"
#include "ScrollGroupTestSupport.h"

using Kelvane::ScreenManager;
using Pondle::GameSettings;
using Pondle::Screen_Challenges;

namespace PondleTest
{
    class ChallengeListTest : public ScrollGroupFixture
    {
    protected:
        void SetUp() override
        {
            ScrollGroupFixture::SetUp();
            GameSettings::currentStoryline = PondleConstants::ST_Vexo;
        }

        /// `count` challenge rows on the bonus storyline's first level, in ID order; the rows of `completed` (0-based) completed.
        static void challenges(int count, std::initializer_list<int> completed = {})
        {
            sql("DELETE FROM VexoChallengeInfo");
            if (count > 0)
                sql("INSERT INTO VexoChallengeInfo (ID, Completed, LevelName, Desc) WITH RECURSIVE n(i) AS (SELECT 0 "
                    "UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + std::to_string(count) + ") SELECT 100 + i, 0, "
                    "'/Pondle/Levels/Vexo/vexo_01', 'CHALLENGE_DESC_1' FROM n");
            for (int row : completed)
                sql("UPDATE VexoChallengeInfo SET Completed = 1 WHERE ID = " + std::to_string(100 + row));
        }
        Screen_Challenges& enterList()
        {
            mList = dynamic_cast<Screen_Challenges*>(enterScreen(Pondle::ST_CHALLENGES));
            EXPECT_NE(mList, nullptr);
            return *mList;
        }
        Kelvane::Widget* widget(int id) const { return mList->mWidgetManager->getWidget(id); }
        Kelvane::Widget_Label* label(int id) const { return dynamic_cast<Kelvane::Widget_Label*>(widget(id)); }
        Kelvane::Widget_PushButton* button(int id) const
        {
            return dynamic_cast<Kelvane::Widget_PushButton*>(widget(id));
        }
        void tap(int id)
        {
            Kelvane::Widget::WidgetActionRet ret;
            mList->handleEvent(id, ret, widget(id));
        }
        static const Kelvane::Texture* texture(const std::string& name)
        {
            return Kelvane::TextureManager::getManager()->getTexture("/Pondle/Textures/" + name).get();
        }
        /// The spread of brightness (0 to 255) over the pixels of `frame` (top row first) under widget `id`.
        int brightnessSpread(const std::vector<Kelvane::Color>& frame, int id) const
        {
            const Kelvane::Widget* shown = widget(id);
            const Kelvane::Vector2 from = shown->getWorldPosition2D() - shown->getSize() * 0.5f;
            const Kelvane::Vector2 to = from + shown->getSize();
            int darkest = 255, brightest = 0;
            for (int y = std::max(int(from.y), 0); y < std::min(int(to.y), HEIGHT); ++y)
                for (int x = std::max(int(from.x), 0); x < std::min(int(to.x), WIDTH); ++x)
                {
                    const Kelvane::Color& c = frame[size_t(y) * WIDTH + x];
                    const int brightness = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
                    darkest = std::min(darkest, brightness);
                    brightest = std::max(brightest, brightness);
                }
            return brightest - darkest;
        }
        static int intValue(const std::string& query)
        {
            return Kelvane::DatabaseManager::sumColAsInt(Pondle::PondleGame::SAVE_DATABASE_KEY, query);
        }

        Screen_Challenges* mList = nullptr;
    };

    // Every three rows make a group, rows past the last full group are not shown, and no more groups are made
    // than the id blocks hold; odd groups use the challenge panel; another storyline shows no groups.
    TEST_F(ChallengeListTest, RowsBecomeGroupsOfThreeUpToTheIdBlocks)
    {
        struct Case
        {
            int rows;
            int groups;
        };
        for (const Case& c : {Case{7, 2}, Case{2, 0}, Case{0, 0}, Case{3 * 26 + 1, 25}})
        {
            SCOPED_TRACE(std::to_string(c.rows) + " rows");
            challenges(c.rows);
            const std::string log = loggedDuring([&] { enterList(); });
            EXPECT_EQ(mList->getGroupCount(), c.groups);
            EXPECT_EQ(mList->getChallengeButtons().size(), size_t(3 * c.groups));
            for (int g = 0; g < c.groups; ++g)
            {
                EXPECT_TRUE(widget(8100 + g)->isVisible()) << g;
                EXPECT_EQ(label(8100 + g)->getTexture(0).get(),
                          texture(g % 2 == 1 ? "vexo_challenge_panel.png" : "panel_dark.png"))
                    << g;
            }
            if (c.groups > 0)
            {
                EXPECT_EQ(widget(8100 + c.groups), nullptr);
                EXPECT_EQ(widget(8600 + 3 * c.groups), nullptr) << "a row past the last group";
            }
            else
            {
                EXPECT_FALSE(widget(8100)->isVisible()) << "only the hidden template";
            }
            if (c.rows > 75)
            {
                EXPECT_NE(log.find("the list shows the first 25"), std::string::npos);
                EXPECT_EQ(mList->getChallengeButtons().at(8600), 100) << "the first group's button keeps its id";
                EXPECT_NE(label(8599), nullptr) << "the last group's last decoration";
            }
            EXPECT_NE(widget(13001), nullptr) << "the list scrolls even when empty";
        }
        challenges(6);
        GameSettings::currentStoryline = PondleConstants::ST_Pondle;
        enterList();
        EXPECT_EQ(mList->getGroupCount(), 0);

        // The title strip is set up all the same: its texture runs on from label to label and scrolls.
        const Kelvane::Widget_Label* strip[] = {label(100), label(101), label(102)};
        EXPECT_EQ(strip[0]->mTile.x, 1.5f);
        EXPECT_NEAR(strip[1]->mUVRect.y - strip[0]->mUVRect.y, strip[0]->mUVRect.height, 1e-5f);
        EXPECT_NEAR(strip[2]->mUVRect.y - strip[1]->mUVRect.y, strip[1]->mUVRect.height, 1e-5f);
        EXPECT_EQ(strip[2]->mTileAnimation, Kelvane::Vector2(0.0f, -0.0015f));
        EXPECT_EQ(widget(106)->getLocalPosition2D(), strip[2]->getLocalPosition2D());
    }

    // Opened as the game opens it, every group's number, row titles and reward text stand out from the panel
    // they lie on: the odd groups' panel differs from the first group's, the ink is the same for all.
    TEST_F(ChallengeListTest, EveryGroupsTextsStandOutFromItsPanel)
    {
        challenges(6);
        stackPressedButtonScreen();
        Pondle::ScreenSettings::goChallenges(PressedButtonScreen::BUTTON);
        frames(40);
        mList = dynamic_cast<Screen_Challenges*>(ScreenManager::peekTop());
        ASSERT_NE(mList, nullptr);
        ASSERT_EQ(mList->getGroupCount(), 2);
        drawScreens();
        const std::vector<Kelvane::Color> frame = readPixels();
        for (int g = 0; g < 2; ++g)
            for (int id : {8200 + g, 8300 + 3 * g, 8301 + 3 * g, 8302 + 3 * g, 8400 + g})
                EXPECT_GT(brightnessSpread(frame, id), 96) << "group " << g << ", widget " << id;
    }

    // Completed rows show the completed look; a group with two of three is still locked, its reward button empty
    // and starting nothing; a completed group is written unlocked and shows the icon by whether its bonus level
    // was finished; a completed group without a bonus level hides its reward button.
    TEST_F(ChallengeListTest, CompletedGroupsUnlockTheirBonusLevel)
    {
        const std::string bonus = "/Pondle/Levels/Vexo/vexo_01";
        sql("UPDATE LevelInfo SET Unlocked = 0, TimesFinished = 0 WHERE Filename = '" + bonus + "'");
        challenges(9, {0, 1, 3, 4, 5, 6, 7, 8});
        enterList();
        EXPECT_EQ(button(8600)->mNormalTexture.get(), texture("btn_wide_blue.png"));
        EXPECT_EQ(button(8602)->mNormalTexture.get(), texture("btn_wide.png"));
        EXPECT_EQ(label(8400)->mText, "Bonus level locked");
        EXPECT_EQ(button(8700)->mText, "");
        EXPECT_EQ(label(9200)->getTexture(0).get(), texture("ach_locked.png"));
        EXPECT_EQ(mList->getRewardButtons().count(8700), 0u);
        tap(8700);
        EXPECT_EQ(pushes(), "");
        EXPECT_TRUE(GameSettings::challenge2game);
        EXPECT_EQ(GameSettings::lastChallengeAttempt, 8700);

        EXPECT_EQ(label(8401)->mText, "Challenge complete!");
        EXPECT_EQ(button(8701)->mText, "2");
        EXPECT_EQ(label(9201)->getTexture(0).get(), texture("vexo_badge_challenge_unlocked.png"));
        EXPECT_EQ(mList->getRewardButtons().at(8701), "/Pondle/Levels/Vexo/vexo_02");
        EXPECT_EQ(button(8701)->mNormalTexture.get(), texture("vexo_ui_lev_icon_0_tolvary.png"));
        EXPECT_EQ(mList->getRewardButtons().at(8702), "/Pondle/Levels/Vexo/vexo_03") << "the third group's level";
        EXPECT_EQ(intValue("SELECT Unlocked FROM LevelInfo WHERE Filename = '" + bonus + "'"), 0);

        sql("UPDATE VexoChallengeInfo SET Completed = 1");
        sql("UPDATE LevelInfo SET TimesFinished = 1 WHERE Filename = '/Pondle/Levels/Vexo/vexo_02'");
        enterList();
        EXPECT_EQ(intValue("SELECT Unlocked FROM LevelInfo WHERE Filename = '" + bonus + "'"), 1);
        EXPECT_EQ(button(8700)->mText, "1");
        EXPECT_EQ(button(8700)->mNormalTexture.get(), texture("vexo_ui_lev_icon_0_tolvary.png"));
        EXPECT_EQ(button(8701)->mNormalTexture.get(), texture("vexo_ui_lev_icon_1_tolvary.png"));
    }

    // Row titles and reward texts are wrapped at 21 / the line height x the language's factor x the width's:
    // 0.6 for the titles in Japanese, Chinese and Russian, else 0.7; the reward text at 1 in Russian, else 0.7;
    // the width factor 1 at 320 points, 1.5 at 544 and 2 from 768. A level the database does not know is "ERR".
    TEST_F(ChallengeListTest, TextsScaleByLanguageAndScreenWidth)
    {
        challenges(3);
        sql("UPDATE VexoChallengeInfo SET LevelName = '/Pondle/Levels/Pondle/nowhere' WHERE ID = 101");
        const Kelvane::BitmapFont* font = Kelvane::FontManager::getInstancePtr()->getFont("normal");
        ASSERT_NE(font, nullptr);
        const float unit = 21.0f / font->mLineHeight;
        struct Case
        {
            Kelvane::Language language;
            float width;
            float title;
            float reward;
        };
        const Case cases[] = {{Kelvane::ENGLISH_NTSC, 320, 0.7f, 0.7f},  {Kelvane::GERMAN, 320, 0.7f, 0.7f},
                              {Kelvane::RUSSIAN, 320, 0.6f, 1.0f},       {Kelvane::JAPANESE, 320, 0.6f, 0.7f},
                              {Kelvane::ENGLISH_NTSC, 544, 1.05f, 1.05f}, {Kelvane::ENGLISH_NTSC, 768, 1.4f, 1.4f}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(int(c.language)) + " at " + std::to_string(int(c.width)));
            Kelvane::TextManager::mCurrentLanguage = c.language;
            Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(c.width, c.width * 1.5f);
            enterList();
            EXPECT_NEAR(label(8300)->mTextScale, unit * c.title, 1e-4f);
            EXPECT_NEAR(label(8300)->mBaseTextScale, unit * c.title, 1e-4f);
            EXPECT_NEAR(label(8400)->mTextScale, unit * c.reward, 1e-4f);
        }
        EXPECT_EQ(label(8301)->mText.find("ERR"), 0u) << label(8301)->mText;
        EXPECT_NE(label(8300)->mText.find('\n'), std::string::npos) << "title, then the description";
    }

    // A level button plays its challenge; a reward button of a completed group its bonus level; the extra
    // level button its level; each remembers what was pressed for the next build of the list.
    TEST_F(ChallengeListTest, ButtonsStartTheirLevels)
    {
        challenges(6, {3, 4, 5});
        sql("UPDATE VexoChallengeInfo SET LevelName = '/Pondle/Levels/Vexo/vexo_02' WHERE ID = 104");
        struct Case
        {
            int widget;
            std::string level;
            bool challenge;
            int lastAttempt;
        };
        const Case cases[] = {{8604, "/Pondle/Levels/Vexo/vexo_02", true, 8604},
                              {8701, "/Pondle/Levels/Vexo/vexo_02", false, 8701},
                              {8011, "/Pondle/Levels/mining_lazer", false, -1}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.widget);
            GameSettings::lastChallengeAttempt = -1;
            GameSettings::currentStoryline = PondleConstants::ST_Vexo;
            enterList();
            loggedDuring([&] { tap(c.widget); });
            EXPECT_EQ(GameSettings::currentLevelIsChallenge, c.challenge);
            EXPECT_EQ(GameSettings::lastChallengeAttempt, c.lastAttempt);
            if (!c.level.empty())
            {
                if (c.widget != 8011)
                {
                    EXPECT_EQ(GameSettings::currentStoryline, PondleConstants::ST_Vexo) << "back to the list afterwards";
                }
                ASSERT_EQ(pushes(), "518");
                EXPECT_EQ(ScreenManager::mPrepList.back().properties.getValueForKey("Level")->asString(),
                          c.level + ".png");
                if (c.challenge)
                {
                    EXPECT_EQ(GameSettings::currentLevelChallengeID, 104);
                }
            }
            ScreenManager::mPrepList.clear();
        }
    }

    // The list reopens scrolled to the last pressed button of a later group; after a first group's button or the
    // first reward button it opens at the top.
    TEST_F(ChallengeListTest, ReopensAtTheLastPressedRow)
    {
        challenges(24);
        const float centre = Kelvane::ScreenCoord::sScreenSize.y * 0.5f;
        enterList();
        ScreenManager::update(0.016f);
        const float topOfList = widget(8601)->getWorldPosition2D().y;
        for (int pressed : {8601, 8700, 8610})
        {
            SCOPED_TRACE(pressed);
            GameSettings::lastChallengeAttempt = pressed;
            enterList();
            ScreenManager::update(0.016f);
            if (pressed == 8610)
                EXPECT_NEAR(widget(8610)->getWorldPosition2D().y, centre, 1.0f);
            else
                EXPECT_NEAR(widget(8601)->getWorldPosition2D().y, topOfList, 0.01f);
        }
    }

    // Once idle, the indicators of the current row show where its box runs more than a tenth of the screen past
    // the viewport: above, below, or neither.
    TEST_F(ChallengeListTest, ScrollIndicatorsShowWhereTheRowRunsPastTheViewport)
    {
        struct Case
        {
            float rowTop;
            float rowBottom;
            bool above;
            bool below;
        };
        const float h = Kelvane::ScreenCoord::sScreenSize.y;
        for (const Case& c : {Case{0.2f, 0.8f, false, false}, Case{-0.3f, 0.8f, true, false},
                              Case{0.2f, 1.4f, false, true}, Case{-0.5f, 1.5f, true, true}})
        {
            SCOPED_TRACE(std::to_string(c.rowTop) + " to " + std::to_string(c.rowBottom));
            enterList();
            const float w = Kelvane::ScreenCoord::sScreenSize.x;
            auto place = [&](Kelvane::Widget* widget, float top, float bottom) {
                widget->setLocalPosition2D(Kelvane::Vector2(0.5f * w, 0.5f * (top + bottom) * h));
                widget->setBaseSize(Kelvane::Vector2(0.8f * w, (bottom - top) * h));
                mList->mWidgetManager->addWidget(widget, 5);
            };
            place(new Kelvane::Widget_Label(200, Kelvane::Vector2(), Kelvane::Vector2()), 0.1f, 0.9f);
            place(new Kelvane::Widget_Label(901, Kelvane::Vector2(), Kelvane::Vector2()), c.rowTop, c.rowBottom);
            for (int id : {801, 851})
                place(new Kelvane::Widget_Label(id, Kelvane::Vector2(), Kelvane::Vector2()), 0.0f, 0.05f);
            for (int i = 0; i < 10; ++i)
                ScreenManager::update(0.016f);
            EXPECT_EQ(widget(801)->isVisible(), c.above);
            EXPECT_EQ(widget(851)->isVisible(), c.below);
            EXPECT_EQ(label(801)->mBGColor, Kelvane::Color(255, 255, 255, 255));
        }
    }
}
