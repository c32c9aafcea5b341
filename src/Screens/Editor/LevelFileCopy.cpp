/*
 * Builds a level file's path below a common folder, puts the content root or the user store's root
 * in front of it, and broadcasts a request to copy a file between two paths the caller supplies.
 * Both full paths come from the same helper, so a file keeps its relative place in either tree.
 */
#include <Pondle/Screens/Editor/LevelFileCopy.h>

#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>

namespace Pondle
{
    std::string LevelFileCopy::levelFile(const std::vector<std::string>& folders, const std::string& fileName)
    {
        std::string path = "Pondle/Levels/";
        // A skipped folder shortens the path and does not make it fail: {"a", "..", "b"} with
        // "x.xml" gives "Pondle/Levels/a/b/x.xml".
        for (const std::string& folder : folders)
            if (isPlainName(folder))
                path += folder + "/";
        return path + fileName;
    }

    std::string LevelFileCopy::destination(const std::vector<std::string>& folders, const std::string& fileName)
    {
        return "Content/" + levelFile(folders, fileName);
    }

    std::string LevelFileCopy::storePath(const std::vector<std::string>& folders, const std::string& fileName)
    {
        if (GameSettings::UserStoreBasePath.empty() || !isPlainName(fileName))
            return std::string();
        return GameSettings::UserStoreBasePath + "/" + levelFile(folders, fileName);
    }

    void LevelFileCopy::request(const std::string& source, const std::string& destination)
    {
        Kelvane::Message copy(Kelvane::MC_Game, MID_RequestCopyFile);
        copy.mProperties.setValueForKey("src", Kelvane::Property(source));
        copy.mProperties.setValueForKey("dest", Kelvane::Property(destination));
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(copy);
    }

    bool LevelFileCopy::isPlainName(const std::string& name)
    {
        return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
    }
}
