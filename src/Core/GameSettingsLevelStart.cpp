/*
 * Starts levels and finds the one that comes next in the pack. goPlayPack and goPlayRewardLevel
 * choose a level file and hand it to goPlayLevel, which loads the level's data into the shared
 * current-level fields, decides between chapter select, pack intro and play, and then opens the
 * gameplay screen. goPlayInspiredByLevel fills those fields itself and skips these decisions. The
 * next-level methods work from the current pack name and level index, so a level start must have
 * set them first.
 */
#include <Pondle/Core/GameSettings.h>

#include <cstdlib>
#include <ctime>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/DateTime.h>
#include <Kelvane/Utilities/Message.h>

#include <Pondle/Core/LevelNavigation.h>
#include <Pondle/Core/SaveKeys.h>

namespace Pondle
{
    using namespace PondleConstants;
    using Kelvane::DatabaseIterator;
    using Kelvane::DatabaseValue;
    using Kelvane::Property;
    using Kelvane::PropertyList;

    namespace
    {
        const char* kLevelInfo = "LevelInfo";
        // isSecretPack lists this name too, which is why goPlayLevel starts reward levels whatever
        // their lock.
        const char* kRewardPack = "LP_BURSTLY_REWARD";
        const unsigned kGameScreenID = 518;
        const int kLevelStartedMessageID = 1104;

        enum LevelType
        {
            LT_Ordinary = 0,
            LT_NeedsAvailable = 1,
            // Progression does not open this type whatever Available says, though a stored
            // Unlocked flag still counts in nextLevelUnlockable.
            LT_Dated = 2
        };

        std::string col(LevelInfoColumn column) { return LevelInfoColumns[column]; }

        /// The level after the current one, as the stored rows of the current pack give it.
        struct NextLevel
        {
            bool exists = false;    ///< the current level index is within the pack's rows
            std::string name;       ///< empty after the last level
            std::string file;
            int type = LT_Ordinary;
            bool available = true;
            bool unlocked = false;

            /// Progression may open it: never a dated level, nor one that needs Available without it.
            bool openable() const { return type != LT_Dated && (type != LT_NeedsAvailable || available); }
        };

        // Where no row has the wanted index, the defaults of NextLevel stand.
        NextLevel nextLevelOfCurrentPack()
        {
            // Stored order, as the pack was written; level indices count in ID order and the two agree for packs
            // stored in ID order.
            DatabaseIterator rows(SaveDatabaseKey,
                                  col(LI_Name) + ", " + col(LI_Filename) + ", " + col(LI_Type) + ", " +
                                      col(LI_Available) + ", " + col(LI_Unlocked),
                                  kLevelInfo, col(LI_PackName) + " = ?",
                                  {DatabaseValue(GameSettings::currentLevelPackName)});
            NextLevel next;
            int count = 0;
            const int wanted = GameSettings::currentLevelIndex + 1;
            while (rows.next())
            {
                // There is no break after a match, because count must reach the size of the whole
                // pack for the test below the loop.
                if (count == wanted)
                {
                    next.name = rows.getStringAtIndex(0);
                    next.file = rows.getStringAtIndex(1);
                    next.type = rows.getIntAtIndex(2);
                    next.available = rows.getBoolAtIndex(3);
                    next.unlocked = rows.getBoolAtIndex(4);
                }
                ++count;
            }
            // With 10 rows and current index 9 no row matches 10, yet 9 < 10 makes this true. It
            // says that the current level lies in the pack, not that another one follows.
            next.exists = GameSettings::currentLevelIndex < count;
            return next;
        }

        // Level files are named without their extension, so "/Pondle/Levels/A" is handed on as
        // "/Pondle/Levels/A.png".
        PropertyList gameProperties(const std::string& levelFile)
        {
            PropertyList properties;
            properties.setValueForKey("Level", Property(levelFile + ".png"));
            properties.setValueForKey("CameraSize", Property(Kelvane::Vector2(64.0f, 96.0f)));
            properties.setValueForKey("CameraPos", Property(Kelvane::Vector2(0.0f, 0.0f)));
            return properties;
        }

        /// A new run of wins starts whenever the level is of another pack than the level entered last.
        void updateSpeedRun()
        {
            // The stored index is only read here, not updated. -1, the default, starts a new run;
            // 2 stored and 2 current lets the run go on; 2 stored and 3 current restarts the clock
            // and empties the record of completed levels.
            const int previousPack = SaveKeys::getEventValue(PDE_SpeedDemon_PreviousLevelPack, -1);
            if (previousPack != -1 && previousPack == GameSettings::currentLevelPackIndex)
                return;
            SaveKeys::setEventString(PDE_SpeedDemon_TimeStamp,
                                     Kelvane::StringHelper::longToStr(static_cast<long>(std::time(nullptr))));
            SaveKeys::setEventString(PDE_SpeedDemon_LevelsCompleted, std::string());
        }
    }

