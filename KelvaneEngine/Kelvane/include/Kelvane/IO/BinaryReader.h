#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Kelvane
{
    /// Reads the engine's little-endian binary formats from a byte buffer it does not own.
    ///
    /// Content files are outside input: a read or a move past the end of the buffer does not stop the
    /// program. It reads nothing, leaves the offset where it was, returns zero (or an empty string) and
    /// sets a sticky failed flag. Loaders check hasFailed() and refuse the file with a log line naming it.
    class BasicBinaryReader
    {
    public:
        /// Reads `size` bytes at `buffer`, starting at `offset`; an offset past the end fails at once.
        BasicBinaryReader(const char* buffer, size_t size, size_t offset = 0);

        /// One unsigned byte.
        uint8_t readU8();
        /// One signed byte.
        int8_t readS8();
        /// A little-endian unsigned 16-bit number.
        uint16_t readU16();
        /// A little-endian unsigned 32-bit number.
        uint32_t readU32();
        /// A little-endian signed 32-bit number.
        int32_t readS32();
        /// A little-endian IEEE single.
        float readF32();
        /// A u32 byte count n and n bytes holding the text and its terminating zero; the text ends at the
        /// first zero byte (or after n bytes when none is there).
        std::string readString();
        /// Copies `count` raw bytes into `destination` (a fixed-size record); false (nothing copied) past the end.
        bool readBytes(void* destination, size_t count);

        /// Moves the offset by `delta` bytes, forwards or backwards; false (no move) outside 0..size.
        bool skip(long long delta);
        /// Moves the offset to `offset`; false (no move) past the end.
        bool seek(size_t offset);

        /// Marks the read as failed for a content error the caller found (a bad type code, a bad count).
        void fail() { mFailed = true; }

        /// Bytes consumed from the start of the buffer.
        size_t getOffset() const { return mOffset; }
        /// Size of the whole buffer in bytes.
        size_t getSize() const { return mSize; }
        /// Bytes left after the offset.
        size_t getRemaining() const { return mSize - mOffset; }
        /// True when the offset stands exactly at the end.
        bool isAtEnd() const { return mOffset == mSize; }
        /// True once any read or move went past the buffer; stays true.
        bool hasFailed() const { return mFailed; }

    private:
        // Sets the failed flag and returns false when fewer than `count` bytes remain.
        bool _canRead(size_t count);

        const char* mBuffer;
        size_t mSize;
        size_t mOffset;
        bool mFailed;
    };
}
