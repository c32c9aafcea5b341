/*
 * Builds a path in the level content folder and broadcasts a request to copy a file there. The two
 * steps are separate, so a caller passes the result of destination on to request itself.
 */
#include <Pondle/Screens/LevelFileCopy.h>

#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>

namespace Pondle
{
    std::string LevelFileCopy::destination(const std::vector<std::string>& folders, const std::string& fileName)
    {
        std::string path = "Content/Pondle/Levels/";
        // Skipped folders leave no gap: "a", "..", "b" with "x.dat" gives
        // "Content/Pondle/Levels/a/b/x.dat".
        for (const std::string& folder : folders)
            if (isPlainName(folder))
                path += folder + "/";
        return path + fileName;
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
