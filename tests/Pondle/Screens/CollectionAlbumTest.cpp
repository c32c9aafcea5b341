// The collectibles album on the generated content with album rows built in the test: bands by group title (one
// with an apostrophe), found and missing collectibles, rows that complete and unlock their reward level, the
// detail dialogue and its hidden levels, the scroll to the last bonus level, the back key, and the page drawn
// for real with the missing collectible darkened.
#include <Pondle/Screens/Screen_Collection.h>

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenNavigation.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "HubTestSupport.h"

using Kelvane::ScreenManager;
using Pondle::GameSettings;
using Pondle::Screen_Collection;

namespace PondleTest
{
    namespace
    {
        Pondle::ScreenNavigation sAlbumNavigation;
        const char* const kTideTitle = "Tide's End";
    }

    class CollectionAlbumTest : public HubContentFixture
    {
    protected:
        void SetUp() override
        {
            HubContentFixture::SetUp();
            GameSettings::setNavigation(&sAlbumNavigation);
            GameSettings::ContentBasePath = PONDLE_CONTENT_DIR;
            GameSettings::currentLevelIsBonus = false;
            GameSettings::currentLevelIndex = 0;
            sql("DELETE FROM CollectibleInfo");
            sql("DELETE FROM CollectionInfo");
        }
        void TearDown() override
        {
            GameSettings::setNavigation(nullptr);
            GameSettings::ContentBasePath.clear();
            HubContentFixture::TearDown();
        }

        /// Three groups: the Flames pack's (two found, one missing, and an empty second row), the Varore pack's
        /// (complete rows), and one without a pack whose title has an apostrophe (the brellin collectible). The
        /// missing grey pebble has no picture in the tree.
        void albumRows()
        {
            Kelvane::DatabaseManager::queryDatabase(
                1000,
                "INSERT INTO CollectibleInfo (ID, Unlocked, HasViewed, BaseName, GroupTitle, RowID, HasFrame) VALUES "
                "(1, 1, 0, 'shell_spiral', 'PACK_FLAMES', 0, 1), (2, 0, 0, 'pebble_grey', 'PACK_FLAMES', 0, 0), "
                "(3, 1, 1, 'leaf_maple', 'PACK_FLAMES', 0, 0), (4, 1, 0, 'Col_Brellin', ?, 0, 0), "
                "(5, 1, 0, 'col_pondle_shorts', 'PACK_VARORE', 1, 0)",
                {Kelvane::DatabaseValue(std::string(kTideTitle))});
            Kelvane::DatabaseManager::queryDatabase(
                1000,
                "INSERT INTO CollectionInfo (ID, GroupTitle, RowID, LevelFile) VALUES "
                "(1, 'PACK_FLAMES', 0, '/Pondle/Levels/Pondle/flames_02'), "
                "(2, 'PACK_FLAMES', 1, '/Pondle/Levels/Pondle/flames_03'), "
                "(3, ?, 0, '/Pondle/Levels/Tarbo/mire_02'), (6, 'PACK_VARORE', 1, '/Pondle/Levels/Tarbo/mire_03')",
                {Kelvane::DatabaseValue(std::string(kTideTitle))});
        }
        Screen_Collection& enterAlbum()
        {
            mAlbum = dynamic_cast<Screen_Collection*>(enterScreen(Pondle::ST_COLLECTION));
            EXPECT_NE(mAlbum, nullptr);
            return *mAlbum;
        }
        Kelvane::Widget* widget(int id) const { return mAlbum->mWidgetManager->getWidget(id); }
        Kelvane::Widget_PushButton* button(int id) const { return dynamic_cast<Kelvane::Widget_PushButton*>(widget(id)); }
        std::string textureOf(int id) const
        {
            Kelvane::Widget_PushButton* b = button(id);
            return b && b->mNormalTexture ? b->mNormalTexture->getFileName() : "(none)";
        }
        /// The album built but not yet updated, so its scroller has not moved the page yet.
        Screen_Collection& buildAlbum()
        {
            mBuilt.reset(new Screen_Collection());
            mBuilt->enter();
            mAlbum = mBuilt.get();
            return *mAlbum;
        }
        float heightOf(int id) const { return widget(id)->mBaseSize.y * widget(id)->getWorldScale2D().y; }
        void tap(int id)
        {
            Kelvane::Widget::WidgetActionRet ret;
            mAlbum->handleEvent(id, ret, widget(id));
        }
        static int levelUnlocked(const std::string& file)
        {
            return Kelvane::DatabaseManager::sumColAsInt(1000, "SELECT Unlocked FROM LevelInfo WHERE Filename = ?",
                                                         {Kelvane::DatabaseValue(file)});
        }
        const Kelvane::PropertyList& lastPush() const { return ScreenManager::mPrepList.back().properties; }

