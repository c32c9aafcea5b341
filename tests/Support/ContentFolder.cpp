#include "ContentFolder.h"

#include <set>

#include <Kelvane/IO/FileManager.h>

namespace PondleTest
{
    void registerContentFolder(const std::string& root)
    {
        static std::set<std::string> registered;
        if (!registered.insert(root).second)
            return;
        Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        files->mDefaultHandler->addBasePath(root, 50);
        files->mFileMapper.addFilesFromManifest(root, "fileManifest.txt");
    }
}
