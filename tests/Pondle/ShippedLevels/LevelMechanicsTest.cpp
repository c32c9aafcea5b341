// What the shipped levels teach, read from the content itself: every mechanic the game has is needed by at least
// three levels, each level names only mechanics the game has, and in the order a player meets a storyline's levels
// every level brings at most two mechanics new to that storyline (each with those that cannot come without it).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LevelContent.h"
#include "LevelPlay.h"

namespace
{
    /// The mechanics file: each mechanic with those taught with it.
    std::map<std::string, std::set<std::string>> mechanics()
    {
        std::map<std::string, std::set<std::string>> table;
        std::ifstream file(std::string(PONDLE_CONTENT_DIR) + "/Pondle/Data/LevelMechanics.txt");
        std::string line;
        while (std::getline(file, line))
        {
            std::istringstream words(line);
            std::string name, with;
            if (!(words >> name))
                continue;
            std::set<std::string>& companions = table[name];
            while (words >> with)
                companions.insert(with);
        }
        return table;
    }

    /// The "Mechanics" level property of a level file.
    std::vector<std::string> mechanicsOf(const PondleTest::ShippedLevel& level)
    {
        std::ifstream file(PondleTest::levelContentFile(level.file + ".xml"));
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::string key = "name=\"Mechanics\" value=\"";
        const size_t start = text.find(key);
        std::vector<std::string> names;
        if (start == std::string::npos)
            return names;
        std::istringstream list(text.substr(start + key.size(), text.find('"', start + key.size()) - start - key.size()));
        std::string name;
        while (std::getline(list, name, ','))
            names.push_back(name);
        return names;
    }

    /// The levels of each storyline in the order a player meets them: its level packs, then its bonus and secret
    /// levels, which the packs and the challenges open; the hidden levels with the main storyline, whose rules
    /// they are played by.
    std::map<int, std::vector<PondleTest::ShippedLevel>> byStorylineInPlayOrder()
    {
        std::vector<PondleTest::ShippedLevel> levels = PondleTest::shippedLevels();
        std::stable_partition(levels.begin(), levels.end(),
                              [](const PondleTest::ShippedLevel& level) { return level.inLevelPack; });
        std::map<int, std::vector<PondleTest::ShippedLevel>> storylines;
        for (const PondleTest::ShippedLevel& level : levels)
            storylines[PondleTest::storylineOf(level)].push_back(level);
        return storylines;
    }

    /// How many things `fresh` teaches: the fewest of its mechanics that, with those taught with them, are all of it.
    size_t newThings(const std::set<std::string>& fresh, const std::map<std::string, std::set<std::string>>& table)
    {
        const auto covers = [&](const std::string& mechanic, const std::string& other) {
            const auto found = table.find(mechanic);
            return other == mechanic || (found != table.end() && found->second.count(other));
        };
        const auto coveredBy = [&](const std::vector<std::string>& leaders) {
            return std::all_of(fresh.begin(), fresh.end(), [&](const std::string& other) {
                return std::any_of(leaders.begin(), leaders.end(),
                                   [&](const std::string& leader) { return covers(leader, other); });
            });
        };
        if (fresh.empty())
            return 0;
        for (const std::string& a : fresh)
            if (coveredBy({a}))
                return 1;
        for (const std::string& a : fresh)
            for (const std::string& b : fresh)
                if (a < b && coveredBy({a, b}))
                    return 2;
        return 3; // or more: enough to fail
    }
}

TEST(ShippedLevelMechanics, EveryMechanicIsNeededByThreeLevels)
{
    const auto table = mechanics();
    ASSERT_FALSE(table.empty()) << "no mechanics file";
    std::map<std::string, int> levelsOf;
    for (const PondleTest::ShippedLevel& level : PondleTest::shippedLevels())
    {
        SCOPED_TRACE(level.name);
        const std::vector<std::string> used = mechanicsOf(level);
        EXPECT_FALSE(used.empty()) << "the level names no mechanics";
        for (const std::string& mechanic : used)
        {
            EXPECT_EQ(table.count(mechanic), 1u) << mechanic << " is no mechanic of the game";
            ++levelsOf[mechanic];
        }
    }
    for (const auto& mechanic : table)
        EXPECT_GE(levelsOf[mechanic.first], 3) << mechanic.first << " is needed by too few levels";
}

// A storyline can be a player's first: its first level teaches the basics, which all come with water, and every
// level after it at most two things its storyline has not shown yet.
TEST(ShippedLevelMechanics, EachStorylineTeachesAtMostTwoNewThingsALevel)
{
    const auto table = mechanics();
    ASSERT_FALSE(table.empty()) << "no mechanics file";
    for (const auto& storyline : byStorylineInPlayOrder())
    {
        std::set<std::string> seen;
        for (const PondleTest::ShippedLevel& level : storyline.second)
        {
            std::set<std::string> fresh;
            for (const std::string& mechanic : mechanicsOf(level))
                if (!seen.count(mechanic))
                    fresh.insert(mechanic);
            std::string listed;
            for (const std::string& mechanic : fresh)
                listed += " " + mechanic;
            EXPECT_LE(newThings(fresh, table), 2u)
                << level.name << " brings more than two things new to storyline " << storyline.first << ":" << listed;
            seen.insert(fresh.begin(), fresh.end());
        }
    }
}
