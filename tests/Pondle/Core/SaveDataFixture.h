#pragma once

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"

namespace PondleTest
{
    /// The folder of the save database's SQL scripts in the source tree.
    std::string saveSqlFolder();

    /// A save database open under the game's key: either the shipped one built from every script, or the schema
    /// alone with rows a test writes. The game's current-level state is back at its defaults for every test.
    class SaveDataFixture : public ::testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        /// Builds the shipped database from every script and opens it.
        void openShippedDatabase();
        /// Builds the schema alone, runs `rows` on it and opens it.
        void openSchemaWith(const std::string& rows);
        /// Runs `sql` on the open database; fails the test when it fails.
        void exec(const std::string& sql);
        /// The first column of the first row of `sql` as text, "<none>" without a row.
        std::string query(const std::string& sql);

        /// Makes `texts` the text table of the current language (English) for this test.
        void useTexts(const std::map<std::string, std::string>& texts);

        TempDir mDir;
        std::string mPath;
    };

    /// Puts every current-level member of GameSettings back at its default.
    void resetCurrentLevelState();
}
