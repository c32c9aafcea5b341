#pragma once

#include <string>

namespace PondleTest
{
    /// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
    class TempDir
    {
    public:
        TempDir();
        ~TempDir();
        TempDir(const TempDir&) = delete;
        TempDir& operator=(const TempDir&) = delete;

        /// The folder's absolute path, without a trailing slash.
        const std::string& path() const { return mPath; }

        /// Absolute path of `relative` inside the folder.
        std::string file(const std::string& relative) const { return mPath + "/" + relative; }

        /// Writes `bytes` to `relative`, creating its parent folders; returns the absolute path.
        std::string write(const std::string& relative, const std::string& bytes) const;

    private:
        std::string mPath;
    };
}
