// The bonus character's challenges, each played on its level the way the challenge list starts it: the game finds
// a level's challenge by the level, so each challenge has a level of its own; played as itself the level offers the
// challenge on a button that does not look like the hint button; the level's rules take every one of the
// challenge's requirements (an unknown one is dropped, and the challenge is then a plain replay of the level); its
// level's winning script wins it, and a challenge on touches is lost by a stray tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/LevelRequirements.h>
#include <Pondle/World/World.h>

#include "LevelPlay.h"

namespace
{
    struct Challenge
    {
        int id = 0;
        std::string level;        ///< the level's file
        std::string requirements;
    };

    void PrintTo(const Challenge& challenge, std::ostream* out) { *out << challenge.id; }

    std::vector<Challenge> shippedChallenges()
    {
        std::vector<Challenge> challenges;
        sqlite3* database = nullptr;
        const std::string path = std::string(PONDLE_CONTENT_DIR) + "/Pondle/Data/brisko.db";
        if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            sqlite3_stmt* rows = nullptr;
            sqlite3_prepare_v2(database, "SELECT ID, LevelName, LevelRequirements FROM VexoChallengeInfo ORDER BY ID",
                               -1, &rows, nullptr);
            while (rows && sqlite3_step(rows) == SQLITE_ROW)
                challenges.push_back({sqlite3_column_int(rows, 0),
                                      reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)),
                                      reinterpret_cast<const char*>(sqlite3_column_text(rows, 2))});
            sqlite3_finalize(rows);
        }
        sqlite3_close(database);
        return challenges;
    }

    PondleTest::ShippedLevel levelOfFile(const std::string& file)
    {
        for (const PondleTest::ShippedLevel& level : PondleTest::shippedLevels())
            if (level.file == file)
                return level;
        return PondleTest::ShippedLevel();
    }

    constexpr int FRAMES = 60 * 120;

    class ShippedChallenges : public PondleTest::ShippedLevelFixture, public ::testing::WithParamInterface<Challenge>
    {
    };
}

TEST(ShippedChallengeRows, EachHasALevelOfItsOwn)
{
    const std::vector<Challenge> challenges = shippedChallenges();
    ASSERT_FALSE(challenges.empty());
    std::map<std::string, int> challengesOfLevel;
    for (const Challenge& challenge : challenges)
    {
        EXPECT_FALSE(levelOfFile(challenge.level).name.empty()) << challenge.id << ": " << challenge.level;
        EXPECT_EQ(1, ++challengesOfLevel[challenge.level]) << challenge.level << " holds a second challenge, "
                                                           << challenge.id;
    }
}

TEST_P(ShippedChallenges, AreOfferedOnAButtonOfTheirOwnHeldToEveryRequirementAndWonByTheirLevelsScript)
{
    const Challenge& challenge = GetParam();
    const PondleTest::ShippedLevel level = levelOfFile(challenge.level);
    ASSERT_FALSE(level.name.empty());
    const std::vector<PondleTest::ScriptedTouch> script = PondleTest::winningScript(level);
    ASSERT_FALSE(script.empty());

    {
        // Played as itself, the level offers its challenge on a button of its own look beside the hint button.
        PondleTest::loadBootContent();
        PondleTest::ScriptedLevelPlay play({}, 0);
        ASSERT_TRUE(play.start(level));
        for (int frame = 0; frame < 150; ++frame)
            play.frame();
        const auto* offer = dynamic_cast<const Kelvane::Widget_PushButton*>(
            play.screen().widget(Pondle::Screen_Game::W_CHALLENGE));
        const auto* hint = dynamic_cast<const Kelvane::Widget_PushButton*>(play.screen().widget(Pondle::Screen_Game::W_HINT));
        ASSERT_TRUE(offer && hint);
        EXPECT_TRUE(offer->isVisible());
        EXPECT_TRUE(hint->isVisible());
        EXPECT_NE(offer->mNormalTexture->getFileName(), hint->mNormalTexture->getFileName());
    }
    {
        PondleTest::ScriptedLevelPlay play({}, 0);
        ASSERT_TRUE(play.startChallenge(level, challenge.id));
        EXPECT_EQ(challenge.id, Pondle::GameSettings::currentLevelChallengeID);
        // The rules take again what the level took: each token they know counts once.
        Pondle::GameState* rules = play.screen().getWorld()->getGameState();
        ASSERT_NE(nullptr, rules);
        EXPECT_EQ(Pondle::LevelRequirements::tokens(challenge.requirements).size(),
                  static_cast<size_t>(rules->setAdditionalRequirements(challenge.requirements)))
            << "requirements the rules do not know in '" << challenge.requirements << "'";
        Pondle::GameSettings::currentLevelIsChallenge = false;
    }

    const PondleTest::LevelOutcome won = PondleTest::playChallenge(level, challenge.id, script, FRAMES);
    EXPECT_TRUE(won.won) << "the winning script of " << level.name << " ended at " << won.endFrame;

    if (challenge.requirements.find("touches:") == std::string::npos)
        return;
    // Two short taps from a sixth of a second after the script's second stroke ended, where its first stroke went
    // down (a place in the level that a finger is known to reach; a stroke's end may lie under the HUD): two, so
    // that the count passes the limit even where the first stroke came before the level took touches.
    std::vector<PondleTest::ScriptedTouch> stray = script;
    const auto isUp = [](const PondleTest::ScriptedTouch& touch) { return touch.phase == 'u'; };
    auto up = std::find_if(script.begin(), script.end(), isUp);
    ASSERT_NE(script.end(), up);
    up = std::find_if(up + 1, script.end(), isUp);
    ASSERT_NE(script.end(), up);
    for (int tap = 0; tap < 2; ++tap)
    {
        stray.push_back({up->frame + 10 + 10 * tap, 9, 'd', script.front().fraction});
        stray.push_back({up->frame + 12 + 10 * tap, 9, 'u', script.front().fraction});
    }
    std::stable_sort(stray.begin(), stray.end(), [](const PondleTest::ScriptedTouch& a, const PondleTest::ScriptedTouch& b) {
        return a.frame < b.frame;
    });
    const PondleTest::LevelOutcome lost = PondleTest::playChallenge(level, challenge.id, stray, FRAMES);
    EXPECT_FALSE(lost.won);
    EXPECT_GE(lost.endFrame, 0) << "the challenge never ended";
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedChallenges, ::testing::ValuesIn(shippedChallenges()),
                         [](const ::testing::TestParamInfo<Challenge>& info) {
                             return "challenge_" + std::to_string(info.param.id);
                         });
