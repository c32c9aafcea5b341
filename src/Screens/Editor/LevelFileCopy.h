#pragma once

#include <string>
#include <vector>

namespace Pondle
{
    /// Where the level editors keep what they write, and the request to the platform to copy such a file from the
    /// user store on into the content tree (message MID_RequestCopyFile), where the game reads it. Main thread.
    class LevelFileCopy
    {
    public:
        /// "Pondle/Levels/", each of `folders` with "/" after it (a name that would leave its folder is skipped),
        /// then `fileName`: the level file's place below a store's root.
        static std::string levelFile(const std::vector<std::string>& folders, const std::string& fileName);
        /// "Content/" followed by levelFile: where the copy request puts the file.
        static std::string destination(const std::vector<std::string>& folders, const std::string& fileName);
        /// The user store's path of levelFile; empty without a user store or when `fileName` is no plain name.
        static std::string storePath(const std::vector<std::string>& folders, const std::string& fileName);
        /// Broadcasts the copy request with "src" = `source` and "dest" = `destination`.
        static void request(const std::string& source, const std::string& destination);
        /// Whether `name` is a name of its own that stays in the folder it is put in.
        static bool isPlainName(const std::string& name);
    };
}