        Screen_Collection* mAlbum = nullptr;
        std::unique_ptr<Screen_Collection> mBuilt;
    };

    // The bands come in pack order (a title without a pack first), each one band height below the last; each
    // collectible has its button and label in its slot, a missing one darkened; a row whose collectibles are
    // all found (or that has none) completes: its reward level is unlocked and its button shows the level's
    // stars and the row's number over the album.
    TEST_F(CollectionAlbumTest, BuildsABandPerGroupWithRowsAndRewards)
    {
        albumRows();
        sql("UPDATE LevelInfo SET Stars = 2 WHERE Filename = '/Pondle/Levels/Pondle/flames_03'");
        sql("UPDATE LevelInfo SET Stars = 3 WHERE IsBonus = 1");
        ASSERT_EQ(levelUnlocked("/Pondle/Levels/Tarbo/mire_02"), 0);
        Screen_Collection& album = enterAlbum();

        EXPECT_EQ(album.getGroupTitles(), (std::vector<std::string>{kTideTitle, "PACK_VARORE", "PACK_FLAMES"}));
        const int bonusLevels = Kelvane::DatabaseManager::sumColAsInt(1000, "SELECT COUNT(*) FROM LevelInfo WHERE IsBonus = 1");
        EXPECT_EQ(dynamic_cast<Kelvane::Widget_Label*>(widget(1))->mText,
                  std::to_string(3 * bonusLevels) + "/" + std::to_string(3 * bonusLevels));
        for (int band = 0; band < 3; ++band)
        {
            ASSERT_NE(widget(200 + 2 * band), nullptr) << band;
            EXPECT_EQ(dynamic_cast<Kelvane::Widget_Label*>(widget(201 + 2 * band))->mText,
                      Kelvane::TextManager::getString(album.getGroupTitles()[static_cast<size_t>(band)]));
        }
        const float bandHeight = widget(190)->mBaseSize.y * widget(190)->getWorldScale2D().y;
        EXPECT_NEAR(widget(204)->getWorldPosition2D().y - widget(200)->getWorldPosition2D().y, 2 * bandHeight, 0.01f);
        // The Flames band is the third: its three collectibles sit in slots 0-2 of row 0, placed from their
        // band's header as the templates are from the template header.
        for (int id : {1, 2, 3})
        {
            ASSERT_NE(button(1999 + id), nullptr) << id;
            EXPECT_NE(widget(3999 + id), nullptr) << id;
            const Kelvane::Vector2 fromBand = button(1999 + id)->getWorldPosition2D() - widget(204)->getWorldPosition2D();
            const Kelvane::Vector2 fromTemplate =
                widget(1900 + id - 1)->getWorldPosition2D() - widget(190)->getWorldPosition2D();
            EXPECT_NEAR(fromBand.x, fromTemplate.x, 0.01f);
            EXPECT_NEAR(fromBand.y, fromTemplate.y, 0.01f);
        }
        EXPECT_EQ(button(2001)->mNormalColor, Kelvane::Color(25, 25, 25, 255));
        EXPECT_EQ(button(2000)->mNormalColor, button(1900)->mNormalColor);
        EXPECT_EQ(textureOf(2000), "/Pondle/Textures/shell_spiral.webp");

        const std::map<int, Screen_Collection::ButtonInfo>& records = album.getButtons();
        EXPECT_EQ(records.at(2000).fullImageName, "shell_spiral_full.webp");
        EXPECT_EQ(records.at(2003).textureName, "col_brellin.webp") << "thumbnails are lower case";
        EXPECT_EQ(records.at(2003).fullImageName, "col_brellin_full.webp");
        EXPECT_EQ(records.at(2001).fullImageName, "pebble_grey_full.png") << "no webp picture in the tree";
        EXPECT_EQ(records.at(2003).headerKey, "HEADER_Col_Brellin") << "text keys keep the stored case";
        EXPECT_TRUE(records.at(2000).hasFrame);
        EXPECT_TRUE(records.at(2002).hasViewed);

        struct Reward
        {
            int id;
            bool complete;
            std::string text;
            std::string file;
            std::string texture;
        };
        const Reward rewards[] = {
            {3000, false, "", "/Pondle/Levels/Pondle/flames_02", "album_reward_locked.png"},
            {3001, true, "6", "/Pondle/Levels/Pondle/flames_03", "album_reward_2.png"},
            {3002, true, "1", "/Pondle/Levels/Tarbo/mire_02", "album_reward_0.png"},
            {3005, true, "4", "/Pondle/Levels/Tarbo/mire_03", "album_reward_0.png"},
        };
        for (const Reward& reward : rewards)
        {
            SCOPED_TRACE(reward.id);
            ASSERT_NE(button(reward.id), nullptr);
            EXPECT_EQ(records.at(reward.id).unlocked, reward.complete);
            EXPECT_EQ(records.at(reward.id).levelFile, reward.file);
            EXPECT_EQ(button(reward.id)->mText, reward.text);
            EXPECT_EQ(textureOf(reward.id), "/Pondle/Textures/" + reward.texture);
            EXPECT_EQ(levelUnlocked(reward.file), reward.complete ? 1 : 0);
            EXPECT_EQ(button(reward.id)->mHilightColor == Kelvane::Color(150, 150, 150, 255), !reward.complete);
        }
        for (int id : {190, 191, 1900, 1905, 3900, 2900, 2901, 5000})
            EXPECT_FALSE(widget(id)->isVisible()) << id;
        ASSERT_NE(album.getCharacterWidget(), nullptr);
        EXPECT_TRUE(album.getCharacterWidget()->isVisible());
        EXPECT_EQ(album.getCharacterWidget()->getLayer(), widget(5000)->getLayer());
    }

