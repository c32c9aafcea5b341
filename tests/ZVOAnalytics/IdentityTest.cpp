/*
 * Checks three groups of helpers against known answers: the Base64 and URL text codings, the
 * DataChangeHelper ciphers, and the DeviceIdentity lookups. The cipher tests turn hexadecimal text
 * into bytes with hexBytes, encrypt, and compare the result with published AES vectors through
 * hexText or by decrypting it again. The pseudonymiser key is state held by DataChangeHelper
 * between calls, so the test that uses it clears the key before its first check and again at its
 * end. The other tests pass in all they need and can run in any order.
 */
#include <ZVOAnalytics/DataChangeHelper.h>

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZVOAnalytics/Base64Coding.h>
#include <ZVOAnalytics/DeviceIdentity.h>
#include <ZVOAnalytics/URLEncoding.h>

using ZVO::DataChangeHelper;

namespace
{
    using Bytes = std::vector<unsigned char>;

    // Reads two digits at a time, so "0a1" gives the single byte 0x0a and the odd last digit is
    // dropped. std::stoul throws when a pair does not start with a hexadecimal number, which fails
    // the test that passed it.
    Bytes hexBytes(const std::string& hex)
    {
        Bytes bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        return bytes;
    }

    std::string hexText(const Bytes& bytes)
    {
        static const char* digits = "0123456789abcdef";
        std::string text;
        for (unsigned char b : bytes)
        {
            text += digits[b >> 4];
            text += digits[b & 15];
        }
        return text;
    }

