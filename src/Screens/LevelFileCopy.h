#pragma once

#include <string>
#include <vector>

namespace Pondle
{
    /// The request to the platform to copy a file the level editors wrote into the user store on into the content
    /// tree (message MID_RequestCopyFile); the platform decides what it does with it. Main thread.
    class LevelFileCopy
    {
    public:
        /// "Content/Pondle/Levels/", each of `folders` with "/" after it (a name that would leave its folder is
        /// skipped), then `fileName`.
        static std::string destination(const std::vector<std::string>& folders, const std::string& fileName);
        /// Broadcasts the copy request with "src" = `source` and "dest" = `destination`.
        static void request(const std::string& source, const std::string& destination);
        /// Whether `name` is a name of its own that stays in the folder it is put in.
        static bool isPlainName(const std::string& name);
    };
}
