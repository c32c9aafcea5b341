/*
 * Reads the folder name from the environment on each call and passes it to FolderCloudStore::open,
 * whose null on failure goes straight to the caller.
 */
#include <Pondle/Core/CloudKeyValueStore.h>

#include <cstdlib>

#include <Pondle/Core/FolderCloudStore.h>

namespace Pondle
{
    const char* const CloudKeyValueStore::kFolderVariable = "PONDLE_CLOUD_FOLDER";

    std::unique_ptr<CloudKeyValueStore> CloudKeyValueStore::createFromEnvironment()
    {
        const char* folder = std::getenv(kFolderVariable);
        if (folder == nullptr || folder[0] == '\0')
            return nullptr;
        return FolderCloudStore::open(folder);
    }
}