    void GameSettings::goPlayPack(const std::string& packName, int packIndex, bool& showedLevelSelect)
    {
        // The name has to be set before setIAPNameForPack, which derives the content pack from it.
        currentLevelPackName = packName;
        currentLevelPackIndex = packIndex;
        setIAPNameForPack();
        showedLevelSelect = true;

        if (packIndex != -1)
        {
            DatabaseIterator first(SaveDatabaseKey, col(LI_Filename), kLevelInfo, col(LI_PackName) + " = ?",
                                   {DatabaseValue(packName)});
            // A pack without rows falls through to level select, with showedLevelSelect still
            // true.
            if (first.next())
            {
                goPlayLevel(first.getStringAtIndex(0), true, -1, true, false);
                showedLevelSelect = false;
                return;
            }
        }
        if (mNavigation != nullptr)
            mNavigation->goLevelSelect(PropertyList());
    }

    // The steps run in a fixed order: path, database lookup, lock, intro, start. A return at the
    // lock or the intro leaves the current-level fields describing the requested level although it
    // is not being played.
    void GameSettings::goPlayLevel(const std::string& levelFile, bool ignoreLock, int challengeID, bool allowPackIntro,
                                   bool performanceTest)
    {
        // Tested before a field is written, so a refused path leaves the current level as it was.
        if (!isContentLevelPath(levelFile))
            return;

        int storyline = 0;
        // This value stands when LevelInfo has no row for the file; otherwise the lookup replaces
        // it.
        bool unlocked = true;
        packAndLevelInfoFromLevelFilename(levelFile, currentLevelPackName, currentLevelPackIndex,
                                          currentLevelPackFacebookName, currentLevelName, currentLevelIndex, storyline,
                                          currentLevelIsBonus, currentLevelIsSecret, unlocked);
        currentStoryline = storyline;
        currentLevelChallengeID = challengeID;

        // Has to follow the lookup, which may have given the pack a position. Index -1 makes the
        // analytics name "Secret" unless the level is a bonus one.
        if (currentLevelIsSecret)
        {
            currentLevelPackIndex = -1;
            unlocked = true;
            ignoreLock = true;
        }
        if (currentLevelIsLOTW)
            unlocked = true;
        else if (!unlocked && !ignoreLock)
        {
            if (mNavigation != nullptr)
                mNavigation->goChapterSelect(false, PropertyList());
            return;
        }

        // Only the first level of a pack, index 0, brings up the intro. Returning here leaves the
        // speed run and the analytics event to the real start.
        if (currentLevelIndex == 0 && allowPackIntro)
        {
            if (mNavigation != nullptr)
                mNavigation->goPreoff(currentLevelPackIndex, levelFile);
            mAtPreoff = true;
            mLevelAfterPreoff = levelFile;
            return;
        }

        // Reads currentLevelPackIndex, so it must come after the change for secret packs.
        updateSpeedRun();

        PropertyList event;
        event.setValueForKey("context", Property(levelPackNameForAnalytics(currentIAPPackIndex, currentLevelPackIndex,
                                                                           currentStoryline, currentLevelIsBonus)));
        event.setValueForKey("action", Property("game_start"));
        event.setValueForKey("level", Property(currentLevelIndex + 1));
        if (mNavigation != nullptr)
            mNavigation->sendAnalyticsEvent("game_action", event);

        PropertyList properties = gameProperties(levelFile);
        // The result is dropped on purpose of the side effect: with ID -1 the challenge is looked
        // up by level file and stored in currentLevelChallengeID, which the next test reads.
        getChallengeAvailability(-1, levelFile);
        if (currentLevelChallengeID >= 1 && currentLevelIsChallenge)
            properties.setValueForKey("LevelRequirements", Property(getChallengeRequirements(-1, levelFile)));

        if (performanceTest)
            properties.setValueForKey("PerformanceTest", Property(true));
        if (mNavigation != nullptr)
            mNavigation->goGame(properties);
        // Asks the screen manager, not mNavigation, so the swap also happens when no navigation is
        // set. A performance test leaves it out.
        if (!performanceTest && Kelvane::ScreenManager::getScreenWithName(kGameScreenID) != nullptr)
        {
            // A level started from inside a level replaces the running gameplay screen.
            Kelvane::ScreenManager::popScreen(false);
            Kelvane::ScreenManager::pushScreen(kGameScreenID, properties);
        }
    }

