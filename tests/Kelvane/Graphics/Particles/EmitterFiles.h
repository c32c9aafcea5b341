#pragma once

#include <string>

#include <Kelvane/IO/FileManager.h>
#include "TempDir.h"

namespace ParticleTest
{
    /// A content folder known to the file manager for the whole test program; files written through it are
    /// indexed at once and read as "/<relative>".
    inline const PondleTest::TempDir& content()
    {
        static PondleTest::TempDir dir;
        static bool registered = false;
        if (!registered)
        {
            registered = true;
            Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
            files->setPlatformTags({""}, {});
            files->mDefaultHandler->addBasePath(dir.path(), 50);
        }
        return dir;
    }

    /// Writes `bytes` to `relative` in the content folder and returns the path the file manager reads it by.
    inline std::string writeContent(const std::string& relative, const std::string& bytes)
    {
        content().write(relative, bytes);
        Kelvane::FileManager::getInstancePtr()->mFileMapper.discoverFilesOnDisk(content().path());
        return "/" + relative;
    }
}
