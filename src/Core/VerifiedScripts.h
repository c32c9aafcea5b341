#pragma once

#include <string>

namespace Pondle
{
    /// The record of the downloaded update scripts that ran cleanly on the save database when their pack was
    /// installed: each script's full path with the SHA-256 digest its file had then. A script may be applied
    /// again later (a game reset) only while its file still has that digest; a file dropped into a download
    /// folder by other means, or changed since, is never run. The record is one text file in the user's store
    /// (GameSettings::UserStoreBasePath), outside every download folder, so no archive can write it. Main thread
    /// only.
    class VerifiedScripts
    {
    public:
        /// The record's file; empty while the game has no user store (then nothing counts as verified).
        static std::string recordPath();

        /// Notes that the script at `scriptPath` (a full path) has just run cleanly, with its file's digest now;
        /// false when the file cannot be read or the record cannot be written.
        static bool record(const std::string& scriptPath);

        /// Whether the file at `scriptPath` still has the digest noted when it ran.
        static bool isVerified(const std::string& scriptPath);

        /// Runs the script at `scriptPath` on database `key` again when it is verified, statement by statement
        /// (a failing statement is skipped) and under the guard installs use: no ATTACH, extensions or
        /// transaction control. True when it ran; an unverified script is refused with a WARN line.
        static bool rerun(int key, const std::string& scriptPath);

    private:
        VerifiedScripts() = delete;
    };
}
