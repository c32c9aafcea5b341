#pragma once

#include <cstddef>
#include <string>

namespace Kelvane
{
    /// Writes a file under a temporary name in the destination's own folder and renames it into place on
    /// commit, so a failed copy or extraction never leaves a half-written file under the real name.
    class AtomicFileWriter
    {
    public:
        /// Creates the temporary file beside `destination`; isOpen() tells whether that worked.
        explicit AtomicFileWriter(const std::string& destination);
        /// Removes the temporary file unless commit() succeeded.
        ~AtomicFileWriter();
        AtomicFileWriter(const AtomicFileWriter&) = delete;
        AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

        bool isOpen() const { return mDescriptor >= 0; }
        /// Appends `size` bytes; false when fewer were written (the writer is then spoilt).
        bool write(const void* data, size_t size);
        /// Flushes, closes and renames the file over the destination; false on any failure (nothing renamed).
        bool commit();

    private:
        void discard();

        std::string mDestination;
        std::string mTemporaryPath;
        int mDescriptor;
        bool mFailed;
    };
}
