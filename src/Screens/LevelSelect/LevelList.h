#pragma once

#include <string>
#include <vector>

namespace Pondle
{
    /// One LevelInfo row of a pack as the level selects read it.
    struct LevelListRow
    {
        std::string name;           ///< LevelInfo.Name: the level's text key
        std::string file;           ///< LevelInfo.Filename: the name the level is started under
        int stars = 0;
        bool storedUnlocked = false;
        std::string collectible;    ///< LevelInfo.CollectibleFound; empty for none
        int type = 0;               ///< 2 for a calendar level
        long long start = 0;        ///< StartDate in local seconds; 0 when NULL
        long long end = 0;          ///< EndDate in local seconds; 0 when NULL
        int bestScore = 0;
    };

    /// What a level button shows for its row.
    enum class LevelRowState
    {
        Plain,   ///< not a calendar level: playable as stored
        Gift,    ///< calendar level before its start: a wrapped gift
        Opening, ///< calendar level seen for the first time on or after its start: unlocked in this visit
        Open,    ///< calendar level unlocked and not expired
        Expired  ///< calendar level unlocked whose end has passed: locked again
    };

    /// What one level button stands for.
    struct LevelButtonInfo
    {
        std::string levelFile;
        bool unlocked = false;
    };

    /// The save-database side of the level selects: a pack's rows in button order, the state of each row at a
    /// given clock, the unlocks the selects write, and the checked path of a pack's own layout. Every pack and
    /// level name reaches SQLite as a bound parameter. Static; main thread only.
    class LevelList
    {
    public:
        static constexpr int CALENDAR_LEVEL_TYPE = 2;
        /// Level buttons are 300 + row; the layouts have twenty of them.
        static constexpr int FIRST_BUTTON_ID = 300;
        static constexpr int MAX_BUTTONS = 20;

        /// The pack's rows ordered by ID, then IsBonus; at most MAX_BUTTONS (further rows have no button).
        static std::vector<LevelListRow> readRows(const std::string& packName);
        /// The state of `row` when the clock reads `now` (local seconds).
        static LevelRowState stateOf(const LevelListRow& row, long long now);
        /// Whether a row in `state` can be played.
        static bool isPlayable(LevelRowState state, const LevelListRow& row);
        /// Marks the calendar level `name` of `packName` unlocked; false when the write failed.
        static bool unlockLevel(const std::string& name, const std::string& packName);
        /// Marks the pack's first level (lowest ID) unlocked; false when the pack has none or the write failed.
        static bool unlockFirstLevel(const std::string& packName);
        /// The layout a pack names in `column` of LevelPackInfo, as "/Pondle/Data/" + the stored name;
        /// `fallback` when the pack has no row, names nothing or names a path with "..".
        static std::string packLayoutPath(const std::string& column, const std::string& packName,
                                          const std::string& fallback);
        /// "/Pondle/Data/" + `stored`, or `fallback` for an empty name or one that could leave the folder.
        static std::string checkedLayoutPath(const std::string& stored, const std::string& fallback);
        /// The text shown for a tap on the locked level `name` of the pack: the localised "DO_NOT_OPEN" format
        /// filled with its start date (UTC) for a calendar level; empty for any other level.
        static std::string lockedLevelText(const std::string& name, const std::string& packName);
        /// Asks the platform for the level files of the content folder (the select of no pack).
        static void requestLevelFiles();

    private:
        LevelList() = delete;
    };
}