    // Without groups the page holds no band: the footer sits half a band above the first band's place and the
    // hidden-level button moves up by a band.
    TEST_F(CollectionAlbumTest, NoGroupsGiveAnEmptyPage)
    {
        Screen_Collection& album = buildAlbum();
        EXPECT_TRUE(album.getGroupTitles().empty());
        EXPECT_EQ(widget(200), nullptr);
        const float bandHeight = heightOf(190);
        EXPECT_NEAR(widget(300)->getWorldPosition2D().y - widget(190)->getWorldPosition2D().y,
                    -0.5f * bandHeight + 0.5f * heightOf(300), 0.5f);
        // The button moved up a band from where the layout put it (0.245 of the screen height).
        EXPECT_NEAR(widget(9999)->getWorldPosition2D().y, 0.245f * HEIGHT - bandHeight, 0.5f);
    }

    // A found collectible opens its detail dialogue (offering a hidden level only for the two named
    // thumbnails), and the album ignores taps until that dialogue's close arrives; a missing one and an
    // incomplete row only squash; a complete row and the hidden-level button start their levels.
    TEST_F(CollectionAlbumTest, TapsOpenDetailsAndStartLevels)
    {
        albumRows();
        Screen_Collection& album = enterAlbum();
        struct Case
        {
            int id;
            std::string hiddenLevel;
        };
        for (const Case& c : {Case{2000, ""}, Case{2003, "/Pondle/Levels/brellin"},
                              Case{2004, "/Pondle/Levels/pondles_shorts"}})
        {
            SCOPED_TRACE(c.id);
            GameSettings::mHiddenLevelPreviousScreen = -1;
            tap(c.id);
            ASSERT_EQ(pushes(), "509");
            const Kelvane::PropertyList& dialogue = lastPush();
            EXPECT_EQ(dialogue.getValueForKey("DialogueType")->asInt(), 1);
            EXPECT_EQ(dialogue.getValueForKey("Layout")->asString(), "/Pondle/Data/SN_Dialogue_Collection.xml");
            EXPECT_EQ(dialogue.getValueForKey("Image")->asString(),
                      "/Pondle/Textures/" + album.getButtons().at(c.id).fullImageName);
            EXPECT_EQ(dialogue.keyExists("HasHiddenLevel") ? dialogue.getValueForKey("HasHiddenLevel")->asString() : "",
                      c.hiddenLevel);
            EXPECT_EQ(GameSettings::mHiddenLevelPreviousScreen, Pondle::ST_COLLECTION);
            EXPECT_TRUE(album.isDialogueOpen());
            ScreenManager::mPrepList.clear();
            tap(3001);
            tap(c.id);
            EXPECT_EQ(pushes(), "") << "no tap while the dialogue is open";
            Kelvane::Message closed(16, Pondle::MID_DialogueThirdChoice);
            EXPECT_TRUE(album.messageRx(closed));
            EXPECT_FALSE(album.isDialogueOpen());
        }
        Kelvane::Message other(16, Pondle::MID_DialogueAccepted);
        EXPECT_FALSE(album.messageRx(other));

        tap(2001);
        tap(3000);
        EXPECT_EQ(pushes(), "");
        EXPECT_FLOAT_EQ(album.getButtons().at(2001).squashTime, 0.25f);
        EXPECT_FLOAT_EQ(album.getButtons().at(3000).squashTime, 0.25f);
        album.update(0.1f, true);
        EXPECT_NE(button(2001)->getLocalScale2D().x, 1.0f) << "the missing collectible squashes";
        album.update(0.2f, true);
        EXPECT_FLOAT_EQ(album.getButtons().at(2001).squashTime, 0.0f);
        tap(7777);
        EXPECT_EQ(pushes(), "") << "an id without a record";

        tap(3001);
        EXPECT_EQ(pushes(), "518");
        EXPECT_EQ(GameSettings::mCurrentBonusFileName, "/Pondle/Levels/Pondle/flames_03");
        ScreenManager::mPrepList.clear();
        GameSettings::mHiddenLevelPreviousScreen = -1;
        tap(9999);
        EXPECT_EQ(pushes(), "518");
        EXPECT_EQ(lastPush().getValueForKey("Level")->asString(), "/Pondle/Levels/fen_brot.png");
        EXPECT_EQ(GameSettings::mHiddenLevelPreviousScreen, Pondle::ST_COLLECTION);
    }

