/*
 * Puts generated files on disk under one root and keeps the list of game paths that becomes the
 * manifest. Both write and adopt feed that list, so writeManifest has to run after the last of
 * them. A failure in any of the three sets a flag that nothing here clears, and main turns it into
 * the exit code.
 */
#include "ContentTree.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

#include <filesystem>

#include <Kelvane/Core/Logger.h>

namespace PondleContent
{
    ContentTree::ContentTree(std::string root) : mRoot(std::move(root))
    {
        std::error_code error;
        std::filesystem::create_directories(mRoot, error);
    }

    std::string ContentTree::fullPath(const std::string& gamePath) const
    {
        return mRoot + (gamePath.empty() || gamePath[0] != '/' ? "/" : "") + gamePath;
    }

    bool ContentTree::write(const std::string& gamePath, const std::string& bytes)
    {
        // Game paths are ours, but a typo such as "../" must not write outside the tree.
        if (gamePath.size() < 2 || gamePath[0] != '/' || gamePath.find("..") != std::string::npos)
        {
            Kelvane::Logger::printf("ContentGen", Kelvane::Logger::ERROR, "refused the path '%s'\n", gamePath.c_str());
            mFailed = true;
            return false;
        }
        const std::filesystem::path path(fullPath(gamePath));
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test flushes the buffer, so an error that only shows at the flush,
        // such as a full disk, is still caught.
        out.close();
        if (!out)
        {
            Kelvane::Logger::printf("ContentGen", Kelvane::Logger::ERROR, "could not write %s\n", path.c_str());
            mFailed = true;
            return false;
        }
        // A path written twice replaces the file but keeps its single entry and first position.
        if (std::find(mPaths.begin(), mPaths.end(), gamePath) == mPaths.end())
            mPaths.push_back(gamePath);
        return true;
    }

    bool ContentTree::adopt(const std::string& gamePath)
    {
        std::error_code error;
        if (!std::filesystem::is_regular_file(fullPath(gamePath), error))
        {
            mFailed = true;
            return false;
        }
        if (std::find(mPaths.begin(), mPaths.end(), gamePath) == mPaths.end())
            mPaths.push_back(gamePath);
        return true;
    }

    bool ContentTree::writeManifest()
    {
        const std::set<std::string> sorted(mPaths.begin(), mPaths.end());
        std::string text;
        // Dropping the leading slash makes the entry relative to the root: "/Pondle/Data/x.xml" is
        // listed as "Pondle/Data/x.xml".
        for (const std::string& path : sorted)
            text += path.substr(1) + "\n";
        std::ofstream out(mRoot + "/fileManifest.txt", std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out)
            mFailed = true;
        return static_cast<bool>(out);
    }
} // namespace PondleContent
