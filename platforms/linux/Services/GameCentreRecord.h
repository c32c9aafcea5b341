#pragma once

#include <map>
#include <string>

#include <Pondle/Platform/Services/GameCentreService.h>

namespace Pondle
{
    /// The game-centre service of this platform: the local player's sign-in and the achievements reported for
    /// them, kept as a JSON file {"achievements": {identifier: percent}} that survives restarts. Main thread only.
    class GameCentreRecord : public GameCentreService
    {
    public:
        /// The alias of the local player on this machine.
        static const char* const LOCAL_PLAYER_ALIAS;

        /// Reads the record at `path` when there is one; a file that is unreadable, too large or not a record is
        /// logged and the record starts empty (it is replaced at the next report). An empty path keeps the
        /// record in memory only.
        explicit GameCentreRecord(const std::string& path);

        /// The record is always there.
        bool isAvailable() const override { return true; }
        /// Signs the local player in.
        void authenticateLocalPlayer() override;
        /// Signs the local player out (as when the player leaves the service).
        void signOut();
        /// Whether the local player is signed in.
        bool isPlayerAuthenticated() const override { return mAuthenticated; }
        /// LOCAL_PLAYER_ALIAS once signed in, else empty.
        std::string playerAlias() const override;
        /// Stores `percent` (0 to 100) for `identifier` and writes the record; a lower percent than the one
        /// stored keeps the stored one. False, with nothing stored, before the player is signed in or for a
        /// percent that is not a number in range; false too when the file could not be written.
        bool reportAchievement(const std::string& identifier, float percent) override;
        /// The stored percent of `identifier`, -1 when none was reported.
        float getPercent(const std::string& identifier) const;
        /// Every stored achievement and its percent.
        const std::map<std::string, float>& getAchievements() const override { return mAchievements; }
        /// Every stored percent becomes 0 and the record is written; false before sign-in or when it could not
        /// be written.
        bool resetAchievements() override;

    private:
        void _load();
        bool _save() const;

        std::string mPath;
        bool mAuthenticated = false;
        std::map<std::string, float> mAchievements;
    };
}