    TEST(Base64Coding, EncodesWithPaddingAndDecodesForgivingWhiteSpaceButNotStrangers)
    {
        EXPECT_EQ(ZVO::base64Encoding({}), "");
        EXPECT_EQ(ZVO::base64Encoding({'f'}), "Zg==");
        EXPECT_EQ(ZVO::base64Encoding({'f', 'o'}), "Zm8=");
        EXPECT_EQ(ZVO::base64Encoding({'f', 'o', 'o'}), "Zm9v");

        // Padding is optional on input, so "Zg" decodes like "Zg==", and an equals sign between
        // letters is skipped: "Z=m=8" reads as "Zm8", which is "fo". A lone "Z" is refused because
        // it carries six bits, fewer than one byte. A character outside the alphabet fails the
        // whole text instead of being skipped.
        const struct
        {
            const char* text;
            bool valid;
            std::string bytes;
        } cases[] = {{"", true, ""},           {"Zg==", true, "f"},         {"Zg", true, "f"},
                     {"Zm9v\nYmFy", true, "foobar"}, {"Z", false, ""},     {"Zm9v!", false, ""},
                     {"Zm\xC3\xA9v", false, ""},     {"Z=m=8", true, "fo"}};
        for (const auto& c : cases)
        {
            const auto decoded = ZVO::dataWithBase64EncodedString(c.text);
            ASSERT_EQ(decoded.has_value(), c.valid) << c.text;
            if (decoded)
            {
                EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.bytes) << c.text;
            }
        }
    }

    TEST(URLEncoding, EachEncodingKeepsItsOwnSetAndQueriesSplitIntoPairs)
    {
        EXPECT_EQ(ZVO::encodedURLParameterString("a b+c/d"), "a%20b%2Bc%2Fd");
        EXPECT_EQ(ZVO::encodedURLParameterString("-_.~!*'();:@&=+$,/?%"), "-_.~%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25");
        EXPECT_EQ(ZVO::encodedURLString("me@host,x=1&y"), "me@host,x%3D1%26y");
        EXPECT_EQ(ZVO::encodedURLString("!~*'();$ /:?+%\xC3\xA9"), "!~*'();$%20%2F%3A%3F%2B%25%C3%A9");

        // Both & and ; separate pairs. "c=2=3" has two equals signs and "noequals" has none, so
        // both are left out, and the later a=4 replaces a=1.
        const auto pairs = ZVO::queryDictionaryUsingEncoding("a=1&b=x%20y;c=2=3&noequals&a=4");
        EXPECT_EQ(pairs, (std::map<std::string, std::string>{{"a", "4"}, {"b", "x y"}}));
    }

    TEST(DataChangeHelper, CBCMatchesTheStandardVectorAndRoundTrips)
    {
        // AES-256-CBC, first block of the standard test vector; padding adds a second block.
        const Bytes key = hexBytes("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
        const Bytes iv = hexBytes("000102030405060708090a0b0c0d0e0f");
        const Bytes plain = hexBytes("6bc1bee22e409f96e93d7e117393172a");
        const auto changed = DataChangeHelper::changeData(plain, key, &iv);
        ASSERT_TRUE(changed);
        ASSERT_EQ(changed->size(), 32u);
        EXPECT_EQ(hexText(Bytes(changed->begin(), changed->begin() + 16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
        EXPECT_EQ(DataChangeHelper::revertData(*changed, key, &iv), plain);

        const auto text = DataChangeHelper::changeBase64String("secret text", "short key");
        ASSERT_TRUE(text);
        EXPECT_EQ(DataChangeHelper::revertBase64String(*text, "short key"), std::string("secret text"));
        EXPECT_FALSE(DataChangeHelper::revertBase64String(*text, "other key")) << "the padding does not check out";
    }

    TEST(DataChangeHelper, ThePseudonymiserIsAES128OfZeroPaddedBytesUnderTheConfiguredKey)
    {
        // A key left by an earlier test would make the next check fail, so the test starts from
        // none.
        DataChangeHelper::clearPseudonymiserKey();
        EXPECT_FALSE(DataChangeHelper::ZVOChange(std::string("x"))) << "no key, no pseudonym";

        // The standard AES-128 vector's key 00..0f, with filler at the four masked positions 0, 5, 10 and 19.
        std::array<unsigned char, 20> table{};
        const std::uint32_t mask = (1u << 0) | (1u << 5) | (1u << 10) | (1u << 19);
        // next moves on only at unmarked positions, so the sixteen key bytes stay in order around
        // the filler: position 1 gets 00, position 4 gets 03, position 5 is filler and position 6
        // gets 04.
        for (int i = 0, next = 0; i < 20; ++i)
            table[static_cast<std::size_t>(i)] = (mask & (1u << i)) ? 0xEE : static_cast<unsigned char>(next++);
        // Twenty bytes less four marked ones leave the sixteen that AES-128 needs. A fifth mark
        // would leave fifteen, so the key is refused.
        EXPECT_FALSE(DataChangeHelper::setPseudonymiserKey(table, mask | (1u << 3))) << "five marked positions";
        ASSERT_TRUE(DataChangeHelper::setPseudonymiserKey(table, mask));

        const Bytes plain = hexBytes("00112233445566778899aabbccddeeff");
        // Sixteen bytes fill one block exactly and zero padding adds nothing, so the answer is 32
        // digits and not 64.
        EXPECT_EQ(DataChangeHelper::ZVOChange(std::string(plain.begin(), plain.end())),
                  std::string("69c4e0d86a7b0430d8cdb78070b4c55a"));
        EXPECT_EQ(DataChangeHelper::ZVOChange(std::string()), std::string());
        EXPECT_FALSE(DataChangeHelper::ZVOChange(std::nullopt));
        const auto uuid = DataChangeHelper::ZVOChange(std::string("123e4567-e89b-12d3-a456-426614174000"));
        ASSERT_TRUE(uuid);
        // The 36 characters are padded to 48 bytes, three blocks, and each byte becomes two
        // digits: 96. The 17 characters of the colon-separated address below need 32 bytes and so
        // give 64.
        EXPECT_EQ(uuid->size(), 96u);
        EXPECT_EQ(DataChangeHelper::ZVOChange(std::string("123e4567-e89b-12d3-a456-426614174000")), uuid);
        EXPECT_EQ(DataChangeHelper::ZVOChange(std::string("AA:BB:CC:DD:EE:FF"))->size(), 64u);
        DataChangeHelper::clearPseudonymiserKey();
    }

    TEST(DeviceIdentity, InterfaceAddressesAndTheAbsentAdvertisingService)
    {
        EXPECT_EQ(ZVO::DeviceIdentity::macAddressOfInterface("lo"), "00:00:00:00:00:00");
        EXPECT_EQ(ZVO::DeviceIdentity::macAddressOfInterface("nosuch0"), "if_nametoindex failure");
        // A name with a path in it gets the same answer as an interface that does not exist,
        // although "lo" itself does.
        EXPECT_EQ(ZVO::DeviceIdentity::macAddressOfInterface("../lo"), "if_nametoindex failure");
        EXPECT_FALSE(ZVO::DeviceIdentity::machineIdentifier().empty());
        EXPECT_FALSE(ZVO::DeviceIdentity::isFirstGeneration());
        EXPECT_FALSE(ZVO::ZVODIIDAHelper::getDIIDAFromHelper());
        EXPECT_EQ(ZVO::ZVODIIDAHelper::isLimitedUser(), 2);
    }
}
