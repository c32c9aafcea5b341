/*
 * Checks that the binary reader returns what the binary writer stored, and that both refuse to
 * cross the end of their buffer. A failed call sets a flag, leaves the offset where it was and
 * does not block later calls that fit. Callers can therefore run several reads and ask hasFailed
 * once afterwards. The tests write bytes with the writer or lay them out by hand, then compare
 * values, offsets and the flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <Kelvane/IO/BinaryReader.h>
#include <Kelvane/IO/BinaryWriter.h>

using Kelvane::BasicBinaryReader;
using Kelvane::BasicBinaryWriter;

TEST(BinaryReaderTest, ReadsWhatTheWriterWroteLittleEndian)
{
    BasicBinaryWriter writer;
    writer.writeU32(0xC081EC55u);
    writer.writeU16(0xBEEF);
    writer.writeU8(7);
    writer.writeS8(-3);
    writer.writeF32(-1.5f);
    writer.writeS32(-42);
    writer.writeString("walk/arm");
    ASSERT_FALSE(writer.hasFailed());

    const std::vector<char>& bytes = writer.getBytes();
    // The terms follow the writes above in order and add up to 29. The last two are the string's
    // 4-byte count and its 8 characters plus the zero.
    ASSERT_EQ(4u + 2 + 1 + 1 + 4 + 4 + 4 + 9, bytes.size());
    EXPECT_EQ(0x55, static_cast<unsigned char>(bytes[0]));
    EXPECT_EQ(0xC0, static_cast<unsigned char>(bytes[3]));
    // The count starts at 4 + 2 + 1 + 1 + 4 + 4 = 16, and its low byte comes first.
    EXPECT_EQ(9, bytes[16]); // string byte count includes the terminating zero
    EXPECT_EQ(0, bytes.back());

    BasicBinaryReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(0xC081EC55u, reader.readU32());
    EXPECT_EQ(0xBEEF, reader.readU16());
    EXPECT_EQ(7, reader.readU8());
    EXPECT_EQ(-3, reader.readS8());
    EXPECT_EQ(-1.5f, reader.readF32());
    EXPECT_EQ(-42, reader.readS32());
    EXPECT_EQ("walk/arm", reader.readString());
    EXPECT_TRUE(reader.isAtEnd());
    EXPECT_FALSE(reader.hasFailed());
}

TEST(BinaryReaderTest, ReadPastTheEndFailsWithoutMovingOrOverReading)
{
    // The buffer is an exact-size heap copy, so ASan catches any over-read.
    const char source[] = {1, 2, 3};
    std::vector<char> bytes(source, source + 3);
    BasicBinaryReader reader(bytes.data(), bytes.size());
    // The bytes 1 and 2 give 0x0201 because the low byte comes first.
    EXPECT_EQ(0x0201, reader.readU16());
    // One byte is left and four are needed, so the result is 0 and the offset stays at 2. A 0
    // alone does not show failure, since it is also a valid value.
    EXPECT_EQ(0u, reader.readU32());
    EXPECT_TRUE(reader.hasFailed());
    EXPECT_EQ(2u, reader.getOffset());
    // The flag is sticky, but reads that fit still work so a loader can finish its step and then check.
    EXPECT_EQ(3, reader.readU8());
    EXPECT_TRUE(reader.hasFailed());
}

TEST(BinaryReaderTest, EveryReadThatWouldTakeOneByteTooManyFailsAndOneThatFitsSucceeds)
{
    // Each read is tried at an offset where it needs exactly one byte more than the buffer holds, then where it
    // fits exactly. The buffers are exact-size heap copies, so ASan reports the single byte read too far.
    struct Case
    {
        const char* what;
        // For the string this is the 4-byte count plus 3 bytes of text, so 7.
        size_t width; // bytes the read takes
        std::function<void(BasicBinaryReader&)> read;
    };
    const Case cases[] = {
        {"u8", 1, [](BasicBinaryReader& r) { r.readU8(); }},
        {"s8", 1, [](BasicBinaryReader& r) { r.readS8(); }},
        {"u16", 2, [](BasicBinaryReader& r) { r.readU16(); }},
        {"u32", 4, [](BasicBinaryReader& r) { r.readU32(); }},
        {"s32", 4, [](BasicBinaryReader& r) { r.readS32(); }},
        {"f32", 4, [](BasicBinaryReader& r) { r.readF32(); }},
        {"8 bytes", 8, [](BasicBinaryReader& r) { char out[8]; r.readBytes(out, sizeof out); }},
        {"string of 3", 7, [](BasicBinaryReader& r) { r.readString(); }},
        {"skip 5", 5, [](BasicBinaryReader& r) { r.skip(5); }},
    };
    for (const Case& c : cases)
    {
        // For the string, size 6 lets the count be read but leaves only 2 of the 3 text bytes. The
        // offset must then return to 0, before the count, and not stop at 4.
        for (size_t size : {c.width - 1, c.width})
        {
            // A string's count says 3 bytes follow ("ab" and its zero); the rest is filler.
            std::vector<char> bytes(size, 'x');
            const char count[4] = {3, 0, 0, 0};
            // Only the string case has width 7, so the width picks it out. Another case of that
            // width would get the count bytes as well.
            if (c.width == 7)
                std::copy(count, count + std::min<size_t>(4, size), bytes.begin());
            // For size 0 this still gives a valid pointer, but not one byte may be read through
            // it.
            std::unique_ptr<char[]> exact(new char[size]);
            std::copy(bytes.begin(), bytes.end(), exact.get());
            BasicBinaryReader exactReader(exact.get(), size);
            c.read(exactReader);
            EXPECT_EQ(exactReader.hasFailed(), size < c.width) << c.what << " with " << size << " bytes";
            EXPECT_EQ(exactReader.getOffset(), size < c.width ? 0u : c.width) << c.what << " with " << size << " bytes";
        }
    }
}

TEST(BinaryReaderTest, StringWithAHugeCountFails)
{
    BasicBinaryWriter writer;
    // The count is far above the 3 bytes that follow, and read as a signed 32-bit number it would
    // be -16. It has to be compared as unsigned, or it would look small enough to fit.
    writer.writeU32(0xFFFFFFF0u);
    writer.writeBytes("abc", 3);
    std::vector<char> bytes = writer.getBytes();
    BasicBinaryReader reader(bytes.data(), bytes.size());
    EXPECT_EQ("", reader.readString());
    EXPECT_TRUE(reader.hasFailed());
    EXPECT_EQ(0u, reader.getOffset());
}

TEST(BinaryReaderTest, StringTextEndsAtTheFirstZero)
{
    BasicBinaryWriter writer;
    writer.writeU32(6);
    // Six bytes are taken as the count says, while the text stops after "ab". The offset follows
    // the count and not the text, so whatever came next in a file would still be read from the
    // right place.
    writer.writeBytes("ab\0cd\0", 6);
    std::vector<char> bytes = writer.getBytes();
    BasicBinaryReader reader(bytes.data(), bytes.size());
    EXPECT_EQ("ab", reader.readString());
    EXPECT_TRUE(reader.isAtEnd());
}

TEST(BinaryReaderTest, SkipAndSeekStayInsideTheBuffer)
{
    std::vector<char> bytes(10, 0);
    BasicBinaryReader reader(bytes.data(), bytes.size());
    EXPECT_TRUE(reader.skip(6));
    EXPECT_TRUE(reader.skip(-2));
    EXPECT_EQ(4u, reader.getOffset());
    // The moves go 0, 6, 4, 10. Standing exactly at the end is allowed and does not count as a
    // failure.
    EXPECT_TRUE(reader.skip(6));
    EXPECT_TRUE(reader.isAtEnd());
    EXPECT_FALSE(reader.hasFailed());

    EXPECT_FALSE(reader.skip(1));
    EXPECT_TRUE(reader.hasFailed());
    EXPECT_EQ(10u, reader.getOffset());

    BasicBinaryReader back(bytes.data(), bytes.size(), 3);
    // From offset 3 this would land at -1, so it is refused and the offset stays at 3.
    EXPECT_FALSE(back.skip(-4));
    EXPECT_EQ(3u, back.getOffset());
    EXPECT_FALSE(back.seek(11));
    // Offset 10 equals the size and is accepted even after two refusals, while 11 is one too far.
    EXPECT_TRUE(back.seek(10));

    BasicBinaryReader huge(bytes.data(), bytes.size());
    EXPECT_FALSE(huge.skip(0x7FFFFFFFFFFFFFFFll));
    EXPECT_EQ(0u, huge.getOffset());

    // A start offset beyond the end fails at construction, before any read.
    BasicBinaryReader late(bytes.data(), bytes.size(), 11);
    EXPECT_TRUE(late.hasFailed());
}

TEST(BinaryReaderTest, FixedWriterRefusesWhatDoesNotFit)
{
    char buffer[6] = {};
    BasicBinaryWriter writer(buffer, sizeof(buffer));
    writer.writeU32(0x04030201u);
    // Only 2 of the 6 bytes are left, so nothing is written and the offset stays at 4. The next
    // two-byte write still fits and fills bytes 4 and 5.
    writer.writeU32(5);
    EXPECT_TRUE(writer.hasFailed());
    EXPECT_EQ(4u, writer.getOffset());
    writer.writeU16(0x0605);
    EXPECT_EQ(6u, writer.getOffset());
    EXPECT_EQ(1, buffer[0]);
    EXPECT_EQ(6, buffer[5]);
    // Patching goes to a given offset, so it works although the buffer is full and the failure
    // flag is set. Byte 3 changes from 4 to 0x0A.
    writer.patchU32(0, 0x0A0A0A0Au);
    EXPECT_EQ(0x0A, buffer[3]);
}