    // The query has SQLite turn both dates into Unix seconds. A level is listed once its start has
    // passed and until its end has: at time 1000 a window of 900 to 1100 is in, while 900 to 950
    // and 1050 to 1100 are out.
    std::vector<std::string> GameSettings::getRewardLevelList()
    {
        DatabaseIterator rows(SaveDatabaseKey,
                              col(LI_Filename) + ", strftime('%s', " + col(LI_StartDate) + "), strftime('%s', " +
                                  col(LI_EndDate) + ")",
                              kLevelInfo, col(LI_PackName) + " = ?", {DatabaseValue(kRewardPack)});
        std::vector<std::string> files;
        while (rows.next())
        {
            const long start = static_cast<long>(rows.getLongAtIndex(1));
            const long end = static_cast<long>(rows.getLongAtIndex(2));
            if (Kelvane::DateTime::hasDatePassedUnixTime(start) && !Kelvane::DateTime::hasDatePassedUnixTime(end))
                files.push_back(rows.getStringAtIndex(0));
        }
        return files;
    }

    void GameSettings::goPlayRewardLevel()
    {
        const std::vector<std::string> files = getRewardLevelList();
        // An empty list must stop here, or the remainder below would divide by zero.
        if (files.empty())
            return;
        // With three files a random 7 gives 7 % 3 = 1, the second file.
        goPlayLevel(files[static_cast<size_t>(std::rand()) % files.size()], false, -1, false, false);
    }

    // Sets the fields by hand rather than from LevelInfo and goes straight to the gameplay screen,
    // with no lock test, intro or analytics event. Level index -1 makes levelShorthand return an
    // empty label and levelStarted send 0.
    void GameSettings::goPlayInspiredByLevel(const std::string& packName, const std::string& levelName,
                                             const std::string& levelFile, const int& storyline)
    {
        if (!isContentLevelPath(levelFile))
            return;
        currentLevelPackName = packName;
        mLOTWMorvaneFileName = levelFile;
        currentLevelIsLOTW = true;
        currentLevelChallengeID = -1;
        currentLevelIsBonus = false;
        currentLevelIsSecret = false;
        currentLevelIndex = -1;
        currentLevelName = levelName;
        currentStoryline = storyline;
        if (mNavigation != nullptr)
            mNavigation->goGame(gameProperties(levelFile));
    }

    // The rows are counted only when the flag for the downloaded assets is set.
    bool GameSettings::isInspiredByContentAvailable()
    {
        return SaveKeys::getEventValue(PDE_LOTWBaseAssetsDownloaded, 0) != 0 &&
               Kelvane::DatabaseManager::numResults(SaveDatabaseKey, InspiredByLevelInfoFieldMap.at(IBL_ID),
                                                    "InspiredByLevelInfo", std::string()) > 0;
    }

    // LevelID counts from 1, so index 0 is sent as 1. LevelPackID carries the pack's album name,
    // so receivers must read it as text.
    void GameSettings::levelStarted()
    {
        Kelvane::Message message(Kelvane::MC_Game, kLevelStartedMessageID);
        message.setValueForKey("LevelID", Property(currentLevelIndex + 1));
        message.setValueForKey("LevelPackID", Property(currentLevelPackFacebookName));
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
    }

    // levelFile keeps its value when the next level may not be opened, and becomes empty after the
    // last level of the pack, so the two results mean different things.
    void GameSettings::getNextLevelPath(std::string& levelFile)
    {
        if (currentLevelIsBonus)
            return;
        const NextLevel next = nextLevelOfCurrentPack();
        if (!next.exists || !next.openable())
            return;
        // An empty path is let through, because isContentLevelPath would refuse it and the caller
        // would not learn that the pack has ended.
        if (!next.file.empty() && !isContentLevelPath(next.file))
            return;
        levelFile = next.file;
    }

    // Bonus and challenge play open no further level.
    bool GameSettings::unlockNextLevel()
    {
        if (currentLevelIsBonus || currentLevelIsChallenge)
            return false;
        const NextLevel next = nextLevelOfCurrentPack();
        if (!next.exists || !next.openable())
            return false;
        // The row is picked by pack and level name, so a name used twice within a pack would
        // unlock both levels.
        Kelvane::DatabaseManager::updateEntry(SaveDatabaseKey, kLevelInfo, col(LI_Unlocked) + " = 1",
                                              col(LI_PackName) + " = ? AND " + col(LI_Name) + " = ?",
                                              {DatabaseValue(currentLevelPackName), DatabaseValue(next.name)});
        return true;
    }

    // Changes nothing and, unlike unlockNextLevel, does not turn challenges down. A dated level
    // that is already unlocked counts here, although openable refuses it.
    bool GameSettings::nextLevelUnlockable()
    {
        if (currentLevelIsBonus)
            return false;
        const NextLevel next = nextLevelOfCurrentPack();
        return next.exists && (next.unlocked || next.openable());
    }

    // Compares the number of rows with the zero-based index plus 1: ten rows and index 9 give
    // true.
    bool GameSettings::onLastLevelInPack()
    {
        if (currentLevelPackName.empty())
            return false;
        return Kelvane::DatabaseManager::numResults(SaveDatabaseKey, col(LI_ID), kLevelInfo, col(LI_PackName) + " = ?",
                                                    {DatabaseValue(currentLevelPackName)}) == currentLevelIndex + 1;
    }
}