    // After a bonus level the album opens scrolled to that level's reward button; otherwise at its top, where
    // the last band's button lies below the screen.
    TEST_F(CollectionAlbumTest, OpensAtTheLastBonusLevelsReward)
    {
        albumRows();
        // Three more bands without a pack come first, so the Flames band is the sixth, far down the page.
        sql("INSERT INTO CollectionInfo (ID, GroupTitle, RowID, LevelFile) VALUES (7, 'G1', 0, ''), (8, 'G2', 0, ''), "
            "(9, 'G3', 0, '')");
        for (bool bonus : {false, true})
        {
            SCOPED_TRACE(bonus ? "after bonus level 2" : "from the menus");
            GameSettings::currentLevelIsBonus = bonus;
            GameSettings::currentLevelIndex = 1;
            enterAlbum();
            ASSERT_EQ(mAlbum->getGroupTitles().back(), "PACK_FLAMES");
            ScreenManager::update(0.016f);
            const float y = widget(3001)->getWorldPosition2D().y;
            if (bonus)
                EXPECT_TRUE(y > 0.0f && y < HEIGHT) << y;
            else
                EXPECT_GT(y, HEIGHT);
        }
        mAlbum->backKeyPressed();
        EXPECT_FALSE(GameSettings::currentLevelIsBonus);
    }

