// Every shipped level, started the way the menus start it after another level has been played, holds its own
// storyline once loaded and shows its own title card: its name, and its pack and level number (none for a level
// of no pack).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/Gameplay/Screen_Game.h>

#include "LevelPlay.h"

using PondleTest::ShippedLevel;

namespace
{
    /// A level of another storyline than `level`'s: the last one of the list, so that what it leaves behind
    /// differs from what `level` must show.
    ShippedLevel levelPlayedBefore(const ShippedLevel& level)
    {
        const std::vector<ShippedLevel> levels = PondleTest::shippedLevels();
        for (auto other = levels.rbegin(); other != levels.rend(); ++other)
            if (other->inLevelPack && other->storyline != PondleTest::storylineOf(level))
                return *other;
        return ShippedLevel();
    }

    class ShippedLevelTitleCards : public PondleTest::ShippedLevelFixture,
                                   public ::testing::WithParamInterface<ShippedLevel>
    {
    protected:
        void SetUp() override
        {
            ShippedLevelFixture::SetUp();
            std::vector<Kelvane::Language> english = {Kelvane::ENGLISH_NTSC};
            mSavedLanguage = Kelvane::TextManager::mCurrentLanguage;
            Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
            Kelvane::TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", english);
        }

        void TearDown() override
        {
            Kelvane::TextManager::mDictionary.clear();
            Kelvane::TextManager::mCurrentLanguage = mSavedLanguage;
            ShippedLevelFixture::TearDown();
        }

    private:
        Kelvane::Language mSavedLanguage = Kelvane::ENGLISH_NTSC;
    };
}

TEST_P(ShippedLevelTitleCards, HoldTheirStorylineAndShowTheirOwnNameAndNumber)
{
    const ShippedLevel& level = GetParam();
    const ShippedLevel before = levelPlayedBefore(level);
    ASSERT_FALSE(before.file.empty());
    Pondle::GameSettings::goPlayLevel(before.file, true, -1, false, false);

    PondleTest::ScriptedLevelPlay play({}, 0);
    ASSERT_TRUE(play.start(level));
    EXPECT_EQ(PondleTest::storylineOf(level), Pondle::GameSettings::currentStoryline);
    const std::string name = Kelvane::TextManager::getString(level.name);
    EXPECT_EQ(name.find(level.name), std::string::npos) << "the level's name has no text: " << name;
    EXPECT_EQ(name, play.screen().labelText(Pondle::Screen_Game::W_TITLE));
    // A level outside the level packs (bonus, secret, hidden) has no number.
    EXPECT_EQ(Pondle::GameSettings::levelShorthand(level.packIndex, level.indexInPack, PondleTest::storylineOf(level),
                                                   false, false),
              play.screen().labelText(Pondle::Screen_Game::W_SHORT_NAME))
        << "after " << before.name;
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedLevelTitleCards, ::testing::ValuesIn(PondleTest::shippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) { return info.param.name; });
