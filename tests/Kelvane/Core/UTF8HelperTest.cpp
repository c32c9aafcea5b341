/*
 * Checks UTF-8 decoding from the single lead byte up to the repair of whole strings.
 * getNumCodeBytes gives a length, decimalForUTF8Bytes joins the payload bits without checking
 * them, and decodeSequence adds the checks: it returns the bytes consumed, or 0 for a malformed or
 * cut-off sequence. wellFormed is tested on the same kinds of broken input and has to put a
 * replacement character where no sequence starts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <Kelvane/Core/UTF8Helper.h>

using Kelvane::UTF8Helper;

TEST(UTF8HelperTest, LeadByteLengths)
{
    struct Case
    {
        unsigned int byte;
        int count;
    };
    // The length comes from the high bits alone: continuation bytes (0x80 to 0xBF) and 0xF8
    // upwards give 0. 0xF7 still gives 4 although no valid character starts with it, so a non-zero
    // count does not mean the sequence is valid.
    const Case cases[] = {{0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC3, 2}, {0xDF, 2},
                          {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 0}, {0xFF, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(UTF8Helper::getNumCodeBytes(c.byte), c.count) << std::hex << c.byte;
    // A sign-extended char reads as its byte.
    EXPECT_EQ(UTF8Helper::getNumCodeBytes(static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(0xC3)))), 2);
}

TEST(UTF8HelperTest, DecimalForBytes)
{
    const unsigned char e_acute[] = {0xC3, 0xA9};
    // The lead byte gives its low five bits and the next byte its low six: 0x03 << 6 is 192, plus
    // 0x29 (41) makes 233.
    EXPECT_EQ(UTF8Helper::decimalForUTF8Bytes(e_acute, 2), 233);
    const unsigned char euro[] = {0xE2, 0x82, 0xAC};
    EXPECT_EQ(UTF8Helper::decimalForUTF8Bytes(euro, 3), 0x20AC);
    const unsigned char emoji[] = {0xF0, 0x9F, 0x92, 0xA7};
    EXPECT_EQ(UTF8Helper::decimalForUTF8Bytes(emoji, 4), 0x1F4A7);
    const unsigned char ascii[] = {'A'};
    EXPECT_EQ(UTF8Helper::decimalForUTF8Bytes(ascii, 1), 65);
    EXPECT_EQ(UTF8Helper::decimalForUTF8Bytes(ascii, 0), 0);
    // The array holds one byte, so a count outside 1 to 4 has to be answered with 0 before the
    // bytes are read.
    EXPECT_EQ(UTF8Helper::decimalForUTF8Bytes(ascii, 5), 0);
    // No validation here: a broken continuation byte still yields a number.
    const unsigned char broken[] = {0xC3, 0x41};
    // Only the low six bits of 0x41 are used, which leaves 0x01, so the result is 193.
    EXPECT_EQ(UTF8Helper::decimalForUTF8Bytes(broken, 2), (0x03 << 6) | 0x01);
}

TEST(UTF8HelperTest, DecodeSequenceAcceptsWellFormedText)
{
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x92\xA7";
    const int expected[] = {'A', 0xE9, 0x20AC, 0x1F4A7};
    // The position advances by the returned length, here 1 + 2 + 3 + 4 = 10 bytes. A caller
    // looping like this must stop on 0, or it would stay at the same place forever.
    std::size_t pos = 0;
    for (int cp : expected)
    {
        int decoded = -1;
        const int n = UTF8Helper::decodeSequence(text, pos, decoded);
        ASSERT_GT(n, 0);
        EXPECT_EQ(decoded, cp);
        pos += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(pos, text.size());
    int untouched = -7;
    // At the end of the text the result is 0, the same as for malformed input, and the output
    // keeps its old value.
    EXPECT_EQ(UTF8Helper::decodeSequence(text, pos, untouched), 0);
    EXPECT_EQ(untouched, -7);
}

TEST(UTF8HelperTest, DecodeSequenceRejectsMalformedWithoutOverRead)
{
    struct Case
    {
        std::string bytes;
        const char* why;
    };
    // Overlong forms spell a character in more bytes than it needs: 0xC0 0xAF carries the bits of
    // 0x2F, the slash. Accepting them would let a character slip past code that searches for its
    // normal byte.
    const Case cases[] = {
        {"\x80", "lone continuation byte"},
        {"\xBF\x41", "continuation byte before ASCII"},
        {"\xC3", "truncated two-byte sequence"},
        {"\xE2\x82", "truncated three-byte sequence"},
        {"\xF0\x9F\x92", "truncated four-byte sequence"},
        {"\xC3\x41", "bad continuation byte"},
        {"\xE2\x28\xA1", "bad second byte"},
        {"\xC0\xAF", "overlong slash"},
        {"\xE0\x80\xAF", "overlong three-byte"},
        {"\xF0\x80\x80\xAF", "overlong four-byte"},
        {"\xED\xA0\x80", "UTF-16 surrogate"},
        {"\xED\xAF\xBF", "last high surrogate"},
        {"\xED\xB0\x80", "first low surrogate"},
        {"\xED\xBF\xBF", "last low surrogate"},
        {"\xF0\x8F\xBF\xBF", "overlong four-byte U+FFFF"},
        {"\xF0\x80\x80\x80", "overlong four-byte NUL"},
        {"\xF4\x90\x80\x80", "above U+10FFFF"},
        {"\xF8\x88\x80\x80\x80", "five-byte lead"},
        {"\xFF", "invalid byte"},
    };
    for (const Case& c : cases)
    {
        // Copy into a buffer of exactly the sequence's size so ASan catches any read past it.
        std::unique_ptr<unsigned char[]> exact(new unsigned char[c.bytes.size()]);
        std::memcpy(exact.get(), c.bytes.data(), c.bytes.size());
        int cp = -1;
        EXPECT_EQ(UTF8Helper::decodeSequence(exact.get(), c.bytes.size(), cp), 0) << c.why;
        // The output is written on success only, so a caller's default survives a failed decode.
        EXPECT_EQ(cp, -1) << c.why;
    }
    int cp = -1;
    // A null pointer is refused even when the given size is not zero.
    EXPECT_EQ(UTF8Helper::decodeSequence(nullptr, 4, cp), 0);
    const unsigned char two[] = {0xC3, 0xA9};
    EXPECT_EQ(UTF8Helper::decodeSequence(two, 1, cp), 0); // the caller says only one byte is there
    EXPECT_EQ(UTF8Helper::decodeSequence(two, 2, cp), 2);
    EXPECT_EQ(cp, 0xE9);
    // The explicit length is needed because a plain "\x00" literal would make an empty string. A
    // zero byte is an ordinary one-byte character here, so the code point 0 is told from failure
    // by the returned 1.
    EXPECT_EQ(UTF8Helper::decodeSequence(std::string("\x00", 1), 0, cp), 1);
    EXPECT_EQ(cp, 0);
}

TEST(UTF8HelperTest, BoundaryCodePointsDecode)
{
    struct Case
    {
        std::string bytes;
        int cp;
    };
    // The first and last code points around each change of length, and the neighbours of the
    // surrogate gap: 0xD7FF and 0xE000 decode, while what lies between them is rejected above.
    const Case cases[] = {{"\x7F", 0x7F},         {"\xC2\x80", 0x80},         {"\xDF\xBF", 0x7FF},
                          {"\xE0\xA0\x80", 0x800}, {"\xED\x9F\xBF", 0xD7FF},   {"\xEE\x80\x80", 0xE000},
                          {"\xEF\xBF\xBF", 0xFFFF}, {"\xF0\x90\x80\x80", 0x10000}, {"\xF4\x8F\xBF\xBF", 0x10FFFF}};
    for (const Case& c : cases)
    {
        int cp = -1;
        // The size of the sample doubles as the expected length, so each entry must hold exactly
        // one sequence.
        EXPECT_EQ(UTF8Helper::decodeSequence(c.bytes, 0, cp), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(cp, c.cp);
    }
}

TEST(UTF8HelperTest, WellFormedReplacesEveryByteThatStartsNoSequence)
{
    struct Case
    {
        std::string text;
        std::string mended;
    };
    // U+FFFD, the Unicode replacement character, in UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
    // The replacement goes byte by byte, not once per broken sequence: 0xE0 0x80 0x80 becomes
    // three of them. The "b" after \x80 is a separate literal because a hex escape would otherwise
    // swallow it as another digit.
    const Case cases[] = {
        {"plain \xC3\xA9 \xF0\x9F\x92\xA7", "plain \xC3\xA9 \xF0\x9F\x92\xA7"},
        {"a\xC0\x80" "b", "a" + replacement + replacement + "b"}, // an overlong U+0000
        {"\xE0\x80\x80", replacement + replacement + replacement},
        {"\xED\xA0\x80", replacement + replacement + replacement}, // a surrogate
        {"end\xC3", "end" + replacement},                          // cut short
        {"\x80\xFF", replacement + replacement},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UTF8Helper::wellFormed(c.text), c.mended) << c.text;
}
