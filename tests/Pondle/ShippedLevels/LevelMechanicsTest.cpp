// What the shipped levels teach, read from the content itself: every mechanic the game has is needed by at least
// three levels, each level names only mechanics the game has, and in the order a player meets the levels every
// level brings at most one new mechanic (with those that cannot come without it).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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
        std::ifstream file(std::string(PONDLE_CONTENT_DIR) + level.file + ".xml");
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

    /// The levels in the order a player meets them: the level packs storyline by storyline, then the bonus and
    /// secret levels, which the packs and the challenges open.
    std::vector<PondleTest::ShippedLevel> inPlayOrder()
    {
        std::vector<PondleTest::ShippedLevel> levels = PondleTest::shippedLevels();
        std::stable_partition(levels.begin(), levels.end(),
                              [](const PondleTest::ShippedLevel& level) { return level.inLevelPack; });
        return levels;
    }
}

TEST(ShippedLevelMechanics, EveryMechanicIsNeededByThreeLevelsAndTaughtOneAtATime)
{
    const auto table = mechanics();
    ASSERT_FALSE(table.empty()) << "no mechanics file";
    std::map<std::string, std::vector<std::string>> levelsOf;
    std::set<std::string> seen;
    for (const PondleTest::ShippedLevel& level : inPlayOrder())
    {
        SCOPED_TRACE(level.name);
        const std::vector<std::string> used = mechanicsOf(level);
        EXPECT_FALSE(used.empty()) << "the level names no mechanics";
        std::set<std::string> fresh;
        for (const std::string& mechanic : used)
        {
            EXPECT_EQ(table.count(mechanic), 1u) << mechanic << " is no mechanic of the game";
            levelsOf[mechanic].push_back(level.name);
            if (!seen.count(mechanic))
                fresh.insert(mechanic);
        }
        // The first level of all teaches the basics, which all come with water.
        const bool oneNewThing = fresh.empty() || std::any_of(fresh.begin(), fresh.end(), [&](const std::string& m) {
            const auto found = table.find(m);
            return found != table.end() && std::all_of(fresh.begin(), fresh.end(), [&](const std::string& other) {
                       return other == m || found->second.count(other);
                   });
        });
        std::string listed;
        for (const std::string& mechanic : fresh)
            listed += " " + mechanic;
        EXPECT_TRUE(oneNewThing) << "brings more than one new thing:" << listed;
        seen.insert(fresh.begin(), fresh.end());
    }
    for (const auto& mechanic : table)
        EXPECT_GE(levelsOf[mechanic.first].size(), 3u) << mechanic.first << " is needed by too few levels";
}
