#pragma once

// The file manager's base folders and index put back after a test that adds folders of its own: an index entry
// outlives the temporary folder it names, and a later test asking for the same name below a folder of the same or
// a lower priority would be answered from the old, deleted entry.

#include <Kelvane/IO/FileManager.h>

namespace PondleTest
{
    /// Takes a copy of the default handler's base folders and of the index on construction and puts both back on
    /// destruction.
    class FileManagerState
    {
    public:
        FileManagerState();
        ~FileManagerState();
        FileManagerState(const FileManagerState&) = delete;
        FileManagerState& operator=(const FileManagerState&) = delete;

    private:
        Kelvane::FileManager::FH_StandardFileSystem mDefaultHandler;
        Kelvane::FileManager::FileMapper mIndex;
    };
}
