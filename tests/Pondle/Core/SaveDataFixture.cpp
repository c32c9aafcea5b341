/*
 * Gives each test a save database of its own in a temporary folder and puts the game's global
 * state back around it. SetUp only chooses the path and resets the state; the test or a derived
 * fixture then calls openShippedDatabase or openSchemaWith, after which exec and query work on the
 * open database. TearDown closes it and clears what useTexts may have set.
 */
#include "SaveDataFixture.h"

#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Text/TextManager.h>

#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/SaveDatabaseBuilder.h>

namespace PondleTest
{
    // The folder comes from a macro that the build must define.
    std::string saveSqlFolder()
    {
        return PONDLE_SAVE_SQL_DIR;
    }

    // These members are static and keep their values from test to test, so a new piece of
    // current-level state needs its line here too.
    void resetCurrentLevelState()
    {
        using Pondle::GameSettings;
        GameSettings::currentLevelName.clear();
        GameSettings::currentLevelPackName.clear();
        GameSettings::currentLevelPackIndex = -1;
        GameSettings::currentLevelIndex = 0;
        GameSettings::currentStoryline = PondleConstants::ST_Pondle;
        GameSettings::currentLevelPackFacebookName.clear();
        GameSettings::currentLevelIsBonus = false;
        GameSettings::currentLevelIsSecret = false;
        GameSettings::currentLevelIsChallenge = false;
        GameSettings::currentLevelIsLOTW = false;
        GameSettings::currentLevelChallengeID = -1;
        GameSettings::currentIAPPackIndex = 0;
        GameSettings::currentIAPName.clear();
        GameSettings::mLevelAfterPreoff.clear();
        GameSettings::mAtPreoff = false;
        GameSettings::mLOTWMorvaneFileName.clear();
        GameSettings::promotionSuffix.clear();
        // Taken by reference; a copy would leave the array as it was.
        for (bool& feature : GameSettings::enabledFeatures)
            feature = false;
        GameSettings::setNavigation(nullptr);
    }

    void SaveDataFixture::SetUp()
    {
        mPath = mDir.file("brisko.db");
        resetCurrentLevelState();
    }

    void SaveDataFixture::TearDown()
    {
        // Closed while mDir still exists, since members are destroyed only after TearDown.
        Kelvane::DatabaseManager::closeDatabase(PondleConstants::SaveDatabaseKey);
        resetCurrentLevelState();
        Kelvane::TextManager::mDictionary.clear();
        Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
    }

    void SaveDataFixture::openShippedDatabase()
    {
        ASSERT_TRUE(Pondle::SaveDatabaseBuilder::buildFromFolder(saveSqlFolder(), mPath));
        ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(mPath, PondleConstants::SaveDatabaseKey));
    }

    // The schema must stand first in the list, because the rows are inserted into its tables. They
    // go through a file since the builder takes script paths.
    void SaveDataFixture::openSchemaWith(const std::string& rows)
    {
        const std::string rowsScript = mDir.write("rows.sql", rows);
        ASSERT_TRUE(Pondle::SaveDatabaseBuilder::build({saveSqlFolder() + "/00_schema.sql", rowsScript}, mPath));
        ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(mPath, PondleConstants::SaveDatabaseKey));
    }

    void SaveDataFixture::useTexts(const std::map<std::string, std::string>& texts)
    {
        Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
        // Replaces the whole English table, so texts from an earlier call do not remain.
        Kelvane::TextManager::mDictionary[Kelvane::ENGLISH_NTSC] = texts;
    }

    void SaveDataFixture::exec(const std::string& sql)
    {
        ASSERT_TRUE(Kelvane::DatabaseManager::queryDatabase(PondleConstants::SaveDatabaseKey, sql)) << sql;
    }

    std::string SaveDataFixture::query(const std::string& sql)
    {
        Kelvane::DatabaseIterator row(PondleConstants::SaveDatabaseKey, sql);
        return row.next() ? row.getStringAtIndex(0) : "<none>";
    }
}
