/*
 * Replaces a file in one step by filling a temporary file and renaming it over the destination.
 * The constructor opens the temporary file, write() appends to it, and commit() syncs, closes and
 * renames it. The descriptor and the temporary path record what is left to clean up, and the
 * destructor releases both through discard().
 */
#include "IO/AtomicFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <Kelvane/IO/FileHelper.h>

namespace Kelvane
{
    AtomicFileWriter::AtomicFileWriter(const std::string& destination)
        : mDestination(destination), mDescriptor(-1), mFailed(false)
    {
        // O_EXCL on a name of our own: never write through a file or link someone else put there.
        static unsigned sequence = 0;
        for (int attempt = 0; attempt < 16 && mDescriptor < 0; ++attempt)
        {
            char suffix[64];
            // For destination "a.dat" in process 42, the first name tried is "a.dat.tmp-42-0"; the
            // counter moves on with each attempt.
            std::snprintf(suffix, sizeof(suffix), ".tmp-%ld-%u", static_cast<long>(getpid()), sequence++);
            mTemporaryPath = destination + suffix;
            mDescriptor = ::open(mTemporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            // A name that is already taken is worth another try; other errors would just repeat.
            if (mDescriptor < 0 && errno != EEXIST)
                break;
        }
        // With no file created here, the path is emptied so that discard() cannot unlink a file
        // belonging to someone else.
        if (mDescriptor < 0)
            mTemporaryPath.clear();
    }

    AtomicFileWriter::~AtomicFileWriter()
    {
        discard();
    }

    bool AtomicFileWriter::write(const void* data, size_t size)
    {
        if (mDescriptor < 0 || mFailed)
            return false;
        const char* bytes = static_cast<const char*>(data);
        while (size > 0)
        {
            // write() may take fewer bytes than asked, so the loop advances by what was taken; an
            // interrupted call is simply repeated.
            const ssize_t written = ::write(mDescriptor, bytes, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
            {
                // Part of the data may already be in the file, so the flag makes later write() and
                // commit() calls refuse.
                mFailed = true;
                return false;
            }
            bytes += written;
            size -= static_cast<size_t>(written);
        }
        return true;
    }

    bool AtomicFileWriter::commit()
    {
        if (mDescriptor < 0 || mFailed)
            return false;
        // The data must be on disk before the name points at it, or a crash could leave an empty file.
        const bool synced = ::fsync(mDescriptor) == 0;
        // Closed even when the sync failed; clearing the descriptor afterwards keeps discard()
        // from closing it twice.
        const bool closed = ::close(mDescriptor) == 0;
        mDescriptor = -1;
        if (!synced || !closed || std::rename(mTemporaryPath.c_str(), mDestination.c_str()) != 0)
        {
            // The temporary path stays set here, so the destructor still removes the file.
            mFailed = true;
            return false;
        }
        // After the rename this name no longer exists, and an empty path tells discard() there is
        // nothing to remove.
        mTemporaryPath.clear();
        FileHelper::syncFolderOf(mDestination);
        return true;
    }

    void AtomicFileWriter::discard()
    {
        if (mDescriptor >= 0)
        {
            ::close(mDescriptor);
            mDescriptor = -1;
        }
        if (!mTemporaryPath.empty())
        {
            ::unlink(mTemporaryPath.c_str());
            mTemporaryPath.clear();
        }
    }
}
