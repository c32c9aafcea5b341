#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Kelvane
{
    /// Writes the engine's little-endian binary formats, the counterpart of BasicBinaryReader.
    ///
    /// Either grows a buffer of its own (tools and tests that make content files), or fills a fixed
    /// buffer that the caller owns; a write that does not fit a fixed buffer writes nothing and sets a
    /// sticky failed flag.
    class BasicBinaryWriter
    {
    public:
        /// A writer into a buffer of its own that grows as needed.
        BasicBinaryWriter();
        /// A writer into `capacity` bytes at `buffer`, owned by the caller.
        BasicBinaryWriter(char* buffer, size_t capacity);

        void writeU8(uint8_t value);
        void writeS8(int8_t value);
        void writeU16(uint16_t value);
        void writeU32(uint32_t value);
        void writeS32(int32_t value);
        void writeF32(float value);
        /// A u32 byte count (text length + 1) followed by the text and a terminating zero byte.
        void writeString(const std::string& text);
        /// `count` raw bytes.
        void writeBytes(const void* source, size_t count);
        /// Overwrites the u32 at `offset`, which must already have been written (sizes known only later).
        void patchU32(size_t offset, uint32_t value);

        /// Bytes written so far.
        size_t getOffset() const { return mOffset; }
        /// True once a write did not fit the fixed buffer (never for a growing writer).
        bool hasFailed() const { return mFailed; }
        /// The bytes written, for a growing writer; empty for a fixed one.
        const std::vector<char>& getBytes() const { return mOwned; }
        /// The bytes written as a string (handy for TempDir::write), for a growing writer.
        std::string toString() const { return std::string(mOwned.begin(), mOwned.end()); }

    private:
        // Where the next `count` bytes go, or null (failed flag set) when they do not fit.
        char* _reserve(size_t count);

        bool mGrowing;
        std::vector<char> mOwned;
        char* mFixed;
        size_t mCapacity;
        size_t mOffset;
        bool mFailed;
    };
}
