/*
 * Registers one content folder for the whole program, guarded by a static flag: first the base
 * path, then the files its manifest names.
 */
#include "ContentFolder.h"

#include <Kelvane/IO/FileManager.h>

namespace PondleTest
{
    void useContentFolder(const char* folder)
    {
        static bool registered = false;
        if (registered)
            return;
        Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        files->mDefaultHandler->addBasePath(folder, 50);
        files->mFileMapper.addFilesFromManifest(folder, "fileManifest.txt");
        registered = true;
    }
}
