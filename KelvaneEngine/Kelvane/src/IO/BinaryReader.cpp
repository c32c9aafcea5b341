/*
 * Decodes little-endian values from a caller's memory buffer without copying it, so the buffer
 * must outlive the reader. A read checks the remaining bytes first and then moves the shared
 * offset past what it took. The offset never exceeds the size, which keeps the subtraction in
 * those checks from wrapping. A failed request sets a flag that later successful reads leave set,
 * so a caller can do a run of reads and check once.
 */
#include <Kelvane/IO/BinaryReader.h>

#include <cstring>

namespace Kelvane
{
    // A null buffer counts as size 0. An offset equal to the size is accepted as the end; a larger
    // one sets the failure flag and leaves the reader at 0.
    BasicBinaryReader::BasicBinaryReader(const char* buffer, size_t size, size_t offset)
        : mBuffer(buffer), mSize(buffer ? size : 0), mOffset(0), mFailed(false)
    {
        if (offset > mSize)
            mFailed = true;
        else
            mOffset = offset;
    }

    // Does not look at an earlier failure, so a smaller read that still fits goes ahead after a
    // larger one was refused.
    bool BasicBinaryReader::_canRead(size_t count)
    {
        // Compared against what remains, so a huge count cannot wrap around.
        if (count > mSize - mOffset)
        {
            mFailed = true;
            return false;
        }
        return true;
    }

    uint8_t BasicBinaryReader::readU8()
    {
        if (!_canRead(1))
            return 0;
        return static_cast<uint8_t>(mBuffer[mOffset++]);
    }

    int8_t BasicBinaryReader::readS8()
    {
        return static_cast<int8_t>(readU8());
    }

    uint16_t BasicBinaryReader::readU16()
    {
        if (!_canRead(2))
            return 0;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(mBuffer + mOffset);
        mOffset += 2;
        // Going through unsigned char avoids sign extension: bytes 0x34 0x12 give 0x1234 on any
        // host.
        return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    }

    uint32_t BasicBinaryReader::readU32()
    {
        if (!_canRead(4))
            return 0;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(mBuffer + mOffset);
        mOffset += 4;
        return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
               (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    }

    int32_t BasicBinaryReader::readS32()
    {
        uint32_t bits = readU32();
        int32_t value;
        // Copying the bits keeps the exact pattern, so FF FF FF FF reads as -1.
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    float BasicBinaryReader::readF32()
    {
        uint32_t bits = readU32();
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    // Reads a 32-bit byte count and then that many bytes, ending the text at the first zero among
    // them. Count 3 with 'a', 'b', 0 returns "ab" and moves 7 bytes on.
    std::string BasicBinaryReader::readString()
    {
        size_t start = mOffset;
        uint32_t count = readU32();
        if (mFailed || !_canRead(count))
        {
            // Goes back to before the count, so a refused string consumes nothing. This also
            // happens when the failure flag was set by an earlier read.
            mOffset = start;
            return std::string();
        }
        const char* text = mBuffer + mOffset;
        const void* zero = std::memchr(text, 0, count);
        size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : count;
        // Moves by the full count rather than the text length, so bytes after the zero are passed
        // over too.
        mOffset += count;
        return std::string(text, length);
    }

    bool BasicBinaryReader::readBytes(void* destination, size_t count)
    {
        if (!_canRead(count))
            return false;
        if (count > 0)
            std::memcpy(destination, mBuffer + mOffset, count);
        mOffset += count;
        return true;
    }

    bool BasicBinaryReader::skip(long long delta)
    {
        if (delta < 0)
        {
            // Negating in unsigned arithmetic works even for the smallest long long, whose
            // positive value would not fit; -3 gives 3.
            unsigned long long back = 0ull - static_cast<unsigned long long>(delta);
            if (back > mOffset)
            {
                mFailed = true;
                return false;
            }
            mOffset -= static_cast<size_t>(back);
            return true;
        }
        unsigned long long forward = static_cast<unsigned long long>(delta);
        if (forward > mSize - mOffset)
        {
            mFailed = true;
            return false;
        }
        mOffset += static_cast<size_t>(forward);
        return true;
    }

    bool BasicBinaryReader::seek(size_t offset)
    {
        if (offset > mSize)
        {
            mFailed = true;
            return false;
        }
        mOffset = offset;
        return true;
    }
}
