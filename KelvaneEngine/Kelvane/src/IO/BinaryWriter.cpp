/*
 * Encodes values as little-endian bytes, either into storage that grows or into a fixed buffer
 * supplied by the caller. The write methods get their space from _reserve(), which advances the
 * offset and hides which kind of storage is in use. When a fixed buffer has too little room, that
 * piece is not written and a failure flag is set. patchU32() fills in a value written earlier,
 * such as a length known only later.
 */
#include <Kelvane/IO/BinaryWriter.h>

#include <cstring>

namespace Kelvane
{
    BasicBinaryWriter::BasicBinaryWriter() : mGrowing(true), mFixed(nullptr), mCapacity(0), mOffset(0), mFailed(false)
    {
    }

    BasicBinaryWriter::BasicBinaryWriter(char* buffer, size_t capacity)
        : mGrowing(false), mFixed(buffer), mCapacity(buffer ? capacity : 0), mOffset(0), mFailed(false)
    {
    }

    // The returned pointer is good until the next call, since growing can move the storage.
    char* BasicBinaryWriter::_reserve(size_t count)
    {
        if (mGrowing)
        {
            mOwned.resize(mOffset + count);
            char* out = mOwned.data() + mOffset;
            mOffset += count;
            return out;
        }
        // Comparing with the room left avoids overflow in mOffset + count.
        if (count > mCapacity - mOffset)
        {
            mFailed = true;
            return nullptr;
        }
        char* out = mFixed + mOffset;
        mOffset += count;
        return out;
    }

    void BasicBinaryWriter::writeU8(uint8_t value)
    {
        if (char* out = _reserve(1))
            out[0] = static_cast<char>(value);
    }

    void BasicBinaryWriter::writeS8(int8_t value)
    {
        writeU8(static_cast<uint8_t>(value));
    }

    void BasicBinaryWriter::writeU16(uint16_t value)
    {
        if (char* out = _reserve(2))
        {
            out[0] = static_cast<char>(value & 0xFF);
            out[1] = static_cast<char>((value >> 8) & 0xFF);
        }
    }

    void BasicBinaryWriter::writeU32(uint32_t value)
    {
        if (char* out = _reserve(4))
        {
            // The lowest byte goes first: 0x11223344 is stored as 44 33 22 11.
            for (int i = 0; i < 4; ++i)
                out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }

    void BasicBinaryWriter::writeS32(int32_t value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        writeU32(bits);
    }

    void BasicBinaryWriter::writeF32(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        writeU32(bits);
    }

    void BasicBinaryWriter::writeString(const std::string& text)
    {
        // The count includes the closing zero, as BasicBinaryReader::readString() accepts: "ab"
        // becomes 3, 0, 0, 0, 'a', 'b', 0.
        writeU32(static_cast<uint32_t>(text.size() + 1));
        writeBytes(text.c_str(), text.size() + 1);
    }

    void BasicBinaryWriter::writeBytes(const void* source, size_t count)
    {
        // An empty write succeeds without touching the source, which may then be null.
        if (count == 0)
            return;
        if (char* out = _reserve(count))
            std::memcpy(out, source, count);
    }

    void BasicBinaryWriter::patchU32(size_t offset, uint32_t value)
    {
        // All four bytes must already be written: with 8 bytes out, offset 4 is accepted and 5 is
        // refused. Testing offset > mOffset first keeps the subtraction from wrapping. The write
        // position does not move.
        if (offset > mOffset || mOffset - offset < 4)
        {
            mFailed = true;
            return;
        }
        char* base = mGrowing ? mOwned.data() : mFixed;
        for (int i = 0; i < 4; ++i)
            base[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}