    // Alone on the stack the back key opens the pack select; over another screen it pops the album under a
    // fade. Only the first press acts.
    TEST_F(CollectionAlbumTest, BackLeavesOnce)
    {
        enterAlbum();
        tap(0);
        EXPECT_EQ(pushes(), "541");
        ScreenManager::mPrepList.clear();
        mAlbum->backKeyPressed();
        EXPECT_EQ(pushes(), "");

        enterScreen(Pondle::ST_SETTINGS_BACKGROUND);
        ScreenManager::pushScreen(Pondle::ST_COLLECTION);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(0.016f);
        mAlbum = dynamic_cast<Screen_Collection*>(ScreenManager::peekTop());
        ASSERT_NE(mAlbum, nullptr);
        ScreenManager::mPrepList.clear();
        mAlbum->backKeyPressed();
        ASSERT_EQ(ScreenManager::mPrepList.size(), 1u);
        EXPECT_EQ(ScreenManager::mPrepList[0].operation, ScreenManager::SO_Pop);
        EXPECT_EQ(ScreenManager::mTransitions.size(), 1u) << "the pop waits for a fade";
    }

    // On a narrow phone the dog stands 0.04 of the screen height higher than its place; elsewhere on it.
    TEST_F(CollectionAlbumTest, TheDogMovesUpOnANarrowPhone)
    {
        Kelvane::PlatformManager* platform = Kelvane::PlatformManager::getInstancePtr();
        const int savedFlags = platform->mPlatformFlags;
        const Kelvane::Vector2 savedSize = Kelvane::ScreenCoord::sScreenSize;
        struct Case
        {
            int flags;
            Kelvane::Vector2 screen;
            float offset; // of the screen height
        };
        for (const Case& c : {Case{Kelvane::PlatformManager::DEVICE_TYPE_PHONE, {270.0f, 480.0f}, -0.04f},
                              Case{Kelvane::PlatformManager::DEVICE_TYPE_TABLET, {270.0f, 480.0f}, 0.0f},
                              Case{Kelvane::PlatformManager::DEVICE_TYPE_PHONE, {360.0f, 480.0f}, 0.0f}})
        {
            platform->mPlatformFlags = c.flags;
            Kelvane::ScreenCoord::sScreenSize = c.screen;
            Screen_Collection& album = buildAlbum();
            ASSERT_NE(album.getCharacterWidget(), nullptr);
            const Kelvane::Vector2 dog = album.getCharacterWidget()->getWorldPosition2D();
            EXPECT_NEAR(dog.y - widget(5000)->getWorldPosition2D().y, c.offset * c.screen.y, 0.5f);
        }
        platform->mPlatformFlags = savedFlags;
        Kelvane::ScreenCoord::sScreenSize = savedSize;
    }

    // Drawn for real: a found collectible shows its picture in colour, a missing one nearly black.
    TEST_F(CollectionAlbumTest, DrawsMissingCollectiblesDark)
    {
        albumRows();
        GameSettings::currentLevelIsBonus = true;
        GameSettings::currentLevelIndex = 0; // the Flames band's first reward, so its collectibles are on screen
        enterAlbum();
        ScreenManager::update(0.016f);
        clear(Kelvane::Color(0, 0, 0, 255));
        mAlbum->draw(0);
        mAlbum->draw(1);
        auto brightest = [this](int id) {
            const Kelvane::Vector2 at = widget(id)->getWorldPosition2D();
            int best = 0;
            for (int dy = -4; dy <= 4; dy += 2)
                for (int dx = -4; dx <= 4; dx += 2)
                {
                    const Kelvane::Color pixel = pixelAt(int(at.x) + dx, int(at.y) + dy);
                    best = std::max({best, int(pixel.r), int(pixel.g), int(pixel.b)});
                }
            return best;
        };
        const Kelvane::Vector2 found = widget(2000)->getWorldPosition2D();
        ASSERT_TRUE(found.y > 0.0f && found.y < HEIGHT) << found.y;
        EXPECT_GT(brightest(2000), 120);
        EXPECT_GT(brightest(2002), 120);
        EXPECT_LT(brightest(2001), 40);
    }
}
