#include <VANTlib/PropertyListText.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <plist/plist.h>

#include "HostileFiles.h"
#include "LogCapture.h"

namespace
{
    using Strings = std::map<std::string, std::string>;

    std::string bigEndian(std::uint64_t value, int width)
    {
        std::string bytes;
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
        return bytes;
    }

    // A binary list of the objects `objects` (laid out after the header) whose table of 4-byte offsets names
    // `offsets`, the first being the top object; `tableAt` stands in for the table's true place when given.
    std::string binaryList(const std::string& objects, const std::vector<std::uint64_t>& offsets,
                           std::uint64_t tableAt = 0)
    {
        std::string bytes = "bplist00" + objects;
        const std::uint64_t table = bytes.size();
        for (std::uint64_t offset : offsets)
            bytes += bigEndian(offset, 4);
        return bytes + std::string(6, '\0') + "\x04\x01" + bigEndian(offsets.size(), 8) + bigEndian(0, 8) +
               bigEndian(tableAt ? tableAt : table, 8);
    }

    // Parses `bytes` and reads every string of its dictionaries and arrays' dictionaries.
    bool readsBack(const std::string& bytes, Strings& strings)
    {
        plist_t root = static_cast<plist_t>(VANT::parsePropertyList(bytes.data(), bytes.size()));
        if (root == nullptr)
            return false;
        if (plist_get_node_type(root) == PLIST_ARRAY)
        {
            for (uint32_t i = 0; i < plist_array_get_size(root); ++i)
            {
                std::string text;
                if (VANT::propertyListString(plist_array_get_item(root, i), text))
                    strings[std::to_string(i)] = text;
            }
        }
        else
            VANT::propertyListStrings(root, strings);
        plist_free(root);
        return true;
    }

    TEST(PropertyListTextTest, AListHoldingU0000OrNotFittingItsBytesIsRefusedWithALogLine)
    {
        const std::string nul(1, '\0');
        const std::string longString = "\x5F\x12" + bigEndian(1000, 4) + std::string(1000, 'a');
        const struct
        {
            const char* what;
            std::string bytes;
        } cases[] = {
            {"U+0000 in a binary string",
             PondleTest::binaryPropertyListOf(PondleTest::xmlPropertyList("<array><string>a\xC0\x80" "b</string></array>"))},
            {"U+0000 in a binary key",
             PondleTest::binaryPropertyListOf(
                 PondleTest::xmlPropertyList("<dict><key>k\xC0\x80</key><string>v</string></dict>"))},
            {"U+0000 in an XML string", PondleTest::xmlPropertyList("<array><string>a" + nul + "b</string></array>")},
            {"U+0000 in an XML key", PondleTest::xmlPropertyList("<dict><key>k" + nul + "</key><string>v</string></dict>")},
            {"a table past the end", binaryList("\xA0", {8}, 1u << 20)},
            {"more objects than the table holds", [] {
                 std::string bytes = binaryList("\xA0", {8});
                 bytes.replace(bytes.size() - 24, 8, bigEndian(1ull << 40, 8));
                 return bytes;
             }()},
            {"an object past the end", binaryList("\xA0", {1u << 20})},
            {"a string longer than the list", binaryList("\x5F\x12" + bigEndian(100000, 4) + "abc", {8})},
            {"one string named a thousand times", binaryList(longString, std::vector<std::uint64_t>(1000, 8))},
            {"only a header", "bplist00"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            ASSERT_FALSE(c.bytes.empty());
            Strings strings;
            const std::string log = PondleTest::loggedDuring([&] { EXPECT_FALSE(readsBack(c.bytes, strings)); });
            EXPECT_NE(log.find("property list of"), std::string::npos) << log;
            EXPECT_NE(log.find("refused"), std::string::npos) << log;
        }
    }

    TEST(PropertyListTextTest, WellFormedListsReadBackAndWrittenTextsNeverHoldU0000)
    {
        Strings strings;
        ASSERT_TRUE(readsBack(binaryList(std::string("\xA1\x01\x61\x00\xE9", 5), {8, 10}), strings));
        EXPECT_EQ(strings, (Strings{{"0", "\xC3\xA9"}})) << "a UTF-16 string of the binary form";

        const Strings written = {{"plain", "drop \xF0\x9F\x92\xA7"}, {"k\xC0\x80", "v\xC0\x80"}};
        plist_t dict = static_cast<plist_t>(VANT::newPropertyListStrings(written));
        char* bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(dict, &bytes, &length);
        plist_free(dict);
        strings.clear();
        EXPECT_TRUE(readsBack(std::string(bytes, length), strings));
        free(bytes);
        const std::string mended = "\xEF\xBF\xBD\xEF\xBF\xBD";
        EXPECT_EQ(strings, (Strings{{"plain", "drop \xF0\x9F\x92\xA7"}, {"k" + mended, "v" + mended}}));
    }
}
