/*
 * Copies the file manager's default handler and index by value, then assigns them back into the
 * same objects, so pointers to those objects stay good.
 */
#include "FileManagerState.h"

namespace PondleTest
{
    FileManagerState::FileManagerState()
        : mDefaultHandler(*Kelvane::FileManager::getInstancePtr()->mDefaultHandler),
          mIndex(Kelvane::FileManager::getInstancePtr()->mFileMapper)
    {
    }

    FileManagerState::~FileManagerState()
    {
        Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        *files->mDefaultHandler = mDefaultHandler;
        files->mFileMapper = mIndex;
    }
}
