/*
 * Resolves game paths against an ordered list of folders, the content tree first and then the
 * packs by path, so the content tree's file wins when several folders hold the same one.
 */
#include "LevelContent.h"

#include <algorithm>
#include <filesystem>

#include <ContentFolder.h>

namespace PondleTest
{
    std::vector<std::string> levelContentRoots()
    {
        std::vector<std::string> roots = {PONDLE_CONTENT_DIR};
        std::vector<std::string> packs;
        std::error_code error;
        // With the error code, a missing stage folder yields no entries instead of throwing.
        for (const auto& entry : std::filesystem::directory_iterator(std::string(PONDLE_PACKS_DIR) + "/stage", error))
            packs.push_back(entry.path().string());
        // Directory order is unspecified; sorting keeps the first match the same everywhere.
        std::sort(packs.begin(), packs.end());
        roots.insert(roots.end(), packs.begin(), packs.end());
        return roots;
    }

    std::string levelContentFile(const std::string& gamePath)
    {
        for (const std::string& root : levelContentRoots())
            if (std::filesystem::exists(root + gamePath))
                return root + gamePath;
        return PONDLE_CONTENT_DIR + gamePath;
    }

    void useLevelContent()
    {
        for (const std::string& root : levelContentRoots())
            registerContentFolder(root);
    }
}
